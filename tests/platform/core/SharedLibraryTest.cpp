// Libraries loaded on first use: a working one hands out its functions, a missing one or a
// missing function fails where it is asked for, with a message naming what was wanted.
#include <gtest/gtest.h>

#include <zlib.h>

#include "platform/core/Exception.h"
#include "platform/core/SharedLibrary.h"
#include "tests/support/TestSupport.h"

using testing_support::MessageOf;

TEST(SharedLibrary, HandsOutTheFunctionsOfALibraryItFinds)
{
    TSharedLibrary library("zlib", {"libz-of-no-such-name.so.9", "libz.so.1"});
    const auto crc = library.Function<decltype(&::crc32)>("crc32");
    const auto* bytes = reinterpret_cast<const Bytef*>("123456789");
    EXPECT_EQ(crc(0, bytes, 9), 0xCBF43926u);
}

TEST(SharedLibrary, AMissingLibraryFailsWhereItsFirstFunctionIsWanted)
{
    TSharedLibrary library("the frobnicator", {"libfrobnicator-of-no-such-name.so.3"});
    const std::string message = MessageOf<EOutOfResources>([&] { library.Function<void (*)()>("frob"); });
    EXPECT_EQ(message.rfind("cannot load the frobnicator (libfrobnicator-of-no-such-name.so.3", 0), 0u) << message;
    // Asked again, it fails again rather than handing out nothing.
    EXPECT_THROW(library.Function<void (*)()>("frob"), EOutOfResources);
}

TEST(SharedLibrary, AFunctionTheLibraryLacksIsNamed)
{
    TSharedLibrary library("zlib", {"libz.so.1"});
    EXPECT_EQ(MessageOf<EOutOfResources>([&] { library.Function<void (*)()>("no_such_function"); }),
              "cannot load zlib (no_such_function is missing from it)");
}
