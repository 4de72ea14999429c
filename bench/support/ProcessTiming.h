#pragma once
// Timing whole programs for the benchmarks: each command runs as its own process, once a
// round, in an order that turns by one each round, so that the others' load on this shared
// machine falls on all alike. Per command: the wall and CPU (user + system) times of every
// run and the largest peak resident size.
#include <functional>
#include <string>
#include <vector>

namespace bench_support {

struct TCommand {
    std::string Name;
    std::vector<std::string> Args;
    std::function<void()> Prepare;  // untimed, before every run
    std::vector<double> Wall, Cpu;
    double PeakMb = 0;
    bool Failed = false;
};

// True when the program can be run: a path that is executable, or a name found on PATH.
bool Runnable(const std::string& program);
// One timed run, its output to /dev/null; a failed run marks the command failed.
void Run(TCommand& command);
void RunRounds(std::vector<TCommand>& commands, int rounds);

double Median(std::vector<double> v);
// Half the distance between the quartiles, against the median: how noisy the figure is.
double Spread(std::vector<double> v);

// Median wall and CPU time, spread and peak memory of every command.
void PrintTable(const std::vector<TCommand>& commands);
// The command of that name that ran and did not fail, or null.
const TCommand* Find(const std::vector<TCommand>& commands, const std::string& name);
// ours / peer, wall and CPU, with both peaks and the goal; a line saying which is absent
// when one did not run.
void PrintRatio(const std::vector<TCommand>& commands, const std::string& ours, const std::string& peer,
                const char* goal);

}  // namespace bench_support
