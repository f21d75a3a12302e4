/*
 * Fits a shape's closed Bézier outline into a rectangle and strokes it through an abstract drawer,
 * so that the fitting knows nothing of the platform. DrawShape turns each contour into a run of
 * curve points, gathers their common box, and derives from it one transform for all contours. The
 * pictures are made on demand: MakeImageOfShape wraps DrawShape in a drawing handler, and the
 * strip's handler draws such images side by side when its TIFF is asked for. Impl binds to the
 * context current when it is built, so it is created inside the handler.
 */
#include "WordSculpt/ShapePreview.h"

#include "Maths/PolygonMeasures.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::WordSculpt {

namespace Gfx = QorPlatform::Graphics;
using CommonTypes::RectI;

namespace {

// Outline width in destination units.
constexpr float kPreviewLineWidth = 0.8f;

// A contour of n nodes as anchor 0, then out-handle, in-handle, anchor per segment,
// back to anchor 0: 3n + 1 points.
std::vector<PointI> ClosedSegments(const QorBezierCurve& contour)
{
    // Nodes are stored as in-handle, anchor, out-handle, so skipping one point starts the run at
    // anchor 0. The skipped in-handle is put back at the end for the closing curve: i0 a0 o0 i1 a1
    // o1 becomes a0 o0 i1 a1 o1 i0 a0. The contour must hold at least one point.
    std::vector<PointI> points(contour.first.begin() + 1, contour.first.end());
    points.push_back(contour.first.front());
    points.push_back(points.front());
    return points;
}

// The platform drawer: one path over the thread's current context, stroked in black.
class Impl final : public IWordSculptDrawer {
public:
    // Holds whatever context is current at this moment; without one, the calls that need it do
    // nothing.
    Impl() : m_context(Gfx::GraphicsContext::CurrentContext()) {}
    void SaveCTM() override
    {
        if (m_context)
            m_context->SaveState();
    }
    void RestoreCTM() override
    {
        if (m_context)
            m_context->RestoreState();
    }
    void ConcatCTM(const Maths::AffineTransform& t) override
    {
        if (m_context)
            m_context->ConcatTransform(Gfx::AffineMatrix{double(t.m0), double(t.m1), double(t.m2), double(t.m3),
                                                         double(t.m4), double(t.m5)});
    }
    void MoveToPoint(float x, float y) override
    {
        // A fresh path per contour, so that Stroke does not draw the earlier contours again.
        m_path = Gfx::BezierPath();
        m_path.MoveToPoint({x, y});
    }
    void CubicBezierTo(float c1x, float c1y, float c2x, float c2y, float x, float y) override
    {
        // The platform call takes the end point first and the control points after it, unlike this
        // interface.
        m_path.CurveToPoint({x, y}, {c1x, c1y}, {c2x, c2y});
    }
    void Stroke(float lineWidth) override
    {
        m_path.SetLineWidth(lineWidth);
        if (m_context)
            m_context->Stroke(m_path, Gfx::Color{0, 0, 0, 1});
    }

private:
    std::shared_ptr<Gfx::GraphicsContext> m_context;
    Gfx::BezierPath m_path;
};

} // namespace

void DrawShape(IWordSculptDrawer& drawer, const Shape& shape, const CommonTypes::RectF& rect)
{
    if (shape.curves || !shape.bezierCurves)
        return;
    std::vector<std::vector<PointI>> contours;
    // Starts inside out, so that the first curve sets the sides. The limits are small enough that
    // right - left of an untouched box still fits an int.
    RectI box{536870911, 536870911, -536870912, -536870912};
    for (const auto& contour : *shape.bezierCurves) {
        // A contour that is not a run of node triples is not read.
        if (!IsWellFormedBezierContour(contour))
            continue;
        contours.push_back(ClosedSegments(contour));
        const auto& points = contours.back();
        // Neighbouring curves share an anchor, so the four points of each start three after those
        // of the last.
        for (size_t i = 3; i < points.size(); i += 3)
            Maths::UpdateBoundsWithCubicBezier(&points[i - 3], box);
    }
    // One scale for both axes keeps the proportions, and the 2 leaves one unit free on each side
    // for the line's width. An outline of 100 x 50 in a rectangle of 52 x 52 gets min(0.5, 1) =
    // 0.5. If only the height is zero, its quotient is infinite and the width alone decides.
    const float s = std::min((rect.width - 2) / float(box.right - box.left),
                             (rect.height - 2) / float(box.bottom - box.top));
    // An outline without extent has no scale to fit it by.
    if (!(std::isfinite(s) && s > 0))
        return;
    drawer.SaveCTM();
    // Brings the box's middle onto the rectangle's middle. With the box and the rectangle of the
    // example both starting at 0, tx = 26 - 25 = 1 and ty = 26 - 12.5 = 13.5.
    const float tx = rect.left + rect.width * 0.5f - s * float(box.left + box.right) * 0.5f;
    const float ty = rect.top + rect.height * 0.5f - s * float(box.top + box.bottom) * 0.5f;
    drawer.ConcatCTM(Maths::AffineTransform{s, 0, 0, s, tx, ty});
    if (!contours.empty()) {
        // The transform scales the line as well, so the width is divided by s first: at s = 0.5 a
        // width of 1.6 comes out as 0.8.
        const float lineWidth = kPreviewLineWidth / s;
        for (const auto& points : contours) {
            drawer.MoveToPoint(float(points[0].x), float(points[0].y));
            // The index runs three ahead of the curve's end point: seven points give i = 6 and 9,
            // the curves ending at points 3 and 6.
            if (points.size() >= 4)
                for (size_t i = 6; i - 3 < points.size(); i += 3)
                    drawer.CubicBezierTo(float(points[i - 5].x), float(points[i - 5].y), float(points[i - 4].x),
                                         float(points[i - 4].y), float(points[i - 3].x), float(points[i - 3].y));
            drawer.Stroke(lineWidth);
        }
    }
    drawer.RestoreCTM();
}

std::shared_ptr<Gfx::Image> MakeImageOfShape(const Shape& shape, int width, int height)
{
    // The handler holds its own copy of the shape, because it can run after the caller's shape is
    // gone.
    return Gfx::DrawingHandlerImageRep::ImageWithSize(Gfx::SizeF{double(width), double(height)}, true,
                                                      [shape](Gfx::RectF rect) {
                                                          Impl drawer;
                                                          DrawShape(drawer, shape,
                                                                    CommonTypes::RectF{float(rect.x), float(rect.y),
                                                                                       float(rect.width),
                                                                                       float(rect.height)});
                                                          return true;
                                                      });
}

bool WriteImageStripForShapes(const std::vector<Shape>& shapes, int tileWidth, int tileHeight, const char* path)
{
    if (path == nullptr || shapes.empty() || tileWidth <= 0 || tileHeight <= 0)
        return false;
    // Multiplied as doubles, so that many wide tiles cannot overflow an int.
    const double width = double(shapes.size()) * tileWidth;
    // The strip's own space is upright, so that each tile, drawn as an image, stands
    // upright in it; the tiles run left to right.
    const auto strip = Gfx::DrawingHandlerImageRep::ImageWithSize(
        Gfx::SizeF{width, double(tileHeight)}, false, [shapes, tileWidth, tileHeight](Gfx::RectF) {
            const auto context = Gfx::GraphicsContext::CurrentContext();
            if (!context)
                return false;
            // A tile that cannot be made leaves its place empty and the others do not move up: at
            // a tile width of 100 the third tile starts at 200 either way.
            for (size_t i = 0; i < shapes.size(); ++i)
                if (const auto tile = MakeImageOfShape(shapes[i], tileWidth, tileHeight))
                    context->DrawImage(*tile, Gfx::RectF{double(i) * tileWidth, 0, double(tileWidth),
                                                         double(tileHeight)},
                                       Gfx::CompositingOperation::SourceOver, 1.0);
            return true;
        });
    // With no TIFF data the write is not attempted, so a file already at the path is left as it
    // was.
    const auto tiff = strip->TIFFRepresentation();
    return !tiff.empty() && QorPlatform::Foundation::WriteFileAtomically(path, tiff);
}

} // namespace QorSoftware::WordSculpt
