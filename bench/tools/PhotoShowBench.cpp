// Preparing a show of 50 photographs of 24 MP (6000 x 4000) for a 1920 x 1080 screen, whole
// process, in one run:
//   corvessa-pak   create --show DIR show.pak --fit 1920x1080 (quality 90, one job a core,
//                  the archive written too)
//   vipsthumbnail  every photo in one process, -s 1920x1080, written at Q=90
//   convert        ImageMagick, one process a photo: convert IN -resize 1920x1080 -quality 90
// A peer that is not installed is skipped with a line saying so. Then the quality: the
// first five photos (the five different ones) as each tool made them, against ImageMagick's
// Lanczos scaling of the original kept as PNG, in PSNR (dB; higher is closer).
//
// The photos are made once, from a corpus picture scaled up with noise added, as a camera
// sensor gives, and kept in the build folder for the next run. Rounds: 3, or the first
// argument.
#include <vips/vips.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/PictureArchive.h"
#include "bench/support/ProcessTiming.h"

namespace fs = std::filesystem;
using namespace bench_support;

namespace {

constexpr int Photos = 50;
constexpr int Different = 5;
constexpr int PhotoWidth = 6000, PhotoHeight = 4000;

struct TUnref {
    void operator()(VipsImage* image) const { g_object_unref(image); }
};
using TImage = std::unique_ptr<VipsImage, TUnref>;

// image is read only after the call that fills it has run, whatever the order of arguments.
TImage Check(int failed, VipsImage*& image)
{
    if (failed != 0) throw std::runtime_error(vips_error_buffer());
    return TImage(image);
}

std::string PhotoName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "p%02d.jpg", i + 1);
    return name;
}

// Five different photos, each copied ten times.
void MakePhotos(const fs::path& dir)
{
    if (fs::exists(dir / PhotoName(Photos - 1))) return;
    fs::create_directories(dir);
    const fs::path source = fs::path(CORVESSA_CORPUS_DIR) / "image-rs-tests/tests/images/jpg/progressive/3.jpg";
    std::printf("making %d photos of %d x %d in %s\n", Photos, PhotoWidth, PhotoHeight, dir.c_str());
    const TImage picture(vips_image_new_from_file(source.c_str(), nullptr));
    if (!picture) throw std::runtime_error("cannot read " + source.string() + ": " + vips_error_buffer());
    for (int i = 0; i < Different; ++i) {
        VipsImage* out = nullptr;
        const double across = static_cast<double>(PhotoWidth) / vips_image_get_width(picture.get());
        const double down = static_cast<double>(PhotoHeight) / vips_image_get_height(picture.get());
        const TImage big = Check(vips_resize(picture.get(), &out, across, "vscale", down, nullptr), out);
        const TImage turned = Check(vips_flip(big.get(), &out, i % 2 ? VIPS_DIRECTION_HORIZONTAL : VIPS_DIRECTION_VERTICAL, nullptr), out);
        const TImage noise = Check(vips_gaussnoise(&out, PhotoWidth, PhotoHeight, "sigma", 6.0 + 2 * i, "seed", i + 1, nullptr), out);
        const TImage sum = Check(vips_add(turned.get(), noise.get(), &out, nullptr), out);
        const TImage photo = Check(vips_cast_uchar(sum.get(), &out, nullptr), out);
        if (vips_jpegsave(photo.get(), (dir / PhotoName(i)).c_str(), "Q", 92, nullptr) != 0)
            throw std::runtime_error(vips_error_buffer());
    }
    for (int i = Different; i < Photos; ++i)
        fs::copy_file(dir / PhotoName(i % Different), dir / PhotoName(i), fs::copy_options::overwrite_existing);
}

// The PSNR ImageMagick's compare gives for two pictures, or a negative number.
double Psnr(const fs::path& made, const fs::path& reference)
{
    const std::string command = "compare -metric PSNR '" + made.string() + "' '" + reference.string() + "' null: 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char text[128] = {};
    const size_t got = std::fread(text, 1, sizeof text - 1, pipe);
    pclose(pipe);
    text[got] = 0;
    return std::strtod(text, nullptr) > 0 ? std::strtod(text, nullptr) : -1;
}

void EmptyDir(const fs::path& dir)
{
    fs::remove_all(dir);
    fs::create_directories(dir);
}

}  // namespace

int main(int argc, char** argv)
{
    if (VIPS_INIT(argv[0]) != 0) return 1;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path photos = fs::path(BENCH_PHOTOS_DIR) / "in";
    try {
        MakePhotos(photos);
    } catch (const std::exception& failure) {
        std::printf("skipped: cannot make the photos: %s\n", failure.what());
        return 0;
    }
    const fs::path root = MakeTempRoot("corvessa-photos-");
    const fs::path pak = root / "show.pak", vipsOut = root / "vips", convertOut = root / "convert";
    std::vector<std::string> files;
    for (int i = 0; i < Photos; ++i) files.push_back((photos / PhotoName(i)).string());

    std::vector<TCommand> commands;
    commands.push_back({"corvessa-pak --fit", {PEER_PAK, "create", "--show", photos.string(), pak.string(), "--fit",
                                               "1920x1080"},
                        [pak] { fs::remove(pak); }, {}, {}, 0, false});
    if (Runnable("vipsthumbnail")) {
        std::vector<std::string> args{"vipsthumbnail"};
        args.insert(args.end(), files.begin(), files.end());
        for (const char* a : {"-s", "1920x1080", "-o"}) args.push_back(a);
        args.push_back((vipsOut / "%s.jpg[Q=90]").string());
        commands.push_back({"vipsthumbnail", args, [vipsOut] { EmptyDir(vipsOut); }, {}, {}, 0, false});
    }
    if (Runnable("convert"))
        commands.push_back({"convert (one a photo)",
                            {"sh", "-c",
                             "for f in '" + photos.string() + "'/*.jpg; do convert \"$f\" -resize 1920x1080 -quality 90 '" +
                                 convertOut.string() + "'/\"${f##*/}\" || exit 1; done"},
                            [convertOut] { EmptyDir(convertOut); }, {}, {}, 0, false});

    std::printf("\nPreparing %d photos of %d x %d for 1920 x 1080, whole process, %d rounds\n", Photos, PhotoWidth,
                PhotoHeight, rounds);
    RunRounds(commands, rounds);
    PrintTable(commands);
    std::printf("ratios (below 1: corvessa-pak is faster)\n");
    PrintRatio(commands, "corvessa-pak --fit", "vipsthumbnail", "< 1.0");
    PrintRatio(commands, "corvessa-pak --fit", "convert (one a photo)", "< 1.0");

    if (!Runnable("compare")) {
        std::printf("quality: skipped (ImageMagick's compare absent)\n");
        return 0;
    }
    const fs::path ours = root / "ours", references = root / "reference";
    EmptyDir(ours);
    EmptyDir(references);
    if (Find(commands, "corvessa-pak --fit")) MustRun({PEER_PAK, "extract", pak.string(), ours.string()});
    std::printf("\nquality against ImageMagick's Lanczos scaling (PSNR, dB, mean of the %d different photos)\n", Different);
    const struct {
        const char* name;
        fs::path dir;
    } made[] = {{"corvessa-pak --fit", ours}, {"vipsthumbnail", vipsOut}, {"convert (one a photo)", convertOut}};
    std::vector<double> totals(std::size(made), 0);
    std::vector<int> counts(std::size(made), 0);
    for (int i = 0; i < Different; ++i) {
        const fs::path reference = references / (PhotoName(i) + ".png");
        MustRun({"convert", files[static_cast<size_t>(i)], "-filter", "Lanczos", "-resize", "1920x1080", reference.string()});
        for (size_t t = 0; t < std::size(made); ++t) {
            const double psnr = Psnr(made[t].dir / PhotoName(i), reference);
            if (psnr > 0) {
                totals[t] += psnr;
                ++counts[t];
            }
        }
    }
    for (size_t t = 0; t < std::size(made); ++t) {
        if (counts[t] == 0)
            std::printf("  %-28s skipped (no output)\n", made[t].name);
        else
            std::printf("  %-28s %6.2f dB\n", made[t].name, totals[t] / counts[t]);
    }
    fs::remove_all(root);
    return 0;
}
