/*
 * Turns layout text into tokens, one at a time. Advance skips white space, picks a reader from the
 * next character, and the reader fills FToken and leaves FPos just past the token. The constructor
 * reads the first token, so Current() is usable at once. FLine follows the line breaks passed,
 * both between tokens and inside binary blocks, and gives errors their line.
 */
#include "platform/layout/LayoutLexer.h"

#include <cstring>
#include <limits>

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"

void RaiseLayoutError(int line, const std::string& what)
{
    throw ELayoutError("Line " + std::to_string(line) + ": " + what);
}

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The cast keeps bytes above 127 from turning negative where char is signed, which would make them
// count as space.
bool IsSpace(char c) { return static_cast<unsigned char>(c) <= ' ' && c != '\0'; }

// Gives -1 for anything but a hex digit, including the '\0' that Peek returns past the end, and so
// ends the digit loops.
int HexValue(char c)
{
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Printable(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte >= 127) return "#" + std::to_string(byte);
    return std::string("'") + c + "'";
}

}  // namespace

bool TLayoutToken::IsWord(const char* word) const
{
    // The kind is tested too, so the quoted string 'end' is not taken for the word end.
    return Kind == Ident && SameText(Text, word);
}

std::string TLayoutToken::Describe() const
{
    switch (Kind) {
    case End: return "end of text";
    case Ident: return "'" + Text + "'";
    case Integer: return "number " + std::to_string(Number);
    case String: return "string";
    case Binary: return "binary data";
    case Symbol: return std::string("'") + SymbolChar + "'";
    }
    return "token";
}

TLayoutLexer::TLayoutLexer(std::string_view text) : FText(text)
{
    if (FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;  // editors may leave a UTF-8 mark
    Advance();
}

void TLayoutLexer::Advance()
{
    SkipSpace();
    // A fresh token drops the last one's text and bytes, which the string and binary readers
    // append to. At the end of the text it stays an End token, however often Advance is called.
    FToken = TLayoutToken();
    FToken.Line = FLine;
    if (AtEnd()) return;
    const char c = Peek();
    if (IsLetter(c))
        ReadIdent();
    else if (IsDigit(c) || c == '$' || (c == '-' && (IsDigit(Peek(1)) || Peek(1) == '$')))
        ReadNumber();
    else if (c == '\'' || c == '#')
        ReadString();
    else if (c == '{')
        ReadBinary();
    else if (std::strchr("=:.,[]()+", c)) {
        FToken.Kind = TLayoutToken::Symbol;
        FToken.SymbolChar = c;
        ++FPos;
    } else
        RaiseLayoutError(FLine, "Unexpected character " + Printable(c));
}

void TLayoutLexer::SkipSpace()
{
    while (!AtEnd() && IsSpace(Peek())) {
        if (Peek() == '\n') ++FLine;
        ++FPos;
    }
}

void TLayoutLexer::ReadIdent()
{
    const size_t start = FPos;
    while (IsLetter(Peek()) || IsDigit(Peek())) ++FPos;
    FToken.Kind = TLayoutToken::Ident;
    FToken.Text = std::string(FText.substr(start, FPos - start));
}

// Decimal values must fit a signed 64-bit integer; $hex gives a bit pattern of up to 64
// bits, so colours such as $80000005 keep their meaning when the property is 32-bit.
void TLayoutLexer::ReadNumber()
{
    const bool negative = Peek() == '-';
    if (negative) ++FPos;
    uint64_t value = 0;
    int digits = 0;
    if (Peek() == '$') {
        ++FPos;
        for (int d; (d = HexValue(Peek())) >= 0; ++FPos, ++digits) {
            // Tested before the shift: if the top four bits are in use, another digit would push
            // them out. Sixteen significant digits fit, and leading zeros cost nothing.
            if (value >> 60) RaiseLayoutError(FLine, "Number out of range");
            value = value << 4 | static_cast<uint64_t>(d);
        }
        if (digits == 0) RaiseLayoutError(FLine, "Hex digit expected");
    } else {
        // The negative range reaches one further: 9223372036854775808 is accepted only after a
        // minus sign.
        const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
        for (; IsDigit(Peek()); ++FPos) {
            const auto d = static_cast<uint64_t>(Peek() - '0');
            // Compares without computing value * 10 + d, which could overflow. After
            // 922337203685477580, a 7 still fits, but an 8 gives (limit - 8) / 10 =
            // 922337203685477579 and raises.
            if (value > (limit - d) / 10) RaiseLayoutError(FLine, "Number out of range");
            value = value * 10 + d;
        }
    }
    // Without this, 12abc would split into a number and an identifier, and 1.5 into three tokens.
    if (IsLetter(Peek()) || IsDigit(Peek()) || Peek() == '.') RaiseLayoutError(FLine, "Invalid number");
    FToken.Kind = TLayoutToken::Integer;
    // Two's complement wrap-around is what both the negation and the $hex pattern want.
    FToken.Number = static_cast<int64_t>(negative ? 0 - value : value);
}

void TLayoutLexer::ReadString()
{
    FToken.Kind = TLayoutToken::String;
    // Pieces join only when they touch. White space ends the token, so 'a' 'b' is two strings,
    // which string lists rely on.
    for (;;) {
        if (Peek() == '\'')
            ReadQuoted(FToken.Text);
        else if (Peek() == '#')
            ReadCharCode(FToken.Text);
        else
            return;
    }
}

void TLayoutLexer::ReadQuoted(std::string& out)
{
    ++FPos;
    for (;;) {
        // A quoted run cannot cross a line; a line break in the value is written as #13#10.
        if (AtEnd() || Peek() == '\n' || Peek() == '\r') RaiseLayoutError(FLine, "Unterminated string");
        if (Peek() == '\'') {
            if (Peek(1) != '\'') {
                ++FPos;
                return;
            }
            ++FPos;  // a doubled quote stands for one
        }
        out += Peek();
        ++FPos;
    }
}

void TLayoutLexer::ReadCharCode(std::string& out)
{
    ++FPos;
    const bool hex = Peek() == '$';
    if (hex) ++FPos;
    int value = 0, digits = 0;
    for (int d; (d = hex ? HexValue(Peek()) : (IsDigit(Peek()) ? Peek() - '0' : -1)) >= 0; ++FPos, ++digits) {
        // The range is tested after each digit, so value cannot overflow however many digits
        // follow. #256 fails on its last digit, at 25 * 10 + 6.
        value = value * (hex ? 16 : 10) + d;
        if (value > 255) RaiseLayoutError(FLine, "Character code out of range");
    }
    if (digits == 0) RaiseLayoutError(FLine, "Character code expected");
    out += static_cast<char>(value);
}

void TLayoutLexer::ReadBinary()
{
    // Kept because an unclosed block is only noticed at the end of the text, far from the brace
    // that opened it.
    const int startLine = FLine;
    ++FPos;
    FToken.Kind = TLayoutToken::Binary;
    int high = -1;  // the first digit of a byte whose second is still to come
    for (;;) {
        if (AtEnd()) RaiseLayoutError(startLine, "Unterminated binary data");
        const char c = Peek();
        ++FPos;
        if (c == '}') break;
        if (c == '\n') ++FLine;
        // Space may even part the two digits of a byte: "0 A" still gives 0x0A, since high is kept
        // across it.
        if (IsSpace(c)) continue;
        const int d = HexValue(c);
        if (d < 0) RaiseLayoutError(FLine, "Hex digit expected in binary data but " + Printable(c) + " found");
        if (high < 0) {
            high = d;
        } else {
            FToken.Bytes.push_back(static_cast<uint8_t>(high << 4 | d));
            high = -1;
        }
    }
    if (high >= 0) RaiseLayoutError(FLine, "Odd number of hex digits in binary data");
}
