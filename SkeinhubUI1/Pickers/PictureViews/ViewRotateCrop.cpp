/*
 * Keeps a crop rectangle as four corner points in picture-centred coordinates and lets the mouse
 * resize or move it. A press orders the corners, finds the grabbed part and saves the starting
 * corners, centre and ratio; each drag with a grab then moves the corners and ends in updateCrop,
 * as do new rectangles and ratios from the owner. There the corners are fitted to the picture,
 * held to the minimum side and reported to the delegate. The release asks the delegate for the
 * modified picture.
 */
#include "SkeinhubUI1/Pickers/PictureViews/ViewRotateCrop.h"

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;
using Point = QorPictureZoomView::Point;

namespace {

float Distance(Point a, Point b)
{
    const float dx = float(a.x - b.x), dy = float(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

// Near an axis-parallel edge from a to b; a slanted edge is never near.
bool NearEdge(Point p, Point a, Point b, double tolerance)
{
    // The ends themselves don't count, as the comparison along the edge is strict; HitTest has
    // tried the corners by then.
    if (std::abs(a.x - b.x) < 0.0001)
        return std::abs(p.x - a.x) <= tolerance && p.y > std::min(a.y, b.y) && p.y < std::max(a.y, b.y);
    if (std::abs(a.y - b.y) < 0.0001)
        return std::abs(p.y - a.y) <= tolerance && p.x > std::min(a.x, b.x) && p.x < std::max(a.x, b.x);
    return false;
}

} // namespace

void ViewRotateCrop::Describe(Foundation::ClassBuilder<ViewRotateCrop>& c)
{
    c.Property("cropMethod", [](const ViewRotateCrop& v) { return int64_t(v.cropMethod()); })
        .Property(
            "cropProportionally", [](const ViewRotateCrop& v) { return v.cropProportionally(); },
            [](ViewRotateCrop& v, const Foundation::Value& x) { v.setCropProportionally(x.AsBool()); })
        .Property(
            "cropRatio", [](const ViewRotateCrop& v) { return int64_t(v.cropRatio()); },
            [](ViewRotateCrop& v, const Foundation::Value& x) {
                // Clamping keeps a negative or huge number from wrapping round into one of the
                // fixed ratios. Numbers above 2 are accepted and mean the rectangle's own ratio.
                v.setCropRatio(unsigned(std::clamp<int64_t>(x.AsInteger(), 0, UINT32_MAX)));
            });
}

void ViewRotateCrop::AwakeFromLayout()
{
    QorPictureZoomView::AwakeFromLayout();
    m_cropMethod = 1;
    m_cropProportionally = false;
    m_cropRatio = 0;
    m_ratio = 1;
    m_grab = kNone;
    SetMainCursor(AppKit::Cursor::Arrow());
}

void ViewRotateCrop::setPhotoInput(const std::shared_ptr<Image>& picture)
{
    if (!picture)
        return;
    SetPicture(picture, kPictureMinimumSide, kPictureMaximumSide);
    if (auto d = m_delegate.lock())
        d->photoInputChanged();
}

float ViewRotateCrop::getCropRatio(float width, float height) const
{
    if (m_cropProportionally) {
        switch (m_cropRatio) {
        case 0: return 1.0f;
        case 1: return 5.0f / 7.0f;
        case 2: return 7.0f / 5.0f;
        default: break;
        }
    }
    // A flat rectangle has no ratio: proportions are then off.
    const float r = width / height;
    // Callers divide by the result, so it must be finite and above zero. A zero height gives
    // infinity or no number and a zero width gives 0; all of these become 1.
    return std::isfinite(r) && r > 0 ? r : 1.0f;
}

void ViewRotateCrop::setCropRect(Rect rect)
{
    const Rect main = pictureRect();
    // With the picture's origin at (-400, -300), a rectangle at (100, 50) gets its lower-left
    // corner at (-300, -250). Only this method writes m_cropRect: later changes by ratio, fitting
    // or dragging go to the corners alone.
    m_cropRect = Foundation::MakeRect(rect.origin.x + main.origin.x, rect.origin.y + main.origin.y, rect.size.width,
                                      rect.size.height);
    const double x = m_cropRect.origin.x, y = m_cropRect.origin.y, w = m_cropRect.size.width, h = m_cropRect.size.height;
    m_bl = {x, y};
    m_tl = {x, y + h};
    m_tr = {x + w, y + h};
    m_br = {x + w, y};
    if (m_cropProportionally)
        makeCropProportional(false);
    updateCrop();
}

void ViewRotateCrop::setCropRatio(unsigned ratio)
{
    m_cropRatio = ratio;
    // setCropProportionally only sets its flag and leaves the corners as they are; the ratio is
    // applied here, in setCropRect or by a drag.
    if (m_cropProportionally)
        makeCropProportional(true);
    updateCrop();
}

// Brings the rectangle to the ratio about its centre. Keeping the area, 200 x 100 at ratio 1
// becomes about 141.4 x 141.4. Otherwise one side grows and none shrinks: the same rectangle
// becomes 200 x 200, 50 added above and 50 below.
void ViewRotateCrop::makeCropProportional(bool keepArea)
{
    const float w = float(m_br.x - m_bl.x), h = float(m_tl.y - m_bl.y);
    const float r = getCropRatio(w, h);
    float nw = w, nh = h;
    if (keepArea) {
        nw = std::sqrt(r * w * h);
        // A rectangle without area would divide zero by zero here.
        nh = nw > 0 ? w * h / nw : h;
    } else if (r > w / h) {
        nw = r * h;
    } else {
        nh = w / r;
    }
    if (!std::isfinite(nw) || !std::isfinite(nh))
        return;
    const double gx = (double(nw) - w) / 2, gy = (double(nh) - h) / 2;
    m_tl = {m_tl.x - gx, m_tl.y + gy};
    m_bl = {m_bl.x - gx, m_bl.y - gy};
    m_tr = {m_tr.x + gx, m_tr.y + gy};
    m_br = {m_br.x + gx, m_br.y - gy};
}

// The order matters: the minimum side comes after the fit and so has the last word, and the
// delegate gets the corners only when both are done.
void ViewRotateCrop::updateCrop(bool proportional)
{
    fitCropToImage(proportional);
    hasMinRect();
    if (auto d = m_delegate.lock())
        d->updateCRectWithPointTL(m_tl, m_tr, m_bl, m_br);
}

// First shrinks a rectangle larger than the picture about its centre, then moves it back inside.
// In a picture of 800 x 600, a crop of 1000 x 300 becomes 800 x 300, or 800 x 240 when
// proportional, since both sides then take the smaller factor of 0.8.
void ViewRotateCrop::fitCropToImage(bool proportional)
{
    const Rect main = pictureRect();
    const double w = m_br.x - m_bl.x, h = m_tl.y - m_bl.y;
    double gx = w > main.size.width ? main.size.width / w : 1, gy = h > main.size.height ? main.size.height / h : 1;
    if (gx != 1 || gy != 1) {
        if (proportional)
            gx = gy = std::min(gx, gy);
        const double sx = w * (1 - gx) / 2, sy = h * (1 - gy) / 2;
        m_tl = {m_tl.x + sx, m_tl.y - sy};
        m_tr = {m_tr.x - sx, m_tr.y - sy};
        m_bl = {m_bl.x + sx, m_bl.y + sy};
        m_br = {m_br.x - sx, m_br.y + sy};
    }
    const Size d = DocumentSize();
    double dx = 0, dy = 0;
    // The move keeps the size: in a document 800 wide, sides at -450 and -250 get dx = 50 and end
    // at -400 and -200.
    if (m_tl.x <= -d.width / 2)
        dx = -d.width / 2 - m_tl.x;
    else if (m_tr.x >= d.width / 2)
        dx = -(m_tr.x - d.width / 2);
    if (m_bl.y <= -d.height / 2)
        dy = -d.height / 2 - m_bl.y;
    else if (m_tl.y >= d.height / 2)
        dy = -(m_tl.y - d.height / 2);
    // The starting corners move along because an inside drag is computed from them. Without this,
    // a rectangle pushed against the border would stay there until the mouse had come back the
    // whole surplus way.
    for (Point* p : {&m_tl, &m_tr, &m_bl, &m_br, &m_startTL, &m_startTR, &m_startBL, &m_startBR}) {
        p->x += dx;
        p->y += dy;
    }
}

// The right and top edges hold while the left and bottom ones give way. This also undoes a
// crossing: a left edge dragged to 150 past a right edge at 100 makes the width -50, and the left
// edge lands at 90.
void ViewRotateCrop::hasMinRect()
{
    if (float(m_tr.x - m_tl.x) <= float(kMinimumSide)) {
        m_tl.x = m_tr.x - kMinimumSide;
        m_bl.x = m_br.x - kMinimumSide;
    }
    if (float(m_tl.y - m_bl.y) <= float(kMinimumSide)) {
        m_bl.y = m_tl.y - kMinimumSide;
        m_br.y = m_tr.y - kMinimumSide;
    }
}

void ViewRotateCrop::OrderCorners()
{
    const double left = std::min({m_tl.x, m_tr.x, m_bl.x, m_br.x}), right = std::max({m_tl.x, m_tr.x, m_bl.x, m_br.x});
    const double bottom = std::min({m_tl.y, m_tr.y, m_bl.y, m_br.y}), top = std::max({m_tl.y, m_tr.y, m_bl.y, m_br.y});
    m_tl = {left, top};
    m_tr = {right, top};
    m_bl = {left, bottom};
    m_br = {right, bottom};
}

int ViewRotateCrop::HitTest(Point p) const
{
    const float zoom = CurrentZoom();
    // Dividing by the zoom keeps the tolerance constant on screen: at zoom 2 it is 3.5 picture
    // units. The zones overlap, so corners are tried before edges and edges before the inside.
    const double t = kGrabTolerance / (zoom > 0 ? zoom : 1);
    if (Distance(p, m_tr) <= t)
        return kTopRight;
    if (Distance(p, m_tl) <= t)
        return kTopLeft;
    if (Distance(p, m_bl) <= t)
        return kBottomLeft;
    if (Distance(p, m_br) <= t)
        return kBottomRight;
    if (NearEdge(p, m_tl, m_bl, t))
        return kLeft;
    if (NearEdge(p, m_tr, m_br, t))
        return kRight;
    if (NearEdge(p, m_tl, m_tr, t))
        return kTop;
    if (NearEdge(p, m_bl, m_br, t))
        return kBottom;
    if (p.x > m_bl.x && p.x < m_br.x && p.y > m_bl.y && p.y < m_tl.y)
        return kInside;
    return kNone;
}

void ViewRotateCrop::MouseDown(const AppKit::Event& e)
{
    m_cropMethod = 3;
    // Corners the owner set out of order would make every drag do nothing.
    OrderCorners();
    const Point p = PicturePoint(e);
    m_grab = HitTest(p);
    m_start = p;
    m_startTL = m_tl;
    m_startTR = m_tr;
    m_startBL = m_bl;
    m_startBR = m_br;
    const double w = m_br.x - m_bl.x, h = m_tl.y - m_bl.y;
    m_centre = {m_bl.x + w / 2, m_bl.y + h / 2};
    // The ratio is taken once per press, so that a Shift drag holds the shape it began with and
    // rounding can't make it drift.
    m_ratio = getCropRatio(float(w), float(h));
}

void ViewRotateCrop::MouseDragged(const AppKit::Event& e)
{
    if (m_grab == kNone)
        return;
    const Point p = ClampToPicture(PicturePoint(e));
    // The modifier keys are read with each event, so Shift and Option can be pressed or let go
    // during a drag.
    const bool proportional = m_cropProportionally || (e.modifierFlags & AppKit::kShiftKeyMask);
    if (m_tl.x < m_tr.x && m_tl.y > m_bl.y && m_tr.y > m_br.y && m_bl.x < m_br.x) {
        if (e.modifierFlags & AppKit::kAlternateKeyMask)
            calculateCropFromCenter(p, proportional);
        else
            calculateCrop(p, proportional);
    }
    // Passes the drag's own flag, as Shift must also make the fit scale both sides alike.
    updateCrop(proportional);
    SetNeedsDisplay(true);
}

void ViewRotateCrop::calculateCrop(Point p, bool proportional)
{
    const float r = m_ratio;
    if (proportional && m_grab >= kTopLeft && m_grab <= kBottomRight) {
        // The corner opposite the grabbed one stays put, and the largest box of the ratio within
        // the mouse's distance from it is used. At ratio 1 with distances 80 and 50 the box is 50
        // x 50. The signs below depend on the grabbed corner alone, so this corner stays on its
        // side of the anchor even when the mouse crosses over.
        const Point anchor = m_grab == kTopLeft ? m_startBR : m_grab == kTopRight ? m_startBL
                             : m_grab == kBottomLeft ? m_startTR : m_startTL;
        const float dx = float(std::abs(p.x - anchor.x)), dy = float(std::abs(p.y - anchor.y));
        float bx, by;
        if (r * dy > dx) {
            bx = dx;
            by = dx / r;
        } else {
            bx = r * dy;
            by = dy;
        }
        const double sx = (m_grab == kTopLeft || m_grab == kBottomLeft) ? -1 : 1;
        const double sy = (m_grab == kTopLeft || m_grab == kTopRight) ? 1 : -1;
        p = {anchor.x + sx * bx, anchor.y + sy * by};
    }
    switch (m_grab) {
    case kTop: {
        // Positive when the top edge goes down, which shrinks the rectangle. At ratio 2 and d = 10
        // each side moves in by 10, so the width loses 20 for the height's 10.
        const float d = float(m_tl.y - p.y);
        m_tl.y -= d;
        m_tr.y -= d;
        if (proportional) {
            m_tl.x += r * d / 2, m_bl.x += r * d / 2;
            m_tr.x -= r * d / 2, m_br.x -= r * d / 2;
        }
        break;
    }
    case kBottom: {
        // Positive again when the edge goes down, but here that is growth, so the sides move the
        // other way than for the top.
        const float d = float(m_bl.y - p.y);
        m_bl.y -= d;
        m_br.y -= d;
        if (proportional) {
            m_tl.x -= r * d / 2, m_bl.x -= r * d / 2;
            m_tr.x += r * d / 2, m_br.x += r * d / 2;
        }
        break;
    }
    case kLeft: {
        // Positive when the rectangle grows. At ratio 2 and d = 10 the height gains 5, half above
        // and half below.
        const float d = float(m_tl.x - p.x);
        m_tl.x -= d;
        m_bl.x -= d;
        if (proportional) {
            m_tl.y += d / r / 2, m_tr.y += d / r / 2;
            m_bl.y -= d / r / 2, m_br.y -= d / r / 2;
        }
        break;
    }
    case kRight: {
        // Positive when the rectangle shrinks, hence the signs opposite to the left edge's.
        const float d = float(m_tr.x - p.x);
        m_tr.x -= d;
        m_br.x -= d;
        if (proportional) {
            m_tl.y -= d / r / 2, m_tr.y -= d / r / 2;
            m_bl.y += d / r / 2, m_br.y += d / r / 2;
        }
        break;
    }
    // Each corner hands one coordinate to either neighbour, which keeps the edges parallel to the
    // axes; HitTest finds no slanted edge.
    case kTopLeft: m_tl = p, m_tr.y = p.y, m_bl.x = p.x; break;
    case kTopRight: m_tr = p, m_tl.y = p.y, m_br.x = p.x; break;
    case kBottomLeft: m_bl = p, m_br.y = p.y, m_tl.x = p.x; break;
    case kBottomRight: m_br = p, m_bl.y = p.y, m_tr.x = p.x; break;
    case kInside: {
        // Measured from the press and not from the last event, so rounding doesn't add up over a
        // long drag.
        const double dx = p.x - m_start.x, dy = p.y - m_start.y;
        m_tl = {m_startTL.x + dx, m_startTL.y + dy};
        m_tr = {m_startTR.x + dx, m_startTR.y + dy};
        m_bl = {m_startBL.x + dx, m_startBL.y + dy};
        m_br = {m_startBR.x + dx, m_startBR.y + dy};
        break;
    }
    default: break;
    }
}

void ViewRotateCrop::calculateCropFromCenter(Point p, bool proportional)
{
    // A move has no centre to hold, so Option makes no difference to it.
    if (m_grab == kInside) {
        calculateCrop(p, proportional);
        return;
    }
    const Point c = m_centre;
    const double r = m_ratio;
    // Half the width and half the height. A corner dragged to 30 and 20 from the centre gives 60 x
    // 40; a left edge at 40 with ratio 2 gives b = 20 and so 80 x 40. Without proportions, an edge
    // keeps the other half as it is.
    double a, b;
    if (m_grab >= kTopLeft && m_grab <= kBottomRight) {
        a = std::abs(p.x - c.x);
        b = std::abs(p.y - c.y);
    } else if (m_grab == kLeft || m_grab == kRight) {
        a = std::abs(p.x - c.x);
        b = proportional ? a / r : std::abs(m_tl.y - c.y);
    } else {
        b = std::abs(p.y - c.y);
        a = proportional ? b * r : std::abs(m_tl.x - c.x);
    }
    m_tl = {c.x - a, c.y + b};
    m_tr = {c.x + a, c.y + b};
    m_bl = {c.x - a, c.y - b};
    m_br = {c.x + a, c.y - b};
}

void ViewRotateCrop::MouseUp(const AppKit::Event& e)
{
    // m_grab stays as it was, so grabLocation() still names the last grab after the release.
    m_start = PicturePoint(e);
    if (auto d = m_delegate.lock())
        d->getModifiedImage();
}

void ViewRotateCrop::MouseMoved(const AppKit::Event& e)
{
    // The same test as in MouseDown, so the cursor shows what a press here would grab.
    const int at = HitTest(PicturePoint(e));
    std::shared_ptr<AppKit::Cursor> cursor;
    if (at == kTopLeft || at == kBottomRight)
        cursor = QorLibraryCursor("Cursor_TopLeft2BottomRight", {9, 9});
    else if (at == kTopRight || at == kBottomLeft)
        cursor = QorLibraryCursor("Cursor_TopRight2BottomLeft", {9, 9});
    else if (at == kLeft || at == kRight)
        cursor = AppKit::Cursor::ResizeLeftRight();
    else if (at == kTop || at == kBottom)
        cursor = AppKit::Cursor::ResizeUpDown();
    else if (at == kInside)
        cursor = AppKit::Cursor::OpenHand();
    else
        cursor = AppKit::Cursor::Arrow();
    SetMainCursor(std::move(cursor));
}

void ViewRotateCrop::DrawRect(const Rect&, Graphics::GraphicsContext& context)
{
    context.SaveState();
    DrawPicture(context);
    const float zoom = CurrentZoom() > 0 ? CurrentZoom() : 1;
    // Sizes divided by the zoom look the same on screen at every zoom.
    const double line = 2.0 / zoom;
    Graphics::BezierPath frame;
    frame.MoveToPoint({m_tl.x, m_tl.y});
    frame.LineToPoint({m_tr.x, m_tr.y});
    frame.LineToPoint({m_br.x, m_br.y});
    frame.LineToPoint({m_bl.x, m_bl.y});
    frame.LineToPoint({m_tl.x, m_tl.y});
    frame.SetLineWidth(line);
    context.Stroke(frame, lightColor);
    // Set in by one line width, so the dark line lies directly inside the light one, and the frame
    // shows on bright and dark pictures.
    Graphics::BezierPath inner = Graphics::BezierPath::WithRect(m_bl.x + line, m_bl.y + line, m_br.x - m_bl.x - 2 * line,
                                                                m_tr.y - m_br.y - 2 * line);
    inner.SetLineWidth(line);
    context.Stroke(inner, darkColor);
    const Size d = DocumentSize();
    const double s = 7.0 / zoom;
    for (const Point corner : {m_tl, m_tr, m_br, m_bl}) {
        // Keeps the whole handle within the document. At zoom 1 and 800 wide, a corner at x 400
        // would start its handle at 393; it is held at 386 and ends at 400. The inner max is for a
        // document narrower than a handle, as std::clamp needs an upper bound not below the lower
        // one.
        const double x = std::clamp(corner.x - s, -d.width / 2, std::max(-d.width / 2, d.width / 2 - 2 * s));
        const double y = std::clamp(corner.y - s, -d.height / 2, std::max(-d.height / 2, d.height / 2 - 2 * s));
        Graphics::BezierPath handle = Graphics::BezierPath::WithRect(x, y, 2 * s, 2 * s);
        handle.SetLineWidth(line);
        context.Stroke(handle, lightColor);
        Graphics::BezierPath core = Graphics::BezierPath::WithRect(x + line, y + line, 2 * s - 2 * line, 2 * s - 2 * line);
        core.SetLineWidth(line);
        context.Stroke(core, darkColor);
    }
    context.RestoreState();
}
