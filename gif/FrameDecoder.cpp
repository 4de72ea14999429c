#include "gif/FrameDecoder.h"

#include <memory>

#include "gif/FrameRows.h"
#include "gif/StreamBytes.h"
#include "gif/lzw/LzwDecoder.h"
#include "platform/core/ScopeExit.h"
#include "platform/files/MemoryStream.h"

namespace GIFImage {

void DecodeImageData(const TFrameShape& shape, TStream& source, TMemoryStream& pixels, TMemoryStream* mask,
                     const std::function<void()>& progress)
{
    uint8_t minimumCodeSize = 0;  // data cut off before this byte decodes as no data
    source.Read(&minimumCodeSize, 1);
    if (minimumCodeSize > 11) return;
    // Both streams end up positioned after their rows, as if the rows had been written to
    // them, however the decode ends.
    const TScopeExit ends([&] {
        pixels.Seek(0, soEnd);
        if (mask) mask->Seek(0, soEnd);
    });
    TStreamBytes bytes(source);
    auto decoder = std::make_unique<lzw::TLzwDecoder>(bytes, minimumCodeSize);
    TFrameRows rows(shape, pixels, shape.Transparent ? mask : nullptr);
    const bool rowProgress = static_cast<bool>(progress) && static_cast<int64_t>(shape.Width) * shape.Height > 100000;
    const int32_t rowStepMask = shape.Width <= 320 ? 63 : 31;

    // Ends a full row; true when it was the last.
    auto endRow = [&] {
        if (!rows.RowFull()) return false;
        if (rowProgress && (rows.Row() & rowStepMask) == 0) progress();
        rows.NextRow();
        return rows.Complete();
    };
    if (decoder->FirstPixel() < 0) return;
    for (;;) {
        if (decoder->PendingCount() > 0) {
            decoder->Consume(rows.Put(decoder->Pending(), decoder->PendingCount()));
            if (endRow()) break;
            continue;
        }
        int32_t held;
        const int32_t written = decoder->DecodeRun(rows.Cursor(), rows.Room(), held);
        if (written > 0) {
            rows.Advance(written);
            if (endRow()) break;
        }
        if (held == lzw::TLzwDecoder::NoCode) continue;
        if (held < 0 || decoder->Expand(held) < 0) return;
    }
    // Codes after the last row are decoded and dropped up to the end code or the end of
    // the data, so the stream is left after the terminator.
    do decoder->Consume(decoder->PendingCount());
    while (decoder->Refill() >= 0);
}

}  // namespace GIFImage
