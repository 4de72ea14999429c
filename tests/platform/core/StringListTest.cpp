/*
 * Pins down how TStringList stores, sorts, searches and splits strings, and when it announces
 * changes. Comparisons disregard letter case, including the accented letters of Windows-1252, and
 * that one rule decides sorted order, duplicates and IndexOf alike. Unsorted lists accept strings
 * at a given index, while sorted ones choose the place themselves and refuse it from the caller.
 * ChangeCounter hooks both events to show that grouped updates are reported once. The last test
 * reaches the strings through the published property instead of the list's own methods.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Exception.h"
#include "platform/core/StringList.h"

namespace {

using Items = std::vector<std::string>;

Items ItemsOf(const TStrings& list)
{
    Items items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list[i]);
    return items;
}

TEST(StringList, KeepsTheOrderOfAddingAndRepeats)
{
    TStringList list;
    EXPECT_EQ(list.Add("c:\\sstemp\\b.jpg"), 0);
    EXPECT_EQ(list.Add("c:\\sstemp\\a.jpg"), 1);
    EXPECT_EQ(list.Add("c:\\sstemp\\b.jpg"), 2);
    list.Insert(1, "mid");
    // Index 4 equals the count at this point, so the insertion appends.
    list.Insert(4, "end");
    EXPECT_EQ(ItemsOf(list), (Items{"c:\\sstemp\\b.jpg", "mid", "c:\\sstemp\\a.jpg", "c:\\sstemp\\b.jpg", "end"}));
    list.Delete(0);
    list.SetStrings(0, "first");
    EXPECT_EQ(ItemsOf(list), (Items{"first", "c:\\sstemp\\a.jpg", "c:\\sstemp\\b.jpg", "end"}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, IndexErrorsNameTheIndex)
{
    TStringList list;
    list.Add("a");
    try {
        list.Strings(5);
        FAIL() << "no error raised";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    }
    EXPECT_THROW(list.Strings(-1), EListError);
    EXPECT_THROW(list.Delete(1), EListError);
    // Insert accepts an index up to the count, so with one string 2 is the first one refused.
    // Delete and SetStrings need an existing string and already fail at 1.
    EXPECT_THROW(list.Insert(2, "x"), EListError);
    EXPECT_THROW(list.SetStrings(1, "x"), EListError);
}

TEST(StringList, IndexOfIgnoresLetterCase)
{
    TStringList list;
    list.SetText("one\r\nTwo\r\n\xc9t\xe9\r\ntwo\r\n");
    // "Two" at 1 and "two" at 3 both match; the first one is returned.
    EXPECT_EQ(list.IndexOf("TWO"), 1);
    EXPECT_EQ(list.IndexOf("\xe9T\xc9"), 2);
    EXPECT_EQ(list.IndexOf("three"), -1);
}

struct SortedCase {
    const char* name;
    TDuplicates duplicates;
    Items added;
    Items expected;
};

void PrintTo(const SortedCase& p, std::ostream* os) { *os << p.name; }

class SortedInsertion : public testing::TestWithParam<SortedCase> {};

TEST_P(SortedInsertion, PutsEachStringInItsPlace)
{
    TStringList list;
    // Sorting is switched on while the list is empty, so the expected order comes from Add placing
    // the strings one by one.
    list.SetSorted(true);
    list.SetDuplicates(GetParam().duplicates);
    for (const auto& s : GetParam().added) list.Add(s);
    EXPECT_EQ(ItemsOf(list), GetParam().expected);
}

// With dupAccept a new string goes in front of its equals, so "a" added after "A" comes first.
// With dupIgnore the string that came first keeps its spelling. The underscore (95) sorts before
// "a" (97), which holds when letters are compared in lower case; compared as "A" (65), the letter
// would come first.
INSTANTIATE_TEST_SUITE_P(Orders, SortedInsertion, testing::Values(
    SortedCase{"lettersBeforeCase", dupAccept, {"b", "A", "c", "a"}, {"a", "A", "b", "c"}},
    SortedCase{"duplicatesIgnored", dupIgnore, {"b", "A", "c", "a"}, {"A", "b", "c"}},
    SortedCase{"prefixFirst", dupIgnore, {"abc", "ab", "b"}, {"ab", "abc", "b"}},
    SortedCase{"accentedAfterAscii", dupIgnore, {"\xe9", "z", "\xc9", "Z"}, {"z", "\xe9"}},
    SortedCase{"bytesNotLetters", dupAccept, {"_", "a", "1", " "}, {" ", "1", "_", "a"}}),
    [](const testing::TestParamInfo<SortedCase>& info) { return std::string(info.param.name); });

TEST(StringList, SortedListRules)
{
    TStringList list;
    list.Add("b");
    list.Add("a");
    list.SetSorted(true);
    EXPECT_EQ(ItemsOf(list), (Items{"a", "b"}));
    // No duplicates setting was made before this, so ignoring is the default, and Add returns the
    // index of the string already there.
    EXPECT_EQ(list.Add("B"), 1);  // ignored: "b" is there
    EXPECT_EQ(list.IndexOf("B"), 1);
    // A caller's index could break the order that Find and Add depend on, so both calls are
    // refused whatever the string.
    EXPECT_THROW(list.Insert(0, "x"), EListError);
    EXPECT_THROW(list.SetStrings(0, "x"), EListError);
    list.SetDuplicates(dupError);
    try {
        list.Add("A");
        FAIL() << "no error raised";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "String list does not allow duplicates");
    }
    // Find also reports where a missing string would belong: "ab" falls between "a" and "b", hence
    // 1. Starting at -1 shows that the index really was set.
    int index = -1;
    EXPECT_FALSE(list.Find("ab", index));
    EXPECT_EQ(index, 1);
}

TEST(StringList, TextEndsEveryLineWithCrLf)
{
    TStringList list;
    list.Add("a");
    list.Add("");
    list.Add("b");
    // The empty string keeps its own line, and the last line is ended too. A list without strings
    // gives no text at all, which keeps it distinct from a list holding one empty string.
    EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
    list.Clear();
    EXPECT_EQ(list.Text(), "");
}

TEST(StringList, SetTextSplitsAtAnyLineEnd)
{
    TStringList list;
    // CR LF counts as one line end, and a lone CR or LF also counts as one. The second CR LF after
    // "w" therefore yields an empty string, and "last" is taken without an ending.
    list.SetText("x\r\ny\nz\rw\r\n\r\nlast");
    EXPECT_EQ(ItemsOf(list), (Items{"x", "y", "z", "w", "", "last"}));
    list.SetText("");
    EXPECT_EQ(list.Count(), 0);
}

// The handlers keep a pointer to the counter, so it must stay in place while the list is being
// changed.
struct ChangeCounter {
    int changing = 0, changed = 0;
    void Attach(TStringList& list)
    {
        list.OnChanging = [this](TObject*) { ++changing; };
        list.OnChange = [this](TObject*) { ++changed; };
    }
};

TEST(StringList, EveryChangeIsAnnounced)
{
    TStringList list;
    ChangeCounter count;
    count.Attach(list);
    list.Add("a");
    list.Insert(0, "b");
    list.SetStrings(0, "c");
    list.Delete(0);
    list.Clear();
    list.Clear();  // nothing to clear: no news
    EXPECT_EQ(count.changing, 5);
    EXPECT_EQ(count.changed, 5);
}

TEST(StringList, UpdatesAnnounceOnceAtTheOutermostLevel)
{
    TStringList list;
    ChangeCounter count;
    count.Attach(list);
    list.BeginUpdate();
    // OnChanging fires at once, before any string is touched, while OnChange waits for the
    // matching outermost EndUpdate.
    EXPECT_EQ(count.changing, 1);
    list.BeginUpdate();
    list.Add("a");
    list.Add("b");
    // This closes the inner level, so the two additions remain unannounced.
    list.EndUpdate();
    EXPECT_EQ(count.changed, 0);
    list.EndUpdate();
    EXPECT_EQ(count.changing, 1);
    EXPECT_EQ(count.changed, 1);
}

TEST(StringList, SenderIsTheList)
{
    TStringList list;
    TObject* sender = nullptr;
    list.OnChange = [&](TObject* s) { sender = s; };
    list.Add("x");
    EXPECT_EQ(sender, &list);
}

TEST(StringList, AssignCopiesAnotherListAsOneChange)
{
    TStringList source, dest;
    source.SetText("a\r\nb\r\n");
    dest.Add("old");
    ChangeCounter count;
    count.Attach(dest);
    dest.Assign(&source);
    EXPECT_EQ(ItemsOf(dest), (Items{"a", "b"}));
    // Dropping "old" and adding two strings would be several changes if done separately; Assign
    // has to group them.
    EXPECT_EQ(count.changed, 1);
    // Assigning a list to itself must not clear it before reading from it, or both strings would
    // be lost.
    dest.Assign(&dest);
    EXPECT_EQ(ItemsOf(dest), (Items{"a", "b"}));

    TPersistent other;
    EXPECT_THROW(dest.Assign(&other), EAssignError);
    EXPECT_THROW(dest.Assign(nullptr), EAssignError);
}

TEST(StringList, StringsAreAPublishedListProperty)
{
    TStringList list;
    EXPECT_EQ(list.ClassName(), "TStringList");
    const TPropInfo* prop = list.ClassInfo().FindProperty("Strings");
    ASSERT_NE(prop, nullptr);
    // Stored follows the content: false while the list is empty, true once it holds strings.
    EXPECT_FALSE(prop->Stored(list));
    prop->Set(list, TLayoutValue::OfList({"x", "y"}), nullptr);
    EXPECT_EQ(ItemsOf(list), (Items{"x", "y"}));
    EXPECT_TRUE(prop->Stored(list));
    EXPECT_EQ(prop->Get(list), TLayoutValue::OfList({"x", "y"}));
    // A value of the wrong kind is refused with ELayoutError instead of being converted to a
    // string.
    EXPECT_THROW(prop->Set(list, TLayoutValue::OfInteger(1), nullptr), ELayoutError);
}

}  // namespace
