#pragma once
// What a command left in a folder: every entry below it, links not followed, by its path
// relative to the folder, with a file's bytes, "-> TARGET" for a link and "/" for a folder
// (a pipe or a device is not read).
#include <filesystem>
#include <map>
#include <string>

namespace tools_test {

using FolderTree = std::map<std::string, std::string>;

FolderTree ReadTree(const std::filesystem::path& root);

}  // namespace tools_test
