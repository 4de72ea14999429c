#include "tools/corvessa-pak/JpegSegments.h"

#include <cstdint>
#include <cstring>

namespace corvessa_pak {

std::optional<TSegmentSpan> FindExifSegment(const std::string& jpeg)
{
    const auto byte = [&](size_t at) { return static_cast<uint8_t>(jpeg[at]); };
    if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return std::nullopt;
    size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        if (byte(at) != 0xFF) return std::nullopt;
        const uint8_t marker = byte(at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // scan or end: no more headers
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
            at += 2;
            continue;
        }
        const size_t length = static_cast<size_t>(byte(at + 2)) << 8 | byte(at + 3);
        if (length < 2 || at + 2 + length > jpeg.size()) return std::nullopt;
        const TSegmentSpan span{at + 4, length - 2};
        if (marker == 0xE1 && span.Length >= 6 && std::memcmp(jpeg.data() + span.Payload, "Exif\0\0", 6) == 0)
            return span;
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace corvessa_pak
