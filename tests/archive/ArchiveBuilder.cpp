/*
 * Writes archives byte by byte: the data area first, then one 532-byte record per member, then a
 * 36-byte trailer. The Add methods append content and keep a record whose fields a test may still
 * change; Build turns the records into bytes, packs them if asked and computes the CRC last.
 * Integers go out little-endian through PutU32, whose at() throws on a write past the end.
 */
#include "tests/archive/ArchiveBuilder.h"

#include <zlib.h>

#include <stdexcept>

namespace archive_test {

std::string Deflate(const std::string& bytes, int level)
{
    // compressBound gives the worst-case size, so one call is enough. compress2 then stores the
    // real size in length, and the resize cuts the unused tail.
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), level) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(length);
    return out;
}

uint32_t Crc32(const std::string& bytes)
{
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

void PutU32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>(value >> (8 * i));
}

uint32_t GetU32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t{static_cast<uint8_t>(bytes.at(at + i))} << (8 * i);
    return value;
}

void FixArchiveCrc(std::string& archive)
{
    // The CRC sits in the trailer, outside the bytes it covers, so storing it does not change its
    // own input. The archive must hold at least the 36 trailer bytes.
    const size_t trailer = archive.size() - 36;
    PutU32(archive, trailer, Crc32(archive.substr(0, trailer)));
}

std::string RecordBytes(const Record& record)
{
    std::string bytes(532, '\0');
    // The length byte counts text alone, so tail lies in the field without belonging to the name.
    auto nameField = [&](size_t at, const std::string& text, const std::string& tail) {
        bytes[at] = static_cast<char>(text.size());
        bytes.replace(at + 1, text.size(), text);
        bytes.replace(at + 1 + text.size(), tail.size(), tail);
    };
    nameField(0, record.name, record.nameTail);
    nameField(256, record.path, "");
    PutU32(bytes, 512, static_cast<uint32_t>(record.size));
    PutU32(bytes, 520, static_cast<uint32_t>(record.offset));
    PutU32(bytes, 524, record.crc);
    bytes[528] = static_cast<char>(record.stored);
    return bytes;
}

int32_t ArchiveBuilder::AddData(const std::string& bytes)
{
    const auto offset = static_cast<int32_t>(data.size());
    data += bytes;
    return offset;
}

Record& ArchiveBuilder::AddStored(const std::string& name, const std::string& content, uint8_t storedByte)
{
    Record record{name, "", static_cast<int32_t>(content.size()), AddData(content), Crc32(content), storedByte, ""};
    return AddRecord(record);
}

Record& ArchiveBuilder::AddDeflated(const std::string& name, const std::string& content, int level)
{
    // Size and CRC describe the inflated content, although the data area holds the stream.
    Record record{name, "", static_cast<int32_t>(content.size()), AddData(Deflate(content, level)),
                  Crc32(content), 0, ""};
    return AddRecord(record);
}

Record& ArchiveBuilder::AddRecord(const Record& record)
{
    // The returned reference points into the vector, so the next added record may invalidate it.
    records.push_back(record);
    return records.back();
}

std::string ArchiveBuilder::Build(uint8_t packedByte) const
{
    return Build(packedByte, static_cast<int32_t>(records.size()));
}

std::string ArchiveBuilder::Build(uint8_t packedByte, int32_t entryCount) const
{
    std::string list;
    for (const Record& record : records) list += RecordBytes(record);
    if (packedByte != 0) list = Deflate(list);
    std::string archive = data + list;
    std::string trailer(36, '\0');
    PutU32(trailer, 4, static_cast<uint32_t>(entryCount));
    PutU32(trailer, 12, packedByte != 0 ? static_cast<uint32_t>(list.size()) : 0);
    trailer[16] = static_cast<char>(packedByte);
    PutU32(trailer, 0, Crc32(archive));
    return archive + trailer;
}

}  // namespace archive_test
