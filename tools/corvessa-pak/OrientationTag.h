#pragma once
// Where a JPEG's EXIF data keeps the orientation of its first picture.
//
// The EXIF payload: "Exif\0\0", then a TIFF header (byte order "II" or "MM", 42, the offset
// of IFD0), IFD0 (u16 count, then 12-byte entries of u16 tag, u16 type, u32 count, 4 bytes
// of value). The orientation is tag 0x0112, a SHORT whose value stands first in its 4 bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace corvessa_pak {

struct TOrientationPlace {
    size_t Offset;  // of the two bytes of the value in the file
    bool Motorola;  // big-endian ("MM")

    uint16_t Value(const std::string& jpeg) const;
    // Stores value in the file's own byte order.
    void Store(std::string& jpeg, uint16_t value) const;
};

// The first orientation entry of IFD0, when it is a SHORT the file holds whole; none for a
// file without EXIF data, with damaged EXIF data or whose EXIF data records no orientation.
std::optional<TOrientationPlace> FindOrientationPlace(const std::string& jpeg);

}  // namespace corvessa_pak
