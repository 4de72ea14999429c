/*
 * Checks the registry that maps names to bytes built into the program, and reading a layout out of
 * it. Two entries are registered while the namespace-scope constants are initialised, so the tests
 * find them in place and share them.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "platform/core/Resources.h"
#include "platform/layout/LayoutReader.h"
#include "tests/platform/layout/LayoutTestClasses.h"

namespace {

// Registered the way cmake/EmbedFile.cmake's generated sources do it: before main.
const char sampleLayout[] = "object Embedded: TLtForm\n  Caption = 'from the program'\nend\n";
const bool sampleRegistered = RegisterResource("LtSampleLayout", std::string_view(sampleLayout, sizeof sampleLayout - 1));
// The second byte is zero, so the length 4 is passed explicitly below; measuring it as a C string
// would give 1.
const unsigned char binary[] = {0x47, 0x00, 0x49, 0xFF};
const bool binaryRegistered = RegisterResource("LtBinary", std::string_view(reinterpret_cast<const char*>(binary), 4));

TEST(Resources, AreFoundByNameWithoutRegardToCaseAndKeepTheirBytes)
{
    ASSERT_TRUE(sampleRegistered && binaryRegistered);
    const auto found = FindResource("ltbinary");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, std::string_view("\x47\x00\x49\xFF", 4));
    // Since the registry hands back the same pointer, registered bytes must outlive every lookup,
    // which the static arrays do.
    EXPECT_EQ(found->data(), reinterpret_cast<const char*>(binary));  // not copied
    EXPECT_FALSE(FindResource("LtMissing").has_value());
}

TEST(Resources, KeepTheFirstOfTwoRegistrationsUnderOneName)
{
    // The refused entry is 5 bytes long, so a size of 4 afterwards proves the first one survived.
    EXPECT_FALSE(RegisterResource("LTBINARY", "other"));
    EXPECT_EQ(FindResource("LtBinary")->size(), 4u);
}

TEST(Resources, HoldLayoutsThatAReadIntoTheirRoot)
{
    TLtForm form;
    ReadLayoutResource(&form, "LtSampleLayout");
    EXPECT_EQ(form.Name(), "Embedded");
    EXPECT_EQ(form.Caption(), "from the program");
    EXPECT_EQ(MessageOf<ELayoutError>([&] { ReadLayoutResource(&form, "LtNoSuchLayout"); }), "Resource LtNoSuchLayout not found");
}

}  // namespace
