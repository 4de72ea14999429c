/*
 * Reads a JPEG's size and orientation from its headers and turns it upright with TurboJPEG's
 * transform, which works on the compressed data. TurboJPEG's handles and output buffers are held
 * by unique_ptrs that give them back through the library's own functions, so early returns and
 * exceptions release them too.
 */
#include "tools/corvessa-pak/LosslessTurn.h"

#include <memory>

#include "platform/core/Exception.h"
#include "tools/corvessa-pak/PhotoLibraries.h"

namespace corvessa_pak {

namespace {

struct TTurboFree {
    void operator()(void* handle) const { TurboJpeg().Destroy(handle); }
};
using TTurboHandle = std::unique_ptr<void, TTurboFree>;

struct TTurboBuffer {
    void operator()(unsigned char* buffer) const { TurboJpeg().Free(buffer); }
};

// The operation that undoes the orientation, not the one that names it: a picture lying TurnedLeft
// needs a clockwise quarter turn, TJXOP_ROT90.
int TransformFor(TOrientation orientation)
{
    switch (orientation) {
    case TOrientation::Mirrored: return TJXOP_HFLIP;
    case TOrientation::UpsideDown: return TJXOP_ROT180;
    case TOrientation::UpsideDownMirrored: return TJXOP_VFLIP;
    case TOrientation::OnItsSideMirrored: return TJXOP_TRANSPOSE;
    case TOrientation::TurnedLeft: return TJXOP_ROT90;
    case TOrientation::OnItsOtherSideMirrored: return TJXOP_TRANSVERSE;
    case TOrientation::TurnedRight: return TJXOP_ROT270;
    case TOrientation::Normal: break;
    }
    return TJXOP_NONE;
}

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

TJpegFacts ReadJpegFacts(const std::string& jpeg)
{
    const TTurboHandle handle(TurboJpeg().InitDecompress());
    if (!handle) throw Exception("Cannot start the JPEG decoder");
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    // Only the header is parsed, so damage in the picture data further on goes unnoticed here.
    if (TurboJpeg().DecompressHeader3(handle.get(), Bytes(jpeg), jpeg.size(), &width, &height, &subsampling, &colorspace) != 0)
        throw Exception(std::string("TurboJPEG cannot read it: ") + TurboJpeg().GetErrorStr2(handle.get()));
    return {{width, height}, ReadOrientation(jpeg)};
}

std::optional<std::string> TurnUprightLosslessly(const std::string& jpeg, TOrientation orientation)
{
    const TTurboHandle handle(TurboJpeg().InitTransform());
    if (!handle) throw Exception("Cannot start the JPEG transformer");
    tjtransform transform{};
    transform.op = TransformFor(orientation);
    // Makes the transform fail where edge blocks could not be moved whole; without it they would
    // be left in place, unturned.
    transform.options = TJXOPT_PERFECT;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const int failed = TurboJpeg().Transform(handle.get(), Bytes(jpeg), jpeg.size(), 1, &out, &outSize, &transform, 0);
    // Takes the buffer the library allocated before the result is looked at, so that it is freed
    // on failure as well.
    const std::unique_ptr<unsigned char, TTurboBuffer> owned(out);
    if (failed != 0) return std::nullopt;
    // The pixels now stand upright, so the old orientation tag would make a viewer turn them a
    // second time.
    return WithNormalOrientation(std::string(reinterpret_cast<const char*>(out), outSize));
}

TSize UprightSize(TSize stored, TOrientation orientation)
{
    // EXIF numbers the four sideways orientations 5 to 8, last of all, so one comparison finds
    // them: 4000 x 3000 stored becomes 3000 x 4000.
    const bool sideways = static_cast<int>(orientation) >= static_cast<int>(TOrientation::OnItsSideMirrored);
    return sideways ? TSize{stored.cy, stored.cx} : stored;
}

}  // namespace corvessa_pak
