#include "tools/corvessa-pak/PhotoOrientation.h"

#include "tools/corvessa-pak/OrientationTag.h"

// The Windows build reads the orientation from the EXIF data itself: Windows' own EXIF reader
// (WIC's metadata) is missing from Wine, where this build is tested.

namespace corvessa_pak {

TOrientation ReadOrientation(const std::string& jpeg)
{
    const auto place = FindOrientationPlace(jpeg);
    const uint16_t value = place ? place->Value(jpeg) : 1;
    return value >= 1 && value <= 8 ? static_cast<TOrientation>(value) : TOrientation::Normal;
}

}  // namespace corvessa_pak
