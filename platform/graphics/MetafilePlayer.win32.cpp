#include "platform/graphics/MetafilePlayer.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Exception.h"
#include "platform/core/LittleEndian.h"
#include "platform/core/MemoryBudget.h"
#include "platform/win32/GdiHandles.h"

namespace {

// WMF: an optional placeable header of 22 bytes (u32 key, u16 handle, i16 left, top, right,
// bottom, u16 units per inch, u32 reserved, u16 checksum), then the 18-byte metafile header
// (u16 type 1 or 2, u16 header words 9, ...), then records of u32 size in words, u16
// function, parameters, up to the record of function 0.
constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr size_t PlaceableBytes = 22;
constexpr size_t WmfHeaderBytes = 18;
// EMF: records of u32 type and u32 size; the first is the header (type 1, at least 88
// bytes) with the bounds at 8, the frame (0.01 mm) at 24, the signature at 40 and the
// recording device's pixels and millimetres at 72 and 80.
constexpr uint32_t EmfSignature = 0x464D4520;
constexpr size_t EmfHeaderBytes = 88;

[[noreturn]] void Invalid() { throw EInvalidGraphic("Metafile is not valid"); }

uint16_t U16(const std::string& s, size_t at) { return LoadLE16(reinterpret_cast<const uint8_t*>(s.data() + at)); }
int16_t I16(const std::string& s, size_t at) { return static_cast<int16_t>(U16(s, at)); }
uint32_t U32(const std::string& s, size_t at) { return LoadLE32(reinterpret_cast<const uint8_t*>(s.data() + at)); }
int32_t I32(const std::string& s, size_t at) { return static_cast<int32_t>(U32(s, at)); }

int Pixels(double value)
{
    const double pixels = std::round(std::abs(value));
    if (pixels > (1 << 30)) throw EOutOfMemory("Out of memory");
    return static_cast<int>(pixels);
}

struct TMetaFileRelease {
    void operator()(HMETAFILE m) const { DeleteMetaFile(m); }
};
struct TEnhMetaFileRelease {
    void operator()(HENHMETAFILE m) const { DeleteEnhMetaFile(m); }
};
using TOwnedMetaFile = std::unique_ptr<std::remove_pointer_t<HMETAFILE>, TMetaFileRelease>;
using TOwnedEnhMetaFile = std::unique_ptr<std::remove_pointer_t<HENHMETAFILE>, TEnhMetaFileRelease>;

bool SetsMapping(uint16_t function)
{
    switch (function) {
    case 0x0103: case 0x020B: case 0x020C: case 0x020D: case 0x020E: case 0x020F: case 0x0211: case 0x0410:
    case 0x0412: return true;
    default: return false;
    }
}

// Records that put something on the page.
bool Draws(uint16_t function)
{
    static constexpr uint16_t drawing[] = {
        0x0213, 0x0325, 0x0324, 0x0538, 0x041B, 0x061C, 0x0418, 0x0817, 0x081A, 0x0830, 0x0521, 0x0A32,
        0x061D, 0x0922, 0x0B23, 0x0940, 0x0B41, 0x0F43, 0x0D33, 0x041F, 0x0419, 0x0548, 0x0228, 0x0429,
        0x012B, 0x012A};
    return std::find(std::begin(drawing), std::end(drawing), function) != std::end(drawing);
}

// What a walk over a WMF's records finds.
struct TWmfLayout {
    size_t Header = 0;  // where the metafile header starts: after the placeable header
    bool Placeable = false;
    int Box[4] = {};
    int UnitsPerInch = 0;
    bool HasWindow = false;
    int WindowX = 0, WindowY = 0, WindowWidth = 0, WindowHeight = 0;
};

void TrackWindow(TWmfLayout& layout, const std::string& file, size_t at, uint16_t function, uint32_t params)
{
    const auto param = [&](uint32_t i) { return I16(file, at + 6 + 2 * i); };
    if (function == 0x020B && params >= 2) {  // SETWINDOWORG
        layout.WindowY = param(0);
        layout.WindowX = param(1);
    } else if (function == 0x020C && params >= 2) {  // SETWINDOWEXT
        layout.WindowHeight = param(0);
        layout.WindowWidth = param(1);
        layout.HasWindow = true;
    } else if (function == 0x020F && params >= 2) {  // OFFSETWINDOWORG
        layout.WindowY += param(0);
        layout.WindowX += param(1);
    } else if (function == 0x0410 && params >= 4 && param(0) != 0 && param(2) != 0) {  // SCALEWINDOWEXT
        layout.WindowHeight = layout.WindowHeight * param(1) / param(0);
        layout.WindowWidth = layout.WindowWidth * param(3) / param(2);
    }
}

// Checks that every record lies inside the file and that the end record comes, and notes
// the window set before the first drawing record.
TWmfLayout WalkWmf(const std::string& file)
{
    TWmfLayout layout;
    if (file.size() >= PlaceableBytes && U32(file, 0) == PlaceableKey) {
        layout.Placeable = true;
        for (int i = 0; i < 4; ++i) layout.Box[i] = I16(file, 6 + 2 * static_cast<size_t>(i));
        layout.UnitsPerInch = U16(file, 14);
        if (layout.UnitsPerInch == 0) Invalid();
        layout.Header = PlaceableBytes;
    }
    if (file.size() < layout.Header + WmfHeaderBytes) Invalid();
    const uint16_t type = U16(file, layout.Header);
    if ((type != 1 && type != 2) || U16(file, layout.Header + 2) != WmfHeaderBytes / 2) Invalid();
    size_t at = layout.Header + WmfHeaderBytes;
    bool drawn = false;
    while (file.size() - at >= 6) {
        const uint32_t words = U32(file, at);
        const uint16_t function = U16(file, at + 4);
        if (words < 3 || words > (file.size() - at) / 2) Invalid();
        if (function == 0) return layout;
        if (!drawn && SetsMapping(function))
            TrackWindow(layout, file, at, function, words - 3);
        else if (Draws(function))
            drawn = true;
        at += size_t{words} * 2;
    }
    Invalid();
}

TOwnedMetaFile WmfHandle(const std::string& file, const TWmfLayout& layout)
{
    TOwnedMetaFile handle(SetMetaFileBitsEx(static_cast<UINT>(file.size() - layout.Header),
                                            reinterpret_cast<const BYTE*>(file.data() + layout.Header)));
    if (!handle) Invalid();
    return handle;
}

// Where the records draw, in their own units: played once into a recording that keeps the
// bounds of everything drawn.
RECT DrawnBounds(const std::string& file, const TWmfLayout& layout)
{
    TOwnedMetaFile wmf = WmfHandle(file, layout);
    HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    if (!recorder) throw EOutOfResources("Out of system resources");
    PlayMetaFile(recorder, wmf.get());
    TOwnedEnhMetaFile recorded(CloseEnhMetaFile(recorder));
    ENHMETAHEADER header{};
    if (!recorded || !GetEnhMetaFileHeader(recorded.get(), sizeof header, &header)) Invalid();
    const RECTL& b = header.rclBounds;
    // Bounds are inclusive; right of the left edge means something was drawn.
    if (b.right < b.left || b.bottom < b.top) Invalid();
    return RECT{b.left, b.top, b.right + 1, b.bottom + 1};
}

TSize WmfSize(const std::string& file)
{
    const TWmfLayout layout = WalkWmf(file);
    if (layout.Placeable)
        return {Pixels((layout.Box[2] - layout.Box[0]) * 96.0 / layout.UnitsPerInch),
                Pixels((layout.Box[3] - layout.Box[1]) * 96.0 / layout.UnitsPerInch)};
    if (layout.HasWindow) return {std::abs(layout.WindowWidth), std::abs(layout.WindowHeight)};
    const RECT b = DrawnBounds(file, layout);
    return {b.right - b.left, b.bottom - b.top};
}

void PlayWmf(const std::string& file, HDC dc, int width, int height)
{
    const TWmfLayout layout = WalkWmf(file);
    SetMapMode(dc, MM_ANISOTROPIC);
    // The records' own window, set before they draw, replaces this one.
    if (layout.Placeable) {
        SetWindowOrgEx(dc, layout.Box[0], layout.Box[1], nullptr);
        SetWindowExtEx(dc, layout.Box[2] - layout.Box[0], layout.Box[3] - layout.Box[1], nullptr);
    } else if (layout.HasWindow) {
        SetWindowOrgEx(dc, layout.WindowX, layout.WindowY, nullptr);
        SetWindowExtEx(dc, layout.WindowWidth, layout.WindowHeight, nullptr);
    } else {
        const RECT b = DrawnBounds(file, layout);
        SetWindowOrgEx(dc, b.left, b.top, nullptr);
        SetWindowExtEx(dc, b.right - b.left, b.bottom - b.top, nullptr);
    }
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetViewportExtEx(dc, width, height, nullptr);
    TOwnedMetaFile wmf = WmfHandle(file, layout);
    if (!PlayMetaFile(dc, wmf.get())) Invalid();
}

// The file with its frame in place: a writer that left it empty gets its bounds, converted
// from the recording device's pixels.
std::string EmfWithFrame(const std::string& file)
{
    if (file.size() < EmfHeaderBytes || U32(file, 4) < EmfHeaderBytes) Invalid();
    std::string fixed = file;
    if (I32(file, 24) != I32(file, 32) && I32(file, 28) != I32(file, 36)) return fixed;
    double pixelsWide = I32(file, 72), pixelsHigh = I32(file, 76), mmWide = I32(file, 80), mmHigh = I32(file, 84);
    if (!(pixelsWide > 0 && pixelsHigh > 0 && mmWide > 0 && mmHigh > 0)) {
        pixelsWide = pixelsHigh = 96;
        mmWide = mmHigh = 25.4;
    }
    const int32_t b[4] = {I32(file, 8), I32(file, 12), I32(file, 16), I32(file, 20)};
    if (b[2] < b[0] || b[3] < b[1]) Invalid();
    const double toFrameX = mmWide * 100 / pixelsWide, toFrameY = mmHigh * 100 / pixelsHigh;
    const int32_t frame[4] = {static_cast<int32_t>(std::lround(b[0] * toFrameX)),
                              static_cast<int32_t>(std::lround(b[1] * toFrameY)),
                              static_cast<int32_t>(std::lround((b[2] + 1) * toFrameX)),
                              static_cast<int32_t>(std::lround((b[3] + 1) * toFrameY))};
    for (int i = 0; i < 4; ++i)
        StoreLE32(reinterpret_cast<uint8_t*>(fixed.data() + 24 + 4 * i), static_cast<uint32_t>(frame[i]));
    return fixed;
}

TOwnedEnhMetaFile EmfHandle(const std::string& file)
{
    TOwnedEnhMetaFile handle(SetEnhMetaFileBits(static_cast<UINT>(file.size()), reinterpret_cast<const BYTE*>(file.data())));
    if (!handle) Invalid();
    return handle;
}

TSize EmfSize(const std::string& file)
{
    const std::string fixed = EmfWithFrame(file);
    const TSize size{Pixels((I32(fixed, 32) - I32(fixed, 24)) * 96.0 / 2540),
                     Pixels((I32(fixed, 36) - I32(fixed, 28)) * 96.0 / 2540)};
    EmfHandle(fixed);  // GDI must take the file as it will play it
    return size;
}

}  // namespace

TMetafileKind MetafileKindOf(const std::string& file)
{
    if (file.size() >= EmfHeaderBytes && U32(file, 0) == 1 && U32(file, 40) == EmfSignature)
        return TMetafileKind::Enhanced;
    const size_t header = file.size() >= 4 && U32(file, 0) == PlaceableKey ? PlaceableBytes : 0;
    if (file.size() >= header + WmfHeaderBytes && (U16(file, header) == 1 || U16(file, header) == 2) &&
        U16(file, header + 2) == WmfHeaderBytes / 2)
        return TMetafileKind::Windows;
    return TMetafileKind::None;
}

TSize MetafileSize(const std::string& file, TMetafileKind kind)
{
    const TSize size = kind == TMetafileKind::Enhanced ? EmfSize(file)
                       : kind == TMetafileKind::Windows ? WmfSize(file)
                                                        : (Invalid(), TSize{});
    if (size.cx == 0 || size.cy == 0) Invalid();
    return size;
}

std::unique_ptr<TSurface> PlayMetafile(const std::string& file, TMetafileKind kind, int width, int height)
{
    if (width <= 0 || height <= 0) Invalid();
    ReserveCheck(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 8, "metafile pixels");
    TDibCanvas canvas(width, height);
    if (!canvas.Pixels()) throw EOutOfMemory("Out of memory");
    if (kind == TMetafileKind::Enhanced) {
        TOwnedEnhMetaFile emf = EmfHandle(EmfWithFrame(file));
        const RECT whole{0, 0, width, height};
        if (!PlayEnhMetaFile(canvas.DC(), emf.get(), &whole)) Invalid();
    } else if (kind == TMetafileKind::Windows) {
        PlayWmf(file, canvas.DC(), width, height);
    } else {
        Invalid();
    }
    GdiFlush();
    auto surface = std::make_unique<TSurface>(width, height, 32);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = canvas.Pixels() + static_cast<size_t>(y) * static_cast<size_t>(width);
        uint32_t* out = surface->Pixels32(y);
        for (int x = 0; x < width; ++x) out[x] = row[x] & 0xFFFFFF;
    }
    return surface;
}
