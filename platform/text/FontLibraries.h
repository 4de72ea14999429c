#pragma once
// FreeType's and fontconfig's functions, loaded with the libraries when the first text is
// measured or drawn (SharedLibrary.h): a program that shows no text never loads them.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

// The functions the font engine calls, each as FT_<name> and Fc<name>.
#define CORVESSA_FREETYPE_FUNCTIONS(F) \
    F(Done_Face) \
    F(Done_FreeType) \
    F(Get_Advance) \
    F(Get_Char_Index) \
    F(Get_Sfnt_Table) \
    F(GlyphSlot_Embolden) \
    F(GlyphSlot_Oblique) \
    F(Init_FreeType) \
    F(Load_Glyph) \
    F(New_Face) \
    F(Render_Glyph) \
    F(Set_Pixel_Sizes)

#define CORVESSA_FONTCONFIG_FUNCTIONS(F) \
    F(ConfigDestroy) \
    F(ConfigSubstitute) \
    F(DefaultSubstitute) \
    F(FontSetDestroy) \
    F(FontSort) \
    F(InitLoadConfigAndFonts) \
    F(PatternAddInteger) \
    F(PatternAddString) \
    F(PatternCreate) \
    F(PatternDestroy) \
    F(PatternGetBool) \
    F(PatternGetInteger) \
    F(PatternGetString)

struct TFreeTypeApi {
#define CORVESSA_FONT_FUNCTION(name) decltype(&::FT_##name) name;
    CORVESSA_FREETYPE_FUNCTIONS(CORVESSA_FONT_FUNCTION)
#undef CORVESSA_FONT_FUNCTION
};

struct TFontconfigApi {
#define CORVESSA_FONT_FUNCTION(name) decltype(&::Fc##name) name;
    CORVESSA_FONTCONFIG_FUNCTIONS(CORVESSA_FONT_FUNCTION)
#undef CORVESSA_FONT_FUNCTION
};

// The first call of each loads its library, and raises EOutOfResources "cannot load FreeType
// (REASON)" or "cannot load fontconfig (REASON)" when it cannot be loaded.
const TFreeTypeApi& FreeType();
const TFontconfigApi& Fontconfig();
