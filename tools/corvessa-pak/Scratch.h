#pragma once
// Scratch work that must not outlive the tool: its temporary folders, and files written under
// a temporary name until they are whole. Each is marked while it exists. When SIGTERM, SIGINT
// or SIGHUP ends the tool, the marked ones are removed first, and the tool then ends by the
// signal as it would have without them. A signal the tool was started with ignored (nohup)
// stays ignored.
//
// The signals are taken by a thread of their own, so that removing is ordinary code rather
// than the few calls a signal handler may make; they are therefore blocked in every other
// thread, which is why RemoveScratchOnSignals must run before any other thread starts.
#include <cstdint>
#include <filesystem>

namespace corvessa_pak {

void RemoveScratchOnSignals();
// Removes whatever is marked now; what the signals' handling runs before the tool ends.
void RemoveMarkedScratch();

class TScratchMark {
public:
    // A host path: a file, or a folder with everything in it.
    explicit TScratchMark(const std::filesystem::path& path);
    ~TScratchMark();
    TScratchMark(const TScratchMark&) = delete;
    TScratchMark& operator=(const TScratchMark&) = delete;

private:
    uint64_t FId;
};

}  // namespace corvessa_pak
