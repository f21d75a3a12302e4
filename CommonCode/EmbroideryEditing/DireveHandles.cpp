// The Direve handles: drawing, hit testing, and the width, height and move drags of
// the line and shape arrangements. Circle drags go through the ellipse mouse logic.
#include "EmbroideryEditing/DireveView.h"

#include "EmbroideryEditing/InterfaceTools/DireveTool.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectF;
using CommonTypes::RectI;
using Maths::RoundHalfAwayFromZero;

namespace {
constexpr IDrawContext::TrackerParamsType kDireveTrackerStyle = 12;
constexpr float kHandleHalfSize = 4.5f;
constexpr float kRadiusHandleWidth = 7.5f;
// Reach of a handle on the screen; TrackerHitTest divides it by the zoom, so at zoom 2 it is 4
// design units to each side.
constexpr float kHitPixels = 8.0f;
// Handle rectangles and shape points stay within this many units of the origin; a drag
// that would take them further (a corrupt or runaway mouse position) is refused.
constexpr double kMaxExtent = 1 << 22;

// A non-number fails the comparison and so counts as not fitting.
bool Fits(double v) { return std::fabs(v) <= kMaxExtent; }
bool Fits(const RectI& r) { return Fits(r.left) && Fits(r.top) && Fits(r.right) && Fits(r.bottom); }
} // namespace

void CDireveView::DrawTrackers(IDrawContext& context)
{
    if (!m_active)
        return;
    const auto line = context.getLineColor(kDireveTrackerStyle, true);
    const auto fill = context.getFillColor(kDireveTrackerStyle, true);
    const auto underneath = context.getUnderneathColor(kDireveTrackerStyle, true);
    const float z = GetCurrentZoom();
    const Maths::AffineTransform identity;
    const RectI& h = m_handleRect;
    switch (m_properties.layout) {
    case eLine:
    case eShape:
        // The rectangle is passed as corner and size, not as two corners. Positions are in design
        // units; the zoom goes along as an argument.
        context.DrawRectangleTrackerLine(RectF{float(h.left), float(h.top), float(h.right - h.left), float(h.bottom - h.top)},
                                         identity, z, line, 1.0f, nullopt, nullopt);
        context.DrawSquareCenteredOnPoint(PointF{float(h.right), float((h.top + h.bottom) / 2)}, identity, z, line, fill,
                                          kHandleHalfSize, nullopt);
        // A straight line (eLine with lineType 0) gets no height handle. TrackerHitTest repeats
        // this condition, and the two must agree or an invisible handle could be grabbed.
        if (!(m_properties.layout == eLine && m_properties.lineType == 0))
            context.DrawSquareCenteredOnPoint(PointF{float((h.left + h.right) / 2), float(h.top)}, identity, z, line,
                                              fill, kHandleHalfSize, nullopt);
        break;
    case eCircle: {
        // Without a second radius both half axes are the same and the ellipses below are circles.
        const float r2 = m_outerRadius2 ? *m_outerRadius2 : m_outerRadius;
        const PointF c{float(m_centre.x), float(m_centre.y)};
        const IDrawContext::dcRGBA none{0, 0, 0, 0};
        // The inner edge keeps the band as wide sideways as it is upwards. With outer radius 100,
        // inner 60 and second radius 150, the half axes are 150 - 40 = 110 and 60. Radii are
        // multiplied by the zoom here, the centre is not.
        context.DrawEllipseCenteredOnPoint(c, z, line, none, (r2 - (m_outerRadius - m_innerRadius)) * z,
                                           m_innerRadius * z, underneath);
        context.DrawEllipseCenteredOnPoint(c, z, line, none, r2 * z, m_outerRadius * z, underneath);
        context.DrawEllipseCenteredOnPoint(PointF{c.x + r2, c.y}, z, line, fill, kRadiusHandleWidth, kHandleHalfSize,
                                           nullopt);
        break;
    }
    default:
        break;
    }
}

// Tells which handle lies under a point in design units. Handles are tried before the body because
// they reach into the rectangle, where eHitMove would otherwise win.
int CDireveView::TrackerHitTest(PointI point)
{
    if (!m_active)
        return eHitNone;
    const float zoom = GetCurrentZoom();
    switch (m_properties.layout) {
    case eLine:
    case eShape: {
        // Written as a negation so that a zoom that is not a number is turned away too, before the
        // division.
        if (!(zoom > 0))
            return eHitNone;
        const int64_t t = RoundHalfAwayFromZero(kHitPixels / zoom);
        const int64_t x = point.x, y = point.y;
        const RectI& h = m_handleRect;
        // Sums are taken in 64 bits, as two large edges could overflow an int. The middles match
        // the places where DrawTrackers puts the squares.
        const int64_t my = (int64_t(h.top) + h.bottom) / 2, mx = (int64_t(h.left) + h.right) / 2;
        // The ranges are half open: with h.right 100 and t 4, x from 96 to 103 hits.
        if (h.right - t <= x && x < h.right + t && my - t <= y && y < my + t)
            return eHitWidth;
        if (!(m_properties.layout == eLine && m_properties.lineType == 0) && mx - t <= x && x < mx + t &&
            h.top - t <= y && y < h.top + t)
            return eHitHeight;
        if (h.left <= x && x < h.right && h.top <= y && y < h.bottom)
            return eHitMove;
        return eHitNone;
    }
    case eCircle: {
        optional<int> mode;
        // A running drag keeps its mode, so the answer does not change when the pointer leaves the
        // band or handle it started on. Only without a drag is the point itself tested.
        if (auto* tool = dynamic_cast<DireveTool*>(GetCurrentTool().get()))
            mode = tool->CurrentModeIfDragging();
        if (!mode) {
            auto logic = MakeEEML();
            mode = logic.first->TestEllipseHit(zoom, PointF{float(point.x), float(point.y)});
        }
        if (!mode)
            return eHitNone;
        switch (*mode) {
        case DireveEllipseMouseLogic::eCentre: return eHitCentre;
        case DireveEllipseMouseLogic::eBand: return eHitBand;
        case DireveEllipseMouseLogic::eRadiusHandle: return eHitRadius;
        default: return eHitNone;
        }
    }
    default:
        return eHitNone;
    }
}

// Handles a width or height drag. Both edges move, so the rectangle grows about its middle, and
// the arrangement is then rebuilt. keep makes the other dimension follow; a step that fails its
// tests returns before it has changed anything.
void CDireveView::InflateDireve(int dx, int dy, bool keep)
{
    if (!m_active)
        return;
    RectI& h = m_handleRect;
    if (m_properties.layout == eShape) {
        const auto scalePoints = [this](double sx, double sy) {
            // All points are tested before the first one is changed, so a refusal leaves the shape
            // whole. The scaling is about the origin; SetupShapeOutLine centres the points on
            // m_centre again.
            for (const PointI& p : m_shapePoints)
                if (!Fits(double(p.x) * sx) || !Fits(double(p.y) * sy))
                    return false;
            for (PointI& p : m_shapePoints)
                p = {RoundHalfAwayFromZero(double(p.x) * sx), RoundHalfAwayFromZero(double(p.y) * sy)};
            return true;
        };
        const auto step = [&](bool widthHandle, int d) {
            const double W = double(h.right) - h.left, H = double(h.bottom) - h.top;
            // A rectangle without area has no proportions to keep or scale by.
            if (!(W > 0) || !(H > 0))
                return false;
            // Here rx is added to the left and taken from the right edge, so a drag to the right
            // needs a negative value. From 0 to 100 with dx 5, rx is -10, the edges become -10 and
            // 110, and the points are scaled by 1.2.
            const double e = widthHandle ? -2.0 * d : 2.0 * d;
            const double f = keep ? e / (W / H) : 0.0;
            const double rx = RoundHalfAwayFromZero(widthHandle ? e : f);
            const double ry = RoundHalfAwayFromZero(widthHandle ? f : e);
            // Clamped before the conversion so that the value fits an int; the test below looks at
            // the unclamped values and refuses the drag.
            const RectI r{int(std::clamp(h.left + rx, -kMaxExtent, kMaxExtent)),
                          int(std::clamp(h.top + ry, -kMaxExtent, kMaxExtent)),
                          int(std::clamp(h.right - rx, -kMaxExtent, kMaxExtent)),
                          int(std::clamp(h.bottom - ry, -kMaxExtent, kMaxExtent))};
            if (!Fits(h.left + rx) || !Fits(h.top + ry) || !Fits(h.right - rx) || !Fits(h.bottom - ry))
                return false;
            const double newW = double(r.right) - r.left, newH = double(r.bottom) - r.top;
            // Only the dragged dimension is held to a minimum, the measured size of the design.
            if (widthHandle ? newW < m_measuredWidth : newH < m_measuredHeight)
                return false;
            const double sw = newW / W, sh = newH / H;
            if (!(widthHandle ? scalePoints(sw, keep ? sw : 1.0) : scalePoints(keep ? sh : 1.0, sh)))
                return false;
            h = r;
            // Sets the handle rectangle anew from the copies. In a diagonal drag the height step
            // therefore starts from that result, not from r.
            SetupShapeOutLine(nullopt);
            return true;
        };
        // A refused width step ends the whole drag, height included.
        if (dx != 0 && !step(true, dx))
            return;
        if (dy != 0)
            step(false, dy);
        return;
    }
    if (m_properties.layout != eLine)
        return;
    if (dx != 0 && m_properties.lineType == 0) {
        if (m_properties.repeats < 1)
            return;
        // On a straight line a width drag changes the gap between the copies. The repeats share
        // out twice the distance: dx 10 with 5 repeats adds 4 to the spacing.
        const double spacing = double(m_spacing) + RoundHalfAwayFromZero(2.0f * float(dx) / float(m_properties.repeats));
        if (!Fits(spacing))
            return;
        m_spacing = int(spacing);
    } else if (dx != 0 || dy != 0) {
        const auto step = [&](bool widthHandle, int d) {
            const double W = double(h.right) - h.left, H = double(h.bottom) - h.top;
            if (!(W > 0) || !(H > 0))
                return false;
            // The signs are opposite to those of the shape step because rx is taken from the left
            // and added to the right edge here. Dragging right or up enlarges in both.
            const double e = widthHandle ? 2.0 * d : -2.0 * d;
            const double f = keep ? RoundHalfAwayFromZero(e / (W / H)) : 0.0;
            const double rx = RoundHalfAwayFromZero(widthHandle ? e : f);
            const double ry = RoundHalfAwayFromZero(widthHandle ? f : e);
            if (!Fits(h.left - rx) || !Fits(h.top - ry) || !Fits(h.right + rx) || !Fits(h.bottom + ry))
                return false;
            const RectI r{int(h.left - rx), int(h.top - ry), int(h.right + rx), int(h.bottom + ry)};
            const double sw = (double(r.right) - r.left) / W, sh = (double(r.bottom) - r.top) / H;
            double lw = m_lineWidth, lh = m_lineHeight;
            if (widthHandle) {
                // The curve's width follows the growth of the rectangle but not below half the
                // measured width. From a rectangle 200 wide, dx 10 gives 240, a factor of 1.2, and
                // a line width of 150 becomes 180.
                lw = std::max<double>(RoundHalfAwayFromZero(sw * m_lineWidth), m_measuredWidth / 2);
                if (keep)
                    lh = RoundHalfAwayFromZero(sh * m_lineHeight);
            } else {
                lh = std::max<double>(RoundHalfAwayFromZero(sh * m_lineHeight), m_measuredHeight / 2);
                if (keep)
                    lw = RoundHalfAwayFromZero(sw * m_lineWidth);
            }
            // The last test comes before the three members are written, so they change together or
            // not at all.
            if (!Fits(lw) || !Fits(lh))
                return false;
            h = r;
            m_lineWidth = int(lw);
            m_lineHeight = int(lh);
            return true;
        };
        if (dx != 0 && !step(true, dx))
            return;
        if (dy != 0 && !step(false, dy))
            return;
    } else {
        return;
    }
    SetupLineOutline();
}

// Moves the finished arrangement without laying it out again.
void CDireveView::OffsetDireve(int dx, int dy)
{
    if (!m_active)
        return;
    const RectI moved{int(std::clamp<int64_t>(int64_t(m_handleRect.left) + dx, INT32_MIN, INT32_MAX)),
                      int(std::clamp<int64_t>(int64_t(m_handleRect.top) + dy, INT32_MIN, INT32_MAX)),
                      int(std::clamp<int64_t>(int64_t(m_handleRect.right) + dx, INT32_MIN, INT32_MAX)),
                      int(std::clamp<int64_t>(int64_t(m_handleRect.bottom) + dy, INT32_MIN, INT32_MAX))};
    // Tested before the first element moves, so the copies, the handle rectangle and the centre
    // cannot drift apart.
    if (!Fits(moved) || !Fits(double(m_centre.x) + dx) || !Fits(double(m_centre.y) + dy))
        return;
    if (m_result) {
        m_result->EnumerateElements(false, [&](std::shared_ptr<IBaseElement>& e) {
            if (auto* movable = dynamic_cast<IMovableDesignElement*>(e.get()))
                movable->Offset(float(dx), float(dy), false);
            return true;
        });
    }
    m_handleRect = moved;
    // The next layout is built around m_centre, so it must follow or the copies would jump back.
    // The shape points are not moved here; SetupShapeOutLine centres them on m_centre.
    m_centre = {m_centre.x + dx, m_centre.y + dy};
}

} // namespace QorSoftware::EmbroideryEditing
