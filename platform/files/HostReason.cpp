#include "platform/files/HostReason.h"

#include <cctype>
#include <system_error>

#include "platform/files/FileStream.h"

std::string HostReason(const std::exception& error)
{
    if (const auto* host = dynamic_cast<const THostError*>(&error); host && host->HostError() != 0) {
        std::string reason = std::generic_category().message(host->HostError());
        if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
        return reason;
    }
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& cause) {
        return HostReason(cause);
    } catch (...) {
    }
    return "";
}
