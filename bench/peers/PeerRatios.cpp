// The whole-process ratios of the two paths that decide how soon a slide shows, in one run:
//   GIF      gif_load (our load, nothing else linked in) and corvessa-gif info beside wuffs's
//            harness and giflib's (DGifSlurp, every frame composed) on the three bench files
//   archive  archive_extract (the reader as the saver runs it, with no progress handler) and
//            corvessa-pak extract (whose bar assigns one) beside the zlib floor
//            (archive_floor) and unzip, on ~63 MB of corpus pictures in an archive and a zip
//            of the same level
//   start    corvessa with no switch, corvessa-gif info on a 6-byte file and corvessa-pak list
//            on an archive of one member beside a C program linked only against libc and zlib
//            that does nothing; and corvessa-gif info beside wuffs's harness on a 640 x 480
//            animation of 10 frames
// Every command runs once a round, in an order that turns by one each round, so that the
// others' load on this shared machine falls on all alike; an extraction's output folder is
// emptied before it, untimed. Reported per command: the median wall time, the median CPU
// time (user + system, which the other users of the machine disturb less), their spread, and
// the largest peak resident size. For GIF loading the ratio is also given net of each
// harness's own start (the same program run with no file), which a saver that loads many
// pictures in one process pays once. The extractions run a second time with a busy loop
// pinned to the machine's last processor, as when another program keeps the other core of a
// two-core machine busy. A peer that is absent (its harness unbuilt or its program missing)
// gets a line saying so, and the other ratios are printed. Rounds: 9, or the first argument;
// a second argument, start, gif or archive, runs that part alone.
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/gif/BenchGifFiles.h"
#include "bench/support/PictureArchive.h"
#include "bench/support/ProcessTiming.h"

namespace fs = std::filesystem;
using namespace bench_support;

namespace {

// The ratio of two commands' times after each has the time of its own program run with no
// file taken off: what loading the picture costs, without the start of the process.
void PrintNetRatio(const std::vector<TCommand>& commands, const std::vector<TCommand>& starts, const std::string& ours,
                   const std::string& peer, const char* goal)
{
    const TCommand *a = Find(commands, ours), *b = Find(commands, peer);
    const TCommand *a0 = Find(starts, ours), *b0 = Find(starts, peer);
    if (!a || !b || !a0 || !b0) return;
    auto net = [](const TCommand& c, const TCommand& start, bool cpu) {
        return cpu ? Median(c.Cpu) - Median(start.Cpu) : Median(c.Wall) - Median(start.Wall);
    };
    std::printf("  %-44s wall %5.2fx  cpu %5.2fx  (starts: %.0f / %.0f ms cpu)%s%s\n",
                (ours + " / " + peer + ", net of start").c_str(), net(*a, *a0, false) / net(*b, *b0, false),
                net(*a, *a0, true) / net(*b, *b0, true), Median(a0->Cpu) * 1e3, Median(b0->Cpu) * 1e3,
                goal ? "   goal: " : "", goal ? goal : "");
}

void GifRatios(const fs::path& root, int rounds)
{
    std::printf("\nGIF loading, whole process, %d rounds\n", rounds);
    for (gif_bench::TBenchFile& file : gif_bench::Files) {
        file.Path = root / (std::string(file.Name) + ".gif");
        gif_bench::WriteGif(file);
    }
    // Each harness with no file: the start and end of its process alone.
    std::vector<TCommand> starts;
    starts.push_back({"corvessa gif_load", {PEER_GIF_LOAD}, {}, {}, {}, 0, false});
    if (Runnable(PEER_WUFFS)) starts.push_back({"wuffs", {PEER_WUFFS}, {}, {}, {}, 0, false});
    starts.push_back({"giflib", {PEER_GIFLIB}, {}, {}, {}, 0, false});
    RunRounds(starts, rounds);
    std::printf("process start alone (no file):\n");
    PrintTable(starts);
    for (const gif_bench::TBenchFile& file : gif_bench::Files) {
        const std::string path = file.Path.string();
        std::vector<TCommand> commands;
        commands.push_back({"corvessa gif_load", {PEER_GIF_LOAD, path}, {}, {}, {}, 0, false});
        if (Runnable(PEER_GIF_TOOL)) commands.push_back({"corvessa-gif info", {PEER_GIF_TOOL, "info", path}, {}, {}, {}, 0, false});
        if (Runnable(PEER_WUFFS)) commands.push_back({"wuffs", {PEER_WUFFS, path}, {}, {}, {}, 0, false});
        commands.push_back({"giflib", {PEER_GIFLIB, path}, {}, {}, {}, 0, false});
        RunRounds(commands, rounds);
        std::printf("%s: %d x %d, %d frame(s)%s, %.1f MB\n", file.Name, file.Width, file.Height, file.Frames,
                    file.Interlaced ? ", interlaced" : "", static_cast<double>(fs::file_size(file.Path)) / 1e6);
        PrintTable(commands);
        PrintRatio(commands, "corvessa gif_load", "wuffs", "1.00x or less");
        PrintRatio(commands, "corvessa gif_load", "giflib", nullptr);
        PrintRatio(commands, "corvessa-gif info", "wuffs", nullptr);
        PrintNetRatio(commands, starts, "corvessa gif_load", "wuffs", "1.00x or less");
    }
}

// A process spinning on the machine's last processor while it lives; nothing on a machine
// of one processor.
class TBusyCore {
public:
    TBusyCore()
    {
        const long processors = sysconf(_SC_NPROCESSORS_ONLN);
        if (processors < 2) return;
        FChild = fork();
        if (FChild != 0) return;
        cpu_set_t last;
        CPU_ZERO(&last);
        CPU_SET(static_cast<int>(processors - 1), &last);
        sched_setaffinity(0, sizeof last, &last);
        std::atomic<unsigned long> spin{0};
        for (;;) spin.fetch_add(1, std::memory_order_relaxed);
    }
    ~TBusyCore()
    {
        if (FChild <= 0) return;
        kill(FChild, SIGKILL);
        waitpid(FChild, nullptr, 0);
    }
    TBusyCore(const TBusyCore&) = delete;
    TBusyCore& operator=(const TBusyCore&) = delete;
    bool Running() const { return FChild > 0; }

private:
    pid_t FChild = -1;
};

void StartRatios(const fs::path& root, int rounds)
{
    std::printf("\nProgram start and end, whole process, %d rounds\n", rounds);
    const fs::path tiny = root / "tiny.gif", list = root / "list.dat", pak = root / "small.pak";
    {
        // One black pixel: the header, a screen of 1 x 1 with two colours, one image, its
        // two codes (clear, then index 0, then end) and the trailer.
        static const unsigned char onePixel[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
                                                 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,
                                                 2, 2, 0x44, 0x01, 0, 0x3B};
        std::ofstream(tiny, std::ios::binary).write(reinterpret_cast<const char*>(onePixel), sizeof onePixel);
        std::ofstream(list, std::ios::binary) << "7\r\n";
    }
    bench_support::MustRun({PEER_PAK, "create", pak.string(), list.string()}, nullptr);
    std::vector<TCommand> commands;
    commands.push_back({"C with libc and zlib", {PEER_START_FLOOR}, {}, {}, {}, 0, false});
    commands.push_back({"corvessa", {PEER_SAVER}, {}, {}, {}, 0, false});
    if (Runnable(PEER_GIF_TOOL))
        commands.push_back({"corvessa-gif info tiny", {PEER_GIF_TOOL, "info", tiny.string()}, {}, {}, {}, 0, false});
    commands.push_back({"corvessa-pak list", {PEER_PAK, "list", pak.string()}, {}, {}, {}, 0, false});
    RunRounds(commands, rounds);
    PrintTable(commands);
    for (const char* ours : {"corvessa", "corvessa-gif info tiny", "corvessa-pak list"})
        PrintRatio(commands, ours, "C with libc and zlib", "2.00x or less");

    gif_bench::TBenchFile animation{"animation-10", 640, 480, 10, false, root / "animation-10.gif"};
    gif_bench::WriteGif(animation);
    std::vector<TCommand> gif;
    if (Runnable(PEER_GIF_TOOL))
        gif.push_back({"corvessa-gif info", {PEER_GIF_TOOL, "info", animation.Path.string()}, {}, {}, {}, 0, false});
    if (Runnable(PEER_WUFFS)) gif.push_back({"wuffs", {PEER_WUFFS, animation.Path.string()}, {}, {}, {}, 0, false});
    RunRounds(gif, rounds);
    std::printf("%s: 640 x 480, 10 frames, %.1f MB\n", animation.Name,
                static_cast<double>(fs::file_size(animation.Path)) / 1e6);
    PrintTable(gif);
    PrintRatio(gif, "corvessa-gif info", "wuffs", "1.00x or less");
}

void ArchiveRatios(const fs::path& root, int rounds)
{
    constexpr int64_t TargetBytes = 63 << 20;
    constexpr int Level = 6;
    std::printf("\nArchive extraction, whole process, %d rounds\n", rounds);
    const fs::path pictures = root / "pictures", pak = root / "pictures.pak", zip = root / "pictures.zip",
                   out = root / "out";
    const std::vector<fs::path> files = bench_support::CopyCorpusPictures(CORVESSA_CORPUS_DIR, pictures, TargetBytes);
    if (files.empty()) {
        std::printf("  skipped: no corpus pictures in %s\n", CORVESSA_CORPUS_DIR);
        return;
    }
    bench_support::CreatePak(PEER_PAK, pak, files, Level);
    fs::create_directories(out);
    auto empty = [out] { bench_support::EmptyFolder(out); };
    std::vector<TCommand> commands;
    commands.push_back({"corvessa archive_extract", {PEER_EXTRACT, pak.string(), out.string()}, empty, {}, {}, 0, false});
    commands.push_back({"corvessa-pak extract", {PEER_PAK, "extract", pak.string(), out.string()}, empty, {}, {}, 0, false});
    commands.push_back({"zlib floor", {PEER_FLOOR, pak.string(), out.string()}, empty, {}, {}, 0, false});
    if (Runnable("zip") && Runnable("unzip")) {
        const fs::path list = root / "zip-list";
        std::ofstream names(list);
        for (const fs::path& p : files) names << p.string() << '\n';
        names.close();
        bench_support::MustRun({"zip", "-q", "-j", "-" + std::to_string(Level), zip.string(), "-@"}, list.c_str());
        commands.push_back({"unzip", {"unzip", "-q", "-o", zip.string(), "-d", out.string()}, empty, {}, {}, 0, false});
    }
    int64_t bytes = 0;
    for (const fs::path& p : files) bytes += static_cast<int64_t>(fs::file_size(p));
    std::printf("%zu members, %.1f MB of pictures; archive %.1f MB\n", files.size(), static_cast<double>(bytes) / 1e6,
                static_cast<double>(fs::file_size(pak)) / 1e6);
    RunRounds(commands, rounds);
    PrintTable(commands);
    PrintRatio(commands, "corvessa archive_extract", "zlib floor", "wall 0.60x, cpu 0.90x or less");
    PrintRatio(commands, "corvessa archive_extract", "unzip", nullptr);
    PrintRatio(commands, "corvessa-pak extract", "zlib floor", nullptr);

    std::vector<TCommand> busy;
    for (const TCommand& c : commands)
        if (c.Name != "unzip") busy.push_back({c.Name, c.Args, c.Prepare, {}, {}, 0, false});
    {
        const TBusyCore core;
        if (!core.Running()) return;
        std::printf("the same with a busy loop on the last processor\n");
        RunRounds(busy, rounds);
    }
    PrintTable(busy);
    PrintRatio(busy, "corvessa archive_extract", "zlib floor", "wall 1.00x, cpu 0.90x or less");
    PrintRatio(busy, "corvessa-pak extract", "zlib floor", nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const std::string part = argc > 2 ? argv[2] : "";
    const fs::path root = bench_support::MakeTempRoot("corvessa-peers-");
    int status = 0;
    try {
        std::printf("ratios below 1 mean ours takes less; spread is half the interquartile range of the runs\n");
        if (part.empty() || part == "start") StartRatios(root, rounds);
        if (part.empty() || part == "gif") GifRatios(root, rounds);
        if (part.empty() || part == "archive") ArchiveRatios(root, rounds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "peer_ratios: %s\n", e.what());
        status = 1;
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    return status;
}
