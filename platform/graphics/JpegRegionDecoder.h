#pragma once
// A JPEG file decoded a region at a time, each region holding exactly the pixels a whole
// true-colour decode (DecodeJpeg) gives there: a photo larger than the screen costs the
// part that is shown.
//
// The build brings its own: the Linux build's decodes regions through libjpeg; the Windows
// build's Open declines every file, and TJPEGImage decodes it whole through WIC.
//
// Ownership: a decoder shares the file's bytes with whoever holds them, and owns whatever
// decompression it keeps between Open and the first Decode.
#include <memory>
#include <string>

#include "platform/core/Types.h"
#include "platform/graphics/Surface.h"

struct TJpegRegion {
    std::unique_ptr<TSurface> Pixels;  // 32-bit
    TRect Bounds;                      // where Pixels lie in the picture
};

class TJpegRegionDecoder {
public:
    // Goes through the file as far as anything can make DecodeJpeg(*bytes, palette) fail,
    // raising what it would raise (the header, the memory check of the whole picture, and
    // every scan of a progressive file). Null, without an error, for a file whose regions
    // would not come out as a whole decode does: a palette asked for, whose colours depend
    // on the whole picture, or anything but restart markers between the only scan and the
    // end of the file, which libjpeg reads and may refuse after the last row only.
    static std::unique_ptr<TJpegRegionDecoder> Open(std::shared_ptr<const std::string> bytes, bool palette);
    virtual ~TJpegRegionDecoder() = default;
    TJpegRegionDecoder(const TJpegRegionDecoder&) = delete;
    TJpegRegionDecoder& operator=(const TJpegRegionDecoder&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The pixels of area, which must lie inside the picture and not be empty. The rows above
    // it are read but not decoded to pixels (in a single-scan file, libjpeg still has to
    // walk their data), and the rows below it are not read at all.
    virtual TJpegRegion Decode(const TRect& area) = 0;
    // A decoder of the same file that has not started on it.
    virtual std::unique_ptr<TJpegRegionDecoder> Copy() const = 0;

protected:
    TJpegRegionDecoder(int width, int height) : FWidth(width), FHeight(height) {}

private:
    int FWidth, FHeight;
};
