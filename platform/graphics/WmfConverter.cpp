/*
 * Turns a WMF file into SVG text and a pixel size. One walk checks the record structure, corrects
 * the header sizes and collects the window and mapping records that precede the first drawing. The
 * size then comes from the placeable box, the window, or a scan of the drawing itself, in that
 * order. When a box or window is known, a small probe metafile is scanned first to learn where
 * that frame lies in libwmf's units; the real records are then played onto a page of the chosen
 * size. Each libwmf session draws its memory from a budget of its own.
 */
#include "platform/graphics/WmfConverter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/core/Exception.h"
#include "platform/core/LittleEndian.h"
#include "platform/core/MemoryBudget.h"
#include "platform/core/ScopeExit.h"
#include "platform/graphics/WmfLibrary.h"

namespace {
constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
// Both header sizes are in bytes, while the file counts in 16-bit words: the 18-byte header
// describes itself as 9.
constexpr size_t PlaceableBytes = 22;
constexpr size_t HeaderBytes = 18;

// Record functions.
constexpr uint16_t META_EOF = 0x0000;
constexpr uint16_t META_SETMAPMODE = 0x0103;
constexpr uint16_t META_SETWINDOWORG = 0x020B;
constexpr uint16_t META_SETWINDOWEXT = 0x020C;
constexpr uint16_t META_SETVIEWPORTORG = 0x020D;
constexpr uint16_t META_SETVIEWPORTEXT = 0x020E;
constexpr uint16_t META_OFFSETWINDOWORG = 0x020F;
constexpr uint16_t META_OFFSETVIEWPORTORG = 0x0211;
constexpr uint16_t META_SCALEWINDOWEXT = 0x0410;
constexpr uint16_t META_SCALEVIEWPORTEXT = 0x0412;
constexpr uint16_t META_PATBLT = 0x061D;
constexpr uint32_t PATCOPY_ROP = 0x00F00021;

// Records that change how logical units map to the page. Walk copies those found before the first
// drawing, so that FrameProbe can repeat the same mapping.
bool SetsMapping(uint16_t function)
{
    switch (function) {
    case META_SETMAPMODE:
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case META_OFFSETWINDOWORG:
    case META_OFFSETVIEWPORTORG:
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT: return true;
    default: return false;
    }
}

// Records that put something on the page.
bool Draws(uint16_t function)
{
    switch (function) {
    case 0x0213:  // LINETO
    case 0x0325:  // POLYLINE
    case 0x0324:  // POLYGON
    case 0x0538:  // POLYPOLYGON
    case 0x041B:  // RECTANGLE
    case 0x061C:  // ROUNDRECT
    case 0x0418:  // ELLIPSE
    case 0x0817:  // ARC
    case 0x081A:  // PIE
    case 0x0830:  // CHORD
    case 0x0521:  // TEXTOUT
    case 0x0A32:  // EXTTEXTOUT
    case 0x061D:  // PATBLT
    case 0x0922:  // BITBLT
    case 0x0B23:  // STRETCHBLT
    case 0x0940:  // DIBBITBLT
    case 0x0B41:  // DIBSTRETCHBLT
    case 0x0F43:  // STRETCHDIB
    case 0x0D33:  // SETDIBTODEV
    case 0x041F:  // SETPIXEL
    case 0x0419:  // FLOODFILL
    case 0x0548:  // EXTFLOODFILL
    case 0x0228:  // FILLREGION
    case 0x0429:  // FRAMEREGION
    case 0x012B:  // PAINTREGION
    case 0x012A:  // INVERTREGION
        return true;
    default: return false;
    }
}

[[noreturn]] void Invalid() { throw EInvalidGraphic("Metafile is not valid"); }

// These readers do no bounds check; the caller must know that the two or four bytes at the offset
// exist.
uint16_t GetU16(const std::string& s, size_t at) { return LoadLE16(reinterpret_cast<const uint8_t*>(s.data() + at)); }
int16_t GetI16(const std::string& s, size_t at) { return static_cast<int16_t>(GetU16(s, at)); }
uint32_t GetU32(const std::string& s, size_t at) { return LoadLE32(reinterpret_cast<const uint8_t*>(s.data() + at)); }

// Keeps the low 16 bits of v, so a negative coordinate must already be in two's complement form.
void PutU16(std::string& s, uint32_t v)
{
    uint8_t bytes[2];
    StoreLE16(bytes, static_cast<uint16_t>(v));
    s.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}
void PutU32(std::string& s, uint32_t v)
{
    uint8_t bytes[4];
    StoreLE32(bytes, v);
    s.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}
// Overwrites four bytes in place, unlike PutU32, which appends.
void SetU32(std::string& s, size_t at, uint32_t v) { StoreLE32(reinterpret_cast<uint8_t*>(s.data() + at), v); }

struct TRectF {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    double Width() const { return Right - Left; }
    double Height() const { return Bottom - Top; }
};

// What one walk over the records finds.
struct TWmfLayout {
    bool Placeable = false;
    // Stays all 0 in a file without a placeable header.
    int Box[4] = {};  // placeable bounding box: left, top, right, bottom
    int UnitsPerInch = 0;
    std::string Prefix;   // the headers, with the sizes corrected to the records found
    std::string Records;  // every record up to and including the end record
    std::string Mapping;  // the mapping records that come before the first drawing
    bool HasWindow = false;
    int WindowX = 0, WindowY = 0, WindowWidth = 0, WindowHeight = 0;  // logical units
};

// Keeps the window origin and extent up to date with one mapping record. params counts the 16-bit
// parameters, and a record with too few of them is passed over, so nothing is read beyond its end.
void TrackWindow(TWmfLayout& layout, const std::string& file, size_t at, uint16_t function, uint32_t params)
{
    // Parameters start 6 bytes into the record, after its size and function. They are stored last
    // argument first, so y comes before x.
    const auto param = [&](uint32_t i) { return GetI16(file, at + 6 + 2 * i); };
    switch (function) {
    case META_SETWINDOWORG:
        if (params < 2) return;
        layout.WindowY = param(0);
        layout.WindowX = param(1);
        break;
    case META_SETWINDOWEXT:
        if (params < 2) return;
        layout.WindowHeight = param(0);
        layout.WindowWidth = param(1);
        layout.HasWindow = true;
        break;
    case META_OFFSETWINDOWORG:
        if (params < 2) return;
        layout.WindowY += param(0);
        layout.WindowX += param(1);
        break;
    case META_SCALEWINDOWEXT:
        // The divisors are parameters 0 and 2; a zero in either leaves both extents as they were.
        if (params < 4 || param(0) == 0 || param(2) == 0) return;
        // Multiplying first keeps the precision: 300 scaled by 2/3 gives 200, whereas 2/3 alone
        // would be 0 in integers.
        layout.WindowHeight = layout.WindowHeight * param(1) / param(0);
        layout.WindowWidth = layout.WindowWidth * param(3) / param(2);
        break;
    default: break;
    }
}

// Goes over the records once and raises EInvalidGraphic unless both the headers and the chain of
// record sizes hold up to an end record. The other functions rely on these checks and do not
// repeat them.
TWmfLayout Walk(const std::string& file)
{
    TWmfLayout layout;
    size_t header = 0;
    if (file.size() >= PlaceableBytes && GetU32(file, 0) == PlaceableKey) {
        layout.Placeable = true;
        // The box follows the 4-byte key and the 2-byte handle, hence offset 6.
        for (int i = 0; i < 4; ++i) layout.Box[i] = GetI16(file, 6 + 2 * static_cast<size_t>(i));
        layout.UnitsPerInch = GetU16(file, 14);
        // ConvertWmf divides by this value.
        if (layout.UnitsPerInch == 0) Invalid();
        header = PlaceableBytes;
    }
    if (file.size() < header + HeaderBytes) Invalid();
    const uint16_t type = GetU16(file, header);
    if ((type != 1 && type != 2) || GetU16(file, header + 2) != HeaderBytes / 2) Invalid();

    size_t at = header + HeaderBytes;
    uint32_t largest = 0;
    bool drawn = false, ended = false;
    // at never passes the end of the file, so the subtraction cannot wrap. A leftover of under 6
    // bytes cannot hold a record and ends the loop without an end record, which is refused below.
    while (!ended && file.size() - at >= 6) {
        const uint32_t words = GetU32(file, at);
        const uint16_t function = GetU16(file, at + 4);
        // Three words are the size and function alone; a smaller size would leave at inside the
        // record's own header, and 0 would loop for ever. Comparing in words also avoids overflow:
        // with 20 bytes left, at most 10 words are accepted.
        if (words < 3 || words > (file.size() - at) / 2) Invalid();
        const size_t bytes = size_t{words} * 2;
        largest = std::max(largest, words);
        if (function == META_EOF) {
            ended = true;
        } else if (!drawn && SetsMapping(function)) {
            // Mapping records after the first drawing are not collected: they still play from
            // Records but have no say in the picture's size or frame.
            layout.Mapping.append(file, at, bytes);
            TrackWindow(layout, file, at, function, words - 3);
        } else if (Draws(function)) {
            drawn = true;
        }
        at += bytes;
    }
    if (!ended) Invalid();

    layout.Prefix = file.substr(0, header + HeaderBytes);
    layout.Records = file.substr(header + HeaderBytes, at - header - HeaderBytes);
    // Counted from the metafile header, without the placeable one: 18 header bytes and 20 bytes of
    // records make 19 words. Bytes after the end record are left out of both Records and this
    // size.
    SetU32(layout.Prefix, header + 6, static_cast<uint32_t>((at - header) / 2));  // file size in words
    SetU32(layout.Prefix, header + 12, largest);
    return layout;
}

// libwmf maps a rectangle of its own drawing units onto the page, and which units those are
// follows from its reading of the mapping records. So the frame is measured by drawing it: the
// same headers and mapping as the file, then a dot at two opposite corners of the frame
// (logical units), whose scan gives the frame in libwmf's units.
std::string FrameProbe(const TWmfLayout& layout, int left, int top, int right, int bottom)
{
    // Logical coordinates are 16-bit in the file, so values outside that range are held at its
    // ends; -5 is then stored as 0xFFFB.
    const auto clamp = [](int v) {
        return static_cast<uint32_t>(static_cast<uint16_t>(std::clamp(v, -32768, 32767)));
    };
    std::string records = layout.Mapping;
    // The dots are one unit wide and high, so the second sits at right - 1 and bottom - 1 to end
    // on the frame's far edges: for 0 to 100 they start at 0 and 99.
    for (const auto& [x, y] : {std::pair{left, top}, std::pair{right - 1, bottom - 1}}) {
        // Nine words: two for the size, one for the function, two for the raster operation and
        // four for the parameters.
        PutU32(records, 9);
        PutU16(records, META_PATBLT);
        PutU32(records, PATCOPY_ROP);
        PutU16(records, 1);  // height
        PutU16(records, 1);  // width
        PutU16(records, clamp(y));
        PutU16(records, clamp(x));
    }
    PutU32(records, 3);
    PutU16(records, META_EOF);

    std::string probe = layout.Prefix;
    const size_t header = layout.Placeable ? PlaceableBytes : 0;
    // The header must describe the probe, not the original records. With no mapping records that
    // is 18 + 2 * 18 + 6 = 60 bytes, or 30 words.
    SetU32(probe, header + 6, static_cast<uint32_t>((HeaderBytes + records.size()) / 2));
    SetU32(probe, header + 12, 9);
    return probe + records;
}

// libwmf takes its memory through these, so that a file asking for more than the machine
// has fails the load instead of the process.
struct TAllocationBudget {
    // Bytes that may still be handed out. The prefix in front of each block is not charged.
    uint64_t Left;
};
// Room in front of each block for its size, which freeing and resizing need to settle the budget.
// It is a full alignment unit, so the address handed out stays aligned for any ordinary type.
constexpr size_t BlockHeader = alignof(std::max_align_t);

// Returns null once the budget or the allocator is exhausted; the failure surfaces as
// wmf_E_InsMem, which Check turns into EOutOfMemory.
void* BudgetMalloc(void* context, size_t size)
{
    auto* budget = static_cast<TAllocationBudget*>(context);
    if (size > budget->Left) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + BlockHeader));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    budget->Left -= size;
    return block + BlockHeader;
}

void BudgetFree(void* context, void* memory)
{
    if (!memory) return;
    auto* block = static_cast<unsigned char*>(memory) - BlockHeader;
    // The size must be read and given back before the block is released.
    static_cast<TAllocationBudget*>(context)->Left += *reinterpret_cast<size_t*>(block);
    std::free(block);
}

// Charges only the difference: growing from 100 to 160 bytes needs 60 left, and shrinking gives
// bytes back. On failure the old block remains valid and charged, as realloc's contract requires.
void* BudgetRealloc(void* context, void* memory, size_t size)
{
    if (!memory) return BudgetMalloc(context, size);
    auto* budget = static_cast<TAllocationBudget*>(context);
    auto* block = static_cast<unsigned char*>(memory) - BlockHeader;
    const size_t old = *reinterpret_cast<size_t*>(block);
    if (size > old && size - old > budget->Left) return nullptr;
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + BlockHeader));
    if (!grown) return nullptr;
    *reinterpret_cast<size_t*>(grown) = size;
    budget->Left = budget->Left + old - size;
    return grown + BlockHeader;
}

// Keeps running out of memory apart from a damaged file; other libwmf errors all count as the
// latter.
void Check(wmf_error_t error)
{
    if (error == wmf_E_None) return;
    if (error == wmf_E_InsMem) throw EOutOfMemory("Out of memory");
    Invalid();
}

// One libwmf session over one metafile, drawing to SVG.
class TWmfPlayer {
public:
    // The budget is the memory available at this moment, capped at 2 GiB.
    explicit TWmfPlayer(std::string file) : FFile(std::move(file)), FBudget{std::min<uint64_t>(AvailableMemory(), uint64_t{1} << 31)}
    {
        wmfAPI_Options options{};
        options.context = &FBudget;
        options.malloc = BudgetMalloc;
        options.realloc = BudgetRealloc;
        options.free = BudgetFree;
        options.function = Wmf().svg_function;
        // WMF_OPT_ALLOC and WMF_OPT_FUNCTION tell libwmf to use the allocator and the device
        // function set in options.
        const unsigned long flags =
            WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        const wmf_error_t created = Wmf().api_create(&FApi, flags, &options);
        // A throwing constructor does not run the destructor, so this guard ends the session if
        // creation or opening fails. Once dismissed, the destructor takes over.
        TScopeExit undo([this] {
            if (FApi) Wmf().api_destroy(FApi);
        });
        Check(created);
        Check(Wmf().mem_open(FApi, reinterpret_cast<unsigned char*>(FFile.data()), static_cast<long>(FFile.size())));
        undo.Dismiss();
    }
    ~TWmfPlayer() { Wmf().api_destroy(FApi); }
    // The session holds the addresses of FBudget and of FFile's bytes, and a copy would destroy it
    // a second time.
    TWmfPlayer(const TWmfPlayer&) = delete;
    TWmfPlayer& operator=(const TWmfPlayer&) = delete;

    // The bounds of what the file draws, in libwmf's drawing units.
    TRectF Scan()
    {
        wmfD_Rect box{};
        Check(Wmf().scan(FApi, 0, &box));
        return {box.TL.x, box.TL.y, box.BR.x, box.BR.y};
    }

    // Draws frame (in libwmf's drawing units) onto a width x height SVG page.
    std::string Play(const TRectF& frame, int width, int height)
    {
        wmf_svg_t* device = WMF_SVG_GetData(FApi);
        // With no output file named, the stream gathers the text in memory, and stream_destroy
        // below hands it over.
        device->out = Wmf().stream_create(FApi, nullptr);
        if (!device->out) throw EOutOfMemory("Out of memory");
        device->bbox = {{static_cast<float>(frame.Left), static_cast<float>(frame.Top)},
                        {static_cast<float>(frame.Right), static_cast<float>(frame.Bottom)}};
        device->width = static_cast<unsigned>(width);
        device->height = static_cast<unsigned>(height);
        // Puts bitmaps into the SVG text itself, so the result stands on its own without image
        // files beside it.
        device->flags |= WMF_SVG_INLINE_IMAGES;
        wmfD_Rect box = device->bbox;
        Check(Wmf().play(FApi, 0, &box));
        char* text = nullptr;
        unsigned long length = 0;
        Wmf().stream_destroy(FApi, device->out, &text, &length);
        device->out = nullptr;
        // The text belongs to libwmf's session, which frees it with everything else.
        return text ? std::string(text, length) : std::string();
    }

private:
    std::string FFile;
    TAllocationBudget FBudget;
    wmfAPI* FApi = nullptr;
};

int RoundedPixels(double units)
{
    const double pixels = std::ceil(units - 1e-6);
    if (!(pixels >= 1) || pixels > std::numeric_limits<int>::max()) Invalid();
    return static_cast<int>(pixels);
}
}  // namespace

// Looks at the first header only, so a file accepted here can still be refused by Walk. Without
// the placeable key, the type must be 1 or 2 and the header size 9 words.
bool LooksLikeWmf(const std::string& file)
{
    if (file.size() >= PlaceableBytes && GetU32(file, 0) == PlaceableKey) return true;
    return file.size() >= HeaderBytes && (GetU16(file, 0) == 1 || GetU16(file, 0) == 2) && GetU16(file, 2) == HeaderBytes / 2;
}

TMetafileDrawing ConvertWmf(const std::string& file)
{
    const TWmfLayout layout = Walk(file);

    TMetafileDrawing drawing;
    if (layout.Placeable) {
        const auto toPixels = [&](int units) {
            // Rounds to the nearest pixel: 1000 units at 1440 an inch are 66.67 pixels and give
            // 67. The absolute value allows for a box with swapped edges.
            return static_cast<int>((int64_t{std::abs(units)} * 96 + layout.UnitsPerInch / 2) / layout.UnitsPerInch);
        };
        drawing.Width = toPixels(layout.Box[2] - layout.Box[0]);
        drawing.Height = toPixels(layout.Box[3] - layout.Box[1]);
        if (drawing.Width == 0 || drawing.Height == 0) Invalid();
    } else if (layout.HasWindow) {
        // An extent may be negative to flip an axis; -300 still means 300 pixels.
        drawing.Width = std::abs(layout.WindowWidth);
        drawing.Height = std::abs(layout.WindowHeight);
        if (drawing.Width == 0 || drawing.Height == 0) Invalid();
    }
    // The pixels, SVG text and the libwmf session all scale with the picture's size.
    if (drawing.Width > 0) ReserveCheck(static_cast<uint64_t>(drawing.Width) * static_cast<uint64_t>(drawing.Height) * 8, "metafile pixels");

    TRectF frame;
    if (layout.HasWindow || layout.Placeable) {
        // A window replaces the box as the area shown even in a placeable file, whose pixel size
        // still comes from the box.
        int left = layout.Box[0], top = layout.Box[1], right = layout.Box[2], bottom = layout.Box[3];
        if (layout.HasWindow) {
            left = layout.WindowX;
            top = layout.WindowY;
            right = layout.WindowX + layout.WindowWidth;
            bottom = layout.WindowY + layout.WindowHeight;
        }
        // Sorted because a flipped window runs backwards: origin 0 with extent -300 gives -300 to
        // 0, and the probe needs the smaller edge first.
        TWmfPlayer probe(FrameProbe(layout, std::min(left, right), std::min(top, bottom), std::max(left, right),
                                    std::max(top, bottom)));
        frame = probe.Scan();
    }

    TWmfPlayer player(layout.Prefix + layout.Records);
    const TRectF drawn = player.Scan();
    // Zero sizes were refused above, so a width of 0 here means that neither box nor window gave
    // one. Frame and size then both come from the scan, and the pixel budget can only now be
    // checked.
    if (drawing.Width == 0) {
        frame = drawn;
        drawing.Width = RoundedPixels(drawn.Width());
        drawing.Height = RoundedPixels(drawn.Height());
        ReserveCheck(static_cast<uint64_t>(drawing.Width) * static_cast<uint64_t>(drawing.Height) * 8, "metafile pixels");
    }
    // Also catches NaN and a probe whose scan came out empty, before the frame is stretched over
    // the page.
    if (!(frame.Width() > 0) || !(frame.Height() > 0)) Invalid();
    drawing.Svg = player.Play(frame, drawing.Width, drawing.Height);
    // The page is laid out with one SVG user unit a pixel.
    drawing.SvgWidth = drawing.Width;
    drawing.SvgHeight = drawing.Height;
    return drawing;
}
