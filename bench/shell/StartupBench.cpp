// Time to the first slide: from the moment the saver asks for its window until the first
// slide is on the screen, with an archive of 63 MiB of pictures beside the program, set
// beside the sum of what that cannot do without:
//   extract  the zlib floor: inflate each member from the archive file and write it out
//   decode   libjpeg alone: read the first slide's file and decode it to 32-bit pixels
//   present  put every pixel of the screen once: the slide's rows at their place, black around
// The first slide is a 1920 x 1080 photograph-like JPEG made here with libjpeg and listed
// first in list.dat; the other members are copies of the corpus's pictures, as the
// extraction benchmark packs them. The screen is 1920 x 1080 too.
//
// Measured in process on the headless backend, from just before
// Application->CreateForm(SaverForm), the call with which `corvessa /s` starts its show, until
// the backend is handed the first present whose area covers the slide (that the screen then
// shows the slide is checked once, outside the timings). The program runs exactly this path
// after main; the time stops at the present itself rather than at whatever an X server and
// a process polling its screen take to show it, which on two cores would weigh on the very
// process being timed; and the path can be profiled function by function. What it leaves
// out, starting the process and opening the display, does not depend on the archive; the
// launch case times the first of the two (the program run without arguments, which ends at
// once) to show its size. The headless present only records its area, so the window's own
// painting is what this run pays for the present; the repaint case times that alone.
//
// Two starts: into an empty cache folder (the floor's own situation), and over the files
// the previous show left there, as a screen saver usually starts; that one is set beside
// the same sum plus the floor of emptying the folder (unlinking each file).
//
// Other work on the machine comes and goes, so each case runs in repetitions in random order
// and the medians are compared; the ratio of CPU times is printed beside the real one.
//
// A second show starts with a 6000 x 4000 photograph instead, the same 63 MiB in all: the
// saver shows its middle, and the time to the first slide is set beside the first show's,
// along with how much the resident memory grows on the way to the first slide in each (the
// peak of a run less what was resident before it, measured once outside the timings).
//
// KEEP_BENCH_FILES=1 keeps the made files (their folder is printed).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csetjmp>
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

#include <jpeglib.h>

#include "bench/support/PictureArchive.h"
#include "bench/support/TimesReporter.h"
#include "platform/files/CommandLine.h"
#include "platform/graphics/Picture.h"
#include "platform/headless/HeadlessSession.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"
#include "shell/SaverClasses.h"
#include "shell/SaverForm.h"
#include "tests/support/JpegEncoder.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t TargetBytes = 63 << 20;
constexpr int Level = 6;
constexpr int ScreenWidth = 1920, ScreenHeight = 1080;
constexpr int SlideWidth = 1920, SlideHeight = 1080;
constexpr int PhotoWidth = 6000, PhotoHeight = 4000;
constexpr int JpegQuality = 90;
const char* const FirstSlide = "first.jpg";

// A show beside a program of its own: the archive and the pictures packed in it.
struct TShow {
    int slideWidth = 0, slideHeight = 0;
    fs::path pictures, program, pak;
    std::vector<bench_support::TPakMember> members;
    int64_t bytes = 0;
    int64_t slideBytes = 0;
};

struct BenchData : TShow {
    fs::path root, drives, cache, floorOut;
    TShow photo;  // the same with a photograph larger than the screen first
};
BenchData* Data = nullptr;

// ---- the first slide ----

// Smooth noise in [0, 1): random values on a lattice of the given cell size, blended with a
// smooth step; several octaves give the soft detail of clouds, hills and water.
class TValueNoise {
public:
    explicit TValueNoise(uint32_t seed) : FValues(Size * Size)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (float& v : FValues) v = unit(random);
    }
    float At(float x, float y) const
    {
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
        const float a = Value(x0, y0), b = Value(x0 + 1, y0), c = Value(x0, y0 + 1), d = Value(x0 + 1, y0 + 1);
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
    }
    float Octaves(float x, float y, int count) const
    {
        float sum = 0, weight = 0.5f, total = 0;
        for (int i = 0; i < count; ++i, x *= 2.03f, y *= 2.03f, weight *= 0.5f) {
            sum += weight * At(x, y);
            total += weight;
        }
        return sum / total;
    }

private:
    static constexpr int Size = 256;
    static float Smooth(float t) { return t * t * (3 - 2 * t); }
    float Value(int x, int y) const { return FValues[static_cast<size_t>((y & (Size - 1)) * Size + (x & (Size - 1)))]; }
    std::vector<float> FValues;
};

uint8_t Clamp(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

// A landscape: a sky with clouds, a ridge of hills, a lake that mirrors the sky, and the fine
// grain of a camera's sensor over everything, which is what makes a photograph's JPEG large.
std::vector<uint8_t> LandscapePixels(int width, int height)
{
    const TValueNoise noise(20240611);
    std::mt19937 random(7);
    std::normal_distribution<float> grain(0.0f, 3.0f);
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    const float horizon = height * 0.62f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x) / width, fy = static_cast<float>(y) / height;
            const float ridge = height * (0.38f + 0.18f * noise.Octaves(fx * 3, 0.5f, 5));
            float r, g, b;
            if (y < ridge) {
                const float cloud = std::max(0.0f, noise.Octaves(fx * 6, fy * 10, 6) - 0.45f) * 1.8f;
                r = 70 + 90 * fy + 180 * cloud;
                g = 120 + 80 * fy + 170 * cloud;
                b = 200 + 40 * fy + 60 * cloud;
            } else if (y < horizon) {
                const float shade = noise.Octaves(fx * 40, fy * 40, 6);
                const float depth = (y - ridge) / std::max(1.0f, horizon - ridge);
                r = 40 + 60 * shade + 20 * depth;
                g = 70 + 80 * shade + 10 * depth;
                b = 35 + 40 * shade;
            } else {
                const float ripple = noise.Octaves(fx * 8, fy * 90, 5);
                const float mirror = noise.Octaves(fx * 6, (2 * horizon - y) / height * 10, 4);
                r = 40 + 60 * mirror + 40 * ripple;
                g = 80 + 70 * mirror + 40 * ripple;
                b = 120 + 60 * mirror + 50 * ripple;
            }
            uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = Clamp(r + grain(random));
            p[1] = Clamp(g + grain(random));
            p[2] = Clamp(b + grain(random));
        }
    return rgb;
}

struct TJpegFailure {
    jpeg_error_mgr Public;
    std::jmp_buf Jump;
};

void WriteLandscapeJpeg(const fs::path& file, int width, int height, int quality)
{
    testing_support::TJpegPicture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Samples = LandscapePixels(width, height);
    picture.Quality = quality;
    const std::string bytes = testing_support::Encode(picture);
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// ---- the floors ----

// The decode floor's output: the slide as 32-bit pixels, as a window surface holds them.
struct TDecoded {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;
};

TDecoded DecodeFloor(const fs::path& file)
{
    std::string bytes;
    {
        const int fd = open(file.c_str(), O_RDONLY);
        if (fd < 0) throw std::runtime_error("cannot open " + file.string());
        bytes.resize(static_cast<size_t>(lseek(fd, 0, SEEK_END)));
        if (pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) throw std::runtime_error("read");
        close(fd);
    }
    jpeg_decompress_struct info{};
    TJpegFailure errors{};
    info.err = jpeg_std_error(&errors.Public);
    errors.Public.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<TJpegFailure*>(c->err)->Jump, 1); };
    if (setjmp(errors.Jump) != 0) {
        jpeg_destroy_decompress(&info);
        throw std::runtime_error("libjpeg could not read the first slide");
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    TDecoded decoded;
    decoded.Width = static_cast<int>(info.output_width);
    decoded.Height = static_cast<int>(info.output_height);
    decoded.Pixels.resize(static_cast<size_t>(decoded.Width) * decoded.Height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &decoded.Pixels[static_cast<size_t>(info.output_scanline) * decoded.Width * 4];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return decoded;
}

// Every pixel of the screen once: the slide's rows where the show places it (centred, 40
// above the middle), black elsewhere.
void PresentFloor(const TDecoded& slide, std::vector<uint32_t>& screen)
{
    const int left = ScreenWidth / 2 - slide.Width / 2, top = ScreenHeight / 2 - slide.Height / 2 - 40;
    const int x0 = std::max(left, 0), x1 = std::min(left + slide.Width, ScreenWidth);
    for (int y = 0; y < ScreenHeight; ++y) {
        uint32_t* row = &screen[static_cast<size_t>(y) * ScreenWidth];
        const int sy = y - top;
        if (sy < 0 || sy >= slide.Height || x0 >= x1) {
            std::fill(row, row + ScreenWidth, 0u);
            continue;
        }
        std::fill(row, row + x0, 0u);
        std::memcpy(row + x0, &slide.Pixels[(static_cast<size_t>(sy) * slide.Width + (x0 - left)) * 4],
                    static_cast<size_t>(x1 - x0) * 4);
        std::fill(row + x1, row + ScreenWidth, 0u);
    }
    benchmark::DoNotOptimize(screen.data());
}

// The pixels of the screen that show slide where the show places it: the whole slide when it
// fits, else its middle.
TRect ShownPart(int width, int height)
{
    const int left = ScreenWidth / 2 - width / 2, top = ScreenHeight / 2 - height / 2 - 40;
    return IntersectRect(Bounds(left, top, width, height), Rect(0, 0, ScreenWidth, ScreenHeight));
}

void UnlinkMembers(const fs::path& folder)
{
    for (const auto& m : Data->members) unlink((folder / m.Name).c_str());
}

// ---- the saver ----

// The saver's application on a headless screen, from before its window until after it.
class TSaverRun {
public:
    explicit TSaverRun(const TShow& show)
    {
        SetProgramPath(show.program.string());
        FSession = std::make_unique<THeadlessSession>(TSize{ScreenWidth, ScreenHeight}, 32);
        Application->SetTitle("SCRNSAVE Corvessa");
        ResetSaverModule();
    }
    ~TSaverRun()
    {
        EndShow();
        FSession->ProcessMessages();
        FSession.reset();
        ResetSaverModule();
    }
    TSaverRun(const TSaverRun&) = delete;
    TSaverRun& operator=(const TSaverRun&) = delete;

    // Creates the saver window and handles messages until a present covers the first slide.
    void StartUntilFirstSlide()
    {
        Application->CreateForm(SaverForm);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!SlidePresented()) {
            if (Application->Terminated() || std::chrono::steady_clock::now() > limit)
                throw std::runtime_error("the saver showed no first slide");
            Application->ProcessMessages();
        }
    }
    THeadlessBackend& Backend() { return FSession->Backend(); }

private:
    bool SlidePresented()
    {
        if (!SaverForm || !SaverForm->ImageJPG || !SaverForm->ImageJPG->Visible()) return false;
        const TGraphic* slide = SaverForm->ImageJPG->Picture()->Graphic();
        if (!slide || slide->Empty()) return false;
        const TRect area = IntersectRect(SaverForm->ImageJPG->BoundsRect(), SaverForm->ClientRect());
        for (const TRect& shown : Backend().Presented())
            if (IntersectRect(shown, area) == area) return true;
        return false;
    }
    std::unique_ptr<THeadlessSession> FSession;
};

// The screen as the viewer sees it must show the slide; checked once, outside the timings.
void CheckFirstSlideOnScreen(const TShow& show)
{
    bench_support::EmptyFolder(Data->cache);
    TSaverRun run(show);
    run.StartUntilFirstSlide();
    const TDecoded slide = DecodeFloor(Data->cache / FirstSlide);
    const auto screen = run.Backend().Screenshot();
    const int left = ScreenWidth / 2 - slide.Width / 2, top = ScreenHeight / 2 - slide.Height / 2 - 40;
    const TRect shown = ShownPart(slide.Width, slide.Height);
    int far = 0;
    for (int y = shown.Top + 10; y < shown.Bottom; y += 97)
        for (int x = shown.Left + 50; x < shown.Right; x += 131) {
            const uint32_t seen = screen->Pixels32(y)[x];
            const uint8_t* want = &slide.Pixels[(static_cast<size_t>(y - top) * slide.Width + (x - left)) * 4];
            const int d = std::abs(static_cast<int>(seen & 0xFF) - want[0]) +
                          std::abs(static_cast<int>((seen >> 8) & 0xFF) - want[1]) +
                          std::abs(static_cast<int>((seen >> 16) & 0xFF) - want[2]);
            if (d > 6) ++far;
        }
    if (far > 0) throw std::runtime_error("the screen does not show the first slide where it belongs");
}

// A figure of /proc/self/status, in MiB.
double StatusMiB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(key)) return std::strtod(line.c_str() + std::strlen(key), nullptr) / 1024;
    return 0;
}

// How far the resident memory rises above what it was before a start into an empty cache,
// until the first slide is on the screen. Linux takes the peak back to the present size
// when "5" is written to clear_refs.
double PeakGrowthMiB(const TShow& show)
{
    bench_support::EmptyFolder(Data->cache);
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = StatusMiB("VmRSS:");
    TSaverRun run(show);
    run.StartUntilFirstSlide();
    return StatusMiB("VmHWM:") - before;
}

// ---- setup ----

// A show whose first slide is a landscape of the given size, followed by copies of the corpus
// up to TargetBytes in all.
void PrepareShow(TShow& show, const fs::path& folder, int width, int height)
{
    show.slideWidth = width;
    show.slideHeight = height;
    show.pictures = folder / "pictures";
    show.program = folder / "program" / "corvessa";
    show.pak = folder / "program" / "corvessa.pak";
    fs::create_directories(show.program.parent_path());
    fs::create_directories(show.pictures);

    const fs::path first = show.pictures / FirstSlide;
    WriteLandscapeJpeg(first, width, height, JpegQuality);
    show.slideBytes = static_cast<int64_t>(fs::file_size(first));
    const std::vector<fs::path> copies = bench_support::CopyCorpusPictures(
        CORVESSA_CORPUS_DIR, show.pictures / "corpus", TargetBytes, show.slideBytes);

    const fs::path list = show.pictures / "list.dat";
    {
        std::ofstream out(list, std::ios::binary);
        out << "10\r\n" << FirstSlide << "\r\n";
        for (const fs::path& p : copies) out << p.filename().string() << "\r\n";
    }
    std::vector<fs::path> files{list, first};
    files.insert(files.end(), copies.begin(), copies.end());
    bench_support::CreatePak(CORVESSA_PAK, show.pak, files, Level);

    show.members = bench_support::PakMembers(show.pak);
    for (const auto& m : show.members) show.bytes += m.Size;
}

void Prepare(BenchData& d)
{
    d.root = bench_support::MakeTempRoot("corvessa-startup-");
    d.drives = d.root / "drives";
    d.cache = d.drives / "c" / "sstemp";
    d.floorOut = d.drives / "c" / "floor";
    setenv("CORVESSA_DRIVES", d.drives.c_str(), 1);
    PrepareShow(d, d.root, SlideWidth, SlideHeight);
    PrepareShow(d.photo, d.root / "photo", PhotoWidth, PhotoHeight);
    fs::create_directories(d.cache);
    fs::create_directories(d.floorOut);
}

// ---- the cases ----

void StartInto(benchmark::State& state, const TShow& show)
{
    for (auto _ : state) {
        state.PauseTiming();
        bench_support::EmptyFolder(Data->cache);
        {
            TSaverRun run(show);
            state.ResumeTiming();
            run.StartUntilFirstSlide();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void BM_Startup(benchmark::State& state) { StartInto(state, *Data); }

// The same start with the 6000 x 4000 photograph first.
void BM_StartupPhoto(benchmark::State& state) { StartInto(state, Data->photo); }

void BM_StartupOverPreviousShow(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        bench_support::EmptyFolder(Data->cache);
        bench_support::InflateMembers(Data->pak, Data->members, Data->cache);
        {
            TSaverRun run(*Data);
            state.ResumeTiming();
            run.StartUntilFirstSlide();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void BM_ExtractFloor(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        bench_support::EmptyFolder(Data->floorOut);
        state.ResumeTiming();
        bench_support::InflateMembers(Data->pak, Data->members, Data->floorOut);
    }
    state.SetBytesProcessed(state.iterations() * Data->bytes);
}

void BM_EmptyCacheFloor(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        bench_support::EmptyFolder(Data->floorOut);
        bench_support::InflateMembers(Data->pak, Data->members, Data->floorOut);
        state.ResumeTiming();
        UnlinkMembers(Data->floorOut);
    }
}

void BM_DecodeFloor(benchmark::State& state)
{
    const fs::path slide = Data->pictures / FirstSlide;
    for (auto _ : state) benchmark::DoNotOptimize(DecodeFloor(slide).Pixels.data());
}

// What libjpeg takes to decode the whole photograph, for the profile.
void BM_DecodeFloorPhoto(benchmark::State& state)
{
    const fs::path slide = Data->photo.pictures / FirstSlide;
    for (auto _ : state) benchmark::DoNotOptimize(DecodeFloor(slide).Pixels.data());
}

void BM_PresentFloor(benchmark::State& state)
{
    const TDecoded slide = DecodeFloor(Data->pictures / FirstSlide);
    std::vector<uint32_t> screen(static_cast<size_t>(ScreenWidth) * ScreenHeight);
    for (auto _ : state) PresentFloor(slide, screen);
}

// The program itself started and ended: process, dynamic linking, static initialisation.
void BM_ProgramLaunch(benchmark::State& state)
{
    for (auto _ : state) bench_support::MustRun({CORVESSA_PROGRAM});
}

// The shown saver window painted and presented again in full: what the window's own
// painting costs the headless present, for the profile.
void BM_Repaint(benchmark::State& state)
{
    bench_support::EmptyFolder(Data->cache);
    TSaverRun run(*Data);
    run.StartUntilFirstSlide();
    const HWND window = SaverForm->Handle();
    for (auto _ : state) {
        InvalidateRect(window, nullptr, true);
        UpdateWindow(window);
    }
}

BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_StartupPhoto)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_StartupOverPreviousShow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExtractFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EmptyCacheFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DecodeFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2);
BENCHMARK(BM_DecodeFloorPhoto)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PresentFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2);
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2);
BENCHMARK(BM_ProgramLaunch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    // Other work on the machine comes and goes: by default each case runs in several
    // repetitions in random order, and the medians are compared. Flags given win.
    std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_repetitions=5"),
                            const_cast<char*>("--benchmark_enable_random_interleaving=true")};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    Saver::RegisterClasses();
    BenchData data;
    Data = &data;
    int status = 0;
    try {
        Prepare(data);
        for (const TShow* show : {static_cast<const TShow*>(&data), static_cast<const TShow*>(&data.photo)})
            std::printf("%zu members, %.1f MiB of pictures; archive %.1f MiB (level %d); "
                        "first slide %d x %d, %.0f KiB\n",
                        show->members.size(), show->bytes / 1048576.0, fs::file_size(show->pak) / 1048576.0, Level,
                        show->slideWidth, show->slideHeight, show->slideBytes / 1024.0);
        CheckFirstSlideOnScreen(data);
        CheckFirstSlideOnScreen(data.photo);
        const double growth = PeakGrowthMiB(data), photoGrowth = PeakGrowthMiB(data.photo);
        bench_support::TTimesReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        using TTimes = bench_support::TTimesReporter::TTimes;
        const TTimes startup = reporter.Times("BM_Startup"), again = reporter.Times("BM_StartupOverPreviousShow");
        const TTimes extract = reporter.Times("BM_ExtractFloor"), empty = reporter.Times("BM_EmptyCacheFloor");
        const TTimes decode = reporter.Times("BM_DecodeFloor"), present = reporter.Times("BM_PresentFloor");
        if (startup.Real > 0 && extract.Real > 0 && decode.Real > 0 && present.Real > 0) {
            const double sum = extract.Real + decode.Real + present.Real;
            const double cpuSum = extract.Cpu + decode.Cpu + present.Cpu;
            std::printf("parts: extract %.1f ms + decode %.1f ms + present %.1f ms = %.1f ms\n", extract.Real,
                        decode.Real, present.Real, sum);
            std::printf("first slide, empty cache:   %.1f ms = %.2fx the parts (goal: 1.2x or less); CPU time %.2fx\n",
                        startup.Real, startup.Real / sum, startup.Cpu / cpuSum);
            if (const TTimes launch = reporter.Times("BM_ProgramLaunch"); launch.Real > 0)
                std::printf("not in these times: starting and ending the program, %.1f ms\n", launch.Real);
            if (again.Real > 0 && empty.Real > 0)
                std::printf("first slide, previous show: %.1f ms = %.2fx the parts + emptying %.1f ms; CPU time %.2fx\n",
                            again.Real, again.Real / (sum + empty.Real), empty.Real,
                            again.Cpu / (cpuSum + empty.Cpu));
        }
        if (const TTimes photo = reporter.Times("BM_StartupPhoto"); photo.Real > 0 && startup.Real > 0)
            std::printf("first slide %d x %d: %.1f ms = %.2fx the %d x %d one (goal: 1.3x or less); CPU time %.2fx\n",
                        PhotoWidth, PhotoHeight, photo.Real, photo.Real / startup.Real, SlideWidth, SlideHeight,
                        photo.Cpu / startup.Cpu);
        std::printf("resident memory rising to the first slide: %.1f MiB with %d x %d, %.1f MiB with %d x %d\n",
                    growth, SlideWidth, SlideHeight, photoGrowth, PhotoWidth, PhotoHeight);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shell_bench: %s\n", e.what());
        status = 1;
    }
    std::error_code ec;
    if (std::getenv("KEEP_BENCH_FILES"))
        std::printf("files kept in %s\n", data.root.c_str());
    else if (!data.root.empty())
        fs::remove_all(data.root, ec);
    benchmark::Shutdown();
    return status;
}
