#pragma once
// What the decoration elements (beads, ribbons, yarns, pearls) share: their empty
// rectangles, the rotation point under a transform, scaling of their points, the notes
// and settings carried in their designs, their rotate tracker, their menu entry and the
// drawing of an editable line with its point handles.
#include "EmbroideryEditing/ContextMenu.h"
#include "EmbroideryEditing/DrawContext.h"
#include "Fundamentals/CommonTypes.h"
#include "Maths/AffineTransform.h"

#include <algorithm>
#include <string>
#include <cstdint>
#include <limits>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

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

// Scaling by (sx, sy) with c fixed.
inline Maths::AffineTransform ScaleAbout(CommonTypes::PointF c, float sx, float sy)
{
    return Maths::AffineTransform{sx, 0.0f, 0.0f, sy, c.x - c.x * sx, c.y - c.y * sy};
}

// The notes and settings texts of a design, UTF-8 inside; a missing text reads empty.
void WriteTexts(Qh4::IEmbSubDesign& design, const std::wstring& notes, const std::wstring& settings);
std::wstring ReadNotes(const Qh4::IEmbSubDesign& design);
std::wstring ReadSettings(const Qh4::IEmbSubDesign& design);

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

// The one top-most menu entry of a decoration: "Combine Selected" among several
// selected elements, "Properties" alone.
bool BuildCombineOrPropertiesMenu(CContextMenuBuilder& builder, bool severalSelected);

} // namespace QorSoftware::EmbroideryEditing::EmbellishmentGeometry
