#pragma once
// A listing of one directory's entries: names without path, sorted, filtered by a mask and
// by the kinds of entry asked for.
#include <string>

#include "platform/ui/ListBox.h"

// Kinds of entry, as set bits.
constexpr uint32_t ftReadOnly = 1u << 0;
constexpr uint32_t ftHidden = 1u << 1;
constexpr uint32_t ftSystem = 1u << 2;
constexpr uint32_t ftVolumeID = 1u << 3;
constexpr uint32_t ftDirectory = 1u << 4;
constexpr uint32_t ftArchive = 1u << 5;
constexpr uint32_t ftNormal = 1u << 6;  // plain files: no hidden, system, volume or directory attribute

class TFileListBox : public TListBox {
public:
    explicit TFileListBox(TComponent* owner);

    const std::string& Directory() const { return FDirectory; }
    // Enters the directory and reads its listing; EInOutError when it cannot be entered.
    void SetDirectory(const std::string& value);
    const std::string& Mask() const { return FMask; }
    void SetMask(const std::string& value);
    uint32_t FileType() const { return FFileType; }
    void SetFileType(uint32_t value);
    // Reads the listing again.
    void Update();

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

private:
    bool Admits(int attr) const;

    std::string FDirectory;
    std::string FMask = "*.*";
    uint32_t FFileType = ftNormal;
};
