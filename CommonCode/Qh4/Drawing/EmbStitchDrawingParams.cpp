/*
 * Builds the parameters for a shaded or a flat picture; the flat set begins as a Make3D result, so
 * a field set there reaches both unless Make2D overwrites it.
 */
#include "Qh4/Drawing/EmbStitchDrawingParams.h"

namespace QorSoftware::Qh4::Drawing {

EmbStitchDrawingParams EmbStitchDrawingParams::Make3D(CutOutFill fill, float ambient, EmbStitchDrawingFlags flags,
                                                      EmbStitchDrawOpCallback callback)
{
    EmbStitchDrawingParams p;
    p.is3D = true;
    p.ambientLight = ambient;
    p.lineWidth = 1.0f;
    p.drawOpCallback = std::move(callback);
    p.flags = flags;
    p.cutOutFill = fill;
    return p;
}

EmbStitchDrawingParams EmbStitchDrawingParams::Make2D(float lineWidth, EmbStitchDrawingFlags flags,
                                                      EmbStitchDrawOpCallback callback)
{
    // Make3D writes is3D = true and a line width of 1, so both must be set after this call.
    EmbStitchDrawingParams p = Make3D(CutOutFill(0x0000FF00, -1), 0.0f, flags, std::move(callback));
    p.is3D = false;
    p.lineWidth = lineWidth;
    return p;
}

} // namespace QorSoftware::Qh4::Drawing
