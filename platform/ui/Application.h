#pragma once
// The application object: its title, its forms, the message loop and the error handler.
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Messages.h"

class TForm;

// Message box flags and answers (Windows' numbers).
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& title) { FTitle = title; }

    // Makes a form owned by the application. reference is set before the form's creation
    // step runs, so handlers can reach the form through it; the first form made is the
    // main form.
    template <class T>
    void CreateForm(T*& reference)
    {
        T* form = new T(this);
        reference = form;
        if (!FMainForm) FMainForm = form;
        form->InitializeForm();
    }

    TForm* MainForm() const { return FMainForm; }
    bool ShowMainForm = true;

    // Shows the main form when the layout left it hidden, then handles messages until the
    // application is terminated (closing the main form does that).
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles every message that is waiting, then returns.
    void ProcessMessages();
    // Handles one message, or waits for one when none is there.
    void HandleMessage();

    // A request from outside to end the program (a signal: its number, or 0 when the request
    // carried none), served in turn with the input before it, also inside a modal box's loop.
    // Assigned, this decides how the program ends; unassigned, the main form closes.
    std::function<void(int signal)> OnTerminateRequest;
    // The signal of the first request to end, once one has come: served by the loop, or
    // seen by work that gave up for it before the loop could serve it.
    std::optional<int> TerminateRequest() const;

    // The standard error handler: called inside a catch block; shows the current error in
    // the standard error box, except the silent abort.
    void HandleException(TObject* sender);
    void ShowException(const std::string& message);
    // A modal box with its own nested message loop; returns the answer (IDOK, ...).
    int MessageBox(const std::string& text, const std::string& caption, UINT flags);

    // Releases component once no dispatch into it is under way.
    void ReleaseLater(TComponent* component);
    void FormDestroyed(TForm* form);

private:
    bool ProcessMessage();
    void FlushReleases();
    void TerminateRequested(int signal);

    std::string FTitle;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    std::optional<int> FTerminateRequest;
    std::vector<TComponent*> FPendingReleases;  // owned until released
};

// The one application object, made by InitApplication.
extern TApplication* Application;
void InitApplication();
void DoneApplication();
