/*
 * Keeps a metafile's bytes, the drawing made from them and a bitmap rendered from that drawing.
 * Streams and layouts both come in through Load, which replaces all three together; a new width or
 * height renders the bitmap again from the kept bytes and drawing. Size and emptiness are read
 * from the bitmap, and painting only scales it.
 */
#include "platform/graphics/Metafile.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/Exception.h"
#include "platform/files/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicBytes.h"
#include "platform/graphics/Surface.h"

const TClassInfo& TMetafile::StaticClassInfo()
{
    static const TClassInfo info("TMetafile", &TGraphic::StaticClassInfo());
    return info;
}
const TClassInfo& TMetafile::ClassInfo() const { return StaticClassInfo(); }

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;

int TMetafile::Width() const { return FBitmap ? FBitmap->Width() : 0; }
int TMetafile::Height() const { return FBitmap ? FBitmap->Height() : 0; }
bool TMetafile::Empty() const { return !FBitmap; }

void TMetafile::Render(int width, int height)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->AssignSurface(RenderMetafileDrawing(FData, FDrawing, width, height));
    FBitmap = std::move(bitmap);
}

// The height stays as it is, so a 200 x 100 picture set to width 400 becomes 400 x 100. An empty
// metafile ignores any width, even a negative one, because that test comes first.
void TMetafile::SetWidth(int width)
{
    if (Empty() || width == Width()) return;
    if (width <= 0) throw EInvalidOperation("Invalid metafile size");
    Render(width, Height());
    Changed();
}

void TMetafile::SetHeight(int height)
{
    if (Empty() || height == Height()) return;
    if (height <= 0) throw EInvalidOperation("Invalid metafile size");
    Render(Width(), height);
    Changed();
}

void TMetafile::Draw(TCanvas& canvas, const TRect& rect) const
{
    if (FBitmap) FBitmap->Draw(canvas, rect);
}

void TMetafile::LoadFromStream(TStream& stream) { Load(ReadRemainingBytes(stream)); }

void TMetafile::Load(std::string data)
{
    // Whatever can refuse the file runs on locals, before the first member changes, so a failed
    // load leaves the old picture whole.
    TMetafileDrawing drawing = MakeMetafileDrawing(data);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->AssignSurface(RenderMetafileDrawing(data, drawing, drawing.Width, drawing.Height));
    FData = std::move(data);
    FDrawing = std::move(drawing);
    FBitmap = std::move(bitmap);
    Changed();
}

void TMetafile::SaveToStream(TStream& stream) const
{
    if (!FData.empty()) stream.WriteBuffer(FData.data(), static_cast<int32_t>(FData.size()));
}

std::unique_ptr<TGraphic> TMetafile::Clone() const
{
    auto copy = std::make_unique<TMetafile>();
    copy->Assign(this);
    return copy;
}

void TMetafile::Assign(const TPersistent* source)
{
    if (!source) {
        FData.clear();
        FDrawing = {};
        FBitmap.reset();
        Changed();
        return;
    }
    const auto* other = dynamic_cast<const TMetafile*>(source);
    if (!other) return TGraphic::Assign(source);
    if (other == this) return;
    // The bitmap is copied, not rendered anew, so a size set on the source carries over.
    std::unique_ptr<TBitmap> bitmap;
    if (other->FBitmap) {
        bitmap = std::make_unique<TBitmap>();
        bitmap->Assign(other->FBitmap.get());
    }
    FData = other->FData;
    FDrawing = other->FDrawing;
    FBitmap = std::move(bitmap);
    Changed();
}

void TMetafile::ReadData(TStream& stream)
{
    std::string data = ReadSizedBlock(stream);
    // An empty metafile is written as an empty block, so reading one back empties this one.
    if (data.empty()) return Assign(nullptr);
    Load(std::move(data));
}

void TMetafile::WriteData(TStream& stream) const { WriteSizedBlock(stream, FData); }
