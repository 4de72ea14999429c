#include "tools/corvessa-pak/PhotoOrientation.h"

#include <cstdint>
#include <memory>

#include "tools/corvessa-pak/JpegSegments.h"
#include "tools/corvessa-pak/PhotoLibraries.h"

namespace corvessa_pak {

namespace {

constexpr uint16_t OrientationTag = 0x0112;
constexpr uint16_t ShortType = 3;

using TExifData = std::unique_ptr<ExifData, decltype(TExifApi::data_unref)>;

// The EXIF payload after "Exif\0\0": a TIFF header, then IFD0.
struct TTiffReader {
    const std::string& File;
    size_t Start;
    size_t Length;
    bool Motorola;

    bool Has(size_t offset, size_t count) const { return offset <= Length && count <= Length - offset; }
    uint16_t U16(size_t offset) const
    {
        const auto b0 = static_cast<uint8_t>(File[Start + offset]), b1 = static_cast<uint8_t>(File[Start + offset + 1]);
        return Motorola ? static_cast<uint16_t>(b0 << 8 | b1) : static_cast<uint16_t>(b1 << 8 | b0);
    }
    uint32_t U32(size_t offset) const
    {
        const uint32_t a = U16(offset), b = U16(offset + 2);
        return Motorola ? a << 16 | b : b << 16 | a;
    }
};

}  // namespace

TOrientation ReadOrientation(const std::string& jpeg)
{
    const auto exif = FindExifSegment(jpeg);
    if (!exif) return TOrientation::Normal;
    TExifData data(Exif().data_new_from_data(reinterpret_cast<const unsigned char*>(jpeg.data() + exif->Payload),
                                           static_cast<unsigned int>(exif->Length)),
                   Exif().data_unref);
    if (!data) return TOrientation::Normal;
    ExifEntry* entry = Exif().content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2)
        return TOrientation::Normal;
    const ExifShort value = Exif().get_short(entry->data, Exif().data_get_byte_order(data.get()));
    return value >= 1 && value <= 8 ? static_cast<TOrientation>(value) : TOrientation::Normal;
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

std::string WithNormalOrientation(std::string jpeg)
{
    const auto exif = FindExifSegment(jpeg);
    if (!exif || exif->Length < 6 + 8) return jpeg;
    const char* tiff = jpeg.data() + exif->Payload + 6;
    const bool motorola = tiff[0] == 'M' && tiff[1] == 'M';
    if (!motorola && !(tiff[0] == 'I' && tiff[1] == 'I')) return jpeg;
    const TTiffReader reader{jpeg, exif->Payload + 6, exif->Length - 6, motorola};
    const size_t ifd = reader.U32(4);
    if (!reader.Has(ifd, 2)) return jpeg;
    const size_t count = reader.U16(ifd);
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = ifd + 2 + 12 * i;
        if (!reader.Has(entry, 12)) break;
        if (reader.U16(entry) != OrientationTag) continue;
        if (reader.U16(entry + 2) != ShortType || reader.U32(entry + 4) < 1) break;
        // A single SHORT sits in the first two bytes of the value field.
        const size_t value = reader.Start + entry + 8;
        jpeg[value] = motorola ? 0 : 1;
        jpeg[value + 1] = motorola ? 1 : 0;
        break;
    }
    return jpeg;
}

}  // namespace corvessa_pak
