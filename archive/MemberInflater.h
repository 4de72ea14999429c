#pragma once
// Whole archive members inflated on a thread of their own, so that on a machine with more
// than one processor the next member is inflated while the current one is written.
//
// A job is the packed bytes of one member, read by the caller; the thread makes the member's
// bytes (and their CRC-32 when asked) from those alone, and touches nothing else. Whatever a
// job finds, the caller decides what to do with it, so the results are those of inflating
// on the caller's own thread.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "archive/BlockPool.h"

struct libdeflate_decompressor;

namespace ZLIBArchive {

struct TInflateJob {
    // Which member the job was made for, so that it is used for that member only.
    int64_t DataOffset = 0;
    int32_t Size = 0;  // the member's size: the bytes inflating must give
    bool Stored = false;
    bool WantCrc = false;

    TPooledBlock Input;  // the packed bytes, or a stored member's own
    size_t InputBytes = 0;
    TPooledBlock Output;  // room for Size bytes; none for a stored member

    // Set by the inflater: whether Input is a sound zlib stream of exactly Size bytes (a
    // stored member is always sound), and the CRC-32 of the member's bytes when asked.
    bool Sound = false;
    bool CrcDone = false;
    uint32_t Crc = 0;

    const unsigned char* Content() const { return Stored ? Input.get() : Output.get(); }
};

class TMemberInflater {
public:
    // Without a thread to be had, jobs are done by Submit itself.
    TMemberInflater();
    // Finishes the job in hand; those still waiting are dropped.
    ~TMemberInflater();
    TMemberInflater(const TMemberInflater&) = delete;
    TMemberInflater& operator=(const TMemberInflater&) = delete;

    // False when no decompressor could be had: then nothing can be inflated.
    bool Ready() const { return FDecompressor != nullptr; }
    // Hands the jobs over together, in order.
    void Submit(std::vector<std::shared_ptr<TInflateJob>> jobs);
    // Returns once job is done: by the thread, or by the caller itself when the thread has
    // not taken it up yet, so that no time is lost waiting for a thread that is not running
    // (on a machine whose other processors are busy).
    void Wait(const TInflateJob& job);

private:
    struct TDecompressorFree {
        void operator()(libdeflate_decompressor* d) const;
    };

    void Run();
    static void Inflate(libdeflate_decompressor* decompressor, TInflateJob& job);

    std::unique_ptr<libdeflate_decompressor, TDecompressorFree> FDecompressor;
    // The caller's own, for the jobs it does itself while the thread runs.
    std::unique_ptr<libdeflate_decompressor, TDecompressorFree> FCallerDecompressor;
    std::mutex FLock;
    std::condition_variable FWork;  // a job came, or the inflater is ending
    std::condition_variable FDone;  // a job is done
    std::deque<std::shared_ptr<TInflateJob>> FQueue;
    const TInflateJob* FInHand = nullptr;  // the job being inflated; FLock
    bool FEnding = false;
    std::thread FThread;  // declared last: it starts once everything above is ready
};

}  // namespace ZLIBArchive
