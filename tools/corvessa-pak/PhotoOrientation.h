#pragma once
// The orientation a camera records in a JPEG's EXIF data: how the stored picture must be
// turned or mirrored to stand upright. The saver shows pictures as stored, so a show maker
// turns them upright before packing.
#include <string>

namespace corvessa_pak {

// EXIF orientation values 1 to 8; 1 (also for a JPEG without EXIF data or with a value out
// of range) is "normal".
enum class TOrientation {
    Normal = 1,
    Mirrored = 2,
    UpsideDown = 3,
    UpsideDownMirrored = 4,
    OnItsSideMirrored = 5,  // transposed
    TurnedLeft = 6,         // needs a quarter turn clockwise
    OnItsOtherSideMirrored = 7,  // transversed
    TurnedRight = 8,        // needs a quarter turn anticlockwise
};

// Read from the file's bytes: through libexif on Linux, from the EXIF data itself on Windows.
TOrientation ReadOrientation(const std::string& jpeg);

// What a viewer must do to stand the picture upright, for people: "normal", "turn 90°
// clockwise", ...
std::string OrientationText(TOrientation orientation);
// Short and fixed for --json: "normal", "mirrored", "rotate-180", "flip", "transpose",
// "rotate-90", "transverse", "rotate-270".
std::string OrientationName(TOrientation orientation);

// The same file with the orientation of its EXIF data's first picture set to normal and
// every other byte as it was (maker notes and tags no library knows stay intact, which
// writing the EXIF data anew would not promise). A file whose EXIF data records no
// orientation comes back unchanged.
std::string WithNormalOrientation(std::string jpeg);

}  // namespace corvessa_pak
