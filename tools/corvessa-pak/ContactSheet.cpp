/*
 * Collects one thumbnail per slide and draws them all onto a single sheet. Add shrinks each
 * screenshot at once and lets the full-size surface go, so memory grows with the thumbnails and
 * not with the screens. Compose computes the grid from the number of cells and changes none of
 * them, so it can be called again after more have been added.
 */
#include "tools/corvessa-pak/ContactSheet.h"

#include <algorithm>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Surface.h"
#include "tools/corvessa-pak/CodePageText.h"

namespace corvessa_pak {

namespace {

// Takes 0x00RRGGBB apart, since a TColor holds red in its lowest byte.
TColor AsColor(uint32_t rgb) { return RGB(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)); }

std::unique_ptr<TBitmap> NewBitmap(TSize size)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(size.cx, size.cy);
    return bitmap;
}

// The longest start of text, with "..." after it, that canvas draws within width.
std::string FittedName(TCanvas& canvas, const std::string& text, int width)
{
    if (canvas.TextWidth(text) <= width) return text;
    // An empty text has already fitted, so the size is at least 1 here. The text is in the code
    // page by now, one byte to a character, so a cut cannot split one.
    for (size_t keep = text.size() - 1; keep > 0; --keep) {
        const std::string shown = text.substr(0, keep) + "...";
        if (canvas.TextWidth(shown) <= width) return shown;
    }
    return "...";
}

}  // namespace

// A screen of 1024 x 768 gives 240 * 768 / 1024 = 180 rows. The product is taken in 64 bits so
// that it cannot overflow, and screen.cx must not be zero.
TContactSheet::TContactSheet(TSize screen)
    : FScreen(screen), FThumb{ThumbWidth, std::max(1, static_cast<int>(int64_t{ThumbWidth} * screen.cy / screen.cx))}
{
}

TContactSheet::~TContactSheet() = default;

void TContactSheet::Add(const std::string& name, std::unique_ptr<TSurface> screenshot)
{
    TCell cell{name, nullptr};
    if (screenshot) {
        TBitmap shot;
        shot.AssignSurface(std::move(screenshot));
        cell.Thumb = NewBitmap(FThumb);
        TCanvas& canvas = *cell.Thumb->Canvas();
        // Averaging keeps thin lines and small text of the slide visible at a tenth of its size.
        SetStretchBltMode(canvas.Handle(), HALFTONE);
        canvas.CopyRect(Rect(0, 0, FThumb.cx, FThumb.cy), *shot.Canvas(), Rect(0, 0, FScreen.cx, FScreen.cy));
    }
    FCells.push_back(std::move(cell));
}

std::unique_ptr<TBitmap> TContactSheet::Compose() const
{
    const int count = static_cast<int>(FCells.size());
    // Seven cells make 5 columns and (7 + 4) / 5 = 2 rows. With no cells the sheet still has room
    // for one, so its size is never zero.
    const int columns = std::clamp(count, 1, Columns);
    const int rows = std::max(1, (count + Columns - 1) / Columns);
    const int cellHeight = FThumb.cy + LabelHeight;
    // One gap comes first and one follows each cell: 5 columns take 16 + 5 * 256 = 1296 pixels.
    auto sheet = NewBitmap({Gap + columns * (FThumb.cx + Gap), Gap + rows * (cellHeight + Gap)});
    TCanvas& canvas = *sheet->Canvas();
    canvas.Brush()->SetColor(AsColor(Background));
    canvas.FillRect(Rect(0, 0, sheet->Width(), sheet->Height()));
    canvas.Font()->SetName("Arial");
    canvas.Font()->SetHeight(-12);
    canvas.Font()->SetColor(clWhite);
    for (int i = 0; i < count; ++i) {
        const TCell& cell = FCells[static_cast<size_t>(i)];
        // Cell 6 lies in column 1 of row 1, so its left edge is 16 + 256 = 272.
        const int left = Gap + i % Columns * (FThumb.cx + Gap);
        const int top = Gap + i / Columns * (cellHeight + Gap);
        const TRect thumb = Bounds(left, top, FThumb.cx, FThumb.cy);
        if (cell.Thumb) {
            canvas.CopyRect(thumb, *cell.Thumb->Canvas(), Rect(0, 0, FThumb.cx, FThumb.cy));
        } else {
            canvas.Brush()->SetColor(AsColor(Failed));
            canvas.FillRect(thumb);
        }
        // A clear brush draws the name without a box behind it; the solid style is put back
        // afterwards for the fill of a later failed cell.
        canvas.Brush()->SetStyle(bsClear);
        const std::string name = FittedName(canvas, CodePage1252Text(cell.Name), FThumb.cx);
        // Centres the name in its band, both ways.
        canvas.TextOut(left + (FThumb.cx - canvas.TextWidth(name)) / 2, top + FThumb.cy + (LabelHeight - canvas.TextHeight(name)) / 2, name);
        canvas.Brush()->SetStyle(bsSolid);
    }
    return sheet;
}

}  // namespace corvessa_pak
