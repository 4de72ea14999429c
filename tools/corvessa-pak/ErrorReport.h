#pragma once
// The line corvessa-pak prints for an error: its message, then, when the host's own error
// caused it (a full disk, a read-only folder), the host's reason, as in
// "File (2) is corrupt: no space left on device". The component keeps its message as it is
// and nests the cause; the reason is found wherever it lies in that chain.
#include <exception>
#include <string>

#include "platform/files/FileStream.h"

namespace corvessa_pak {

std::string ErrorReport(const std::exception& error);

// The host's reason for an error number as it reads after a colon: "no space left on device".
std::string SystemReason(int error);

// An error of class E that a host call of the tool's own caused, carrying the host's error
// number for ErrorReport to give the reason.
template <class E>
class EHostCaused : public E, public THostError {
public:
    EHostCaused(const std::string& message, int error) : E(message), THostError(error) {}
};

}  // namespace corvessa_pak
