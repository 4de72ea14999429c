/*
 * Turns UTF-8 names into Windows-1252 bytes by looking each decoded character up in a reversed
 * code page table.
 */
#include "tools/corvessa-pak/CodePageText.h"

#include <map>

#include "platform/text/CodePage1252.h"
#include "platform/core/Utf8Sequence.h"

namespace corvessa_pak {

namespace {

// Built on first use and kept for the whole run. Only bytes from 0x80 up are entered, the ones
// whose character the code page decides.
const std::map<char32_t, char>& Bytes()
{
    static const std::map<char32_t, char> bytes = [] {
        std::map<char32_t, char> table;
        for (int byte = 0x80; byte <= 0xFF; ++byte)
            table.emplace(CodePage1252ToUnicode(static_cast<uint8_t>(byte)), static_cast<char>(byte));
        return table;
    }();
    return bytes;
}

}  // namespace

std::string CodePage1252Text(const std::string& utf8)
{
    std::string text;
    for (size_t at = 0; at < utf8.size();) {
        char32_t point = 0;
        if (const size_t length = Utf8SequenceLength(utf8, at, point)) {
            const auto byte = Bytes().find(point);
            // "É", the bytes C3 89, is found as the single byte C9.
            text += byte == Bytes().end() ? '?' : byte->second;
            at += length;
        } else {
            // Moves on by one byte, so a broken sequence passes through and the loop still ends.
            text += utf8[at++];
        }
    }
    return text;
}

}  // namespace corvessa_pak
