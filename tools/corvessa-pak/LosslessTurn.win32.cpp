#include "tools/corvessa-pak/LosslessTurn.h"

#include "platform/core/Exception.h"
#include "platform/graphics/WicDecoder.h"

// Windows has no lossless JPEG transform among its services: the Windows build reads a
// JPEG's size and orientation, and leaves turning pictures to the Linux build.

namespace corvessa_pak {

TJpegFacts ReadJpegFacts(const std::string& jpeg)
{
    const TWicPicture picture = DecodeWithWic(jpeg.data(), jpeg.size(), TWicOutput::Colour, "not a JPEG WIC can read: error");
    return {{picture.Image->Width(), picture.Image->Height()}, ReadOrientation(jpeg)};
}

std::optional<std::string> TurnUprightLosslessly(const std::string&, TOrientation) { return std::nullopt; }

TSize UprightSize(TSize stored, TOrientation orientation)
{
    const bool sideways = static_cast<int>(orientation) >= static_cast<int>(TOrientation::OnItsSideMirrored);
    return sideways ? TSize{stored.cy, stored.cx} : stored;
}

}  // namespace corvessa_pak
