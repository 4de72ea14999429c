#include "tools/corvessa-pak/ShowRender.h"

#include <algorithm>

#include "platform/core/Exception.h"
#include "platform/core/StringList.h"
#include "platform/files/FilePaths.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Surface.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/Application.h"
#include "platform/ui/ListBox.h"
#include "shell/SaverForm.h"
#include "tools/corvessa-pak/ContactSheet.h"
#include "tools/corvessa-pak/ProgressBar.h"
#include "tools/corvessa-pak/SaverSession.h"
#include "tools/corvessa-pak/ShowUnpack.h"
#include "tools/corvessa-pak/TerminalText.h"

namespace corvessa_pak {

namespace fs = std::filesystem;

namespace {

// slide-001.png, ...: wide enough that the names sort in show order.
std::string SlideFileName(int number, int count)
{
    const std::string digits = std::to_string(number);
    const size_t width = std::max<size_t>(3, std::to_string(count).size());
    return "slide-" + std::string(width - std::min(width, digits.size()), '0') + digits + ".png";
}

// The saver closes its window without a word when it cannot unpack; its reader says why.
[[noreturn]] void ShowEndsAtOnce(TProgressBar& bar)
{
    try {
        UnpackShow(bar);
    } catch (const Exception& error) {
        throw Exception("the show ends at once: " + error.Message());
    }
    throw Exception("the show ends at once");
}

}  // namespace

void RenderShow(const fs::path& archive, TSize screen, const fs::path& outDir, std::ostream& out, TProgressBar& bar)
{
    TSaverSession session(archive, screen);
    const size_t boxesAtStart = session.BoxCount();
    Application->CreateForm(SaverForm);
    session.ProcessMessages();
    if (Application->Terminated()) ShowEndsAtOnce(bar);
    const TStrings& slides = *SaverForm->Filelist->Items();
    const int count = slides.Count();
    if (count == 0) {
        const std::string said = session.BoxSince(boxesAtStart);
        throw Exception(said.empty() ? "the slide list names no slide: there is nothing to render"
                                     : "the show has no slide; the saver says \"" + said + "\"");
    }
    fs::create_directories(outDir);
    TContactSheet sheet(screen);
    std::string halt;
    for (int i = 0; i < count && halt.empty(); ++i) {
        const std::string name = ExtractFileName(slides.Strings(i));
        // The contact sheet is the last step.
        bar.Show("Rendering " + name, i + 1, count + 1, i * 100 / (count + 1));
        // Slide 1 went up when the window was shown; each later one is a tick of the show's
        // timer, its handler called at once instead of after the interval.
        const size_t boxes = i == 0 ? boxesAtStart : session.BoxCount();
        if (i > 0) {
            SlideIndex = i;
            try {
                SaverForm->TimerTimer(nullptr);
            } catch (...) {
                Application->HandleException(nullptr);
            }
            session.ProcessMessages();
        }
        if (const std::string said = session.BoxSince(boxes); !said.empty()) {
            halt = "the show halts at slide " + std::to_string(i + 1) + " (" + name + "); the saver says \"" + said + "\"";
            sheet.Add(name, nullptr);
            break;
        }
        std::unique_ptr<TSurface> shot = session.Backend().Screenshot();
        const std::string file = SlideFileName(i + 1, count);
        SaveSurfacePng(*shot, (outDir / file).string());
        bar.Clear();  // the bar shares the terminal with out
        out << file << '\t' << TerminalText(name) << '\n';
        sheet.Add(name, std::move(shot));
    }
    bar.Show("Rendering contact.png", count + 1, count + 1, count * 100 / (count + 1));
    SaveSurfacePng(*sheet.Compose()->Surface(), (outDir / "contact.png").string());
    bar.Clear();
    out << "contact.png\n";
    if (!halt.empty()) throw Exception(halt);
}

}  // namespace corvessa_pak
