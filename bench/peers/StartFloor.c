/* The floor for a program's start and end: a C program linked only against libc and zlib,
 * doing nothing but touching zlib so that the link stays. */
#include <zlib.h>

int main(void) { return zlibVersion()[0] == '\0'; }
