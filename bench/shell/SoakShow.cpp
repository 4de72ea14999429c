// A long show, to see that nothing piles up: the demo show of samples/ (a JPEG, an animated
// GIF, a BMP, an icon and two metafiles) on the headless backend, with the slide timer and
// the GIF's animation asked to tick every millisecond, for a given time (10 minutes by
// default). The window system grants its timers no less than 10 ms, so the slides change
// every 10 ms; the GIF's own timer ticks from its worker every millisecond.
//
// Once per pass through the slides the resident memory is read from /proc; at the end the
// first pass's figure is set beside the largest and the last of the later ones. Built with
// -DCORVESSA_SANITIZE=address,undefined the leak checker looks at everything at exit, and
// what the program itself has allocated at the end of each pass is judged the same way
// beside the resident figure, which there is mostly the sanitizer's own memory.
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
#include "platform/files/CommandLine.h"
#include "platform/files/HostPath.h"
#include "platform/headless/HeadlessSession.h"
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

// Even so, how much freed memory happens to wait in the quarantine and the allocator's caches
// when a pass ends varies by megabytes from pass to pass. With the sanitizer (and only there:
// elsewhere the weak symbol stays null) they are emptied before each reading, so the figure is
// the memory the show holds plus the sanitizer's own tables.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));
// What the program has allocated and not freed, as the sanitizer counts it: the show's own
// memory without the sanitizer's tables.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

long AllocatedKiB()
{
    if (!__sanitizer_get_current_allocated_bytes) return -1;
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
}

// The largest growth after the first pass, in per cent of the first pass's figure.
double GrowthAfterFirst(const std::vector<long>& figures, long& largest)
{
    largest = figures.front();
    for (long figure : figures) largest = std::max(largest, figure);
    return 100.0 * static_cast<double>(largest - figures.front()) / static_cast<double>(figures.front());
}

long ResidentKiB()
{
    if (__sanitizer_purge_allocator) __sanitizer_purge_allocator();
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// With the address sanitizer, where the resident memory lies: its shadow of the address
// space, its allocator's region (which holds the program's own blocks), and the rest (the
// program's code and stacks, large blocks, and the sanitizer's own tables such as the stacks
// it records for every allocation site). The ranges are those of the sanitizer's standard
// layout on x86-64 Linux.
struct TResidentParts {
    long Shadow = 0, Allocator = 0, Other = 0;  // KiB
};

TResidentParts ResidentParts()
{
    constexpr unsigned long long LowShadowStart = 0x00007fff8000ULL, LowShadowEnd = 0x00008fff7000ULL;
    constexpr unsigned long long HighShadowStart = 0x02008fff7000ULL, HighShadowEnd = 0x10007fff8000ULL;
    constexpr unsigned long long AllocatorStart = 0x600000000000ULL, AllocatorEnd = 0x640000000000ULL;
    TResidentParts parts;
    std::ifstream maps("/proc/self/smaps");
    long* part = &parts.Other;
    for (std::string line; std::getline(maps, line);) {
        if (line.rfind("Rss:", 0) == 0) {
            *part += std::strtol(line.c_str() + 4, nullptr, 10);
            continue;
        }
        const size_t dash = line.find('-');
        if (dash == std::string::npos || line.find(' ') < dash) continue;
        const unsigned long long start = std::strtoull(line.c_str(), nullptr, 16);
        const bool shadow = (start >= LowShadowStart && start < LowShadowEnd) ||
                            (start >= HighShadowStart && start < HighShadowEnd);
        const bool allocator = start >= AllocatorStart && start < AllocatorEnd;
        part = shadow ? &parts.Shadow : allocator ? &parts.Allocator : &parts.Other;
    }
    return parts;
}

void PrintResidentParts()
{
    const TResidentParts parts = ResidentParts();
    std::printf("  [shadow %ld, allocator %ld, rest %ld KiB]", parts.Shadow, parts.Allocator, parts.Other);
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
    SetDrivesFolder(folder / "drives");
    if (!PackDemo(folder)) {
        std::fprintf(stderr, "soak_show: cannot pack the demo show\n");
        return 2;
    }
    SetProgramPath((folder / "corvessa").string());
    Saver::RegisterClasses();

    auto session = std::make_unique<THeadlessSession>(TSize{1280, 800});
    THeadlessBackend& backend = session->Backend();
    backend.SetTimeLimit(std::chrono::seconds(seconds + 60));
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

    std::vector<long> passes;     // resident memory after each pass through the slides
    std::vector<long> allocated;  // with the sanitizer, what the program had allocated then
    int lastIndex = SlideIndex;
    long shown = 0;
    const auto start = Clock::now();
    auto nextReport = start + std::chrono::minutes(1);
    while (Clock::now() - start < std::chrono::seconds(seconds)) {
        Application->HandleMessage();
        if (SlideIndex != lastIndex) {
            lastIndex = SlideIndex;
            if (++shown % slides == 0) {
                // The headless display keeps every area shown for tests to look at; the
                // show's own memory is what is judged here.
                backend.ClearPresented();
                passes.push_back(ResidentKiB());
                allocated.push_back(AllocatedKiB());
                if (passes.size() == 1 && __sanitizer_get_current_allocated_bytes) {
                    std::printf("after pass 1  resident %ld KiB  allocated %ld KiB", passes.back(), allocated.back());
                    PrintResidentParts();
                    std::printf("\n");
                }
            }
        }
        if (Clock::now() >= nextReport) {
            nextReport += std::chrono::minutes(1);
            std::printf("%3lld s  %ld slides  resident %ld KiB  boxes %zu",
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count()),
                        shown, ResidentKiB(), backend.MessageBoxes().size());
            if (__sanitizer_get_current_allocated_bytes) {
                std::printf("  allocated %ld KiB", AllocatedKiB());
                PrintResidentParts();
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    EndShow();
    session->ProcessMessages();
    session.reset();
    fs::remove_all(folder);

    if (passes.size() < 3) {
        std::printf("only %zu passes: too short to judge\n", passes.size());
        return 2;
    }
    long largest = 0;
    const double growth = GrowthAfterFirst(passes, largest);
    std::printf("%zu passes of %d slides in %d s; resident after pass 1 %ld KiB, largest later %ld KiB, "
                "last %ld KiB: %+.1f %%  (goal within 5 %%)\n",
                passes.size(), slides, seconds, passes.front(), largest, passes.back(), growth);
    if (__sanitizer_get_current_allocated_bytes) {
        long largestAllocated = 0;
        const double allocatedGrowth = GrowthAfterFirst(allocated, largestAllocated);
        std::printf("allocated by the program after pass 1 %ld KiB, largest later %ld KiB, last %ld KiB: %+.1f %%\n",
                    allocated.front(), largestAllocated, allocated.back(), allocatedGrowth);
    }
    return growth <= 5.0 ? 0 : 1;
}
