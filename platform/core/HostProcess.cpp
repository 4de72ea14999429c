/*
 * Finds the executable by reading the /proc/self/exe link, where an error becomes an empty path,
 * and joins argv into one line.
 */
#include "platform/core/HostProcess.h"

#include <system_error>

#include "platform/files/CommandLine.h"

std::filesystem::path HostExecutable()
{
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : path;
}

std::string HostCommandLine(int argc, const char* const* argv) { return JoinCommandLine(argc, argv); }
