#pragma once
// Photos for the tests of preparing a show: pictures in plain RGB, made into JPEGs and read
// back with TurboJPEG, and EXIF data holding an orientation as a camera writes it.
#include <cstdint>
#include <string>
#include <vector>

namespace tools_test {

struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;  // red, green, blue a pixel, rows top-down
    uint32_t At(int x, int y) const;  // 0x00RRGGBB
};

// A picture whose quarters are red (top left), green (top right), blue (bottom left) and
// white (bottom right): any turn or mirror of it is told apart from any other.
Rgb Quarters(int width, int height);
// Every pixel a random colour, the same for the same seed: what a careless JPEG encoder
// would visibly change.
Rgb Noise(int width, int height, unsigned seed);
// What a camera stores for a picture seen upright when it records the orientation
// (1 to 8) instead of turning the pixels.
Rgb StoredAs(const Rgb& upright, int orientation);

// Subsampling as TurboJPEG counts it: 0 is 4:4:4, 2 is 4:2:0.
std::string EncodeJpeg(const Rgb& picture, int quality, int subsampling);
Rgb DecodeJpeg(const std::string& jpeg);
int JpegSubsampling(const std::string& jpeg);

// The JPEG with an EXIF segment first, whose first picture's orientation is orientation,
// written in Motorola (big-endian) or Intel byte order.
std::string WithExifOrientation(const std::string& jpeg, int orientation, bool motorola);

// The mean difference of the channels of two pictures of the same size.
double MeanDifference(const Rgb& a, const Rgb& b);
// libvips's own sRGB colour profile, and a JPEG carrying a profile in an APP2 segment, as
// cameras and editors write it.
std::string SrgbProfile();
std::string WithIccProfile(const std::string& jpeg, const std::string& profile);

// The largest difference of any channel between the middles of the two pictures' quarters.
int QuarterDifference(const Rgb& a, const Rgb& b);

}  // namespace tools_test
