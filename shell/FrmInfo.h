#pragma once
// The about window: a picture and six lines about the saver, all from its stored layout.
#include "platform/ui/Form.h"

class TImage;
class TLabel;

class TFrmInfo : public TForm {
public:
    explicit TFrmInfo(TComponent* owner);

    TImage* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();
};

extern TFrmInfo* FrmInfo;
