#pragma once
// Where the decoder's coded bytes come from. The decoder asks for a sub-block's length byte,
// then for that many bytes, and never seeks.
#include <cstdint>

namespace lzw {

class TByteSource {
public:
    virtual ~TByteSource() = default;
    // Copies up to count bytes to place and says how many came; fewer only at the end.
    virtual int32_t Read(uint8_t* place, int32_t count) = 0;
};

}  // namespace lzw
