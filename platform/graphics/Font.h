#pragma once
// A font description as canvases and controls carry it. Height follows Windows' rule:
// negative = character height in pixels, positive = cell height; Size is in points at 96
// pixels per inch. Fonts are resolved and drawn by TFontEngine.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/graphics/Color.h"
#include "platform/text/FontEngine.h"

using TFontStyles = uint32_t;
constexpr TFontStyles fsBold = 1u << 0;
constexpr TFontStyles fsItalic = 1u << 1;
constexpr TFontStyles fsUnderline = 1u << 2;
constexpr TFontStyles fsStrikeOut = 1u << 3;

using TFontCharset = uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset OEM_CHARSET = 255;

class TFont : public TPersistent {
public:
    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t height);
    int32_t Size() const;  // -Height * 72 / 96, rounded
    void SetSize(int32_t points);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset charset);

    // What the font engine needs to find and draw the face.
    TFontRequest Request() const;

    // Copies another TFont, firing OnChange once when anything differs.
    void Assign(const TPersistent* source) override;

    // Fired after any property has changed.
    TNotifyEvent OnChange;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

private:
    void Changed();

    std::string FName = "MS Sans Serif";
    int32_t FHeight = -11;
    TFontStyles FStyle = 0;
    TColor FColor = clWindowText;
    TFontCharset FCharset = DEFAULT_CHARSET;
};
