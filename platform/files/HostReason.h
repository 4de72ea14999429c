#pragma once
// The host's own reason behind an error, when one caused it: a file stream or folder
// operation that failed keeps the host's error number (THostError), and components that
// give a message of their own keep such an error nested as the cause.
#include <exception>
#include <string>

// "no space left on device", in lower case to follow a colon; "" when the host gave none.
std::string HostReason(const std::exception& error);
// The host's error number (errno) behind error or the first of its nested causes that has
// one; 0 when none has.
int HostErrorOf(const std::exception& error);
