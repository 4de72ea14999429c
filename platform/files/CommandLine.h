#pragma once
// The program's command line as the original system sees it: one string, split into
// arguments at runs of bytes below 33, where a stretch in double quotes may hold such
// bytes and the quotes themselves are dropped (a"b c"d is the one argument ab cd). A quote
// left open runs to the end of the line. "" alone is an empty argument.
#include <string>
#include <vector>

std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Rebuilds the one-string command line from the host's argv, so that splitting it gives
// argv back: an argument that holds a byte below 33 (or is empty) is put in double quotes.
// The line has no way to carry a quote character, so quotes inside arguments are dropped.
std::string JoinCommandLine(int argc, const char* const* argv);

// Set once by main, before anything asks. The first argument of the line names the program
// and is not counted; ParamStr(0) is the running program's full path in system form.
void SetCommandLine(int argc, const char* const* argv);
// As SetCommandLine, for the command line the program was started with: where the host keeps
// that line as one string (Windows), the line itself is split, not the C runtime's argv.
void TakeHostCommandLine(int argc, const char* const* argv);
// The program ParamStr(0) names, as a host path: by default the running executable. A host
// that runs the system under another program's name (a test standing in for the saver)
// names that program here; an empty path goes back to the default.
void SetProgramPath(const std::string& hostPath);
int ParamCount();
std::string ParamStr(int index);  // "" beyond the last argument
