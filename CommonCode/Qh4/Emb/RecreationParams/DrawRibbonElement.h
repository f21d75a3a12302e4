#pragma once
// A ribbon decoration drawn through the caller's callbacks in one of five looks: the
// translucent band, with a thin centre line, with its stitches flat or realistic, and
// with its editable control lines. The stitches are made once per call.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4Values/EmbThread.h"
#include "Qh4/Emb/RecreationParams/DrawRibbonParams.h"
#include "Qh4/Emb/RecreationParams/DrawYarnAndPearls.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"

#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::Qh4::RecreationParams {

enum class StitchStyle : uint32_t { Flat = 0, Realistic = 1 };

// One ribbon object ready for drawing; its thread's first colour is the draw colour.
struct RibbonPart {
    CEmbThread thread;
    std::vector<CommonTypes::PointI> stitchPoints;
    std::vector<CommonTypes::PointF> points;
    float width = 0;
};

struct RibbonStitches {
    std::vector<RibbonPart> parts;
    std::shared_ptr<IEmbSubDesign> design; // the whole record's stitches
};

// Changes a point's coordinates in place, record to drawing coordinates.
using RibbonPointTransform = std::function<void(float& x, float& y)>;

// Modes 0 to 4; any other mode draws nothing. A callback that the mode needs and that
// is empty throws std::bad_function_call; an empty bitmap callback is skipped.
void DrawRibbonElement(const CEmbRibbonParam& ribbons, const DrawRibbonParams& params);
void DrawRibbonElement(const CEmbRibbonParam& ribbons, const DrawRibbonParams& params,
                       const DecorationRenderers& renderers);

void MakeStitchesIfNeeded(optional<RibbonStitches>& stitches, const CEmbRibbonParam& ribbons,
                          const RibbonPointTransform& transform);
// The whole record's stitches as one bitmap of at most 2048 x 2048 pixels.
void DrawRibbonElement_Stitches(const CEmbRibbonParam& ribbons, const DrawRibbonParams& params, StitchStyle style,
                                optional<RibbonStitches>& stitches, const RibbonPointTransform& transform,
                                const DecorationRenderers& renderers);
// A white halo three screen pixels wide under a black line one pixel wide.
void DrawRibbonElementControlLines(const CEmbRibbonParam& ribbons, const DrawRibbonParams& params,
                                   const RibbonPointTransform& transform);

} // namespace QorSoftware::Qh4::RecreationParams
