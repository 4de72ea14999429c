/*
 * Tells by a file's extension whether it is one of the foreign kinds, and by asking libvips and
 * libheif whether this system can read that kind. One table holds the kinds, and the answers are
 * kept as a list in the same order, so an index from KindOf serves for both. The libraries are
 * asked once for each object, at the first question that needs them; Claims needs only the table.
 */
#include "tools/corvessa-pak/ForeignPictures.h"

#include <array>
#include <filesystem>

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "tools/corvessa-pak/PhotoLibraries.h"
#include "tools/corvessa-pak/PictureScaler.h"

namespace corvessa_pak {

namespace {

struct TForeignKind {
    const char* Name;
    std::vector<std::string> Extensions;  // lower case, with the dot
    const char* Loader;                   // libvips's loader
    // HEIF holds pictures coded as HEVC (HEIC) or AV1 (AVIF): libvips reads them only where
    // libheif has that decoder.
    std::optional<heif_compression_format> Coding;
};

const std::array<TForeignKind, 5>& Kinds()
{
    // The order here is the order of Readable().Kinds and of the names from ReadHere. HEIC and
    // AVIF share a loader and differ only in the decoder they need.
    static const std::array<TForeignKind, 5> kinds{{
        {"PNG", {".png"}, "pngload_buffer", std::nullopt},
        {"WebP", {".webp"}, "webpload_buffer", std::nullopt},
        {"TIFF", {".tif", ".tiff"}, "tiffload_buffer", std::nullopt},
        {"HEIC/HEIF", {".heic", ".heif", ".hif"}, "heifload_buffer", heif_compression_HEVC},
        {"AVIF", {".avif"}, "heifload_buffer", heif_compression_AV1},
    }};
    return kinds;
}

// The kind's index in the table, or none.
std::optional<size_t> KindOf(const std::string& name)
{
    // "IMG_1.HEIC" gives ".heic" and so index 3; a name without an extension matches nothing.
    const std::string extension = LowerCase(std::filesystem::path(name).extension().string());
    for (size_t i = 0; i < Kinds().size(); ++i)
        for (const std::string& claimed : Kinds()[i].Extensions)
            if (extension == claimed) return i;
    return std::nullopt;
}

bool HeifDecodes(heif_compression_format coding)
{
    try {
        return Heif().have_decoder_for_format(coding) != 0;
    } catch (const Exception&) {
        // Failing to reach libheif costs only the kinds that need it: passed on, the exception
        // would make Readable mark every kind as unreadable.
        return false;
    }
}

}  // namespace

bool TForeignFormats::Claims(const std::string& name) const { return KindOf(name).has_value(); }

const TForeignFormats::TReadable& TForeignFormats::Readable() const
{
    // A failure is kept like a success, so it is not tried again.
    if (FReadable) return *FReadable;
    TReadable readable;
    try {
        StartVips();
        for (const TForeignKind& kind : Kinds()) {
            const bool loads = Vips().type_find("VipsOperation", kind.Loader) != 0;
            // libheif is asked only when the loader exists and the kind names a coding.
            readable.Kinds.push_back(loads && (!kind.Coding || HeifDecodes(*kind.Coding)));
        }
    } catch (const Exception& failure) {
        // Replaces whatever the loop had already added, so that the list has one answer for each
        // kind and can be indexed by KindOf.
        readable.Kinds.assign(Kinds().size(), false);
        readable.Failure = failure.Message();
    }
    FReadable = readable;
    return *FReadable;
}

std::string TForeignFormats::WhyNotConverted(const std::string& name) const
{
    const std::optional<size_t> kind = KindOf(name);
    if (!kind) return "not a kind of picture the saver shows";
    const TReadable& readable = Readable();
    if (readable.Kinds[*kind]) return "";
    const std::string what = std::string("the saver does not show ") + Kinds()[*kind].Name + " pictures, and ";
    // A failure text means libvips itself could not be used; without one, libvips answered but
    // lacks this kind.
    if (!readable.Failure.empty()) return what + "libvips, which would make it a JPEG, is not here: " + readable.Failure;
    return what + "this system's libvips does not read them to make JPEGs";
}

std::vector<std::string> TForeignFormats::ReadHere(std::string* whyNone) const
{
    const TReadable& readable = Readable();
    std::vector<std::string> names;
    for (size_t i = 0; i < Kinds().size(); ++i)
        if (readable.Kinds[i]) names.push_back(Kinds()[i].Name);
    if (whyNone) *whyNone = readable.Failure;
    return names;
}

}  // namespace corvessa_pak
