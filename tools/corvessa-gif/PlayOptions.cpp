#include "tools/corvessa-gif/PlayOptions.h"

#include <charconv>
#include <map>

namespace corvessa_gif {

namespace {

// A whole decimal number from 1 to limit, nothing before or after it.
std::optional<int> Number(std::string_view text, int limit)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > limit) return std::nullopt;
    return value;
}

// Larger windows than this are no screen's; the limit keeps the surfaces allocatable.
constexpr int MaxSide = 16384;
constexpr int MaxSpeed = 100000;

bool ParseSize(const std::string& text, TPlayOptions& options)
{
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const auto width = Number(std::string_view(text).substr(0, x), MaxSide);
    const auto height = Number(std::string_view(text).substr(x + 1), MaxSide);
    if (!width || !height) return false;
    options.Width = *width;
    options.Height = *height;
    return true;
}

}  // namespace

std::optional<TPlayOptions> ParsePlayOptions(const std::vector<std::string>& args)
{
    static const std::map<std::string, TPlacement> placements = {
        {"--stretch", TPlacement::Stretch},
        {"--ratio", TPlacement::Ratio},
        {"--center", TPlacement::Center},
        {"--tile", TPlacement::Tile},
    };
    TPlayOptions options;
    bool haveFile = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (auto placement = placements.find(arg); placement != placements.end()) {
            if (options.Placement != TPlacement::Natural) return std::nullopt;
            options.Placement = placement->second;
        } else if (arg == "--speed" && hasValue) {
            const auto speed = Number(args[++i], MaxSpeed);
            if (!speed) return std::nullopt;
            options.Speed = *speed;
        } else if (arg == "--size" && hasValue) {
            if (!ParseSize(args[++i], options)) return std::nullopt;
        } else if (arg == "--loop") {
            options.Loop = true;
        } else if (arg == "--trace") {
            options.Trace = true;
        } else if (!arg.empty() && arg[0] != '-' && !haveFile) {
            options.File = arg;
            haveFile = true;
        } else {
            return std::nullopt;
        }
    }
    if (!haveFile) return std::nullopt;
    return options;
}

}  // namespace corvessa_gif
