#pragma once
// The body of the still-picture targets: arbitrary bytes loaded as one picture under the
// picture budget, and a picture that loads drawn twice onto a small canvas (at its own size
// and stretched), as the saver's image control draws slides. Errors the loader raises are
// fine; crashes, hangs and leaks are not, and a loaded picture must have a size.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/support/FuzzSupport.h"
#include "platform/core/Exception.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace fuzz {

template <class TPictureClass>
void LoadAndDraw(const uint8_t* data, size_t size)
{
    TMemoryStream stream;
    FillStream(stream, data, size);
    TPictureClass picture;
    try {
        picture.LoadFromStream(stream);
    } catch (const Exception& error) {
        ReportCaught(error);
        if (!picture.Empty()) {
            std::fprintf(stderr, "a failed load left a picture behind\n");
            std::abort();
        }
        return;
    }
    if (picture.Empty()) return;
    if (picture.Width() <= 0 || picture.Height() <= 0) {
        std::fprintf(stderr, "a loaded picture of %d x %d\n", picture.Width(), picture.Height());
        std::abort();
    }
    static TBitmap* target = [] {
        auto* bitmap = new TBitmap;
        bitmap->SetPixelFormat(pf32bit);
        bitmap->SetSize(48, 48);
        return bitmap;
    }();
    target->Canvas()->Draw(5, 7, &picture);
    target->Canvas()->StretchDraw(Rect(3, 2, 40, 45), &picture);
}

}  // namespace fuzz
