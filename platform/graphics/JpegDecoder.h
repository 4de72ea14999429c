#pragma once
// JPEG files decoded through libjpeg, at full size.
#include <memory>
#include <string>

#include "platform/graphics/Surface.h"

// To a 32-bit surface, or with palette to an 8-bit surface whose colour table holds the (at
// most 256) colours libjpeg's two-pass quantiser chose. Grey pictures come out as grey RGB
// and CMYK ones (Adobe's inverted CMYK and YCCK) are converted to RGB; those stay 32-bit
// even when a palette is asked for, as the quantiser cannot take four components.
// Raises EInvalidGraphic("JPEG error #<n>"), n being libjpeg's message number, when libjpeg
// gives up on the data, and EOutOfMemory when the picture does not fit the machine.
std::unique_ptr<TSurface> DecodeJpeg(const std::string& bytes, bool palette);
