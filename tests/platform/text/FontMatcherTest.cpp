/*
 * Checks which font file the matcher picks for a family and style, and when it asks for bold or
 * italic to be synthesised. One test swaps in a private fontconfig configuration to get a host
 * without fonts; the others use the installed fonts and skip if the expected face is missing.
 */
#include "platform/text/FontMatcher.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "platform/core/Exception.h"
#include "tests/support/TestSupport.h"

namespace {

// Points fontconfig at a configuration of our own for the object's lifetime.
class ScopedFontConfig {
public:
    explicit ScopedFontConfig(const std::string& configText)
    {
        // The old value has to be saved before it is overwritten. An empty FPrevious records that
        // the variable was unset, so the destructor can tell the two cases apart.
        if (const char* previous = std::getenv("FONTCONFIG_FILE")) FPrevious = previous;
        testing_support::WriteHostFile(FDir.Path() / "fonts.conf", configText);
        setenv("FONTCONFIG_FILE", (FDir.Path() / "fonts.conf").c_str(), 1);
    }
    // The body runs before FDir is destroyed, so the variable stops naming the file before the
    // directory object goes.
    ~ScopedFontConfig()
    {
        if (FPrevious) setenv("FONTCONFIG_FILE", FPrevious->c_str(), 1);
        else unsetenv("FONTCONFIG_FILE");
    }
    const std::filesystem::path& Dir() const { return FDir.Path(); }
private:
    testing_support::TempDir FDir;
    std::optional<std::string> FPrevious;
};

TEST(FontMatcher, RaisesWhenNoFaceIsInstalledAtAll)
{
    testing_support::TempDir noFonts;
    ScopedFontConfig config("<?xml version=\"1.0\"?>\n<fontconfig><dir>" + noFonts.Path().string() +
                            "</dir><cachedir>" + noFonts.Path().string() + "/cache</cachedir></fontconfig>\n");
    // Created only after the configuration is in place, so that it cannot start out with the
    // host's fonts.
    TFontMatcher matcher;
    try {
        matcher.Match("Arial", true, false);
        FAIL() << "a match was found in an empty font folder";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No font is installed that can draw the font \"Arial\"");
    }
}

TEST(FontMatcher, StyledFacesNeedNoSynthesis)
{
    const TFaceMatch match = TFontMatcher().Match("Arial", true, true);
    if (match.File.find("Liberation") == std::string::npos) GTEST_SKIP() << "fonts-liberation2 is not installed";
    EXPECT_FALSE(match.SynthesiseBold);
    EXPECT_FALSE(match.SynthesiseItalic);
}

TEST(FontMatcher, FamilyWithoutBoldOrItalicFacesIsSynthesised)
{
    // Droid Sans Fallback ships a single upright regular face.
    TFontMatcher matcher;
    const TFaceMatch regular = matcher.Match("Droid Sans Fallback", false, false);
    if (regular.File.find("DroidSansFallback") == std::string::npos) GTEST_SKIP() << "fonts-droid-fallback is not installed";
    const TFaceMatch bold = matcher.Match("Droid Sans Fallback", true, false);
    const TFaceMatch italic = matcher.Match("Droid Sans Fallback", false, true);
    // The same file for both styles means the family has no face of its own for them, and the
    // flags must name just the style that was asked for.
    EXPECT_EQ(bold.File, regular.File);
    EXPECT_TRUE(bold.SynthesiseBold);
    EXPECT_FALSE(bold.SynthesiseItalic);
    EXPECT_EQ(italic.File, regular.File);
    EXPECT_TRUE(italic.SynthesiseItalic);
    EXPECT_FALSE(regular.SynthesiseBold || regular.SynthesiseItalic);
}

}  // namespace
