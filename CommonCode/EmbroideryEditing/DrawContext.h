#pragma once
// The editor's drawing context as the design elements see it. The platform view
// implements it; the design list passes it on to the elements unchanged.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Maths/AffineTransform.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::Graphics {
class CColourMap32bit;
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

    // Screen units per design unit of the view being painted.
    virtual float GetZoomScale() const { return 1.0f; }
    // The drawings made through this context run later on another thread: they keep
    // copies of what they draw and never read their element again.
    virtual bool WantsSelfContainedDrawings() const { return false; }
    // The area being repainted, in design units; nothing when the whole view is.
    virtual optional<CommonTypes::RectI> GetDrawingRectangle() { return {}; }

    // Null when no picture could be made.
    virtual std::unique_ptr<ICachedImage> GenerateDesignBitmap(const Qh4::IEmbSubDesign& design, float angleDegrees,
                                                               const Maths::AffineTransform& scale) = 0;
    virtual void DrawDesignBitmap(const Maths::AffineTransform& transform, const ICachedImage& image) = 0;
    // A picture of 32-bit pixels, drawn later with DrawDesignBitmap; null when none
    // could be made.
    virtual std::unique_ptr<ICachedImage> GenerateDesignBitmap(const Graphics::CColourMap32bit&) { return nullptr; }

    // Vector drawing of decorations and line handles. A context that cannot draw a
    // shape draws nothing.
    // kinds: 1 a corner point, 0 a smooth one.
    virtual void DrawCurveShape(const std::vector<CommonTypes::PointF>& /*points*/,
                                const std::vector<int32_t>& /*kinds*/, size_t /*count*/, dcRGBA /*lineColour*/,
                                float /*lineWidth*/, optional<dcRGBA> /*fillColour*/, bool /*closed*/,
                                bool /*threePointCurves*/, optional<dcRGBA> /*underneath*/)
    {
    }
    // points: a chain of cubic Bezier segments.
    virtual void DrawPolyCubicBezier(const std::vector<CommonTypes::PointF>& /*points*/, size_t /*count*/,
                                     dcRGBA /*lineColour*/, float /*lineWidth*/, optional<dcRGBA> /*fillColour*/,
                                     bool /*closed*/, bool /*flag*/, optional<dcRGBA> /*underneath*/)
    {
    }
    virtual void FillPolyCubicBezier(const std::vector<CommonTypes::PointF>& /*points*/, size_t /*count*/,
                                     dcRGBA /*colour*/)
    {
    }
    // ARGB pixels stretched over the rectangle.
    virtual void DrawBitmap(const std::vector<uint32_t>& /*pixels*/, CommonTypes::SizeI /*size*/,
                            const CommonTypes::RectF& /*rect*/)
    {
    }
    virtual void DrawSquareCenteredOnPoint(CommonTypes::PointF /*centre*/, const Maths::AffineTransform& /*rotation*/,
                                           float /*zoom*/, dcRGBA /*lineColour*/, dcRGBA /*fillColour*/,
                                           float /*halfSide*/, optional<dcRGBA> /*underneath*/)
    {
    }
    virtual void DrawEllipseCenteredOnPoint(CommonTypes::PointF /*centre*/, float /*zoom*/, dcRGBA /*lineColour*/,
                                            dcRGBA /*fillColour*/, float /*radiusX*/, float /*radiusY*/,
                                            optional<dcRGBA> /*underneath*/)
    {
    }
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
    // Tracker lines and glyph strokes: a straight line one screen pixel wide, the
    // under-colour stroked first when given. A context that cannot draw lines draws
    // nothing.
    virtual void DrawLine(CommonTypes::PointF /*from*/, CommonTypes::PointF /*to*/, float /*zoom*/,
                          dcRGBA /*lineColour*/, optional<dcRGBA> /*underneath*/)
    {
    }
    // A line with its length label; length in design units. A context that cannot draw
    // it draws nothing.
    virtual void DrawMeasurementLine(CommonTypes::PointI /*from*/, CommonTypes::PointI /*to*/, float /*zoom*/,
                                     int32_t /*length*/)
    {
    }
    // The marker of a machine command (1 colour change, 2 stop, 3 trim) over the
    // rectangle, in design units. A context that cannot draw it draws nothing.
    virtual void DrawStitchCommand(int32_t /*type*/, const CommonTypes::RectF& /*rect*/) {}
    // The round move-and-turn handle of a picture turned by angle degrees about the
    // centre (design units). A context that cannot draw it draws nothing.
    virtual void DrawTiltingHandler(CommonTypes::PointF /*centre*/, float /*angle*/, float /*zoom*/,
                                    dcRGBA /*lineColour*/, dcRGBA /*fillColour*/)
    {
    }
    // The placed outline of a library shape and its handles, drawn by the shape tools.
    // A context that cannot draw them draws nothing.
    virtual void DrawDashCurveShape(const std::vector<CommonTypes::PointI>& /*points*/,
                                    const std::vector<int32_t>& /*kinds*/, size_t /*count*/, dcRGBA /*colour*/,
                                    float /*lineWidth*/, bool /*closed*/, bool /*flag*/,
                                    optional<dcRGBA> /*secondColour*/, optional<dcRGBA> /*thirdColour*/)
    {
    }
    virtual void DrawTriangleCenteredOnPointTop(CommonTypes::PointF /*centre*/,
                                                const Maths::AffineTransform& /*rotation*/, float /*zoom*/,
                                                dcRGBA /*lineColour*/, dcRGBA /*fillColour*/, float /*halfSize*/,
                                                optional<dcRGBA> /*underneath*/)
    {
    }
    virtual void DrawTriangleCenteredOnPointLeft(CommonTypes::PointF /*centre*/,
                                                 const Maths::AffineTransform& /*rotation*/, float /*zoom*/,
                                                 dcRGBA /*lineColour*/, dcRGBA /*fillColour*/, float /*halfSize*/,
                                                 optional<dcRGBA> /*underneath*/)
    {
    }
    // With active false the alpha is the context's dimmed alpha.
    virtual dcRGBA getLineColor(TrackerParamsType kind, bool active) = 0;
    virtual dcRGBA getFillColor(TrackerParamsType kind, bool active) = 0;
    virtual optional<dcRGBA> getUnderneathColor(TrackerParamsType kind, bool active) = 0;
};

// Where the knob of the tilt handle lies: 30 screen pixels from the centre in the
// direction of the angle (degrees).
CommonTypes::PointF GetTiltingRotateHandlerPosition(const CommonTypes::PointF& centre, float angle, float zoom);

} // namespace QorSoftware::EmbroideryEditing
