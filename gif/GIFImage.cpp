// TGIFImage: creation, published properties, the reset, the stored "Data" property and
// what completes a load. Reading is in GIFReader.cpp.
#include "gif/GIFImage.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/Filer.h"
#include "platform/core/Published.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ColorProperty.h"
#include "platform/graphics/GraphicBytes.h"
#include "platform/ui/WinControl.h"
#include "platform/ui/Window.h"
#include "timer/TimerEx.h"

namespace GIFImage {

namespace {

// Version can be read from a layout's point of view but never set or stored.
TPropInfo VersionProperty()
{
    TPropInfo p;
    p.Name = "Version";
    p.Set = [](TObject&, const TLayoutValue&, TComponent*) {
        throw ELayoutError("Property Version is read-only");
    };
    p.Get = [](const TObject& o) {
        return TLayoutValue::OfIdent(static_cast<const TGIFImage&>(o).Version() == gvGIF89a ? "gvGIF89a" : "gvGIF87a");
    };
    p.Stored = [](const TObject&) { return false; };
    return p;
}

// A new bitmap is black already; only other fills are drawn, so a large composite's memory
// is not written twice.
std::unique_ptr<TBitmap> FilledBitmap(int width, int height, bool monochrome, DWORD fill)
{
    auto bitmap = std::make_unique<TBitmap>();
    if (monochrome) bitmap->SetMonochrome(true);
    bitmap->SetSize(width, height);
    // Skips the fill for a bitmap that came out empty, since there is no area to paint.
    if (fill != BLACKNESS && !bitmap->Empty()) PatBlt(bitmap->Canvas()->Handle(), 0, 0, width, height, fill);
    return bitmap;
}

}  // namespace

// The returned reference is dropped on purpose: the call matters because the first one builds the
// class info.
void RegisterClasses() { TGIFImage::StaticClassInfo(); }

const TClassInfo& TGIFImage::StaticClassInfo()
{
    // The lambda runs once, on the first call, and every later call returns the same object. The
    // property table is therefore fixed from then on.
    static const TClassInfo info = [] {
        TClassInfo i("TGIFImage", &TGraphicControl::StaticClassInfo(),
                     [](TComponent* owner) { return new TGIFImage(owner); });
        i.Add(ColorProperty<TControl>("Color", &TControl::Color, &TControl::SetColor, clWindow));
        i.Add(BoolProperty<TGIFImage>("Animate", &TGIFImage::Animate, &TGIFImage::SetAnimate, false, Stored::Always));
        i.Add(BoolProperty<TGIFImage>("AutoSize", &TGIFImage::AutoSize, &TGIFImage::SetAutoSize, false,
                                      Stored::Always));
        i.Add(BoolProperty<TGIFImage>("Center", &TGIFImage::Center, &TGIFImage::SetCenter, false, Stored::Always));
        // A stored value would have no effect: SetCurrentFrame ignores every value while there are
        // no frames, and a load puts the frame back to 1.
        i.Add(IntProperty<TGIFImage, int32_t>("CurrentFrame", &TGIFImage::CurrentFrame, &TGIFImage::SetCurrentFrame,
                                              1, Stored::Never));
        i.Add(BoolProperty<TGIFImage>("DoubleBuffered", &TGIFImage::DoubleBuffered, &TGIFImage::SetDoubleBuffered,
                                      true));
        i.Add(BoolProperty<TGIFImage>("FirstImageOnly", &TGIFImage::FirstImageOnly, &TGIFImage::SetFirstImageOnly,
                                      false, Stored::Always));
        i.Add(BoolProperty<TGIFImage>("Loop", &TGIFImage::Loop, &TGIFImage::SetLoop, false, Stored::Always));
        i.Add(BoolProperty<TGIFImage>("Opaque", &TGIFImage::Opaque, &TGIFImage::SetOpaque, false, Stored::Always));
        i.Add(IntProperty<TGIFImage, int32_t>("Speed", &TGIFImage::Speed, &TGIFImage::SetSpeed, 100));
        i.Add(BoolProperty<TGIFImage>("Stretch", &TGIFImage::Stretch, &TGIFImage::SetStretch, false, Stored::Always));
        i.Add(BoolProperty<TGIFImage>("StretchRatio", &TGIFImage::StretchRatio, &TGIFImage::SetStretchRatio, false,
                                      Stored::Always));
        i.Add(BoolProperty<TGIFImage>("Tile", &TGIFImage::Tile, &TGIFImage::SetTile, false, Stored::Always));
        i.Add(BoolProperty<TGIFImage>("Threaded", &TGIFImage::Threaded, &TGIFImage::SetThreaded, true));
        i.Add(EnumProperty<TGIFImage, TThreadPriority>(
            "ThreadPriority", {"tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest", "tpTimeCritical"},
            &TGIFImage::ThreadPriority, &TGIFImage::SetThreadPriority, tpNormal));
        // Bound to this class's own SetVisible, which changes FVisible and leaves the base
        // control's visibility alone.
        i.Add(BoolProperty<TGIFImage>("Visible", &TGIFImage::Visible, &TGIFImage::SetVisible, true));
        i.Add(VersionProperty());
        i.Add(EventProperty<TGIFImage, TNotifyEvent>("OnChanging", &TGIFImage::OnChanging));
        i.Add(EventProperty<TGIFImage, TNotifyEvent>("OnChange", &TGIFImage::OnChange));
        i.Add(EventProperty<TGIFImage, TProgressEvent>("OnProgress", &TGIFImage::OnProgress));
        i.Add(EventProperty<TGIFImage, TNotifyEvent>("OnWrapAnimation", &TGIFImage::OnWrapAnimation));
        i.Add(EventProperty<TControl, TNotifyEvent>("OnClick", &TControl::OnClick));
        i.Add(EventProperty<TControl, TNotifyEvent>("OnDblClick", &TControl::OnDblClick));
        i.Add(EventProperty<TControl, TMouseEvent>("OnMouseDown", &TControl::OnMouseDown));
        i.Add(EventProperty<TControl, TMouseMoveEvent>("OnMouseMove", &TControl::OnMouseMove));
        i.Add(EventProperty<TControl, TMouseEvent>("OnMouseUp", &TControl::OnMouseUp));
        return i;
    }();
    return info;
}
const TClassInfo& TGIFImage::ClassInfo() const { return StaticClassInfo(); }

TGIFImage::TGIFImage(TComponent* owner)
    : TGraphicControl(owner),
      FDataStream(std::make_unique<TMemoryStream>()),
      FWorkStream(std::make_unique<TMemoryStream>()),
      FDecodingRows(std::make_unique<TMemoryStream>()),
      FDecodingMaskRows(std::make_unique<TMemoryStream>())
{
    SetBounds(Left(), Top(), 105, 105);
    // Starts out as not opaque because there is no picture yet; UpdateOpaque decides the flag
    // again on Clear and after a load.
    FControlStyle &= ~csOpaque;
    // A raw pointer, because passing this as owner puts the timer in the control's parts list,
    // which releases it. Deleting it here as well would release it twice.
    FAnimationTimer = new TTimerEx(this);
    FAnimationTimer->SetEnabled(false);
    // The handler captures this, so it must be detached before the control is gone; the destructor
    // does that.
    FAnimationTimer->SetOnTimer([this](TObject* sender) { AnimationTick(sender); });
}

TGIFImage::~TGIFImage()
{
    *FAlive = false;
    // Must come before the stream resets below, because ClearFrames dereferences both FDataStream
    // and FWorkStream.
    ClearFrames();
    // The parts list releases the timer after this destructor, when nothing of the control
    // but its component base is left: from here on, a tick must not reach it.
    FAnimationTimer->SetEnabled(false);
    FAnimationTimer->SetOnTimer(nullptr);
    FWorkStream.reset();
    FDataStream.reset();
    FFirstFrameCache.reset();
    FCompositeMask.reset();
    FCompositeImage.reset();
}

// The upper bound is the number of slots, not FFrameCount, so an unused slot gives null rather
// than an error. Frame 1 is FFrames[0]; n = 0 gives null. Callers have to test the result.
TGIFFrame* TGIFImage::Frames(int32_t n) const
{
    if (n < 1 || n > MaxFrames) return nullptr;
    return FFrames[static_cast<size_t>(n - 1)].get();
}

// Leaves the composites and the image size as they are: Clear drops the composites itself, and
// CompleteLoad replaces them.
void TGIFImage::ClearFrames()
{
    FEmpty = true;
    // Stopped before the frames go, so that no new step is started on frames being released.
    FAnimationTimer->SetEnabled(false);
    // Goes through every slot instead of stopping at FFrameCount, so the release does not depend
    // on the count being up to date.
    for (int32_t slot = MaxFrames; slot >= 1; --slot) FFrames[static_cast<size_t>(slot - 1)].reset();
    FDataStream->Clear();
    // Only rewound, not emptied, so bytes already placed in the work stream survive this reset.
    FWorkStream->SetPosition(0);
    FFrameCount = 0;
    // Names frame 1 even though no frame exists now. DrawFrame and DisposeFrame test FFrameCount
    // for 0 first, so this is harmless, and the next load begins its composition at frame 1.
    FCurrentFrame = 1;
    FLoopCount = 1;
    FIteration = 1;
    FFirstTick = true;
    FKeepOnProcessing = true;
    FColorBits = 0;
    FHasTransparency = false;
    // The cached copy belongs to the old frame 1; if kept, FirstFrameBitmap would go on returning
    // the previous picture.
    FFirstFrameCache.reset();
}

void TGIFImage::Clear()
{
    ClearFrames();
    FCompositeMask.reset();
    FCompositeImage.reset();
    // Runs after the reset because the decision depends on the picture, which is now gone.
    UpdateOpaque();
    Invalidate();
}

// Runs after the whole stream has been read and ImageWidth and ImageHeight are known.
void TGIFImage::CompleteLoad()
{
    // The old composite is freed before the new one is allocated, so the two never take up memory
    // together.
    FCompositeImage.reset();
    FCompositeImage = FilledBitmap(FImageWidth, FImageHeight, false, BLACKNESS);
    if (FAutoSize) SetBounds(Left(), Top(), FImageWidth, FImageHeight);
    FAnimated = FFrameCount > 1;
    FEmpty = false;
    UpdateOpaque();
    FCompositeMask.reset();
    // All white means nothing is drawn yet, which matches the black image made above. Without
    // transparency there is no mask, and DrawFrame and DisposeFrame then work on the image alone.
    if (FHasTransparency) FCompositeMask = FilledBitmap(FImageWidth, FImageHeight, true, WHITENESS);
    FAnimationTimer->SetInterval(1);
    Changing();
    // Needs the frame count, the composite image and the mask in place. ClearFrames set
    // FCurrentFrame to 1, so this composes the first frame onto the blank composite.
    DrawFrame();
    Changed();
    Invalidate();
    QueryParentPalette();
}

void TGIFImage::QueryParentPalette()
{
    // The message is posted, not sent, so the parent handles it later from its queue and not in
    // the middle of a load or a property change. A parent without a window is skipped.
    if (TWinControl* parent = Parent(); parent && parent->HandleAllocated())
        PostMessage(parent->Handle(), WM_QUERYNEWPALETTE, 0, 0);
}

TBitmap* TGIFImage::FirstFrameBitmap()
{
    if (FEmpty) return nullptr;
    if (!FFirstFrameCache) {
        TGIFFrame* first = Frames(1);
        if (!first || !first->Bitmap) return nullptr;
        auto copy = std::make_unique<TBitmap>();
        copy->Assign(first->Bitmap.get());
        // The cache is set only once the copy is complete; if Assign raises, it stays null and the
        // next call tries again.
        FFirstFrameCache = std::move(copy);
    }
    return FFirstFrameCache.get();
}

void TGIFImage::AssignTo(TPersistent* dest) const
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
        // The cache is part of the picture's state, not of what the control shows.
        TBitmap* first = const_cast<TGIFImage*>(this)->FirstFrameBitmap();
        // While the control is Empty, first is null, and the destination ends up empty.
        bitmap->Assign(first);
        return;
    }
    TGraphicControl::AssignTo(dest);
}

void TGIFImage::Assign(const TPersistent* source)
{
    if (!source) return Clear();
    if (const auto* other = dynamic_cast<const TGIFImage*>(source)) {
        if (other == this) return;
        if (other->Empty()) return Clear();
        // A copy: loading starts by emptying this control's own streams.
        TMemoryStream copy;
        copy.LoadFromStream(*other->FDataStream);
        // Only the GIF bytes are taken over, and the frames are decoded anew, so the two controls
        // share no bitmaps. Properties such as Stretch and Speed keep this control's values.
        LoadFromStream(copy);
        return;
    }
    TGraphicControl::Assign(source);
}

HPALETTE TGIFImage::GetPalette() const
{
    if (FEmpty || FFrameCount <= 0 || !FVisible) return TGraphicControl::GetPalette();
    // During a play CurrentFrame may name the slot after the last frame.
    const TGIFFrame* frame = FCurrentFrame <= FFrameCount ? Frames(FCurrentFrame) : nullptr;
    if (!frame || !frame->Bitmap) return TGraphicControl::GetPalette();
    return frame->Bitmap->Palette();
}

namespace {
// Called through a copy: a handler that releases the control releases the event it runs in.
void Fire(const TNotifyEvent& event, TObject* sender)
{
    if (!event) return;
    const TNotifyEvent handler = event;
    handler(sender);
}
}  // namespace

void TGIFImage::Changing() { Fire(OnChanging, this); }

void TGIFImage::Changed() { Fire(OnChange, this); }

void TGIFImage::DefineProperties(TFiler& filer)
{
    TGraphicControl::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "Data", [this](TStream& stream) { ReadData(stream); }, [this](TStream& stream) { WriteData(stream); },
        FDataStream->Size() > 0);
}

// Only stores the bytes; parsing waits for Loaded, when properties such as AutoSize have been read
// too. A length of zero or less leaves FDataStream as it was.
void TGIFImage::ReadData(TStream& stream)
{
    const int32_t length = ReadSizedBlockLength(stream);
    if (length <= 0) return;
    FDataStream->Clear();
    FDataStream->CopyFrom(stream, length);
}

// Writes the length and bytes that ReadData expects, so the two must change together. The GIF
// bytes are stored, not the decoded frames.
void TGIFImage::WriteData(TStream& stream)
{
    WriteSizedBlock(stream, FDataStream->Memory(), FDataStream->Size());
}

bool TGIFImage::InUse() const
{
    return TGraphicControl::InUse() || (FAnimationTimer && FAnimationTimer->InUse());
}

void TGIFImage::Loaded()
{
    TGraphicControl::Loaded();
    if (FDataStream->Size() > 0) LoadFromStream(*FDataStream);
}

void TGIFImage::SetAutoSize(bool value)
{
    if (value == FAutoSize) return;
    FAutoSize = value;
    // Switching the property off keeps the present bounds, and without a picture there is no size
    // to take; CompleteLoad applies it once one arrives.
    if (FAutoSize && !FEmpty) {
        SetBounds(Left(), Top(), FImageWidth, FImageHeight);
        Invalidate();
    }
}

// As in the setters below, an unchanged value returns before Invalidate, so assigning it again
// causes no repaint.
void TGIFImage::SetCenter(bool value)
{
    if (value == FCenter) return;
    FCenter = value;
    Invalidate();
}

void TGIFImage::SetOpaque(bool value)
{
    if (value == FOpaque) return;
    FOpaque = value;
    Invalidate();
}

void TGIFImage::SetStretch(bool value)
{
    if (value == FStretch) return;
    FStretch = value;
    Invalidate();
}

void TGIFImage::SetStretchRatio(bool value)
{
    if (value == FStretchRatio) return;
    FStretchRatio = value;
    Invalidate();
}

void TGIFImage::SetTile(bool value)
{
    if (value == FTile) return;
    FTile = value;
    Invalidate();
}

void TGIFImage::SetVisible(bool value)
{
    if (value == FVisible) return;
    FVisible = value;
    Invalidate();
    // GetPalette answers differently once FVisible changes, so the palette is asked for again, but
    // only when the parent's window has the focus.
    if (TWinControl* parent = Parent(); parent && parent->HandleAllocated() && GetFocus() == parent->Handle())
        QueryParentPalette();
}

void TGIFImage::SetCurrentFrame(int32_t value)
{
    // The range is checked against FFrameCount here, so a frame outside 1 to FFrameCount changes
    // nothing and fires no events.
    if (value == FCurrentFrame || FFrameCount == 0 || value < 1 || value > FFrameCount) return;
    Changing();
    // Must run while FCurrentFrame still names the old frame. Going from 2 to 3 undoes frame 2 as
    // its disposal asks, then composes frame 3 over the rest. If a play has left FCurrentFrame one
    // past the last frame, DisposeFrame does nothing.
    DisposeFrame(FCurrentFrame);
    FCurrentFrame = value;
    DrawFrame();
    // Shows the new frame before OnChange fires.
    Repaint();
    Changed();
}

// These four keep no copy in the control; the timer holds the values, so they need it to exist.
bool TGIFImage::Threaded() const { return FAnimationTimer->Threaded(); }
void TGIFImage::SetThreaded(bool value) { FAnimationTimer->SetThreaded(value); }
TThreadPriority TGIFImage::ThreadPriority() const { return FAnimationTimer->ThreadPriority(); }
void TGIFImage::SetThreadPriority(TThreadPriority value) { FAnimationTimer->SetThreadPriority(value); }

}  // namespace GIFImage
