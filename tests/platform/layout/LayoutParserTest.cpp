#include <gtest/gtest.h>

#include <string>

#include "platform/layout/LayoutParser.h"
#include "tests/platform/layout/LayoutTestClasses.h"

namespace {

TLayoutValue ValueOf(const std::string& valueText)
{
    const TLayoutObject tree = ParseLayout("object A: TX\n  P = " + valueText + "\nend\n");
    EXPECT_EQ(tree.properties.size(), 1u);
    return tree.properties.at(0).value;
}

struct ValueCase {
    const char* text;
    TLayoutValue expected;
};

class LayoutValueForms : public testing::TestWithParam<ValueCase> {};

TEST_P(LayoutValueForms, ParseToTheirValue)
{
    EXPECT_EQ(ValueOf(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutValueForms,
    testing::Values(
        ValueCase{"0", TLayoutValue::OfInteger(0)},
        ValueCase{"-27", TLayoutValue::OfInteger(-27)},
        ValueCase{"$1f", TLayoutValue::OfInteger(31)},
        ValueCase{"$80000005", TLayoutValue::OfInteger(0x80000005LL)},
        ValueCase{"-$10", TLayoutValue::OfInteger(-16)},
        ValueCase{"9223372036854775807", TLayoutValue::OfInteger(INT64_MAX)},
        ValueCase{"-9223372036854775808", TLayoutValue::OfInteger(INT64_MIN)},
        ValueCase{"''", TLayoutValue::OfString("")},
        ValueCase{"'it''s'", TLayoutValue::OfString("it's")},
        ValueCase{"'ab'#13#10'cd'", TLayoutValue::OfString("ab\r\ncd")},
        ValueCase{"#65#$42'c'", TLayoutValue::OfString("ABc")},
        ValueCase{"'x'#0", TLayoutValue::OfString(std::string("x\0", 2))},
        ValueCase{"'\xE8 caf\xE9'", TLayoutValue::OfString("\xE8 caf\xE9")},
        ValueCase{"'one ' +\n    'two' +\n    #33", TLayoutValue::OfString("one two!")},
        ValueCase{"True", TLayoutValue::OfIdent("True")},
        ValueCase{"clBlack", TLayoutValue::OfIdent("clBlack")},
        ValueCase{"[]", TLayoutValue::OfSet({})},
        ValueCase{"[fsBold, fsItalic]", TLayoutValue::OfSet({"fsBold", "fsItalic"})},
        ValueCase{"()", TLayoutValue::OfList({})},
        ValueCase{"(\n    'a'\n    'b' +\n    'c'#9)", TLayoutValue::OfList({"a", "bc\t"})},
        ValueCase{"{}", TLayoutValue::OfBinary({})},
        ValueCase{"{\n    0A ff\n    10}", TLayoutValue::OfBinary({0x0A, 0xFF, 0x10})}));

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
    EXPECT_EQ(tree.name, "Form1");
    EXPECT_EQ(tree.className, "TForm");
    EXPECT_EQ(tree.line, 1);
    ASSERT_EQ(tree.properties.size(), 2u);
    EXPECT_EQ(tree.properties[0].name, "Font.Height");
    EXPECT_EQ(tree.properties[0].line, 2);
    EXPECT_EQ(tree.properties[1].name, "Caption");
    EXPECT_EQ(tree.properties[1].line, 7);
    ASSERT_EQ(tree.children.size(), 1u);
    const TLayoutObject& panel = tree.children[0];
    EXPECT_EQ(panel.name, "Panel");
    EXPECT_EQ(panel.line, 3);
    ASSERT_EQ(panel.children.size(), 1u);
    EXPECT_EQ(panel.children[0].name, "");
    EXPECT_EQ(panel.children[0].className, "TTimer");
    EXPECT_EQ(panel.children[0].line, 4);
}

struct ErrorCase {
    const char* text;
    const char* message;  // the whole message: line and what was expected
};

class LayoutSyntaxErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(LayoutSyntaxErrors, NameTheLineAndWhatWasExpected)
{
    EXPECT_EQ(LayoutErrorOf([] { ParseLayout(GetParam().text); }), GetParam().message) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutSyntaxErrors,
    testing::Values(
        ErrorCase{"", "Line 1: 'object' expected but end of text found"},
        ErrorCase{"Left = 1", "Line 1: 'object' expected but 'Left' found"},
        ErrorCase{"object A: TX\n  Left = 1\n", "Line 3: 'end' expected for object TX begun at line 1 but end of text found"},
        ErrorCase{"object A: TX\n  object B: TY\n  end\n", "Line 4: 'end' expected for object TX begun at line 1 but end of text found"},
        ErrorCase{"object A: TX\nend\nend", "Line 3: end of text expected but 'end' found"},
        ErrorCase{"object A: 5\nend", "Line 1: class name expected but number 5 found"},
        ErrorCase{"object A: TX\n  Left 1\nend", "Line 2: '=' expected but number 1 found"},
        ErrorCase{"object A: TX\n  Font. = 1\nend", "Line 2: property name after '.' expected but '=' found"},
        ErrorCase{"object A: TX\n  Left = ]\nend", "Line 2: property value expected but ']' found"},
        ErrorCase{"object A: TX\n  = 1\nend", "Line 2: property name, 'object' or 'end' expected but '=' found"},
        ErrorCase{"object A: TX\n  Caption = 'abc\nend", "Line 2: Unterminated string"},
        ErrorCase{"object A: TX\n  Caption = 'a' + 1\nend", "Line 2: string after '+' expected but number 1 found"},
        ErrorCase{"object A: TX\n  Caption = #256\nend", "Line 2: Character code out of range"},
        ErrorCase{"object A: TX\n  Caption = #\nend", "Line 2: Character code expected"},
        ErrorCase{"object A: TX\n  Left = 9223372036854775808\nend", "Line 2: Number out of range"},
        ErrorCase{"object A: TX\n  Left = $10000000000000000\nend", "Line 2: Number out of range"},
        ErrorCase{"object A: TX\n  Left = 1.5\nend", "Line 2: Invalid number"},
        ErrorCase{"object A: TX\n  Left = 12px\nend", "Line 2: Invalid number"},
        ErrorCase{"object A: TX\n  Left = $\nend", "Line 2: Hex digit expected"},
        ErrorCase{"object A: TX\n  Left = %\nend", "Line 2: Unexpected character '%'"},
        ErrorCase{"object A: TX\n  Style = [fsBold fsItalic]\nend", "Line 2: ']' expected but 'fsItalic' found"},
        ErrorCase{"object A: TX\n  Style = [fsBold,]\nend", "Line 2: set element expected but ']' found"},
        ErrorCase{"object A: TX\n  Items.Strings = (\n    'a'\n    2)\nend", "Line 4: string or ')' expected but number 2 found"},
        ErrorCase{"object A: TX\n  Data = {\n    00 11\n", "Line 2: Unterminated binary data"},
        ErrorCase{"object A: TX\n  Data = {\n    0}\nend", "Line 3: Odd number of hex digits in binary data"},
        ErrorCase{"object A: TX\n  Data = {\n    0G}\nend", "Line 3: Hex digit expected in binary data but 'G' found"}));

TEST(LayoutParser, RefusesNestingDeeperThanAnyWindowNeeds)
{
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "object T\n";
    for (int i = 0; i < 100; ++i) deep += "end\n";
    EXPECT_EQ(LayoutErrorOf([&] { ParseLayout(deep); }), "Line 65: Objects nested too deeply");

    std::string fine;
    for (int i = 0; i < 64; ++i) fine += "object T\n";
    for (int i = 0; i < 64; ++i) fine += "end\n";
    EXPECT_EQ(LayoutErrorOf([&] { ParseLayout(fine); }), "no error");
}

}  // namespace
