#include "platform/graphics/EmfConverter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/core/Exception.h"
#include "platform/core/LittleEndian.h"
#include "platform/core/MemoryBudget.h"
#include "platform/graphics/Emf2SvgLibrary.h"

namespace {
constexpr uint32_t EMR_HEADER = 1;
constexpr uint32_t EMR_EOF = 14;
constexpr uint32_t EmfSignature = 0x464D4520;
constexpr size_t HeaderBytes = 88;
constexpr double HundredthsOfMmPerInch = 2540;

[[noreturn]] void Invalid() { throw EInvalidGraphic("Metafile is not valid"); }

uint32_t U32(const std::string& s, size_t at) { return LoadLE32(reinterpret_cast<const uint8_t*>(s.data() + at)); }
int32_t I32(const std::string& s, size_t at) { return static_cast<int32_t>(U32(s, at)); }
void SetU32(std::string& s, size_t at, uint32_t v) { StoreLE32(reinterpret_cast<uint8_t*>(s.data() + at), v); }

// The file up to and including its end record; every record checked to lie inside it.
size_t RecordsLength(const std::string& file)
{
    size_t at = 0;
    while (file.size() - at >= 8) {
        const uint32_t type = U32(file, at);
        const uint32_t size = U32(file, at + 4);
        if (size < 8 || size % 4 != 0 || size > file.size() - at) Invalid();
        at += size;
        if (type == EMR_EOF) return at;
    }
    Invalid();
}

struct TReleaseText {
    void operator()(char* text) const { std::free(text); }
};

int Pixels(double value)
{
    const double pixels = std::round(std::abs(value));
    if (pixels > (1 << 30)) throw EOutOfMemory("Out of memory");
    return static_cast<int>(pixels);
}
}  // namespace

bool LooksLikeEmf(const std::string& file)
{
    return file.size() >= HeaderBytes && U32(file, 0) == EMR_HEADER && U32(file, 40) == EmfSignature;
}

namespace {

// The records up to the end record, the header made to suit libemf2svg: its size the
// records' own, and no description. libemf2svg reads the description wherever its offset
// points, up to a zero character when no length is given, past the end of the file if need
// be; the description draws nothing, so the header points at the file's start, whose record
// type (1) reads as one character and a zero.
std::string PreparedRecords(const std::string& file)
{
    std::string records = file.substr(0, RecordsLength(file));
    SetU32(records, 48, static_cast<uint32_t>(records.size()));
    SetU32(records, 60, 0);
    SetU32(records, 64, 0);
    return records;
}

// The picture's place in the recording device's pixels and its size at 96 dpi.
struct TEmfExtent {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width = 0, Height = 0;
};

// Device pixels per 0.01 mm, as the header's device says: a device that does not say its
// resolution counts as a 96-dpi screen.
void DeviceScale(const std::string& file, double& scaleX, double& scaleY)
{
    double deviceWidth = I32(file, 72), deviceHeight = I32(file, 76);
    double millimetresWide = I32(file, 80), millimetresHigh = I32(file, 84);
    if (!(deviceWidth > 0 && deviceHeight > 0 && millimetresWide > 0 && millimetresHigh > 0)) {
        deviceWidth = deviceHeight = 96;
        millimetresWide = millimetresHigh = 25.4;
    }
    scaleX = deviceWidth / (millimetresWide * 100);
    scaleY = deviceHeight / (millimetresHigh * 100);
}

// From the frame (0.01 mm) when it has an area, else from the bounds (device pixels).
TEmfExtent Extent(const std::string& file)
{
    const int64_t frame[4] = {I32(file, 24), I32(file, 28), I32(file, 32), I32(file, 36)};
    const int64_t bounds[4] = {I32(file, 8), I32(file, 12), I32(file, 16), I32(file, 20)};
    double scaleX = 0, scaleY = 0;
    DeviceScale(file, scaleX, scaleY);
    TEmfExtent e;
    if (frame[2] != frame[0] && frame[3] != frame[1]) {
        e.Left = std::min(frame[0], frame[2]) * scaleX;
        e.Right = std::max(frame[0], frame[2]) * scaleX;
        e.Top = std::min(frame[1], frame[3]) * scaleY;
        e.Bottom = std::max(frame[1], frame[3]) * scaleY;
        e.Width = Pixels(static_cast<double>(frame[2] - frame[0]) * 96 / HundredthsOfMmPerInch);
        e.Height = Pixels(static_cast<double>(frame[3] - frame[1]) * 96 / HundredthsOfMmPerInch);
        return e;
    }
    // Bounds are inclusive; a right edge left of the left one (or a bottom above the top)
    // means nothing was drawn.
    if (bounds[2] < bounds[0] || bounds[3] < bounds[1]) Invalid();
    e.Left = static_cast<double>(bounds[0]);
    e.Right = static_cast<double>(bounds[2] + 1);
    e.Top = static_cast<double>(bounds[1]);
    e.Bottom = static_cast<double>(bounds[3] + 1);
    e.Width = Pixels((e.Right - e.Left) / (scaleX * 100) * 96 / 25.4);
    e.Height = Pixels((e.Bottom - e.Top) / (scaleY * 100) * 96 / 25.4);
    return e;
}

// libemf2svg makes the SVG page of the header's bounds, moved to start at (0, 0): the
// extent, in whole device pixels, is written there, so that the page is the picture; width
// and height get the page's size.
void SetPage(std::string& records, const TEmfExtent& extent, double& width, double& height)
{
    const auto whole = [](double v) { return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0)); };
    const int32_t page[4] = {whole(std::floor(extent.Left)), whole(std::floor(extent.Top)),
                             whole(std::ceil(extent.Right)), whole(std::ceil(extent.Bottom))};
    for (int i = 0; i < 4; ++i) SetU32(records, 8 + 4 * static_cast<size_t>(i), static_cast<uint32_t>(page[i]));
    width = static_cast<double>(int64_t{page[2]} - page[0]);
    height = static_cast<double>(int64_t{page[3]} - page[1]);
}

std::string ToSvg(std::string& records)
{
    generatorOptions options{};
    char noNamespace[] = "";
    options.nameSpace = noNamespace;
    options.svgDelimiter = true;
    // Files with EMF+ records carry plain EMF records for the same drawing, which libemf2svg
    // draws more completely.
    options.emfplus = false;
    char* text = nullptr;
    size_t length = 0;
    const int converted = Emf2Svg().emf2svg(records.data(), records.size(), &text, &length, &options);
    std::unique_ptr<char, TReleaseText> owned(text);
    if (!converted || !text) Invalid();
    return std::string(text, length);
}

}  // namespace

TMetafileDrawing ConvertEmf(const std::string& file)
{
    if (!LooksLikeEmf(file) || U32(file, 4) < HeaderBytes) Invalid();
    std::string records = PreparedRecords(file);
    const TEmfExtent extent = Extent(file);
    if (extent.Width == 0 || extent.Height == 0) Invalid();
    ReserveCheck(static_cast<uint64_t>(extent.Width) * static_cast<uint64_t>(extent.Height) * 8, "metafile pixels");
    TMetafileDrawing drawing;
    drawing.Width = extent.Width;
    drawing.Height = extent.Height;
    SetPage(records, extent, drawing.SvgWidth, drawing.SvgHeight);
    drawing.Svg = ToSvg(records);
    return drawing;
}
