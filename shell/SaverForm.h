#pragma once
// The saver window: black, borderless, above every other window, covering the screen with
// the cursor hidden while the show runs. A key, a mouse press or a real movement of the
// mouse ends the show and with it the program.
#include <cstdint>

#include "platform/ui/Form.h"

class TSaverForm : public TForm {
public:
    explicit TSaverForm(TComponent* owner);

    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormClick(TObject* Sender);
    void FormDblClick(TObject* Sender);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormKeyPress(TObject* Sender, char& Key);
    void FormShow(TObject* Sender);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();
};

// Module state, one copy per program.
extern TSaverForm* SaverForm;
// The mouse position recorded by the mouse-move rule; both 0 means none is recorded.
extern int32_t SavedMouseX;
extern int32_t SavedMouseY;

// Ends the show: shows the cursor again, releases the window's parts and closes it. Acts
// once; later calls (the character after a key-down, the click after a press) do nothing.
void EndShow();
// Makes the module state as it is when the program starts (for a second show in one process).
void ResetSaverModule();
