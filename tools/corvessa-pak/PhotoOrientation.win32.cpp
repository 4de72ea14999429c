#include "tools/corvessa-pak/PhotoOrientation.h"

#include <cstdint>

#include "tools/corvessa-pak/JpegSegments.h"

// The Windows build reads the orientation from the EXIF segment itself: Windows' own EXIF
// reader (WIC's metadata) is missing from Wine, where this build is tested. Writing EXIF
// data is left to the Linux build's libexif (WithNormalOrientation serves only the turning
// of pictures, which the Windows build leaves out).
//
// The EXIF payload: "Exif\0\0", then a TIFF header (byte order "II" or "MM", 42, the offset
// of IFD0), IFD0 (u16 count, then 12-byte entries of u16 tag, u16 type, u32 count, 4 bytes
// of value). The orientation is tag 0x0112, a SHORT whose value stands first in its 4 bytes.

namespace corvessa_pak {

TOrientation ReadOrientation(const std::string& jpeg)
{
    const auto segment = FindExifSegment(jpeg);
    if (!segment || segment->Length < 6 + 8) return TOrientation::Normal;
    const auto* tiff = reinterpret_cast<const uint8_t*>(jpeg.data() + segment->Payload + 6);
    const size_t size = segment->Length - 6;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return TOrientation::Normal;
    const auto u16 = [&](size_t at) -> uint32_t {
        return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
    };
    const auto u32 = [&](size_t at) -> uint32_t { return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2); };
    const size_t ifd = u32(4);
    if (ifd > size || size - ifd < 2) return TOrientation::Normal;
    const size_t count = u16(ifd);
    for (size_t i = 0; i < count && ifd + 2 + 12 * (i + 1) <= size; ++i) {
        const size_t entry = ifd + 2 + 12 * i;
        if (u16(entry) != 0x0112 || u16(entry + 2) != 3) continue;
        const uint32_t value = u16(entry + 8);
        return value >= 1 && value <= 8 ? static_cast<TOrientation>(value) : TOrientation::Normal;
    }
    return TOrientation::Normal;
}

std::string OrientationText(TOrientation orientation)
{
    switch (orientation) {
    case TOrientation::Normal: return "normal";
    case TOrientation::Mirrored: return "mirrored: flip left to right";
    case TOrientation::UpsideDown: return "upside down: turn 180°";
    case TOrientation::UpsideDownMirrored: return "mirrored upside down: flip top to bottom";
    case TOrientation::OnItsSideMirrored: return "on its side, mirrored: turn 90° clockwise and flip left to right";
    case TOrientation::TurnedLeft: return "on its side: turn 90° clockwise";
    case TOrientation::OnItsOtherSideMirrored: return "on its side, mirrored: turn 90° anticlockwise and flip left to right";
    case TOrientation::TurnedRight: return "on its side: turn 90° anticlockwise";
    }
    return "normal";
}

std::string OrientationName(TOrientation orientation)
{
    switch (orientation) {
    case TOrientation::Normal: return "normal";
    case TOrientation::Mirrored: return "mirrored";
    case TOrientation::UpsideDown: return "rotate-180";
    case TOrientation::UpsideDownMirrored: return "flip";
    case TOrientation::OnItsSideMirrored: return "transpose";
    case TOrientation::TurnedLeft: return "rotate-90";
    case TOrientation::OnItsOtherSideMirrored: return "transverse";
    case TOrientation::TurnedRight: return "rotate-270";
    }
    return "normal";
}

}  // namespace corvessa_pak
