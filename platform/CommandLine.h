#pragma once
// The program's command line as the original system sees it: one string, split into
// arguments at runs of bytes below 33, where a stretch in double quotes may hold such
// bytes and the quotes themselves are dropped.
#include <string>
#include <vector>

std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Rebuilds the one-string command line from the host's argv: an argument that holds a byte
// below 33 (or is empty) is put in double quotes so it stays one argument.
std::string JoinCommandLine(int argc, const char* const* argv);

// Set once by main; ParamStr(0) is the running program's full path in system form.
void SetCommandLine(int argc, const char* const* argv);
int ParamCount();
std::string ParamStr(int index);  // "" beyond the last argument
