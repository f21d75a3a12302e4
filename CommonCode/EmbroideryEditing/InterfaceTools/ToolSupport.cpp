/*
 * Gives the tools one shared treatment of zoom, cursors, point arithmetic and the creation of area
 * tools. The zoom and cursor helpers accept a null view, so callers need no test of their own, and
 * divisions by the zoom go through UsableZoom.
 */
#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"

#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/InterfaceTools/BoxSelectTool.h"
#include "EmbroideryEditing/InterfaceTools/FreehandSelectTool.h"
#include "EmbroideryEditing/InterfaceTools/MeasureLengthTool.h"
#include "EmbroideryEditing/InterfaceTools/PolygonSelectTool.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace QorSoftware::EmbroideryEditing {

// The finite test also rejects infinity, which would pass the comparison with zero and shrink
// screen sizes to nothing.
float UsableZoom(float zoom) { return std::isfinite(zoom) && zoom > 0.0f ? zoom : 1.0f; }

float ToolZoom(CEmbroideryViewBase* view) { return view ? UsableZoom(view->GetCurrentZoom()) : 1.0f; }

void ShowToolCursor(CEmbroideryViewBase* view, CEmbroideryViewBase::cursorType type)
{
    if (view && !view->IsCursorSet(type))
        view->SetCursor(type);
}

void ShowSelectionModeCursor(CEmbroideryViewBase* view, CEmbroideryViewBase::cursorType replace,
                             CEmbroideryViewBase::cursorType add, CEmbroideryViewBase::cursorType remove)
{
    switch (ConfigureSettings::get()->selectionMode()) {
    case ConfigureSettings::Add:
        ShowToolCursor(view, add);
        break;
    case ConfigureSettings::Remove:
        ShowToolCursor(view, remove);
        break;
    default:
        ShowToolCursor(view, replace);
        break;
    }
}

// 7.5 pixels at zoom 2 are 3.75 and give 4; at zoom 0 the zoom counts as 1 and the result is 8.
int ScreenToDesignUnits(float pixels, float zoom) { return Maths::RoundHalfAwayFromZero(pixels / UsableZoom(zoom)); }

std::vector<CommonTypes::PointF> ToPointsF(const std::vector<CommonTypes::PointI>& points)
{
    std::vector<CommonTypes::PointF> result;
    result.reserve(points.size());
    for (const auto& p : points)
        result.push_back(ToPointF(p));
    return result;
}

namespace {

// Tool identifiers as callers pass them to MakeAreaTool; they must match the numbers used there.
constexpr int kZoomBoxTool = 8;
constexpr int kBoxSelectTool = 11;
constexpr int kFreehandSelectTool = 12;
constexpr int kPolygonSelectTool = 13;
constexpr int kMeasureLengthTool = 17;

// Callers compute in 64 bits first, where two ints cannot overflow, and clamp afterwards:
// 2147483647 plus 1 stays 2147483647 instead of wrapping to a negative coordinate.
int32_t Saturated(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

} // namespace

CommonTypes::PointI SaturatingAdd(CommonTypes::PointI a, CommonTypes::PointI b)
{
    return {Saturated(int64_t(a.x) + b.x), Saturated(int64_t(a.y) + b.y)};
}

CommonTypes::PointI SaturatingSubtract(CommonTypes::PointI a, CommonTypes::PointI b)
{
    return {Saturated(int64_t(a.x) - b.x), Saturated(int64_t(a.y) - b.y)};
}

std::shared_ptr<Tool> MakeAreaTool(CEmbroideryViewBase* view, int id)
{
    switch (id) {
    // Both identifiers give the same class, and the tool is not told which one was asked for.
    case kZoomBoxTool:
    case kBoxSelectTool:
        return std::make_shared<BoxSelectTool>(view);
    case kFreehandSelectTool:
        return std::make_shared<FreehandSelectTool>(view);
    case kPolygonSelectTool:
        return std::make_shared<PolygonSelectTool>(view);
    case kMeasureLengthTool:
        return std::make_shared<CMeasureLengthTool>(view);
    default:
        return nullptr;
    }
}

} // namespace QorSoftware::EmbroideryEditing
