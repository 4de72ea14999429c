// Finding a JPEG's EXIF data and telling a file cut short from a whole one.
#include <gtest/gtest.h>

#include "tests/tools/PhotoFixtures.h"
#include "tools/corvessa-pak/JpegSegments.h"

using corvessa_pak::FindExifSegment;
using corvessa_pak::JpegIsCutShort;
using namespace tools_test;

namespace {

TEST(JpegSegments, AFileIsCutShortWhenItsDataStopsBeforeTheEndOfImage)
{
    const std::string whole = WithExifOrientation(EncodeJpeg(Noise(64, 64, 1), 90, 2), 6, false);
    // The end-of-image marker decides: it takes two bytes, so dropping the last two is enough to
    // count as cut short, while bytes after it change nothing. Input that never was a JPEG, even
    // an empty string, counts as cut short too.
    const struct {
        const char* what;
        std::string jpeg;
        bool cutShort;
    } cases[] = {
        {"whole", whole, false},
        {"whole, bytes after its end", whole + "trailing bytes a phone added", false},
        {"the end marker lost", whole.substr(0, whole.size() - 2), true},
        {"half of it", whole.substr(0, whole.size() / 2), true},
        {"only its headers", whole.substr(0, 200), true},
        {"not a JPEG", "GIF89a", true},
        {"nothing", "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(JpegIsCutShort(c.jpeg), c.cutShort) << c.what;
}

TEST(JpegSegments, TheExifSegmentIsFoundAmongTheHeadersOnly)
{
    const std::string plain = EncodeJpeg(Noise(16, 16, 2), 90, 2);
    EXPECT_FALSE(FindExifSegment(plain));
    const std::string tagged = WithExifOrientation(plain, 3, true);
    const auto exif = FindExifSegment(tagged);
    ASSERT_TRUE(exif);
    // Payload is an offset into the whole file, at the "Exif" signature itself, past the segment's
    // marker and length.
    EXPECT_EQ(tagged.substr(exif->Payload, 6), std::string("Exif\0\0", 6));
    // An APP1 segment of other data (XMP, say) comes first: the EXIF one is still found.
    const std::string xmp = std::string("\xFF\xE1\x00\x08http:/", 10);
    // The new segment goes in right after the two-byte start marker. Its length field of 8 counts
    // itself and the six bytes of "http:/", so with its marker it takes 10 bytes, and Payload must
    // move by as many.
    const std::string both = tagged.substr(0, 2) + xmp + tagged.substr(2);
    ASSERT_TRUE(FindExifSegment(both));
    EXPECT_EQ(FindExifSegment(both)->Payload, exif->Payload + xmp.size());
}

}  // namespace
