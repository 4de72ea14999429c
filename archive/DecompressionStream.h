#pragma once
// A read-only stream that inflates the zlib-format data (RFC 1950) found in another stream
// from that stream's current position on. Raw deflate data is not accepted.
//
// A read is either filled completely or raises EDecompressionError: the data may end, be cut
// off by the end of the source, or be damaged, and no read ever waits for output that
// cannot come. Nothing past the bytes asked for is required, so the end-of-stream marker and
// the Adler-32 need not be reached (zlib still rejects a wrong Adler-32 when it meets one).
#include <cstdint>
#include <memory>

#include "platform/core/Exception.h"
#include "platform/files/Stream.h"

struct z_stream_s;

namespace ZLIBArchive {

class EDecompressionError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class TDecompressionStream : public TStream {
public:
    // source is borrowed and must outlive the stream; it is read in blocks of up to
    // InputBlockSize bytes, so it ends up past the compressed data.
    explicit TDecompressionStream(TStream& source);
    ~TDecompressionStream() override;
    TDecompressionStream(const TDecompressionStream&) = delete;
    TDecompressionStream& operator=(const TDecompressionStream&) = delete;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;  // always raises
    // Only the current position (bytes inflated so far) can be asked; no seeking.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

    static constexpr int32_t InputBlockSize = 65536;

private:
    void Refill();

    TStream& FSource;
    std::unique_ptr<z_stream_s> FZ;
    std::unique_ptr<unsigned char[]> FInput;
    int64_t FOutput = 0;
};

}  // namespace ZLIBArchive
