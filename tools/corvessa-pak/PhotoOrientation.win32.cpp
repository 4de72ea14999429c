#include "tools/corvessa-pak/PhotoOrientation.h"

#include <windows.h>
#include <propidl.h>
#include <wincodec.h>
#include <wrl/client.h>

// The Windows build reads the orientation through WIC's metadata reader, the system's own
// EXIF service. Writing EXIF data is left to the Linux build's libexif (WithNormalOrientation
// serves only the turning of pictures, which the Windows build leaves out).

using Microsoft::WRL::ComPtr;

namespace corvessa_pak {

TOrientation ReadOrientation(const std::string& jpeg)
{
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    TOrientation orientation = TOrientation::Normal;
    {
        ComPtr<IWICImagingFactory> factory;
        ComPtr<IWICStream> stream;
        ComPtr<IWICBitmapDecoder> decoder;
        ComPtr<IWICBitmapFrameDecode> frame;
        ComPtr<IWICMetadataQueryReader> reader;
        PROPVARIANT value;
        PropVariantInit(&value);
        if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) &&
            SUCCEEDED(factory->CreateStream(&stream)) &&
            SUCCEEDED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(jpeg.data())),
                                                   static_cast<DWORD>(jpeg.size()))) &&
            SUCCEEDED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
            SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetMetadataQueryReader(&reader)) &&
            SUCCEEDED(reader->GetMetadataByName(L"/app1/ifd/{ushort=274}", &value)) && value.vt == VT_UI2 &&
            value.uiVal >= 1 && value.uiVal <= 8)
            orientation = static_cast<TOrientation>(value.uiVal);
        PropVariantClear(&value);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return orientation;
}

std::string OrientationText(TOrientation orientation)
{
    switch (orientation) {
    case TOrientation::Normal: return "normal";
    case TOrientation::Mirrored: return "mirrored: flip left to right";
    case TOrientation::UpsideDown: return "upside down: turn 180°";
    case TOrientation::UpsideDownMirrored: return "mirrored upside down: flip top to bottom";
    case TOrientation::OnItsSideMirrored: return "on its side, mirrored: turn 90° clockwise and flip left to right";
    case TOrientation::TurnedLeft: return "on its side: turn 90° clockwise";
    case TOrientation::OnItsOtherSideMirrored: return "on its side, mirrored: turn 90° anticlockwise and flip left to right";
    case TOrientation::TurnedRight: return "on its side: turn 90° anticlockwise";
    }
    return "normal";
}

std::string OrientationName(TOrientation orientation)
{
    switch (orientation) {
    case TOrientation::Normal: return "normal";
    case TOrientation::Mirrored: return "mirrored";
    case TOrientation::UpsideDown: return "rotate-180";
    case TOrientation::UpsideDownMirrored: return "flip";
    case TOrientation::OnItsSideMirrored: return "transpose";
    case TOrientation::TurnedLeft: return "rotate-90";
    case TOrientation::OnItsOtherSideMirrored: return "transverse";
    case TOrientation::TurnedRight: return "rotate-270";
    }
    return "normal";
}

}  // namespace corvessa_pak
