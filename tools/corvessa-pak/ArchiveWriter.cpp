/*
 * Builds an archive front to back in one pass: member data, then the file list, then the trailer.
 * Add copies each source, stored or deflated, through Emit, which moves the shared offset and
 * running CRC on, and keeps the finished entry in memory until Finish writes the list. Add does
 * not check names, so CheckNames has to see the whole set beforehand, and Finish comes once, after
 * the last Add.
 */
#include "tools/corvessa-pak/ArchiveWriter.h"

#include <zlib.h>

#include <cstring>
#include <memory>

#include "archive/MemberPath.h"
#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/files/Stream.h"
#include "shell/SlideList.h"

namespace corvessa_pak {

using ZLIBArchive::TArchiveFileEntry;
using ZLIBArchive::TArchiveTrailer;

namespace {
constexpr int32_t BlockSize = 65536;

// Owns a deflate stream for the length of one member.
class TDeflater {
public:
    explicit TDeflater(int level)
    {
        if (deflateInit(&FZ, level) != Z_OK) throw Exception("Cannot start compression");
    }
    ~TDeflater() { deflateEnd(&FZ); }
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;
    z_stream& Z() { return FZ; }

private:
    // Zeroed because deflateInit reads zalloc, zfree and opaque; null makes zlib use its own
    // allocator.
    z_stream FZ{};
};

}  // namespace

TArchiveWriter::TArchiveWriter(TStream& out, TWriterOptions options) : FOut(out), FOptions(options) {}

void TArchiveWriter::CheckNames(const std::vector<std::string>& names)
{
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (name.empty()) throw Exception("A member needs a name");
        if (name.size() > 255) throw Exception("Member name longer than 255 bytes: " + name);
        if (name.find('\\') != std::string::npos) throw Exception("Member name contains a backslash: " + name);
        // A stored name always follows a "\" when it is extracted, so whether it lands inside
        // does not depend on the destination; the saver's own serves as well as any.
        if (!ZLIBArchive::MemberLandsInside(CacheFolder, "", name))
            throw Exception("Member name would not land inside the destination: " + name);
        // Comparing with earlier names is enough: each pair is met once, when its later name is
        // reached.
        for (size_t j = 0; j < i; ++j)
            if (SameText(names[j], name)) throw Exception("Two members named " + name);
    }
}

void TArchiveWriter::Emit(const void* bytes, size_t count)
{
    if (count == 0) return;
    // The file list and trailer still have to follow, so the data area must leave room.
    if (FOffset + static_cast<int64_t>(count) >= SizeLimit) throw Exception("The archive would reach 2 GiB; archives must be smaller");
    FOut.WriteBuffer(bytes, static_cast<int32_t>(count));
    // Covers the data and the file list, since Finish sends the list through here too, but not the
    // trailer, which goes straight to FOut.
    FCrc = static_cast<uint32_t>(crc32(FCrc, static_cast<const Bytef*>(bytes), static_cast<uInt>(count)));
    FOffset += static_cast<int64_t>(count);
}

void TArchiveWriter::Report(const std::string& name, int64_t done, int64_t total)
{
    if (!OnProgress) return;
    // Rounds down: 65536 of 200000 bytes gives 32. An empty member counts as done, which also
    // avoids dividing by zero.
    const int percentage = total > 0 ? static_cast<int>(done * 100 / total) : 100;
    if (percentage == FLastPercentage) return;
    FLastPercentage = percentage;
    OnProgress("Adding " + name, percentage);
}

void TArchiveWriter::Add(const std::string& name, TStream& source)
{
    const int64_t size = source.Size();
    if (size >= SizeLimit) throw Exception(name + " is 2 GiB or larger; members must be smaller");
    TArchiveFileEntry entry{};
    entry.FileName.Assign(name);
    entry.FilePath.Assign("");
    entry.FileSize = static_cast<int32_t>(size);
    // Taken before the copy moves FOffset on; Emit keeps the offset below SizeLimit, so the cast
    // loses nothing.
    entry.DataOffset = static_cast<int32_t>(FOffset);
    entry.Stored = FOptions.Store ? 1 : 0;
    // No percentage is -1, so a member's first report gets through even when the member before it
    // ended on the same figure.
    FLastPercentage = -1;
    Report(name, 0, size);
    source.SetPosition(0);
    if (FOptions.Store)
        CopyStored(source, entry);
    else
        CopyDeflated(source, entry);
    FEntries.push_back(entry);
}

// The recorded size and CRC are those of the bytes actually read, in case the file changed
// since its size was taken.
void TArchiveWriter::CopyStored(TStream& source, TArchiveFileEntry& entry)
{
    const std::string name = entry.FileName.Text();
    auto buffer = std::make_unique_for_overwrite<unsigned char[]>(BlockSize);
    int64_t done = 0;
    uint32_t crc = 0;
    for (int32_t n; (n = source.Read(buffer.get(), BlockSize)) > 0;) {
        if (done + n >= SizeLimit) throw Exception(name + " is 2 GiB or larger; members must be smaller");
        Emit(buffer.get(), static_cast<size_t>(n));
        crc = static_cast<uint32_t>(crc32(crc, buffer.get(), static_cast<uInt>(n)));
        done += n;
        Report(name, done, entry.FileSize);
    }
    entry.FileSize = static_cast<int32_t>(done);
    entry.FileCRC = crc;
}

void TArchiveWriter::CopyDeflated(TStream& source, TArchiveFileEntry& entry)
{
    const std::string name = entry.FileName.Text();
    auto input = std::make_unique_for_overwrite<unsigned char[]>(BlockSize);
    auto output = std::make_unique_for_overwrite<unsigned char[]>(BlockSize);
    TDeflater deflater(FOptions.Level);
    z_stream& z = deflater.Z();
    int64_t done = 0;
    uint32_t crc = 0;
    int flush = Z_NO_FLUSH;
    // A read of 0 bytes switches to Z_FINISH, so the last pass has no input and only writes out
    // what deflate still holds and the stream's end. An empty source goes straight to that pass
    // and still gets a complete zlib stream.
    while (flush != Z_FINISH) {
        const int32_t n = source.Read(input.get(), BlockSize);
        if (done + n >= SizeLimit) throw Exception(name + " is 2 GiB or larger; members must be smaller");
        crc = static_cast<uint32_t>(crc32(crc, input.get(), static_cast<uInt>(n)));
        done += n;
        flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = input.get();
        z.avail_in = static_cast<uInt>(n);
        // A full output buffer may mean more is waiting, so deflate runs again. With 65636 bytes
        // pending, the first call emits 65536 and the second 100, which leaves room and ends the
        // loop.
        do {
            z.next_out = output.get();
            z.avail_out = BlockSize;
            // Z_BUF_ERROR is let through: it only says that no progress was possible, as when the
            // call before filled the buffer exactly.
            if (deflate(&z, flush) == Z_STREAM_ERROR) throw Exception("Compression failed for " + name);
            Emit(output.get(), BlockSize - z.avail_out);
        } while (z.avail_out == 0);
        Report(name, done, entry.FileSize);
    }
    // Size and CRC describe the bytes before compression; the compressed length is not recorded in
    // the entry.
    entry.FileSize = static_cast<int32_t>(done);
    entry.FileCRC = crc;
}

std::string TArchiveWriter::FileListBytes() const
{
    std::string list(FEntries.size() * sizeof(TArchiveFileEntry), '\0');
    if (!FEntries.empty()) std::memcpy(list.data(), FEntries.data(), list.size());
    if (FOptions.PlainList) return list;
    // The worst case for this input; compress2 then sets length to the real size, and the resize
    // below trims to it.
    uLongf length = compressBound(static_cast<uLong>(list.size()));
    std::string packed(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(list.data()),
                  static_cast<uLong>(list.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw Exception("Compression failed for the file list");
    packed.resize(length);
    return packed;
}

void TArchiveWriter::Finish()
{
    const std::string list = FileListBytes();
    // Emit's own check does not count the trailer, so the list and trailer are measured together
    // before either is written.
    if (FOffset + static_cast<int64_t>(list.size()) + ZLIBArchive::TrailerSize >= SizeLimit)
        throw Exception("The archive would reach 2 GiB; archives must be smaller");
    Emit(list.data(), list.size());
    TArchiveTrailer trailer{};
    trailer.ArchiveCRC = FCrc;
    trailer.EntryCount = static_cast<int32_t>(FEntries.size());
    // Zero for a plain list, whose length already follows from EntryCount and the fixed entry
    // size.
    trailer.RegistrySize = FOptions.PlainList ? 0 : static_cast<int32_t>(list.size());
    trailer.RegistryPacked = FOptions.PlainList ? 0 : 1;
    FOut.WriteBuffer(&trailer, sizeof trailer);
}

}  // namespace corvessa_pak
