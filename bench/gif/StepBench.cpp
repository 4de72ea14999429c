// What one frame step of a playing GIF control costs, against the frame's area and the
// window's size. A step is AnimationTick: the disposal, the composition of the next frame,
// the double-buffered repaint through the parent form and the present to the display.
//
//   full-640x480      a 640 x 480 animation (every frame the whole picture) in a 1920 x 1080 window
//   full-1280x960     the same frames scaled to 4 x the area, in the same window
//   sprite-in-640x480 a 64 x 64 animation in a 640 x 480 window
//   sprite-in-1920x1080  the same in a 1920 x 1080 window
//   present-64x64 / present-whole   the SDL backend alone showing a 64 x 64 area / the whole
//                     1920 x 1080 window
//
// Each runs on the headless backend (the platform's work only) and on SDL's offscreen
// driver (our SDL backend's present included; the driver itself shows nothing). The ratios
// printed at the end carry the goals: 4x the area costs about 4x a step, and a sprite's
// step costs the same in both windows. Costs are CPU time: a step runs on one thread, and
// CPU time stays put on a busy machine where wall time does not.
//
// Build with -DCORVESSA_BENCH=ON and run bin/gif_step_bench (Google Benchmark flags apply).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "bench/gif/BenchAnimation.h"
#include "bench/support/TimesReporter.h"
#include "gif/GIFImage.h"
#include "platform/files/HostPath.h"
#include "platform/headless/HeadlessSession.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationScope.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Form.h"
#include "platform/ui/Window.h"

namespace fs = std::filesystem;

namespace {

enum class TDisplay { Headless, SdlOffscreen };

const char* NameOf(TDisplay display) { return display == TDisplay::Headless ? "headless" : "sdl-offscreen"; }

struct TStepCase {
    const char* Name;
    gif_bench::TAnimationShape Animation;
    int WindowWidth, WindowHeight;
    fs::path File;
};

TStepCase Cases[] = {
    {"full-640x480", {640, 480, 20, 5, 1}, 1920, 1080, {}},
    {"full-1280x960", {1280, 960, 20, 5, 2}, 1920, 1080, {}},
    {"sprite-in-640x480", {64, 64, 20, 5, 1}, 640, 480, {}},
    {"sprite-in-1920x1080", {64, 64, 20, 5, 1}, 1920, 1080, {}},
};

// The display, the application and a borderless black form at the screen's top-left corner
// for one benchmark run, taken down in reverse order.
class TStage {
public:
    TStage(TDisplay display, int width, int height)
    {
        if (display == TDisplay::Headless) {
            FHeadless = std::make_unique<THeadlessSession>(TSize{1920, 1080});
        } else {
            SetBackend(nullptr);
            UseDisplayBackend("step_bench");
            FApplication.emplace();
        }
        FForm = new TForm(Application);
        FForm->SetBorderStyle(bsNone);
        FForm->SetColor(clBlack);
        FForm->SetBounds(0, 0, width, height);
    }
    ~TStage()
    {
        FApplication.reset();
        FHeadless.reset();
        SetBackend(nullptr);
    }
    TStage(const TStage&) = delete;
    TStage& operator=(const TStage&) = delete;
    TForm& Form() const { return *FForm; }
    void Show()
    {
        FForm->Show();
        Application->ProcessMessages();
    }

private:
    std::unique_ptr<THeadlessSession> FHeadless;  // or, on a display:
    std::optional<TApplicationScope> FApplication;
    TForm* FForm;  // owned by the application
};

void BM_Step(benchmark::State& state, TDisplay display, const TStepCase& c)
{
    TStage stage(display, c.WindowWidth, c.WindowHeight);
    auto* picture = new GIFImage::TGIFImage(&stage.Form());
    picture->SetParent(&stage.Form());
    // Only the benchmark steps the animation: the window timer never gets a message loop.
    picture->SetThreaded(false);
    picture->SetAutoSize(true);
    picture->SetAnimate(true);
    if (!picture->LoadFromFile(SystemPath(c.File))) throw std::runtime_error("cannot load " + c.File.string());
    stage.Show();
    for (auto _ : state) picture->AnimationTick(nullptr);
    state.SetItemsProcessed(state.iterations() * c.Animation.Width * c.Animation.Height);
}

void BM_Present(benchmark::State& state, TDisplay display, int side)
{
    TStage stage(display, 1920, 1080);
    stage.Show();
    const HWND window = stage.Form().Handle();
    const TRect area = side > 0 ? Rect(100, 100, 100 + side, 100 + side) : GetClientRect(window);
    for (auto _ : state) Backend().Present(window, area);
    state.SetItemsProcessed(state.iterations() * area.Width() * area.Height());
}

void PrintRatio(const bench_support::TTimesReporter& reporter, const std::string& display, const char* what, const char* over,
                const char* under, const char* goal)
{
    const double a = reporter.Times(display + "/" + over).Cpu, b = reporter.Times(display + "/" + under).Cpu;
    if (a > 0 && b > 0) std::printf("%-14s %-44s %6.2fx   goal %s\n", display.c_str(), what, a / b, goal);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // SDL's offscreen driver: our backend's work without a display to wait for.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const fs::path root = fs::temp_directory_path() / ("corvessa-step-bench-" + std::to_string(getpid()));
    int status = 0;
    try {
        fs::create_directories(root);
        for (TStepCase& c : Cases) {
            c.File = root / (std::string(c.Name) + ".gif");
            gif_bench::WriteAnimation(c.File, c.Animation);
        }
        for (TDisplay display : {TDisplay::Headless, TDisplay::SdlOffscreen}) {
            for (const TStepCase& c : Cases)
                benchmark::RegisterBenchmark((std::string(NameOf(display)) + "/" + c.Name).c_str(), BM_Step, display, c)
                    ->Unit(benchmark::kMicrosecond);
            for (int side : {64, 0})
                if (display == TDisplay::SdlOffscreen) benchmark::RegisterBenchmark(
                    (std::string(NameOf(display)) + (side ? "/present-64x64" : "/present-whole")).c_str(), BM_Present,
                    display, side)
                    ->Unit(benchmark::kMicrosecond);
        }
        bench_support::TTimesReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::printf("\n");
        for (TDisplay display : {TDisplay::Headless, TDisplay::SdlOffscreen}) {
            const std::string name = NameOf(display);
            PrintRatio(reporter, name, "step, 4x the frame area", "full-1280x960", "full-640x480", "about 4");
            PrintRatio(reporter, name, "sprite step, 1920x1080 / 640x480 window", "sprite-in-1920x1080",
                       "sprite-in-640x480", "about 1");
            PrintRatio(reporter, name, "present, whole 1920x1080 window / 64x64", "present-whole", "present-64x64",
                       "grows with the area (506x)");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gif_step_bench: %s\n", e.what());
        status = 1;
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    benchmark::Shutdown();
    return status;
}
