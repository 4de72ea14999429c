/*
 * Turns text into numbers and back, and trims, folds and compares strings, working on single
 * bytes. TryStrToInt looks for a hexadecimal prefix first and hands what follows it to ParseHex,
 * or else the whole text to ParseDecimal; StrToInt turns an empty result into an exception.
 * UpperCase, LowerCase and SameText rest on MapLetters and touch ASCII letters alone, while the
 * Ansi comparisons go through FoldAnsi and so also match accented capitals with their small
 * letters.
 */
#include "platform/core/Convert.h"

#include <algorithm>

#include "platform/core/Exception.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c)
{
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Length of the hexadecimal prefix at the start of text, 0 when there is none.
size_t HexPrefixLength(const std::string& text)
{
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return 2;
    if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) return 1;
    return 0;
}

std::optional<int32_t> ParseHex(const std::string& digits)
{
    // A prefix with nothing after it, such as "$", is no number.
    if (digits.empty()) return std::nullopt;
    uint32_t value = 0;
    int significant = 0;
    for (char c : digits) {
        const int v = HexValue(c);
        if (v < 0) return std::nullopt;
        // Leading zeros do not count: "$00000000FF" is 255, while a ninth significant digit is
        // refused before the shift could push bits out of value.
        if (significant > 0 || v != 0) ++significant;
        if (significant > 8) return std::nullopt;
        value = (value << 4) | static_cast<uint32_t>(v);
    }
    // The bit pattern is kept, so "$FFFFFFFF" gives -1.
    return static_cast<int32_t>(value);
}

std::optional<int32_t> ParseDecimal(const std::string& text)
{
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
    // Empty text and a lone sign both end here, with no digit left to read.
    if (i == text.size()) return std::nullopt;
    // Accumulate the magnitude in 64 bits and stop as soon as it leaves the 32-bit range.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return std::nullopt;
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit) return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

unsigned char FoldAnsi(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // Windows-1252 capitals À-Þ (but not ×) and the four that sit apart.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;  // Š
    case 0x8C: return 0x9C;  // Œ
    case 0x8E: return 0x9E;  // Ž
    case 0x9F: return 0xFF;  // Ÿ
    default: return c;
    }
}

std::string MapLetters(const std::string& text, char from, char to, int shift)
{
    std::string result = text;
    for (char& c : result)
        if (c >= from && c <= to) c = static_cast<char>(c + shift);
    return result;
}

}  // namespace

std::optional<int32_t> TryStrToInt(const std::string& text)
{
    const size_t prefix = HexPrefixLength(text);
    // Once a prefix is seen there is no way back to decimal: "$-5" fails because ParseHex takes no
    // sign.
    if (prefix > 0) return ParseHex(text.substr(prefix));
    return ParseDecimal(text);
}

int32_t StrToInt(const std::string& text)
{
    if (auto value = TryStrToInt(text)) return *value;
    throw EConvertError("'" + text + "' is not a valid integer value");
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

std::string IntToHex(uint64_t value, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string result;
    // The body runs once even for zero, which therefore gives "0" and not an empty string.
    do {
        result.insert(result.begin(), hex[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    // Comparing as int lets a zero or negative digits mean no padding; 255 with 4 digits becomes
    // "00FF".
    if (static_cast<int>(result.size()) < digits) result.insert(0, static_cast<size_t>(digits) - result.size(), '0');
    return result;
}

std::string Trim(const std::string& text)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // trimmed as blanks.
    auto blank = [](char c) { return static_cast<unsigned char>(c) < 33; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    // For text made up of blanks, first is the end and last the beginning, so the test below
    // yields an empty string.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string UpperCase(const std::string& text) { return MapLetters(text, 'a', 'z', -32); }

std::string LowerCase(const std::string& text) { return MapLetters(text, 'A', 'Z', 32); }

bool SameText(const std::string& a, const std::string& b) { return a.size() == b.size() && LowerCase(a) == LowerCase(b); }

int AnsiCompareText(const std::string& a, const std::string& b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const int x = FoldAnsi(static_cast<unsigned char>(a[i]));
        const int y = FoldAnsi(static_cast<unsigned char>(b[i]));
        if (x != y) return x - y;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool AnsiSameText(const std::string& a, const std::string& b) { return AnsiCompareText(a, b) == 0; }
