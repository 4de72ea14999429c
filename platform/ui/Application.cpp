/*
 * Runs the program's message loop on the thread that constructs the application object. Run,
 * ProcessMessages and HandleMessage all go through ProcessMessage, which dispatches one message,
 * turns an escaping exception into an error box and then deletes parts whose release was put off.
 * FTerminated ends Run's loop; a quit message, Terminate or the destruction of the main form sets
 * it.
 */
#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/core/Exception.h"
#include "platform/core/TerminationRequest.h"
#include "platform/threads/Synchronize.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageLoop.h"

TApplication* Application = nullptr;

void InitApplication()
{
    if (!Application) Application = new TApplication();
}

void DoneApplication()
{
    delete Application;
    Application = nullptr;
}

namespace {
// A part released while one of its own events was being handled is kept alive here; the
// layout's DestroyComponents hands such parts over instead of deleting them.
bool DeferRelease(TComponent* component)
{
    if (!Application) return false;
    Application->ReleaseLater(component);
    return true;
}
}  // namespace

TApplication::TApplication() : TComponent(nullptr)
{
    SetMainThread();
    SetDeferredReleaseHook(DeferRelease);
}

TApplication::~TApplication()
{
    // Unhooked first, because Application still points here during the delete and a part handed
    // over now would join a list already being emptied.
    SetDeferredReleaseHook(nullptr);
    for (TComponent* c : FPendingReleases) delete c;
    FPendingReleases.clear();
    DestroyComponents();
}

void TApplication::Initialize() {}

void TApplication::Run()
{
    if (FMainForm && ShowMainForm && !FMainForm->Visible() && !FTerminated) FMainForm->Show();
    while (!FTerminated) HandleMessage();
}

void TApplication::Terminate() { FTerminated = true; }

std::optional<int> TApplication::TerminateRequest() const
{
    // A served request may hold 0, which still counts as a request; from TerminationRequested, 0
    // means none.
    if (FTerminateRequest) return FTerminateRequest;
    if (const int signal = TerminationRequested()) return signal;
    return std::nullopt;
}

bool TApplication::ProcessMessage()
{
    auto msg = PeekMessage();
    if (!msg) return false;
    if (msg->message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    try {
        if (!msg->hwnd && msg->message == CM_TERMINATE_REQUEST)
            TerminateRequested(static_cast<int>(msg->wParam));
        else
            DispatchMessage(*msg);
    } catch (...) {
        // Caught per message, so one failing handler does not end the loop.
        HandleException(this);
    }
    FlushReleases();
    return true;
}

void TApplication::ProcessMessages()
{
    while (ProcessMessage()) {
    }
    FlushReleases();
}

void TApplication::HandleMessage()
{
    if (!ProcessMessage()) {
        // Parts still waiting are tried before the loop blocks, as the next message may be long in
        // coming.
        FlushReleases();
        if (!FTerminated) WaitMessage();
    }
}

void TApplication::TerminateRequested(int signal)
{
    // The first signal is kept, but the handler hears of each one: after 15 and then 2, the record
    // stays 15.
    if (!FTerminateRequest) FTerminateRequest = signal;
    if (OnTerminateRequest)
        OnTerminateRequest(signal);
    else if (FMainForm)
        FMainForm->Close();
    else
        Terminate();
}

void TApplication::HandleException(TObject*)
{
    std::exception_ptr error = std::current_exception();
    if (!error) return;
    try {
        // Rethrown so that the catch clauses can sort it by type; EAbort ends here without a box.
        std::rethrow_exception(error);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ShowException(e.Message());
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unknown error");
    }
}

void TApplication::ShowException(const std::string& message)
{
    // "Disk full" gains a full stop, while "Failed (5)" stays as it is. The unsigned comparison
    // makes bytes above 127 sort after the full stop, so they gain one too.
    std::string text = message;
    // A full stop ends the sentence unless it already ends in one or in something sorting
    // before it (a closing bracket, say).
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
    MessageBox(text, FTitle, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags)
{
    return RunMessageBox(text, caption, flags);
}

void TApplication::ReleaseLater(TComponent* component)
{
    // A part may be handed over twice, and a second entry would delete it twice.
    if (std::find(FPendingReleases.begin(), FPendingReleases.end(), component) != FPendingReleases.end()) return;
    // Detached from owner and parent, so the list is its one remaining owner.
    component->DetachFromOwner();
    if (auto* control = dynamic_cast<TControl*>(component)) control->SetParent(nullptr);
    FPendingReleases.push_back(component);
}

void TApplication::FlushReleases()
{
    // Releasing one part can release others; go round until nothing more can go.
    bool released = true;
    while (released) {
        released = false;
        for (size_t i = 0; i < FPendingReleases.size(); ++i) {
            TComponent* c = FPendingReleases[i];
            if (c->InUse()) continue;
            // Taken off the list before the delete, whose destructor may add entries and so
            // invalidate i; hence the scan restarts. With A in use and B idle, B goes and A waits
            // for a later flush.
            FPendingReleases.erase(FPendingReleases.begin() + static_cast<std::ptrdiff_t>(i));
            delete c;
            released = true;
            break;
        }
    }
}

void TApplication::FormDestroyed(TForm* form)
{
    // Clearing the pointer keeps a later TerminateRequested from closing a form that is gone.
    if (form == FMainForm) {
        FMainForm = nullptr;
        FTerminated = true;
    }
}
