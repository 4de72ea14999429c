#include "archive/MemberPath.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace ZLIBArchive {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct TResolvedPath {
    std::string Root;  // "c:" with the letter in lower case, "\" for the current drive's root, "" when relative
    std::vector<std::string> Components;  // a relative path keeps the ".." that climb above its start
};

std::optional<TResolvedPath> Resolve(const std::string& path)
{
    TResolvedPath resolved;
    size_t at = 0;
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
        if (path.size() > 2 && !IsSeparator(path[2])) return std::nullopt;
        resolved.Root = {static_cast<char>(path[0] | 0x20), ':'};
        at = 2;
    } else if (!path.empty() && IsSeparator(path[0])) {
        resolved.Root = "\\";
    }
    std::vector<std::string>& parts = resolved.Components;
    while (at < path.size()) {
        const auto end = std::find_if(path.begin() + static_cast<std::ptrdiff_t>(at), path.end(), IsSeparator);
        const std::string part(path.begin() + static_cast<std::ptrdiff_t>(at), end);
        at = static_cast<size_t>(end - path.begin()) + 1;
        if (part.find(':') != std::string::npos) return std::nullopt;
        if (part.empty() || part == ".") continue;
        if (part != "..")
            parts.push_back(part);
        else if (!parts.empty() && parts.back() != "..")
            parts.pop_back();
        else if (resolved.Root.empty())
            parts.push_back(part);
    }
    return resolved;
}

}  // namespace

bool ClimbsOut(const std::string& name)
{
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

// Leading ".." components only ever stand at the start of a relative path, so a ".." after
// the folder's components means the path climbed further up than the folder.
bool LandsInside(const std::string& path, const std::string& folder)
{
    const auto inner = Resolve(path), outer = Resolve(folder);
    if (!inner || !outer || inner->Root != outer->Root) return false;
    const auto& below = inner->Components;
    const auto& above = outer->Components;
    if (below.size() <= above.size() || !std::equal(above.begin(), above.end(), below.begin())) return false;
    return std::find(below.begin() + static_cast<std::ptrdiff_t>(above.size()), below.end(), "..") == below.end();
}

bool MemberLandsInside(const std::string& destDir, const std::string& memberPath, const std::string& memberName)
{
    if (ClimbsOut(memberName) || ClimbsOut(memberPath)) return false;
    return LandsInside(destDir + memberPath + "\\" + memberName, destDir);
}

}  // namespace ZLIBArchive
