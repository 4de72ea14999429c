#pragma once
// Draws the reader's progress while it writes members out; its other steps (reading the file
// list, closing) pass too quickly to be worth a bar.
namespace ZLIBArchive {
class TZLBArchive;
}

namespace corvessa_pak {

class TProgressBar;

// bar must outlive the archive's use of it.
void ShowExtractProgress(ZLIBArchive::TZLBArchive& archive, TProgressBar& bar);

}  // namespace corvessa_pak
