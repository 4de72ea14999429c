#pragma once
// Draws the reader's progress while it writes members out, as a job weighed by the members'
// sizes; its other steps (reading the file list, closing) pass too quickly to be worth a bar.
namespace ZLIBArchive {
class TZLBArchive;
}

namespace corvessa_pak {

class TProgressBar;

// Call on an open archive, before extracting; bar must outlive the archive's use of it.
void ShowExtractProgress(ZLIBArchive::TZLBArchive& archive, TProgressBar& bar);

}  // namespace corvessa_pak
