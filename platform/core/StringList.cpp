/*
 * Implements string lists in two layers: the base builds bulk work (text, copying, reading a
 * layout) on virtual methods, and the vector-backed list supplies those methods plus sorting and
 * search. Edits of the vector are bracketed by Changing and Changed, which stay silent while an
 * update is open. Bulk operations therefore open an update first and close it through a scope
 * guard, so an exception halfway cannot leave notifications switched off.
 */
#include "platform/core/StringList.h"

#include <algorithm>

#include "platform/core/ClassInfo.h"
#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/core/ScopeExit.h"

namespace {

// A stored layout keeps a list's strings as its "Strings" property: Items.Strings = ('a' 'b').
TPropInfo StringsProperty()
{
    TPropInfo p;
    p.Name = "Strings";
    p.Set = [](TObject& o, const TLayoutValue& v, TComponent*) {
        // Checked before Clear, so a value of the wrong kind leaves the list as it was.
        if (v.Kind != TLayoutValue::List) throw ELayoutError("Invalid value for property Strings: list expected");
        auto& list = static_cast<TStrings&>(o);
        list.BeginUpdate();
        TScopeExit update([&list] { list.EndUpdate(); });
        list.Clear();
        for (const std::string& s : v.Items) list.Add(s);
    };
    p.Get = [](const TObject& o) {
        const auto& list = static_cast<const TStrings&>(o);
        std::vector<std::string> items;
        for (int i = 0; i < list.Count(); ++i) items.push_back(list.Strings(i));
        return TLayoutValue::OfList(std::move(items));
    };
    p.Stored = [](const TObject& o) { return static_cast<const TStrings&>(o).Count() > 0; };
    return p;
}

// Sort and Find must share this order, or the binary search would miss strings that are there.
bool AnsiLess(const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; }

}  // namespace

// --- TStrings ---

const TClassInfo& TStrings::StaticClassInfo()
{
    static TClassInfo info("TStrings", &TPersistent::StaticClassInfo());
    // The static's initialiser adds the property exactly once, however often and from whichever
    // thread this is called.
    static const bool described = (info.Add(StringsProperty()), true);
    (void)described;
    return info;
}
const TClassInfo& TStrings::ClassInfo() const { return StaticClassInfo(); }

void TStrings::IndexError(int index) { throw EListError(Format("List index out of bounds (%d)", {index})); }

int TStrings::Add(const std::string& s)
{
    const int index = Count();
    Insert(index, s);
    return index;
}

void TStrings::AddStrings(const TStrings& strings)
{
    BeginUpdate();
    TScopeExit update([this] { EndUpdate(); });
    for (int i = 0; i < strings.Count(); ++i) Add(strings.Strings(i));
}

int TStrings::IndexOf(const std::string& s) const
{
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Strings(i), s)) return i;
    return -1;
}

std::string TStrings::Text() const
{
    std::string text;
    for (int i = 0; i < Count(); ++i) text += Strings(i) + "\r\n";
    return text;
}

void TStrings::SetText(const std::string& text)
{
    BeginUpdate();
    TScopeExit update([this] { EndUpdate(); });
    Clear();
    size_t i = 0;
    while (i < text.size()) {
        // With no line end left, find_first_of gives npos and min turns it into the text's size,
        // so the last string needs no line end.
        const size_t end = std::min(text.find_first_of("\r\n", i), text.size());
        Add(text.substr(i, end - i));
        i = end;
        // A CR and the LF right after it count as one line end: "a\r\n\nb" adds "a", "" and "b".
        if (i < text.size() && text[i] == '\r') ++i;
        if (i < text.size() && text[i] == '\n') ++i;
    }
}

void TStrings::BeginUpdate()
{
    // The state is told before the count rises, so the opening notification still fires.
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    // The count reaches zero before the closing notification, which Changed would otherwise
    // suppress. A call with no update open does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::Assign(const TPersistent* source)
{
    const auto* strings = dynamic_cast<const TStrings*>(source);
    if (!strings) {
        TPersistent::Assign(source);
        return;
    }
    // Without this return, Clear would empty the source before it is copied.
    if (strings == this) return;
    BeginUpdate();
    TScopeExit update([this] { EndUpdate(); });
    Clear();
    AddStrings(*strings);
}

// --- TStringList ---

const TClassInfo& TStringList::StaticClassInfo()
{
    static const TClassInfo info("TStringList", &TStrings::StaticClassInfo());
    return info;
}
const TClassInfo& TStringList::ClassInfo() const { return StaticClassInfo(); }

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count()) IndexError(index);
}

std::string TStringList::Strings(int index) const
{
    CheckIndex(index);
    return FList[static_cast<size_t>(index)];
}

void TStringList::SetStrings(int index, const std::string& value)
{
    // A replacement in place could break the order that Find relies on.
    if (FSorted) throw EListError("Operation not allowed on sorted string list");
    CheckIndex(index);
    Changing();
    FList[static_cast<size_t>(index)] = value;
    Changed();
}

int TStringList::Add(const std::string& s)
{
    if (!FSorted) {
        InsertItem(Count(), s);
        return Count() - 1;
    }
    int index = 0;
    // Find sets index even when it finds nothing, so the same value serves as the insertion point.
    if (Find(s, index)) {
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError) throw EListError("String list does not allow duplicates");
    }
    InsertItem(index, s);
    return index;
}

void TStringList::Insert(int index, const std::string& s)
{
    if (FSorted) throw EListError("Operation not allowed on sorted string list");
    if (index < 0 || index > Count()) IndexError(index);
    InsertItem(index, s);
}

// Does not check index: Add and Insert pass only values from 0 to Count.
void TStringList::InsertItem(int index, const std::string& s)
{
    Changing();
    FList.insert(FList.begin() + index, s);
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    Changing();
    FList.erase(FList.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    // Clearing an empty list raises no notification.
    if (FList.empty()) return;
    Changing();
    FList.clear();
    Changed();
}

int TStringList::IndexOf(const std::string& s) const
{
    if (!FSorted) return TStrings::IndexOf(s);
    int index = 0;
    return Find(s, index) ? index : -1;
}

bool TStringList::Find(const std::string& s, int& index) const
{
    // The list must already be in AnsiLess order. In "a", "B", "c", looking for "b" gives index 1
    // and true, and "bb" gives index 2 and false.
    const auto at = std::lower_bound(FList.begin(), FList.end(), s, AnsiLess);
    index = static_cast<int>(at - FList.begin());
    return at != FList.end() && AnsiSameText(*at, s);
}

void TStringList::Sort()
{
    Changing();
    // A stable sort keeps strings that differ only in letter case in their earlier relative order.
    std::stable_sort(FList.begin(), FList.end(), AnsiLess);
    Changed();
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == FSorted) return;
    // Sorting comes before the flag is set, so handlers that Sort calls still see Sorted as false.
    if (sorted) Sort();
    FSorted = sorted;
}

void TStringList::SetUpdateState(bool updating)
{
    if (updating)
        Changing();
    else
        Changed();
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}
