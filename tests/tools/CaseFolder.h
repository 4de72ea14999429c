#pragma once
// A folder of its own for each case of a table of commands: the command's operands and the
// messages expected are written relative to it, and what the command left there is read back.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tools_test {

// Every entry below a folder, links not followed, by its path relative to the folder, with a
// file's bytes, "-> TARGET" for a link and "/" for a folder (a pipe or a device is not read).
using FolderTree = std::map<std::string, std::string>;
FolderTree ReadTree(const std::filesystem::path& root);

// The arguments with every operand taken inside folder: all but the first (the command) and
// those that start with "-" (options) or "/" (host paths of their own).
std::vector<std::string> InFolder(const std::vector<std::string>& args, const std::filesystem::path& folder);

// text with "{}" standing for folder, and "{z}" for folder in the system's form (z:\...).
std::string InFolder(std::string text, const std::filesystem::path& folder);

}  // namespace tools_test
