#pragma once
// The error number (errno) that stands for a Windows error code, so that THostError carries
// the same numbers, and HostReason gives the same words, on both systems.
int HostErrorNumber(unsigned long windowsError);
