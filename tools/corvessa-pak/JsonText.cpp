/*
 * Builds the literal in one pass that takes either a whole well-formed UTF-8 sequence or a single
 * byte at a time.
 */
#include "tools/corvessa-pak/JsonText.h"

#include "platform/core/Utf8Sequence.h"

namespace corvessa_pak {

std::string JsonString(const std::string& bytes)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string json = "\"";
    for (size_t at = 0; at < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        char32_t point = 0;
        if (c >= 0x80) {
            if (const size_t length = Utf8SequenceLength(bytes, at, point)) {
                json.append(bytes, at, length);
                at += length;
                continue;
            }
        }
        ++at;
        if (c == '"' || c == '\\')
            json += {'\\', static_cast<char>(c)};
        else if (c < 0x20 || c == 0x7F || c >= 0x80)
            json += {'\\', 'u', '0', '0', Hex[c >> 4], Hex[c & 0xF]};
        else
            json += static_cast<char>(c);
    }
    return json + "\"";
}

}  // namespace corvessa_pak
