#pragma once
// check: goes through a show as the saver would, with the saver's own parts, and reports
// what it finds (see CheckReport.h).
#include <filesystem>
#include <vector>

#include "tools/corvessa-pak/CheckReport.h"

namespace corvessa_pak {

class TProgressBar;
class TSaverSession;

// Each slide is placed on each of screens.
TCheckReport CheckShow(const std::filesystem::path& archive, TProgressBar& bar,
                       const std::vector<TSize>& screens = {CommonScreens.begin(), CommonScreens.end()});

// The show the session's cache folder holds already: its slide list and its slides, without
// the archive's name or its unused members.
TCheckReport CheckUnpackedShow(TSaverSession& session, const std::vector<TSize>& screens, TProgressBar& bar);

}  // namespace corvessa_pak
