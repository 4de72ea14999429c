#pragma once
// Text drawing for labels, message boxes and canvases: faces found through fontconfig
// ("Arial" bold resolves to a metric-compatible face such as Liberation Sans Bold) and
// rendered with FreeType. Text is bytes in the Windows-1252 code page.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Types.h"

struct TFontRequest {
    std::string Name = "Arial";
    // As Windows reads a font height: negative = the character (em) height in
    // pixels, positive = the cell height (ascent + descent) the text must fit in, 0 = the
    // default em height of 11 pixels. The rules are in platform/text/FontSizing.h.
    int32_t Height = -11;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool operator==(const TFontRequest&) const = default;
};

struct TTextMetrics {
    int32_t Ascent = 0;      // pixels above the baseline, internal leading included
    int32_t Descent = 0;     // pixels below the baseline
    int32_t Height = 0;      // Ascent + Descent: the height of one line
    int32_t InternalLeading = 0;
    int32_t AveCharWidth = 0;
};

// A 32-bit pixel target: each pixel a uint32_t 0x00RRGGBB, rows Stride pixels apart. The
// engine draws into it, never owns it.
struct TPixelTarget {
    uint32_t* Pixels = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Stride = 0;
};

class TFontEngine {
public:
    static TFontEngine& Instance();  // one per process; safe to use from the main thread

    TTextMetrics Metrics(const TFontRequest& font);
    TSize TextExtent(const TFontRequest& font, std::string_view text);  // cx = advance width, cy = line height
    // How many bytes from the start of text fit within maxWidth pixels of advance. Reads only
    // those bytes and the one that does not fit, so a long text is measured piece by piece at
    // the cost of what each piece holds.
    size_t TextFit(const TFontRequest& font, std::string_view text, int64_t maxWidth);
    // Draws text whose line cell has its top-left corner at (x, y), blending the glyphs'
    // coverage with colour (0x00RRGGBB) over what is there; nothing outside clip changes.
    void DrawText(const TFontRequest& font, std::string_view text, int32_t x, int32_t y, uint32_t colour,
                  const TPixelTarget& target, const TRect& clip);
    // The file of the face the font resolves to (for diagnostics and tests).
    std::string FaceFile(const TFontRequest& font);

    ~TFontEngine();
private:
    TFontEngine();
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};
