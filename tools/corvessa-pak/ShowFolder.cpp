#include "tools/corvessa-pak/ShowFolder.h"

#include <algorithm>

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/files/FilePaths.h"
#include "shell/SlideList.h"
#include "tools/corvessa-pak/ArchiveWriter.h"
#include "tools/corvessa-pak/ErrorReport.h"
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

std::string SlideListName() { return ExtractFileName(SlideListPath); }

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

TShowFolder ScanShowFolder(const fs::path& dir, const TSlideKinds& kinds)
{
    std::error_code error;
    fs::directory_iterator entries(dir, error);
    if (error) throw Exception("Cannot read the folder " + dir.string() + ": " + error.message());
    TShowFolder show;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // An entry whose kind cannot be told (a link that goes round in a loop) is left out,
        // with the system's reason, like any other the show cannot take.
        std::error_code unreadable;
        const bool file = entry.is_regular_file(unreadable);
        if (SameText(name, SlideListName()) && file) {
            show.OwnList = name;
            continue;
        }
        std::string reason;
        if (unreadable)
            reason = SystemReason(unreadable.value());
        else if (!file)
            reason = "not a file";
        else if (!kinds.Shows(name))
            reason = "not a kind of picture the saver shows";
        else
            reason = ListCannotName(name);
        if (reason.empty()) {
            try {
                TArchiveWriter::CheckNames({name});
            } catch (const Exception& refusal) {
                reason = refusal.Message();
            }
        }
        if (reason.empty())
            show.Pictures.push_back(name);
        else
            show.LeftOut.push_back(name + ": " + reason);
    }
    std::sort(show.Pictures.begin(), show.Pictures.end(), ShowOrderBefore);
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
