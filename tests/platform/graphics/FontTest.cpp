// Fonts and colours as stored layouts write and read them.
#include <gtest/gtest.h>

#include "platform/core/ClassInfo.h"
#include "platform/core/Exception.h"
#include "platform/graphics/ColorProperty.h"
#include "platform/graphics/Font.h"

namespace {
// Checks a font from two sides: through its own setters, where height and point size convert into
// each other and change notices are counted, and through the property table of its class, which
// reads and writes the same fields as identifiers, numbers, strings or sets. The parameterised
// size test takes its rows from the list that follows it. The last test leaves the font aside and
// checks how colour values turn into RGB.
struct TSizeCase {
    int32_t Height;
    int32_t Size;
};

class FontSize : public ::testing::TestWithParam<TSizeCase> {};

TEST_P(FontSize, IsTheHeightInPointsAtNinetySixDotsPerInchRounded)
{
    TFont font;
    font.SetHeight(GetParam().Height);
    EXPECT_EQ(font.Size(), GetParam().Size);
}

// The size is -Height * 72 / 96 rounded to the nearest whole point: -11 gives 8.25 and so 8, -13
// gives 9.75 and so 10. The sign carries through, so a positive height reads as a negative size.
INSTANTIATE_TEST_SUITE_P(Gdi, FontSize,
                         ::testing::Values(TSizeCase{-11, 8}, TSizeCase{-13, 10}, TSizeCase{-27, 20},
                                           TSizeCase{-16, 12}, TSizeCase{16, -12}, TSizeCase{0, 0}));

TEST(Font, SettingTheSizeGivesANegativeHeight)
{
    TFont font;
    // The way back is -Size * 96 / 72: 12 points give exactly -16, while 8 points give -10.67,
    // rounded to -11.
    font.SetSize(12);
    EXPECT_EQ(font.Height(), -16);
    font.SetSize(8);
    EXPECT_EQ(font.Height(), -11);
}

TEST(Font, OnChangeFiresOncePerRealChange)
{
    TFont font;
    int changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    font.SetName("Arial");
    font.SetName("Arial");
    font.SetStyle(fsBold | fsItalic);
    font.SetColor(font.Color());
    TFont other;
    other.Assign(&font);
    // Both fonts hold equal values by now, so copying back must stay silent. The two counted
    // changes are the first SetName and the SetStyle.
    font.Assign(&other);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(other.Style(), fsBold | fsItalic);
    EXPECT_EQ(other.Name(), "Arial");
}

TEST(Font, SpecCarriesNameHeightAndStyle)
{
    TFont font;
    font.SetName("Arial");
    font.SetHeight(-27);
    font.SetStyle(fsBold | fsUnderline);
    const TFontRequest request = font.Request();
    EXPECT_EQ(request.Name, "Arial");
    EXPECT_EQ(request.Height, -27);
    EXPECT_TRUE(request.Bold);
    EXPECT_FALSE(request.Italic);
    EXPECT_TRUE(request.Underline);
    EXPECT_FALSE(request.StrikeOut);
}

TEST(Font, PublishedPropertiesStoreTheWholeDescription)
{
    TFont font;
    const TClassInfo& info = font.ClassInfo();
    for (const char* name : {"Charset", "Color", "Height", "Name"}) {
        const TPropInfo* p = info.FindProperty(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_TRUE(p->Stored(font)) << name << " is written even at its default";
    }
    // Unlike the four properties above, an untouched style is left out of the layout.
    EXPECT_FALSE(info.FindProperty("Style")->Stored(font));
    EXPECT_EQ(info.FindProperty("Charset")->Get(font), TLayoutValue::OfIdent("DEFAULT_CHARSET"));
    EXPECT_EQ(info.FindProperty("Color")->Get(font), TLayoutValue::OfIdent("clWindowText"));

    info.FindProperty("Style")->Set(font, TLayoutValue::OfSet({"fsBold"}), nullptr);
    info.FindProperty("Charset")->Set(font, TLayoutValue::OfIdent("ANSI_CHARSET"), nullptr);
    info.FindProperty("Height")->Set(font, TLayoutValue::OfInteger(-27), nullptr);
    info.FindProperty("Name")->Set(font, TLayoutValue::OfString("Arial"), nullptr);
    EXPECT_EQ(font.Style(), fsBold);
    EXPECT_EQ(font.Charset(), ANSI_CHARSET);
    EXPECT_EQ(font.Height(), -27);
    EXPECT_EQ(font.Name(), "Arial");
    // An unknown identifier has to raise an error, not fall back to some charset.
    EXPECT_THROW(info.FindProperty("Charset")->Set(font, TLayoutValue::OfIdent("KLINGON_CHARSET"), nullptr),
                 ELayoutError);
}

TEST(ColorProperty, StoresNamesWhereTheyExistAndNumbersElsewhere)
{
    TFont font;
    const TPropInfo* color = font.ClassInfo().FindProperty("Color");
    font.SetColor(clBtnFace);
    EXPECT_EQ(color->Get(font), TLayoutValue::OfIdent("clBtnFace"));
    font.SetColor(0x123456);
    EXPECT_EQ(color->Get(font), TLayoutValue::OfInteger(0x123456));

    // Names match without regard to case, and clLtGray is accepted as a second name for clSilver.
    color->Set(font, TLayoutValue::OfIdent("clwhite"), nullptr);
    EXPECT_EQ(font.Color(), clWhite);
    color->Set(font, TLayoutValue::OfIdent("clLtGray"), nullptr);
    EXPECT_EQ(font.Color(), clSilver);
    // Red sits in the lowest byte of a colour number, so 0x0000FF is red and not blue.
    color->Set(font, TLayoutValue::OfInteger(0x0000FF), nullptr);
    EXPECT_EQ(font.Color(), clRed);
    EXPECT_THROW(color->Set(font, TLayoutValue::OfIdent("clMauve"), nullptr), ELayoutError);
    EXPECT_THROW(color->Set(font, TLayoutValue::OfString("red"), nullptr), ELayoutError);
}

TEST(Color, SystemColoursResolveThroughTheSchemeAndOthersStayAsTheyAre)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(192, 192, 192));
    EXPECT_EQ(ColorToRGB(clWindowText), RGB(0, 0, 0));
    EXPECT_EQ(ColorToRGB(clWindow), RGB(255, 255, 255));
    EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456u);
}

}  // namespace
