#pragma once
// Standing a JPEG upright without decoding it: libjpeg-turbo's lossless transforms move the
// compressed blocks, so not a pixel changes. That works only where the picture's sides are
// whole blocks in the directions that move (jpegtran's "perfect" case); elsewhere the edge
// blocks would be lost or misplaced, and the caller decodes instead.
#include <optional>
#include <string>

#include "platform/core/Types.h"
#include "tools/corvessa-pak/PhotoOrientation.h"

namespace corvessa_pak {

struct TJpegFacts {
    TSize Size;  // as stored, before any turn
    TOrientation Orientation = TOrientation::Normal;
};

// Raises Exception with the library's reason for a file that is not a JPEG it can read.
TJpegFacts ReadJpegFacts(const std::string& jpeg);

// The picture turned upright losslessly, its markers (EXIF, colour profile) kept and its
// orientation set to normal; none when the transform cannot be perfect.
std::optional<std::string> TurnUprightLosslessly(const std::string& jpeg, TOrientation orientation);

// The picture's size once it stands upright.
TSize UprightSize(TSize stored, TOrientation orientation);

}  // namespace corvessa_pak
