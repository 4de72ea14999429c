/*
 * Publishes the about form's picture and labels by name, so that a stored layout can be tied to
 * the fields. The global FrmInfo starts null and is filled from outside.
 */
#include "shell/FrmInfo.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/Published.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

TFrmInfo* FrmInfo = nullptr;

const TClassInfo& TFrmInfo::StaticClassInfo()
{
    // Built once, at the first call, on top of TForm's info; later calls return the same object.
    static const TClassInfo info = [] {
        TClassInfo i("TFrmInfo", &TForm::StaticClassInfo());
        i.AddField(Field("Image1", &TFrmInfo::Image1));
        i.AddField(Field("Label1", &TFrmInfo::Label1));
        i.AddField(Field("Label2", &TFrmInfo::Label2));
        i.AddField(Field("Label3", &TFrmInfo::Label3));
        i.AddField(Field("Label4", &TFrmInfo::Label4));
        i.AddField(Field("Label5", &TFrmInfo::Label5));
        i.AddField(Field("Label6", &TFrmInfo::Label6));
        return i;
    }();
    return info;
}
const TClassInfo& TFrmInfo::ClassInfo() const { return StaticClassInfo(); }

TFrmInfo::TFrmInfo(TComponent* owner) : TForm(owner) {}
