/*
 * Finds where in a JPEG the two bytes of the orientation value lie, so that they can be read or
 * overwritten in place without changing the file's length. The search goes from the EXIF segment
 * to its TIFF header, whose first letters give the byte order, and then through the entries of the
 * first directory.
 */
#include "tools/corvessa-pak/OrientationTag.h"

#include "tools/corvessa-pak/JpegSegments.h"

namespace corvessa_pak {

namespace {

constexpr uint16_t OrientationTag = 0x0112;
constexpr uint16_t ShortType = 3;

// The TIFF data of an EXIF payload: offsets count from its header.
struct TTiffReader {
    const std::string& File;
    size_t Start;
    size_t Length;
    bool Motorola;

    // Written without adding offset and count, which could wrap round. U16 and U32 check nothing
    // themselves, so callers ask this first.
    bool Has(size_t offset, size_t count) const { return offset <= Length && count <= Length - offset; }
    uint16_t U16(size_t offset) const
    {
        const auto b0 = static_cast<uint8_t>(File[Start + offset]), b1 = static_cast<uint8_t>(File[Start + offset + 1]);
        return Motorola ? static_cast<uint16_t>(b0 << 8 | b1) : static_cast<uint16_t>(b1 << 8 | b0);
    }
    uint32_t U32(size_t offset) const
    {
        const uint32_t a = U16(offset), b = U16(offset + 2);
        return Motorola ? a << 16 | b : b << 16 | a;
    }
};

}  // namespace

uint16_t TOrientationPlace::Value(const std::string& jpeg) const
{
    const auto b0 = static_cast<uint8_t>(jpeg[Offset]), b1 = static_cast<uint8_t>(jpeg[Offset + 1]);
    return Motorola ? static_cast<uint16_t>(b0 << 8 | b1) : static_cast<uint16_t>(b1 << 8 | b0);
}

// Writes in the file's own byte order: 6 is stored as 00 06 for "MM" and as 06 00 for "II".
void TOrientationPlace::Store(std::string& jpeg, uint16_t value) const
{
    jpeg[Offset] = static_cast<char>(Motorola ? value >> 8 : value & 0xFF);
    jpeg[Offset + 1] = static_cast<char>(Motorola ? value & 0xFF : value >> 8);
}

std::optional<TOrientationPlace> FindOrientationPlace(const std::string& jpeg)
{
    const auto exif = FindExifSegment(jpeg);
    // Six bytes of "Exif\0\0" and the eight of the TIFF header, which the reads up to the
    // directory's offset rely on.
    if (!exif || exif->Length < 6 + 8) return std::nullopt;
    const char* tiff = jpeg.data() + exif->Payload + 6;
    const bool motorola = tiff[0] == 'M' && tiff[1] == 'M';
    if (!motorola && !(tiff[0] == 'I' && tiff[1] == 'I')) return std::nullopt;
    const TTiffReader reader{jpeg, exif->Payload + 6, exif->Length - 6, motorola};
    const size_t ifd = reader.U32(4);
    if (!reader.Has(ifd, 2)) return std::nullopt;
    const size_t count = reader.U16(ifd);
    for (size_t i = 0; i < count; ++i) {
        // A two-byte count comes before entries of 12 bytes: with the directory at 8, entry 2
        // starts at 8 + 2 + 24 = 34.
        const size_t entry = ifd + 2 + 12 * i;
        // The count comes from the file and may promise more entries than the segment holds.
        if (!reader.Has(entry, 12)) break;
        if (reader.U16(entry) != OrientationTag) continue;
        if (reader.U16(entry + 2) != ShortType || reader.U32(entry + 4) < 1) break;
        // A single short fits in the entry's own value field, 8 bytes in, after the tag, type and
        // count.
        return TOrientationPlace{reader.Start + entry + 8, motorola};
    }
    return std::nullopt;
}

}  // namespace corvessa_pak
