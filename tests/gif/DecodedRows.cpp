/*
 * Runs the frame decoder between memory streams and copies its output into byte vectors.
 */
#include "tests/gif/DecodedRows.h"

#include "gif/FrameDecoder.h"
#include "platform/files/MemoryStream.h"

namespace gif_test {

namespace {
Bytes Contents(TMemoryStream& stream) { return Bytes(stream.Memory(), stream.Memory() + stream.Size()); }
}  // namespace

TDecodedRows DecodeRows(const GIFImage::TFrameShape& shape, const Bytes& data)
{
    TMemoryStream source, pixels, mask;
    if (!data.empty()) source.WriteBuffer(data.data(), static_cast<int32_t>(data.size()));
    // Writing leaves the position at the end, while decoding must start at the code size byte.
    source.SetPosition(0);
    GIFImage::DecodeImageData(shape, source, pixels, shape.Transparent ? &mask : nullptr);
    return {Contents(pixels), Contents(mask), source.Position()};
}

}  // namespace gif_test
