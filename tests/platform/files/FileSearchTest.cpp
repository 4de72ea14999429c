/*
 * Checks the folder search and the wildcard matching it offers. SearchFolder builds a scratch
 * c:\sstemp, and Search runs the whole FindFirst, FindNext and FindClose cycle over it to collect
 * names, which a table compares for different masks and attributes. Two tests then use the record
 * directly, for its fields and for its behaviour at the end of a search. MatchesMask is tested on
 * bare strings, without a folder.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/FileSearch.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::ScopedDrives;
using testing_support::WriteHostFile;

namespace {

using Names = std::vector<std::string>;

// A cache folder holding one entry of every kind the search tells apart.
class SearchFolder {
public:
    // The content of b.jpg is five bytes because a later test checks its size. The read-only mode
    // is set after writing, since it would get in the way of the write.
    SearchFolder()
    {
        const fs::path dir = drives.Root() / "c" / "sstemp";
        WriteHostFile(dir / "b.jpg", "12345");
        WriteHostFile(dir / "A.gif", "x");
        WriteHostFile(dir / "noext", "x");
        WriteHostFile(dir / ".hidden", "x");
        WriteHostFile(dir / "readonly.txt", "x");
        ::chmod((dir / "readonly.txt").c_str(), 0444);
        fs::create_directories(dir / "sub");
        ::mkfifo((dir / "pipe").c_str(), 0644);
    }
    ScopedDrives drives;
};

// Collects the names in the order the search gives them, which the table relies on. FindClose runs
// even when FindFirst found nothing.
Names Search(const std::string& pattern, int attr)
{
    Names names;
    TSearchRec rec;
    for (bool more = FindFirst(pattern, attr, rec); more; more = FindNext(rec)) names.push_back(rec.Name);
    FindClose(rec);
    return names;
}

struct SearchCase {
    const char* name;
    const char* mask;
    int attr;
    Names expected;
};

void PrintTo(const SearchCase& p, std::ostream* os) { *os << p.name; }

class FindFiltering : public testing::TestWithParam<SearchCase> {
protected:
    // Built anew for each case, as GoogleTest makes a new fixture object per test.
    SearchFolder folder;
};

TEST_P(FindFiltering, ReturnsTheAdmittedEntriesInNameOrder)
{
    EXPECT_EQ(Search(std::string("c:\\sstemp\\") + GetParam().mask, GetParam().attr), GetParam().expected);
}

// The read-only file belongs to this list: being read-only does not keep a file out of a search
// with attributes 0.
const Names plainFiles{"A.gif", "b.jpg", "noext", "readonly.txt"};

// Attributes widen the search; they do not narrow it. With faDirectory the plain files still come,
// joined by sub and the two dot entries, while hidden and system entries need their own flags. The
// mask applies as well: ?.jpg with faDirectory leaves only b.jpg.
INSTANTIATE_TEST_SUITE_P(Masks, FindFiltering, testing::Values(
    SearchCase{"plainFilesOnly", "*.*", 0, plainFiles},
    SearchCase{"readOnlyAndArchiveBitsDoNotFilter", "*.*", faReadOnly | faArchive, plainFiles},
    SearchCase{"starAlone", "*", 0, plainFiles},
    SearchCase{"directoriesWithDotsFirst", "*.*", faDirectory,
               {".", "..", "A.gif", "b.jpg", "noext", "readonly.txt", "sub"}},
    SearchCase{"hidden", "*.*", faHidden, {".hidden", "A.gif", "b.jpg", "noext", "readonly.txt"}},
    SearchCase{"systemFiles", "*.*", faSysFile, {"A.gif", "b.jpg", "noext", "pipe", "readonly.txt"}},
    SearchCase{"everything", "*.*", faAnyFile,
               {".", "..", ".hidden", "A.gif", "b.jpg", "noext", "pipe", "readonly.txt", "sub"}},
    SearchCase{"extensionWithoutCase", "*.GIF", 0, {"A.gif"}},
    SearchCase{"questionMark", "?.jpg", faDirectory, {"b.jpg"}},
    SearchCase{"oneName", "B.JPG", 0, {"b.jpg"}},
    SearchCase{"noMatch", "*.png", faAnyFile, {}}),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST(FileSearch, RecordCarriesAttributesAndSize)
{
    SearchFolder folder;
    TSearchRec rec;
    // Forward slashes and another case reach the same folder.
    ASSERT_TRUE(FindFirst("c:/SSTEMP/b.jpg", 0, rec));
    EXPECT_EQ(rec.Size, 5);
    EXPECT_EQ(rec.Attr, faArchive);
    // The record is used again without FindClose in between, so FindFirst must be able to start
    // over on one whose search is still open.
    ASSERT_TRUE(FindFirst("c:\\sstemp\\readonly.txt", 0, rec));
    EXPECT_EQ(rec.Attr, faArchive | faReadOnly);
    ASSERT_TRUE(FindFirst("c:\\sstemp\\s*", faDirectory, rec));
    EXPECT_EQ(rec.Name, "sub");
    EXPECT_EQ(rec.Attr, faDirectory);
    // A folder reports 0, whatever size the host gives for it.
    EXPECT_EQ(rec.Size, 0);
    FindClose(rec);
}

TEST(FileSearch, EndsCleanly)
{
    SearchFolder folder;
    TSearchRec rec;
    ASSERT_TRUE(FindFirst("c:\\sstemp\\*.jpg", 0, rec));
    EXPECT_FALSE(FindNext(rec));
    // Asking again after the end stays false, and so does asking after FindClose.
    EXPECT_FALSE(FindNext(rec));
    FindClose(rec);
    EXPECT_FALSE(FindNext(rec));
    EXPECT_FALSE(FindFirst("c:\\nowhere\\*.*", faAnyFile, rec));
    // A file stands where the folder should be; the search finds nothing and raises no error.
    EXPECT_FALSE(FindFirst("c:\\sstemp\\b.jpg\\*.*", faAnyFile, rec));
}

struct MaskCase {
    const char* name;
    const char* mask;
    bool matches;
};

void PrintTo(const MaskCase& p, std::ostream* os) { *os << p.name << " ~ " << p.mask; }

class MaskMatching : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskMatching, MatchesWildcards)
{
    EXPECT_EQ(MatchesMask(GetParam().name, GetParam().mask), GetParam().matches)
        << GetParam().name << " against " << GetParam().mask;
}

// "*.*" matches README, which has no dot, and a.* matches a but not ab. A question mark needs
// exactly one character, so a?c refuses ac. For abcbd against a*bd the star cannot stop at the
// first b, as c follows it; it has to take bc and try again. An empty mask does not match x.
INSTANTIATE_TEST_SUITE_P(Table, MaskMatching, testing::Values(
    MaskCase{"README", "*.*", true}, MaskCase{"a.txt", "*.TXT", true}, MaskCase{"a.txt", "*.jpg", false},
    MaskCase{"abc", "a?c", true}, MaskCase{"ac", "a?c", false}, MaskCase{"a", "a.*", true},
    MaskCase{"ab", "a.*", false}, MaskCase{"", "*", true}, MaskCase{"x.y.z", "*.z", true},
    MaskCase{"abcbd", "a*bd", true}, MaskCase{"ab", "a*b*c", false}, MaskCase{"list.dat", "LIST.DAT", true},
    MaskCase{"x", "", false}));

}  // namespace
