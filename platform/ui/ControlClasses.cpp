/*
 * Calls each class's StaticClassInfo() for its effect alone, dropping the returned reference, so
 * that the class records exist before a layout names them.
 */
#include "platform/ui/ControlClasses.h"

#include "platform/ui/FileListBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Timer.h"

namespace Controls {

void RegisterClasses()
{
    TForm::StaticClassInfo();
    TLabel::StaticClassInfo();
    TImage::StaticClassInfo();
    TListBox::StaticClassInfo();
    TFileListBox::StaticClassInfo();
    TTimer::StaticClassInfo();
}

}  // namespace Controls
