#pragma once
// Words as a POSIX shell reads them, for the commands the tool prints and for the command
// lines of XScreenSaver's list, which it runs through a shell.
#include <string>
#include <vector>

namespace corvessa_pak {

// word as the shell reads it back: as it is when it holds nothing the shell treats
// specially, else in single quotes.
std::string ShellQuoted(const std::string& word);

// The words of text, quotes and backslashes taken as the shell takes them; none when a
// quote is left open.
std::vector<std::string> ShellWords(const std::string& text);

}  // namespace corvessa_pak
