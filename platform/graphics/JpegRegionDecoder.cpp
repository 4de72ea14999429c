#include "platform/graphics/JpegRegionDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/MemoryBudget.h"
#include "platform/graphics/JpegDecompressor.h"

namespace {
// Whether the entropy-coded data from data on ends at EOI or at the end of the bytes with no
// marker but restart markers on the way (a 0xFF byte followed by 0 is data, and 0xFF bytes
// before a marker are fill).
bool OnlyRestartsFollow(const JOCTET* data, size_t size)
{
    const JOCTET* end = data + size;
    for (const JOCTET* p = data; p < end;) {
        p = static_cast<const JOCTET*>(std::memchr(p, 0xFF, static_cast<size_t>(end - p)));
        if (!p) return true;
        while (p < end && *p == 0xFF) ++p;
        if (p == end) return true;
        const JOCTET code = *p++;
        if (code == 0x00 || (code >= 0xD0 && code <= 0xD7)) continue;
        return code == 0xD9;
    }
    return true;
}

void LimitMemory(jpeg_decompress_struct& info)
{
    info.mem->max_memory_to_use = static_cast<long>(std::min<uint64_t>(AvailableMemory(), uint64_t{1} << 31));
}

// Around a region, how far the decode reaches so that the region does not show edges of its
// own: libjpeg's fancy upsampling takes each chroma sample's neighbour, and its smoothing of
// the blocks of a progressive file whose coefficients are incomplete takes the DC values of
// two blocks on each side, which the decode of a region takes from its own edge. A block of
// the most subsampled component is an iMCU wide and high; three of them cover the two blocks
// of smoothing behind the one block of chroma that upsampling reaches into.
constexpr int MarginUnits = 3;

// libjpeg's regions of one file, each decoded by a decompression of its own but the first,
// which Open has started already.
class TLibjpegRegions final : public TJpegRegionDecoder {
public:
    TLibjpegRegions(std::shared_ptr<const std::string> bytes, int width, int height,
                    std::unique_ptr<TJpegDecompressor> started)
        : TJpegRegionDecoder(width, height), FBytes(std::move(bytes)), FStarted(std::move(started))
    {
    }

    TJpegRegion Decode(const TRect& area) override;
    std::unique_ptr<TJpegRegionDecoder> Copy() const override
    {
        return std::make_unique<TLibjpegRegions>(FBytes, Width(), Height(), nullptr);
    }

private:
    // A decompression past its header and started, ready to give rows.
    std::unique_ptr<TJpegDecompressor> Start() const;

    std::shared_ptr<const std::string> FBytes;
    std::unique_ptr<TJpegDecompressor> FStarted;  // Open's, until the first Decode takes it
};
}  // namespace

std::unique_ptr<TJpegRegionDecoder> TJpegRegionDecoder::Open(std::shared_ptr<const std::string> bytes, bool palette)
{
    auto decompressor = std::make_unique<TJpegDecompressor>(*bytes);
    jpeg_decompress_struct& info = decompressor->Info();
    if (palette && !decompressor->Cmyk()) return nullptr;
    if (!jpeg_has_multiple_scans(&info) && !OnlyRestartsFollow(info.src->next_input_byte, info.src->bytes_in_buffer))
        return nullptr;
    decompressor->OutputTrueColour();
    const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
    // The check a whole decode makes: a part of the picture is decoded now, any other part
    // when it is drawn.
    ReserveCheck(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4 + decompressor->WorkspaceBytes(false),
                 "decoded JPEG");
    LimitMemory(info);
    decompressor->Run([&] { jpeg_start_decompress(&info); });
    return std::make_unique<TLibjpegRegions>(std::move(bytes), width, height, std::move(decompressor));
}

std::unique_ptr<TJpegDecompressor> TLibjpegRegions::Start() const
{
    auto decompressor = std::make_unique<TJpegDecompressor>(*FBytes);
    jpeg_decompress_struct& info = decompressor->Info();
    decompressor->OutputTrueColour();
    LimitMemory(info);
    decompressor->Run([&] { jpeg_start_decompress(&info); });
    return decompressor;
}

TJpegRegion TLibjpegRegions::Decode(const TRect& area)
{
    const std::unique_ptr<TJpegDecompressor> decompressor = FStarted ? std::move(FStarted) : Start();
    jpeg_decompress_struct& info = decompressor->Info();
    const int marginX = MarginUnits * info.max_h_samp_factor * DCTSIZE;
    const int marginY = MarginUnits * info.max_v_samp_factor * DCTSIZE;
    // libjpeg moves the left edge down to an iMCU boundary and widens the rows to match.
    JDIMENSION left = static_cast<JDIMENSION>(std::max(area.Left - marginX, 0));
    JDIMENSION width = static_cast<JDIMENSION>(std::min(area.Right + marginX, Width())) - left;
    const auto top = static_cast<JDIMENSION>(std::max(area.Top - marginY, 0));
    decompressor->Run([&] {
        if (width < info.output_width) jpeg_crop_scanline(&info, &left, &width);
        if (top > 0) jpeg_skip_scanlines(&info, top);
    });

    TJpegRegion region{std::make_unique<TSurface>(area.Width(), area.Height(), 32), area};
    std::vector<JSAMPLE> row(static_cast<size_t>(info.output_width) * 4);
    const size_t skipped = static_cast<size_t>(area.Left - static_cast<int>(left)) * 4;
    const auto bottom = static_cast<JDIMENSION>(area.Bottom);
    decompressor->Run([&] {
        while (info.output_scanline < bottom) {
            const int y = static_cast<int>(info.output_scanline);
            JSAMPROW rows = row.data();
            if (jpeg_read_scanlines(&info, &rows, 1) != 1) break;
            if (y >= area.Top)
                decompressor->StoreRow(row.data() + skipped, region.Pixels->Pixels32(y - area.Top), area.Width());
        }
    });
    return region;
}
