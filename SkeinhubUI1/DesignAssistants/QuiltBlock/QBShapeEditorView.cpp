/*
 * Draws the quilt block with its inner object and lets the mouse move or resize that object. Mouse
 * events are converted to document points, clamped to the box around the block, and then drive a
 * drag from mouseDownAt through mouseDraggedTo to endDrag. The drag writes position and size into
 * the model, and the observations set in activate redraw the view when the model's points change.
 * activate must run before the view is used, because updateQuiltBlockShape sets the outline, box,
 * line width and handle size that drawing and hit tests share. In style 1 the object can only be
 * moved, and its picture is drawn as well.
 */
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBShapeEditorView.h"

#include "GeometryDrawing/CurveToPath.h"
#include "Maths/PolygonMeasures.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace QorPlatform;
using Graphics::BezierPath;
using Graphics::Color;
using PointI = QorSoftware::CommonTypes::PointI;

namespace {

// Radians per degree, for the sine, cosine and rotation calls, which take radians.
constexpr double kDegreeFactor = 0.017453292522222223;
constexpr Color kBlue{0, 0, 1, 1}, kRed{1, 0, 0, 1}, kBlack{0, 0, 0, 1}, kFillBlue{0, 0, 1, 0.25};
// Document units of a handle drag per millimetre of size: the shape grows on both sides.
constexpr double kUnitsPerSizeMm = 5;

// Halves go away from zero, 2.5 to 3 and -2.5 to -3, so equal drags in opposite directions round
// to equal amounts.
int RoundAway(double v) { return int(std::lround(v)); }

// Turns a vector back by the given angle, from document axes into those of the turned shape. With
// 90 degrees, (10, 0) becomes (0, -10): a move to the right in the document runs along the shape's
// own y axis.
PointI Unturned(PointI v, double degrees)
{
    const double a = -degrees * kDegreeFactor, c = std::cos(a), s = std::sin(a);
    return {RoundAway(c * v.x - s * v.y), RoundAway(c * v.y + s * v.x)};
}

void AppendPath(BezierPath& to, const BezierPath& from)
{
    for (const auto& e : from.Elements())
        switch (e.kind) {
        case Graphics::PathElementKind::MoveTo: to.MoveToPoint(e.points[0]); break;
        case Graphics::PathElementKind::LineTo: to.LineToPoint(e.points[0]); break;
        // The element stores its two control points first and the end point last, while
        // CurveToPoint wants the end point first, hence the changed order.
        case Graphics::PathElementKind::CurveTo: to.CurveToPoint(e.points[2], e.points[0], e.points[1]); break;
        case Graphics::PathElementKind::ClosePath: to.ClosePath(); break;
        }
}

// Joins the points in their given order, shifted by the offset, and closes the outline. An empty
// list gives an empty path without a close.
BezierPath Polygon(const std::vector<PointI>& points, PointI offset)
{
    BezierPath path;
    for (size_t i = 0; i < points.size(); ++i) {
        const Graphics::PointD p{double(points[i].x) + offset.x, double(points[i].y) + offset.y};
        i ? path.LineToPoint(p) : path.MoveToPoint(p);
    }
    if (!points.empty())
        path.ClosePath();
    return path;
}

} // namespace

void QBShapeEditorView::Describe(Foundation::ClassBuilder<QBShapeEditorView>&) {}

QBShapeEditorView::QBShapeEditorView(Rect frame) : QorViewPhoto(frame)
{
    SetZoomMin(kZoomMinimum);
    const QORConfigureSettingsBase settings;
    // Replaces the member's initial colour only if the settings hold one.
    if (const auto colour = settings.BackgroundColour())
        m_backgroundColor = *colour;
}

QBShapeEditorView::~QBShapeEditorView() = default;

void QBShapeEditorView::activate()
{
    // Done before the test for a model, so that a view without one drops the outline of an earlier
    // block.
    updateQuiltBlockShape();
    if (!m_model)
        return;
    // The view owns the tokens, so the shared handler holds it weakly and cannot keep it alive.
    std::weak_ptr<QBShapeEditorView> weak = std::static_pointer_cast<QBShapeEditorView>(shared_from_this());
    auto redraw = [weak](const auto&) {
        if (auto self = weak.lock())
            self->SetNeedsDisplay(true);
    };
    m_shapeObservation = Foundation::Observe(m_model, "innerShapePoints", 0, redraw);
    // The design picture is drawn in style 1 alone, so its changes matter to no other style.
    if (m_model->style() == 1)
        m_previewObservation = Foundation::Observe(m_model, "innerDesignPreview", 0, redraw);
}

void QBShapeEditorView::deactivate()
{
    // Ended first, so that the cursor pushed for a drag is popped even though no mouse release
    // will follow here.
    endDrag();
    m_shapeObservation.Cancel();
    m_previewObservation.Cancel();
}

// Takes the outline from the model and derives the box, document size and drawing widths from it.
// An empty outline leaves the previous box and document size in place.
void QBShapeEditorView::updateQuiltBlockShape()
{
    m_quiltBlockPoints = m_model ? m_model->quiltBlockShape()->shapePoints() : std::vector<PointI>{};
    if (!m_quiltBlockPoints.empty()) {
        int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
        for (const auto& p : m_quiltBlockPoints) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // The margin is added on both sides: x from -100 to 100 starts the box at -100 less the
        // margin and makes it 200 plus two margins wide. The spans are subtracted as doubles, so
        // far-apart points cannot overflow int.
        m_boundingBox = Foundation::MakeRect(double(minX) - kBoxMargin, double(minY) - kBoxMargin,
                                             double(maxX) - minX + 2 * kBoxMargin, double(maxY) - minY + 2 * kBoxMargin);
        SetDocumentSize(m_boundingBox.size);
    }
    const auto b = Bounds();
    // Half a percent of the longer side, cut to a whole number, so the widths keep pace with the
    // bounds. A side of 2000 gives a line width of 10 and a handle half-size of 20.
    m_lineWidth = int(0.005 * std::max(b.size.width, b.size.height));
    m_handleHalfSize = 2 * m_lineWidth;
}

// Centres a box smaller than the bounds, each direction for itself: a box 600 wide in bounds of
// 1000 moves by 200. A larger box gets 0 rather than a negative shift.
Foundation::Size QBShapeEditorView::findCenterOffset() const
{
    const auto b = Bounds();
    return {b.size.width > m_boundingBox.size.width ? (b.size.width - m_boundingBox.size.width) / 2 : 0,
            b.size.height > m_boundingBox.size.height ? (b.size.height - m_boundingBox.size.height) / 2 : 0};
}

// The model's handle points are relative to the insertion point, so it is added to obtain document
// positions. The order is kept, since a handle's index tells mouseDraggedTo which corner it is.
std::vector<PointI> QBShapeEditorView::MovedHandles() const
{
    std::vector<PointI> handles;
    if (!m_model)
        return handles;
    const PointI at = m_model->innerObjectInsertionPoint();
    for (const auto& h : m_model->innerShapeHandlePoints())
        handles.push_back({h.x + at.x, h.y + at.y});
    return handles;
}

// Returns the first handle whose square holds the point, or -1. The lower edges belong to the
// square and the upper ones do not: a handle at 100 with half-size 20 takes whole coordinates 80
// to 119.
int QBShapeEditorView::handleHitTest(PointI p) const
{
    const auto handles = MovedHandles();
    for (size_t i = 0; i < handles.size(); ++i)
        if (p.x >= handles[i].x - m_handleHalfSize && p.x < handles[i].x + m_handleHalfSize &&
            p.y >= handles[i].y - m_handleHalfSize && p.y < handles[i].y + m_handleHalfSize)
            return int(i);
    return -1;
}

bool QBShapeEditorView::innerHitTest(PointI p) const
{
    if (!m_model)
        return false;
    const PointI at = m_model->innerObjectInsertionPoint();
    // Moving the one point into the shape's coordinates saves moving each contour. A hit in a
    // single contour is enough, so a point in an inner contour counts as well. Contours with fewer
    // than three points enclose nothing and are passed over.
    const PointI local{p.x - at.x, p.y - at.y};
    for (const auto& contour : m_model->innerShapePoints())
        if (contour.size() >= 3 &&
            QorSoftware::Maths::CheckPointInPolygon(contour.data(), int(contour.size()), local))
            return true;
    return false;
}

PointI QBShapeEditorView::convertToCoordinates(Point inWindow) const
{
    const Point p = CorrectPointToView(ConvertPointFromView(inWindow, nullptr));
    // Turns y over so that it grows upwards: in a document 500 high, 120 becomes 380.
    const double y = DocumentSize().height - p.y;
    // A point that is no number stays where the mouse last was.
    if (!std::isfinite(p.x) || !std::isfinite(y))
        return m_ptOldMouse;
    // The wide clamp keeps both numbers within the range of int even when ClampedToBox has no box
    // to apply; converting a double beyond that range to int is undefined.
    return ClampedToBox({std::clamp(p.x, -1e6, 1e6), std::clamp(y, -1e6, 1e6)});
}

QBShapeEditorView::PointI QBShapeEditorView::ClampedToBox(Point p) const
{
    // Drags end at the edge of the view's box: the element never leaves it for good.
    const auto& b = m_boundingBox;
    // Without a box that has an area there are no edges to hold to, so the coordinates are only
    // cut to whole numbers.
    if (b.size.width <= 0 || b.size.height <= 0)
        return {int(p.x), int(p.y)};
    return {int(std::clamp(p.x, b.origin.x, b.origin.x + b.size.width)),
            int(std::clamp(p.y, b.origin.y, b.origin.y + b.size.height))};
}

void QBShapeEditorView::mouseDownAt(PointI p)
{
    // A second press during a drag is ignored; it would push another cursor that endDrag, which
    // pops one, would leave behind.
    if (!m_model || m_dragging)
        return;
    // Handles are tested before the interior, so a press where both overlap resizes the shape.
    // Style 1 has no handles, and -1 makes the drag a move.
    m_draggedHandle = m_model->style() == 1 ? -1 : handleHitTest(p);
    if (m_draggedHandle >= 0)
        AppKit::Cursor::PointingHand()->Push();
    else if (innerHitTest(p))
        AppKit::Cursor::ClosedHand()->Push();
    else
        return;
    // Reached only after a cursor was pushed, so a set m_dragging means there is exactly one for
    // endDrag to pop.
    m_dragging = true;
    m_ptOldMouse = p;
}

void QBShapeEditorView::mouseDraggedTo(PointI p)
{
    if (!m_dragging || !m_model)
        return;
    // Clamped again because this method can also be called with a point that did not come from
    // convertToCoordinates; a converted point passes unchanged.
    p = ClampedToBox({double(p.x), double(p.y)});
    if (m_draggedHandle < 0) {
        const PointI at = m_model->innerObjectInsertionPoint();
        // Adds just the step since the last mouse point, so the object does not jump its centre to
        // the pointer when it is seized off-centre.
        m_model->setInnerObjectInsertionPoint({at.x + p.x - m_ptOldMouse.x, at.y + p.y - m_ptOldMouse.y});
    } else {
        const auto handles = MovedHandles();
        if (!handles.empty()) {
            int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
            for (const auto& h : handles) {
                minX = std::min(minX, h.x), maxX = std::max(maxX, h.x);
                minY = std::min(minY, h.y), maxY = std::max(maxY, h.y);
            }
            // The middle of the handles' box serves as the shape's centre. Adding half the span to
            // the minimum avoids the overflow that summing two large coordinates could cause.
            const PointI c{minX + (maxX - minX) / 2, minY + (maxY - minY) / 2};
            const double a = double(m_model->innerAngle());
            // In the shape's own axes, so that a handle of a turned shape changes its own side.
            const PointI now = Unturned({p.x - c.x, p.y - c.y}, a), before = Unturned({m_ptOldMouse.x - c.x, m_ptOldMouse.y - c.y}, a);
            const int dx = now.x - before.x, dy = now.y - before.y;
            // Signs that make an outward drag grow the shape, indexed by handle from 0 to 3.
            // Handle 0 has -1 for both axes: dragging it 10 units towards negative x gives -1 *
            // -10 / 5, so the width grows by 2 mm. An index above 3 counts both directions as
            // positive.
            static constexpr int fx[] = {-1, 1, 1, -1}, fy[] = {-1, -1, 1, 1};
            const bool known = m_draggedHandle < 4;
            const int sx = known ? fx[m_draggedHandle] : 1, sy = known ? fy[m_draggedHandle] : 1;
            m_model->setInnerShapeSize({m_model->innerShapeWidth() + sx * dx / kUnitsPerSizeMm,
                                        m_model->innerShapeHeight() + sy * dy / kUnitsPerSizeMm});
        }
    }
    SetNeedsDisplay(true);
    // Keeps the clamped point, so the next step starts at the box edge and movement beyond it does
    // not add up.
    m_ptOldMouse = p;
}

void QBShapeEditorView::mouseUpAt() { endDrag(); }

// May be called at any time and more than once: mouse release, deactivation and leaving the window
// all end here, and without a drag nothing happens. That keeps each pop matched to one push.
void QBShapeEditorView::endDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    m_draggedHandle = -1;
    AppKit::Cursor::Pop();
}

void QBShapeEditorView::MouseDown(const AppKit::Event& e) { mouseDownAt(convertToCoordinates(e.locationInWindow)); }

void QBShapeEditorView::MouseDragged(const AppKit::Event& e)
{
    mouseDraggedTo(convertToCoordinates(e.locationInWindow));
}

void QBShapeEditorView::MouseUp(const AppKit::Event&) { mouseUpAt(); }

// Uses the same order of tests as mouseDownAt, so the cursor foretells what a press would do. It
// sets the cursor instead of pushing it, so nothing needs popping, and it keeps out during a drag,
// whose own cursor must stay.
void QBShapeEditorView::MouseMoved(const AppKit::Event& e)
{
    if (m_dragging)
        return;
    const PointI p = convertToCoordinates(e.locationInWindow);
    if (m_model && m_model->style() != 1 && handleHitTest(p) >= 0)
        AppKit::Cursor::PointingHand()->Set();
    else if (innerHitTest(p))
        AppKit::Cursor::OpenHand()->Set();
    else
        AppKit::Cursor::Arrow()->Set();
}

void QBShapeEditorView::ViewWillMoveToWindow(const std::shared_ptr<AppKit::Window>& window)
{
    // Leaving the window (the sheet ended mid-drag) is the release that never came.
    if (!window)
        endDrag();
    QorViewPhoto::ViewWillMoveToWindow(window);
}

// The square is defined around the origin, turned there and then moved to p, so it rotates about
// its own centre. The saved state keeps this transform from affecting the next handle.
void QBShapeEditorView::DrawHandle(Graphics::GraphicsContext& context, PointI p, double degrees) const
{
    context.SaveState();
    context.ConcatTransform(Graphics::AffineMatrix::Translation(p.x, p.y));
    context.ConcatTransform(Graphics::AffineMatrix::Rotation(degrees * kDegreeFactor));
    context.Fill(BezierPath::WithRect(-m_handleHalfSize, -m_handleHalfSize, 2 * m_handleHalfSize, 2 * m_handleHalfSize),
                 kBlack);
    context.RestoreState();
}

void QBShapeEditorView::DrawRect(const Rect& dirty, Graphics::GraphicsContext& context)
{
    // Copy replaces the old pixels outright, so a background colour that is partly transparent
    // does not mix with the previous drawing.
    context.FillRect({dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height}, m_backgroundColor,
                     Graphics::CompositingOperation::Copy);
    if (!m_model || m_quiltBlockPoints.empty())
        return;
    const auto& contours = m_model->innerShapePoints();
    const auto& flags = m_model->innerShapeCorners();
    // Contours and corner flags are parallel lists. If their counts differ, the points cannot be
    // matched to flags, and only the background is drawn.
    if (contours.empty() || contours.size() != flags.size())
        return;
    const Size offset = findCenterOffset();
    const auto t1 = Graphics::AffineMatrix::Translation(offset.width, offset.height);
    context.SaveState();
    context.ConcatTransform(t1);
    // Maps document points, with y upwards, into the box. With a box origin y of -320 and a height
    // of 640, y 320 lands at 640 - 320 - 320 = 0 and y -320 at 640.
    context.ConcatTransform(Graphics::AffineMatrix::Translation(-m_boundingBox.origin.x,
                                                                m_boundingBox.size.height + m_boundingBox.origin.y));
    context.ConcatTransform(Graphics::AffineMatrix::Scaling(1, -1));
    const bool overlap = m_model->innerIntersectWithQuiltBlock();
    const PointI at = m_model->innerObjectInsertionPoint();
    BezierPath inner;
    for (size_t i = 0; i < contours.size(); ++i) {
        if (flags[i].size() != contours[i].size() || contours[i].empty())
            continue;
        // Works on a copy, because the insertion point must not be added to the model's own
        // points. All contours then join one path, so they are stroked and filled as a whole.
        std::vector<PointI> moved(contours[i]);
        for (auto& p : moved)
            p = {p.x + at.x, p.y + at.y};
        AppendPath(inner, QorSoftware::ObjC::DrawCurveToPath(moved.data(), flags[i].data(),
                                                                          int32_t(moved.size()), true, false, false));
    }
    inner.SetLineJoin(Graphics::LineJoin::Bevel);
    inner.SetLineWidth(m_lineWidth);
    context.Stroke(inner, overlap ? kRed : kBlue);
    BezierPath block = Polygon(m_quiltBlockPoints, {0, 0});
    block.SetLineJoin(Graphics::LineJoin::Bevel);
    block.SetLineWidth(m_lineWidth);
    context.Stroke(block, kBlue);
    if (!overlap) {
        // Style 2 tints the inner shape itself. Otherwise the inner path is added to the block's
        // and filled by the even-odd rule, which tints the block and leaves the inner shape open.
        // It is added only after the block was stroked, so its outline is not drawn twice.
        if (m_model->style() == 2) {
            context.Fill(inner, kFillBlue);
        } else {
            AppendPath(block, inner);
            block.SetWindingRule(Graphics::WindingRule::EvenOdd);
            context.Fill(block, kFillBlue);
        }
    }
    if (m_model->style() != 1) {
        BezierPath frame = Polygon(m_model->innerShapeHandlePoints(), at);
        frame.SetLineWidth(m_lineWidth / 4);
        context.Stroke(frame, kBlack);
        // The handles are drawn at the positions handleHitTest uses and are turned with the shape,
        // while the hit test keeps to upright squares.
        for (const auto& h : MovedHandles())
            DrawHandle(context, h, double(m_model->innerAngle()));
    }
    context.RestoreState();
    // Drawn after the state was restored, so that the mirrored y axis of the outlines does not
    // turn the picture upside down; only the centring shift is applied again.
    if (m_model->style() == 1)
        if (const auto picture = m_model->innerDesignPreview()) {
            context.SaveState();
            context.ConcatTransform(t1);
            const auto size = picture->Size();
            context.DrawImage(*picture,
                              {double(at.x) - size.width / 2, m_boundingBox.size.height - at.y - size.height / 2,
                               size.width, size.height},
                              Graphics::CompositingOperation::SourceOver, 1.0);
            context.RestoreState();
        }
}
