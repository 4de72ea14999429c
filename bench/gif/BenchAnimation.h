#pragma once
// Animations made for the GIF benchmarks with giflib's encoder: every frame covers the whole
// picture, so each step changes all of it, and the content is smooth with some grain, as a
// dithered video gives.
#include <filesystem>

namespace gif_bench {

struct TAnimationShape {
    int Width = 640;
    int Height = 480;
    int Frames = 100;
    int DelayCentiseconds = 5;
    // Each frame is the Width / Scale x Height / Scale one of scale 1, each pixel repeated
    // Scale times both ways: the same animation at Scale x Scale times the area.
    int Scale = 1;
};

// Writes a looping GIF89a; raises std::runtime_error when giflib cannot write it.
void WriteAnimation(const std::filesystem::path& path, const TAnimationShape& shape);

}  // namespace gif_bench
