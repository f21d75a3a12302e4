#include "Apps/Modify/Tools/Drawing/StitchDrawing.h"

#include "Apps/Modify/Doc/DesignList.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "StEdCommon/Algorithms/StitchPositions.h"

#include <algorithm>

namespace Modify {

using namespace QorSoftware;
using QorPlatform::Foundation::Rect;

std::vector<StitchRange> GetVisibleStitchesRanges(const StitchEditing::CZudizoRuzodeDesign& design, int32_t low,
                                                  int32_t high)
{
    std::vector<StitchRange> ranges;
    if (!design.subDesign || high < low)
        return ranges;
    StEdAlgorithms::WalkPositions(*design.subDesign, [&](const Qh4::CEmbStitch&, uint32_t index, uint32_t block) {
        const int64_t i = index;
        if (i > high)
            return false;
        const bool shown = block < design.colourVisibility.size() && design.colourVisibility[block];
        if (i >= low && shown) {
            if (!ranges.empty() && ranges.back().last == int32_t(i) - 1)
                ranges.back().last = int32_t(i);
            else
                ranges.push_back({int32_t(i), int32_t(i)});
        }
        return true;
    });
    return ranges;
}

namespace {

Rect DirtyOf(const DrawingParams& p)
{
    return Rect{{p.dirtyRect[0], p.dirtyRect[1]}, {p.dirtyRect[2], p.dirtyRect[3]}};
}

EmbroideryDrawing::Params ParamsForMode(const DrawingParams& p)
{
    if (p.drawMode == kDrawModeRealistic)
        return Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill{}, -1.0f, Qh4::Drawing::NoFlags, {});
    // One device pixel wide at the view's scale.
    const float width = p.viewScale > 0 ? 1.0f / p.viewScale : 1.0f;
    return Qh4::Drawing::EmbStitchDrawingParams::Make2D(width, Qh4::Drawing::DashedDivivirors, {});
}

} // namespace

void DrawActive(const std::shared_ptr<CModifyDesign>& design, const DrawingParams& params)
{
    if (!design || !design->HasSubDesign() || !params.context)
        return;
    const auto& zrd = *design->zudizoRuzodeDesign;
    const auto ranges = GetVisibleStitchesRanges(zrd, int32_t(zrd.drawRange.first), int32_t(zrd.drawRange.second));
    const auto saved = design->SetColourHighLightOn();
    auto drawing = ParamsForMode(params);
    const Rect clip = DirtyOf(params);
    if (drawing.is3D) {
        for (const auto& r : ranges)
            EmbroideryDrawing::DrawEmbSubDesignDirect3d(*params.context, zrd.subDesign.get(), clip, drawing, 1.0f,
                                                        {uint64_t(r.first), uint64_t(r.last - r.first + 1)});
    } else {
        drawing.stitchFilter = [&ranges](int index, int) {
            const auto it = std::lower_bound(ranges.begin(), ranges.end(), index,
                                             [](const StitchRange& r, int i) { return r.last < i; });
            return it != ranges.end() && it->first <= index;
        };
        EmbroideryDrawing::DrawEmbSubDesignDirect2d(*params.context, zrd.subDesign.get(), clip, &drawing, 1.0f);
    }
    design->SetColourHighLightOff(saved);
}

void DrawNonActive(const std::shared_ptr<CModifyDesign>& design, const DrawingParams& params)
{
    if (!design || !design->HasSubDesign() || !params.context)
        return;
    EmbroideryDrawing::DrawEmbSubDesignDirect(*params.context, design->zudizoRuzodeDesign->subDesign.get(),
                                              DirtyOf(params), ParamsForMode(params), kNonActiveOpacity);
}

} // namespace Modify
