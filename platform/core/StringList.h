#pragma once
// Lists of strings: TStrings is the interface every list offers (and what list-holding
// controls hand out as their Items), TStringList the plain list that holds its strings.
//
// Change notification: every change fires OnChanging before and OnChange after it, unless
// an update is open (BeginUpdate); closing the outermost update fires OnChange once, and
// opening it fires OnChanging once.
#include <string>
#include <vector>

#include "platform/core/Component.h"

class TStrings : public TPersistent {
public:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    virtual int Count() const = 0;
    // EListError "List index out of bounds (<index>)" when index is not below Count.
    virtual std::string Strings(int index) const = 0;
    virtual void SetStrings(int index, const std::string& value) = 0;
    std::string operator[](int index) const { return Strings(index); }

    virtual int Add(const std::string& s);  // the index the string landed at
    virtual void Insert(int index, const std::string& s) = 0;  // index may equal Count
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    void AddStrings(const TStrings& strings);

    // The first string equal to s without regard to letter case (AnsiCompareText), or -1.
    virtual int IndexOf(const std::string& s) const;

    // Every string followed by CR LF. Setting splits at CR LF, CR or LF; a final line end
    // adds no empty string.
    std::string Text() const;
    void SetText(const std::string& text);

    void BeginUpdate();
    void EndUpdate();

    // Copies the strings of another list; EAssignError for anything else.
    void Assign(const TPersistent* source) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    // Told when the outermost update opens (true) and closes (false).
    virtual void SetUpdateState(bool updating) { (void)updating; }
    int UpdateCount() const { return FUpdateCount; }
    [[noreturn]] static void IndexError(int index);

private:
    int FUpdateCount = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
public:
    int Count() const override { return static_cast<int>(FList.size()); }
    std::string Strings(int index) const override;
    // EListError "Operation not allowed on sorted string list" while Sorted.
    void SetStrings(int index, const std::string& value) override;

    // While Sorted, lands where the order puts it (before strings that compare equal);
    // a string equal to one already there is then dropped (dupIgnore, the default, with the
    // result being the index of the one there), kept (dupAccept) or refused with EListError
    // "String list does not allow duplicates" (dupError).
    int Add(const std::string& s) override;
    void Insert(int index, const std::string& s) override;  // EListError while Sorted
    void Delete(int index) override;
    void Clear() override;
    int IndexOf(const std::string& s) const override;

    // Binary search of a sorted list: true and the first equal string's index, or false
    // and the index where s would go.
    bool Find(const std::string& s, int& index) const;
    void Sort();

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);  // sorts at once when switched on
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates duplicates) { FDuplicates = duplicates; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    void SetUpdateState(bool updating) override;
    virtual void Changing();
    virtual void Changed();

private:
    void InsertItem(int index, const std::string& s);
    void CheckIndex(int index) const;

    std::vector<std::string> FList;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
};
