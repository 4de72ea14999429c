#include "shell/Program.h"

#include "platform/CommandLine.h"
#include "platform/ui/Application.h"
#include "shell/FrmInfo.h"
#include "shell/RunMode.h"
#include "shell/SaverForm.h"

int RunProgram()
{
    InitApplication();
    Application->Initialize();
    Application->SetTitle("SCRNSAVE Corvessa");
    std::vector<std::string> args;
    for (int i = 1; i <= ParamCount(); ++i) args.push_back(ParamStr(i));
    switch (RunModeFor(args)) {
    case TRunMode::Saver:
        Application->CreateForm(SaverForm);
        Application->Run();
        break;
    case TRunMode::Configure:
        Application->CreateForm(FrmInfo);
        Application->Run();
        break;
    case TRunMode::None:
        break;
    }
    DoneApplication();
    return 0;
}
