#pragma once
// The three GIF files the decoding benchmarks share, made with giflib's encoder: a ~4000 x 3000
// single frame, a 2000 x 2000 interlaced frame and a 100-frame 640 x 480 animation, all of
// noisy photograph-like content in 256 colours.
#include <filesystem>

namespace gif_bench {

struct TBenchFile {
    const char* Name;
    int Width, Height, Frames;
    bool Interlaced;
    std::filesystem::path Path;
};

extern TBenchFile Files[3];

// Writes file.Path; raises std::runtime_error when giflib cannot.
void WriteGif(const TBenchFile& file);

}  // namespace gif_bench
