#include "tools/corvessa-pak/PictureScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exception.h"

// Making pictures smaller (--fit, and turning a JPEG upright by writing it again) needs
// libvips, which the Windows build leaves out: such a show is made on Linux.

namespace corvessa_pak {

namespace {
[[noreturn]] void LeftOut()
{
    throw Exception("cannot be made smaller or turned here: the Windows build of corvessa-pak leaves that to the "
                    "Linux one (libvips)");
}
}  // namespace

TSize FittedSize(TSize size, TSize box)
{
    if (size.cx <= box.cx && size.cy <= box.cy) return size;
    // The side that limits is met exactly; the other is rounded from the same scale.
    if (int64_t{size.cx} * box.cy >= int64_t{size.cy} * box.cx)
        return {box.cx, std::max(1, static_cast<int>(std::lround(static_cast<double>(size.cy) * box.cx / size.cx)))};
    return {std::max(1, static_cast<int>(std::lround(static_cast<double>(size.cx) * box.cy / size.cy))), box.cy};
}

std::string FitJpeg(const std::string&, TSize, int) { LeftOut(); }

TRgbPixels FitPixels(const TRgbPixels&, TSize) { LeftOut(); }

std::string ConvertToJpeg(const std::string&, std::optional<TSize>, int)
{
    throw Exception("cannot be made a JPEG here: the Windows build of corvessa-pak leaves that to the Linux one "
                    "(libvips)");
}

void StartVips() { throw Exception("the Windows build of corvessa-pak has no libvips"); }

}  // namespace corvessa_pak
