/*
 * Lets the user crop a picture with an upright rectangle or with four free corners, both kept in
 * picture pixels. A mouse-down picks a handle from rectsForHandles, drags change the stored state,
 * and the delegate is told each time. The view's points are measured from the picture's centre, so
 * half the image size is added on the way in and taken off for hit areas, cursors and drawing.
 * Selections set as a whole go through selectAllOrAuto_setCropRect, which applies the ratio and
 * moves the result into the picture.
 */
#include "SkeinhubUI1/Assistants/Crop/CropPageToolLogic.h"

#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "SkeinhubUI1/Pickers/PictureViews/PictureZoomView.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;
using Foundation::MakeRect;

namespace {

using Point = CropPageToolLogic::Point;
using Rect = CropPageToolLogic::Rect;

constexpr Graphics::Color kHandleOutline{1, 1, 1, 0.75}, kCornerFill{0, 0, 1, 0.75}, kPerspectiveFill{1, 0, 0, 0.9};
constexpr Graphics::Color kOutlineUnder{1, 1, 1, 0.75}, kRectangleOutline{0, 0, 1, 1}, kPerspectiveOutline{1, 0, 0, 0.9};

// Inverted sides taken the other way round, as the rectangle functions of the platform
// read them.
Rect Standardized(Rect r)
{
    // An x of 10 with a width of -4 becomes x 6 with width 4, the same stretch.
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

// A rectangle the tool can work from: standardized, an unusable origin at 0 and each
// side at least one pixel.
Rect UsableCropRect(Rect r)
{
    r = Standardized(r);
    for (double* v : {&r.origin.x, &r.origin.y})
        if (!std::isfinite(*v))
            *v = 0;
    // A side of 0.4, NaN or infinity becomes 1. The minimum also keeps a zero out of the divisions
    // in makeCropProportional.
    for (double* v : {&r.size.width, &r.size.height})
        if (!(std::isfinite(*v) && *v >= 1))
            *v = 1;
    return r;
}

Rect SquareAround(Point p, double halfSide) { return MakeRect(p.x - halfSide, p.y - halfSide, 2 * halfSide, 2 * halfSide); }

// How the ratio step treats a dragged handle. The table below is indexed by the handle's own
// value, so its rows must stay in the order of the enumeration. Each row holds the opposite side
// or corner: {1, 1} keeps the bottom right in place while the top left is dragged.
struct DragRule {
    bool keepArea;
    Point fixedPoint;
};
// Handles 0 to 7: whether the ratio step keeps the area, and the point of the rectangle
// (in fractions of its size) that stays in place.
constexpr DragRule kDragRules[] = {
    {false, {1, 1}}, {false, {0, 1}}, {false, {1, 0}}, {false, {0, 0}},
    {true, {1, 0.5}}, {true, {0.5, 1}}, {true, {0, 0.5}}, {true, {0.5, 0}},
};

// Relies on consecutive values for the four perspective handles, as does the drag, which subtracts
// eCropHandlePerspective0 to get the corner's index.
bool IsPerspectiveHandle(ECropHandle h) { return h >= eCropHandlePerspective0 && h <= eCropHandlePerspective3; }

} // namespace

CropPageToolLogic::~CropPageToolLogic() = default;

// Without a delegate the size is zero. The result is finite and not negative, which the callers'
// std::clamp needs, since its lower bound must not exceed the upper one.
CropPageToolLogic::Size CropPageToolLogic::ImageSize() const
{
    auto d = delegate();
    if (!d)
        return {};
    Size s = d->imageSize();
    // Sizes the geometry cannot clamp into count as no picture.
    for (double* v : {&s.width, &s.height})
        if (!(std::isfinite(*v) && *v > 0))
            *v = 0;
    return s;
}

float CropPageToolLogic::ZoomScale() const
{
    auto view = toolView();
    const float z = view ? view->vtvCurrentZoomScale() : 1;
    // The scale divides handle sizes and line widths, so zero, a negative value or NaN is replaced
    // by 1.
    return std::isfinite(z) && z > 0 ? z : 1;
}

void CropPageToolLogic::setToolView(const std::shared_ptr<QorToolView>& view)
{
    m_toolView = view;
    if (!view)
        return;
    // The view can be linked back only while a shared_ptr owns this object. Called from a
    // constructor, weak_from_this would be empty and the view would get no delegate here.
    if (auto self = std::static_pointer_cast<CropPageToolLogic>(weak_from_this().lock()))
        view->setDelegate(self);
    view->SetNeedsDisplay(true);
}

void CropPageToolLogic::setPerspectivePointsForRect(Rect rect)
{
    // The corners run round the rectangle: top left, top right, bottom right, bottom left. Drawing
    // joins them in this order, so swapping two would cross the outline, and cursorForHandle pairs
    // 0 with 2 and 1 with 3 as diagonals.
    const Rect r = Standardized(rect);
    m_cropRotateState.m_perspectivePoints = {Point{r.MinX(), r.MinY()}, Point{r.MaxX(), r.MinY()},
                                             Point{r.MaxX(), r.MaxY()}, Point{r.MinX(), r.MaxY()}};
}

void CropPageToolLogic::constrainPerspectivePointsForFullImageSize()
{
    const Size s = ImageSize();
    // In a picture 800 wide, a corner at 950 goes to 800 and one at -20 to 0. The limits and the
    // results are in single precision.
    const float w = float(s.width), h = float(s.height);
    for (Point& p : m_cropRotateState.m_perspectivePoints) {
        // A corner that is not a number goes to the first edge.
        const float x = float(p.x), y = float(p.y);
        p = Point{std::isnan(x) ? 0 : std::clamp(x, 0.0f, w), std::isnan(y) ? 0 : std::clamp(y, 0.0f, h)};
    }
}

void CropPageToolLogic::setDataForNewSourceImage(const std::shared_ptr<Image>& image)
{
    const Size s = ImageSize();
    auto view = toolView();
    if (view)
        view->setDocumentSize(Size{s.width + kDocumentMargin, s.height + kDocumentMargin});
    auto d = delegate();
    // Corners left from an earlier picture are brought inside the new one before the delegate is
    // asked to select again. Other modes keep their corners as they are.
    if (m_cropRotateState.m_mode == eCropRotateModeAutomatic) {
        constrainPerspectivePointsForFullImageSize();
        if (d)
            d->performSelectAutomatic(0);
    } else if (m_cropRotateState.m_mode == eCropRotateModeAll) {
        constrainPerspectivePointsForFullImageSize();
        if (d)
            d->performSelectAll(0);
    }
    // Written so that a rectangle that is not a number does not fit either.
    const Size c = m_cropRotateState.m_cropRect.size;
    // Tested after the delegate calls, so that a rectangle they set is judged as well. A crop 900
    // wide does not fit a picture 800 wide, and the whole picture is selected in its place.
    if (!(c.width >= 1 && c.width <= s.width && c.height >= 1 && c.height <= s.height)) {
        m_cropRotateState.m_mode = eCropRotateModeAll;
        selectAllOrAuto_setCropRect(MakeRect(0, 0, s.width, s.height), 0);
    }
    if (view) {
        view->setImage(image);
        view->setImageRenderMode(kQorToolViewImageOwnSize);
        view->SetNeedsDisplay(true);
    }
}

// Scope 0 sets both outlines, 1 only the crop rectangle and 2 only the perspective corners. The
// delegate hears of each one that was set.
void CropPageToolLogic::selectAllOrAuto_setCropRect(Rect rect, int scope)
{
    auto d = delegate();
    Rect r = UsableCropRect(rect);
    if (d && d->cropToFixedOrientation()) {
        // The ratio is applied about the centre. Selecting all of an 800 by 600 picture at 1:1
        // first gives 800 by 800, is scaled by 0.75 to 600 by 600, and ends with x at 100 and y at
        // 0.
        const auto [rw, rh] = d->cropRatioWH();
        r = makeCropProportional(r, false, rw, rh, Point{0.5, 0.5});
    }
    // This has to follow the ratio step, which can push a side past the picture's edge.
    r = moveToImageRect(r);
    if (scope == 0 || scope == 1) {
        m_cropRotateState.m_cropRect = r;
        if (d)
            d->cropRectIsUpdated(r);
    }
    if (scope == 0 || scope == 2) {
        setPerspectivePointsForRect(r);
        if (d)
            d->perspectiveRectIsUpdated(r);
    }
    if (auto view = toolView())
        Changed(*view);
}

std::vector<CropHandle> CropPageToolLogic::rectsForHandles() const
{
    const Size s = ImageSize();
    const double z = ZoomScale();
    const Rect c = Standardized(m_cropRotateState.m_cropRect);
    // From picture pixels to the view's coordinates, whose origin is the picture's centre. In an
    // 800 by 600 picture the top left corner becomes (-400, -300).
    const Rect r = MakeRect(c.origin.x - s.width / 2, c.origin.y - s.height / 2, c.size.width, c.size.height);
    auto d = delegate();
    // With no delegate to ask, the rectangle is used.
    const bool rectangular = !d || d->rectangularSelection();

    std::vector<CropHandle> handles;
    handles.reserve(kCropHandleCount);
    int order = 0;
    // The order number advances for handles that are left out too, so a handle has the same number
    // in both selection kinds.
    auto add = [&](ECropHandle handle, Rect area, int kind) {
        const bool wanted = rectangular ? kind != eCropHandleKindPerspective : kind == eCropHandleKindPerspective;
        if (wanted)
            handles.push_back(CropHandle{order, handle, area, kind});
        ++order;
    };
    // Dividing by the zoom keeps the handles the same size on screen: at zoom 2 they cover half as
    // many picture pixels.
    const double corner = kCornerHalfSide / z, edge = kEdgeHalfWidth / z, inset = kMoveAreaInset / z;
    // The order of the calls is the priority for grabbing, because the first area under the mouse
    // wins. Corners come before the strips they overlap, and the move area comes last.
    add(eCropHandleTopLeft, SquareAround({r.MinX(), r.MinY()}, corner), eCropHandleKindCorner);
    add(eCropHandleTopRight, SquareAround({r.MaxX(), r.MinY()}, corner), eCropHandleKindCorner);
    add(eCropHandleBottomLeft, SquareAround({r.MinX(), r.MaxY()}, corner), eCropHandleKindCorner);
    add(eCropHandleBottomRight, SquareAround({r.MaxX(), r.MaxY()}, corner), eCropHandleKindCorner);
    // The strips' ends in single precision.
    const float x0 = float(r.MinX()), x1 = float(r.MaxX()), y0 = float(r.MinY()), y1 = float(r.MaxY());
    add(eCropHandleTop, MakeRect(x0, r.MinY() - edge, x1 - x0, 2 * edge), eCropHandleKindEdgeOrMove);
    add(eCropHandleBottom, MakeRect(x0, r.MaxY() - edge, x1 - x0, 2 * edge), eCropHandleKindEdgeOrMove);
    add(eCropHandleLeft, MakeRect(r.MinX() - edge, y0, 2 * edge, y1 - y0), eCropHandleKindEdgeOrMove);
    add(eCropHandleRight, MakeRect(r.MaxX() - edge, y0, 2 * edge, y1 - y0), eCropHandleKindEdgeOrMove);
    for (int i = 0; i < 4; ++i) {
        const Point p = m_cropRotateState.m_perspectivePoints[size_t(i)];
        add(ECropHandle(eCropHandlePerspective0 + i), SquareAround({p.x - s.width / 2, p.y - s.height / 2}, corner),
            eCropHandleKindPerspective);
    }
    add(eCropHandleMove, MakeRect(r.MinX() + inset, r.MinY() + inset, r.size.width - 2 * inset, r.size.height - 2 * inset),
        eCropHandleKindEdgeOrMove);
    return handles;
}

Rect CropPageToolLogic::makeCropProportional(Rect rect, bool keepArea, float widthRatio, float heightRatio,
                                             Point fixedPoint) const
{
    // No ratio to meet.
    if (!(std::isfinite(widthRatio) && std::isfinite(heightRatio) && widthRatio > 0 && heightRatio > 0))
        return rect;
    const float w = float(rect.size.width), h = float(rect.size.height);
    float nw, nh;
    if (keepArea) {
        // With s as the common factor, the area stays and only the shape changes: 200 by 200 at
        // 4:1 gives s = 100 and so 400 by 100.
        const float s = std::sqrt(w * h / (widthRatio * heightRatio));
        nw = widthRatio * s;
        nh = heightRatio * s;
    } else if (widthRatio / heightRatio > w / h) {
        // The wanted shape is wider than the rectangle, so the height stays and the width grows:
        // 100 by 100 at 3:2 becomes 150 by 100. In the other case the height grows, so this step
        // never shrinks a side.
        nw = h * widthRatio / heightRatio;
        nh = h;
    } else {
        nw = w;
        nh = w * heightRatio / widthRatio;
    }
    const Size image = ImageSize();
    const float maxW = float(image.width), maxH = float(image.height);
    // Both sides are scaled by one factor to keep the ratio. In a 300 by 200 picture, 450 by 300
    // shrinks by 2/3 to 300 by 200. The height is tested after the width's cut, so a second cut
    // comes only if it is still too tall.
    if (nw > maxW) {
        const float k = maxW / nw;
        nw *= k;
        nh *= k;
    }
    if (nh > maxH) {
        const float k = maxH / nh;
        nw *= k;
        nh *= k;
    }
    // One pixel is the least even where it breaks the ratio, as with a picture of size zero, which
    // scales both sides to 0.
    nw = std::max(nw, 1.0f);
    nh = std::max(nh, 1.0f);
    // Catches results too large for a float. An infinite side times the factor 0 is NaN, and
    // std::max hands a NaN first argument through, so it arrives here and the rectangle stays as
    // it was.
    if (!(std::isfinite(nw) && std::isfinite(nh)))
        return rect;
    // The origin moves back by the fixed point's share of the growth. With x 10, width 100 and a
    // fixed x of 1, growing to 150 puts x at -40, and the right edge stays at 110.
    const double dw = double(nw) - w, dh = double(nh) - h;
    return MakeRect(rect.origin.x - fixedPoint.x * dw, rect.origin.y - fixedPoint.y * dh, nw, nh);
}

Rect CropPageToolLogic::moveToImageRect(Rect rect) const
{
    // Shifts without resizing. At x 750 and width 100 in a picture 800 wide, the rectangle
    // overhangs by 50 and goes to 700. The left and top limits come last, so one larger than the
    // picture starts at 0 and still overhangs.
    const Size s = ImageSize();
    if (rect.MaxX() > s.width)
        rect.origin.x -= rect.MaxX() - s.width;
    if (rect.MaxY() > s.height)
        rect.origin.y -= rect.MaxY() - s.height;
    rect.origin.x = std::max(rect.origin.x, 0.0);
    rect.origin.y = std::max(rect.origin.y, 0.0);
    return rect;
}

Point CropPageToolLogic::clampToImage(Point p) const
{
    const Size s = ImageSize();
    return Point{std::clamp(p.x, 0.0, s.width), std::clamp(p.y, 0.0, s.height)};
}

void CropPageToolLogic::mouseDownFromView(QorToolView& view, QorToolViewPointPair pair)
{
    // Drops the observer of an earlier drag whose mouse-up did not arrive.
    EndGrab();
    handleMouseDownFromView(view, pair);
    if (!m_hitHandle)
        return;
    // The drag runs on the view's events; a window that goes away mid-drag lets go.
    if (auto window = view.GetWindow()) {
        // The observer holds a weak pointer, so waiting for the window to close does not keep this
        // object alive.
        std::weak_ptr<CropPageToolLogic> weak = std::static_pointer_cast<CropPageToolLogic>(weak_from_this().lock());
        m_windowClosing = Foundation::NotificationCenter::Default().AddObserver(
            AppKit::kWindowWillCloseNotification, window, [weak](const Foundation::Notification&) {
                if (auto self = weak.lock())
                    self->EndGrab();
            });
    }
}

void CropPageToolLogic::mouseDraggedFromView(QorToolView& view, QorToolViewPointPair pair)
{
    handleMouseDraggedFromView(view, pair);
}

void CropPageToolLogic::mouseUpFromView(QorToolView&, QorToolViewPointPair) { EndGrab(); }

void CropPageToolLogic::EndGrab()
{
    // With no handle held, later drag events are ignored. The observer goes too, as it is needed
    // only during a drag.
    m_hitHandle.reset();
    m_windowClosing.Cancel();
}

void CropPageToolLogic::handleMouseDownFromView(QorToolView&, QorToolViewPointPair pair)
{
    m_hitHandle.reset();
    const Size s = ImageSize();
    // Stored in picture coordinates, while the areas below are tested with the centred point they
    // are built from.
    m_ptLastMouse = Point{pair.fromCentre.x + s.width / 2, pair.fromCentre.y + s.height / 2};
    for (const CropHandle& h : rectsForHandles())
        if (Foundation::Contains(h.rect, pair.fromCentre)) {
            // The first match wins, so the order in rectsForHandles settles overlaps. A click
            // outside them all leaves no handle, and the drag that follows does nothing.
            m_hitHandle = h.handle;
            return;
        }
}

void CropPageToolLogic::handleMouseDraggedFromView(QorToolView& view, QorToolViewPointPair pair)
{
    if (!m_hitHandle)
        return;
    const Size s = ImageSize();
    // Drags work in whole pixels. A point that is not finite is dropped before it can reach the
    // stored state.
    const double X = std::round(pair.fromCentre.x + s.width / 2), Y = std::round(pair.fromCentre.y + s.height / 2);
    if (!(std::isfinite(X) && std::isfinite(Y)))
        return;
    const ECropHandle handle = *m_hitHandle;
    auto d = delegate();
    if (IsPerspectiveHandle(handle)) {
        // A corner may go anywhere in the picture, independent of the other three, and this branch
        // leaves the mode alone.
        m_cropRotateState.m_perspectivePoints[size_t(handle - eCropHandlePerspective0)] = clampToImage(Point{X, Y});
        if (d)
            d->updatePerspective();
        Changed(view);
    } else {
        // Every new side is kept at least a pixel from the opposite one.
        const Rect c = UsableCropRect(m_cropRotateState.m_cropRect);
        const double x0 = c.MinX(), y0 = c.MinY(), x1 = c.MaxX(), y1 = c.MaxY();
        // For a crop from 100 to 300 in a picture 800 wide, the left side dragged to 350 stops at
        // 299 and to -5 at 0. The right side dragged to 50 stops at 101, and to 900 at 800.
        const double left = X < 0 ? 0 : std::min(X, x1 - 1), top = Y < 0 ? 0 : std::min(Y, y1 - 1);
        const double right = X < x0 + 1 ? x0 + 1 : X > s.width ? s.width : X;
        const double bottom = Y < y0 + 1 ? y0 + 1 : Y > s.height ? s.height : Y;
        double l = x0, t = y0, r = x1, b = y1;
        // Corner handles take two of the new sides and edge handles one. The move handle falls to
        // the default and is worked out below.
        switch (handle) {
        case eCropHandleTopLeft: l = left, t = top; break;
        case eCropHandleTopRight: t = top, r = right; break;
        case eCropHandleBottomLeft: l = left, b = bottom; break;
        case eCropHandleBottomRight: r = right, b = bottom; break;
        case eCropHandleLeft: l = left; break;
        case eCropHandleTop: t = top; break;
        case eCropHandleRight: r = right; break;
        case eCropHandleBottom: b = bottom; break;
        default: break;
        }
        Rect next = MakeRect(l, t, r - l, b - t);
        // Moving adds the mouse's step since the last event and keeps the size; the picture's edge
        // stops the rectangle instead of cutting it.
        if (handle == eCropHandleMove)
            next = moveToImageRect(MakeRect(x0 + X - m_ptLastMouse.x, y0 + Y - m_ptLastMouse.y, c.size.width, c.size.height));
        m_cropRotateState.m_mode = eCropRotateModeManual;
        // The comparison selects the eight resizing handles, which must come first in the
        // enumeration because they also index kDragRules. A move keeps its size and needs no ratio
        // step.
        if (handle <= eCropHandleBottom && d && d->cropToFixedOrientation()) {
            const auto [rw, rh] = d->cropRatioWH();
            const DragRule& rule = kDragRules[handle];
            // At 1:1, a crop at (100, 100) whose bottom right corner is dragged to (400, 350) is
            // first 300 by 250, then 300 by 300 with the top left held. The shift that follows may
            // move the held point if the growth crosses the picture's edge.
            next = moveToImageRect(makeCropProportional(next, rule.keepArea, rw, rh, rule.fixedPoint));
        }
        // Stored before the delegate is told, so that it finds the new rectangle when it reads the
        // state.
        m_cropRotateState.m_cropRect = next;
        if (d)
            d->updateCrop();
        Changed(view);
    }
    // The last point follows the mouse even while the edge holds the rectangle back. When the
    // mouse turns round, the rectangle moves with it at once.
    m_ptLastMouse = Point{X, Y};
}

void CropPageToolLogic::Changed(QorToolView& view)
{
    // The cursor areas are built from the handles, so they have to be renewed along with the
    // drawing or the old cursors would stay behind.
    view.invalidateCursorRects();
    view.SetNeedsDisplay(true);
}

std::shared_ptr<AppKit::Cursor> CropPageToolLogic::cursorForHandle(ECropHandle handle)
{
    switch (handle) {
    case eCropHandleTopLeft:
    case eCropHandleBottomRight:
    case eCropHandlePerspective0:
    case eCropHandlePerspective2: {
        // Created on first use and then shared by later calls. Corners 0 and 2 use it whatever
        // their present position, since the choice goes by the handle and not by where it was
        // dragged.
        static const auto cursor = QorLibraryCursor(kCursorTopLeft2BottomRight, kDiagonalCursorHotSpot);
        return cursor;
    }
    case eCropHandleTopRight:
    case eCropHandleBottomLeft:
    case eCropHandlePerspective1:
    case eCropHandlePerspective3: {
        static const auto cursor = QorLibraryCursor(kCursorTopRight2BottomLeft, kDiagonalCursorHotSpot);
        return cursor;
    }
    case eCropHandleLeft:
    case eCropHandleRight: return AppKit::Cursor::ResizeLeftRight();
    case eCropHandleTop:
    case eCropHandleBottom: return AppKit::Cursor::ResizeUpDown();
    case eCropHandleMove: return AppKit::Cursor::OpenHand();
    }
    return AppKit::Cursor::Arrow();
}

void CropPageToolLogic::resetCursorRectsFromView(QorToolView& view)
{
    const auto handles = rectsForHandles();
    const Rect visible = view.VisibleRect();
    // Where areas overlap the window shows the cursor of the rectangle added last: added
    // from the end, the handle a mouse-down would grab shows its cursor.
    for (auto h = handles.rbegin(); h != handles.rend(); ++h) {
        // Only the visible part of an area gets a cursor; one scrolled out of sight is left out.
        const Rect r = Foundation::Intersection(view.adjustedRectForAddCursorRect(h->rect, true), visible);
        if (!Foundation::IsEmpty(r))
            view.AddCursorRect(r, cursorForHandle(h->handle));
    }
}

void CropPageToolLogic::drawRectFromView(QorToolView&, int layer, Rect)
{
    auto context = Graphics::GraphicsContext::CurrentContext();
    // Drawing happens in layer 1 alone, and needs a current graphics context.
    if (layer != 1 || !context)
        return;
    const double z = ZoomScale();
    context->SaveState();
    const auto handles = rectsForHandles();
    for (const CropHandle& h : handles) {
        // Edge strips and the move area can be grabbed but are not drawn.
        if (h.kind != eCropHandleKindCorner && h.kind != eCropHandleKindPerspective)
            continue;
        auto path = Graphics::BezierPath::WithRect(h.rect.origin.x, h.rect.origin.y, h.rect.size.width, h.rect.size.height);
        // Line widths and dashes are divided by the zoom like the handles, so they look equally
        // thick at every scale.
        path.SetLineWidth(kHandleLineWidth / z);
        context->Fill(path, h.kind == eCropHandleKindCorner ? kCornerFill : kPerspectiveFill);
        context->Stroke(path, kHandleOutline);
    }
    const Size s = ImageSize();
    auto d = delegate();
    const bool rectangular = !d || d->rectangularSelection();
    Graphics::BezierPath outline;
    if (rectangular) {
        // Standardized as in rectsForHandles, so the outline runs through the handles even when a
        // stored side is negative.
        const Rect c = Standardized(m_cropRotateState.m_cropRect);
        outline = Graphics::BezierPath::WithRect(c.origin.x - s.width / 2, c.origin.y - s.height / 2, c.size.width,
                                                 c.size.height);
    } else {
        const auto& corners = m_cropRotateState.m_perspectivePoints;
        outline.MoveToPoint({corners[0].x - s.width / 2, corners[0].y - s.height / 2});
        for (size_t i = 1; i < corners.size(); ++i)
            outline.LineToPoint({corners[i].x - s.width / 2, corners[i].y - s.height / 2});
        outline.ClosePath();
    }
    outline.SetLineDash({kDashOn / z, kDashOff / z}, 0);
    outline.SetLineWidth(kOutlineOuterWidth / z);
    // The outline is stroked twice, first in the pale under-colour and then in its own colour on
    // top. Swapping the two would let the pale stroke cover the coloured one.
    context->Stroke(outline, kOutlineUnder);
    outline.SetLineWidth(kOutlineInnerWidth / z);
    context->Stroke(outline, rectangular ? kRectangleOutline : kPerspectiveOutline);
    context->RestoreState();
}
