#include "archive/BlockPool.h"

#include <algorithm>
#include <bit>
#include <new>

namespace ZLIBArchive {

namespace {
// Blocks are made larger than asked, to a power of two of 256 KiB or more, so that most blocks
// serve most members: a page of a block costs something only once it is written.
size_t NewCapacity(size_t size)
{
    constexpr size_t Smallest = 256 << 10;
    return size <= Smallest ? Smallest : std::bit_ceil(size);
}
}  // namespace

TPooledBlock TBlockPool::Take(size_t size)
{
    // Preferred: the least written block that needs no new page; then the most written one.
    auto better = [size](const TPooledBlock& a, const TPooledBlock& b) {
        const bool aReady = a.Used >= size, bReady = b.Used >= size;
        if (aReady != bReady) return aReady;
        return aReady ? a.Used < b.Used : a.Used > b.Used;
    };
    auto best = FBlocks.end();
    for (auto it = FBlocks.begin(); it != FBlocks.end(); ++it)
        if (it->Capacity >= size && (best == FBlocks.end() || better(*it, *best))) best = it;
    TPooledBlock block;
    if (best != FBlocks.end()) {
        block = std::move(*best);
        FBlocks.erase(best);
        FHeld -= block.Capacity;
    } else {
        block.Capacity = NewCapacity(size);
        block.Bytes = std::make_unique_for_overwrite<unsigned char[]>(block.Capacity);
    }
    block.Used = std::max(block.Used, size);
    return block;
}

void TBlockPool::Give(TPooledBlock block) noexcept
{
    if (!block.Bytes || block.Capacity > FMostHeld) return;
    // The smallest held blocks go first to make room: the larger ones fit more members.
    while (FHeld + block.Capacity > FMostHeld) {
        const auto smallest = std::min_element(FBlocks.begin(), FBlocks.end(),
                                               [](const auto& a, const auto& b) { return a.Capacity < b.Capacity; });
        FHeld -= smallest->Capacity;
        FBlocks.erase(smallest);
    }
    try {
        FBlocks.push_back(std::move(block));
        FHeld += FBlocks.back().Capacity;
    } catch (const std::bad_alloc&) {
        // The block goes with the failed push.
    }
}

}  // namespace ZLIBArchive
