#pragma once
// Types shared by the GIF control's reader, decoder and frames (unit GIFImage).
#include <array>
#include <cstdint>
#include <functional>

#include "platform/core/Component.h"

namespace GIFImage {

// What happens to a frame's rectangle before the next frame is drawn.
enum TGIFDisposal : uint8_t { gdNone, gdLeave, gdRestoreBackground, gdRestorePrevious };

enum TGIFVersion { gvGIF87a, gvGIF89a };

// Fired while a picture is read; a handler that leaves KeepOnProcessing false stops the load.
using TProgressEvent = std::function<void(TObject* Sender, int32_t BytesProcessed, int32_t BytesToProcess,
                                          int32_t PercentageProcessed, bool& KeepOnProcessing)>;

// A colour table as 256 triples red, green, blue. Tables shorter in the file fill only its start.
using TGifPalette = std::array<uint8_t, 768>;

// The graphic control extension waiting for the next image, as it lies in the stream
// after the two introducer bytes:
//   0 block size | 1 flags: bit 0 transparency, bits 2-4 disposal | 2-3 delay in 1/100 s,
//   low byte first | 4 transparent colour index | 5 block terminator
using TControlExtension = std::array<uint8_t, 6>;

constexpr int MaxFrames = 256;

}  // namespace GIFImage
