/*
 * Shows a picture and keeps the control's size and surface in step with it. Changes to the picture
 * or to AutoSize lead to PictureChanged, which may resize the control and then requests a repaint;
 * Center and Stretch affect just the drawing, so they request the repaint alone. Paint asks
 * DestRect where the picture goes.
 */
#include "platform/ui/Image.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/Published.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Picture.h"

const TClassInfo& TImage::StaticClassInfo()
{
    static const TClassInfo info = [] {
        TClassInfo i("TImage", &TGraphicControl::StaticClassInfo(), [](TComponent* owner) { return new TImage(owner); });
        i.Add(BoolProperty<TImage>("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize, false));
        i.Add(BoolProperty<TImage>("Center", &TImage::Center, &TImage::SetCenter, false));
        i.Add(ObjectProperty<TImage, TPicture>("Picture", &TImage::Picture));
        i.Add(BoolProperty<TImage>("Stretch", &TImage::Stretch, &TImage::SetStretch, false));
        i.Add(BoolProperty<TControl>("Visible", &TControl::Visible, &TControl::SetVisible, true));
        PublishMouseEvents(i);
        return i;
    }();
    return info;
}
const TClassInfo& TImage::ClassInfo() const { return StaticClassInfo(); }

TImage::TImage(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TPicture>())
{
    SetBounds(0, 0, 105, 105);
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
}

TImage::~TImage() = default;

void TImage::SetAutoSize(bool value)
{
    if (value == FAutoSize) return;
    FAutoSize = value;
    PictureChanged();
}

void TImage::SetCenter(bool value)
{
    if (value == FCenter) return;
    FCenter = value;
    Invalidate();
}

void TImage::SetStretch(bool value)
{
    if (value == FStretch) return;
    FStretch = value;
    Invalidate();
}

void TImage::Loaded()
{
    TGraphicControl::Loaded();
    // PictureChanged returns early during loading, so what it skipped then is made up for here.
    PictureChanged();
}

void TImage::PictureChanged()
{
    if (IsLoading()) return;
    // A picture with a zero width or height leaves the bounds alone, so the control does not
    // collapse.
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
    Invalidate();
}

TRect TImage::DestRect() const
{
    const int w = FPicture->Width(), h = FPicture->Height();
    if (FStretch) return ClientRect();
    // Stretch has already won over Center here. A picture 45 wide in a control 105 wide starts at
    // 30; one 205 wide starts at -50.
    if (FCenter) return Bounds((Width() - w) / 2, (Height() - h) / 2, w, h);
    return Rect(0, 0, w, h);
}

void TImage::Paint()
{
    if (!FPicture->Graphic() || FPicture->Graphic()->Empty()) return;
    Canvas()->StretchDraw(DestRect(), FPicture->Graphic());
}
