/*
 * Times external commands over several rounds and prints the results as a table and as ratios
 * between two commands. RunRounds calls Run, which appends wall and CPU samples to the TCommand or
 * marks it as failed; the printing functions then reduce those samples with Median and Spread. The
 * command vector is the only shared state, so the rounds must run before anything is printed.
 */
#include "bench/support/ProcessTiming.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench/support/PictureArchive.h"

namespace bench_support {

bool Runnable(const std::string& program)
{
    if (program.empty()) return false;
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    return bench_support::RunProgram({"sh", "-c", "command -v " + program + " >/dev/null"}) == 0;
}

void Run(TCommand& command)
{
    // Preparation runs before the clock starts, so its cost stays out of the wall time.
    if (command.Prepare) command.Prepare();
    std::vector<char*> argv;
    for (std::string& a : command.Args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    // The child is forked here instead of going through RunProgram because wait4 returns the
    // resource usage of exactly this child.
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails; the non-zero status makes the parent mark the command as
        // failed.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        command.Failed = true;
        return;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    command.Wall.push_back(wall);
    command.Cpu.push_back(seconds(usage.ru_utime) + seconds(usage.ru_stime));
    // Linux gives ru_maxrss in KiB, hence the division; the highest peak of all rounds is kept.
    command.PeakMb = std::max(command.PeakMb, static_cast<double>(usage.ru_maxrss) / 1024.0);
}

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Spread(std::vector<double> v)
{
    if (v.size() < 4) return 0;
    std::sort(v.begin(), v.end());
    // Half the distance between the quartiles, relative to the median: 10, 11, 12, 13 gives (13 -
    // 11) / 2 / 11.5, about 0.087, printed as 9%.
    return (v[v.size() * 3 / 4] - v[v.size() / 4]) / 2 / Median(v);
}

void RunRounds(std::vector<TCommand>& commands, int rounds)
{
    // The starting command moves on by one each round, so with three commands round 1 runs 1, 2, 0
    // and no command always holds the same place.
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < commands.size(); ++i) Run(commands[(i + static_cast<size_t>(round)) % commands.size()]);
}

void PrintTable(const std::vector<TCommand>& commands)
{
    std::printf("  %-28s %10s %10s %8s %10s\n", "command", "wall ms", "cpu ms", "spread", "peak MB");
    for (const TCommand& c : commands) {
        if (c.Failed) {
            std::printf("  %-28s failed\n", c.Name.c_str());
            continue;
        }
        std::printf("  %-28s %10.1f %10.1f %7.0f%% %10.1f\n", c.Name.c_str(), Median(c.Wall) * 1e3, Median(c.Cpu) * 1e3,
                    100 * std::max(Spread(c.Wall), Spread(c.Cpu)), c.PeakMb);
    }
}

// The result points into the vector and is valid only while that is not resized; null covers
// unknown, failed and never-run commands alike.
const TCommand* Find(const std::vector<TCommand>& commands, const std::string& name)
{
    for (const TCommand& c : commands)
        if (c.Name == name && !c.Failed && !c.Wall.empty()) return &c;
    return nullptr;
}

void PrintRatio(const std::vector<TCommand>& commands, const std::string& ours, const std::string& peer,
                const char* goal)
{
    const TCommand* a = Find(commands, ours);
    const TCommand* b = Find(commands, peer);
    if (!a || !b) {
        std::printf("  %-44s skipped (%s absent or failed)\n", (ours + " / " + peer).c_str(), (a ? peer : ours).c_str());
        return;
    }
    // A ratio below 1 means ours used less time than peer. The goal is only printed, not compared
    // with the result.
    std::printf("  %-44s wall %5.2fx  cpu %5.2fx  peak %6.1f / %6.1f MB%s%s\n", (ours + " / " + peer).c_str(),
                Median(a->Wall) / Median(b->Wall), Median(a->Cpu) / Median(b->Cpu), a->PeakMb, b->PeakMb,
                goal ? "   goal: " : "", goal ? goal : "");
}

}  // namespace bench_support
