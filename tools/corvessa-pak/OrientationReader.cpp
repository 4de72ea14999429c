/*
 * Reads the orientation tag with libexif from the segment FindExifSegment locates. A missing
 * segment, a missing tag or an odd value reads as Normal, which leaves the picture as stored.
 */
#include "tools/corvessa-pak/PhotoOrientation.h"

#include <memory>

#include "tools/corvessa-pak/JpegSegments.h"
#include "tools/corvessa-pak/PhotoLibraries.h"

namespace corvessa_pak {

namespace {
using TExifData = std::unique_ptr<ExifData, decltype(TExifApi::data_unref)>;
}  // namespace

TOrientation ReadOrientation(const std::string& jpeg)
{
    const auto exif = FindExifSegment(jpeg);
    if (!exif) return TOrientation::Normal;
    // The span still begins with "Exif\0\0", which libexif expects before the TIFF header.
    TExifData data(Exif().data_new_from_data(reinterpret_cast<const unsigned char*>(jpeg.data() + exif->Payload),
                                           static_cast<unsigned int>(exif->Length)),
                   Exif().data_unref);
    if (!data) return TOrientation::Normal;
    // The entry belongs to data and is valid only while data lives.
    ExifEntry* entry = Exif().content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2)
        return TOrientation::Normal;
    const ExifShort value = Exif().get_short(entry->data, Exif().data_get_byte_order(data.get()));
    // The range is checked before the cast, so that no value outside the enum gets out.
    return value >= 1 && value <= 8 ? static_cast<TOrientation>(value) : TOrientation::Normal;
}

}  // namespace corvessa_pak
