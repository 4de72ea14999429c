/*
 * Reads a folder back into one map, sorted by relative path, so a test can compare everything a
 * command left in a single step.
 */
#include "tests/tools/FolderTree.h"

#include "tests/support/TestSupport.h"

namespace tools_test {

namespace fs = std::filesystem;

FolderTree ReadTree(const fs::path& root)
{
    FolderTree tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        // Asked first, because the folder and file checks below would answer for the link's
        // target.
        if (entry.is_symlink())
            tree[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            tree[name] = "/";
        else if (!entry.is_regular_file())
            tree[name] = "(neither a file nor a folder)";
        else
            tree[name] = testing_support::ReadHostFile(entry.path());
    }
    return tree;
}

}  // namespace tools_test
