/*
 * Splits a mode word into the access wanted and the sharing left to others, both as shRead and
 * shWrite bits.
 */
#include "platform/files/OpenMode.h"

#include "platform/files/FileStream.h"
#include "platform/files/ShareTable.h"

TOpenRequest DecodeOpenMode(uint16_t mode)
{
    TOpenRequest request;
    request.Create = (mode & fmCreate) == fmCreate;
    if (request.Create) {
        request.Access = shRead | shWrite;
    } else {
        // The low two bits pick the entry; 3 yields no access.
        static const unsigned accessOf[] = {shRead, shWrite, shRead | shWrite, 0};
        request.Access = accessOf[mode & 0x3];
    }
    switch (mode & 0xF0) {
    case fmShareCompat:
    case fmShareExclusive: request.Share = 0; break;
    case fmShareDenyWrite: request.Share = shRead; break;
    case fmShareDenyRead: request.Share = shWrite; break;
    case fmShareDenyNone: request.Share = shRead | shWrite; break;
    // An unknown sharing value clears Access, even that of a create.
    default: request.Access = 0;
    }
    return request;
}
