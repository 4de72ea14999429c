// The LZW codec alone. Each input is image data as a GIF frame holds it: the minimum code
// size byte (taken modulo 12), then the sub-blocks.
//
// The data is decoded twice into at most RoomBytes indices: once one index a call through
// NextPixel, the coder's plain definition, and once as a row writer does it, strings straight
// into the room through DecodeRun and the rest through Pending, Expand and Refill. Both must
// give the same indices (8 bits of each) and, after the rest of the data is read to its end,
// leave the source at the same place, on sound and damaged data alike.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gif/lzw/ByteSource.h"
#include "gif/lzw/LzwDecoder.h"

namespace {

constexpr int32_t RoomBytes = 1 << 16;

class TInputBytes : public lzw::TByteSource {
public:
    TInputBytes(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
    int32_t Read(uint8_t* place, int32_t count) override
    {
        const size_t n = std::min(FSize - FTaken, static_cast<size_t>(count));
        std::memcpy(place, FData + FTaken, n);
        FTaken += n;
        return static_cast<int32_t>(n);
    }
    size_t Taken() const { return FTaken; }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FTaken = 0;
};

struct TDecoded {
    std::vector<uint8_t> Indices;
    size_t Taken = 0;
};

TDecoded ByPixels(const uint8_t* data, size_t size, int minimumCodeSize)
{
    TInputBytes source(data, size);
    lzw::TLzwDecoder decoder(source, minimumCodeSize);
    TDecoded out;
    int32_t value = decoder.FirstPixel();
    if (value >= 0) decoder.Consume(1);
    while (value >= 0) {
        out.Indices.push_back(static_cast<uint8_t>(value));
        if (out.Indices.size() == RoomBytes) break;
        value = decoder.NextPixel();
    }
    while (decoder.NextPixel() >= 0) {
    }
    out.Taken = source.Taken();
    return out;
}

TDecoded ByRuns(const uint8_t* data, size_t size, int minimumCodeSize)
{
    TInputBytes source(data, size);
    lzw::TLzwDecoder decoder(source, minimumCodeSize);
    std::vector<uint8_t> room(RoomBytes, 0);  // zero past what is written, as DecodeRun asks
    int32_t filled = 0;
    if (decoder.FirstPixel() >= 0) {
        while (filled < RoomBytes) {
            if (decoder.PendingCount() > 0) {
                const int32_t n = std::min(decoder.PendingCount(), RoomBytes - filled);
                for (int32_t i = 0; i < n; ++i) room[static_cast<size_t>(filled + i)] = static_cast<uint8_t>(decoder.Pending()[i]);
                decoder.Consume(n);
                filled += n;
                continue;
            }
            int32_t held;
            filled += decoder.DecodeRun(room.data() + filled, RoomBytes - filled, held);
            if (held == lzw::TLzwDecoder::NoCode) continue;
            if (held < 0 || decoder.Expand(held) < 0) break;
        }
    }
    do decoder.Consume(decoder.PendingCount());
    while (decoder.Refill() >= 0);
    // Whatever DecodeRun wrote past the indices it reported must still be zero.
    for (size_t i = static_cast<size_t>(filled); i < room.size(); ++i)
        if (room[i] != 0) {
            std::fprintf(stderr, "DecodeRun left a byte past its indices\n");
            std::abort();
        }
    room.resize(static_cast<size_t>(filled));
    return {room, source.Taken()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return -1;
    const int minimumCodeSize = data[0] % 12;
    const TDecoded plain = ByPixels(data + 1, size - 1, minimumCodeSize);
    const TDecoded runs = ByRuns(data + 1, size - 1, minimumCodeSize);
    if (plain.Indices != runs.Indices || plain.Taken != runs.Taken) {
        std::fprintf(stderr, "DecodeRun and NextPixel differ: %zu and %zu indices, %zu and %zu bytes read\n",
                     plain.Indices.size(), runs.Indices.size(), plain.Taken, runs.Taken);
        std::abort();
    }
    return 0;
}
