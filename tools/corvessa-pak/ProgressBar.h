#pragma once
// One line of progress on standard error, redrawn in place, only when standard error is a
// terminal; otherwise it stays silent so that scripts read clean output. Every command draws
// the same line: what it is doing, which step of how many, and how much of the whole job is
// done.
#include <string>

namespace corvessa_pak {

class TProgressBar {
public:
    TProgressBar();
    ~TProgressBar();  // clears the line
    TProgressBar(const TProgressBar&) = delete;
    TProgressBar& operator=(const TProgressBar&) = delete;

    // message names step (from 1) of steps; percentage is the whole job's share done.
    void Show(const std::string& message, int step, int steps, int percentage);
    // Empties the line, as anything else written to the terminal must do first.
    void Clear();

private:
    bool FEnabled;
    bool FShown = false;
    std::string FLine;  // as last drawn
};

}  // namespace corvessa_pak
