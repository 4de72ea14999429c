#pragma once
// The window of a message box: an optional icon, the text (one label a line) and its
// buttons, sized to its content. Whatever the text's length the box stays on the screen:
// lines are wrapped at four fifths of the screen's width, and a text taller than the screen
// holds is cut short with "…".
#include <string>
#include <vector>

#include "platform/ui/Form.h"

class TMessageBoxForm : public TForm {
public:
    TMessageBoxForm(const std::string& text, const std::string& caption, UINT flags);

    bool Answered() const { return FAnswer != 0; }
    int Answer() const { return FAnswer; }
    // What closing the box without a button means.
    int CancelAnswer() const;
    void SetAnswer(int answer);
    const std::vector<int>& Buttons() const { return FButtons; }

    void WndProc(TMessage& message) override;

protected:
    void KeyDown(uint16_t& key, TShiftState shift) override;

private:
    void Build(const std::string& text, UINT flags);

    std::vector<int> FButtons;
    int FAnswer = 0;
};
