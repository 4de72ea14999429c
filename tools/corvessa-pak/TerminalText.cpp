#include "tools/corvessa-pak/TerminalText.h"

#include "platform/core/Utf8Sequence.h"

namespace corvessa_pak {

namespace {

// The length of the well-formed UTF-8 character at text[at] whose code point lies above
// U+009F, or 0 when there is none.
size_t PrintableUtf8Length(const std::string& text, size_t at)
{
    char32_t point = 0;
    const size_t length = Utf8SequenceLength(text, at, point);
    return length && point > 0x9F ? length : 0;
}

bool IsControl(unsigned char c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string TerminalText(const std::string& bytes)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        if (const size_t length = PrintableUtf8Length(bytes, at)) {
            shown.append(bytes, at, length);
            at += length;
            continue;
        }
        const auto c = static_cast<unsigned char>(bytes[at++]);
        // The lead byte of an encoded C1 control goes too, so that no half of one is left.
        const bool c1Lead = c == 0xC2 && at < bytes.size() && static_cast<unsigned char>(bytes[at]) >= 0x80 &&
                            static_cast<unsigned char>(bytes[at]) <= 0x9F;
        if (IsControl(c) || c1Lead)
            shown += {'\\', 'x', Hex[c >> 4], Hex[c & 0xF]};
        else
            shown += static_cast<char>(c);
    }
    return shown;
}

}  // namespace corvessa_pak
