/*
 * Keeps one icon picture as a colour bitmap with an optional AND mask or alpha plane, next to the
 * bytes of the file it came from. Loading and assigning build the complete new contents first and
 * hand them to Hold, which replaces all four fields together and then calls Changed. Drawing
 * chooses its method by which of the planes is present. Saving writes the kept bytes and never
 * looks at the bitmaps.
 */
#include "platform/graphics/Icon.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/Exception.h"
#include "platform/files/Stream.h"
#include "platform/graphics/AlphaBlit.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/IcoFormat.h"

namespace {
std::unique_ptr<TBitmap> BitmapOf(std::unique_ptr<TSurface> surface)
{
    // An image without a mask arrives as null and must stay null, since Draw tells the cases apart
    // by that.
    if (!surface) return nullptr;
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->AssignSurface(std::move(surface));
    return bitmap;
}

std::unique_ptr<TBitmap> CopyOf(const TBitmap* bitmap)
{
    if (!bitmap) return nullptr;
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(bitmap);
    return copy;
}
}  // namespace

const TClassInfo& TIcon::StaticClassInfo()
{
    static const TClassInfo info("TIcon", &TGraphic::StaticClassInfo());
    return info;
}
const TClassInfo& TIcon::ClassInfo() const { return StaticClassInfo(); }

TIcon::TIcon() = default;
TIcon::~TIcon() = default;

int TIcon::Width() const { return FImage ? FImage->Width() : 0; }
int TIcon::Height() const { return FImage ? FImage->Height() : 0; }
bool TIcon::Empty() const { return !FImage || FImage->Empty(); }

void TIcon::SetWidth(int) { throw EInvalidOperation("Cannot change the size of an icon"); }
void TIcon::SetHeight(int) { throw EInvalidOperation("Cannot change the size of an icon"); }

void TIcon::Hold(std::string data, std::unique_ptr<TBitmap> image, std::unique_ptr<TBitmap> mask,
                 std::vector<uint8_t> alpha)
{
    FData = std::move(data);
    FImage = std::move(image);
    FMask = std::move(mask);
    FAlpha = std::move(alpha);
    Changed();
}

void TIcon::Draw(TCanvas& canvas, const TRect& rect) const
{
    HDC dest = canvas.Handle();
    if (!dest || Empty()) return;
    if (!FAlpha.empty()) return AlphaBlit(dest, rect, *FImage->Surface(), FAlpha);

    // This mode drops surplus rows and columns when shrinking instead of combining them, which
    // would mix neighbouring colours or mask bits. The canvas's own mode is put back at the end.
    const int mode = SetStretchBltMode(dest, COLORONCOLOR);
    const auto copy = [&](const TBitmap& source, DWORD rop) {
        StretchBlt(dest, rect.Left, rect.Top, rect.Width(), rect.Height(), source.Canvas()->Handle(), 0, 0,
                   source.Width(), source.Height(), rop);
    };
    if (FMask) {
        // The mask's 0 bits become black and clear the canvas there; its 1 bits become white
        // and keep it.
        const COLORREF text = SetTextColor(dest, RGB(0, 0, 0));
        const COLORREF back = SetBkColor(dest, RGB(255, 255, 255));
        copy(*FMask, SRCAND);
        SetTextColor(dest, text);
        SetBkColor(dest, back);
        // Where the mask cleared the canvas, XOR with black gives the image's colour. Where it
        // kept the canvas, black image pixels leave it alone and others invert bits of it.
        copy(*FImage, SRCINVERT);
    } else {
        copy(*FImage, SRCCOPY);
    }
    SetStretchBltMode(dest, mode);
}

void TIcon::LoadFromStream(TStream& stream)
{
    // Both steps can raise, so they run before Hold touches the current picture. The bytes are
    // moved only after decoding has read them.
    std::string data = ReadIconFile(stream);
    TIconImage icon = DecodeIcon(data);
    Hold(std::move(data), BitmapOf(std::move(icon.Image)), BitmapOf(std::move(icon.Mask)), std::move(icon.Alpha));
}

void TIcon::SaveToStream(TStream& stream) const
{
    if (!FData.empty()) stream.WriteBuffer(FData.data(), static_cast<int32_t>(FData.size()));
}

std::unique_ptr<TGraphic> TIcon::Clone() const
{
    auto copy = std::make_unique<TIcon>();
    copy->Assign(this);
    return copy;
}

void TIcon::Assign(const TPersistent* source)
{
    // With every field empty, Empty is true, the size is 0 by 0 and SaveToStream writes nothing.
    if (!source) return Hold({}, nullptr, nullptr, {});
    const auto* other = dynamic_cast<const TIcon*>(source);
    if (!other) return TGraphic::Assign(source);
    if (other == this) return;
    Hold(other->FData, CopyOf(other->FImage.get()), CopyOf(other->FMask.get()), other->FAlpha);
}
