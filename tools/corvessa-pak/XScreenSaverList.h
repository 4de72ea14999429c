#pragma once
// The list of savers in a user's XScreenSaver settings (~/.xscreensaver): the "programs"
// resource, one entry a line, each `[-] [VISUAL:] ["Label"] COMMAND \n\` (entries separated
// by "\n", the resource going on over lines that end in a backslash). Everything else in the
// file stays as it was, byte for byte, and so does its mode. A user without a list yet gets
// XScreenSaver's own list (its app-defaults file's "*programs") with the entry added, so
// that adding one takes no saver away. XScreenSaver notices a changed file by itself.
#include <filesystem>
#include <string>
#include <vector>

namespace corvessa_pak {

class TXScreenSaverList {
public:
    // settings: the user's file (it need not exist); defaults: XScreenSaver's app-defaults.
    TXScreenSaverList(std::filesystem::path settings, std::filesystem::path defaults);

    // Puts `"label" command` first in the list unless an entry already runs program (the
    // command's first word). Returns true when the file changed.
    bool Add(const std::string& label, const std::string& program, const std::string& command);
    // Takes away every entry that runs program. Returns true when the file changed.
    bool Remove(const std::string& program);

private:
    using TLines = std::vector<std::string>;  // each with its line feed, but a last without one
    struct TRange {
        size_t First = 0, Last = 0;
    };
    TLines Read() const;
    void Write(const TLines& lines) const;
    static bool Find(const TLines& lines, const std::string& name, TRange& range);
    static bool Runs(const std::string& entry, const std::string& program);
    TLines Defaults() const;

    std::filesystem::path FSettings;
    std::filesystem::path FDefaults;
};

}  // namespace corvessa_pak
