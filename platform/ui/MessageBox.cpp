/*
 * Shows a message box and blocks its caller until it is answered or the application terminates,
 * pumping messages meanwhile. Other windows are disabled before the box appears and enabled again
 * on the way out.
 */
#include "platform/ui/MessageBox.h"

#include "platform/core/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxForm.h"
#include "platform/ui/Window.h"

int RunMessageBox(const std::string& text, const std::string& caption, UINT flags)
{
    if (!Application) throw EInvalidOperation("Message boxes need the application object");
    TMessageBoxForm box(text, caption, flags);
    // Every other window is disabled while the box is up; those disabled here are enabled
    // again afterwards, whatever happens in between.
    std::vector<HWND> disabled;
    for (HWND w : VisibleWindowsBottomUp())
        if (IsWindowEnabled(w)) {
            EnableWindow(w, false);
            // Windows already disabled stay out of the list, so a nested box does not enable what
            // an outer one disabled.
            disabled.push_back(w);
        }
    struct Reenable {
        std::vector<HWND>& windows;
        ~Reenable()
        {
            for (HWND w : windows) EnableWindow(w, true);
        }
    } reenable{disabled};

    HWND previousFocus = GetFocus();
    box.InitializeForm();
    box.Show();
    SetFocus(box.Handle());
    Backend().MessageBoxShown(box.Handle(), caption, text, flags);
    while (!box.Answered() && !Application->Terminated()) Application->HandleMessage();
    // Without an answer the loop ended through termination, which counts as cancelling.
    const int answer = box.Answered() ? box.Answer() : box.CancelAnswer();
    if (IsWindow(previousFocus)) SetFocus(previousFocus);
    return answer;
}
