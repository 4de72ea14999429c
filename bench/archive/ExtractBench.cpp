// Extracting a ~50 MB archive of pictures, three ways over the same members in one run:
//   pak    corvessa-pak extract, the program the users run (a separate process)
//   floor  zlib alone: inflate each member from the archive file and write it out, with
//          64 KiB buffers and nothing else (no checks, no events, no path mapping)
//   unzip  the same files zipped at the same level, extracted by unzip (a separate process)
// Each run starts with an empty output folder; emptying it is not timed. The pictures are
// copies of the corpus's, made in a temporary folder at start and removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/ZLBArchive.h"
#include "platform/HostPath.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int64_t TargetBytes = 50 << 20;
constexpr int Level = 6;

struct Member {
    std::string name;
    int64_t offset;
    int64_t size;
};

struct BenchData {
    fs::path root, pictures, pak, zip, out;
    std::vector<Member> members;
    int64_t bytes = 0;
};
BenchData* Data = nullptr;

int RunProgram(const std::vector<std::string>& args, const char* stdinFile = nullptr)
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
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void MustRun(const std::vector<std::string>& args, const char* stdinFile = nullptr)
{
    if (RunProgram(args, stdinFile) != 0) throw std::runtime_error("failed: " + args.front() + " " + args.at(1));
}

bool IsPicture(const fs::path& p)
{
    std::string ext = p.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".jpg" || ext == ".jpeg" || ext == ".gif" || ext == ".bmp" || ext == ".png" || ext == ".ico";
}

// Copies of the corpus's pictures (those of 4 KiB or more) under numbered names until the
// folder holds TargetBytes; returns the copies in a fixed order.
std::vector<fs::path> MakePictures(const fs::path& into)
{
    std::vector<fs::path> sources;
    for (const auto& e : fs::recursive_directory_iterator(CORVESSA_BENCH_CORPUS))
        if (e.is_regular_file() && IsPicture(e.path()) && e.file_size() >= 4096) sources.push_back(e.path());
    if (sources.empty()) throw std::runtime_error("no pictures in " CORVESSA_BENCH_CORPUS);
    std::sort(sources.begin(), sources.end());
    fs::create_directories(into);
    std::vector<fs::path> copies;
    int64_t total = 0;
    for (int round = 0; total < TargetBytes; ++round)
        for (size_t i = 0; i < sources.size() && total < TargetBytes; ++i) {
            const fs::path copy = into / (std::to_string(round) + "-" + std::to_string(i) + "-" +
                                          sources[i].filename().string());
            fs::copy_file(sources[i], copy);
            total += static_cast<int64_t>(fs::file_size(copy));
            copies.push_back(copy);
        }
    return copies;
}

void Prepare(BenchData& d)
{
    d.root = fs::temp_directory_path() / ("corvessa-bench-" + std::to_string(std::random_device()()));
    d.pictures = d.root / "pictures";
    d.pak = d.root / "pictures.pak";
    d.zip = d.root / "pictures.zip";
    d.out = d.root / "out";
    const std::vector<fs::path> pictures = MakePictures(d.pictures);

    std::vector<std::string> create{CORVESSA_PAK, "create", d.pak.string(), "--level", std::to_string(Level)};
    for (const fs::path& p : pictures) create.push_back(p.string());
    MustRun(create);

    const fs::path list = d.root / "zip-list";
    std::ofstream names(list);
    for (const fs::path& p : pictures) names << p.string() << '\n';
    names.close();
    MustRun({"zip", "-q", "-j", "-" + std::to_string(Level), d.zip.string(), "-@"}, list.c_str());

    ZLIBArchive::TZLBArchive archive(nullptr);
    archive.OpenArchive(SystemPath(d.pak));
    ZLIBArchive::TArchiveFileEntry entry;
    for (int i = 0; i < archive.FileCount(); ++i) {
        archive.GetFileEntry(i, entry);
        d.members.push_back({entry.FileName.Text(), entry.DataOffset, entry.FileSize});
        d.bytes += entry.FileSize;
    }
}

void EmptyOutput()
{
    fs::remove_all(Data->out);
    fs::create_directories(Data->out);
}

// The floor: what extracting costs with zlib and the file system alone.
void InflateMembers(const BenchData& d)
{
    const int archive = open(d.pak.c_str(), O_RDONLY);
    auto in = std::make_unique<unsigned char[]>(65536);
    auto out = std::make_unique<unsigned char[]>(65536);
    for (const Member& m : d.members) {
        lseek(archive, m.offset, SEEK_SET);
        const int target = open((d.out / m.name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        z_stream z{};
        inflateInit(&z);
        int64_t left = m.size;
        while (left > 0) {
            if (z.avail_in == 0) {
                z.next_in = in.get();
                z.avail_in = static_cast<uInt>(read(archive, in.get(), 65536));
            }
            z.next_out = out.get();
            z.avail_out = static_cast<uInt>(std::min<int64_t>(left, 65536));
            const uInt asked = z.avail_out;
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

template <class F>
void Timed(benchmark::State& state, F run)
{
    for (auto _ : state) {
        state.PauseTiming();
        EmptyOutput();
        state.ResumeTiming();
        run();
    }
    state.SetBytesProcessed(state.iterations() * Data->bytes);
    state.counters["members"] = static_cast<double>(Data->members.size());
}

void BM_PakExtract(benchmark::State& state)
{
    Timed(state, [] { MustRun({CORVESSA_PAK, "extract", Data->pak.string(), Data->out.string()}); });
}

void BM_ZlibFloor(benchmark::State& state)
{
    Timed(state, [] { InflateMembers(*Data); });
}

void BM_Unzip(benchmark::State& state)
{
    Timed(state, [] { MustRun({"unzip", "-q", "-o", Data->zip.string(), "-d", Data->out.string()}); });
}

BENCHMARK(BM_PakExtract)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);
BENCHMARK(BM_ZlibFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);
BENCHMARK(BM_Unzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

// Keeps each benchmark's time per run so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / 1000.0;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchData data;
    Data = &data;
    int status = 0;
    try {
        Prepare(data);
        std::printf("%zu members, %.1f MB of pictures; archive %.1f MB, zip %.1f MB (level %d)\n",
                    data.members.size(), data.bytes / 1e6, fs::file_size(data.pak) / 1e6, fs::file_size(data.zip) / 1e6,
                    Level);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        auto time = [&](const char* name) {
            for (const auto& [key, value] : reporter.seconds)
                if (key.starts_with(name)) return value;
            return 0.0;
        };
        const double pak = time("BM_PakExtract"), floor = time("BM_ZlibFloor"), unzip = time("BM_Unzip");
        if (pak > 0 && floor > 0 && unzip > 0) {
            std::printf("corvessa-pak / zlib floor: %.2fx (goal: 1.15x or less)\n", pak / floor);
            std::printf("unzip / zlib floor:        %.2fx\n", unzip / floor);
            std::printf("corvessa-pak / unzip:      %.2fx\n", pak / unzip);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "archive_bench: %s\n", e.what());
        status = 1;
    }
    std::error_code ec;
    if (!data.root.empty()) fs::remove_all(data.root, ec);
    benchmark::Shutdown();
    return status;
}
