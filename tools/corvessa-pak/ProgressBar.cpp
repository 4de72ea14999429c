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

void TProgressBar::Show(const std::string& message, int percentage)
{
    if (!FEnabled) return;
    if (message == FMessage && percentage == FPercentage) return;
    FMessage = message;
    FPercentage = percentage;
    const int filled = std::clamp(percentage, 0, 100) * BarWidth / 100;
    const std::string shown = TerminalText(message);
    std::string text = shown.size() > MessageWidth ? shown.substr(0, MessageWidth - 3) + "..." : shown;
    text.resize(MessageWidth, ' ');
    std::fprintf(stderr, "\r%s [%s%s] %3d%%", text.c_str(), std::string(filled, '#').c_str(),
                 std::string(BarWidth - filled, '-').c_str(), percentage);
    std::fflush(stderr);
    FShown = true;
}

void TProgressBar::Clear()
{
    if (!FShown) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    FShown = false;
    FMessage.clear();
    FPercentage = -1;
}

}  // namespace corvessa_pak
