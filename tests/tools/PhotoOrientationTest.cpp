// Reading a JPEG's EXIF orientation and setting it to normal in place.
#include <gtest/gtest.h>

#include "tests/tools/PhotoFixtures.h"
#include "tools/corvessa-pak/PhotoOrientation.h"

using corvessa_pak::ReadOrientation;
using corvessa_pak::TOrientation;
using corvessa_pak::WithNormalOrientation;
using namespace tools_test;

namespace {

// Encoded once on first use, then shared by both tests. The const reference means each test works
// on tagged copies and cannot change it for the other.
const std::string& Plain()
{
    static const std::string jpeg = EncodeJpeg(Quarters(16, 16), 90, 2);
    return jpeg;
}

TEST(PhotoOrientation, IsReadInEitherByteOrderAndSetToNormalWithNothingElseChanged)
{
    for (const bool motorola : {false, true})
        for (int value = 1; value <= 8; ++value) {
            // Names the value and byte order in any failure below, since sixteen combinations run
            // through the same expectations.
            SCOPED_TRACE(std::to_string(value) + (motorola ? " MM" : " II"));
            const std::string tagged = WithExifOrientation(Plain(), value, motorola);
            EXPECT_EQ(ReadOrientation(tagged), static_cast<TOrientation>(value));
            const std::string normal = WithNormalOrientation(tagged);
            EXPECT_EQ(ReadOrientation(normal), TOrientation::Normal);
            EXPECT_EQ(normal.size(), tagged.size());
            size_t changed = 0;
            for (size_t i = 0; i < tagged.size(); ++i) changed += normal[i] != tagged[i];
            // The orientation is a 16-bit number, so rewriting it can touch at most two bytes.
            // Going from 6 to 1 changes only the low byte, and 1 itself needs no change.
            EXPECT_LE(changed, 2u);
        }
}

TEST(PhotoOrientation, AnythingThatIsNoReadableOrientationCountsAsNormalAndIsLeftAlone)
{
    // Orientation 6 is not normal, so a reader that still found the tag in a damaged copy would
    // give itself away.
    const std::string tagged = WithExifOrientation(Plain(), 6, false);
    const struct {
        const char* what;
        std::string jpeg;
    } cases[] = {
        {"no EXIF data", Plain()},
        {"EXIF data cut short", tagged.substr(0, 30)},
        {"not a JPEG", "GIF89a and so on"},
        {"nothing", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadOrientation(c.jpeg), TOrientation::Normal) << c.what;
        EXPECT_EQ(WithNormalOrientation(c.jpeg), c.jpeg) << c.what;
    }
    // 0 and 9 are the nearest values outside the valid range of 1 to 8.
    for (const int value : {0, 9}) EXPECT_EQ(ReadOrientation(WithExifOrientation(Plain(), value, false)), TOrientation::Normal);
    // A segment length running past the end of the file finds no EXIF data to change.
    std::string overlong = tagged;
    // Bytes 0 to 3 hold the start marker and the first segment's marker, so byte 4 is the high
    // byte of that segment's big-endian length. 0x7F makes it claim at least 32512 bytes.
    overlong[4] = '\x7F';
    EXPECT_EQ(WithNormalOrientation(overlong), overlong);
}

}  // namespace
