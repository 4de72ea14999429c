// TZLBArchive's file helpers, which no reading operation calls.
#include "archive/ZLBArchive.h"
#include "platform/core/StringList.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/FilePaths.h"

namespace ZLIBArchive {

std::string TZLBArchive::MakeTempFileName() { return CreateUniqueTempFile(GetTempDirectory(), "ZLB"); }

void TZLBArchive::CollectFiles(const std::string& Dir, TStrings& Files)
{
    // With the delimiter dropped, "C:\data" and "C:\data\" both give "C:\data\a.txt" below.
    const std::string dir = ExcludeTrailingPathDelimiter(Dir);
    TStringList found;
    TSearchRec rec;
    if (FindFirst(dir + "\\*.*", faAnyFile, rec)) {
        do {
            const std::string path = dir + "\\" + rec.Name;
            if ((rec.Attr & faDirectory) == 0) {
                found.Add(path);
            } else if (rec.Name != "." && rec.Name != "..") {
                if (FRecursePaths) CollectFiles(path, Files);
                if (FSavePaths) found.Add(path);
            }
        } while (FindNext(rec));
    }
    FindClose(rec);
    // This level's paths wait in found while the recursive calls append straight to Files. With
    // both options set, D holding a.txt and sub\b.txt gives D\sub\b.txt first, then D\a.txt and
    // D\sub in the order they were found.
    Files.AddStrings(found);
}

}  // namespace ZLIBArchive
