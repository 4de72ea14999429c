/*
 * Runs Format over tables of format strings and arguments, one table for texts it must produce and
 * one for misuse it must answer with EConvertError. A row holds a callable instead of a finished
 * string, so the formatting happens inside the test body, where a result can be compared or an
 * exception caught. Both tables are built with the CASE macro and share the row type. A last test
 * checks the wording of the error.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>

#include "platform/core/Exception.h"
#include "platform/core/Format.h"

namespace {

struct FormatCase {
    const char* name;
    // Calling Format while the table is being built would throw outside EXPECT_THROW, so the call
    // is deferred.
    std::function<std::string()> run;
    const char* expected;
};

void PrintTo(const FormatCase& p, std::ostream* os) { *os << p.name; }

class FormatResults : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatResults, ProducesTheText) { EXPECT_EQ(GetParam().run(), GetParam().expected); }

// The arguments are variadic because braces do not shield commas from the preprocessor: {1, "x"}
// arrives as two pieces and is joined again by __VA_ARGS__. The lambda captures nothing, so rows
// have to be written with constants.
#define CASE(name, expected, ...) FormatCase{name, [] { return Format(__VA_ARGS__); }, expected}

// Precision is a minimum of digits for numbers but a maximum of characters for strings. Width is
// applied afterwards: with %5.3d, 7 becomes 007 and then gets two blanks in front. A 32-bit -1
// must not be widened to 64 bits before %x or %u, or it would print 16 F digits.
INSTANTIATE_TEST_SUITE_P(Specifiers, FormatResults, testing::Values(
    CASE("decimal", "File (3) is corrupt", "File (%d) is corrupt", {3}),
    CASE("string", "Extracting a.jpg", "Extracting %s", {"a.jpg"}),
    CASE("width", "   42|", "%5d|", {42}),
    CASE("leftWidth", "42   |", "%-5d|", {42}),
    CASE("precisionPads", "007", "%.3d", {7}),
    CASE("precisionNegative", "-007", "%.3d", {-7}),
    CASE("widthAndPrecision", "  007", "%5.3d", {7}),
    CASE("hexUpper", "FF", "%x", {255}),
    CASE("hexPrecision", "00FF", "%.4x", {255}),
    CASE("hexOf32BitNegative", "FFFFFFFF", "%x", {-1}),
    CASE("unsignedOf32BitNegative", "4294967295", "%u", {-1}),
    CASE("wide64Bit", "1099511627776 10000000000", "%d %x", {1LL << 40, 1LL << 40}),
    CASE("percent", "50%", "%d%%", {50}),
    CASE("stringPrecisionCuts", "ab", "%.2s", {"abc"}),
    CASE("stringLeft", "ab  |", "%-4s|", {"ab"}),
    CASE("upperTypeLetter", "1 x", "%D %S", {1, "x"}),
    CASE("twoStrings", "a and b", "%s and %s", {"a", "b"}),
    CASE("extraArgumentsIgnored", "1", "%d", {1, 2}),
    CASE("noSpecifiers", "plain", "plain", {})),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

class FormatErrors : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatErrors, RaiseConvertError) { EXPECT_THROW(GetParam().run(), EConvertError); }

// The expected text is left empty because the body looks at nothing but the exception. Too few
// arguments are an error here, whereas surplus ones are accepted in the table above.
INSTANTIATE_TEST_SUITE_P(Misuse, FormatErrors, testing::Values(
    CASE("numberGetsText", "", "%d", {"text"}),
    CASE("textGetsNumber", "", "%s", {5}),
    CASE("missingArgument", "", "%d", {}),
    CASE("secondMissing", "", "%s %s", {"a"}),
    CASE("unknownType", "", "%q", {1}),
    CASE("danglingPercent", "", "abc%", {}),
    CASE("danglingAfterWidth", "", "%5", {1})),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

#undef CASE

TEST(Format, ErrorMessageQuotesTheWholeFormat)
{
    try {
        Format("File (%d) is corrupt", {"x"});
        FAIL() << "no error raised";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Format 'File (%d) is corrupt' invalid or incompatible with argument");
    }
}

}  // namespace
