#pragma once
// Conversions between text and numbers, on bytes (no locale, no encoding).
#include <cstdint>
#include <optional>
#include <string>

// Decimal with an optional sign, or hexadecimal introduced by "$", "x", "X", "0x" or "0X"
// (no sign, at most 8 significant digits, taken as a 32-bit pattern). Nothing else: no
// blanks anywhere, no empty text.
std::optional<int32_t> TryStrToInt(const std::string& text);
int32_t StrToInt(const std::string& text);  // EConvertError "'<text>' is not a valid integer value"
std::string IntToStr(int64_t value);
std::string IntToHex(uint64_t value, int digits);  // upper case, zero-padded to digits
std::string Trim(const std::string& text);  // removes bytes below 33 at both ends
std::string UpperCase(const std::string& text);  // a-z only
std::string LowerCase(const std::string& text);  // A-Z only
bool SameText(const std::string& a, const std::string& b);  // ASCII letters without case

// Compares without regard to letter case, folding the letters of the Windows-1252 code page
// (A-Z, the accented capitals, Š Œ Ž Ÿ) to small ones, then by byte value. Negative, zero or
// positive like strcmp. The host's locale plays no part, so sorting is the same everywhere.
int AnsiCompareText(const std::string& a, const std::string& b);
bool AnsiSameText(const std::string& a, const std::string& b);
