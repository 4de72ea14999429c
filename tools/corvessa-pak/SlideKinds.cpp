/*
 * Tells whether a picture can be shown by which exception, if any, a trial load raises.
 */
#include "tools/corvessa-pak/SlideKinds.h"

#include "platform/core/Exception.h"
#include "platform/files/FilePaths.h"
#include "platform/graphics/Picture.h"
#include "shell/SaverForm.h"

namespace corvessa_pak {

TSlideKinds::TSlideKinds() : FEmpty("corvessa-pak-kinds-") {}

bool TSlideKinds::Shows(const std::string& name) const
{
    if (IsGifSlide(name)) return true;
    TPicture still;
    try {
        still.LoadFromFile(FEmpty.Path() + "\\slide" + ExtractFileExt(name));
    } catch (const EInvalidGraphic&) {
        // Caught ahead of the broader Exception, whose handler falls through to true.
        return false;
    } catch (const Exception&) {
    }
    return true;
}

}  // namespace corvessa_pak
