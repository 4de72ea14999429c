#include "platform/text/FontEngine.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "platform/core/Exception.h"
#include "platform/text/CoverageBlend.h"
#include "platform/text/FontSizing.h"
#include "platform/win32/GdiHandles.h"
// The system's macro would rename ours.
#undef DrawText

// The system's own fonts, set by GDI: the font mapper picks the face, and each piece of text
// is drawn white on black into a DIB section whose brightness is then the coverage that
// blends the text's colour over the target. Text is bytes of the ANSI code page, as the A
// functions take it.

namespace {

using TFontKey = std::tuple<std::string, int32_t, bool, bool, bool, bool>;

// One opened font: its handle, metrics and the advance of every byte.
struct TGdiFont {
    TOwnedFont Handle;
    TTextMetrics Metrics;
    int32_t Overhang = 0;  // how far an italic glyph may reach past its advance
    std::array<int32_t, 256> Advance{};
};

}  // namespace

struct TFontEngine::Impl {
    TOwnedMemoryDC DC{CreateCompatibleDC(nullptr)};
    std::map<TFontKey, std::unique_ptr<TGdiFont>> Fonts;

    const TGdiFont& FontFor(const TFontRequest& wanted)
    {
        const TFontKey key{wanted.Name, wanted.Height, wanted.Bold, wanted.Italic, wanted.Underline, wanted.StrikeOut};
        auto& font = Fonts[key];
        if (!font) font = Open(wanted);
        return *font;
    }

    std::unique_ptr<TGdiFont> Open(const TFontRequest& wanted)
    {
        // GDI reads a height as the platform does: negative the em, positive the cell.
        const int height = wanted.Height == 0 ? -DefaultEmSize : wanted.Height;
        auto font = std::make_unique<TGdiFont>();
        font->Handle.reset(CreateFontA(height, 0, 0, 0, wanted.Bold ? FW_BOLD : FW_NORMAL, wanted.Italic, wanted.Underline,
                                       wanted.StrikeOut, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                                       ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, wanted.Name.c_str()));
        if (!font->Handle || !DC) throw Exception("The font renderer cannot be started");
        TSelection selected(DC.get(), font->Handle.get());
        TEXTMETRICA tm;
        GetTextMetricsA(DC.get(), &tm);
        font->Metrics = {tm.tmAscent, tm.tmDescent, tm.tmHeight, tm.tmInternalLeading, tm.tmAveCharWidth};
        font->Overhang = wanted.Italic ? tm.tmHeight / 2 : tm.tmMaxCharWidth / 4;
        INT widths[256];
        if (GetCharWidth32A(DC.get(), 0, 255, widths))
            for (int i = 0; i < 256; ++i) font->Advance[static_cast<size_t>(i)] = widths[i];
        return font;
    }
};

TFontEngine& TFontEngine::Instance()
{
    static TFontEngine engine;
    return engine;
}

TFontEngine::TFontEngine() : FImpl(std::make_unique<Impl>()) {}

TFontEngine::~TFontEngine() = default;

TTextMetrics TFontEngine::Metrics(const TFontRequest& font) { return FImpl->FontFor(font).Metrics; }

TSize TFontEngine::TextExtent(const TFontRequest& font, std::string_view text)
{
    const TGdiFont& f = FImpl->FontFor(font);
    int64_t width = 0;
    for (const char c : text) width += f.Advance[static_cast<uint8_t>(c)];
    return {static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX)), f.Metrics.Height};
}

size_t TFontEngine::TextFit(const TFontRequest& font, std::string_view text, int64_t maxWidth)
{
    const TGdiFont& f = FImpl->FontFor(font);
    int64_t width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        width += f.Advance[static_cast<uint8_t>(text[i])];
        if (width > maxWidth) return i;
    }
    return text.size();
}

void TFontEngine::DrawText(const TFontRequest& font, std::string_view text, int32_t x, int32_t y, uint32_t colour,
                           const TPixelTarget& target, const TRect& clip)
{
    const TRect area = IntersectRect(clip, Rect(0, 0, target.Width, target.Height));
    if (area.IsEmpty() || text.empty() || !target.Pixels) return;
    const TGdiFont& f = FImpl->FontFor(font);
    // Only the bytes that can reach the area are set: a text of a megabyte costs what shows.
    int64_t pen = x;
    size_t first = 0;
    while (first < text.size() && pen + f.Advance[static_cast<uint8_t>(text[first])] + f.Overhang < area.Left)
        pen += f.Advance[static_cast<uint8_t>(text[first++])];
    size_t last = first;
    int64_t end = pen;
    while (last < text.size() && end - f.Overhang < area.Right) end += f.Advance[static_cast<uint8_t>(text[last++])];
    const TRect box = IntersectRect(
        area, Rect(static_cast<int32_t>(std::max<int64_t>(pen - f.Overhang, INT32_MIN)), y,
                   static_cast<int32_t>(std::min<int64_t>(end + f.Overhang, INT32_MAX)), y + f.Metrics.Height));
    if (box.IsEmpty() || last == first) return;
    TDibCanvas canvas(box.Width(), box.Height());
    if (!canvas.Pixels()) throw EOutOfResources("Out of system resources");
    TSelection selected(canvas.DC(), f.Handle.get());
    SetTextColor(canvas.DC(), RGB(255, 255, 255));
    SetBkMode(canvas.DC(), TRANSPARENT);
    TextOutA(canvas.DC(), static_cast<int>(pen - box.Left), y - box.Top, text.data() + first, static_cast<int>(last - first));
    GdiFlush();
    for (int32_t row = 0; row < box.Height(); ++row) {
        const uint32_t* coverage = canvas.Pixels() + static_cast<size_t>(row) * static_cast<size_t>(box.Width());
        uint32_t* out = target.Pixels + static_cast<int64_t>(box.Top + row) * target.Stride + box.Left;
        for (int32_t col = 0; col < box.Width(); ++col) {
            const uint32_t c = coverage[col];
            const uint32_t level = std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF});
            if (level) BlendPixel(out[col], colour, level);
        }
    }
}

// Windows names the face, not its file.
std::string TFontEngine::FaceFile(const TFontRequest& font)
{
    TSelection selected(FImpl->DC.get(), FImpl->FontFor(font).Handle.get());
    char name[LF_FACESIZE] = {};
    GetTextFaceA(FImpl->DC.get(), sizeof name, name);
    return name;
}
