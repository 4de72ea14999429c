#pragma once
// A drawing surface with a brush, a pen and a font, over a device context.
//
// A canvas draws into the DC it is given (SetHandle) and never releases that DC. While a DC
// is set, the canvas's brush is selected into it, so raster operations with PATCOPY on
// Handle() paint with Brush(); the DC's previous brush comes back when the handle is
// cleared. The canvas never changes the DC's text and background colours: monochrome
// copies keep the colours the DC was given.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"

class TGraphic;

enum TBrushStyle { bsSolid, bsClear };
enum TPenStyle { psSolid, psClear };

class TBrush : public TPersistent {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle style);
    void Assign(const TPersistent* source) override;
    TNotifyEvent OnChange;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

class TPen : public TPersistent {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle style);
    void Assign(const TPersistent* source) override;
    TNotifyEvent OnChange;

private:
    TColor FColor = clBlack;
    TPenStyle FStyle = psSolid;
};

constexpr DWORD cmSrcCopy = SRCCOPY;
constexpr DWORD cmSrcAnd = SRCAND;
constexpr DWORD cmSrcInvert = SRCINVERT;
constexpr DWORD cmSrcPaint = SRCPAINT;
constexpr DWORD cmBlackness = BLACKNESS;
constexpr DWORD cmWhiteness = WHITENESS;

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    HDC Handle();
    void SetHandle(HDC dc);  // null detaches the canvas
    bool HandleAllocated() const { return FHandle != nullptr; }

    TBrush* Brush() const { return FBrush.get(); }
    TPen* Pen() const { return FPen.get(); }
    TFont* Font() const { return FFont.get(); }
    DWORD CopyMode() const { return FCopyMode; }
    void SetCopyMode(DWORD mode) { FCopyMode = mode; }

    // Everything below is in the DC's logical coordinates and clipped by it. A canvas
    // without a DC draws nothing.
    void FillRect(const TRect& rect);  // with the brush; nothing when it is bsClear
    // The pen's one-pixel outline along the rectangle's inner edge, the brush inside.
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    // Text whose cell has its top-left corner at (x, y), in the font's colour. With a solid
    // brush the cell is filled with the brush colour first; bsClear leaves what is there.
    void TextOut(int x, int y, const std::string& text);
    TSize TextExtent(const std::string& text) const;
    int TextWidth(const std::string& text) const { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) const { return TextExtent(text).cy; }
    void Draw(int x, int y, const TGraphic* graphic);  // at its own size
    void StretchDraw(const TRect& rect, const TGraphic* graphic);
    // Copies source's sourceRect into destRect with CopyMode, scaling when sizes differ.
    void CopyRect(const TRect& destRect, TCanvas& source, const TRect& sourceRect);
    TColor Pixel(int x, int y);  // -1 outside the clip
    void SetPixel(int x, int y, TColor color);
    TRect ClipRect();

protected:
    // Called before the handle is given out; a canvas that owns its DC (a bitmap's) makes
    // sure the DC is ready here.
    virtual void PrepareHandle() {}

private:
    void BrushChanged();
    void SelectBrush();
    void DeselectBrush();

    HDC FHandle = nullptr;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TFont> FFont;
    DWORD FCopyMode = cmSrcCopy;
    HBRUSH FRealizedBrush = nullptr;  // owned; made from FBrush while a DC is set
    HGDIOBJ FPreviousBrush = nullptr;  // the DC's own brush, put back on detaching
};
