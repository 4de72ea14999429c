#pragma once
// Decoding one frame's image data into the rows its bitmaps are built from:
//
//   minimum code size (1 byte) | sub-block | sub-block | ... | 00
//
// Pixels go straight to their final place in bottom-up rows padded to 4 bytes, the layout a
// device-independent bitmap keeps, so nothing is reordered later.
#include <functional>

#include "gif/FrameShape.h"

class TMemoryStream;
class TStream;

namespace GIFImage {

// Decodes the image data at the source's position (the minimum code size byte) up to and
// including its terminator into Height x RowBytes bytes of pixel rows and, for a transparent
// shape given a mask, Height x MaskRowBytes bytes of mask rows (bit set = transparent). Both
// streams must be empty, and are left positioned after their rows. A minimum code size of 12
// or more decodes nothing and writes nothing: no table entry could ever be made, and such a
// frame fails as its bitmap lacks its rows.
//
// A frame of more than 100000 pixels takes long enough to tell its headway: progress, when
// given, is called as each row whose number is a multiple of 64 (of 32 for frames wider than
// 320 pixels) is finished. Whatever it raises ends the decode and reaches the caller.
void DecodeImageData(const TFrameShape& shape, TStream& source, TMemoryStream& pixels, TMemoryStream* mask,
                     const std::function<void()>& progress = {});

}  // namespace GIFImage
