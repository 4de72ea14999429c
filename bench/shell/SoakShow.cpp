// A long show, to see that nothing piles up: the demo show of samples/ (a JPEG, an animated
// GIF, a BMP, an icon and two metafiles) on the headless backend, with the slide timer and
// the GIF's animation asked to tick every millisecond, for a given time (10 minutes by
// default). The window system grants its timers no less than 10 ms, so the slides change
// every 10 ms; the GIF's own timer ticks from its worker every millisecond.
//
// Once per pass through the slides the resident memory is read from /proc; at the end the
// first pass's figure is set beside the largest and the last of the later ones. Built with
// -DCORVESSA_SANITIZE=address,undefined the leak checker looks at everything at exit.
//
//   bin/soak_show [SECONDS]        prints a line per minute and the verdict (flat within 5 %)
//
// Exit status 0 when memory stayed flat, 1 when it grew, 2 when the show could not start.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/core/CommandLine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/Application.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Timer.h"
#include "shell/SaverClasses.h"
#include "shell/SaverForm.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The address sanitizer keeps freed memory aside (256 MiB by default) before reusing it, which
// on its own would show as growth; a small quarantine keeps the figure about our own memory
// while use-after-free detection stays on.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=1:thread_local_quarantine_size_kb=64"; }

namespace {

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

int Run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The demo show packed by corvessa-pak beside a stand-in program in folder.
bool PackDemo(const fs::path& folder)
{
    std::string names = "list.dat";
    std::ifstream list(fs::path(CORVESSA_SAMPLES) / "list.dat");
    std::string line;
    std::getline(list, line);  // the interval
    while (std::getline(list, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) names += " '" + line + "'";
    }
    return Run("cd '" CORVESSA_SAMPLES "' && '" CORVESSA_PAK "' create '" + (folder / "corvessa.pak").string() +
               "' " + names + " >/dev/null") == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
    const fs::path folder = fs::temp_directory_path() / ("corvessa-soak-" + std::to_string(getpid()));
    fs::create_directories(folder);
    setenv("CORVESSA_DRIVES", (folder / "drives").c_str(), 1);
    if (!PackDemo(folder)) {
        std::fprintf(stderr, "soak_show: cannot pack the demo show\n");
        return 2;
    }
    SetProgramPath((folder / "corvessa").string());
    Saver::RegisterClasses();

    auto owned = std::make_unique<THeadlessBackend>(TSize{1280, 800});
    THeadlessBackend& backend = *owned;
    SetBackend(std::move(owned));
    backend.SetTimeLimit(std::chrono::seconds(seconds + 60));
    InitApplication();
    Application->SetTitle("SCRNSAVE Corvessa");
    Application->CreateForm(SaverForm);
    if (!SaverForm || !SaverForm->Filelist || SaverForm->Filelist->Items()->Count() < 2) {
        std::fprintf(stderr, "soak_show: the show did not start\n");
        return 2;
    }
    const int slides = SaverForm->Filelist->Items()->Count();
    SaverForm->Timer->SetInterval(1);
    SaverForm->ImageGIF->SetSpeed(10000);
    SaverForm->ImageGIF->SetLoop(true);
    SaverForm->ImageGIF->SetAnimate(true);

    std::vector<long> passes;  // resident memory after each pass through the slides
    int lastIndex = SlideIndex;
    long shown = 0;
    const auto start = Clock::now();
    auto nextReport = start + std::chrono::minutes(1);
    while (Clock::now() - start < std::chrono::seconds(seconds)) {
        Application->HandleMessage();
        if (SlideIndex != lastIndex) {
            lastIndex = SlideIndex;
            if (++shown % slides == 0) passes.push_back(ResidentKiB());
        }
        if (Clock::now() >= nextReport) {
            nextReport += std::chrono::minutes(1);
            std::printf("%3lld s  %ld slides  resident %ld KiB  boxes %zu\n",
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count()),
                        shown, ResidentKiB(), backend.MessageBoxes().size());
            std::fflush(stdout);
        }
    }
    EndShow();
    Application->ProcessMessages();
    DoneApplication();
    SetBackend(nullptr);
    fs::remove_all(folder);

    if (passes.size() < 3) {
        std::printf("only %zu passes: too short to judge\n", passes.size());
        return 2;
    }
    const long first = passes.front();
    long largest = first;
    for (long rss : passes) largest = std::max(largest, rss);
    const double growth = 100.0 * static_cast<double>(largest - first) / static_cast<double>(first);
    std::printf("%zu passes of %d slides in %d s; resident after pass 1 %ld KiB, largest later %ld KiB, "
                "last %ld KiB: %+.1f %%  (goal within 5 %%)\n",
                passes.size(), slides, seconds, first, largest, passes.back(), growth);
    return growth <= 5.0 ? 0 : 1;
}
