/*
 * Turns a family, weight and slant into a font file by asking fontconfig for its faces in order of
 * closeness and taking the first scalable one. The constructor loads a configuration that each
 * Match call then reads. Where the chosen face lacks the wanted style, the result says which
 * styles to synthesise.
 */
#include "platform/text/FontMatcher.h"

#include <fontconfig/fontconfig.h>

#include "platform/core/Exception.h"
#include "platform/text/FontLibraries.h"

namespace {

struct PatternRelease {
    void operator()(FcPattern* p) const { Fontconfig().PatternDestroy(p); }
};
struct FontSetRelease {
    void operator()(FcFontSet* s) const { Fontconfig().FontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternRelease>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetRelease>;

PatternPtr RequestPattern(FcConfig* config, const std::string& family, bool bold, bool italic)
{
    PatternPtr pattern(Fontconfig().PatternCreate());
    if (!pattern) throw EOutOfMemory("Out of memory while looking up the font \"" + family + "\"");
    if (!family.empty()) Fontconfig().PatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Named last so it only decides when the family itself is not installed.
    Fontconfig().PatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    Fontconfig().PatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    Fontconfig().PatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must be done before FontSort: the first applies the configuration's
    // aliases and rules, the second fills in what is still unset.
    Fontconfig().ConfigSubstitute(config, pattern.get(), FcMatchPattern);
    Fontconfig().DefaultSubstitute(pattern.get());
    return pattern;
}

bool IsScalable(FcPattern* candidate)
{
    // A face that does not state whether it has outlines counts as not scalable.
    FcBool outline = FcFalse;
    return Fontconfig().PatternGetBool(candidate, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
}

TFaceMatch DescribeMatch(FcPattern* candidate, const FcChar8* file, bool bold, bool italic)
{
    TFaceMatch match;
    match.File = reinterpret_cast<const char*>(file);
    int value = 0;
    if (Fontconfig().PatternGetInteger(candidate, FC_INDEX, 0, &value) == FcResultMatch) match.Index = value;
    // A medium face found for a bold request is emboldened, a demibold one is not; an oblique face
    // already passes for italic. When the property cannot be read, the flag stays false.
    if (bold && Fontconfig().PatternGetInteger(candidate, FC_WEIGHT, 0, &value) == FcResultMatch)
        match.SynthesiseBold = value < FC_WEIGHT_DEMIBOLD;
    if (italic && Fontconfig().PatternGetInteger(candidate, FC_SLANT, 0, &value) == FcResultMatch)
        match.SynthesiseItalic = value == FC_SLANT_ROMAN;
    return match;
}

}  // namespace

struct TFontMatcher::Config {
    FcConfig* Handle = nullptr;  // owned
    ~Config()
    {
        // Handle is still null if loading fontconfig raised; calling Fontconfig() then would raise
        // again, inside a destructor.
        if (Handle) Fontconfig().ConfigDestroy(Handle);
    }
};

TFontMatcher::TFontMatcher() : FConfig(std::make_unique<Config>())
{
    FConfig->Handle = Fontconfig().InitLoadConfigAndFonts();
    if (!FConfig->Handle) throw Exception("The font configuration cannot be loaded, so no text can be drawn");
}

TFontMatcher::~TFontMatcher() = default;

TFaceMatch TFontMatcher::Match(const std::string& family, bool bold, bool italic) const
{
    PatternPtr pattern = RequestPattern(FConfig->Handle, family, bold, italic);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off: trimming could drop a scalable face whose characters an earlier
    // bitmap face already covers.
    FontSetPtr candidates(Fontconfig().FontSort(FConfig->Handle, pattern.get(), FcFalse, nullptr, &result));
    for (int i = 0; candidates && i < candidates->nfont; ++i) {
        FcPattern* candidate = candidates->fonts[i];
        FcChar8* file = nullptr;
        // Bitmap-only faces cannot be drawn at the sizes text asks for.
        if (Fontconfig().PatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch || !IsScalable(candidate)) continue;
        // The file string belongs to the candidate, so DescribeMatch copies it before the set is
        // released.
        return DescribeMatch(candidate, file, bold, italic);
    }
    throw Exception("No font is installed that can draw the font \"" + family + "\"");
}
