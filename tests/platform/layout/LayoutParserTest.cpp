/*
 * Checks the layout parser on plain text: the tree of blocks, properties and values it builds, and
 * the exact message of the ELayoutError it throws for malformed input. Two tables each drive a
 * parameterized test. Value rows go through ValueOf, which wraps a fragment in an object with a
 * single property, while error rows hold a whole text of their own. Two plain tests cover the
 * shape of the tree with its line numbers, and the limit on nesting. No component is created here
 * and no state passes from one case to the next.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/layout/LayoutParser.h"
#include "tests/platform/layout/LayoutTestClasses.h"

namespace {

TLayoutValue ValueOf(const std::string& valueText)
{
    const TLayoutObject tree = ParseLayout("object A: TX\n  P = " + valueText + "\nend\n");
    // This has to be an EXPECT, because gtest's ASSERT macros return without a value and so do not
    // compile in a function that returns one.
    EXPECT_EQ(tree.Properties.size(), 1u);
    // After a failed count, at() throws on an empty list, which gtest reports as a failure of this
    // case, where plain indexing would be undefined.
    return tree.Properties.at(0).Value;
}

struct ValueCase {
    const char* name;
    // Only the right-hand side of the assignment; ValueOf supplies the block around it.
    const char* text;
    TLayoutValue expected;
};

// Cases print as their name, which test listings show in place of the case's index.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class LayoutValueForms : public testing::TestWithParam<ValueCase> {};

TEST_P(LayoutValueForms, ParseToTheirValue)
{
    EXPECT_EQ(ValueOf(GetParam().text), GetParam().expected) << GetParam().text;
}

// Some rows worked out: $1f is 1*16 + 15 = 31, and $80000005 stays the positive 2147483653 because
// integers are held in 64 bits here. The smallest number has a magnitude one above INT64_MAX, so
// its digits cannot be range-checked without the sign. #65 and #$42 are the characters A and B,
// which join the quoted c without a plus. In a list, a string on a new line starts a new item
// unless a plus precedes it, giving "a" and "bc\t". The nul_byte row passes a length, as
// std::string would otherwise stop at the zero.
INSTANTIATE_TEST_SUITE_P(
    Table, LayoutValueForms,
    testing::Values(
        ValueCase{"zero", "0", TLayoutValue::OfInteger(0)},
        ValueCase{"negative", "-27", TLayoutValue::OfInteger(-27)},
        ValueCase{"hex_lower_case", "$1f", TLayoutValue::OfInteger(31)},
        ValueCase{"hex_colour_pattern", "$80000005", TLayoutValue::OfInteger(0x80000005LL)},
        ValueCase{"negative_hex", "-$10", TLayoutValue::OfInteger(-16)},
        ValueCase{"largest", "9223372036854775807", TLayoutValue::OfInteger(INT64_MAX)},
        ValueCase{"smallest", "-9223372036854775808", TLayoutValue::OfInteger(INT64_MIN)},
        ValueCase{"empty_string", "''", TLayoutValue::OfString("")},
        ValueCase{"doubled_quote", "'it''s'", TLayoutValue::OfString("it's")},
        ValueCase{"control_codes_between_runs", "'ab'#13#10'cd'", TLayoutValue::OfString("ab\r\ncd")},
        ValueCase{"codes_decimal_and_hex", "#65#$42'c'", TLayoutValue::OfString("ABc")},
        ValueCase{"nul_byte", "'x'#0", TLayoutValue::OfString(std::string("x\0", 2))},
        ValueCase{"high_bytes_unchanged", "'\xE8 caf\xE9'", TLayoutValue::OfString("\xE8 caf\xE9")},
        ValueCase{"continued_with_plus", "'one ' +\n    'two' +\n    #33", TLayoutValue::OfString("one two!")},
        ValueCase{"boolean", "True", TLayoutValue::OfIdent("True")},
        ValueCase{"identifier", "clBlack", TLayoutValue::OfIdent("clBlack")},
        ValueCase{"empty_set", "[]", TLayoutValue::OfSet({})},
        ValueCase{"set", "[fsBold, fsItalic]", TLayoutValue::OfSet({"fsBold", "fsItalic"})},
        ValueCase{"empty_list", "()", TLayoutValue::OfList({})},
        ValueCase{"list_with_continuation", "(\n    'a'\n    'b' +\n    'c'#9)", TLayoutValue::OfList({"a", "bc\t"})},
        ValueCase{"empty_binary", "{}", TLayoutValue::OfBinary({})},
        ValueCase{"binary_over_lines", "{\n    0A ff\n    10}", TLayoutValue::OfBinary({0x0A, 0xFF, 0x10})}));

TEST(LayoutParser, BuildsTheTreeOfBlocksWithNamesClassesAndLines)
{
    const TLayoutObject tree = ParseLayout(
        "\xEF\xBB\xBF"  // a byte-order mark is skipped
        "object Form1: TForm\r\n"
        "  Font.Height = -27\r\n"
        "  object Panel: TPanel\r\n"
        "    object TTimer\r\n"
        "    end\r\n"
        "  END\r\n"
        "  Caption = 'x'\r\n"
        "end\r\n");
    EXPECT_EQ(tree.Name, "Form1");
    EXPECT_EQ(tree.ClassName, "TForm");
    EXPECT_EQ(tree.Line, 1);
    // ASSERT ends the test here if the count is wrong, so the indexing below stays within the
    // list.
    ASSERT_EQ(tree.Properties.size(), 2u);
    EXPECT_EQ(tree.Properties[0].Name, "Font.Height");
    EXPECT_EQ(tree.Properties[0].Line, 2);
    EXPECT_EQ(tree.Properties[1].Name, "Caption");
    EXPECT_EQ(tree.Properties[1].Line, 7);
    ASSERT_EQ(tree.Children.size(), 1u);
    const TLayoutObject& panel = tree.Children[0];
    EXPECT_EQ(panel.Name, "Panel");
    EXPECT_EQ(panel.Line, 3);
    ASSERT_EQ(panel.Children.size(), 1u);
    // With no colon in the block's header, the single word is the class and the name stays empty.
    EXPECT_EQ(panel.Children[0].Name, "");
    EXPECT_EQ(panel.Children[0].ClassName, "TTimer");
    EXPECT_EQ(panel.Children[0].Line, 4);
}

struct ErrorCase {
    const char* name;
    const char* text;
    // Compared in full, so a change of wording in the parser has to be repeated in the table.
    const char* message;  // the whole message: line and what was expected
};

// gtest finds this overload through the type of its argument, so it must stay in the same
// namespace as ErrorCase.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class LayoutSyntaxErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(LayoutSyntaxErrors, NameTheLineAndWhatWasExpected)
{
    // MessageOf yields "no error" when nothing is thrown, so a text that is wrongly accepted shows
    // up as a mismatch too.
    EXPECT_EQ(MessageOf<ELayoutError>([] { ParseLayout(GetParam().text); }), GetParam().message) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutSyntaxErrors,
    testing::Values(
        ErrorCase{"empty_text", "", "Line 1: 'object' expected but end of text found"},
        ErrorCase{"no_object", "Left = 1", "Line 1: 'object' expected but 'Left' found"},
        ErrorCase{"unterminated_block", "object A: TX\n  Left = 1\n", "Line 3: 'end' expected for object TX begun at line 1 but end of text found"},
        ErrorCase{"unterminated_nested_block", "object A: TX\n  object B: TY\n  end\n", "Line 4: 'end' expected for object TX begun at line 1 but end of text found"},
        ErrorCase{"text_after_the_end", "object A: TX\nend\nend", "Line 3: end of text expected but 'end' found"},
        ErrorCase{"no_class_name", "object A: 5\nend", "Line 1: class name expected but number 5 found"},
        ErrorCase{"no_equals", "object A: TX\n  Left 1\nend", "Line 2: '=' expected but number 1 found"},
        ErrorCase{"nothing_after_dot", "object A: TX\n  Font. = 1\nend", "Line 2: property name after '.' expected but '=' found"},
        ErrorCase{"no_value", "object A: TX\n  Left = ]\nend", "Line 2: property value expected but ']' found"},
        ErrorCase{"no_property_name", "object A: TX\n  = 1\nend", "Line 2: property name, 'object' or 'end' expected but '=' found"},
        ErrorCase{"unterminated_string", "object A: TX\n  Caption = 'abc\nend", "Line 2: Unterminated string"},
        ErrorCase{"plus_without_string", "object A: TX\n  Caption = 'a' + 1\nend", "Line 2: string after '+' expected but number 1 found"},
        ErrorCase{"character_code_too_big", "object A: TX\n  Caption = #256\nend", "Line 2: Character code out of range"},
        ErrorCase{"character_code_missing", "object A: TX\n  Caption = #\nend", "Line 2: Character code expected"},
        ErrorCase{"decimal_too_big", "object A: TX\n  Left = 9223372036854775808\nend", "Line 2: Number out of range"},
        ErrorCase{"hex_too_long", "object A: TX\n  Left = $10000000000000000\nend", "Line 2: Number out of range"},
        ErrorCase{"fraction", "object A: TX\n  Left = 1.5\nend", "Line 2: Invalid number"},
        ErrorCase{"letters_after_digits", "object A: TX\n  Left = 12px\nend", "Line 2: Invalid number"},
        ErrorCase{"dollar_without_digits", "object A: TX\n  Left = $\nend", "Line 2: Hex digit expected"},
        ErrorCase{"stray_character", "object A: TX\n  Left = %\nend", "Line 2: Unexpected character '%'"},
        ErrorCase{"set_without_comma", "object A: TX\n  Style = [fsBold fsItalic]\nend", "Line 2: ']' expected but 'fsItalic' found"},
        ErrorCase{"set_with_trailing_comma", "object A: TX\n  Style = [fsBold,]\nend", "Line 2: set element expected but ']' found"},
        ErrorCase{"list_with_number", "object A: TX\n  Items.Strings = (\n    'a'\n    2)\nend", "Line 4: string or ')' expected but number 2 found"},
        ErrorCase{"unterminated_binary", "object A: TX\n  Data = {\n    00 11\n", "Line 2: Unterminated binary data"},
        ErrorCase{"odd_hex_digits", "object A: TX\n  Data = {\n    0}\nend", "Line 3: Odd number of hex digits in binary data"},
        ErrorCase{"bad_hex_digit", "object A: TX\n  Data = {\n    0G}\nend", "Line 3: Hex digit expected in binary data but 'G' found"}));

TEST(LayoutParser, RefusesNestingDeeperThanAnyWindowNeeds)
{
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "object T\n";
    // The blocks are all closed, which leaves the depth as the only fault in the text.
    for (int i = 0; i < 100; ++i) deep += "end\n";
    EXPECT_EQ(MessageOf<ELayoutError>([&] { ParseLayout(deep); }), "Line 65: Objects nested too deeply");

    // Exactly 64 levels must still parse; together with the case above this pins the limit from
    // both sides.
    std::string fine;
    for (int i = 0; i < 64; ++i) fine += "object T\n";
    for (int i = 0; i < 64; ++i) fine += "end\n";
    EXPECT_EQ(MessageOf<ELayoutError>([&] { ParseLayout(fine); }), "no error");
}

}  // namespace
