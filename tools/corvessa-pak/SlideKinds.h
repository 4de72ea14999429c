#pragma once
// Which files the show can put up, decided by the saver's own parts: a GIF goes to its GIF
// part, and any other file to its still-picture part, which takes the extensions that a
// picture format claims. The picture holder says so only by refusing an unclaimed extension
// before it opens the file, so each extension is tried on a name in an empty folder, where
// a claimed one fails only for want of the file.
#include <string>

#include "tools/corvessa-pak/TempFolder.h"

namespace corvessa_pak {

class TSlideKinds {
public:
    TSlideKinds();
    // name is a file name or a path in the system's form.
    bool Shows(const std::string& name) const;

private:
    TTempFolder FEmpty;
};

}  // namespace corvessa_pak
