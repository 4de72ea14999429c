// The zlib floor of extracting an archive, as a process of its own: one CRC-32 pass over the
// archive with zlib's crc32 (the pass a reader makes before trusting the archive), the file
// list taken as stored, then each member inflated by zlib into a buffer of its size and
// written with one write. Nothing else: no checks, no events, no path mapping.
//
//   archive_floor ARCHIVE.pak FOLDER
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/ArchiveRecords.h"

namespace {

using ZLIBArchive::TArchiveFileEntry;
using ZLIBArchive::TArchiveTrailer;

void ReadAt(int fd, void* buffer, size_t count, int64_t at)
{
    if (pread(fd, buffer, count, at) != static_cast<ssize_t>(count)) throw std::runtime_error("short read");
}

void Inflate(const unsigned char* in, size_t inBytes, unsigned char* out, size_t outBytes)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw std::runtime_error("inflateInit");
    z.next_in = const_cast<unsigned char*>(in);
    z.avail_in = static_cast<uInt>(inBytes);
    z.next_out = out;
    z.avail_out = static_cast<uInt>(outBytes);
    const int result = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if ((result != Z_STREAM_END && result != Z_BUF_ERROR && result != Z_OK) || z.avail_out != 0)
        throw std::runtime_error("inflate failed");
}

void Extract(const char* pak, const std::string& folder)
{
    const int fd = open(pak, O_RDONLY);
    if (fd < 0) throw std::runtime_error(std::string("cannot open ") + pak);
    const int64_t size = lseek(fd, 0, SEEK_END);
    constexpr size_t Block = 1 << 20;
    auto block = std::make_unique<unsigned char[]>(Block);
    uLong crc = crc32(0, nullptr, 0);
    for (int64_t at = 0; at < size - ZLIBArchive::TrailerSize;) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(Block, size - ZLIBArchive::TrailerSize - at));
        ReadAt(fd, block.get(), n, at);
        crc = crc32_z(crc, block.get(), n);
        at += static_cast<int64_t>(n);
    }
    TArchiveTrailer trailer{};
    ReadAt(fd, &trailer, sizeof trailer, size - ZLIBArchive::TrailerSize);
    if (trailer.ArchiveCRC != crc) throw std::runtime_error("archive CRC differs");
    std::vector<TArchiveFileEntry> entries(static_cast<size_t>(std::max(trailer.EntryCount, 0)));
    const size_t listBytes = entries.size() * sizeof(TArchiveFileEntry);
    const int64_t listSize = trailer.RegistryPacked ? trailer.RegistrySize : static_cast<int64_t>(listBytes);
    const int64_t listStart = size - ZLIBArchive::TrailerSize - listSize;
    std::vector<unsigned char> list(static_cast<size_t>(listSize));
    ReadAt(fd, list.data(), list.size(), listStart);
    if (trailer.RegistryPacked)
        Inflate(list.data(), list.size(), reinterpret_cast<unsigned char*>(entries.data()), listBytes);
    else
        std::memcpy(entries.data(), list.data(), listBytes);
    // Each member's packed bytes end where the next member's start, or at the file list.
    std::vector<int64_t> starts;
    for (const auto& e : entries) starts.push_back(e.DataOffset);
    starts.push_back(listStart);
    std::sort(starts.begin(), starts.end());
    for (const auto& e : entries) {
        const int64_t end = *std::upper_bound(starts.begin(), starts.end(), static_cast<int64_t>(e.DataOffset));
        std::vector<unsigned char> packed(static_cast<size_t>(end - e.DataOffset));
        ReadAt(fd, packed.data(), packed.size(), e.DataOffset);
        auto content = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(std::max(e.FileSize, 1)));
        if (e.Stored)
            std::memcpy(content.get(), packed.data(), static_cast<size_t>(e.FileSize));
        else
            Inflate(packed.data(), packed.size(), content.get(), static_cast<size_t>(e.FileSize));
        const std::string target = folder + "/" + e.FileName.Text();
        const int out = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0) throw std::runtime_error("cannot create " + target);
        if (write(out, content.get(), static_cast<size_t>(e.FileSize)) != e.FileSize) throw std::runtime_error("write");
        close(out);
    }
    close(fd);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: archive_floor ARCHIVE.pak FOLDER\n");
        return 2;
    }
    try {
        Extract(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "archive_floor: %s\n", e.what());
        return 1;
    }
    return 0;
}
