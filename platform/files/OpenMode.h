#pragma once
// A file stream's mode (fmOpenRead | fmShareDenyWrite, fmCreate, ...) read as what the open
// does with the file and what it lets other opens do.
#include <cstdint>

struct TOpenRequest {
    bool Create = false;
    unsigned Access = 0;  // shRead / shWrite (ShareTable.h); 0 for a mode that is none of fm...
    unsigned Share = 0;   // the same, for others
};

TOpenRequest DecodeOpenMode(uint16_t mode);
