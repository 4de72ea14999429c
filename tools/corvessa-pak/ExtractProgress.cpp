#include "tools/corvessa-pak/ExtractProgress.h"

#include <memory>
#include <string>
#include <vector>

#include "archive/ShownText.h"
#include "archive/ZLBArchive.h"
#include "tools/corvessa-pak/JobProgress.h"
#include "tools/corvessa-pak/ProgressBar.h"

namespace corvessa_pak {

void ShowExtractProgress(ZLIBArchive::TZLBArchive& archive, TProgressBar& bar)
{
    std::vector<int64_t> sizes;
    std::vector<std::string> messages;  // as the reader words them
    ZLIBArchive::TArchiveFileEntry entry;
    for (int i = 0; i < archive.FileCount(); ++i) {
        archive.GetFileEntry(i, entry);
        sizes.push_back(entry.FileSize);
        messages.push_back("Extracting " + ZLIBArchive::EscapeControls(entry.FileName.Text()));
    }
    const auto job = std::make_shared<TJobProgress>(bar, sizes);
    archive.SetProgressSeesFiles(false);
    // The reader goes through the members in order; its other reports name no member and
    // leave the bar as it is.
    archive.OnProgress = [job, messages = std::move(messages), at = size_t{0}](const std::string& msg,
                                                                                int percentage) mutable {
        for (size_t i = at; i < messages.size(); ++i) {
            if (messages[i] != msg) continue;
            at = i;
            job->Show(i, msg, percentage);
            return;
        }
    };
}

}  // namespace corvessa_pak
