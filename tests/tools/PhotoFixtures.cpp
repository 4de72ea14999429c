/*
 * Makes RGB pictures in memory, takes them through JPEG and back with TurboJPEG, and splices EXIF
 * and ICC segments into the encoded bytes. A picture can be rearranged as a camera would store it,
 * encoded and tagged with the matching orientation; what comes out of the code under test is then
 * decoded and scored against the upright picture. Failures show differently: encoding throws,
 * decoding gives an empty picture, and loading the profile gives an empty string.
 */
#include "tests/tools/PhotoFixtures.h"

#include <turbojpeg.h>
#include <vips/vips.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>

namespace tools_test {

namespace {

struct TurboFree {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboHandle = std::unique_ptr<void, TurboFree>;

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Appends the low bytes of value in the chosen order: 42 in two bytes is 00 2A for Motorola and 2A
// 00 for Intel.
void Put(std::string& out, uint32_t value, int bytes, bool motorola)
{
    for (int i = 0; i < bytes; ++i) {
        const int shift = motorola ? 8 * (bytes - 1 - i) : 8 * i;
        out += static_cast<char>(value >> shift & 0xFF);
    }
}

}  // namespace

// x and y must lie inside the picture. With a width of 4, pixel (1, 2) starts at byte 3 * (2 * 4 +
// 1) = 27.
uint32_t Rgb::At(int x, int y) const
{
    const size_t at = 3 * (static_cast<size_t>(y) * width + x);
    return uint32_t{bytes[at]} << 16 | uint32_t{bytes[at + 1]} << 8 | bytes[at + 2];
}

Rgb Quarters(int width, int height)
{
    Rgb picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const uint32_t colour = !bottom ? (right ? 0x00FF00 : 0xFF0000) : (right ? 0xFFFFFF : 0x0000FF);
            picture.bytes.push_back(static_cast<uint8_t>(colour >> 16));
            picture.bytes.push_back(static_cast<uint8_t>(colour >> 8));
            picture.bytes.push_back(static_cast<uint8_t>(colour));
        }
    return picture;
}

// The standard fixes the sequence of mt19937, so a seed gives the same bytes on every platform.
Rgb Noise(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    Rgb picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    for (uint8_t& byte : picture.bytes) byte = static_cast<uint8_t>(random());
    return picture;
}

// Pictures of unlike size, or empty ones as a failed decode gives, score 255, the largest mean
// possible, so they cannot pass for similar.
double MeanDifference(const Rgb& a, const Rgb& b)
{
    if (a.width != b.width || a.height != b.height || a.bytes.empty()) return 255;
    double total = 0;
    for (size_t i = 0; i < a.bytes.size(); ++i) total += std::abs(int{a.bytes[i]} - int{b.bytes[i]});
    return total / static_cast<double>(a.bytes.size());
}

Rgb StoredAs(const Rgb& upright, int orientation)
{
    const bool sideways = orientation >= 5;
    Rgb stored{sideways ? upright.height : upright.width, sideways ? upright.width : upright.height, {}};
    const int w = stored.width, h = stored.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Where the stored pixel lands once the picture is turned upright.
            int ux = x, uy = y;
            // Orientations 5 to 8 swap the sides, so ux runs over the stored height and uy over
            // the stored width. For 6 and an upright 4x2 picture, stored is 2x4 and its pixel (0,
            // 0) comes from (3, 0), the upright top right.
            switch (orientation) {
            case 2: ux = w - 1 - x; break;
            case 3: ux = w - 1 - x; uy = h - 1 - y; break;
            case 4: uy = h - 1 - y; break;
            case 5: ux = y; uy = x; break;
            case 6: ux = h - 1 - y; uy = x; break;
            case 7: ux = h - 1 - y; uy = w - 1 - x; break;
            case 8: ux = y; uy = w - 1 - x; break;
            default: break;
            }
            const uint32_t colour = upright.At(ux, uy);
            stored.bytes.push_back(static_cast<uint8_t>(colour >> 16));
            stored.bytes.push_back(static_cast<uint8_t>(colour >> 8));
            stored.bytes.push_back(static_cast<uint8_t>(colour));
        }
    return stored;
}

std::string EncodeJpeg(const Rgb& picture, int quality, int subsampling)
{
    const TurboHandle handle(tjInitCompress());
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With out null TurboJPEG allocates the buffer itself, which is why tjFree has to release it.
    // A pitch of 0 means rows without padding.
    if (tjCompress2(handle.get(), picture.bytes.data(), picture.width, 0, picture.height, TJPF_RGB, &out, &size,
                    subsampling, quality, 0) != 0)
        throw std::runtime_error(tjGetErrorStr2(handle.get()));
    std::string jpeg(reinterpret_cast<const char*>(out), size);
    tjFree(out);
    return jpeg;
}

Rgb DecodeJpeg(const std::string& jpeg)
{
    const TurboHandle handle(tjInitDecompress());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), Bytes(jpeg), jpeg.size(), &width, &height, &subsampling, &colorspace) != 0)
        return {};
    Rgb picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    if (tjDecompress2(handle.get(), Bytes(jpeg), jpeg.size(), picture.bytes.data(), width, 0, height, TJPF_RGB, 0) != 0)
        return {};
    return picture;
}

// subsampling starts at -1 because 0 would already mean 4:4:4.
int JpegSubsampling(const std::string& jpeg)
{
    const TurboHandle handle(tjInitDecompress());
    int width = 0, height = 0, subsampling = -1, colorspace = 0;
    tjDecompressHeader3(handle.get(), Bytes(jpeg), jpeg.size(), &width, &height, &subsampling, &colorspace);
    return subsampling;
}

std::string WithExifOrientation(const std::string& jpeg, int orientation, bool motorola)
{
    // A TIFF header and an IFD0 of two entries: the picture's description, then the orientation.
    std::string tiff = motorola ? "MM" : "II";
    Put(tiff, 42, 2, motorola);
    Put(tiff, 8, 4, motorola);
    Put(tiff, 2, 2, motorola);
    Put(tiff, 0x010E, 2, motorola);  // ImageDescription, ASCII, 4 bytes held in the entry
    Put(tiff, 2, 2, motorola);
    Put(tiff, 4, 4, motorola);
    // The length of 4 takes in the terminating null, which an EXIF ASCII count includes.
    tiff += std::string("cat", 4);
    Put(tiff, 0x0112, 2, motorola);  // Orientation, SHORT, 1
    Put(tiff, 3, 2, motorola);
    Put(tiff, 1, 4, motorola);
    // A SHORT fills the first two of the entry's four value bytes in either byte order, so the
    // padding follows it. Written as one four-byte number, it would land in the wrong half for
    // Motorola.
    Put(tiff, static_cast<uint32_t>(orientation), 2, motorola);
    Put(tiff, 0, 2, motorola);
    Put(tiff, 0, 4, motorola);  // no next IFD
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    std::string segment = "\xFF\xE1";
    // The segment length is big-endian whatever the TIFF order and counts its own two bytes: 44
    // bytes of payload give 46.
    Put(segment, static_cast<uint32_t>(payload.size() + 2), 2, true);
    return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

std::string SrgbProfile()
{
    if (VIPS_INIT("tools_tests") != 0) return "";
    VipsBlob* blob = nullptr;
    if (vips_profile_load("srgb", &blob, nullptr) != 0) return "";
    size_t size = 0;
    const void* data = vips_blob_get(blob, &size);
    std::string profile(static_cast<const char*>(data), size);
    // The profile has been copied by now; this gives up the blob that owns data.
    vips_area_unref(VIPS_AREA(blob));
    return profile;
}

std::string WithIccProfile(const std::string& jpeg, const std::string& profile)
{
    // The explicit 14 keeps the embedded null and the two bytes for part 1 of 1. The whole profile
    // has to fit one segment, whose 16-bit length leaves it at most 65535 - 2 - 14 = 65519 bytes.
    const std::string payload = std::string("ICC_PROFILE\0\x01\x01", 14) + profile;
    std::string segment = "\xFF\xE2";
    Put(segment, static_cast<uint32_t>(payload.size() + 2), 2, true);
    return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

int QuarterDifference(const Rgb& a, const Rgb& b)
{
    int worst = 0;
    // Each point is taken from its own picture's size, so pictures of different sizes can be
    // compared: a width of 8 is read at x = 2 and 6. Neither may be empty.
    for (const auto& [fx, fy] : {std::pair{1, 1}, {3, 1}, {1, 3}, {3, 3}}) {
        const uint32_t ca = a.At(a.width * fx / 4, a.height * fy / 4), cb = b.At(b.width * fx / 4, b.height * fy / 4);
        for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(static_cast<int>(ca >> shift & 0xFF) - static_cast<int>(cb >> shift & 0xFF)));
    }
    return worst;
}

}  // namespace tools_test
