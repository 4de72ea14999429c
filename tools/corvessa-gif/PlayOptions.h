#pragma once
// The command line of corvessa-gif play.
#include <cstddef>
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

// The usage text's part of play's options, made from the rules that parse them: the
// synopsis, one bracketed unit for each option or for the placements together, and a line
// or more for each option after indent spaces.
std::vector<std::string> PlaySynopsis();
std::string PlayOptionLines(size_t indent);
// Every name an option of play goes by.
std::vector<std::string> PlayOptionNames();

}  // namespace corvessa_gif
