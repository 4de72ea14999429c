#pragma once
// One line of progress on standard error, redrawn in place, only when standard error is a
// terminal; otherwise it stays silent so that scripts read clean output.
#include <string>

namespace corvessa_pak {

class TProgressBar {
public:
    TProgressBar();
    ~TProgressBar();  // clears the line
    TProgressBar(const TProgressBar&) = delete;
    TProgressBar& operator=(const TProgressBar&) = delete;

    void Show(const std::string& message, int percentage);
    void Clear();

private:
    bool FEnabled;
    bool FShown = false;
    std::string FMessage;
    int FPercentage = -1;
};

}  // namespace corvessa_pak
