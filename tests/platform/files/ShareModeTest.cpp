/*
 * Checks which opens of one file TFileStream lets stand side by side, according to their access
 * and share modes. Two mechanisms are covered: conflicts between opens inside this process, and
 * flock locks, through which other processes are kept out or keep us out. Opens tries an open and
 * reports whether it succeeded, ForeignLock plays another process from within the test, and
 * ChildOpen uses a real child process. The fixture writes the file anew for each test; streams
 * reach it by its drive path and the checks by its host path.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Exception.h"
#include "platform/files/FileStream.h"
#include "platform/files/HostReason.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::ReadHostFile;
using testing_support::ScopedDrives;
using testing_support::WriteHostFile;

namespace {

constexpr const char* SharedFile = "c:\\shared.dat";

class ShareModes : public testing::Test {
protected:
    // drives is declared further down but is constructed before this body runs, so Host can
    // already use it.
    ShareModes() { WriteHostFile(Host(), "keep"); }
    fs::path Host() const { return drives.Root() / "c" / "shared.dat"; }
    // A refusal says the file is busy, as the host does of a file in use.
    static bool Opens(uint16_t mode)
    {
        try {
            // Closed again on return, so a successful try does not get in the way of the next
            // open.
            TFileStream stream(SharedFile, mode);
            return true;
        } catch (const EFileStreamError& e) {
            EXPECT_EQ(HostErrorOf(e), EBUSY) << e.Message();
            return false;
        }
    }
    ScopedDrives drives;
};

struct ShareCase {
    const char* name;
    uint16_t first;
    uint16_t second;
    bool secondOpens;
};

void PrintTo(const ShareCase& p, std::ostream* os) { *os << p.name; }

// Uses WithParamInterface and not TestWithParam, because ShareModes already brings in
// testing::Test and a second copy of that base would be ambiguous.
class ShareConflicts : public ShareModes, public testing::WithParamInterface<ShareCase> {};

TEST_P(ShareConflicts, SecondOpenFollowsTheFirstOnesShare)
{
    TFileStream first(SharedFile, GetParam().first);
    EXPECT_EQ(Opens(GetParam().second), GetParam().secondOpens);
}

constexpr uint16_t R = fmOpenRead, W = fmOpenWrite, RW = fmOpenReadWrite;

// The check runs both ways: the first open's share must allow the second's access, and the
// second's share must allow the access the first already has. In denyWriteAfterWriter the first
// shares everything, yet the second is refused because it denies the writing already going on. In
// readerDenyingReadAfterWriter both are satisfied: the first denies writing and the second reads,
// the second denies reading and the first writes.
INSTANTIATE_TEST_SUITE_P(Table, ShareConflicts, testing::Values(
    ShareCase{"readersDenyingWriteTogether", R | fmShareDenyWrite, R | fmShareDenyWrite, true},
    ShareCase{"denyWriteStopsWriter", R | fmShareDenyWrite, W | fmShareDenyNone, false},
    ShareCase{"denyWriteStopsReadWrite", R | fmShareDenyWrite, RW | fmShareDenyNone, false},
    ShareCase{"denyWriteLetsReaderIn", R | fmShareDenyWrite, R | fmShareDenyNone, true},
    ShareCase{"exclusiveAfterReader", R | fmShareDenyWrite, R | fmShareExclusive, false},
    ShareCase{"anythingAfterExclusive", R | fmShareExclusive, R | fmShareDenyNone, false},
    ShareCase{"compatSharesNothing", R | fmShareCompat, R | fmShareDenyNone, false},
    ShareCase{"createSharesNothing", fmCreate, R | fmShareDenyNone, false},
    ShareCase{"createAfterReader", R | fmShareDenyNone, fmCreate, false},
    ShareCase{"denyNoneTogether", R | fmShareDenyNone, W | fmShareDenyNone, true},
    ShareCase{"denyWriteAfterReader", R | fmShareDenyNone, R | fmShareDenyWrite, true},
    ShareCase{"denyWriteAfterWriter", W | fmShareDenyNone, R | fmShareDenyWrite, false},
    ShareCase{"denyReadStopsReader", W | fmShareDenyRead, R | fmShareDenyNone, false},
    ShareCase{"denyReadWritersTogether", W | fmShareDenyRead, W | fmShareDenyRead, true},
    ShareCase{"readerDenyingReadAfterWriter", W | fmShareDenyWrite, R | fmShareDenyRead, true}),
    [](const testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });

TEST_F(ShareModes, ClosingLetsTheNextOpenIn)
{
    {
        TFileStream first(SharedFile, fmOpenRead | fmShareExclusive);
        EXPECT_FALSE(Opens(fmOpenRead | fmShareDenyNone));
    }
    EXPECT_TRUE(Opens(fmOpenRead | fmShareExclusive));
}

TEST_F(ShareModes, RefusedCreateLeavesTheFileAlone)
{
    TFileStream reader(SharedFile, fmOpenRead | fmShareDenyWrite);
    // Creating empties an existing file, so the refusal has to come before the content is touched.
    EXPECT_THROW(TFileStream(SharedFile, fmCreate), EFCreateError);
    EXPECT_EQ(ReadHostFile(Host()), "keep");
}

TEST_F(ShareModes, AnotherNameForTheSameFileConflictsToo)
{
    // A hard link is a second name for the same file, so a comparison of paths would miss this
    // conflict.
    fs::create_hard_link(Host(), drives.Root() / "c" / "alias.dat");
    TFileStream first(SharedFile, fmOpenRead | fmShareExclusive);
    EXPECT_THROW(TFileStream("c:\\alias.dat", fmOpenRead | fmShareDenyNone), EFOpenError);
}

// Another process's lock, seen the way flock sees it: an open file description of its own.
class ForeignLock {
public:
    explicit ForeignLock(const fs::path& path) : FFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ForeignLock() { ::close(FFd); }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;
    // LOCK_NB makes a conflict fail at once; waiting would hang the test, since the stream in the
    // way is held by this same thread.
    bool Take(int kind) { return ::flock(FFd, kind | LOCK_NB) == 0; }
    void Drop() { ::flock(FFd, LOCK_UN); }
private:
    int FFd;
};

TEST_F(ShareModes, LocksKeepOtherProcessesOut)
{
    ForeignLock other(Host());
    {
        TFileStream reader(SharedFile, fmOpenRead | fmShareDenyWrite);
        EXPECT_FALSE(other.Take(LOCK_EX));
        EXPECT_TRUE(other.Take(LOCK_SH));
        // The shared lock has to go, or it would block the exclusive open that follows.
        other.Drop();
    }
    {
        TFileStream exclusive(SharedFile, fmOpenRead | fmShareExclusive);
        EXPECT_FALSE(other.Take(LOCK_SH));
    }
    EXPECT_TRUE(other.Take(LOCK_EX));
}

TEST_F(ShareModes, ForeignLocksKeepUsOut)
{
    ForeignLock other(Host());
    ASSERT_TRUE(other.Take(LOCK_EX));
    EXPECT_FALSE(Opens(fmOpenRead | fmShareDenyWrite));
    EXPECT_FALSE(Opens(fmOpenRead | fmShareExclusive));
    EXPECT_TRUE(Opens(fmOpenRead | fmShareDenyNone));  // takes no lock
    other.Drop();
    ASSERT_TRUE(other.Take(LOCK_SH));
    EXPECT_TRUE(Opens(fmOpenRead | fmShareDenyWrite));
    EXPECT_FALSE(Opens(fmOpenRead | fmShareExclusive));
}

TEST_F(ShareModes, FailedUpgradeKeepsTheSharedLock)
{
    ForeignLock other(Host());
    ASSERT_TRUE(other.Take(LOCK_SH));
    // Shares reading, denies writing: a shared lock, which the foreign one allows.
    TFileStream writer(SharedFile, fmOpenWrite | fmShareDenyWrite);
    // Compatible here, but it needs the exclusive lock, which the foreign one blocks.
    EXPECT_FALSE(Opens(fmOpenRead | fmShareDenyRead));
    other.Drop();
    // On Linux flock changes a lock's kind by giving up the old one first, so an upgrade refused
    // under LOCK_NB can lose it. The refusal of the foreign exclusive lock shows that the writer
    // is still covered.
    EXPECT_FALSE(other.Take(LOCK_EX));  // still held shared on writer's behalf
    EXPECT_TRUE(other.Take(LOCK_SH));
}

// Two opens of the file, one of them closed: the lock another process meets is what the
// open still there needs, whichever of the two took the lock first.
struct LockCase {
    const char* name;
    uint16_t first;
    uint16_t second;
    // True closes the first open and leaves the second, false the other way round.
    bool closeFirst;
    bool foreignShared;  // whether another process may then take a shared lock
    bool foreignExclusive;
};

void PrintTo(const LockCase& p, std::ostream* os) { *os << p.name; }

class LockAfterClose : public ShareModes, public testing::WithParamInterface<LockCase> {};

TEST_P(LockAfterClose, HoldsWhatTheRemainingOpenNeeds)
{
    const LockCase& c = GetParam();
    auto first = std::make_unique<TFileStream>(SharedFile, c.first);
    auto second = std::make_unique<TFileStream>(SharedFile, c.second);
    (c.closeFirst ? first : second).reset();
    ForeignLock other(Host());
    EXPECT_EQ(other.Take(LOCK_SH), c.foreignShared);
    // Released so that each question is asked without a foreign lock already held.
    other.Drop();
    EXPECT_EQ(other.Take(LOCK_EX), c.foreignExclusive);
    other.Drop();
    // One of the two is already empty, and resetting it again does nothing; after both, no lock
    // may remain.
    first.reset();
    second.reset();
    EXPECT_TRUE(other.Take(LOCK_EX));
}

// Denying writing needs a shared lock and denying reading an exclusive one. In
// exclusiveRelaxesToShared the open that denies reading closes, the one left only denies writing,
// and so a foreign shared lock gets in while an exclusive one does not.
INSTANTIATE_TEST_SUITE_P(Table, LockAfterClose, testing::Values(
    LockCase{"sharedLockOutlivesItsTaker", R | fmShareDenyWrite, R | fmShareDenyWrite, true, true, false},
    LockCase{"exclusiveLockOutlivesTheSharedTaker", W | fmShareDenyWrite, R | fmShareDenyRead, true, false, false},
    LockCase{"exclusiveRelaxesToShared", W | fmShareDenyWrite, R | fmShareDenyRead, false, true, false},
    LockCase{"lockEndsWithTheLastOpenThatNeedsIt", R | fmShareDenyWrite, R | fmShareDenyNone, true, true, true},
    LockCase{"lockTakenLaterOutlivesTheFirstOpen", R | fmShareDenyNone, R | fmShareDenyWrite, true, true, false}),
    [](const testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(ShareModes, ARefusedOpenLeavesNoLockBehind)
{
    ForeignLock other(Host());
    ASSERT_TRUE(other.Take(LOCK_SH));
    // The open fails on the lock after passing every check in this process; the exclusive lock
    // taken below proves that nothing of the attempt stayed.
    EXPECT_FALSE(Opens(fmOpenRead | fmShareExclusive));
    other.Drop();
    EXPECT_TRUE(other.Take(LOCK_EX));
}

// Runs an open in a child process started before we open the file ourselves, so that its
// share table is empty and only the lock can stop it.
class ChildOpen {
public:
    // The child is forked here but waits on the pipe, and tries its open only when Opened sends a
    // byte.
    explicit ChildOpen(uint16_t mode)
    {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        FPid = ::fork();
        if (FPid == 0) {
            char go = 0;
            ::close(fds[1]);
            // With its own copy of the write end closed, the child reads an end of file if the
            // parent goes away without sending, and reports failure instead of waiting.
            const bool ready = ::read(fds[0], &go, 1) == 1;
            bool opened = true;
            // No exception may leave the child's branch, or it would carry on with its copy of the
            // test run. It ends through _exit, which runs no destructors, so the fixture's files
            // are left to the parent.
            try {
                TFileStream stream(SharedFile, mode);
            } catch (...) {
                opened = false;
            }
            ::_exit(ready && opened ? 0 : 1);
        }
        ::close(fds[0]);
        FGo = fds[1];
    }
    ~ChildOpen()
    {
        // Closing comes before waiting: a child that was never told to go is still reading and
        // ends only when the pipe closes.
        if (FGo >= 0) ::close(FGo);
        if (FPid > 0 && !FReaped) ::waitpid(FPid, nullptr, 0);
    }
    ChildOpen(const ChildOpen&) = delete;
    ChildOpen& operator=(const ChildOpen&) = delete;

    // Call it once per object, as the child handles a single byte and ends; exit status 0 means
    // that its open succeeded.
    bool Opened()
    {
        if (::write(FGo, "g", 1) != 1) return false;
        int status = 0;
        ::waitpid(FPid, &status, 0);
        // Keeps the destructor from waiting for a process that has already been collected.
        FReaped = true;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t FPid = -1;
    int FGo = -1;
    bool FReaped = false;
};

TEST_F(ShareModes, OtherProcessesAreRefusedWhileWeHoldTheFile)
{
    // Both children exist before the exclusive open below, but they try the file only after it is
    // held.
    ChildOpen denyWrite(fmOpenRead | fmShareDenyWrite);
    ChildOpen denyNone(fmOpenRead | fmShareDenyNone);
    TFileStream exclusive(SharedFile, fmOpenRead | fmShareExclusive);
    EXPECT_FALSE(denyWrite.Opened());
    EXPECT_TRUE(denyNone.Opened());  // an open that denies nothing takes no lock
}

}  // namespace
