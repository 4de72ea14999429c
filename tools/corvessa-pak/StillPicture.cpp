#include "tools/corvessa-pak/StillPicture.h"

#include <cmath>

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/core/LittleEndian.h"
#include "platform/files/FilePaths.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/Surface.h"
#include "tools/corvessa-pak/PictureScaler.h"

namespace corvessa_pak {

namespace {

constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr size_t PlaceableBytes = 22;

uint8_t* U8(char* p) { return reinterpret_cast<uint8_t*>(p); }
const uint8_t* U8(const char* p) { return reinterpret_cast<const uint8_t*>(p); }
uint16_t Word(const std::string& file, size_t offset) { return LoadLE16(U8(file.data() + offset)); }

std::string FileBytes(const std::string& path)
{
    TMemoryStream file;
    file.LoadFromFile(path);
    return std::string(file.Memory(), static_cast<size_t>(file.Size()));
}

// The picture drawn at its own size on black, as the show's window draws it.
std::unique_ptr<TBitmap> Drawn(const TPicture& picture)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(picture.Width(), picture.Height());
    bitmap->Canvas()->Draw(0, 0, picture.Graphic());
    return bitmap;
}

TRgbPixels RgbOf(const TSurface& surface)
{
    TRgbPixels rgb{{surface.Width(), surface.Height()}, {}};
    rgb.Bytes.reserve(static_cast<size_t>(surface.Width()) * surface.Height() * 3);
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) {
            const uint32_t color = surface.PixelColor(x, y);
            rgb.Bytes.push_back(static_cast<uint8_t>(color >> 16));
            rgb.Bytes.push_back(static_cast<uint8_t>(color >> 8));
            rgb.Bytes.push_back(static_cast<uint8_t>(color));
        }
    return rgb;
}

// 0x00RRGGBB pixels, the layout of a 32-bit surface.
std::vector<uint32_t> PixelsOf(const TRgbPixels& rgb)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(rgb.Size.cx) * rgb.Size.cy);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t{rgb.Bytes[3 * i]} << 16 | uint32_t{rgb.Bytes[3 * i + 1]} << 8 | rgb.Bytes[3 * i + 2];
    return pixels;
}

std::string BmpFile(const TRgbPixels& rgb)
{
    auto surface = std::make_unique<TSurface>(rgb.Size.cx, rgb.Size.cy, 32);
    const std::vector<uint32_t> pixels = PixelsOf(rgb);
    for (int y = 0; y < rgb.Size.cy; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(y) * rgb.Size.cx, rgb.Size.cx, surface->Pixels32(y));
    TBitmap bitmap;
    bitmap.AssignSurface(std::move(surface));
    TMemoryStream out;
    bitmap.SaveToStream(out);
    return std::string(out.Memory(), static_cast<size_t>(out.Size()));
}

// A placeable WMF is drawn at (box size in units) x 96 / (units per inch) pixels: more units
// to the inch draw it smaller. The header's checksum is the XOR of its first ten words.
std::string PlaceableWmfFittedTo(std::string file, TSize size, TSize box)
{
    const uint16_t unitsPerInch = Word(file, 14);
    const TSize target = FittedSize(size, box);
    const double shrink = std::max(static_cast<double>(size.cx) / target.cx, static_cast<double>(size.cy) / target.cy);
    // The smallest whole number of units per inch that brings both sides inside the box.
    auto pixels = [&](int units, uint32_t perInch) {
        return (int64_t{std::abs(units)} * 96 + perInch / 2) / perInch;
    };
    const int boxWidth = static_cast<int16_t>(Word(file, 10)) - static_cast<int16_t>(Word(file, 6));
    const int boxHeight = static_cast<int16_t>(Word(file, 12)) - static_cast<int16_t>(Word(file, 8));
    auto perInch = static_cast<uint32_t>(std::ceil(unitsPerInch * shrink));
    while (perInch <= 0xFFFF && (pixels(boxWidth, perInch) > box.cx || pixels(boxHeight, perInch) > box.cy)) ++perInch;
    if (perInch > 0xFFFF)
        throw Exception("cannot be made smaller: its header cannot hold " + std::to_string(perInch) + " units per inch");
    StoreLE16(U8(file.data() + 14), static_cast<uint16_t>(perInch));
    uint16_t checksum = 0;
    for (size_t i = 0; i < 10; ++i) checksum ^= Word(file, 2 * i);
    StoreLE16(U8(file.data() + 20), checksum);
    return file;
}

int32_t I32(const std::string& file, size_t offset) { return static_cast<int32_t>(LoadLE32(U8(file.data() + offset))); }
void SetI32(std::string& file, size_t offset, int64_t value)
{
    StoreLE32(U8(file.data() + offset), static_cast<uint32_t>(static_cast<int32_t>(value)));
}

// An EMF is drawn at the size of its header's frame (in 0.01 mm) at 96 dots per inch,
// showing the part of its recording device's pixels that the frame covers. A frame s times
// as large on a device with 1/s times as many pixels to the millimetre covers the same
// pixels, drawn s times as large. The device's pixels, not its millimetres, take the
// change: they are the larger numbers, so rounding them moves the picture least.
std::string EmfFittedTo(std::string file, TSize size, TSize box)
{
    constexpr size_t HeaderBytes = 88;
    if (file.size() < HeaderBytes) throw Exception("cannot be made smaller: its header is cut short");
    const int64_t frame[4] = {I32(file, 24), I32(file, 28), I32(file, 32), I32(file, 36)};
    if (frame[2] == frame[0] || frame[3] == frame[1])
        throw Exception("cannot be made smaller: its header gives no frame, so its size comes from its drawing");
    int64_t device[2] = {I32(file, 72), I32(file, 76)}, millimetres[2] = {I32(file, 80), I32(file, 84)};
    if (!(device[0] > 0 && device[1] > 0 && millimetres[0] > 0 && millimetres[1] > 0)) {
        // What a device that does not say its resolution counts as: a 96-dpi screen.
        device[0] = device[1] = 960;
        millimetres[0] = millimetres[1] = 254;
    }
    const TSize target = FittedSize(size, box);
    const auto pixels = [](int64_t hundredths) { return static_cast<int>(std::lround(std::abs(hundredths) * 96.0 / 2540)); };
    for (double scale = std::min(static_cast<double>(target.cx) / size.cx, static_cast<double>(target.cy) / size.cy);
         scale > 0; scale *= 0.999) {
        int64_t scaled[4];
        for (int i = 0; i < 4; ++i) scaled[i] = std::llround(static_cast<double>(frame[i]) * scale);
        if (pixels(scaled[2] - scaled[0]) > box.cx || pixels(scaled[3] - scaled[1]) > box.cy) continue;
        if (pixels(scaled[2] - scaled[0]) == 0 || pixels(scaled[3] - scaled[1]) == 0) break;
        // Per side, the scale the rounded frame really has.
        const double across = static_cast<double>(scaled[2] - scaled[0]) / static_cast<double>(frame[2] - frame[0]);
        const double down = static_cast<double>(scaled[3] - scaled[1]) / static_cast<double>(frame[3] - frame[1]);
        const double wide = std::round(static_cast<double>(device[0]) / across);
        const double high = std::round(static_cast<double>(device[1]) / down);
        if (wide > INT32_MAX || high > INT32_MAX) break;
        for (int i = 0; i < 4; ++i) SetI32(file, 24 + 4 * static_cast<size_t>(i), scaled[i]);
        SetI32(file, 72, static_cast<int64_t>(wide));
        SetI32(file, 76, static_cast<int64_t>(high));
        SetI32(file, 80, millimetres[0]);
        SetI32(file, 84, millimetres[1]);
        return file;
    }
    throw Exception("cannot be made smaller: its header cannot hold so small a frame");
}

// The mean difference of the colour channels of two 32-bit bitmaps of the same size.
double MeanDifference(const TBitmap& a, const TBitmap& b)
{
    const TSurface& x = *a.Surface();
    const TSurface& y = *b.Surface();
    double total = 0;
    for (int row = 0; row < x.Height(); ++row)
        for (int column = 0; column < x.Width(); ++column) {
            const uint32_t p = x.PixelColor(column, row), q = y.PixelColor(column, row);
            for (const int shift : {0, 8, 16}) total += std::abs(static_cast<int>(p >> shift & 0xFF) - static_cast<int>(q >> shift & 0xFF));
        }
    return total / (3.0 * x.Width() * x.Height());
}

// A drawing's own records may place it by physical units, which the header's change would
// not follow: the smaller file is kept only when it draws what the original, scaled, shows.
void CheckDrawsTheSame(const TPicture& original, const std::string& smaller, TSize box)
{
    TMemoryStream bytes;
    bytes.WriteBuffer(smaller.data(), static_cast<int32_t>(smaller.size()));
    bytes.SetPosition(0);
    TMetafile redrawn;
    redrawn.LoadFromStream(bytes);
    const TSize size{redrawn.Width(), redrawn.Height()};
    const TSize target = FittedSize({original.Width(), original.Height()}, box);
    if (size.cx > box.cx || size.cy > box.cy || std::abs(size.cx - target.cx) > 1 || std::abs(size.cy - target.cy) > 1)
        throw Exception("cannot be made smaller: changing its header does not change its size as expected");
    TBitmap expected, drawn;
    for (TBitmap* bitmap : {&expected, &drawn}) {
        bitmap->SetPixelFormat(pf32bit);
        bitmap->SetSize(size.cx, size.cy);
    }
    expected.Canvas()->StretchDraw({0, 0, size.cx, size.cy}, original.Graphic());
    drawn.Canvas()->Draw(0, 0, &redrawn);
    // Edges drawn small and edges scaled down differ a little; a drawing that did not follow
    // the header differs everywhere.
    constexpr double MostDifference = 12;
    if (MeanDifference(expected, drawn) > MostDifference)
        throw Exception("cannot be made smaller: its drawing is placed in physical units that a smaller header does "
                        "not change");
}

}  // namespace

TStillPicture::TStillPicture(const std::string& path)
    : FPath(path), FExtension(LowerCase(ExtractFileExt(path))),
      FPicture(std::make_unique<TPicture>())
{
    FPicture->LoadFromFile(path);
}

TStillPicture::~TStillPicture() = default;

TSize TStillPicture::Size() const { return {FPicture->Width(), FPicture->Height()}; }

std::string TStillPicture::FittedTo(TSize box) const
{
    if (FExtension == ".bmp" || FExtension == ".ico") {
        const std::unique_ptr<TBitmap> drawn = Drawn(*FPicture);
        const TRgbPixels fitted = FitPixels(RgbOf(*drawn->Surface()), box);
        if (FExtension == ".bmp") return BmpFile(fitted);
        const std::vector<uint32_t> pixels = PixelsOf(fitted);
        return OpaqueIconFile(fitted.Size, pixels.data());
    }
    if (FExtension == ".wmf" || FExtension == ".emf") {
        std::string file = FileBytes(FPath);
        if (file.size() >= PlaceableBytes && LoadLE32(U8(file.data())) == PlaceableKey)
            return PlaceableWmfFittedTo(std::move(file), Size(), box);
        if (FExtension == ".wmf")
            throw Exception("cannot be made smaller: a WMF without a placeable header takes its size from its drawing; "
                            "make it smaller where it was drawn");
        std::string smaller = EmfFittedTo(std::move(file), Size(), box);
        CheckDrawsTheSame(*FPicture, smaller, box);
        return smaller;
    }
    throw Exception("cannot be made smaller: not a kind of picture corvessa-pak scales");
}

std::string OpaqueIconFile(TSize size, const uint32_t* pixels)
{
    const auto width = static_cast<uint32_t>(size.cx), height = static_cast<uint32_t>(size.cy);
    const uint32_t maskStride = (width + 31) / 32 * 4;
    const uint32_t imageBytes = 40 + width * height * 4 + maskStride * height;
    std::string file(6 + 16 + imageBytes, '\0');
    char* p = file.data();
    StoreLE16(U8(p + 2), 1);  // an icon
    StoreLE16(U8(p + 4), 1);  // of one image
    p[6] = static_cast<char>(width >= 256 ? 0 : width);
    p[7] = static_cast<char>(height >= 256 ? 0 : height);
    StoreLE16(U8(p + 10), 1);   // planes
    StoreLE16(U8(p + 12), 32);  // bits per pixel
    StoreLE32(U8(p + 14), imageBytes);
    StoreLE32(U8(p + 18), 22);
    char* info = p + 22;
    StoreLE32(U8(info), 40);
    StoreLE32(U8(info + 4), width);
    StoreLE32(U8(info + 8), height * 2);  // the image and its mask
    StoreLE16(U8(info + 12), 1);
    StoreLE16(U8(info + 14), 32);
    StoreLE32(U8(info + 20), width * height * 4 + maskStride * height);
    char* row = info + 40;
    for (uint32_t y = height; y-- > 0;) {  // bottom-up
        for (uint32_t x = 0; x < width; ++x) StoreLE32(U8(row + 4 * x), pixels[static_cast<size_t>(y) * width + x] | 0xFF000000u);
        row += 4 * width;
    }
    // The AND mask stays zero: every pixel shows.
    return file;
}

}  // namespace corvessa_pak
