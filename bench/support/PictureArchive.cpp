/*
 * Builds picture archives for benchmarks and gives a bare zlib extraction to measure against. The
 * paths returned by CopyCorpusPictures can go straight to CreatePak; PakMembers then reads the
 * finished archive back into names, offsets and sizes, and InflateMembers needs that table to find
 * each compressed stream. Child processes go through RunProgram, which reports failure as a
 * number, while MustRun turns it into an exception. Nothing is kept between calls, so the caller
 * carries the paths and member lists from step to step.
 */
#include "bench/support/PictureArchive.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <cstdlib>
#include <stdexcept>

#include "archive/ZLBArchive.h"
#include "platform/files/HostPath.h"

extern char** environ;

namespace fs = std::filesystem;

namespace bench_support {

int RunProgram(const std::vector<std::string>& args, const char* stdinFile)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, stdinFile ? stdinFile : "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int status = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    // If the spawn fails, status is still -1, whose low seven bits are not zero, so WIFEXITED is
    // false and the result is -1, the same as for a child killed by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void MustRun(const std::vector<std::string>& args, const char* stdinFile)
{
    if (RunProgram(args, stdinFile) == 0) return;
    std::string line = "failed:";
    // Two arguments are enough to name the program and its subcommand; CreatePak's command also
    // holds one path per picture and would make the message huge.
    for (size_t i = 0; i < args.size() && i < 2; ++i) line += " " + args[i];
    throw std::runtime_error(line);
}

fs::path MakeTempRoot(const std::string& prefix)
{
    std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X characters inside pattern itself, so pattern is the real folder
    // path afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    return pattern;
}

namespace {
bool IsPicture(const fs::path& p)
{
    std::string ext = p.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".jpg" || ext == ".jpeg" || ext == ".gif" || ext == ".bmp" || ext == ".png" || ext == ".ico";
}
}  // namespace

std::vector<fs::path> CopyCorpusPictures(const fs::path& corpus, const fs::path& into, int64_t targetBytes,
                                         int64_t alreadyBytes)
{
    std::vector<fs::path> sources;
    for (const auto& e : fs::recursive_directory_iterator(corpus))
        if (e.is_regular_file() && IsPicture(e.path()) && e.file_size() >= 4096) sources.push_back(e.path());
    if (sources.empty()) throw std::runtime_error("no pictures in " + corpus.string());
    // Directory iteration has no specified order; sorting makes the numbering and the order of the
    // copies repeatable.
    std::sort(sources.begin(), sources.end());
    fs::create_directories(into);
    std::vector<fs::path> copies;
    int64_t total = alreadyBytes;
    // Each source has at least 4096 bytes, so total grows with every copy and the loop ends. The
    // last copy may overshoot the target, and no copy is made when alreadyBytes already reaches
    // it.
    for (int round = 0; total < targetBytes; ++round)
        for (size_t i = 0; i < sources.size() && total < targetBytes; ++i) {
            // Round and index keep repeated or equally named pictures apart: the fourth source in
            // the first round becomes 0-3-name.jpg. copy_file throws if that name already exists
            // in the folder.
            const fs::path copy = into / (std::to_string(round) + "-" + std::to_string(i) + "-" +
                                          sources[i].filename().string());
            fs::copy_file(sources[i], copy);
            total += static_cast<int64_t>(fs::file_size(copy));
            copies.push_back(copy);
        }
    return copies;
}

void CreatePak(const std::string& pakProgram, const fs::path& pak, const std::vector<fs::path>& files, int level)
{
    std::vector<std::string> create{pakProgram, "create", pak.string(), "--level", std::to_string(level)};
    for (const fs::path& p : files) create.push_back(p.string());
    MustRun(create);
}

std::vector<TPakMember> PakMembers(const fs::path& pak)
{
    ZLIBArchive::TZLBArchive archive(nullptr);
    archive.OpenArchive(SystemPath(pak));
    std::vector<TPakMember> members;
    ZLIBArchive::TArchiveFileEntry entry;
    for (int i = 0; i < archive.FileCount(); ++i) {
        archive.GetFileEntry(i, entry);
        members.push_back({entry.FileName.Text(), entry.DataOffset, entry.FileSize});
    }
    return members;
}

void InflateMembers(const fs::path& pak, const std::vector<TPakMember>& members, const fs::path& folder)
{
    const int archive = open(pak.c_str(), O_RDONLY);
    if (archive < 0) throw std::runtime_error("cannot open " + pak.string());
    auto in = std::make_unique<unsigned char[]>(65536);
    auto out = std::make_unique<unsigned char[]>(65536);
    for (const TPakMember& m : members) {
        // Reads go in blocks and usually run past the end of a member's stream, so the file
        // position must be set again for each one.
        lseek(archive, m.DataOffset, SEEK_SET);
        // Only the file is created here, so any folder that is part of the member's name must
        // already exist.
        const int target = open((folder / m.Name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (target < 0) throw std::runtime_error("cannot create " + (folder / m.Name).string());
        z_stream z{};
        inflateInit(&z);
        int64_t left = m.Size;
        while (left > 0) {
            if (z.avail_in == 0) {
                z.next_in = in.get();
                z.avail_in = static_cast<uInt>(read(archive, in.get(), 65536));
            }
            z.next_out = out.get();
            // Output is capped at what is left of the member: 100000 bytes are taken as at most
            // 65536 and then the rest. A member of size 0 skips the loop and leaves an empty file.
            z.avail_out = static_cast<uInt>(std::min<int64_t>(left, 65536));
            const uInt asked = z.avail_out;
            // At the end of the archive file read gives 0 bytes, inflate can make no progress and
            // returns Z_BUF_ERROR, which is negative, so a cut-off stream throws instead of
            // looping forever.
            if (inflate(&z, Z_NO_FLUSH) < 0) throw std::runtime_error("inflate failed");
            const uInt produced = asked - z.avail_out;
            if (write(target, out.get(), produced) != static_cast<ssize_t>(produced)) throw std::runtime_error("write");
            left -= produced;
        }
        inflateEnd(&z);
        close(target);
    }
    close(archive);
}

void EmptyFolder(const fs::path& folder)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
}

}  // namespace bench_support
