// Extracting a ~50 MB archive of pictures, three ways over the same members in one run:
//   pak    corvessa-pak extract, the program the users run (a separate process)
//   floor  zlib alone: inflate each member from the archive file and write it out, with
//          64 KiB buffers and nothing else (no checks, no events, no path mapping)
//   unzip  the same files zipped at the same level, extracted by unzip (a separate process)
// Each run starts with an empty output folder; emptying it is not timed. The pictures are
// copies of the corpus's, made in a temporary folder at start and removed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/support/PictureArchive.h"
#include "bench/support/TimesReporter.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t TargetBytes = 50 << 20;
constexpr int Level = 6;

struct BenchData {
    fs::path root, pictures, pak, zip, out;
    std::vector<bench_support::TPakMember> members;
    int64_t bytes = 0;
};
BenchData* Data = nullptr;

void Prepare(BenchData& d)
{
    d.root = bench_support::MakeTempRoot("corvessa-bench-");
    d.pictures = d.root / "pictures";
    d.pak = d.root / "pictures.pak";
    d.zip = d.root / "pictures.zip";
    d.out = d.root / "out";
    const std::vector<fs::path> pictures =
        bench_support::CopyCorpusPictures(CORVESSA_CORPUS_DIR, d.pictures, TargetBytes);
    bench_support::CreatePak(CORVESSA_PAK, d.pak, pictures, Level);

    const fs::path list = d.root / "zip-list";
    std::ofstream names(list);
    for (const fs::path& p : pictures) names << p.string() << '\n';
    names.close();
    bench_support::MustRun({"zip", "-q", "-j", std::string("-").append(std::to_string(Level)), d.zip.string(), "-@"},
                           list.c_str());

    d.members = bench_support::PakMembers(d.pak);
    for (const auto& m : d.members) d.bytes += m.Size;
}

void EmptyOutput() { bench_support::EmptyFolder(Data->out); }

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
    Timed(state, [] { bench_support::MustRun({CORVESSA_PAK, "extract", Data->pak.string(), Data->out.string()}); });
}

void BM_ZlibFloor(benchmark::State& state)
{
    Timed(state, [] { bench_support::InflateMembers(Data->pak, Data->members, Data->out); });
}

void BM_Unzip(benchmark::State& state)
{
    Timed(state, [] { bench_support::MustRun({"unzip", "-q", "-o", Data->zip.string(), "-d", Data->out.string()}); });
}

BENCHMARK(BM_PakExtract)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);
BENCHMARK(BM_ZlibFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);
BENCHMARK(BM_Unzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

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
        bench_support::TTimesReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        auto time = [&](const char* name) { return reporter.Times(name).Real; };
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
