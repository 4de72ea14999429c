/*
 * Words an orientation for people and for machine-readable output, and resets the one stored in a
 * JPEG. Both wordings name the correction to apply, not the way the picture lies now.
 */
#include "tools/corvessa-pak/PhotoOrientation.h"

#include "tools/corvessa-pak/OrientationTag.h"

namespace corvessa_pak {

std::string OrientationText(TOrientation orientation)
{
    switch (orientation) {
    case TOrientation::Normal: return "normal";
    case TOrientation::Mirrored: return "mirrored: flip left to right";
    case TOrientation::UpsideDown: return "upside down: turn 180°";
    case TOrientation::UpsideDownMirrored: return "mirrored upside down: flip top to bottom";
    case TOrientation::OnItsSideMirrored: return "on its side, mirrored: turn 90° clockwise and flip left to right";
    case TOrientation::TurnedLeft: return "on its side: turn 90° clockwise";
    case TOrientation::OnItsOtherSideMirrored: return "on its side, mirrored: turn 90° anticlockwise and flip left to right";
    case TOrientation::TurnedRight: return "on its side: turn 90° anticlockwise";
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above.
    return "normal";
}

std::string OrientationName(TOrientation orientation)
{
    switch (orientation) {
    case TOrientation::Normal: return "normal";
    case TOrientation::Mirrored: return "mirrored";
    case TOrientation::UpsideDown: return "rotate-180";
    case TOrientation::UpsideDownMirrored: return "flip";
    // Turning clockwise and then flipping left to right moves the pixel at column x, row y to
    // column y, row x, which is a transposition.
    case TOrientation::OnItsSideMirrored: return "transpose";
    case TOrientation::TurnedLeft: return "rotate-90";
    case TOrientation::OnItsOtherSideMirrored: return "transverse";
    // The angles are clockwise, so a quarter turn anticlockwise is 270.
    case TOrientation::TurnedRight: return "rotate-270";
    }
    return "normal";
}

std::string WithNormalOrientation(std::string jpeg)
{
    // Works on the by-value copy, so the caller's string keeps its tag. With a recorded value of
    // 6, 1 is stored in its place.
    if (const auto place = FindOrientationPlace(jpeg)) place->Store(jpeg, static_cast<uint16_t>(TOrientation::Normal));
    return jpeg;
}

}  // namespace corvessa_pak
