#include "tools/corvessa-pak/ForeignPictures.h"

#include <filesystem>

#include "platform/core/Convert.h"

// Converting needs libvips, which the Windows build leaves out: such pictures are named and
// left out with the reason, and a show that holds them is made on Linux.

namespace corvessa_pak {

namespace {

const char* const Extensions[] = {".png", ".webp", ".tif", ".tiff", ".heic", ".heif", ".hif", ".avif"};

}  // namespace

bool TForeignFormats::Claims(const std::string& name) const
{
    const std::string extension = LowerCase(std::filesystem::path(name).extension().string());
    for (const char* claimed : Extensions)
        if (extension == claimed) return true;
    return false;
}

std::string TForeignFormats::WhyNotConverted(const std::string& name) const
{
    if (!Claims(name)) return "not a kind of picture the saver shows";
    return "the saver does not show it, and the Windows build of corvessa-pak does not make JPEGs of such pictures "
           "(the Linux build does, through libvips)";
}

std::vector<std::string> TForeignFormats::ReadHere(std::string* whyNone) const
{
    if (whyNone) *whyNone = "the Windows build of corvessa-pak converts none (the Linux build does, through libvips)";
    return {};
}

const TForeignFormats::TReadable& TForeignFormats::Readable() const
{
    if (!FReadable) FReadable = TReadable{};
    return *FReadable;
}

}  // namespace corvessa_pak
