// Decoding GIF files three ways in one run, over the same files:
//   corvessa  TGIFImage::LoadFromFile: read, parse, decode every frame into its bitmaps and
//             complete the load (composite bitmaps included)
//   giflib    DGifOpenFileName + DGifSlurp: every frame's indices
//   stb       stb_image: every frame composed into RGBA
// The files are made at start in a temporary folder with giflib's encoder: a ~4000 x 3000
// single frame, a 2000 x 2000 interlaced frame and a 100-frame 640 x 480 animation, all of
// noisy photograph-like content in 256 colours. Peak memory is measured once per decoder and
// file, as the growth of the peak resident size over one load. KEEP_BENCH_FILES=1 keeps the
// made files (their folder is printed) for profiling.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/gif/BenchGifFiles.h"
#include "bench/support/TimesReporter.h"
#include "gif/GIFImage.h"
#include "platform/files/HostPath.h"

namespace fs = std::filesystem;

namespace {

using gif_bench::Files;
using gif_bench::TBenchFile;
using gif_bench::WriteGif;

void LoadCorvessa(const TBenchFile& file)
{
    GIFImage::TGIFImage image(nullptr);
    if (!image.LoadFromFile(SystemPath(file.Path)) || image.FrameCount() != file.Frames)
        throw std::runtime_error("TGIFImage did not load " + file.Path.string());
}

void LoadGiflib(const TBenchFile& file)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.Path.c_str(), &error);
    const bool ok = gif && DGifSlurp(gif) == GIF_OK && gif->ImageCount == file.Frames;
    if (gif) DGifCloseFile(gif, &error);
    if (!ok) throw std::runtime_error("giflib did not read " + file.Path.string());
}

void LoadStb(const TBenchFile& file)
{
    std::ifstream in(file.Path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int width = 0, height = 0, frames = 0, channels = 0;
    int* delays = nullptr;
    stbi_uc* pixels = stbi_load_gif_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &delays, &width, &height, &frames,
                                                &channels, 4);
    const bool ok = pixels && frames == file.Frames;
    stbi_image_free(pixels);
    stbi_image_free(delays);
    if (!ok) throw std::runtime_error("stb_image did not read " + file.Path.string());
}

using TLoader = void (*)(const TBenchFile&);
const std::map<std::string, TLoader> Loaders = {{"corvessa", LoadCorvessa}, {"giflib", LoadGiflib}, {"stb", LoadStb}};

// kB of the status line of /proc/self/status named key.
long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
    return -1;
}

// The growth of the peak resident size over one load, in MB, measured in a child process
// so that memory the allocator kept from earlier loads does not hide it; -1 on failure.
double PeakGrowthMb(TLoader load, const TBenchFile& file)
{
    int channel[2];
    if (pipe(channel) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKb("VmRSS:");
        double mb = -1;
        try {
            load(file);
            mb = (StatusKb("VmHWM:") - before) / 1024.0;
        } catch (...) {
        }
        [[maybe_unused]] const auto written = write(channel[1], &mb, sizeof mb);
        _exit(0);
    }
    close(channel[1]);
    double mb = -1;
    if (child < 0 || read(channel[0], &mb, sizeof mb) != sizeof mb) mb = -1;
    close(channel[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return mb;
}

void BM_Load(benchmark::State& state, const std::string& decoder, int fileIndex)
{
    const TBenchFile& file = Files[fileIndex];
    const TLoader load = Loaders.at(decoder);
    for (auto _ : state) load(file);
    state.SetItemsProcessed(state.iterations() * file.Width * file.Height * file.Frames);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const fs::path root = fs::temp_directory_path() / ("corvessa-gif-bench-" + std::to_string(getpid()));
    int status = 0;
    try {
        fs::create_directories(root);
        std::printf("files in %s\n", root.c_str());
        for (TBenchFile& file : Files) {
            file.Path = root / (std::string(file.Name) + ".gif");
            WriteGif(file);
            std::printf("%-10s %d x %d, %d frame(s)%s, %.1f MB\n", file.Name, file.Width, file.Height, file.Frames,
                        file.Interlaced ? ", interlaced" : "", fs::file_size(file.Path) / 1e6);
        }
        malloc_trim(0);  // the files' making leaves no free memory for the loads to reuse
        std::map<std::string, double> peaks;
        for (int f = 0; f < 3; ++f)
            for (const auto& [decoder, load] : Loaders) peaks[decoder + "/" + Files[f].Name] = PeakGrowthMb(load, Files[f]);
        for (int f = 0; f < 3; ++f)
            for (const auto& [decoder, load] : Loaders)
                benchmark::RegisterBenchmark((decoder + "/" + Files[f].Name).c_str(), BM_Load, decoder, f)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->MinTime(1.0);
        bench_support::TTimesReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::printf("\n%-10s %18s %14s   peak memory MB: %8s %8s %8s\n", "file", "corvessa/giflib", "corvessa/stb",
                    "corvessa", "giflib", "stb");
        for (const TBenchFile& file : Files) {
            const double ours = reporter.Times(std::string("corvessa/") + file.Name).Real;
            const double giflib = reporter.Times(std::string("giflib/") + file.Name).Real;
            const double stb = reporter.Times(std::string("stb/") + file.Name).Real;
            if (ours <= 0 || giflib <= 0 || stb <= 0) continue;
            std::printf("%-10s %17.2fx %13.2fx   %23.1f %8.1f %8.1f\n", file.Name, ours / giflib, ours / stb,
                        peaks["corvessa/" + std::string(file.Name)], peaks["giflib/" + std::string(file.Name)],
                        peaks["stb/" + std::string(file.Name)]);
        }
        std::printf("goal: corvessa/giflib at most 1.00x on each file (aim 0.80x)\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gif_bench: %s\n", e.what());
        status = 1;
    }
    std::error_code ec;
    if (!std::getenv("KEEP_BENCH_FILES")) fs::remove_all(root, ec);
    benchmark::Shutdown();
    return status;
}
