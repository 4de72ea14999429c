/*
 * Opens the archive that goes with the running program's own path, gathers its member names, then
 * extracts everything into CacheFolder; an exception on the way goes straight to the caller, and
 * no list is returned.
 */
#include "tools/corvessa-pak/ShowUnpack.h"

#include "archive/ZLBArchive.h"
#include "platform/files/CommandLine.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/FilePaths.h"
#include "shell/SaverForm.h"
#include "tools/corvessa-pak/ExtractProgress.h"
#include "tools/corvessa-pak/ProgressBar.h"

namespace corvessa_pak {

std::vector<std::string> UnpackShow(TProgressBar& bar)
{
    ForceDirectories(ExcludeTrailingPathDelimiter(CacheFolder));
    ZLIBArchive::TZLBArchive archive(nullptr);
    archive.OpenArchive(ArchivePathFor(ParamStr(0)));
    ShowExtractProgress(archive, bar);
    std::vector<std::string> members;
    ZLIBArchive::TArchiveFileEntry entry;
    for (int i = 0; i < archive.FileCount(); ++i) {
        // The same entry is refilled on each pass, so its name is stored before the next index.
        archive.GetFileEntry(i, entry);
        members.push_back(entry.FileName.Text());
    }
    archive.ExtractAll(CacheFolder);
    archive.CloseArchive();
    bar.Clear();
    return members;
}

}  // namespace corvessa_pak
