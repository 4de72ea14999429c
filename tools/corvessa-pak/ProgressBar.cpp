/*
 * Keeps one fixed-width progress line on standard error by writing it over itself. Show builds the
 * whole line, prints it after a carriage return and remembers it; Clear erases it and forgets it,
 * and the destructor ends with the same call. When standard error is no terminal, Show returns
 * before drawing, so Clear finds nothing to erase.
 */
#include "tools/corvessa-pak/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "tools/corvessa-pak/TerminalText.h"

namespace corvessa_pak {

namespace {
constexpr int BarWidth = 30;
constexpr size_t MessageWidth = 40;
}  // namespace

TProgressBar::TProgressBar() : FEnabled(isatty(STDERR_FILENO) != 0) {}

TProgressBar::~TProgressBar() { Clear(); }

void TProgressBar::Show(const std::string& message, int step, int steps, int percentage)
{
    if (!FEnabled) return;
    percentage = std::clamp(percentage, 0, 100);
    const int filled = percentage * BarWidth / 100;
    const std::string shown = TerminalText(message);
    std::string text = shown.size() > MessageWidth ? shown.substr(0, MessageWidth - 3) + "..." : shown;
    text.resize(MessageWidth, ' ');
    const std::string count = std::to_string(step) + "/" + std::to_string(steps);
    // Pads the count to its widest form so the bar does not shift: with 120 steps, 7/120 gets 2
    // spaces to reach 2 * 3 + 1 = 7 characters. step must not have more digits than steps, or the
    // unsigned subtraction wraps.
    const std::string countWidth = std::string(2 * std::to_string(steps).size() + 1 - count.size(), ' ');
    const std::string line = text + " " + countWidth + count + " [" + std::string(filled, '#') +
                             std::string(BarWidth - filled, '-') + "] " +
                             std::string(percentage < 10 ? 2 : percentage < 100 ? 1 : 0, ' ') +
                             std::to_string(percentage) + "%";
    // A member's every block reports; the terminal hears only of a change.
    if (FShown && line == FLine) return;
    FLine = line;
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
    FShown = true;
}

void TProgressBar::Clear()
{
    if (!FShown) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    FShown = false;
    FLine.clear();
}

}  // namespace corvessa_pak
