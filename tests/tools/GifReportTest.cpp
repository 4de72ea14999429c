// corvessa-gif's report: the info lines and the dumped frame files.
#include <gtest/gtest.h>

#include <sstream>

#include "gif/GIFImage.h"
#include "tests/gif/GifStreams.h"
#include "tests/gif/Pictures.h"
#include "tests/support/TestSupport.h"
#include "tools/corvessa-gif/GifReport.h"

using namespace GIFImage;
using namespace gif_test;

namespace {
Bytes Picture()
{
    // In 0x0D bit 0 marks a transparent colour and bits 2 to 4 hold disposal 3; 0x81 flags a local
    // table whose size bits of 1 mean 2^(1+1) = 4 colours, hence the twelve zero bytes that must
    // follow it.
    return Concat({Head("GIF89a", 5, 4), LoopBlock(3),
                   Image(0, 0, 2, 2, {1, 2, 3, 4}, 0x40),                  // interlaced
                   Control(0x0D, 12, 3),                                    // index 3 transparent, previous, 120 ms
                   Bytes{0x2C, 3, 0, 2, 0, 2, 0, 2, 0, 0x81}, Bytes(12, 0),  // at 3,2, local table of 4
                   LiteralImageData(2, {3, 3, 2, 1}), Bytes{0x3B}});
}
}  // namespace

TEST(GifReport, InfoListsThePictureAndEachFrame)
{
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, Picture()));
    std::ostringstream out;
    corvessa_gif::WriteInfo(out, image);
    // Frame 1 has no control block, so its delay, disposal and transparency come out as zeros and
    // "none". Frame 2's stored 12 hundredths become 120 ms, and its four local colours 2 bits.
    EXPECT_EQ(out.str(),
              "version GIF89a\n"
              "size 5 4\n"
              "frames 2\n"
              "loop 3\n"
              "frame 1 left 0 top 0 width 2 height 2 delay 0 disposal none transparent 0 index 0 local-bits 0 "
              "interlaced 1\n"
              "frame 2 left 3 top 2 width 2 height 2 delay 120 disposal previous transparent 1 index 3 local-bits 2 "
              "interlaced 0\n");
}

TEST(GifReport, DumpWritesIndicesTopRowFirstAndMasksOfTransparentFrames)
{
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, Picture()));
    testing_support::TempDir dir;
    corvessa_gif::DumpFrames(image, dir.Path());
    // Interlacing two rows stores row 0, then row 1, so the indices keep their order here.
    EXPECT_EQ(testing_support::ReadHostFile(dir.Path() / "frame-001.idx"), std::string("\1\2\3\4", 4));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "frame-001.mask"));
    EXPECT_EQ(testing_support::ReadHostFile(dir.Path() / "frame-002.idx"), std::string("\3\3\2\1", 4));
    // The mask holds 1 where the index is the transparent 3. The explicit length keeps the zero
    // bytes in the expected string.
    EXPECT_EQ(testing_support::ReadHostFile(dir.Path() / "frame-002.mask"), std::string("\1\1\0\0", 4));
}
