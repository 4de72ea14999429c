/*
 * Measures and draws a single text, and resizes itself to fit when AutoSize is on. Changes to
 * caption, font or AutoSize pass through AdjustBounds, which measures with the font engine;
 * Alignment and Transparent just request a repaint. Paint measures again on the canvas, since
 * without AutoSize the text and the control can differ in width.
 */
#include "platform/ui/Label.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/Published.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ColorProperty.h"
#include "platform/graphics/Font.h"
#include "platform/text/FontEngine.h"

const TClassInfo& TLabel::StaticClassInfo()
{
    static const TClassInfo info = [] {
        TClassInfo i("TLabel", &TGraphicControl::StaticClassInfo(), [](TComponent* owner) { return new TLabel(owner); });
        i.Add(EnumProperty<TLabel, TAlignment>("Alignment", {"taLeftJustify", "taRightJustify", "taCenter"},
                                               &TLabel::Alignment, &TLabel::SetAlignment, taLeftJustify));
        i.Add(BoolProperty<TLabel>("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true));
        i.Add(StringProperty<TLabel>("Caption", &TLabel::Caption, &TLabel::SetCaption));
        i.Add(ColorPropertyInfo(clBtnFace));
        i.Add(FontPropertyInfo());
        i.Add(BoolProperty<TControl>("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true));
        i.Add(BoolProperty<TControl>("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true));
        i.Add(BoolProperty<TLabel>("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false));
        i.Add(BoolProperty<TControl>("Visible", &TControl::Visible, &TControl::SetVisible, true));
        PublishMouseEvents(i);
        return i;
    }();
    return info;
}
const TClassInfo& TLabel::ClassInfo() const { return StaticClassInfo(); }

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner)
{
    SetBounds(0, 0, 65, 17);
    SetParentColor(true);
}

void TLabel::SetCaption(const std::string& value)
{
    if (value == FCaption) return;
    FCaption = value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAutoSize(bool value)
{
    if (value == FAutoSize) return;
    FAutoSize = value;
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment value)
{
    if (value == FAlignment) return;
    FAlignment = value;
    Invalidate();
}

void TLabel::SetTransparent(bool value)
{
    if (value == FTransparent) return;
    FTransparent = value;
    Invalidate();
}

void TLabel::Loaded()
{
    TGraphicControl::Loaded();
    // AdjustBounds does nothing during loading, so the size for the loaded properties is worked
    // out once here.
    AdjustBounds();
}

void TLabel::FontChanged()
{
    TGraphicControl::FontChanged();
    AdjustBounds();
}

void TLabel::AdjustBounds()
{
    if (!FAutoSize || IsLoading()) return;
    // The font engine is asked directly because the canvas has a device context only while
    // painting.
    const TSize extent = TFontEngine::Instance().TextExtent(Font()->Request(), FCaption);
    int left = Left();
    if (FAlignment == taRightJustify) {
        // The right edge stays: at left 10 and width 65, a text 40 wide moves left to 35, and both
        // end at 75.
        left += Width() - extent.cx;
    } else if (FAlignment == taCenter) {
        // Keep the centre: floor division, so a centre on a half pixel stays within half a pixel.
        const int diff = Width() - extent.cx;
        // A diff of 5 shifts by 2 and one of -5 by -3, where plain division would truncate to -2.
        left += diff >= 0 ? diff / 2 : -((-diff + 1) / 2);
    }
    SetBounds(left, Top(), extent.cx, extent.cy);
}

void TLabel::Paint()
{
    TCanvas& canvas = *Canvas();
    const TRect client = ClientRect();
    if (!FTransparent) {
        canvas.Brush()->SetColor(Color());
        // The style must be set again, as the previous paint left this same canvas with bsClear.
        canvas.Brush()->SetStyle(bsSolid);
        canvas.FillRect(client);
    }
    canvas.Brush()->SetStyle(bsClear);
    const int textWidth = canvas.TextWidth(FCaption);
    int x = 0;
    if (FAlignment == taRightJustify) x = client.Width() - textWidth;
    // In a client area 65 wide, a text 45 wide starts at 10; when the width fits the text exactly,
    // the offset is 0.
    if (FAlignment == taCenter) x = (client.Width() - textWidth) / 2;
    canvas.TextOut(x, 0, FCaption);
}
