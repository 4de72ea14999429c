#pragma once
// What the host tells a process about itself: its executable and the command line it was
// started with.
#include <filesystem>
#include <string>

// The running executable as a host path; empty when the host does not say.
std::filesystem::path HostExecutable();
// The one-string command line, its first argument naming the program. Where the host keeps
// only argv, it is rebuilt from argv (JoinCommandLine); where the host keeps the line itself,
// that line is taken as it is.
std::string HostCommandLine(int argc, const char* const* argv);
