#include "tools/corvessa-pak/ShowFolder.h"

#include <algorithm>
#include <set>

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/files/FilePaths.h"
#include "shell/SlideList.h"
#include "tools/corvessa-pak/ArchiveWriter.h"
#include "tools/corvessa-pak/ErrorReport.h"
#include "tools/corvessa-pak/ForeignPictures.h"
#include "tools/corvessa-pak/SlideKinds.h"

namespace corvessa_pak {

namespace fs = std::filesystem;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// <0, 0 or >0 as a's run of digits from i is worth less, as much or more than b's from j;
// i and j move past the runs.
int CompareNumbers(const std::string& a, size_t& i, const std::string& b, size_t& j)
{
    auto run = [](const std::string& s, size_t& at) {
        while (at < s.size() && s[at] == '0' && at + 1 < s.size() && IsDigit(s[at + 1])) ++at;
        const size_t start = at;
        while (at < s.size() && IsDigit(s[at])) ++at;
        return s.substr(start, at - start);
    };
    const std::string x = run(a, i), y = run(b, j);
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

// Why the slide list cannot name a file, or "" when it can: a CR ends a line, a Ctrl-Z ends
// the file, and only what follows the last "\" or ":" counts.
std::string ListCannotName(const std::string& name)
{
    if (name.find('\r') != std::string::npos) return "the slide list cannot name it: a carriage return ends a line";
    if (name.find('\x1a') != std::string::npos) return "the slide list cannot name it: a Ctrl-Z ends the list";
    if (name.find_first_of("\\:") != std::string::npos)
        return "the slide list cannot name it: the saver takes only what follows a \"\\\" or \":\"";
    return "";
}

}  // namespace


bool ShowOrderBefore(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            if (const int order = CompareNumbers(a, i, b, j)) return order < 0;
            continue;
        }
        const char x = Lower(a[i++]), y = Lower(b[j++]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (i < a.size() || j < b.size()) return j < b.size();
    return a < b;
}

namespace {

// A file of the folder found on the way, before it has a member name.
struct TFound {
    std::vector<std::string> Path;  // folders below the show's folder, then the file's name
    fs::path File;
    bool Convert = false;
};

bool PathBefore(const TFound& a, const TFound& b)
{
    return std::lexicographical_compare(a.Path.begin(), a.Path.end(), b.Path.begin(), b.Path.end(), ShowOrderBefore);
}

std::string Joined(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) text += (i ? separator : "") + parts[i];
    return text;
}

class TFolderWalk {
public:
    TFolderWalk(const fs::path& root, const TSlideKinds& kinds, const TScanOptions& options, TShowFolder& show)
        : FRoot(root), FKinds(kinds), FOptions(options), FShow(show)
    {
    }

    void Walk(const std::vector<std::string>& below)
    {
        const fs::path dir = below.empty() ? FRoot : FRoot / Joined(below, "/");
        std::error_code error;
        fs::directory_iterator entries(dir, error);
        if (error) {
            if (below.empty()) throw Exception("Cannot read the folder " + dir.string() + ": " + error.message());
            FShow.LeftOut.push_back(Joined(below, "/") + ": " + SystemReason(error.value()));
            return;
        }
        for (const fs::directory_entry& entry : entries) Take(entry, below);
    }

    std::vector<TFound> Found;

private:
    void Take(const fs::directory_entry& entry, std::vector<std::string> path)
    {
        const std::string name = entry.path().filename().string();
        path.push_back(name);
        // An entry whose kind cannot be told (a link that goes round in a loop) is left out,
        // with the system's reason, like any other the show cannot take.
        std::error_code unreadable;
        const bool file = entry.is_regular_file(unreadable);
        const bool folder = !file && !unreadable && entry.is_directory(unreadable);
        if (path.size() == 1 && file && SameText(name, SlideListName)) {
            FShow.OwnList = name;
            return;
        }
        std::string reason;
        if (unreadable) {
            reason = SystemReason(unreadable.value());
        } else if (folder) {
            // A link to a folder could lead round to where it stands.
            if (!FOptions.Recursive) reason = "skipped a folder (use --recursive)";
            else if (entry.is_symlink(unreadable)) reason = "a link to a folder, not followed";
            else return Walk(path);
        } else if (!file) {
            reason = "not a file";
        } else if (FKinds.Shows(name)) {
            Found.push_back({path, entry.path(), false});
            return;
        } else if (FOptions.Formats && FOptions.Formats->Claims(name)) {
            reason = FOptions.Formats->WhyNotConverted(name);
            if (reason.empty()) {
                Found.push_back({path, entry.path(), true});
                return;
            }
        } else {
            reason = "not a kind of picture the saver shows";
        }
        FShow.LeftOut.push_back(Joined(path, "/") + ": " + reason);
    }

    const fs::path& FRoot;
    const TSlideKinds& FKinds;
    const TScanOptions& FOptions;
    TShowFolder& FShow;
};

// name with " (n)" before its extension.
std::string Numbered(const std::string& name, int n)
{
    const size_t dot = name.rfind('.');
    const size_t at = dot == std::string::npos || dot == 0 ? name.size() : dot;
    return name.substr(0, at) + " (" + std::to_string(n) + ")" + name.substr(at);
}

std::string WishedName(const TFound& found)
{
    std::string name = found.Path.back();
    if (found.Convert) name = fs::path(name).replace_extension(".jpg").string();
    std::vector<std::string> parts(found.Path.begin(), found.Path.end() - 1);
    parts.push_back(name);
    return Joined(parts, " - ");
}

// Member names for the pictures, in show order: those that keep their own file's name
// choose first, then the converted ones.
std::vector<std::string> MemberNames(const std::vector<TFound>& found)
{
    std::set<std::string> taken{LowerCase(SlideListName)};
    std::vector<std::string> names(found.size());
    for (const bool converted : {false, true}) {
        for (size_t i = 0; i < found.size(); ++i) {
            if (found[i].Convert != converted) continue;
            const std::string wished = WishedName(found[i]);
            std::string name = wished;
            for (int n = 2; taken.contains(LowerCase(name)); ++n) name = Numbered(wished, n);
            taken.insert(LowerCase(name));
            names[i] = name;
        }
    }
    return names;
}

}  // namespace

TShowFolder ScanShowFolder(const fs::path& dir, const TSlideKinds& kinds, const TScanOptions& options)
{
    TShowFolder show;
    TFolderWalk walk(dir, kinds, options, show);
    walk.Walk({});
    std::sort(walk.Found.begin(), walk.Found.end(), PathBefore);
    const std::vector<std::string> names = MemberNames(walk.Found);
    for (size_t i = 0; i < walk.Found.size(); ++i) {
        const TFound& found = walk.Found[i];
        const std::string shown = Joined(found.Path, "/");
        std::string reason = ListCannotName(names[i]);
        if (reason.empty()) {
            try {
                TArchiveWriter::CheckNames({names[i]});
            } catch (const Exception& refusal) {
                reason = refusal.Message();
            }
        }
        if (reason.empty())
            show.Pictures.push_back({shown, found.File, names[i], found.Convert});
        else
            show.LeftOut.push_back(shown + ": " + reason);
    }
    std::sort(show.LeftOut.begin(), show.LeftOut.end(), ShowOrderBefore);
    return show;
}

std::string SlideListText(uint32_t seconds, const std::vector<std::string>& pictures)
{
    std::string text = std::to_string(seconds) + "\r\n";
    for (const std::string& name : pictures) text += name + "\r\n";
    return text;
}

}  // namespace corvessa_pak
