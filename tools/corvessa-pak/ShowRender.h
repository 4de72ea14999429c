#pragma once
// render: the show as its viewer sees it on a screen of a given size, one PNG of the whole
// screen per slide (slide-001.png, ...) and a contact sheet (contact.png, see ContactSheet.h).
// The saver itself runs, in this process, on the headless display.
#include <filesystem>
#include <ostream>

#include "platform/core/Types.h"

namespace corvessa_pak {

class TProgressBar;

// Prints each file written, with its slide's name, to out. The show halts on a slide that
// cannot be put up, and so does the render: the slides before it are written, the sheet shows
// a red cell for it, and then Exception says why. Also raises when the show would end at once
// or has no slide.
void RenderShow(const std::filesystem::path& archive, TSize screen, const std::filesystem::path& outDir,
                std::ostream& out, TProgressBar& bar);

}  // namespace corvessa_pak
