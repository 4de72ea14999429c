/*
 * Supports table-driven tests of commands that work on files. InFolder moves a case's arguments
 * and expected messages into the folder made for it, and ReadTree turns what is in that folder
 * afterwards into a map that can be compared whole. None of them keeps state between calls.
 */
#include "tests/tools/CaseFolder.h"

#include "platform/files/HostPath.h"
#include "tests/support/TestSupport.h"

namespace tools_test {

namespace fs = std::filesystem;

FolderTree ReadTree(const fs::path& root)
{
    FolderTree tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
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

std::vector<std::string> InFolder(const std::vector<std::string>& args, const fs::path& folder)
{
    std::vector<std::string> placed;
    // An empty result marks the command itself, so {"x", "-v", "a"} becomes {"x", "-v", folder/a}.
    for (const std::string& arg : args)
        placed.push_back(placed.empty() || arg.starts_with("-") || arg.starts_with("/") ? arg
                                                                                        : (folder / arg).string());
    return placed;
}

std::string InFolder(std::string text, const fs::path& folder)
{
    auto replace = [&](const std::string& mark, const std::string& by) {
        // Stepping past the inserted text keeps a folder name that itself contains the mark from
        // being replaced again without end.
        for (size_t at = 0; (at = text.find(mark, at)) != std::string::npos; at += by.size())
            text.replace(at, mark.size(), by);
    };
    replace("{}", folder.string());
    replace("{z}", SystemPath(folder));
    return text;
}

}  // namespace tools_test
