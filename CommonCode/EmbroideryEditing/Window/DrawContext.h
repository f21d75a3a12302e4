#pragma once
// The editor's draw context over the platform's 2D graphics. The view being painted
// sets the graphics context's transform so that user space is design units (0.1 mm)
// with y down; sizes of handles and lines are screen units divided by the zoom.
#include "EmbroideryEditing/DrawContext.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"

#include <memory>
#include <string_view>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// What a tracker kind looks like.
struct TrackerParams {
    IDrawContext::dcRGBA line;
    IDrawContext::dcRGBA fill;
    optional<IDrawContext::dcRGBA> underneath;
    float handleSize = 5.0f; // screen units
    std::vector<double> dash; // screen units, on and off; empty for a solid outline
    bool triangles = true;    // the edge handles of a rectangle tracker
};
// The entry of a kind; null for a kind without one.
const TrackerParams* TrackerParamsOf(IDrawContext::TrackerParamsType kind);

inline constexpr float kInactiveAlpha = 0.25f;
// Handle size of a kind without an entry.
inline constexpr float kDefaultHandleSize = 5.0f;
// A rendered design picture has at most this many pixels.
inline constexpr double kMaxDesignPicturePixels = 16.0 * 1024 * 1024;
// The extra handles of a rectangle tracker need both sides this long on screen.
inline constexpr float kMinimumTrackerSide = 30.0f;

// A picture made by the context, kept with the rectangle (design units) it covers.
class CCachedImage final : public ICachedImage {
public:
    CCachedImage(std::shared_ptr<QorPlatform::Graphics::Image> image, CommonTypes::RectF rect)
        : m_image(std::move(image)), m_rect(rect)
    {
    }
    std::unique_ptr<ICachedImage> Clone() const override { return std::make_unique<CCachedImage>(*this); }
    const QorPlatform::Graphics::Image& GetImage() const { return *m_image; }
    CommonTypes::RectF GetRect() const { return m_rect; }

private:
    std::shared_ptr<QorPlatform::Graphics::Image> m_image; // shared: pictures never change
    CommonTypes::RectF m_rect;
};

class CDrawContext : public IDrawContext {
public:
    // zoom: screen units per design unit of the view. Without a graphics context
    // nothing is drawn.
    CDrawContext(std::shared_ptr<QorPlatform::Graphics::GraphicsContext> context, float zoom);

    float GetZoomScale() const override { return m_zoom; }
    // The clip bounds widened to whole units; nothing when they have no area.
    optional<CommonTypes::RectI> GetDrawingRectangle() override;

    std::unique_ptr<ICachedImage> GenerateDesignBitmap(const Qh4::IEmbSubDesign& design, float angleDegrees,
                                                       const Maths::AffineTransform& scale) override;
    std::unique_ptr<ICachedImage> GenerateDesignBitmap(const Graphics::CColourMap32bit& picture) override;
    // Only the stitches the filter takes, on a picture of the whole design, so that it
    // lies where the whole picture would.
    std::unique_ptr<ICachedImage> GenerateDesignBitmap(const Qh4::IEmbSubDesign& design,
                                                       Qh4::Drawing::StitchFilter filter);
    void DrawDesignBitmap(const Maths::AffineTransform& transform, const ICachedImage& image) override;
    void DrawBitmap(const std::vector<uint32_t>& pixels, CommonTypes::SizeI size,
                    const CommonTypes::RectF& rect) override;

    void DrawCurveShape(const std::vector<CommonTypes::PointF>& points, const std::vector<int32_t>& kinds,
                        size_t count, dcRGBA lineColour, float lineWidth, optional<dcRGBA> fillColour, bool closed,
                        bool threePointCurves, optional<dcRGBA> underneath) override;
    // Dashed 5 on, 5 off; the gaps are stroked in the gap colour when given.
    void DrawDashCurveShape(const std::vector<CommonTypes::PointI>& points, const std::vector<int32_t>& kinds,
                            size_t count, dcRGBA lineColour, float lineWidth, bool closed, bool threePointCurves,
                            optional<dcRGBA> underneath, optional<dcRGBA> gaps) override;
    void DrawPolyCubicBezier(const std::vector<CommonTypes::PointF>& points, size_t count, dcRGBA lineColour,
                             float lineWidth, optional<dcRGBA> fillColour, bool closed, bool flag,
                             optional<dcRGBA> underneath) override;
    void FillPolyCubicBezier(const std::vector<CommonTypes::PointF>& points, size_t count, dcRGBA colour) override;

    void DrawSquareCenteredOnPoint(CommonTypes::PointF centre, const Maths::AffineTransform& rotation, float zoom,
                                   dcRGBA lineColour, dcRGBA fillColour, float halfSide,
                                   optional<dcRGBA> underneath) override;
    void DrawEllipseCenteredOnPoint(CommonTypes::PointF centre, float zoom, dcRGBA lineColour, dcRGBA fillColour,
                                    float radiusX, float radiusY, optional<dcRGBA> underneath) override;
    void DrawCircleCenteredOnPoint(CommonTypes::PointF centre, float zoom, dcRGBA lineColour, dcRGBA fillColour,
                                   float radius, optional<dcRGBA> underneath) override;
    // The cross and circle keep their size whatever the size asked for.
    void DrawCircleAndCrossCenteredOnPoint(CommonTypes::PointF centre, float zoom, dcRGBA lineColour,
                                           dcRGBA fillColour, float size, optional<dcRGBA> underneath) override;
    void DrawTriangleCenteredOnPointTop(CommonTypes::PointF centre, const Maths::AffineTransform& rotation, float zoom,
                                        dcRGBA lineColour, dcRGBA fillColour, float halfSize,
                                        optional<dcRGBA> underneath) override;
    void DrawTriangleCenteredOnPointLeft(CommonTypes::PointF centre, const Maths::AffineTransform& rotation,
                                         float zoom, dcRGBA lineColour, dcRGBA fillColour, float halfSize,
                                         optional<dcRGBA> underneath) override;

    void DrawRectTrackers(const Maths::AffineTransform& transform, const Maths::AffineTransform& rotation,
                          const CommonTypes::RectF& rect, CommonTypes::PointF rotatePoint, float zoom,
                          bool squareHandles, bool active, TrackerParamsType kind, bool& smallOnScreen) override;
    // The integer rectangle {left, top, right, bottom} as origin and size.
    void DrawRectTrackers(const Maths::AffineTransform& transform, const Maths::AffineTransform& rotation,
                          const CommonTypes::RectI& rect, CommonTypes::PointF rotatePoint, float zoom,
                          bool squareHandles, bool active, TrackerParamsType kind, bool& smallOnScreen);
    // lineStyle: the tracker kind whose dash the outline takes (solid for a kind without one).
    void DrawRectangleTrackerLine(const CommonTypes::RectF& rect, const Maths::AffineTransform& transform, float zoom,
                                  dcRGBA lineColour, float lineWidth, optional<int32_t> lineStyle,
                                  optional<dcRGBA> underneath) override;
    void DrawLine(CommonTypes::PointF from, CommonTypes::PointF to, float zoom, dcRGBA lineColour,
                  optional<dcRGBA> underneath) override;

    // Stitch types 1 colour change, 2 stop, 3 trim; others draw nothing.
    void DrawStitchCommand(int32_t stitchType, const CommonTypes::RectF& rect) override;
    void DrawTiltingHandler(CommonTypes::PointF centre, float angle, float zoom, dcRGBA lineColour,
                            dcRGBA fillColour) override;
    // length in design units; the text follows the suite's metric preference.
    void DrawMeasurementLine(CommonTypes::PointI from, CommonTypes::PointI to, float scale,
                             int32_t length) override;

    dcRGBA getLineColor(TrackerParamsType kind, bool active) override;
    dcRGBA getFillColor(TrackerParamsType kind, bool active) override;
    optional<dcRGBA> getUnderneathColor(TrackerParamsType kind, bool active) override;

private:
    std::unique_ptr<ICachedImage> DesignPicture(const Qh4::IEmbSubDesign& design, const Maths::AffineTransform& scale,
                                                Qh4::Drawing::StitchFilter filter);
    void Stroke(QorPlatform::Graphics::BezierPath& path, dcRGBA colour, double width);
    void Fill(const QorPlatform::Graphics::BezierPath& path, dcRGBA colour);
    // Underneath, fill, line, each outline 1 / zoom wide.
    void DrawHandle(const QorPlatform::Graphics::BezierPath& path, float zoom, dcRGBA line, dcRGBA fill,
                    optional<dcRGBA> underneath);
    void DrawTriangle(CommonTypes::PointF centre, const Maths::AffineTransform& rotation, float zoom, dcRGBA line,
                      dcRGBA fill, float halfSize, optional<dcRGBA> underneath, bool up);

    std::shared_ptr<QorPlatform::Graphics::GraphicsContext> m_context;
    float m_zoom;
};

// No resolution correction on this platform.
inline CommonTypes::SizeF DpiCorrect(const CommonTypes::SizeF& size) { return size; }

// The three stitch command markers as pictures of 16 x 16 pixels 0xAABBGGRR.
const std::vector<uint32_t>& CommandMarkerPicture(int32_t stitchType);
// The marker pictures' names: "CommandMarkerColorLarge" (1), "CommandMarkerStopLarge" (2),
// "CommandMarkerTrimLarge" (3); null for other stitch types.
const char* CommandMarkerName(int32_t stitchType);
// The picture of that name, made once from the marker's pixels; null for other names.
std::shared_ptr<QorPlatform::Graphics::Image> CommandMarkerImageNamed(std::string_view name);

} // namespace QorSoftware::EmbroideryEditing
