/*
 * Reads zlib streams through TDecompressionStream and compares the result with the original bytes,
 * for reads of different sizes. A request that cannot be filled has to throw instead of coming
 * back short. Noise and StreamOf make the source, and ReadAll draws the content out in pieces. The
 * stream works on a source it is given by name, so each test declares the source first and it is
 * destroyed last.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "archive/DecompressionStream.h"
#include "platform/files/MemoryStream.h"
#include "tests/archive/ArchiveBuilder.h"
#include "tests/archive/ArchiveFixture.h"

using namespace archive_test;
using ZLIBArchive::EDecompressionError;
using ZLIBArchive::TDecompressionStream;

namespace {

std::string Noise(size_t size)
{
    std::string bytes(size, '\0');
    uint32_t x = 12345;
    for (char& c : bytes) {
        // The product wraps at 32 bits, and the fixed start gives the same bytes on each run. The
        // top byte is used because the low bits of such a generator repeat after short cycles.
        x = x * 1103515245 + 12345;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

TMemoryStream StreamOf(const std::string& bytes, const std::string& before = "")
{
    TMemoryStream stream;
    stream.WriteBuffer((before + bytes).data(), static_cast<int32_t>(before.size() + bytes.size()));
    // With "prefix" in front the position is 6, so inflating has to start there and not at the
    // beginning of the source.
    stream.SetPosition(static_cast<int64_t>(before.size()));
    return stream;
}

std::string ReadAll(TDecompressionStream& z, size_t size, size_t piece)
{
    std::string out;
    while (out.size() < size) {
        // The last piece shrinks to what is left: 200000 bytes in pieces of 4096 end with one of
        // 3392. Asking for more than the content holds would throw.
        std::string part(std::min(piece, size - out.size()), '\0');
        EXPECT_EQ(z.Read(part.data(), static_cast<int32_t>(part.size())), static_cast<int32_t>(part.size()));
        out += part;
    }
    return out;
}

TEST(DecompressionStream, InflatesFromTheSourcePosition)
{
    const std::string content = Noise(100000) + std::string(100000, 'a');
    for (size_t piece : {size_t{1}, size_t{4096}, size_t{200000}}) {
        TMemoryStream source = StreamOf(Deflate(content), "prefix");
        TDecompressionStream z(source);
        EXPECT_EQ(ReadAll(z, content.size(), piece), content) << piece;
        EXPECT_EQ(z.Position(), static_cast<int64_t>(content.size()));
    }
}

TEST(DecompressionStream, ReadsItsSourceInBlocksOf64KiB)
{
    // Noise hardly shrinks, so the compressed data is much longer than 65536 bytes and reading a
    // single byte shows how far one refill moves the source.
    const std::string compressed = Deflate(Noise(300000));
    TMemoryStream source = StreamOf(compressed);
    TDecompressionStream z(source);
    char byte;
    z.Read(&byte, 1);
    EXPECT_EQ(source.Position(), 65536);
}

TEST(DecompressionStream, StopsAtTheBytesAskedFor)
{
    // Only a prefix of the stream is there; the part asked for can still be had.
    const std::string content = std::string(50000, 'x') + Noise(50000);
    const std::string compressed = Deflate(content, 9);
    TMemoryStream source = StreamOf(compressed.substr(0, compressed.size() / 2));
    TDecompressionStream z(source);
    EXPECT_EQ(ReadAll(z, 1000, 1000), content.substr(0, 1000));
}

TEST(DecompressionStream, RequestsThatCannotBeFilledFail)
{
    const std::string content = Noise(20000);
    const std::string compressed = Deflate(content);
    struct Case {
        const char* what;
        std::string bytes;
        size_t ask;
    };
    // Cutting 10 bytes removes the 4-byte Adler-32 and the end of the deflate data; dropping 2
    // bytes removes the zlib header. The second case has a whole stream and asks for one byte too
    // many.
    const Case cases[] = {
        {"cut off by the end of the source", compressed.substr(0, compressed.size() - 10), content.size()},
        {"ends before the request", compressed, content.size() + 1},
        {"raw deflate", compressed.substr(2), 100},
        {"no source bytes", "", 1},
        {"not compressed", Noise(1000), 100},
    };
    for (const Case& c : cases) {
        TMemoryStream source = StreamOf(c.bytes);
        TDecompressionStream z(source);
        std::string out(c.ask, '\0');
        EXPECT_THROW(z.Read(out.data(), static_cast<int32_t>(c.ask)), EDecompressionError) << c.what;
    }
}

TEST(DecompressionStream, NothingMoreAfterTheEnd)
{
    TMemoryStream source = StreamOf(Deflate("abc"));
    TDecompressionStream z(source);
    EXPECT_EQ(ReadAll(z, 3, 3), "abc");
    char more;
    EXPECT_THROW(z.Read(&more, 1), EDecompressionError);
}

TEST(DecompressionStream, CannotWriteOrSeek)
{
    TMemoryStream source = StreamOf(Deflate("abc"));
    TDecompressionStream z(source);
    EXPECT_THROW(z.Write("x", 1), EStreamError);
    EXPECT_THROW(z.Seek(0, soBeginning), EStreamError);
}

}  // namespace
