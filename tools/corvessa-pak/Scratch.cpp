#include "tools/corvessa-pak/Scratch.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace corvessa_pak {

namespace fs = std::filesystem;

namespace {

struct TMarks {
    std::mutex Lock;
    std::map<uint64_t, fs::path> Paths;
    uint64_t Next = 0;
};

// Never destroyed: a signal may come while the program's statics are going.
TMarks& Marks()
{
    static TMarks* const marks = new TMarks;
    return *marks;
}

// Another thread of the tool may still be writing into a folder while it goes; what it adds
// after the folder was read makes the removal fail, and the next round takes it.
void RemoveMarked()
{
    TMarks& marks = Marks();
    const std::lock_guard guard(marks.Lock);
    for (const auto& [id, path] : marks.Paths) {
        std::error_code error;
        for (int round = 0; round < 10 && fs::symlink_status(path, error).type() != fs::file_type::not_found; ++round)
            fs::remove_all(path, error);
    }
}

[[noreturn]] void EndBy(int number)
{
    std::signal(number, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, number);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(number);
    _exit(128 + number);  // not reached: the signal's own action ends the process
}

}  // namespace

void RemoveScratchOnSignals()
{
    sigset_t taken;
    sigemptyset(&taken);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) sigaddset(&taken, number);
    }
    pthread_sigmask(SIG_BLOCK, &taken, nullptr);
    std::thread([taken] {
        int number = 0;
        while (sigwait(&taken, &number) != 0) {
        }
        RemoveMarked();
        EndBy(number);
    }).detach();
}

TScratchMark::TScratchMark(const fs::path& path)
{
    TMarks& marks = Marks();
    const std::lock_guard guard(marks.Lock);
    FId = marks.Next++;
    marks.Paths.emplace(FId, path);
}

TScratchMark::~TScratchMark()
{
    TMarks& marks = Marks();
    const std::lock_guard guard(marks.Lock);
    marks.Paths.erase(FId);
}

}  // namespace corvessa_pak
