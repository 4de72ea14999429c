#pragma once
// A job made of steps of known sizes (members of an archive, in bytes), drawn on a progress
// bar as the share of the whole job done, so that a large member moves the bar as far as it
// weighs.
#include <cstdint>
#include <string>
#include <vector>

namespace corvessa_pak {

class TProgressBar;

class TJobProgress {
public:
    // bar must outlive this object.
    TJobProgress(TProgressBar& bar, const std::vector<int64_t>& sizes);

    // Step index (from 0), named by message, is percentage done.
    void Show(size_t index, const std::string& message, int percentage);
    size_t Steps() const { return FBefore.size(); }

private:
    TProgressBar& FBar;
    std::vector<int64_t> FBefore;  // the weight of the steps before each
    std::vector<int64_t> FWeight;
    int64_t FTotal = 0;
};

}  // namespace corvessa_pak
