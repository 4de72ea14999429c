#include "tools/corvessa-pak/ErrorReport.h"

#include <cctype>
#include <system_error>

#include "platform/core/Exception.h"
#include "platform/files/FileStream.h"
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

std::string ErrorReport(const std::exception& error)
{
    const auto* known = dynamic_cast<const Exception*>(&error);
    std::string text = known ? known->Message() : error.what();
    if (const std::string reason = HostReason(error); !reason.empty()) text += ": " + reason;
    return TerminalText(text);
}

}  // namespace corvessa_pak
