/*
 * Keeps a font's description, tells a listener when it changes, and publishes it as properties
 * that layouts read and write. The property setters go through the ordinary setters, so loading a
 * layout raises the same change notices as code does. Height is the stored measure, and the size
 * in points is derived from it. For measuring and drawing, Request copies out the part of the
 * description that the font engine takes.
 */
#include "platform/graphics/Font.h"

#include <utility>
#include <vector>

#include "platform/core/Convert.h"
#include "platform/core/MulDiv.h"
#include "platform/core/Published.h"
#include "platform/graphics/ColorProperty.h"

namespace {
// Searched in both directions: by name, through SameText, when a layout is read, and by value when
// it is written.
constexpr std::pair<TFontCharset, const char*> CharsetNames[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},       {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},   {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"},            {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},               {134, "GB2312_CHARSET"},
    {136, "CHINESEBIG5_CHARSET"},         {161, "GREEK_CHARSET"},
    {162, "TURKISH_CHARSET"},             {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},              {178, "ARABIC_CHARSET"},
    {186, "BALTIC_CHARSET"},              {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},                {238, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

// Layouts name the character set ("DEFAULT_CHARSET"); numbers are read too.
TPropInfo CharsetProperty()
{
    TPropInfo p;
    p.Name = "Charset";
    p.Set = [](TObject& o, const TLayoutValue& v, TComponent*) {
        if (v.Kind == TLayoutValue::Ident) {
            for (const auto& [value, name] : CharsetNames)
                if (SameText(v.Text, name)) return static_cast<TFont&>(o).SetCharset(value);
            throw ELayoutError("Invalid value for property Charset: unknown character set " + v.Text);
        }
        static_cast<TFont&>(o).SetCharset(static_cast<TFontCharset>(published_detail::ExpectInteger(v, "Charset")));
    };
    p.Get = [](const TObject& o) {
        const TFontCharset charset = static_cast<const TFont&>(o).Charset();
        for (const auto& [value, name] : CharsetNames)
            if (value == charset) return TLayoutValue::OfIdent(name);
        // A character set that has no name in the table is written as its number, which Set reads
        // back.
        return TLayoutValue::OfInteger(charset);
    };
    p.Stored = [](const TObject&) { return true; };
    return p;
}
TPropInfo NameProperty()
{
    TPropInfo p;
    p.Name = "Name";
    p.Set = [](TObject& o, const TLayoutValue& v, TComponent*) {
        static_cast<TFont&>(o).SetName(published_detail::ExpectString(v, "Name"));
    };
    p.Get = [](const TObject& o) { return TLayoutValue::OfString(static_cast<const TFont&>(o).Name()); };
    p.Stored = [](const TObject&) { return true; };
    return p;
}
}  // namespace

const TClassInfo& TFont::StaticClassInfo()
{
    // A font stores its whole description, defaults included, as the component library writes it.
    // Built in place: the class registry keeps the address of the info.
    static TClassInfo info("TFont", &TPersistent::StaticClassInfo());
    // The initializer runs once, on the first call, so later calls do not add the properties
    // again.
    static const bool populated = [] {
        info.Add(CharsetProperty());
        info.Add(ColorProperty<TFont>("Color", &TFont::Color, &TFont::SetColor, std::nullopt, Stored::Always));
        info.Add(IntProperty<TFont>("Height", &TFont::Height, &TFont::SetHeight, std::nullopt, Stored::Always));
        info.Add(NameProperty());
        info.Add(SetProperty<TFont>("Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, &TFont::Style,
                                    &TFont::SetStyle, 0));
        return true;
    }();
    (void)populated;
    return info;
}
const TClassInfo& TFont::ClassInfo() const { return StaticClassInfo(); }

void TFont::Changed()
{
    // Reached only after a real change, because the setters return early when the value is the
    // same.
    if (OnChange) OnChange(this);
}

void TFont::SetName(const std::string& name)
{
    if (name == FName) return;
    FName = name;
    Changed();
}

void TFont::SetHeight(int32_t height)
{
    if (height == FHeight) return;
    FHeight = height;
    Changed();
}

// A height of -16 gives 12 points: -16 * 72 / 96 = -12, negated. A positive height gives a
// negative size.
int32_t TFont::Size() const { return -MulDiv(FHeight, 72, 96); }

// The inverse of Size at 96 dpi: 12 points become 12 * 96 / 72 = 16, stored as -16. SetHeight
// sends the change notice.
void TFont::SetSize(int32_t points) { SetHeight(-MulDiv(points, 96, 72)); }

void TFont::SetStyle(TFontStyles style)
{
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == FColor) return;
    FColor = color;
    Changed();
}

void TFont::SetCharset(TFontCharset charset)
{
    if (charset == FCharset) return;
    FCharset = charset;
    Changed();
}

// Colour and character set are not part of the request; TCanvas::TextOut passes the colour to the
// engine separately.
TFontRequest TFont::Request() const
{
    TFontRequest request;
    request.Name = FName;
    request.Height = FHeight;
    request.Bold = (FStyle & fsBold) != 0;
    request.Italic = (FStyle & fsItalic) != 0;
    request.Underline = (FStyle & fsUnderline) != 0;
    request.StrikeOut = (FStyle & fsStrikeOut) != 0;
    return request;
}

void TFont::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TFont*>(source);
    // The cast gives null for a null source as well as for an object that is not a font, so the
    // base class handles both.
    if (!other) return TPersistent::Assign(source);
    if (other == this) return;
    // Compared before the copying, which makes both fonts equal. The fields are then set directly
    // rather than through the setters, so a listener gets one notice, with the whole new
    // description in place, instead of up to five with a half-copied font.
    const bool differs = FName != other->FName || FHeight != other->FHeight || FStyle != other->FStyle ||
                         FColor != other->FColor || FCharset != other->FCharset;
    FName = other->FName;
    FHeight = other->FHeight;
    FStyle = other->FStyle;
    FColor = other->FColor;
    FCharset = other->FCharset;
    if (differs) Changed();
}
