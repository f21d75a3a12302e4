#pragma once
// Yarn and pearl decorations drawn from their record's objects in every view mode:
// shadow lines, stitch bitmaps from the stitch renderers, filled pearls, control
// lines and the marks of pearls that cannot be placed.
#include "Qh4/Emb/RecreationParams/DrawRibbonParams.h"
#include "Qh4/Emb/RecreationParams/YarnOrPearlObject.h"

#include <functional>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::Qh4::RecreationParams {

// The stitch renderers a drawing uses: (design, zoom, pixels out, size out, placement
// out: sx, sy, tx, ty put pixel (px, py) at (px*sx + tx, py*sy + ty)). The default
// set calls the flat one-pixel renderer and the realistic 3D renderer.
struct DecorationRenderers {
    struct Placement {
        float sx = 1, sy = 1, tx = 0, ty = 0;
    };
    using RenderFn = std::function<void(const IEmbSubDesign&, float, std::vector<uint32_t>&, CommonTypes::SizeI&,
                                        Placement&)>;
    RenderFn flat;
    RenderFn realistic;
    static DecorationRenderers Default();
};

void DrawYarnElement(const std::vector<YarnOrPearlObject>& objects, const DrawRibbonParams& params);
void DrawPearlElement(const std::vector<YarnOrPearlObject>& objects, const DrawRibbonParams& params);
void DrawYarnElement(const std::vector<YarnOrPearlObject>& objects, const DrawRibbonParams& params,
                     const DecorationRenderers& renderers);
void DrawPearlElement(const std::vector<YarnOrPearlObject>& objects, const DrawRibbonParams& params,
                      const DecorationRenderers& renderers);

// Four cubic arcs (13 points) of a circle of the given diameter, from its top.
std::vector<CommonTypes::PointF> CircleControlPoints(float diameter, float cx, float cy);

} // namespace QorSoftware::Qh4::RecreationParams
