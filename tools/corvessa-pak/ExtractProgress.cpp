#include "tools/corvessa-pak/ExtractProgress.h"

#include "archive/ZLBArchive.h"
#include "tools/corvessa-pak/ProgressBar.h"

namespace corvessa_pak {

void ShowExtractProgress(ZLIBArchive::TZLBArchive& archive, TProgressBar& bar)
{
    archive.OnProgress = [&bar](const std::string& msg, int percentage) {
        if (msg.starts_with("Extracting "))
            bar.Show(msg, percentage);
        else
            bar.Clear();
    };
}

}  // namespace corvessa_pak
