/*
 * Gathers clicked points into a run of new stitches and hands them to the Document in one call.
 * The first press asks the Document for the stitch to insert after, the stitch that follows it and
 * the thread; later presses append to the shared point list. A double click, Return or leaving the
 * tool ends the run through applyPoints, which also empties the list. An empty list therefore
 * means the next press is a first one. Changes to the list are paired with invalidation of the
 * areas that drawRect paints on the tool feedback layer.
 */
#include "Apps/Modify/Tools/InsertDelete/InsertStitchesTool.h"

#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/Tools/AllTools/AllTools.h"
#include "Platform/AppKit/Application.h"

#include <cmath>

namespace Modify {

using namespace QorPlatform;
using Foundation::Point;
using Foundation::Rect;
using Foundation::Value;

namespace {

Rect InsertStitchesBounds(const QorPlatform::Graphics::BezierPath& path)
{
    const auto b = path.Bounds();
    return {{b.x, b.y}, {b.width, b.height}};
}

// An infinite or NaN coordinate would spread into the paths, the repaint areas and the inserted
// stitches, so mouseDown drops such a press.
bool InsertStitchesFinite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

void InsertStitchesTool::Describe(Foundation::ClassBuilder<InsertStitchesTool>& c)
{
    c.Method("toolName", [](InsertStitchesTool& t, const Value&) { return t.toolName(); })
        .Method("mouseDown:",
                [](InsertStitchesTool& t, const Value& v) {
                    if (auto e = EventOf(v))
                        t.mouseDown(e->event);
                })
        .Method("keyDown:",
                [](InsertStitchesTool& t, const Value& v) {
                    auto e = EventOf(v);
                    return e && t.keyDown(e->event);
                })
        .Method("onSetCursor:",
                [](InsertStitchesTool& t, const Value&) {
                    t.safeSetCursor("insert");
                    return false;
                })
        .Method("drawRect:forLayer:", [](InsertStitchesTool& t, const Value& v) {
            auto request = std::dynamic_pointer_cast<ToolDrawRequest>(v.AsObject());
            if (request && request->context)
                t.drawRect(request->rect, request->layer, *request->context);
        });
}

InsertStitchesTool::InsertStitchesTool() : _pImpl(std::make_unique<InsertStitchesToolImpl>()) {}

InsertStitchesTool::~InsertStitchesTool() = default;

// Clears a lone first point too, which resignTool leaves in the list because it applies nothing
// below 2 points.
void InsertStitchesTool::assignTool() { _pImpl->points.clear(); }

void InsertStitchesTool::resignTool()
{
    invalidateLine();
    // Switching tools keeps the clicked stitches.
    if (_pImpl->points.size() >= 2)
        applyPoints();
}

void InsertStitchesTool::mouseDown(const AppKit::Event& e)
{
    // The first press of a double click has come through here with a count of 1 and added its
    // point, so the second press just finishes. Appending again would put two stitches in the same
    // place.
    if (e.clickCount >= 2) {
        applyPoints();
        return;
    }
    auto cp = connectionPoint();
    auto doc = std::dynamic_pointer_cast<Document>(cp);
    const auto scale = usableViewScale();
    if (!doc || !scale)
        return;
    const Point p = cp->eventPointToCoordinate(e);
    if (!InsertStitchesFinite(p))
        return;
    auto& impl = *_pImpl;
    // With a run under way the press needs no search: its exact position becomes the next stitch,
    // however far it is from the design.
    if (!impl.points.empty()) {
        impl.points.push_back(p);
        invalidateAppended();
        return;
    }
    invalidateLine();
    // Kept as clicked, not moved to the found stitch, because applyPoints passes it to the
    // Document along with the two ends of the segment.
    impl.startPoint = p;
    Point at, next;
    QorSoftware::Qh4::CEmbThread thread;
    // Dividing by the scale keeps the reach the same on screen: at a scale of 2, 30 pixels become
    // 15 design units. On failure the list stays empty, so the user can simply click again.
    if (!doc->getInsertStitchesStartPoint(p, kInsertStitchesTolerance / *scale, at, next, thread)) {
        AppKit::Application::Shared()->Beep();
        return;
    }
    impl.points.push_back(at);
    impl.nextPoint = next;
    impl.thread = std::move(thread);
    invalidateLine();
}

bool InsertStitchesTool::keyDown(const AppKit::Event& e)
{
    // Return counts as handled even when there is nothing to insert; other keys are reported as
    // not handled.
    if (e.keyCode != kReturnKeyCode)
        return false;
    applyPoints();
    return true;
}

void InsertStitchesTool::applyPoints()
{
    // Must run while the points are still there, since the areas to repaint are worked out from
    // them.
    invalidateLine();
    auto& impl = *_pImpl;
    // Point 0 is the existing stitch the run starts from, so at least one more is needed. Points
    // {A, B, C} insert B and C after A.
    if (impl.points.size() >= 2) {
        if (auto doc = std::dynamic_pointer_cast<Document>(connectionPoint())) {
            // The segment whose line was shown, found again exactly: the first click's
            // position at the present zoom could reach another stitch.
            const std::vector<Point> added(impl.points.begin() + 1, impl.points.end());
            doc->insertStitchesAfterSegment(impl.points.front(), impl.nextPoint, impl.startPoint, added);
        }
    }
    // Runs also when nothing was inserted, so a double click that placed just the starting stitch
    // drops it and the next press starts afresh.
    impl.points.clear();
    invalidateLine();
}

std::optional<std::pair<QorPlatform::Graphics::BezierPath, QorPlatform::Graphics::BezierPath>> InsertStitchesTool::makePathsForLine() const
{
    const auto& impl = *_pImpl;
    const auto scale = usableViewScale();
    if (impl.points.size() < 2 || !scale)
        return std::nullopt;
    // Path widths are in design units, so the zoom is divided out to keep the line equally thick
    // on screen.
    const double width = kInsertStitchesLineWidth / *scale;
    QorPlatform::Graphics::BezierPath line;
    line.SetLineWidth(width);
    // A bevel keeps sharp reversals between stitches from growing long mitre spikes, which would
    // reach outside the invalidated bounds.
    line.SetLineJoin(QorPlatform::Graphics::LineJoin::Bevel);
    line.MoveToPoint({impl.points.front().x, impl.points.front().y});
    for (size_t i = 1; i < impl.points.size(); ++i)
        line.LineToPoint({impl.points[i].x, impl.points[i].y});
    QorPlatform::Graphics::BezierPath follow;
    follow.SetLineWidth(width);
    follow.MoveToPoint({impl.points.back().x, impl.points.back().y});
    follow.LineToPoint({impl.nextPoint.x, impl.nextPoint.y});
    return std::make_pair(std::move(line), std::move(follow));
}

Rect InsertStitchesTool::rectForHandleWithPoint(Point p) const
{
    const auto scale = usableViewScale();
    if (!scale)
        return {};
    // At a scale of 2 the half side is 8 / 2 / 2 = 2, giving a 4-unit square that covers 8 pixels
    // on screen.
    const double half = kInsertStitchesHandleSide / 2 / *scale;
    return {{p.x - half, p.y - half}, {2 * half, 2 * half}};
}

void InsertStitchesTool::invalidateLine() const
{
    const auto& impl = *_pImpl;
    if (const auto paths = makePathsForLine()) {
        setNeedsDisplayInDesignRect(InsertStitchesBounds(paths->first), kInsertStitchesLineWidth);
        setNeedsDisplayInDesignRect(InsertStitchesBounds(paths->second), kInsertStitchesLineWidth);
    }
    // With a single point there are no paths yet, but drawRect already shows its handle and that
    // of the following stitch, so those are still invalidated below.
    if (impl.points.empty())
        return;
    for (const Point& p : impl.points)
        setNeedsDisplayInDesignRect(rectForHandleWithPoint(p), 3);
    setNeedsDisplayInDesignRect(rectForHandleWithPoint(impl.nextPoint), 3);
}

void InsertStitchesTool::invalidateAppended() const
{
    const auto& impl = *_pImpl;
    // Needs at least 2 points, or n - 2 would wrap round. mouseDown meets this by calling it right
    // after appending to a list that was not empty.
    const size_t n = impl.points.size();
    auto span = [](Point a, Point b) {
        return Rect{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::fabs(a.x - b.x), std::fabs(a.y - b.y)}};
    };
    const Point last = impl.points[n - 1], before = impl.points[n - 2];
    // The old follow-on line, the new stitch and the new follow-on line, and their handles.
    setNeedsDisplayInDesignRect(span(before, impl.nextPoint), kInsertStitchesLineWidth);
    setNeedsDisplayInDesignRect(span(before, last), kInsertStitchesLineWidth);
    setNeedsDisplayInDesignRect(span(last, impl.nextPoint), kInsertStitchesLineWidth);
    for (const Point& p : {before, last, impl.nextPoint})
        setNeedsDisplayInDesignRect(rectForHandleWithPoint(p), 3);
}

QorPlatform::Graphics::Color InsertStitchesTool::LineColour(const QorSoftware::Qh4::CEmbThread& thread)
{
    // Red is in the lowest byte, then green, then blue. A thread without colours is drawn black.
    const uint32_t rgb = thread.colours.empty() ? 0 : thread.colours.front().rgb;
    int r = int(rgb & 0xFF), g = int((rgb >> 8) & 0xFF), b = int((rgb >> 16) & 0xFF);
    const int sum = r + g + b;
    // White sums to 765, averages 255 and becomes 160 in each channel; yellow (255, 255, 0)
    // averages 170 and becomes (240, 240, 0). The average is at least 161 here, so channels can
    // only shrink and the division is never by zero.
    if (sum > 482) {
        const int average = sum / 3;
        r = r * 160 / average;
        g = g * 160 / average;
        b = b * 160 / average;
    }
    return QorPlatform::Graphics::Color{r / 255.0, g / 255.0, b / 255.0, 1.0};
}

void InsertStitchesTool::drawRect(Rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context)
{
    const auto scale = usableViewScale();
    const auto& impl = *_pImpl;
    if (layer != kLayerToolFeedback || !scale || impl.points.empty())
        return;
    const QorPlatform::Graphics::Color colour = LineColour(impl.thread);
    const double width = kInsertStitchesLineWidth / *scale;
    const QorPlatform::Graphics::Color white{1, 1, 1, 1};
    auto handle = [&](Point p, double alpha) {
        const Rect r = rectForHandleWithPoint(p);
        DrawEdgedLine(context, QorPlatform::Graphics::BezierPath::WithRect(r.origin.x, r.origin.y, r.size.width, r.size.height), width,
                      width * 1.8, QorPlatform::Graphics::Color{0, 0, 0, alpha}, QorPlatform::Graphics::Color{1, 1, 1, alpha});
    };
    // Handles of the new run are opaque. The following stitch already exists, so its handle and
    // the line leading to it are drawn at 0.4 alpha.
    for (const Point& p : impl.points)
        handle(p, 1.0);
    handle(impl.nextPoint, 0.4);
    if (const auto paths = makePathsForLine()) {
        DrawEdgedLine(context, paths->first, width, width * 1.8, colour, white);
        QorPlatform::Graphics::Color faded = colour;
        faded.alpha = 0.4;
        DrawEdgedLine(context, paths->second, width, width * 1.8, faded, QorPlatform::Graphics::Color{1, 1, 1, 0.4});
    }
}

} // namespace Modify
