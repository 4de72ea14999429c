/*
 * Runs a directory search over a snapshot. FindFirst splits the pattern into folder and mask, and
 * ReadFolder filters and sorts the folder's entries into a FindState. FindNext then copies them
 * out one by one, and FindClose lets the snapshot go.
 */
#include "platform/files/FileSearch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/Convert.h"
#include "platform/files/FilePaths.h"
#include "platform/files/HostPath.h"

namespace fs = std::filesystem;

// The snapshot behind a search; next is the index of the entry FindNext hands out next. Copies of
// a TSearchRec share it, so advancing one advances the other.
struct FindState {
    struct Entry {
        std::string name;
        int attr;
        int64_t size;
    };
    std::vector<Entry> entries;
    size_t next = 0;
};

namespace {

// Letters are compared without case: callers hand both sides upper-cased.
bool WildcardMatch(const std::string& name, const std::string& mask)
{
    size_t n = 0, m = 0;
    // Where the last star stands in the mask, and where the text after its run begins. For "AAB"
    // and "*AB", the B fails against the second A, so the star takes one A and the match restarts
    // at name index 1.
    size_t starMask = std::string::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (starMask != std::string::npos) {
            // Let the last star swallow one byte more and try again from there.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

// std::string compares bytes as unsigned values, as Windows' name order does.
bool UpperThenBytes(const FindState::Entry& a, const FindState::Entry& b)
{
    const std::string x = UpperCase(a.name), y = UpperCase(b.name);
    return x != y ? x < y : a.name < b.name;
}

// Whether an entry with attributes entryAttr passes a search for attr.
bool Admitted(int entryAttr, int attr)
{
    constexpr int special = faHidden | faSysFile | faVolumeID | faDirectory;
    // Leaves the special bits the entry has but the search did not ask for: a hidden folder (0x12)
    // in a search for 0x10 leaves 0x02 and is rejected.
    return (entryAttr & special & ~attr) == 0;
}

std::shared_ptr<FindState> ReadFolder(const fs::path& folder, const std::string& mask, int attr)
{
    auto state = std::make_shared<FindState>();
    std::vector<FindState::Entry> found;
    std::error_code ec;
    // The error_code forms keep a host failure from throwing; it ends the listing, and entries
    // read so far stay.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        int64_t size = 0;
        const int entryAttr = HostFileAttributes(it->path(), &size);
        // A negative value means the entry's attributes could not be read, for instance because it
        // vanished after being listed.
        if (entryAttr >= 0 && Admitted(entryAttr, attr) && MatchesMask(name, mask))
            found.push_back({std::move(name), entryAttr, size});
    }
    std::sort(found.begin(), found.end(), UpperThenBytes);
    // The host iterator skips "." and "..", so they are supplied here, ahead of the sorted
    // entries.
    if (attr & faDirectory)
        for (const char* dots : {".", ".."})
            if (MatchesMask(dots, mask)) state->entries.push_back({dots, faDirectory, 0});
    state->entries.insert(state->entries.end(), found.begin(), found.end());
    return state;
}

}  // namespace

bool FindFirst(const std::string& pattern, int attr, TSearchRec& rec)
{
    // Dropping the earlier search first means that after a failed FindFirst, FindNext returns
    // false instead of continuing the old one.
    FindClose(rec);
    std::string normal = pattern;
    std::replace(normal.begin(), normal.end(), '/', PathDelim);
    const std::string folder = ExtractFilePath(normal);
    const fs::path hostFolder = HostPath(folder.empty() ? "." : folder);
    const int folderAttr = HostFileAttributes(hostFolder);
    if (folderAttr < 0 || !(folderAttr & faDirectory)) return false;
    rec.FindHandle = ReadFolder(hostFolder, ExtractFileName(normal), attr);
    return FindNext(rec);
}

bool FindNext(TSearchRec& rec)
{
    FindState* state = rec.FindHandle.get();
    if (!state || state->next >= state->entries.size()) return false;
    // The reference points into the snapshot, which rec.FindHandle keeps alive while the fields
    // are copied.
    const FindState::Entry& entry = state->entries[state->next++];
    rec.Name = entry.name;
    rec.Attr = entry.attr;
    rec.Size = entry.size;
    return true;
}

void FindClose(TSearchRec& rec) { rec.FindHandle.reset(); }

bool MatchesMask(const std::string& name, const std::string& mask)
{
    const std::string upperName = UpperCase(name), upperMask = UpperCase(mask);
    // "*.*" is tried as "*", which accepts "README". When the shortened mask fails, the full one
    // decides: "A.*" still matches "A.TXT" that way.
    if (upperMask.size() >= 2 && upperMask.compare(upperMask.size() - 2, 2, ".*") == 0 &&
        WildcardMatch(upperName, upperMask.substr(0, upperMask.size() - 2)))
        return true;
    return WildcardMatch(upperName, upperMask);
}
