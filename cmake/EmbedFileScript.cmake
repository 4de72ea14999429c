# Run by corvessa_embed at build time: writes OUT, a C++ source holding IN's bytes that
# registers them as resource SYMBOL before main. Stays regex-linear so files of some
# hundred kilobytes embed in well under a second.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
# 32 bytes a line; CMake's regular expressions have no {n}, so the line pattern is spelt out.
string(REPEAT "[0-9a-f]" 64 line)
string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "// Generated from ${IN}; do not edit.
#include \"platform/core/Resources.h\"
namespace {
const unsigned char data[] = {
${bytes}0};
const bool registered = RegisterResource(\"${SYMBOL}\", std::string_view(reinterpret_cast<const char*>(data), ${size}));
}  // namespace
")
