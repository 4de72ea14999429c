/*
 * Searches an exception and its nested causes, outermost first, for an errno, and words the one
 * found.
 */
#include "platform/files/HostReason.h"

#include <cctype>
#include <system_error>

#include "platform/files/FileStream.h"

int HostErrorOf(const std::exception& error)
{
    if (const auto* host = dynamic_cast<const THostError*>(&error); host && host->HostError() != 0)
        return host->HostError();
    try {
        // Does nothing when no cause is nested, so control reaches the final return of 0.
        std::rethrow_if_nested(error);
    } catch (const std::exception& cause) {
        return HostErrorOf(cause);
    } catch (...) {
    }
    return 0;
}

std::string HostReason(const std::exception& error)
{
    const int number = HostErrorOf(error);
    if (number == 0) return "";
    std::string reason = std::generic_category().message(number);
    // The unsigned char cast keeps tolower defined for negative chars.
    if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}
