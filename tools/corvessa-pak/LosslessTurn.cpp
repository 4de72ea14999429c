#include "tools/corvessa-pak/LosslessTurn.h"

#include <turbojpeg.h>

#include <memory>

#include "platform/core/Exception.h"

namespace corvessa_pak {

namespace {

struct TTurboFree {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TTurboHandle = std::unique_ptr<void, TTurboFree>;

struct TTurboBuffer {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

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
    const TTurboHandle handle(tjInitDecompress());
    if (!handle) throw Exception("Cannot start the JPEG decoder");
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), Bytes(jpeg), jpeg.size(), &width, &height, &subsampling, &colorspace) != 0)
        throw Exception(std::string("TurboJPEG cannot read it: ") + tjGetErrorStr2(handle.get()));
    return {{width, height}, ReadOrientation(jpeg)};
}

std::optional<std::string> TurnUprightLosslessly(const std::string& jpeg, TOrientation orientation)
{
    const TTurboHandle handle(tjInitTransform());
    if (!handle) throw Exception("Cannot start the JPEG transformer");
    tjtransform transform{};
    transform.op = TransformFor(orientation);
    transform.options = TJXOPT_PERFECT;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const int failed = tjTransform(handle.get(), Bytes(jpeg), jpeg.size(), 1, &out, &outSize, &transform, 0);
    const std::unique_ptr<unsigned char, TTurboBuffer> owned(out);
    if (failed != 0) return std::nullopt;
    return WithNormalOrientation(std::string(reinterpret_cast<const char*>(out), outSize));
}

TSize UprightSize(TSize stored, TOrientation orientation)
{
    const bool sideways = static_cast<int>(orientation) >= static_cast<int>(TOrientation::OnItsSideMirrored);
    return sideways ? TSize{stored.cy, stored.cx} : stored;
}

}  // namespace corvessa_pak
