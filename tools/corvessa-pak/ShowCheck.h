#pragma once
// check: goes through a show as the saver would, with the saver's own parts, and reports
// what it finds (see CheckReport.h).
#include <filesystem>

#include "tools/corvessa-pak/CheckReport.h"

namespace corvessa_pak {

class TProgressBar;

TCheckReport CheckShow(const std::filesystem::path& archive, TProgressBar& bar);

}  // namespace corvessa_pak
