#pragma once
// The on-disk records of a .pak archive. The structs are the bytes themselves: a record is
// read straight into one, so every field sits at its file offset and the integers are taken
// as the little-endian host stores them.
//
// An archive of N bytes:
//
//   0 ................ data area: each member's bytes, raw or one zlib stream, at DataOffset
//   N-36-L ........... file list, L bytes: EntryCount records of 532 bytes, or, when
//                      RegistryPacked is nonzero, one zlib stream (L = RegistrySize) that
//                      inflates to them
//   N-36 ............. trailer, 36 bytes; ArchiveCRC covers every byte before it
#include <bit>
#include <cstdint>
#include <string>

static_assert(std::endian::native == std::endian::little,
              "archive records are read as stored; a big-endian host needs byte swapping");

namespace ZLIBArchive {

// A length-prefixed name in a fixed field: byte 0 is the length, the characters follow,
// and whatever lies after them is ignored (no terminating zero is looked for).
struct TNameField {
    uint8_t Length;
    char Chars[255];

    std::string Text() const { return std::string(Chars, Length); }
    // Keeps at most 255 bytes and zeroes the rest of the field.
    void Assign(const std::string& text);
};

//  bytes    field        notes
//  0-255    FileName     name only, no directory
//  256-511  FilePath     appended unchanged to the destination when extracting with paths
//  512-515  FileSize     content length after inflation; <= 0 is an empty member
//  516-519  -            not read
//  520-523  DataOffset   absolute offset of the member's data
//  524-527  FileCRC      CRC-32 of the content
//  528      Stored       nonzero: raw content; zero: one zlib stream
//  529-531  -            not read
struct TArchiveFileEntry {
    TNameField FileName;
    TNameField FilePath;
    int32_t FileSize;
    uint8_t Unused1[4];
    int32_t DataOffset;
    uint32_t FileCRC;
    uint8_t Stored;
    uint8_t Unused2[3];
};

//  bytes    field          notes
//  0-3      ArchiveCRC     CRC-32 of bytes 0 .. N-37
//  4-7      EntryCount     <= 0 means no members
//  8-11     -              not read
//  12-15    RegistrySize   length of the compressed file list, read only when packed
//  16       RegistryPacked nonzero: the file list is one zlib stream
//  17-35    -              not read
struct TArchiveTrailer {
    uint32_t ArchiveCRC;
    int32_t EntryCount;
    uint8_t Unused1[4];
    int32_t RegistrySize;
    uint8_t RegistryPacked;
    uint8_t Unused2[19];
};

constexpr int32_t EntrySize = 532;
constexpr int32_t TrailerSize = 36;
static_assert(sizeof(TNameField) == 256);
static_assert(sizeof(TArchiveFileEntry) == EntrySize);
static_assert(sizeof(TArchiveTrailer) == TrailerSize);

}  // namespace ZLIBArchive
