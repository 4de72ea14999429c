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

TMetafileDrawing ConvertEmf(const std::string& file)
{
    if (!LooksLikeEmf(file) || U32(file, 4) < HeaderBytes) Invalid();
    std::string records = file.substr(0, RecordsLength(file));
    SetU32(records, 48, static_cast<uint32_t>(records.size()));
    // libemf2svg reads the header's description wherever its offset points, up to a zero
    // character when no length is given, past the end of the file if need be. The description
    // draws nothing: the header is made to point at the file's start, whose record type (1)
    // reads as one character and a zero.
    SetU32(records, 60, 0);
    SetU32(records, 64, 0);

    const int64_t frame[4] = {I32(file, 24), I32(file, 28), I32(file, 32), I32(file, 36)};
    const int64_t bounds[4] = {I32(file, 8), I32(file, 12), I32(file, 16), I32(file, 20)};
    double deviceWidth = I32(file, 72), deviceHeight = I32(file, 76);
    double millimetresWide = I32(file, 80), millimetresHigh = I32(file, 84);
    if (!(deviceWidth > 0 && deviceHeight > 0 && millimetresWide > 0 && millimetresHigh > 0)) {
        // A recording device that does not say its resolution counts as a 96-dpi screen.
        deviceWidth = deviceHeight = 96;
        millimetresWide = millimetresHigh = 25.4;
    }
    // Device pixels per 0.01 mm.
    const double scaleX = deviceWidth / (millimetresWide * 100), scaleY = deviceHeight / (millimetresHigh * 100);

    // The picture in device pixels, and its size at 96 dpi.
    double left = 0, top = 0, right = 0, bottom = 0;
    TMetafileDrawing drawing;
    if (frame[2] != frame[0] && frame[3] != frame[1]) {
        left = std::min(frame[0], frame[2]) * scaleX;
        right = std::max(frame[0], frame[2]) * scaleX;
        top = std::min(frame[1], frame[3]) * scaleY;
        bottom = std::max(frame[1], frame[3]) * scaleY;
        drawing.Width = Pixels(static_cast<double>(frame[2] - frame[0]) * 96 / HundredthsOfMmPerInch);
        drawing.Height = Pixels(static_cast<double>(frame[3] - frame[1]) * 96 / HundredthsOfMmPerInch);
    } else {
        // Bounds are inclusive; a right edge left of the left one (or a bottom above the top)
        // means nothing was drawn.
        if (bounds[2] < bounds[0] || bounds[3] < bounds[1]) Invalid();
        left = static_cast<double>(bounds[0]);
        right = static_cast<double>(bounds[2] + 1);
        top = static_cast<double>(bounds[1]);
        bottom = static_cast<double>(bounds[3] + 1);
        drawing.Width = Pixels((right - left) / (scaleX * 100) * 96 / 25.4);
        drawing.Height = Pixels((bottom - top) / (scaleY * 100) * 96 / 25.4);
    }
    if (drawing.Width == 0 || drawing.Height == 0) Invalid();
    ReserveCheck(static_cast<uint64_t>(drawing.Width) * static_cast<uint64_t>(drawing.Height) * 8, "metafile pixels");

    // libemf2svg makes the SVG page of the header's bounds, moved to start at (0, 0); giving
    // it the frame as bounds makes the page the picture.
    const auto whole = [](double v) { return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0)); };
    const int32_t page[4] = {whole(std::floor(left)), whole(std::floor(top)), whole(std::ceil(right)),
                             whole(std::ceil(bottom))};
    for (int i = 0; i < 4; ++i) SetU32(records, 8 + 4 * static_cast<size_t>(i), static_cast<uint32_t>(page[i]));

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

    drawing.Svg.assign(text, length);
    drawing.SvgWidth = static_cast<double>(int64_t{page[2]} - page[0]);
    drawing.SvgHeight = static_cast<double>(int64_t{page[3]} - page[1]);
    return drawing;
}
