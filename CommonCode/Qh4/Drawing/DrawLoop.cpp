/*
 * Draws a whole sub-design at zero offset and without a clip limit, as shaded 3D thread, into the
 * caller's renderer.
 */
#include "Qh4/Drawing/DrawLoop.h"

namespace QorSoftware::DrawLoop {

void DrawLoopForMakeSatin(const Qh4::IEmbSubDesign& design, DibPmaRenderer& renderer)
{
    using namespace Qh4::Drawing;
    const EmbStitchDrawingParams params =
        EmbStitchDrawingParams::Make3D(CutOutFill(0x0000FF00, -1), -1.0f, NoFlags, {});
    // A negative ambient level selects the drawer's default of 0.5.
    CDrawEmbDesign3D drawer(-1.0f);
    drawer.m_renderMode = Shaded;
    drawer.m_renderer = &renderer;
    drawLoopT(design, PointI{0, 0}, drawer, params.drawOpCallback, params.flags, params.stitchFilter,
              Qh4::BitmapFromDesignTransform(), params.cutOutFill, 0, kLastStitch, kNoClip);
}

} // namespace QorSoftware::DrawLoop
