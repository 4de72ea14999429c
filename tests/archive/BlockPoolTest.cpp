// TBlockPool: blocks come back to be handed out again, the pages already written first.
#include <gtest/gtest.h>

#include "archive/BlockPool.h"

using ZLIBArchive::TBlockPool;
using ZLIBArchive::TPooledBlock;

namespace {

TEST(BlockPool, ABlockGivenBackServesTheNextMemberItHoldsRoomFor)
{
    TBlockPool pool(64 << 20);
    TPooledBlock first = pool.Take(1000);
    ASSERT_GE(first.Capacity, 1000u);
    unsigned char* const bytes = first.get();
    pool.Give(std::move(first));
    TPooledBlock again = pool.Take(800);
    EXPECT_EQ(again.get(), bytes);
    // A block too small for what is asked is not handed out.
    pool.Give(std::move(again));
    TPooledBlock large = pool.Take(8 << 20);
    EXPECT_NE(large.get(), bytes);
    EXPECT_GE(large.Capacity, size_t{8} << 20);
}

TEST(BlockPool, PagesAlreadyWrittenAreTakenBeforeNewOnes)
{
    TBlockPool pool(64 << 20);
    TPooledBlock wide = pool.Take(100000), narrow = pool.Take(10000);
    unsigned char* const wideBytes = wide.get();
    unsigned char* const narrowBytes = narrow.get();
    pool.Give(std::move(narrow));
    pool.Give(std::move(wide));
    // Both can hold 50,000 bytes; only the first has written that far.
    TPooledBlock middle = pool.Take(50000);
    EXPECT_EQ(middle.get(), wideBytes);
    // Of blocks written far enough, the one written least is taken.
    pool.Give(std::move(middle));
    TPooledBlock small = pool.Take(5000);
    EXPECT_EQ(small.get(), narrowBytes);
}

}  // namespace
