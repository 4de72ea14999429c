// corvessa-gif: shows slide authors how the saver reads a GIF (info, dump, frames, play);
// run it without arguments for the usage text.
#include <iostream>
#include <string>
#include <vector>

#include "platform/ui/Backend.h"
#include "tools/corvessa-gif/GifCommands.h"

int main(int argc, char** argv)
{
    // Only play opens a window; the display starts when the first window needs it.
    UseDisplayBackend("corvessa-gif");
    return corvessa_gif::RunGifCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
