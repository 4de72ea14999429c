#pragma once
// Finding a JPEG's EXIF segment: the APP1 marker segment whose payload starts "Exif\0\0",
// among the segments before the first scan.
#include <cstddef>
#include <optional>
#include <string>

namespace corvessa_pak {

struct TSegmentSpan {
    size_t Payload;  // offset of the payload (after the marker and its length)
    size_t Length;   // bytes of payload
};

// The EXIF segment's payload, "Exif\0\0" included; none when the file has none or its
// segments run past its end.
std::optional<TSegmentSpan> FindExifSegment(const std::string& jpeg);

// True when the file has no end-of-image marker after its first scan begins. Inside a scan's
// coded data a 0xFF byte is always followed by 0x00 or a restart marker, so the marker is
// found only where the data really ends; bytes after it do not matter.
bool JpegIsCutShort(const std::string& jpeg);

}  // namespace corvessa_pak
