/*
 * Writes the pixels as a PNG through WIC. They are first copied into one four-channel buffer; then
 * a stream, an encoder and a single frame are set up, each resting on the one before. The frame
 * must be committed before the encoder, whose commit completes the file. Failed COM results pass
 * through check and become EWriteError.
 */
#include "platform/graphics/PngEncoder.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <vector>

#include "platform/core/Exception.h"
#include "platform/graphics/ComScope.h"

using Microsoft::WRL::ComPtr;

void WritePngFile(const std::string& hostPath, int width, int height, const uint8_t* pixels, bool alpha)
{
    const auto check = [&](HRESULT result) {
        if (FAILED(result)) throw EWriteError("Cannot write " + hostPath);
    };
    // WIC takes four channels the other way round: blue, green, red, alpha.
    const size_t stride = static_cast<size_t>(width) * 4;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t step = alpha ? 4 : 3;
    std::vector<uint8_t> bgra(stride * static_cast<size_t>(height));
    // RGB 10, 20, 30 becomes 30, 20, 10, 255: without alpha the pixel is made opaque.
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* from = pixels + i * step;
        uint8_t* to = bgra.data() + i * 4;
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
        to[3] = alpha ? from[3] : 255;
    }
    // Declared before the COM pointers so that it is destroyed after them, once they have released
    // their interfaces.
    TComScope com;
    ComPtr<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)));
    ComPtr<IWICStream> stream;
    check(factory->CreateStream(&stream));
    // Given -1 as the length, the first call returns the size including the terminating null, and
    // the second fills a buffer of that size. The path is read in the system's ANSI code page.
    std::wstring path(MultiByteToWideChar(CP_ACP, 0, hostPath.c_str(), -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, hostPath.c_str(), -1, path.data(), static_cast<int>(path.size()));
    check(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE));
    ComPtr<IWICBitmapEncoder> encoder;
    check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder));
    check(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache));
    ComPtr<IWICBitmapFrameEncode> frame;
    check(encoder->CreateNewFrame(&frame, nullptr));
    check(frame->Initialize(nullptr));
    check(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)));
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    check(frame->SetPixelFormat(&format));
    // SetPixelFormat may replace the requested format with the closest one the encoder supports.
    // The buffer would then be misread, so this counts as a failure.
    if (format != GUID_WICPixelFormat32bppBGRA) check(WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT);
    check(frame->WritePixels(static_cast<UINT>(height), static_cast<UINT>(stride), static_cast<UINT>(bgra.size()),
                             bgra.data()));
    check(frame->Commit());
    check(encoder->Commit());
}
