#pragma once
// Directory searches on system paths, as Windows runs them.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/FileAttributes.h"

struct FindState;
// One entry of a directory search. Entries that are hidden, system files or directories are
// returned only when their attribute is in the search's mask; all others always. "." and ".."
// come first in a directory search that admits directories, as on Windows; the
// other entries follow in the order of their names compared in upper case, then by bytes.
struct TSearchRec {
    int64_t Size = 0;
    int Attr = 0;
    std::string Name;
    std::shared_ptr<FindState> FindHandle;
};

// pattern is a folder plus a mask with * and ? ("c:\sstemp\*.*"), matched without regard
// to case; "*.*" matches every name. Returns false when nothing (more) is found. The search
// reads the whole folder at FindFirst; later changes to it are not seen.
bool FindFirst(const std::string& pattern, int attr, TSearchRec& rec);
bool FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

// * stands for any run of bytes, ? for one byte; ASCII letters match without regard to case.
// A mask ending in ".*" also matches names without that dot ("*.*" matches "README").
bool MatchesMask(const std::string& name, const std::string& mask);
