#pragma once
// The command line of corvessa-gif play.
#include <optional>
#include <string>
#include <vector>

namespace corvessa_gif {

enum class TPlacement { Natural, Stretch, Ratio, Center, Tile };

struct TPlayOptions {
    std::string File;  // host path
    // Natural: the control sizes itself to the picture at the window's top-left corner;
    // any other placement makes it fill the window.
    TPlacement Placement = TPlacement::Natural;
    int Speed = 100;   // percent
    bool Loop = false;
    int Width = 0;     // the window's client size; 0 x 0 for the picture's own size
    int Height = 0;
    bool Trace = false;  // a line on stderr for every frame step
};

// The options after "play"; nullopt when they are not a valid play command line.
std::optional<TPlayOptions> ParsePlayOptions(const std::vector<std::string>& args);

}  // namespace corvessa_gif
