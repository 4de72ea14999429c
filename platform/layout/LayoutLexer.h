#pragma once
// Splits the text of a stored layout into tokens. Strings arrive already joined from their
// quoted runs and #nn codes ('ab'#13#10'cd' is one token); a { ... } block arrives as its
// bytes; a minus sign belongs to the number it precedes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Raises ELayoutError "Line <line>: <what>".
[[noreturn]] void RaiseLayoutError(int line, const std::string& what);

struct TLayoutToken {
    enum TKind { End, Ident, Integer, String, Binary, Symbol };
    TKind Kind = End;
    int Line = 0;
    std::string Text;            // Ident, String
    int64_t Number = 0;          // Integer
    std::vector<uint8_t> Bytes;  // Binary
    char SymbolChar = 0;         // Symbol

    bool Is(char c) const { return Kind == Symbol && SymbolChar == c; }
    bool IsWord(const char* word) const;  // an identifier, regardless of letter case
    std::string Describe() const;         // for error messages
};

class TLayoutLexer {
public:
    explicit TLayoutLexer(std::string_view text);

    const TLayoutToken& Current() const { return FToken; }
    void Advance();

private:
    bool AtEnd() const { return FPos >= FText.size(); }
    char Peek(size_t ahead = 0) const { return FPos + ahead < FText.size() ? FText[FPos + ahead] : '\0'; }
    void SkipSpace();
    void ReadIdent();
    void ReadNumber();
    void ReadString();
    void ReadQuoted(std::string& out);
    void ReadCharCode(std::string& out);
    void ReadBinary();

    std::string_view FText;
    size_t FPos = 0;
    int FLine = 1;
    TLayoutToken FToken;
};
