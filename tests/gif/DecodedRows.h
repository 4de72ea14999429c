#pragma once
// A frame's image data decoded the way a load decodes it, as plain bytes to compare.
#include <cstdint>

#include "gif/FrameShape.h"
#include "tests/gif/GifStreams.h"

namespace gif_test {

struct TDecodedRows {
    Bytes Pixels;      // bottom-up rows of RowBytes, as written
    Bytes Mask;        // bottom-up rows of MaskRowBytes; empty unless the shape is transparent
    int64_t Position;  // of the source after the decode
    bool operator==(const TDecodedRows&) const = default;
};

// DecodeImageData on data held in a fresh stream, without progress.
TDecodedRows DecodeRows(const GIFImage::TFrameShape& shape, const Bytes& data);

}  // namespace gif_test
