/*
 * Lays the steps end to end by weight and turns the percentage of one step into that of the whole
 * job.
 */
#include "tools/corvessa-pak/JobProgress.h"

#include <algorithm>

#include "tools/corvessa-pak/ProgressBar.h"

namespace corvessa_pak {

TJobProgress::TJobProgress(TProgressBar& bar, const std::vector<int64_t>& sizes) : FBar(bar)
{
    for (const int64_t size : sizes) {
        // An empty step still takes a moment: it weighs one byte.
        const int64_t weight = std::max<int64_t>(size, 0) + 1;
        FBefore.push_back(FTotal);
        FWeight.push_back(weight);
        FTotal += weight;
    }
}

void TJobProgress::Show(size_t index, const std::string& message, int percentage)
{
    // This also keeps a job without steps from dividing by a zero total.
    if (index >= FBefore.size()) return;
    // Sizes 99 and 299 weigh 100 and 300: index 1 at 50 gives 100 + 150 = 250 of 400, shown as 62.
    const int64_t done = FBefore[index] + FWeight[index] * std::clamp(percentage, 0, 100) / 100;
    FBar.Show(message, static_cast<int>(index) + 1, static_cast<int>(FBefore.size()),
              static_cast<int>(done * 100 / FTotal));
}

}  // namespace corvessa_pak
