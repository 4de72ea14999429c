#include "tools/corvessa-pak/JpegSegments.h"

#include <cstdint>
#include <cstring>

namespace corvessa_pak {

namespace {

constexpr uint8_t StartOfScan = 0xDA;
constexpr uint8_t EndOfImage = 0xD9;

// Walks the marker segments before the first scan, calling found(marker, span) for each
// until it returns true; returns where the walk stopped (at a scan's or the image's end
// marker, or at the end of the file or of what can be read).
template <typename TFound>
size_t WalkHeaders(const std::string& jpeg, TFound found)
{
    const auto byte = [&](size_t at) { return static_cast<uint8_t>(jpeg[at]); };
    if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return jpeg.size();
    size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        if (byte(at) != 0xFF) return jpeg.size();
        const uint8_t marker = byte(at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == StartOfScan || marker == EndOfImage) return at;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
            at += 2;
            continue;
        }
        const size_t length = static_cast<size_t>(byte(at + 2)) << 8 | byte(at + 3);
        if (length < 2 || at + 2 + length > jpeg.size()) return jpeg.size();
        if (found(marker, TSegmentSpan{at + 4, length - 2})) return at;
        at += 2 + length;
    }
    return jpeg.size();
}

}  // namespace

std::optional<TSegmentSpan> FindExifSegment(const std::string& jpeg)
{
    std::optional<TSegmentSpan> exif;
    WalkHeaders(jpeg, [&](uint8_t marker, TSegmentSpan span) {
        if (marker == 0xE1 && span.Length >= 6 && std::memcmp(jpeg.data() + span.Payload, "Exif\0\0", 6) == 0)
            exif = span;
        return exif.has_value();
    });
    return exif;
}

bool JpegIsCutShort(const std::string& jpeg)
{
    const size_t scan = WalkHeaders(jpeg, [](uint8_t, TSegmentSpan) { return false; });
    if (scan + 1 >= jpeg.size()) return true;
    for (size_t at = scan; at + 1 < jpeg.size(); ++at)
        if (static_cast<uint8_t>(jpeg[at]) == 0xFF && static_cast<uint8_t>(jpeg[at + 1]) == EndOfImage) return false;
    return true;
}

}  // namespace corvessa_pak
