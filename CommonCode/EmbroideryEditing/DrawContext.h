#pragma once
// The editor's drawing context as the design elements see it. The platform view
// implements it; the design list passes it on to the elements unchanged.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Maths/AffineTransform.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::EmbroideryEditing {

// A design picture made by the draw context.
class ICachedImage {
public:
    virtual ~ICachedImage() = default;
    virtual std::unique_ptr<ICachedImage> Clone() const = 0;
};

class IDrawContext {
public:
    // Picks the colours and line parameters of a tracker drawing.
    using TrackerParamsType = int32_t;

    struct dcRGBA {
        float red = 0.0f;
        float green = 0.0f;
        float blue = 0.0f;
        float alpha = 1.0f;
        friend bool operator==(const dcRGBA&, const dcRGBA&) = default;
    };

    virtual ~IDrawContext() = default;

    // Null when no picture could be made.
    virtual std::unique_ptr<ICachedImage> GenerateDesignBitmap(const Qh4::IEmbSubDesign& design, float angleDegrees,
                                                               const Maths::AffineTransform& scale) = 0;
    virtual void DrawDesignBitmap(const Maths::AffineTransform& transform, const ICachedImage& image) = 0;
    // The rectangle with its corner handles; the handles beside them only when both
    // sides are long enough on screen. handlesHidden tells which was drawn.
    virtual void DrawRectTrackers(const Maths::AffineTransform& transform, const Maths::AffineTransform& rotation,
                                  const CommonTypes::RectF& rect, CommonTypes::PointF rotatePoint, float zoom,
                                  bool insideHoop, bool enabled, TrackerParamsType kind, bool& handlesHidden) = 0;
    virtual void DrawRectangleTrackerLine(const CommonTypes::RectF& rect, const Maths::AffineTransform& transform,
                                          float zoom, dcRGBA lineColour, float lineWidth,
                                          optional<int32_t> lineStyle, optional<dcRGBA> underneath) = 0;
    virtual void DrawCircleCenteredOnPoint(CommonTypes::PointF centre, float zoom, dcRGBA lineColour,
                                           dcRGBA fillColour, float radius, optional<dcRGBA> underneath) = 0;
    virtual void DrawCircleAndCrossCenteredOnPoint(CommonTypes::PointF centre, float zoom, dcRGBA lineColour,
                                                   dcRGBA fillColour, float radius, optional<dcRGBA> underneath) = 0;
    // With active false the alpha is the context's dimmed alpha.
    virtual dcRGBA getLineColor(TrackerParamsType kind, bool active) = 0;
    virtual dcRGBA getFillColor(TrackerParamsType kind, bool active) = 0;
    virtual optional<dcRGBA> getUnderneathColor(TrackerParamsType kind, bool active) = 0;
};

} // namespace QorSoftware::EmbroideryEditing
