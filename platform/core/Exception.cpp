/*
 * Gives up an operation by throwing EAbort with a fixed text.
 */
#include "platform/core/Exception.h"

void Abort() { throw EAbort("Operation aborted"); }
