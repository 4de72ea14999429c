/*
 * Writes text into a fixed-size name field; the cut to sizeof(Chars), 255, also keeps Length
 * within its one byte.
 */
#include "archive/ArchiveRecords.h"

#include <algorithm>
#include <cstring>

namespace ZLIBArchive {

void TNameField::Assign(const std::string& text)
{
    const size_t n = std::min(text.size(), sizeof(Chars));
    Length = static_cast<uint8_t>(n);
    std::memset(Chars, 0, sizeof(Chars));
    std::memcpy(Chars, text.data(), n);
}

}  // namespace ZLIBArchive
