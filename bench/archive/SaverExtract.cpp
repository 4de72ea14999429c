// Our side of the whole-process extraction comparison in the saver's case: the archive
// component opens the archive and extracts every member into a folder with no handler
// assigned, nothing else linked in but the archive library. (corvessa-pak extract assigns a
// progress handler for its bar, so its members are written a chunk after each report, and
// each is written under a temporary name and then renamed.)
//
//   archive_extract ARCHIVE.pak FOLDER
#include <cstdio>
#include <filesystem>

#include "archive/ZLBArchive.h"
#include "platform/core/Exception.h"
#include "platform/files/HostPath.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: archive_extract ARCHIVE.pak FOLDER\n");
        return 2;
    }
    try {
        ZLIBArchive::TZLBArchive archive(nullptr);
        archive.OpenArchive(SystemPath(std::filesystem::absolute(argv[1])));
        archive.ExtractAll(SystemPath(std::filesystem::absolute(argv[2])) + "\\");
        archive.CloseArchive();
    } catch (const Exception& e) {
        std::fprintf(stderr, "archive_extract: %s\n", e.Message().c_str());
        return 1;
    }
    return 0;
}
