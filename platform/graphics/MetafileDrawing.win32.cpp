/*
 * Measures a metafile when its drawing is made and plays the file's bytes again for each
 * rendering; the drawing carries only the kind and the first size.
 */
#include "platform/graphics/MetafileDrawing.h"

#include "platform/graphics/MetafilePlayer.h"
#include "platform/graphics/Surface.h"

TMetafileDrawing MakeMetafileDrawing(const std::string& file)
{
    const TMetafileKind kind = MetafileKindOf(file);
    // Bytes of neither kind are refused here: MetafileSize throws for None.
    const TSize size = MetafileSize(file, kind);
    TMetafileDrawing drawing;
    drawing.Enhanced = kind == TMetafileKind::Enhanced;
    drawing.Width = size.cx;
    drawing.Height = size.cy;
    return drawing;
}

std::unique_ptr<TSurface> RenderMetafileDrawing(const std::string& file, const TMetafileDrawing& drawing, int width,
                                                int height)
{
    return PlayMetafile(file, drawing.Enhanced ? TMetafileKind::Enhanced : TMetafileKind::Windows, width, height);
}
