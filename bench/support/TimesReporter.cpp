/*
 * Files each case's times by name as Google Benchmark reports them, for lookup once the runs are
 * done.
 */
#include "bench/support/TimesReporter.h"

namespace bench_support {

void TTimesReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        const TTimes times{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        if (run.run_type == Run::RT_Iteration)
            FSingle[run.run_name.str()] = times;
        else if (run.aggregate_name == "median")
            FMedian[run.run_name.str()] = times;
    }
    ConsoleReporter::ReportRuns(runs);
}

TTimesReporter::TTimes TTimesReporter::Times(const std::string& name) const
{
    // Medians go first, since a repeated case can be in FSingle too, holding its last repetition.
    // Keys are in text order: "Load" finds "Load/16" before "Load/8", and never "Loader".
    for (const auto* table : {&FMedian, &FSingle})
        for (const auto& [key, value] : *table)
            if (key == name || key.starts_with(name + "/")) return value;
    return {};
}

}  // namespace bench_support
