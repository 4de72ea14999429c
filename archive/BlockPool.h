#pragma once
// Memory blocks handed out again once they come back, so that extraction fills the same pages
// member after member instead of having the system map and clear fresh ones for each: on a
// virtual machine, the first write to a page costs more than inflating it.
//
// Ownership: a block taken belongs to its taker until it is given back; the pool owns the
// blocks it holds. The pool is used by one thread; a block may be filled on another between
// Take and Give.
#include <cstddef>
#include <memory>
#include <vector>

namespace ZLIBArchive {

struct TPooledBlock {
    std::unique_ptr<unsigned char[]> Bytes;
    size_t Capacity = 0;
    size_t Used = 0;  // how far into the block has been asked for: the pages already written
    unsigned char* get() const { return Bytes.get(); }
};

class TBlockPool {
public:
    // Holds no more than this many bytes of blocks that are not taken.
    explicit TBlockPool(size_t mostHeld) : FMostHeld(mostHeld) {}

    // A block of at least size bytes, of unspecified content: a held one whose pages are
    // written that far if there is one, else the held one written furthest that is large
    // enough, else a new one (std::bad_alloc when there is none to be had).
    TPooledBlock Take(size_t size);
    // Frees the block instead when holding it would take more than the pool keeps.
    void Give(TPooledBlock block) noexcept;

private:
    size_t FMostHeld;
    size_t FHeld = 0;
    std::vector<TPooledBlock> FBlocks;
};

}  // namespace ZLIBArchive
