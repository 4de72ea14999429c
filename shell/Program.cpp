#include "shell/Program.h"

#include <csignal>
#include <cstdio>

#include "platform/files/CommandLine.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationScope.h"
#include "platform/ui/Backend.h"
#include "shell/FrmInfo.h"
#include "shell/SaverClasses.h"
#include "shell/SaverForm.h"
#include "shell/ShowDiagnostics.h"

void AnswerTerminateRequests(TRunMode mode)
{
    switch (mode) {
    case TRunMode::Saver:
        // Not a plain close: EndShow gives the cursor back and releases the parts.
        Application->OnTerminateRequest = [](int) { EndShow(); };
        break;
    case TRunMode::Configure:
    case TRunMode::None:
        // The application's own answer closes the main form, which is the about window.
        Application->OnTerminateRequest = nullptr;
        break;
    }
}

int ExitStatusFor(std::optional<int> terminateSignal)
{
    if (!terminateSignal || *terminateSignal == 0 || *terminateSignal == SIGTERM) return 0;
    return 128 + *terminateSignal;
}

int RunProgram()
{
    TApplicationScope scope;
    Application->Initialize();
    Application->SetTitle("SCRNSAVE Corvessa");
    std::vector<std::string> args;
    for (int i = 1; i <= ParamCount(); ++i) args.push_back(ParamStr(i));
    const TRunMode mode = RunModeFor(args);
    if (mode == TRunMode::None) return 0;
    // Only a run that opens a window needs the classes its stored layouts name.
    Saver::RegisterClasses();
    // Before anything else: without a display the saver must end before it empties the
    // cache folder, and from here on a signal asks to end instead of ending at once.
    Backend();
    AnswerTerminateRequests(mode);
    if (mode == TRunMode::Saver) {
        SayShowTroubleTo([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
        Application->CreateForm(SaverForm);
        // Run by a screen-saver daemon, the show goes into the window the daemon lends.
        Backend().ShowInLentWindow(SaverForm->Handle());
    } else {
        Application->CreateForm(FrmInfo);
    }
    Application->Run();
    return ExitStatusFor(Application->TerminateRequest());
}
