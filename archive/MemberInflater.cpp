/*
 * Runs inflate jobs on one worker thread fed through FQueue. Submit queues jobs and wakes Run,
 * which takes them from the front, inflates each with the lock released and then signals FDone.
 * Wait blocks on that signal, or takes a still queued job and inflates it itself. FLock guards
 * FQueue, FInHand and FEnding, and a job's results may be read only after Wait has returned for
 * it.
 */
#include "archive/MemberInflater.h"

#include <libdeflate.h>

#include <algorithm>
#include <system_error>

namespace ZLIBArchive {

void TMemberInflater::TDecompressorFree::operator()(libdeflate_decompressor* d) const
{
    libdeflate_free_decompressor(d);
}

TMemberInflater::TMemberInflater()
    : FDecompressor(libdeflate_alloc_decompressor()), FCallerDecompressor(libdeflate_alloc_decompressor())
{
    if (!FDecompressor || !FCallerDecompressor) {
        // Ready looks at FDecompressor alone, so it is dropped when either allocation failed.
        FDecompressor.reset();
        return;
    }
    try {
        FThread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // Inflating on the caller's thread is slower, not wrong.
    }
}

TMemberInflater::~TMemberInflater()
{
    if (!FThread.joinable()) return;
    {
        std::lock_guard guard(FLock);
        FEnding = true;
        FQueue.clear();
    }
    FWork.notify_one();
    FThread.join();
}

void TMemberInflater::Submit(std::vector<std::shared_ptr<TInflateJob>> jobs)
{
    if (jobs.empty()) return;
    if (!FThread.joinable()) {
        for (const auto& job : jobs) Inflate(FDecompressor.get(), *job);
        return;
    }
    {
        std::lock_guard guard(FLock);
        for (auto& job : jobs) FQueue.push_back(std::move(job));
    }
    FWork.notify_one();
}

void TMemberInflater::Wait(const TInflateJob& job)
{
    if (!FThread.joinable()) return;
    std::unique_lock guard(FLock);
    const auto queued = std::find_if(FQueue.begin(), FQueue.end(), [&](const auto& q) { return q.get() == &job; });
    if (queued != FQueue.end()) {
        // Removed under the lock, so the thread cannot inflate the same job; the moved pointer
        // keeps it alive past the erase.
        const std::shared_ptr<TInflateJob> mine = std::move(*queued);
        FQueue.erase(queued);
        guard.unlock();
        Inflate(FCallerDecompressor.get(), *mine);
        return;
    }
    // A job not in the queue is in hand or finished, and a finished one passes this test at once.
    FDone.wait(guard, [&] { return FInHand != &job; });
}

void TMemberInflater::Run()
{
    std::unique_lock guard(FLock);
    for (;;) {
        FWork.wait(guard, [this] { return FEnding || !FQueue.empty(); });
        if (FEnding) return;
        const std::shared_ptr<TInflateJob> job = std::move(FQueue.front());
        FQueue.pop_front();
        // Set under the same lock as the pop, so Wait never finds an unfinished job in neither
        // place.
        FInHand = job.get();
        guard.unlock();
        Inflate(FDecompressor.get(), *job);
        guard.lock();
        FInHand = nullptr;
        FDone.notify_all();
    }
}

void TMemberInflater::Inflate(libdeflate_decompressor* decompressor, TInflateJob& job)
{
    if (job.Stored) {
        job.Sound = true;
    } else {
        size_t used = 0, made = 0;
        const libdeflate_result result =
            libdeflate_zlib_decompress_ex(decompressor, job.Input.get(), job.InputBytes, job.Output.get(),
                                          static_cast<size_t>(job.Size), &used, &made);
        // Because made is passed, libdeflate also accepts a stream that gives too little: 90 bytes
        // for a Size of 100 fails only on this comparison.
        job.Sound = result == LIBDEFLATE_SUCCESS && made == static_cast<size_t>(job.Size);
    }
    if (job.Sound && job.WantCrc) {
        job.Crc = libdeflate_crc32(0, job.Content(), static_cast<size_t>(job.Size));
        job.CrcDone = true;
    }
}

}  // namespace ZLIBArchive
