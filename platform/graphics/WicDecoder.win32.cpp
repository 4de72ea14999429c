/*
 * Decodes the first frame of a picture in memory into a TSurface. The bytes pass through a WIC
 * stream, decoder and frame, then a format converter whose output is copied straight into the
 * surface's rows. A palette picture then gets its colour table and is done, while a 32-bit one
 * takes another pass that clears the top byte, after saving it when alpha is wanted.
 */
#include "platform/graphics/WicDecoder.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <string>

#include "platform/core/Exception.h"
#include "platform/core/MemoryBudget.h"
#include "platform/graphics/ComScope.h"

using Microsoft::WRL::ComPtr;

namespace {

// Called like a function on each HRESULT: success codes pass, E_OUTOFMEMORY becomes EOutOfMemory,
// and the rest become EInvalidGraphic with the caller's text in front.
class TWicFailure {
public:
    explicit TWicFailure(std::string failure) : FFailure(std::move(failure)) {}
    void operator()(HRESULT result) const
    {
        if (SUCCEEDED(result)) return;
        if (result == E_OUTOFMEMORY) throw EOutOfMemory("Out of memory");
        // The code part of WIC's HRESULT, in decimal as libjpeg numbers its messages.
        throw EInvalidGraphic(FFailure + " #" + std::to_string(HRESULT_CODE(result)));
    }

private:
    std::string FFailure;
};

// With a palette, pixels are matched to its entries without dithering. The callers pass none for
// the 32-bit formats, which need no palette.
ComPtr<IWICBitmapSource> Converted(IWICImagingFactory& factory, IWICBitmapSource& source, REFWICPixelFormatGUID format,
                                   IWICPalette* palette, const TWicFailure& check)
{
    ComPtr<IWICFormatConverter> converter;
    check(factory.CreateFormatConverter(&converter));
    check(converter->Initialize(&source, format, WICBitmapDitherTypeNone, palette, 0,
                                palette ? WICBitmapPaletteTypeCustom : WICBitmapPaletteTypeMedianCut));
    return converter;
}

// One call fills all the rows, which works because the surface keeps them top-down in a single
// block, Stride() bytes apart.
void CopyRows(IWICBitmapSource& source, TSurface& surface, const TWicFailure& check)
{
    const UINT stride = static_cast<UINT>(surface.Stride());
    const UINT bytes = stride * static_cast<UINT>(surface.Height());
    check(source.CopyPixels(nullptr, stride, bytes, surface.ScanLine(0)));
}

}  // namespace

TWicPicture DecodeWithWic(const void* data, size_t size, TWicOutput output, const std::string& failure)
{
    const TWicFailure check(failure);
    // The stream takes its length as a 32-bit DWORD, so a longer block is refused as a bad image,
    // "#12128" in the message.
    if (size > UINT32_MAX) check(WINCODEC_ERR_BADIMAGE);
    // Declared ahead of the ComPtrs, so it is destroyed after they have released their objects.
    TComScope com;
    ComPtr<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)));
    ComPtr<IWICStream> stream;
    check(factory->CreateStream(&stream));
    check(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), static_cast<DWORD>(size)));
    ComPtr<IWICBitmapDecoder> decoder;
    check(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder));
    ComPtr<IWICBitmapFrameDecode> frame;
    check(decoder->GetFrame(0, &frame));
    UINT width = 0, height = 0;
    check(frame->GetSize(&width, &height));
    // Multiplied in 64 bits, as 70000 x 70000 would wrap in a UINT.
    const uint64_t pixels = uint64_t{width} * height;
    ReserveCheck(pixels * (output == TWicOutput::Palette256 ? 5 : output == TWicOutput::WithAlpha ? 9 : 4),
                 "decoded picture");

    TWicPicture picture;
    if (output == TWicOutput::Palette256) {
        ComPtr<IWICPalette> palette;
        check(factory->CreatePalette(&palette));
        check(palette->InitializeFromBitmap(frame.Get(), 256, FALSE));
        ComPtr<IWICBitmapSource> indexed =
            Converted(*factory.Get(), *frame.Get(), GUID_WICPixelFormat8bppIndexed, palette.Get(), check);
        picture.Image = std::make_unique<TSurface>(static_cast<int>(width), static_cast<int>(height), 8);
        CopyRows(*indexed.Get(), *picture.Image, check);
        UINT count = 0;
        WICColor colours[256];
        check(palette->GetColors(256, colours, &count));
        std::vector<uint32_t> table;
        // WICColor carries alpha in its top byte, which the table's 0x00RRGGBB entries leave 0.
        for (UINT i = 0; i < count; ++i) table.push_back(colours[i] & 0xFFFFFF);
        picture.Image->SetColors(table);
        return picture;
    }
    const bool alpha = output == TWicOutput::WithAlpha;
    ComPtr<IWICBitmapSource> rgb =
        Converted(*factory.Get(), *frame.Get(), alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat32bppBGR,
                  nullptr, check);
    picture.Image = std::make_unique<TSurface>(static_cast<int>(width), static_cast<int>(height), 32);
    CopyRows(*rgb.Get(), *picture.Image, check);
    if (alpha) picture.Alpha.resize(pixels);
    for (int y = 0; y < picture.Image->Height(); ++y) {
        uint32_t* row = picture.Image->Pixels32(y);
        for (int x = 0; x < picture.Image->Width(); ++x) {
            // Alpha has to be saved before the mask below wipes it: 0x80FF0000 gives alpha 128 and
            // pixel 0xFF0000.
            if (alpha) picture.Alpha[static_cast<size_t>(y) * width + static_cast<size_t>(x)] = static_cast<uint8_t>(row[x] >> 24);
            row[x] &= 0xFFFFFF;
        }
    }
    return picture;
}
