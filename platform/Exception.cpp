#include "platform/Exception.h"

void Abort() { throw EAbort("Operation aborted"); }
