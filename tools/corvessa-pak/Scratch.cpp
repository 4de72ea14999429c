#include "tools/corvessa-pak/Scratch.h"

#include <map>
#include <mutex>
#include <system_error>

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

}  // namespace

// Another thread of the tool may still be writing into a folder while it goes; what it adds
// after the folder was read makes the removal fail, and the next round takes it.
void RemoveMarkedScratch()
{
    TMarks& marks = Marks();
    const std::lock_guard guard(marks.Lock);
    for (const auto& [id, path] : marks.Paths) {
        std::error_code error;
        for (int round = 0; round < 10 && fs::symlink_status(path, error).type() != fs::file_type::not_found; ++round)
            fs::remove_all(path, error);
    }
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
