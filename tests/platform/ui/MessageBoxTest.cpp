// The message box's layout: ordinary texts placed as they always were, and texts of any
// length wrapped, cut short with "…" and kept on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exception.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Surface.h"
#include "platform/text/FontEngine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBoxForm.h"
#include "platform/ui/Window.h"
#include "platform/headless/HeadlessSession.h"
#include "tests/support/MemoryCeiling.h"
#include "tests/support/TestSupport.h"


namespace {

constexpr char Ellipsis = '\x85';  // "…" in the Windows-1252 code page
constexpr int Margin = 12;         // the box's margin around its text and its buttons
constexpr int ButtonHeight = 23;

// The error a slide whose name is that long raises: the path in the cache folder.
std::string CannotOpen(size_t nameBytes)
{
    return "Cannot open file c:\\sstemp\\" + std::string(nameBytes - 4, 'a') + ".bmp";
}

// The box's labels, top to bottom: one a line.
std::vector<const TLabel*> Labels(const TMessageBoxForm& box)
{
    std::vector<const TLabel*> labels;
    for (int i = 0; i < box.ControlCount(); ++i)
        if (const auto* label = dynamic_cast<const TLabel*>(box.Controls(i))) labels.push_back(label);
    return labels;
}

std::vector<std::string> Lines(const TMessageBoxForm& box)
{
    std::vector<std::string> lines;
    for (const TLabel* label : Labels(box)) lines.push_back(label->Caption());
    return lines;
}

// The text with each run of spaces made one space.
std::string SingleSpaced(const std::string& text)
{
    std::string out;
    for (const char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

// The box stands within the screen, centred on it.
void ExpectCentredWithin(const TRect& box, TSize screen)
{
    EXPECT_GE(box.Left, 0);
    EXPECT_GE(box.Top, 0);
    EXPECT_LE(box.Right, screen.cx);
    EXPECT_LE(box.Bottom, screen.cy);
    EXPECT_LE(std::abs(box.Left + box.Right - screen.cx), 1) << "centred";
    EXPECT_LE(std::abs(box.Top + box.Bottom - screen.cy), 1) << "centred";
}

// Every line stands within the box's margins, above its buttons.
void ExpectLinesInsideTheMargins(const TMessageBoxForm& box)
{
    const auto labels = Labels(box);
    ASSERT_FALSE(labels.empty());
    for (const TLabel* label : labels)
        EXPECT_LE(label->Left() + label->Width(), box.Width() - Margin) << label->Caption();
    EXPECT_LE(labels.back()->Top() + labels.back()->Height() + Margin + ButtonHeight + Margin, box.Height());
}

}  // namespace

TEST(MessageBoxLayout, ALineThatFitsStandsAsAlwaysAndOneWordMoreWraps)
{
    THeadlessSession app;
    // Just short of the widest line a box on an 800 x 600 screen holds.
    const std::string fits = "Unknown picture file extension (.png) in a slide list of many slides and one more line "
                             "of text here, at end";
    Application->MessageBox(fits, "SCRNSAVE Corvessa", MB_OK | MB_ICONSTOP);
    ASSERT_EQ(app.Backend().MessageBoxes().size(), 1u);
    EXPECT_EQ(app.Backend().MessageBoxes().front().Bounds, Rect(87, 254, 713, 345)) << "where it has always stood";

    const TMessageBoxForm box(fits + " again", "SCRNSAVE Corvessa", MB_OK | MB_ICONSTOP);
    EXPECT_EQ(Lines(box), (std::vector<std::string>{fits, "again"}));
    EXPECT_EQ(box.Width(), 713 - 87);
    ExpectLinesInsideTheMargins(box);
}

namespace {
struct LongCase {
    size_t NameBytes;
    TSize Screen;
};
void PrintTo(const LongCase& c, std::ostream* os) { *os << c.NameBytes << " on " << c.Screen.cx << 'x' << c.Screen.cy; }
class LongSlideName : public testing::TestWithParam<LongCase> {};
}  // namespace

TEST_P(LongSlideName, ShowsTheErrorBoxWithItsTextCentredAndWithinTheScreen)
{
    const TSize screen = GetParam().Screen;
    THeadlessSession app(screen);
    // The box needs no memory in proportion to its text.
    testing_support::ScopedMemoryCeiling ceiling(64u << 20);
    Application->SetTitle("SCRNSAVE Corvessa");
    const std::string message = CannotOpen(GetParam().NameBytes);
    try {
        throw Exception(message);
    } catch (...) {
        Application->HandleException(nullptr);
    }
    ASSERT_EQ(app.Backend().MessageBoxes().size(), 1u);
    const TMessageBoxRecord& box = app.Backend().MessageBoxes().front();
    EXPECT_TRUE(box.Text == message + ".") << "the box keeps its whole text";
    EXPECT_EQ(box.Caption, "SCRNSAVE Corvessa");
    EXPECT_EQ(box.Flags, MB_OK | MB_ICONSTOP);
    ExpectCentredWithin(box.Bounds, screen);
    EXPECT_LE(box.Bounds.Width(), screen.cx * 4 / 5) << "at most four fifths of the screen's width";
}

INSTANTIATE_TEST_SUITE_P(Names, LongSlideName,
                         testing::Values(LongCase{4096, {800, 600}}, LongCase{1u << 20, {800, 600}},
                                         LongCase{4096, {320, 240}}, LongCase{1u << 20, {1920, 1080}}),
                         [](const auto& info) {
                             return std::to_string(info.param.NameBytes) + "On" +
                                    std::to_string(info.param.Screen.cx) + "x" + std::to_string(info.param.Screen.cy);
                         });

TEST(MessageBoxLayout, AWordLongerThanALineIsBrokenInsideAndTheCutTextEndsWithAnEllipsis)
{
    THeadlessSession app;
    const std::string text = CannotOpen(1u << 20) + ".";
    TMessageBoxForm box(text, "SCRNSAVE Corvessa", MB_OK | MB_ICONSTOP);
    const auto lines = Lines(box);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Cannot open file") << "the line ends at the space before the path";
    // The path runs on from line to line, each line as full as the width allows: the lines
    // of its name alone hold as many letters each.
    for (size_t i = 3; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), lines[2].size()) << i;
    std::string shown;
    for (size_t i = 1; i + 1 < lines.size(); ++i) shown += lines[i];
    ASSERT_FALSE(lines.back().empty());
    EXPECT_EQ(lines.back().back(), Ellipsis);
    shown += lines.back().substr(0, lines.back().size() - 1);
    EXPECT_EQ(text.compare(17, shown.size(), shown), 0) << "the lines show the path from its start on";
    ExpectLinesInsideTheMargins(box);
    // One letter more would have made the box wider than four fifths of the screen.
    const TLabel& full = *Labels(box)[2];
    const int letter = TFontEngine::Instance().TextExtent(full.Font()->Request(), "a").cx;
    EXPECT_GT(full.Left() + full.Width() + letter + Margin, 800 * 4 / 5);
    EXPECT_LE(box.Height(), 600 - 2 * 24) << "room is left for a title bar above the centred box";
}

TEST(MessageBoxLayout, WordsWrapAtSpacesThatAreShownOnNeitherLine)
{
    THeadlessSession app;
    // Words of 1 to 9 letters; every seventh gap is three spaces wide.
    std::string text;
    for (int i = 0; i < 60; ++i) text += (i == 0 ? "" : i % 7 ? " " : "   ") + std::string(1 + i % 9, 'w');
    TMessageBoxForm box(text, "Title", MB_OK);
    const auto lines = Lines(box);
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const std::string& line : lines) {
        ASSERT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ') << line;
        EXPECT_NE(line.back(), ' ') << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(SingleSpaced(joined), SingleSpaced(text)) << "every word shown once, in order, none broken";
    ExpectLinesInsideTheMargins(box);
}

TEST(MessageBoxLayout, LineBreaksStayAndLinesPastTheScreenAreCut)
{
    THeadlessSession app;
    std::string text;
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\r\n";
    TMessageBoxForm box(text, "Title", MB_OK | MB_ICONSTOP);
    const auto lines = Lines(box);
    ASSERT_GE(lines.size(), 2u);
    ASSERT_LT(lines.size(), 200u);
    for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], "line " + std::to_string(i));
    EXPECT_EQ(lines.back(), "line " + std::to_string(lines.size() - 1) + Ellipsis);
    ExpectLinesInsideTheMargins(box);
    EXPECT_LE(box.Height(), 600 - 2 * 24);
    // One line more would not have fitted.
    const int lineHeight = Labels(box)[1]->Top() - Labels(box)[0]->Top();
    EXPECT_GT(box.Height() + lineHeight, 600 - 2 * 24);
}

TEST(MessageBoxLayout, TheEllipsisIsDrawnAsThreeDots)
{
    THeadlessSession app;
    const std::string text(1u << 16, 'i');
    std::unique_ptr<TSurface> shot;
    HWND window = nullptr;
    app.Backend().Answerer = [&](const TMessageBoxRecord& r) {
        window = r.Window;
        return 0;  // answered once the box has been painted
    };
    app.Backend().OnIdle = [&] {
        if (!window) return;
        shot = app.Backend().Screenshot();
        PostMessage(window, CM_MESSAGEBOX_ANSWER, IDOK, 0);
        window = nullptr;
    };
    Application->MessageBox(text, "Title", MB_OK);
    app.Backend().OnIdle = nullptr;
    ASSERT_TRUE(shot);

    // Where the last line stands on the screen: the same box again, not shown.
    const TMessageBoxForm box(text, "Title", MB_OK);
    const TLabel& last = *Labels(box).back();
    ASSERT_EQ(last.Caption().back(), Ellipsis);
    const TRect on = app.Backend().MessageBoxes().front().Bounds;
    const int dotsWidth = TFontEngine::Instance().TextExtent(last.Font()->Request(), std::string(1, Ellipsis)).cx;
    // Columns of the ellipsis with ink on them, in runs: one run a dot.
    int runs = 0;
    bool inked = false;
    for (int x = last.Left() + last.Width() - dotsWidth; x < last.Left() + last.Width(); ++x) {
        bool ink = false;
        for (int y = last.Top(); y < last.Top() + last.Height(); ++y)
            ink = ink || (shot->Pixels32(on.Top + y)[on.Left + x] & 0xFFFFFF) != 0xF0F0F0;
        if (ink && !inked) ++runs;
        inked = ink;
    }
    EXPECT_EQ(runs, 3);
}
