#pragma once
// The archive as extract unpacks it: every member is written inside the destination and
// nowhere else. The destination itself is the caller's to choose, links and all; below it no
// link is followed, and a member whose place, or one of whose folders, is a link stops the
// extraction with an error naming the link. Names are found letter case aside, as the saver
// finds them. Each member is written under a temporary name and takes its own only once it
// is whole (see PendingFile.h), so a member that fails leaves nothing under its name.
//
// The saver's own unpacking, and check's, keep the reader's way (see TZLBArchive).
#include <filesystem>
#include <memory>
#include <string>

#include "archive/ZLBArchive.h"
#include "tools/corvessa-pak/FileHandle.h"

namespace corvessa_pak {

class TConfinedArchive : public ZLIBArchive::TZLBArchive {
public:
    TConfinedArchive() : TZLBArchive(nullptr) {}

protected:
    std::unique_ptr<TStream> CreateMemberFile(const std::string& destDir, const std::string& path,
                                              const std::string& name) override;
    void MemberFileComplete(TStream& file) override;
    // A member given up leaves only its temporary file, which goes with it; the file under
    // the member's name, if one was there, stays as it was.
    void MemberFileAbandoned(const std::string&, const std::string&, const std::string&) override {}

private:
    // The destination as last found: members go into it one after another, and finding and
    // opening it again for each costs more than writing a small one. A destination removed,
    // moved or replaced meanwhile is found, and made, again.
    void FindDestination(const std::string& destDir);
    std::unique_ptr<TStream> CreateIn(const std::string& path, const std::string& name, const std::string& shown);

    std::string FDestination;
    std::filesystem::path FDestinationHost;
    std::shared_ptr<const TFileHandle> FDestinationFolder;  // none on Windows, which names folders by path
};

}  // namespace corvessa_pak
