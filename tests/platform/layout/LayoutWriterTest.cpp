/*
 * Checks the text that WriteLayout makes of a component tree. Trees are built by hand or read in
 * with ReadLayout, and the output is compared with exact text, read into a second form, or both.
 * Canonical ties two of the tests together: it is the expected output of one and the input of the
 * next. Exact comparison makes indentation, property order and line breaks part of the contract.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/layout/LayoutReader.h"
#include "platform/layout/LayoutWriter.h"
#include "tests/platform/layout/LayoutTestClasses.h"

namespace {

TEST(LayoutWriter, WritesOnlyWhatDiffersFromDefaultsAndBooleansWithoutADefault)
{
    // Both children get the form in their constructor, but only the picture is also given a
    // parent. The expected text still nests the timer under the form, so a component without a
    // parent must not be dropped.
    TLtForm form;
    form.SetName("Fresh");
    auto* picture = new TLtPicture(&form);
    picture->SetName("Pic");
    picture->SetParentComponent(&form);
    auto* timer = new TLtTimer(&form);
    timer->SetName("Ticker");
    // Visible has no default and Stretch is always stored; everything else is at its default.
    EXPECT_EQ(WriteLayout(&form),
              "object Fresh: TLtForm\n"
              "  Visible = False\n"
              "  object Pic: TLtPicture\n"
              "    Stretch = False\n"
              "  end\n"
              "  object Ticker: TLtTimer\n"
              "  end\n"
              "end\n");

    // An interval of 1000 adds no line to the output, because a value that was set but equals the
    // default counts as unchanged. Color 0 does differ from its default and is written.
    timer->SetEnabled(false);
    timer->SetInterval(1000);
    form.SetColor(0);
    EXPECT_EQ(WriteLayout(&form),
              "object Fresh: TLtForm\n"
              "  Color = 0\n"
              "  Visible = False\n"
              "  object Pic: TLtPicture\n"
              "    Stretch = False\n"
              "  end\n"
              "  object Ticker: TLtTimer\n"
              "    Enabled = False\n"
              "  end\n"
              "end\n");
}

// What the reader's kitchen-sink layout comes out as: published order, binary data after
// the published properties, $hex as decimal.
const char* const Canonical = R"(object MainForm: TLtForm
  Caption = 'It''s'#9'shown'
  Color = -2147483643
  KeepOnTop = True
  Visible = False
  Position = poScreenCenter
  Font.Height = -27
  Font.Style = [fsBold, fsItalic]
  Lines.Strings = (
    'first'
    'second')
  OnCreate = FormCreate
  OnClick = FormClick
  object Timer: TLtTimer
    Interval = 7000
    OnTimer = FormClick
  end
  object Panel: TLtPart
    Left = -5
    Hint = 'panel'
    object Logo: TLtPicture
      Left = 148
      OnClick = FormClick
      Stretch = True
      Data = {
        0300000001FF7F}
    end
    object Inner: TLtPart
      Width = 20
    end
  end
end
)";

// The input is shuffled on purpose: properties, set elements and the two halves of the binary data
// come in another form than Canonical has them. $80000005 is 2147483653 unsigned, which as a
// signed 32-bit value is 2147483653 - 4294967296 = -2147483643.
TEST(LayoutWriter, WritesWhatItReadsInPublishedOrder)
{
    TLtForm form;
    ReadLayout(&form, R"(object MainForm: TLtForm
  OnClick = FormClick
  Font.Style = [fsItalic, fsBold]
  Lines.Strings = ( 'first' 'second' )
  Caption = 'It''s' + #9'shown'
  Position = poScreenCenter
  Color = $80000005
  KeepOnTop = True
  OnCreate = FormCreate
  Visible = False
  Font.Height = -27
  object Timer: TLtTimer
    OnTimer = FormClick
    Interval = 7000
  end
  object Panel: TLtPart
    Hint = 'panel'
    Left = -5
    object Logo: TLtPicture
      Data = {03000000 01FF7F}
      Stretch = True
      OnClick = FormClick
      Left = 148
    end
    object Inner: TLtPart
      Width = 20
    end
  end
end
)");
    EXPECT_EQ(WriteLayout(&form), Canonical);
}

TEST(LayoutWriter, RoundTripsEventsBinaryDataAndNesting)
{
    TLtForm first;
    ReadLayout(&first, Canonical);
    const std::string written = WriteLayout(&first);
    TLtForm second;
    ReadLayout(&second, written);
    EXPECT_EQ(WriteLayout(&second), written);

    // The lines below dereference these fields, so a read that failed to fill them has to end the
    // test here.
    ASSERT_TRUE(second.Logo && second.Panel && second.Timer);
    EXPECT_EQ(second.Logo->data, first.Logo->data);
    EXPECT_EQ(second.Logo->Parent(), second.Panel);
    // Firing the events shows that handler names were bound to methods of the second form, since
    // the calls land in its own log.
    second.Logo->OnClick(second.Logo);
    second.OnCreate(&second);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"FormClick Logo", "FormCreate MainForm"}));
}

TEST(LayoutWriter, WrapsLongBinaryDataAndLongStringsAndReadsThemBack)
{
    TLtForm form;
    form.SetName("F");
    std::string caption;
    // Quotes and line breaks force the writer to leave and re-enter quoted text. The line break is
    // tested first, so i = 20, a multiple of 5 with 20 % 7 == 6, gives a line break and not a
    // quote.
    for (int i = 0; i < 150; ++i) caption += static_cast<char>(i % 7 == 6 ? '\n' : (i % 5 == 0 ? '\'' : 'a' + i % 26));
    form.SetCaption(caption);
    auto* picture = new TLtPicture(&form);
    picture->SetName("Pic");
    picture->SetParentComponent(&form);
    for (int i = 0; i < 100; ++i) picture->data.push_back(static_cast<uint8_t>(i * 37));

    const std::string text = WriteLayout(&form);
    std::istringstream lines(text);
    int hexLines = 0, continuations = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.ends_with(" +")) ++continuations;
        // Data of a component one level deep is indented by six spaces. The character filter keeps
        // out wrapped caption lines, which contain quotes.
        if (line.starts_with("      ") && line.find_first_not_of("0123456789ABCDEF} ") == std::string::npos) {
            ++hexLines;
            // 4 length bytes and 100 picture bytes: three full lines of 64 digits, then 16.
            const size_t digits = line.size() - 6 - (line.ends_with("}") ? 1 : 0);
            EXPECT_EQ(digits, hexLines < 4 ? 64u : 16u) << line;
        }
    }
    EXPECT_EQ(hexLines, 4);
    EXPECT_GE(continuations, 2);

    TLtForm again;
    ReadLayout(&again, text);
    EXPECT_EQ(again.Caption(), caption);
    // The form's Logo field stays null because the component is called Pic, so the picture has to
    // be looked up by name.
    ASSERT_TRUE(again.Logo == nullptr && again.FindComponent("Pic"));
    EXPECT_EQ(static_cast<TLtPicture*>(again.FindComponent("Pic"))->data, picture->data);
}

}  // namespace
