/*
 * Turns published colours into layout values and back, by name first and by number otherwise.
 */
#include "platform/graphics/ColorProperty.h"

namespace published_detail {

TColor ExpectColor(const TLayoutValue& v, const std::string& prop)
{
    if (v.Kind == TLayoutValue::Ident) {
        if (auto color = IdentToColor(v.Text)) return *color;
        throw ELayoutError("Invalid value for property " + prop + ": unknown colour " + v.Text);
    }
    return static_cast<TColor>(ExpectInteger(v, prop));
}

// ColorNames lists clSilver before clLtGray, so 0xC0C0C0 is written as clSilver.
TLayoutValue ColorValue(TColor color)
{
    if (auto name = ColorToIdent(color)) return TLayoutValue::OfIdent(*name);
    return TLayoutValue::OfInteger(color);
}

}  // namespace published_detail
