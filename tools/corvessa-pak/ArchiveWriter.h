#pragma once
// Writes a .pak archive that TZLBArchive reads: member data from offset 0 in the order added,
// then the file list (one zlib stream unless a plain list is asked for), then the trailer.
// Bytes the reader ignores are written as zeros. Member data is streamed through fixed
// buffers, so memory does not grow with the size of the files.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/ArchiveRecords.h"
#include "archive/ZLBArchive.h"

class TStream;

namespace corvessa_pak {

struct TWriterOptions {
    int Level = 6;          // zlib level for members, 0 to 9
    bool Store = false;     // members as raw bytes
    bool PlainList = false; // file list as raw records
};

class TArchiveWriter {
public:
    // out is borrowed; it must be empty and stay alive until Finish has returned.
    TArchiveWriter(TStream& out, TWriterOptions options);

    // Raises Exception for the first name the archive cannot hold: empty, over 255 bytes,
    // with a "\" (the reader would take it for a folder), one the reader would not extract
    // inside its destination (see MemberLandsInside: "..", ".", a ":"), or equal to another
    // letter case aside (the destination's file system would find one for the other).
    static void CheckNames(const std::vector<std::string>& names);
    // Appends source's whole content, from its start, as member name.
    void Add(const std::string& name, TStream& source);
    void Finish();

    // ("Adding <name>", percentage of that member) while a member is written.
    ZLIBArchive::TProgressEvent OnProgress;

    static constexpr int64_t SizeLimit = int64_t{1} << 31;  // members and archives stay below

private:
    void Emit(const void* bytes, size_t count);
    void CopyStored(TStream& source, ZLIBArchive::TArchiveFileEntry& entry);
    void CopyDeflated(TStream& source, ZLIBArchive::TArchiveFileEntry& entry);
    void Report(const std::string& name, int64_t done, int64_t total);
    std::string FileListBytes() const;

    TStream& FOut;
    TWriterOptions FOptions;
    std::vector<ZLIBArchive::TArchiveFileEntry> FEntries;
    int64_t FOffset = 0;
    uint32_t FCrc = 0;
    int FLastPercentage = -1;
};

}  // namespace corvessa_pak
