#pragma once
// A stream read as the LZW decoder's source of bytes, from its present position on.
#include "gif/lzw/ByteSource.h"
#include "platform/files/Stream.h"

namespace GIFImage {

class TStreamBytes : public lzw::TByteSource {
public:
    explicit TStreamBytes(TStream& stream) : FStream(stream) {}
    int32_t Read(uint8_t* place, int32_t count) override { return FStream.Read(place, count); }

private:
    TStream& FStream;
};

}  // namespace GIFImage
