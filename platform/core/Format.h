#pragma once
// Format("File (%d) is corrupt", {3}): %d %u %x %s %% with optional "-" (left-justify),
// width and precision. Precision zero-pads numbers to that many digits and cuts strings
// to that many bytes. Type letters may be written in either case; %x writes upper-case
// digits. A number that fits 32 bits is shown by %u and %x as its 32-bit pattern (-1 is
// FFFFFFFF), as the component library's formatter does with its integers.
// A specifier whose argument is missing or of the wrong kind, or that is not one of the
// above, raises EConvertError "Format '<format>' invalid or incompatible with argument".
// Arguments left over are ignored.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>

using TFormatArg = std::variant<int64_t, std::string>;

struct FormatArg {
    TFormatArg value;
    FormatArg(int v) : value(static_cast<int64_t>(v)) {}
    FormatArg(long v) : value(static_cast<int64_t>(v)) {}
    FormatArg(long long v) : value(static_cast<int64_t>(v)) {}
    FormatArg(unsigned v) : value(static_cast<int64_t>(v)) {}
    FormatArg(unsigned long v) : value(static_cast<int64_t>(v)) {}
    FormatArg(const char* v) : value(std::string(v)) {}
    FormatArg(std::string v) : value(std::move(v)) {}
};

std::string Format(const std::string& format, std::initializer_list<FormatArg> args);
