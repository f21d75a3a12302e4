#pragma once
// What the ribbon and bead elements share: their empty rectangles, the rotation point
// under a transform, their rotate tracker and the drawing of an editable line with its
// point handles.
#include "EmbroideryEditing/DrawContext.h"
#include "Fundamentals/CommonTypes.h"
#include "Maths/AffineTransform.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace QorSoftware::EmbroideryEditing::EmbellishmentGeometry {

// The rectangle that holds nothing, as the lines' bounds start.
inline constexpr CommonTypes::RectI kEmptyRect{std::numeric_limits<int32_t>::max(),
                                               std::numeric_limits<int32_t>::max(),
                                               std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::min()};
// The start of a record's bounds.
inline constexpr CommonTypes::RectI kStartBounds{0x1FFFFFFF, 0x1FFFFFFF, -0x20000000, -0x20000000};
// The tracker colours of decorations.
inline constexpr IDrawContext::TrackerParamsType kTrackerKind = 4;
// Half the side of a line point's handle and the radii of the rotate tracker, in
// screen units.
inline constexpr float kPointHandleHalfSide = 4.5f;
inline constexpr float kRotateHandleRadius = 4.5f;
inline constexpr float kRotationCentreSize = 5.5f;

inline bool IsEmpty(const CommonTypes::RectI& r) { return r.right < r.left || r.bottom < r.top; }

// Smallest left and top, largest right and bottom.
inline void Unite(CommonTypes::RectI& r, const CommonTypes::RectI& b)
{
    r.left = std::min(r.left, b.left);
    r.top = std::min(r.top, b.top);
    r.right = std::max(r.right, b.right);
    r.bottom = std::max(r.bottom, b.bottom);
}

// The mean of the images of two opposite corners.
inline CommonTypes::PointF CentreUnder(const Maths::AffineTransform& t, const CommonTypes::RectI& r)
{
    const CommonTypes::PointF a = t.Apply(CommonTypes::PointF{float(r.left), float(r.top)});
    const CommonTypes::PointF b = t.Apply(CommonTypes::PointF{float(r.right), float(r.bottom)});
    return CommonTypes::PointF{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

void DrawRotateTracker(IDrawContext& context, float zoom, const CommonTypes::RectI& rect,
                       const Maths::AffineTransform& transform, CommonTypes::PointF rotatePoint);

struct LineHandleLook {
    IDrawContext::dcRGBA line;
    IDrawContext::dcRGBA fill;
    optional<IDrawContext::dcRGBA> underneath;
    // Smooth points as ellipses rather than circles.
    bool ellipses = false;
};

// The look of a selected ribbon, yarn or pearl line: black on white.
LineHandleLook BlackOnWhite();

// points are in view coordinates; kinds 1 for corners (square handles), 0 for smooth
// points (round handles).
void DrawPointHandles(IDrawContext& context, const std::vector<CommonTypes::PointF>& points,
                      const std::vector<int32_t>& kinds, float zoom, const LineHandleLook& look);

// The line through the points (only for two points or more) under their handles.
void DrawLineWithHandles(IDrawContext& context, const std::vector<CommonTypes::PointF>& points,
                         const std::vector<int32_t>& kinds, float zoom, const LineHandleLook& look);

} // namespace QorSoftware::EmbroideryEditing::EmbellishmentGeometry
