// gif_bench_animation FILE [WIDTH HEIGHT FRAMES DELAY_CS]: writes the benchmarks' animation
// (default 640 x 480, 100 frames, 50 ms each), for play-bench.sh and for looking at.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/gif/BenchAnimation.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: gif_bench_animation FILE [WIDTH HEIGHT FRAMES DELAY_CS]\n");
        return 2;
    }
    gif_bench::TAnimationShape shape;
    if (argc == 6) {
        shape.Width = std::atoi(argv[2]);
        shape.Height = std::atoi(argv[3]);
        shape.Frames = std::atoi(argv[4]);
        shape.DelayCentiseconds = std::atoi(argv[5]);
    }
    try {
        gif_bench::WriteAnimation(argv[1], shape);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gif_bench_animation: %s\n", error.what());
        return 1;
    }
    return 0;
}
