/*
 * Fills a sorted list box with the names in one directory that match a mask and a set of entry
 * kinds. The setters store their value and call Update, which searches the directory afresh and
 * asks Admits about each entry found. Construction notes the current directory but reads nothing.
 */
#include "platform/ui/FileListBox.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/Exception.h"
#include "platform/core/Published.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/FilePaths.h"

const TClassInfo& TFileListBox::StaticClassInfo()
{
    static const TClassInfo info = [] {
        TClassInfo i("TFileListBox", &TListBox::StaticClassInfo(),
                     [](TComponent* owner) { return new TFileListBox(owner); });
        i.Add(SetProperty<TFileListBox>("FileType",
                                        {"ftReadOnly", "ftHidden", "ftSystem", "ftVolumeID", "ftDirectory", "ftArchive", "ftNormal"},
                                        &TFileListBox::FileType, &TFileListBox::SetFileType, ftNormal));
        i.Add(StringProperty<TFileListBox>("Mask", &TFileListBox::Mask, &TFileListBox::SetMask, "*.*"));
        return i;
    }();
    return info;
}
const TClassInfo& TFileListBox::ClassInfo() const { return StaticClassInfo(); }

TFileListBox::TFileListBox(TComponent* owner) : TListBox(owner)
{
    Items()->SetSorted(true);
    FDirectory = GetCurrentDir();
}

void TFileListBox::SetDirectory(const std::string& value)
{
    const std::string dir = ExcludeTrailingPathDelimiter(value);
    // When trimming the delimiter leaves nothing, the value is tested as given. FDirectory changes
    // only after the test, so a failed call keeps the old listing.
    if (!DirectoryExists(dir.empty() ? value : dir))
        throw EInOutError(PathNotFoundText);
    FDirectory = value;
    Update();
}

void TFileListBox::SetMask(const std::string& value)
{
    if (value == FMask) return;
    FMask = value;
    // While a layout is loading the mask is only recorded, which avoids a search for each property
    // read.
    if (!IsLoading()) Update();
}

void TFileListBox::SetFileType(uint32_t value)
{
    if (value == FFileType) return;
    FFileType = value;
    if (!IsLoading()) Update();
}

bool TFileListBox::Admits(int attr) const
{
    if ((attr & faDirectory) && (FFileType & ftDirectory)) return true;
    if ((attr & faHidden) && (FFileType & ftHidden)) return true;
    if ((attr & faSysFile) && (FFileType & ftSystem)) return true;
    if ((attr & faVolumeID) && (FFileType & ftVolumeID)) return true;
    // Read-only and archive do not stop an entry from being plain. A read-only file passes with
    // ftNormal alone, but one that is also hidden needs ftHidden, even when ftReadOnly is set.
    const bool plain = (attr & (faDirectory | faHidden | faSysFile | faVolumeID)) == 0;
    if (!plain) return false;
    if (FFileType & ftNormal) return true;
    if ((attr & faReadOnly) && (FFileType & ftReadOnly)) return true;
    if ((attr & faArchive) && (FFileType & ftArchive)) return true;
    return false;
}

void TFileListBox::Update()
{
    TStringList* items = Items();
    items->BeginUpdate();
    items->Clear();
    TSearchRec rec;
    const std::string pattern = IncludeTrailingPathDelimiter(FDirectory) + FMask;
    if (FindFirst(pattern, faAnyFile, rec)) {
        do {
            // continue in a do loop still evaluates the condition, so FindNext moves past the
            // skipped entry.
            if (rec.Name == "." || rec.Name == "..") continue;
            if (Admits(rec.Attr)) items->Add(rec.Name);
        } while (FindNext(rec));
        FindClose(rec);
    }
    items->EndUpdate();
}
