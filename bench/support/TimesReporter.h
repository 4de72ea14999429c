#pragma once
// Google Benchmark's console table as usual, with each case's times kept so that a benchmark
// can print its ratios after the table.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench_support {

class TTimesReporter : public benchmark::ConsoleReporter {
public:
    // In the case's own time unit.
    struct TTimes {
        double Real = 0, Cpu = 0;
    };
    void ReportRuns(const std::vector<Run>& runs) override;
    // The times of the case named name, or of the first whose name goes on from it after a
    // "/" (the arguments and settings the library adds): the median over the repetitions
    // when there were several, else the single run's. Zeros when no case has that name.
    TTimes Times(const std::string& name) const;

private:
    std::map<std::string, TTimes> FMedian, FSingle;
};

}  // namespace bench_support
