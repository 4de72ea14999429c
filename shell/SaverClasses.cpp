/*
 * Registers, through one call, the classes of the four modules that the stored layouts draw on.
 */
#include "shell/SaverClasses.h"

#include "archive/ZLBArchive.h"
#include "gif/GIFImage.h"
#include "platform/ui/ControlClasses.h"
#include "timer/TimerEx.h"

namespace Saver {

void RegisterClasses()
{
    Controls::RegisterClasses();
    GIFImage::RegisterClasses();
    ZLIBArchive::RegisterClasses();
    TimerEx::RegisterClasses();
}

}  // namespace Saver
