#pragma once
// Small helpers shared by the tools: the zoom they may divide by, cursor setting that
// never sets the cursor shown already, point conversions, and the area tools every
// editing view offers.
#include "EmbroideryEditing/EmbroideryView.h"
#include "Fundamentals/CommonTypes.h"

#include <memory>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// A zoom that is not a positive finite number (a view without a window answers 0) is
// taken as 1, so that screen sizes never divide by zero.
float UsableZoom(float zoom);
// The view's zoom made usable; 1 without a view.
float ToolZoom(CEmbroideryViewBase* view);
// Sets the cursor unless the view shows it already; nothing without a view.
void ShowToolCursor(CEmbroideryViewBase* view, CEmbroideryViewBase::cursorType type);
// The area selection cursor for the selection mode of the preferences: add, remove, or
// (for every other mode) replace.
void ShowSelectionModeCursor(CEmbroideryViewBase* view, CEmbroideryViewBase::cursorType replace,
                             CEmbroideryViewBase::cursorType add, CEmbroideryViewBase::cursorType remove);
// A distance of screen pixels in design units at the zoom, rounded half away from zero.
int ScreenToDesignUnits(float pixels, float zoom);

std::vector<CommonTypes::PointF> ToPointsF(const std::vector<CommonTypes::PointI>& points);
inline CommonTypes::PointF ToPointF(CommonTypes::PointI p) { return {float(p.x), float(p.y)}; }
// The sum and the difference a - b with each coordinate saturated to the int range.
CommonTypes::PointI SaturatingAdd(CommonTypes::PointI a, CommonTypes::PointI b);
CommonTypes::PointI SaturatingSubtract(CommonTypes::PointI a, CommonTypes::PointI b);

// The tools the design view and the stitch-edit view make alike: box (and zoom box),
// freehand and polygon selection, and length measuring. Empty for another identifier.
std::shared_ptr<Tool> MakeAreaTool(CEmbroideryViewBase* view, int id);

} // namespace QorSoftware::EmbroideryEditing
