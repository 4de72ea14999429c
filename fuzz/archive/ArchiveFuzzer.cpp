// Each input is an archive file: it is opened and extracted into a temporary folder, and
// nothing may appear outside that folder. Trailer byte 35, which the reader never reads,
// chooses ExtractWithPath (bit 0) and CheckCRC (bit 1).
//
//   <root>/a/b/c/in.pak     the input
//   <root>/a/b/c/out/       the destination; emptied after every input
//   <root>/drives/          the drive letters, so c: and its kin stay inside too
// Every level from <root> down to out/ is checked for strangers after each input.
//
// <root> is the run's scratch folder (fuzz/support), under TMPDIR.
//
// The mutator mends ArchiveCRC after most mutations; without that almost every input would
// stop at the integrity check and the file list and members would never be reached.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "archive/ZLBArchive.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/core/Exception.h"
#include "platform/files/HostPath.h"

namespace fs = std::filesystem;

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

fs::path Root;
fs::path Work;  // <root>/a/b/c

void CheckOnly(const fs::path& dir, const std::set<std::string>& allowed)
{
    for (const auto& entry : fs::directory_iterator(dir))
        if (!allowed.count(entry.path().filename().string())) {
            std::fprintf(stderr, "written outside the destination: %s\n", entry.path().c_str());
            std::abort();
        }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Root = fuzz::ScratchFolder();
    Work = Root / "a" / "b" / "c";
    fs::create_directories(Work / "out");
    fs::create_directories(Root / "drives");
    SetDrivesFolder(Root / "drives");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream in(Work / "in.pak", std::ios::binary | std::ios::trunc);
        in.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const uint8_t flags = size >= 36 ? data[size - 1] : 0;
    {
        ZLIBArchive::TZLBArchive archive(nullptr);
        archive.SetExtractWithPath(flags & 1);
        archive.SetCheckCRC(flags & 2);
        try {
            archive.OpenArchive(SystemPath(Work / "in.pak"));
            archive.ExtractAll(SystemPath(Work / "out") + "\\");
        } catch (const Exception& error) {
            fuzz::ReportCaught(error);
        }
    }
    CheckOnly(Root, {"a", "drives"});
    CheckOnly(Root / "a", {"b"});
    CheckOnly(Root / "a" / "b", {"c"});
    CheckOnly(Work, {"in.pak", "out"});
    CheckOnly(Root / "drives", {});
    for (const auto& entry : fs::directory_iterator(Work / "out")) fs::remove_all(entry.path());
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (size >= 36 && seed % 8 != 0) {
        const uint32_t crc = static_cast<uint32_t>(crc32(0, data, static_cast<uInt>(size - 36)));
        for (int i = 0; i < 4; ++i) data[size - 36 + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
    return size;
}
