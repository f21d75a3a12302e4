#pragma once
// What the element trackers share when they draw: the interface of a tracker that draws
// itself, the colours of a tracker kind, the handle shapes, the rotate tracker of a
// rectangle and the menu button glyph.
#include "EmbroideryEditing/DrawContext.h"
#include "Fundamentals/CommonTypes.h"
#include "Maths/AffineTransform.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// A tracker that draws its outline and handles through the draw context.
class IDrawTracker {
public:
    virtual ~IDrawTracker() = default;
    // squareHandles picks square handles over round ones; enabled is handed to the
    // colour queries.
    virtual void DrawTracker(IDrawContext& context, float zoom, bool squareHandles, bool enabled) = 0;
    // The outline with the rotation centre and the rotation handle.
    virtual void DrawRotateTracker(IDrawContext& context, float zoom) = 0;
};

// The menu button: a square of half side size turned by rotation, with three black
// strokes across it.
void DrawMenuCenteredOnPointF(IDrawContext& context, const Maths::AffineTransform& rotation,
                              const CommonTypes::PointF& centre, float zoom, const IDrawContext::dcRGBA& line,
                              const IDrawContext::dcRGBA& fill, float size, optional<IDrawContext::dcRGBA> underneath);

namespace TrackerDrawing {

// Handle sizes in screen pixels.
inline constexpr float kSmallHandle = 4.5f;
inline constexpr float kLargeHandle = 5.5f;
inline constexpr float kRotationCentreSize = 5.5f;

struct Colours {
    IDrawContext::dcRGBA line;
    IDrawContext::dcRGBA fill;
    optional<IDrawContext::dcRGBA> underneath;
};

inline constexpr IDrawContext::dcRGBA kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};

Colours ColoursOf(IDrawContext& context, IDrawContext::TrackerParamsType kind, bool active);

// A square of half side halfSide turned by rotation, or else a circle of the radius.
void DrawHandle(IDrawContext& context, CommonTypes::PointF point, float zoom, const Colours& colours, bool square,
                const Maths::AffineTransform& rotation, float halfSide, float radius);
void DrawRoundHandle(IDrawContext& context, CommonTypes::PointF point, float zoom, const Colours& colours,
                     float radius);
void DrawRotationCentre(IDrawContext& context, CommonTypes::PointF point, float zoom, const Colours& colours,
                        float size = kRotationCentreSize);

// A closed outline through corner and curve points (kinds 1 and 0), one screen pixel
// wide, unfilled, over the under-colour.
void DrawOutline(IDrawContext& context, const std::vector<CommonTypes::PointF>& points,
                 const std::vector<int32_t>& kinds, float zoom, const Colours& colours);

// The outline of the transformed rectangle, a round rotation handle in the middle of its
// right side and the rotation centre.
void DrawRectRotateTracker(IDrawContext& context, float zoom, const CommonTypes::RectF& rect,
                           const Maths::AffineTransform& transform, CommonTypes::PointF rotatePoint,
                           const Colours& colours, float handleRadius, float centreSize);

std::vector<CommonTypes::PointF> ToPointsF(const std::vector<CommonTypes::PointI>& points);

} // namespace TrackerDrawing

} // namespace QorSoftware::EmbroideryEditing
