#include "tools/corvessa-pak/ErrorReport.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/core/Exception.h"
#include "platform/files/FileStream.h"
#include "platform/files/HostPath.h"
#include "tools/corvessa-pak/TerminalText.h"

namespace corvessa_pak {

namespace {

std::string HostReason(const std::exception& error)
{
    if (const auto* host = dynamic_cast<const THostError*>(&error); host && host->HostError() != 0)
        return SystemReason(host->HostError());
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& cause) {
        return HostReason(cause);
    } catch (...) {
    }
    return "";
}

}  // namespace

// "No space left on device" reads as part of a sentence after the colon.
std::string SystemReason(int error)
{
    std::string reason = std::generic_category().message(error);
    if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// path with the "\xHH" the archive writes for control bytes (see archive/ShownText.h) made
// those bytes again, so that such a "\" is not taken for a folder's end; the report escapes
// them once more on the way out.
std::string ControlsUnescaped(const std::string& path)
{
    std::string raw;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\' && i + 3 < path.size() && path[i + 1] == 'x') {
            const int high = HexDigit(path[i + 2]), low = HexDigit(path[i + 3]);
            const int byte = high < 0 || low < 0 ? -1 : high * 16 + low;
            const bool control = byte >= 0 && (byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D ||
                                               byte == 0x8F || byte == 0x90 || byte == 0x9D);
            if (control) {
                raw += static_cast<char>(byte);
                i += 3;
                continue;
            }
        }
        raw += path[i];
    }
    return raw;
}

}  // namespace

std::string HostPathsIn(const std::string& message)
{
    std::string text = message;
    for (size_t at = 0; at + 2 < text.size(); ++at) {
        const bool drive = std::isalpha(static_cast<unsigned char>(text[at])) && text[at + 1] == ':' &&
                           text[at + 2] == '\\' && (at == 0 || text[at - 1] == ' ');
        if (!drive) continue;
        const size_t end = std::min(text.find(": ", at + 3), text.size());
        const std::string host = HostPath(ControlsUnescaped(text.substr(at, end - at))).string();
        text.replace(at, end - at, host);
        at += host.size();
    }
    return text;
}

std::string ErrorReport(const std::exception& error)
{
    const auto* known = dynamic_cast<const Exception*>(&error);
    std::string text = HostPathsIn(known ? known->Message() : error.what());
    if (const std::string reason = HostReason(error); !reason.empty()) text += ": " + reason;
    return TerminalText(text);
}

}  // namespace corvessa_pak
