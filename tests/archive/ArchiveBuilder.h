#pragma once
// A small .pak writer for the tests, written apart from the reader and the authoring tool so
// that neither checks itself. It lets a test set every field, sensible or not.
#include <cstdint>
#include <string>
#include <vector>

namespace archive_test {

std::string Deflate(const std::string& bytes, int level = 6);  // zlib format
uint32_t Crc32(const std::string& bytes);                       // zlib's own CRC-32

void PutU32(std::string& bytes, size_t at, uint32_t value);
uint32_t GetU32(const std::string& bytes, size_t at);
// Recomputes ArchiveCRC after a test has changed bytes before the trailer.
void FixArchiveCrc(std::string& archive);

struct Record {
    std::string name;
    std::string path;
    int32_t size = 0;
    int32_t offset = 0;
    uint32_t crc = 0;
    uint8_t stored = 1;
    std::string nameTail;  // bytes after the name's characters inside its field
};
std::string RecordBytes(const Record& record);  // the 532 bytes, unread ones zero

class ArchiveBuilder {
public:
    int32_t AddData(const std::string& bytes);  // appends to the data area, returns the offset
    Record& AddStored(const std::string& name, const std::string& content, uint8_t storedByte = 1);
    Record& AddDeflated(const std::string& name, const std::string& content, int level = 6);
    Record& AddRecord(const Record& record);

    // Data area, file list (plain, or one zlib stream with RegistryPacked = packedByte) and
    // trailer with a matching ArchiveCRC. entryCount overrides the number of records stated.
    std::string Build(uint8_t packedByte = 0) const;
    std::string Build(uint8_t packedByte, int32_t entryCount) const;

    std::string data;
    std::vector<Record> records;
};

}  // namespace archive_test
