// corvessa-pak: makes, lists, extracts and tests the screen saver's picture archives.
#include <iostream>
#include <string>
#include <vector>

#include "shell/SaverClasses.h"
#include "tools/corvessa-pak/ErrorReport.h"
#include "tools/corvessa-pak/PakCommandLine.h"
#include "tools/corvessa-pak/PakCommands.h"
#include "tools/corvessa-pak/Scratch.h"

int main(int argc, char** argv)
{
    using namespace corvessa_pak;
    // Before any thread starts: every later one leaves the signals to the thread made here.
    RemoveScratchOnSignals();
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // check and render show the saver's own window.
        Saver::RegisterClasses();
        const TPakCommandLine line = ParsePakCommandLine(args);
        if (line.Command == "help") {
            std::cout << PakHelpText();
            return 0;
        }
        const int status = RunPakCommand(line, std::cout, std::cerr);
        std::cout.flush();
        return status;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "corvessa-pak: " << ErrorReport(e) << '\n';
    }
    return 1;
}
