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

#include "gif/GIFImage.h"
#include "platform/HostPath.h"

namespace fs = std::filesystem;

namespace {

struct TBenchFile {
    const char* Name;
    int Width, Height, Frames;
    bool Interlaced;
    fs::path Path;
};

TBenchFile Files[] = {
    {"large", 4000, 3000, 1, false, {}},
    {"interlaced", 2000, 2000, 1, true, {}},
    {"animation", 640, 480, 100, false, {}},
};

// A smooth picture with grain, as a dithered photograph gives: runs are short but not random.
std::vector<GifByteType> Picture(int width, int height, int frame, std::mt19937& random)
{
    std::vector<GifByteType> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    std::uniform_int_distribution<int> grain(-6, 6);
    const double shift = frame * 7.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double v = 128 + 60 * std::sin((x + shift) / 97.0) * std::cos(y / 83.0) + 50 * std::sin((x + y) / 211.0);
            const int noisy = static_cast<int>(v) + ((x ^ y) & 1 ? grain(random) : 0);
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<GifByteType>(std::clamp(noisy, 0, 255));
        }
    return pixels;
}

void Check(int result, const char* what)
{
    if (result != GIF_OK) throw std::runtime_error(std::string("giflib could not write: ") + what);
}

void WriteGif(const TBenchFile& file)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(file.Path.c_str(), false, &error);
    if (!gif) throw std::runtime_error("cannot create " + file.Path.string());
    std::vector<GifColorType> colors(256);
    for (int i = 0; i < 256; ++i)
        colors[static_cast<size_t>(i)] = {static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i),
                                          static_cast<GifByteType>((i * 7) & 255)};
    ColorMapObject* map = GifMakeMapObject(256, colors.data());
    EGifSetGifVersion(gif, true);
    Check(EGifPutScreenDesc(gif, file.Width, file.Height, 8, 0, map), "screen");
    if (file.Frames > 1) {
        const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        const GifByteType loop[] = {1, 0, 0};
        Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop");
        Check(EGifPutExtensionBlock(gif, sizeof netscape, netscape), "loop");
        Check(EGifPutExtensionBlock(gif, sizeof loop, loop), "loop");
        Check(EGifPutExtensionTrailer(gif), "loop");
    }
    std::mt19937 random(7);
    for (int frame = 0; frame < file.Frames; ++frame) {
        if (file.Frames > 1) {
            const GifByteType control[] = {0x04, 4, 0, 0};  // leave in place, 40 ms
            Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof control, control), "control");
        }
        Check(EGifPutImageDesc(gif, 0, 0, file.Width, file.Height, file.Interlaced, nullptr), "image");
        std::vector<GifByteType> pixels = Picture(file.Width, file.Height, frame, random);
        auto put = [&](int y) {
            Check(EGifPutLine(gif, pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(file.Width), file.Width),
                  "line");
        };
        if (file.Interlaced) {
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < file.Height; y += step[pass]) put(y);
        } else {
            for (int y = 0; y < file.Height; ++y) put(y);
        }
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK) throw std::runtime_error("cannot finish " + file.Path.string());
}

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

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& prefix) const
    {
        for (const auto& [key, value] : seconds)
            if (key.rfind(prefix, 0) == 0) return value;
        return 0;
    }
    std::map<std::string, double> seconds;
};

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
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::printf("\n%-10s %18s %14s   peak memory MB: %8s %8s %8s\n", "file", "corvessa/giflib", "corvessa/stb",
                    "corvessa", "giflib", "stb");
        for (const TBenchFile& file : Files) {
            const double ours = reporter.Time(std::string("corvessa/") + file.Name);
            const double giflib = reporter.Time(std::string("giflib/") + file.Name);
            const double stb = reporter.Time(std::string("stb/") + file.Name);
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
