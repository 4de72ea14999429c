/*
 * Edits the programs resource of a settings file as a list of text lines. Add and Remove share one
 * path: Read loads the lines, Find gives the range the resource spans, Runs compares an entry's
 * words with the program, and Write replaces the file when something changed. When Find fails, Add
 * appends what Defaults returns and searches again, while Remove stops. The object keeps just the
 * two paths, so each call works on the file as it is then.
 */
#include "tools/corvessa-pak/XScreenSaverList.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/core/Exception.h"
#include "tools/corvessa-pak/ErrorReport.h"
#include "tools/corvessa-pak/ShellWords.h"

namespace corvessa_pak {

namespace fs = std::filesystem;

namespace {

std::string WithoutLineFeed(const std::string& line)
{
    return !line.empty() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
}

// The backslash must be the last character before the line feed; one with a space after it does
// not continue the resource.
bool GoesOn(const std::string& line)
{
    const std::string text = WithoutLineFeed(line);
    return !text.empty() && text.back() == '\\';
}

// The words of an entry's line, without the separator and continuation at its end.
std::vector<std::string> EntryWords(std::string text)
{
    // The ending comes off from the right, so the order matters: `clock -root \n\` loses its line
    // feed, then the backslash, and only then does the two-character `\n` stand at the end.
    text = WithoutLineFeed(text);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    if (!text.empty() && text.back() == '\\') text.pop_back();
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    if (text.ends_with("\\n")) text.resize(text.size() - 2);
    return ShellWords(text);
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

}  // namespace

TXScreenSaverList::TXScreenSaverList(fs::path settings, fs::path defaults)
    : FSettings(std::move(settings)), FDefaults(std::move(defaults))
{
}

TXScreenSaverList::TLines TXScreenSaverList::Read() const
{
    TLines lines;
    std::ifstream in(FSettings, std::ios::binary);
    if (!in) return lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line + "\n");
    if (in.bad()) throw Exception("Cannot read " + FSettings.string());
    return lines;
}

void TXScreenSaverList::Write(const TLines& lines) const
{
    // The new text goes to a file beside the old one that then takes its name, so a failed write
    // leaves the settings as they were.
    const fs::path temporary = FSettings.string() + ".corvessa-new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) out << line;
        // Closing flushes the buffer, so the check below also catches a failure in the last bytes.
        out.close();
        if (!out) throw Exception("Cannot write " + temporary.string());
    }
    struct stat old {};
    if (::stat(FSettings.c_str(), &old) == 0) ::chmod(temporary.c_str(), old.st_mode & 07777);
    std::error_code error;
    fs::rename(temporary, FSettings, error);
    if (error) {
        fs::remove(temporary, error);
        throw Exception("Cannot write " + FSettings.string());
    }
}

// The range includes both ends. The name must begin the line's text, with a colon after it: for
// `programs`, `programs :` matches, while `*programs:` and `programsX:` do not. The first match
// wins.
bool TXScreenSaverList::Find(const TLines& lines, const std::string& name, TRange& range)
{
    for (size_t first = 0; first < lines.size(); ++first) {
        const std::string& line = lines[first];
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, name.size(), name) != 0) continue;
        const size_t colon = line.find_first_not_of(" \t", start + name.size());
        if (colon == std::string::npos || line[colon] != ':') continue;
        size_t last = first;
        while (GoesOn(lines[last]) && last + 1 < lines.size()) ++last;
        range = {first, last};
        return true;
    }
    return false;
}

// Any whole word may match, since a dash, a visual or a label can stand before the command.
bool TXScreenSaverList::Runs(const std::string& entry, const std::string& program)
{
    for (const std::string& word : EntryWords(entry))
        if (word == program) return true;
    return false;
}

TXScreenSaverList::TLines TXScreenSaverList::Defaults() const
{
    TLines start{"programs:\t\\\n", "\n"};
    std::ifstream in(FDefaults, std::ios::binary);
    if (!in) return start;
    TLines shipped;
    std::string line;
    while (std::getline(in, line)) shipped.push_back(line + "\n");
    TRange block;
    if (!Find(shipped, "*programs", block)) return start;
    TLines lines(shipped.begin() + static_cast<std::ptrdiff_t>(block.First),
                 shipped.begin() + static_cast<std::ptrdiff_t>(block.Last) + 1);
    // `*programs:` becomes `programs:`, the form Add searches for.
    lines[0].erase(0, lines[0].find('*') + 1);
    // Here the block ran to the end of the file; an empty line ends its last continuation.
    if (GoesOn(lines.back())) lines.push_back("\n");
    return lines;
}

bool TXScreenSaverList::Add(const std::string& label, const std::string& program, const std::string& command)
{
    TLines lines = Read();
    TRange list;
    if (!Find(lines, "programs", list)) {
        if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.push_back("\n");
        const TLines start = Defaults();
        lines.insert(lines.end(), start.begin(), start.end());
        // The failed search left the range at zero; this one sets it to the appended block.
        Find(lines, "programs", list);
    }
    for (size_t i = list.First; i <= list.Last; ++i) {
        const std::string& line = lines[i];
        if (Runs(i == list.First ? line.substr(line.find(':') + 1) : line, program)) return false;
    }
    const std::string entry = "  \"" + label + "\"  " + command + " \\n\\\n";
    if (GoesOn(lines[list.First])) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(list.First) + 1, entry);
    } else {
        // The whole list on its one line: it goes below the new entry, and the resource now
        // goes on over lines.
        const std::string header = WithoutLineFeed(lines[list.First]);
        const size_t colon = header.find(':');
        const std::string value = Trimmed(header.substr(colon + 1));
        // `programs: clock -root` becomes the bare header, the new entry and `  clock -root`. With
        // no value, an empty line ends the entry's continuation instead.
        const TLines replaced{header.substr(0, colon) + ":\t\\\n", entry, value.empty() ? "\n" : "  " + value + "\n"};
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(list.First));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(list.First), replaced.begin(), replaced.end());
    }
    Write(lines);
    return true;
}

bool TXScreenSaverList::Remove(const std::string& program)
{
    TLines lines = Read();
    TRange list;
    if (!Find(lines, "programs", list)) return false;
    bool changed = false;
    // Going backwards keeps the lower indices valid after an erase. As the range shrinks too, a
    // matching entry above a removed last one is treated as the last in its turn.
    for (size_t i = list.Last; i > list.First; --i) {
        if (!Runs(lines[i], program)) continue;
        const bool last = i == list.Last;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        --list.Last;
        // The entry before a last one taken away must not go on into what follows the list.
        if (last && GoesOn(lines[i - 1])) {
            std::string text = WithoutLineFeed(lines[i - 1]);
            // `  clock \n\` is left as `  clock \n`. If the header is the line above, a bare
            // `programs:` remains, which Add takes as a list on one line.
            text.pop_back();
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
            lines[i - 1] = text + "\n";
        }
        changed = true;
    }
    if (changed) Write(lines);
    return changed;
}

}  // namespace corvessa_pak
