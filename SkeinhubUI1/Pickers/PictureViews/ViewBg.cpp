/*
 * Lets the user mark a distance on a picture by dragging the ends of an arrow. A new picture first
 * puts both ends on the middle line of the visible area and sets a flag; the next draw then places
 * them at the left and right sides of the document and clears the flag. No grabbed end is
 * remembered: each drag event moves whichever end is nearer, puts the two back in order and then
 * tells the handler.
 */
#include "SkeinhubUI1/Pickers/PictureViews/ViewBg.h"

#include "GeometryDrawing/MeasurementArrow.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;

namespace {

// Whole-number distance along one axis; no number or a huge one counts as far away.
double WholeDistance(double a, double b)
{
    const double d = std::trunc(a - b);
    return std::isfinite(d) ? std::fabs(d) : HUGE_VAL;
}

} // namespace

void ViewBg::AwakeFromLayout()
{
    QorPictureZoomView::AwakeFromLayout();
    m_moving = m_resetPoints = false;
    // MouseMoved sets the cursor, so the window has to deliver moves made without a button held.
    if (auto window = GetWindow())
        window->SetAcceptsMouseMovedEvents(true);
}

void ViewBg::setImageInput(const std::shared_ptr<Image>& picture)
{
    if (!picture)
        return;
    m_picture = picture;
    // The picture at its own pixel size, as a measure on it is meant.
    SetPicture(picture, 0, 1048576);
    const Rect visible = VisibleRect();
    const double y = visible.origin.y + visible.size.height / 2;
    m_left = Point{visible.origin.x, y};
    m_right = Point{visible.origin.x + visible.size.width, y};
    m_resetPoints = true;
}

double ViewBg::arrowLength() const
{
    const Size b = Bounds().size;
    // Bounds of 1000 x 600 give 1000 / 25 = 40; bounds of 400 x 300 would give 16 and get the
    // minimum of 20.
    return std::max(std::max(b.width, b.height) / kArrowLengthDivisor, kMinimumArrowLength);
}

bool ViewBg::LeftIsNearer(Point mouse, Point left, Point right)
{
    // With the mouse at x 10, the left end at 2.5 and the right at 17.9, all on one height, both
    // sums are 7, and a tie picks the right end.
    const double toLeft = WholeDistance(mouse.x, left.x) + WholeDistance(mouse.y, left.y);
    const double toRight = WholeDistance(mouse.x, right.x) + WholeDistance(mouse.y, right.y);
    return toLeft < toRight;
}

// An end's y travels with its x. The setters don't order the ends, so a press-and-release does it
// too.
void ViewBg::OrderEnds()
{
    if (m_right.x < m_left.x)
        std::swap(m_left, m_right);
}

void ViewBg::MouseDown(const AppKit::Event&) { m_moving = true; }

void ViewBg::MouseDragged(const AppKit::Event& e)
{
    if (!m_moving)
        return;
    const Point p = PicturePoint(e);
    // A point that is not finite would stay in an end and spoil later distances.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    (LeftIsNearer(p, m_left, m_right) ? m_left : m_right) = p;
    // An end pulled past the other changes its name here, and the drag goes on with it as the
    // nearer one. The handler runs afterwards and so reads ordered ends.
    OrderEnds();
    SetNeedsDisplay(true);
    if (m_endsMoved)
        m_endsMoved();
}

void ViewBg::MouseUp(const AppKit::Event&)
{
    m_moving = false;
    OrderEnds();
}

void ViewBg::MouseMoved(const AppKit::Event& e)
{
    const Point p = PicturePoint(e);
    // The reach only decides the cursor; a drag may start at any distance from the ends.
    const double reach = arrowLength();
    const auto within = [&](Point end) { return float(std::hypot(p.x - end.x, p.y - end.y)) <= float(reach); };
    SetMainCursor(within(m_left) || within(m_right) ? AppKit::Cursor::PointingHand() : AppKit::Cursor::Arrow());
}

void ViewBg::DrawRect(const Rect&, Graphics::GraphicsContext& context)
{
    if (!photoInput())
        return;
    context.SaveState();
    if (m_resetPoints) {
        // A document 800 wide puts the ends at (-400, 0) and (400, 0), replacing what was set
        // since the picture arrived.
        const Size d = DocumentSize();
        m_left = Point{-d.width / 2, 0};
        m_right = Point{d.width / 2, 0};
        m_resetPoints = false;
    }
    DrawPicture(context);
    QorSoftware::EmbroideryEditing::QORMeasurementArrow().DrawArrow(context, Graphics::PointD{m_left.x, m_left.y},
                                                                   Graphics::PointD{m_right.x, m_right.y}, CurrentZoom());
    context.RestoreState();
}
