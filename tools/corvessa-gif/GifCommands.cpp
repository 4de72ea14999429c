/*
 * Turns a command line into an action and an exit status. RunGifCommand answers a request for help
 * itself, checks the number of arguments, and passes play to Play, which runs an application with
 * a form, and info, dump and frames to Inspect, which loads the picture without either. Standard
 * exceptions from both paths end in RunGifCommand, which prints them on err and returns 1.
 */
#include "tools/corvessa-gif/GifCommands.h"

#include <filesystem>

#include "gif/GIFImage.h"
#include "platform/files/HostPath.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationScope.h"
#include "tools/corvessa-gif/CompositeFrames.h"
#include "tools/corvessa-gif/GifReport.h"
#include "tools/corvessa-gif/PlayOptions.h"
#include "tools/corvessa-gif/PlayerForm.h"
#include "tools/options/OptionHelp.h"

namespace corvessa_gif {

namespace {

std::string UsageText()
{
    // The 25 spaces are as wide as the text before FILE on the play line: 7 spaces, 12 for the
    // program's name, 1, 4 for play and 1.
    return "usage: corvessa-gif info FILE\n"
           "       corvessa-gif dump FILE DIR\n"
           "       corvessa-gif frames FILE DIR\n" +
           corvessa_tools::WrapUnits("       corvessa-gif play FILE", PlaySynopsis(), std::string(25, ' ')) +
           "\n"
           "  info    what the reader found, one frame a line\n"
           "  dump    each frame's colour indices (frame-001.idx, ...) and transparency masks\n"
           "          (frame-001.mask, 1 = transparent) as raw files in DIR\n"
           "  frames  the picture as shown after each frame step, as RGBA PNG files\n"
           "          frame-001.png, frame-002.png, ... in DIR (transparent where nothing shows)\n"
           "  play    plays the picture in a window on black until a key is pressed or the\n"
           "          window is closed; without a placement (at most one may be given) the\n"
           "          picture sits at the window's top-left corner\n" +
           PlayOptionLines(12) +
           "       corvessa-gif --help\n"
           "FILE and DIR are paths of this system.\n";
}

int Usage(std::ostream& err)
{
    err << UsageText();
    return 2;
}

// The scope object lives until Play returns, so it spans both Open and Run. When Open refuses, the
// message loop is not entered and the status is 1.
int Play(const TPlayOptions& options, std::ostream& out)
{
    TApplicationScope application;
    Application->Initialize();
    Application->SetTitle("corvessa-gif");
    TPlayerForm* form = nullptr;
    Application->CreateForm(form);
    if (!form->Open(options)) {
        out << "not loaded\n";
        return 1;
    }
    Application->Run();
    return 0;
}

// Relies on the argument counts checked by RunGifCommand: args[1] is present, and args[2] too
// unless the command is info.
int Inspect(const std::vector<std::string>& args, std::ostream& out)
{
    const std::string& command = args[0];
    GIFImage::TGIFImage image(nullptr);
    image.SetAutoSize(true);
    if (!image.LoadFromFile(SystemPath(std::filesystem::absolute(args[1])))) {
        out << "not loaded\n";
        return 1;
    }
    if (command == "info") {
        WriteInfo(out, image);
        return 0;
    }
    // Reached only after a successful load, so a picture that does not load leaves no new
    // directory behind. A directory that already exists is no error.
    std::filesystem::create_directories(args[2]);
    if (command == "dump")
        DumpFrames(image, args[2]);
    else
        WriteCompositeFrames(image, args[2]);
    return 0;
}

}  // namespace

int RunGifCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const std::string command = args.empty() ? "" : args[0];
    // Asked for, the usage is the answer rather than a complaint.
    if (command == "--help" || command == "-h") {
        out << UsageText();
        return 0;
    }
    try {
        if (command == "play") {
            const auto options = ParsePlayOptions({args.begin() + 1, args.end()});
            return options ? Play(*options, out) : Usage(err);
        }
        const bool withDir = command == "dump" || command == "frames";
        // The counts include the command itself: info FILE makes 2, dump FILE DIR makes 3. An
        // empty command line gives an empty command, which matches nothing and gets the usage with
        // status 2.
        if (!((command == "info" && args.size() == 2) || (withDir && args.size() == 3))) return Usage(err);
        return Inspect(args, out);
    } catch (const std::exception& error) {
        err << "corvessa-gif: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace corvessa_gif
