// Arbitrary bytes as a BMP file. Errors are fine; crashes, hangs and leaks are not.
#include <cstddef>
#include <cstdint>

#include "platform/Exception.h"
#include "platform/MemoryStream.h"
#include "platform/graphics/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream;
    stream.WriteBuffer(data, static_cast<int32_t>(size));
    stream.SetPosition(0);
    TBitmap bitmap;
    try {
        bitmap.LoadFromStream(stream);
    } catch (const Exception&) {
    }
    return 0;
}
