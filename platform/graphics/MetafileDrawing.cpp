/*
 * Converts a metafile to SVG once and rasterizes that SVG at whatever size is asked, so a resize
 * needs no second conversion.
 */
#include "platform/graphics/MetafileDrawing.h"

#include "platform/core/Exception.h"
#include "platform/graphics/EmfConverter.h"
#include "platform/graphics/Surface.h"
#include "platform/graphics/SvgRasterizer.h"
#include "platform/graphics/WmfConverter.h"

TMetafileDrawing MakeMetafileDrawing(const std::string& file)
{
    const bool enhanced = LooksLikeEmf(file);
    if (!enhanced && !LooksLikeWmf(file)) throw EInvalidGraphic("Metafile is not valid");
    TMetafileDrawing drawing = enhanced ? ConvertEmf(file) : ConvertWmf(file);
    // Set after the conversion, whose result fills the whole struct.
    drawing.Enhanced = enhanced;
    return drawing;
}

// The bytes go unused here, as the SVG holds the picture.
std::unique_ptr<TSurface> RenderMetafileDrawing(const std::string&, const TMetafileDrawing& drawing, int width,
                                                int height)
{
    return RasterizeSvg(drawing.Svg, drawing.SvgWidth, drawing.SvgHeight, width, height);
}
