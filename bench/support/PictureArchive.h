#pragma once
// Archives of corpus pictures for the benchmarks, made by the corvessa-pak the users run, and
// the zlib floor of extracting them: what inflating each member and writing it out costs with
// zlib and the file system alone.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench_support {

// Runs a program found on PATH (or by its path) with stdin from stdinFile (or /dev/null) and
// stdout to /dev/null; its exit status, or -1 when it could not run or did not exit.
int RunProgram(const std::vector<std::string>& args, const char* stdinFile = nullptr);
// As RunProgram, raising std::runtime_error unless the program exits with 0.
void MustRun(const std::vector<std::string>& args, const char* stdinFile = nullptr);

// A fresh folder under the system's temporary folder, its name starting with prefix.
std::filesystem::path MakeTempRoot(const std::string& prefix);

// Copies of the corpus's pictures (those of 4 KiB or more) under numbered names until the
// folder holds targetBytes, counting alreadyBytes as held; the copies in a fixed order.
std::vector<std::filesystem::path> CopyCorpusPictures(const std::filesystem::path& corpus,
                                                      const std::filesystem::path& into, int64_t targetBytes,
                                                      int64_t alreadyBytes = 0);

struct TPakMember {
    std::string Name;
    int64_t DataOffset;
    int64_t Size;  // unpacked
};

// Runs corvessa-pak create at the given level over the files, in their order.
void CreatePak(const std::string& pakProgram, const std::filesystem::path& pak,
               const std::vector<std::filesystem::path>& files, int level);
// The archive's members in archive order, read through the archive component.
std::vector<TPakMember> PakMembers(const std::filesystem::path& pak);

// The floor: inflates every member from the archive file into folder/name with 64 KiB
// buffers and nothing else (no checks, no events, no path mapping).
void InflateMembers(const std::filesystem::path& pak, const std::vector<TPakMember>& members,
                    const std::filesystem::path& folder);

// Deletes everything inside folder, keeping the folder.
void EmptyFolder(const std::filesystem::path& folder);

}  // namespace bench_support
