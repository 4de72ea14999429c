/*
 * Builds the checked and whole-stream operations of a byte stream on the virtual Read, Write and
 * Seek, so a short transfer or a refused resize surfaces as an exception.
 */
#include "platform/files/Stream.h"

#include <algorithm>
#include <vector>

#include "platform/core/Exception.h"

int64_t TStream::Size()
{
    const int64_t here = Seek(0, soCurrent);
    const int64_t end = Seek(0, soEnd);
    Seek(here, soBeginning);
    return end;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream size cannot be changed"); }

void TStream::ReadBuffer(void* buffer, int32_t count)
{
    if (count > 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int32_t count)
{
    if (count > 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    if (count < 0) throw EReadError("Stream read error");
    constexpr int64_t chunk = 64 * 1024;
    // One buffer serves the whole copy and is no larger than the copy itself: 150000 bytes go as
    // 65536, 65536 and 18928. An empty source skips the loop and returns 0.
    std::vector<char> buffer(static_cast<size_t>(std::min(count, chunk)));
    const int64_t total = count;
    while (count > 0) {
        const auto n = static_cast<int32_t>(std::min(count, chunk));
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        count -= n;
    }
    return total;
}
