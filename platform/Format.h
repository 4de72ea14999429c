#pragma once
// Format("File (%d) is corrupt", {3}): %d %u %x %s %% with optional "-", width and
// precision. A specifier whose argument is missing or of the wrong kind raises
// EConvertError, as the original system's formatter does.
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
