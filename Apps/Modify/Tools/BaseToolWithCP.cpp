/*
 * Gives the tools their shared helpers for reaching the document: pointer events made on demand,
 * large command markers, cursors and redraw requests. Each helper locks the weak connection point
 * for itself and does nothing, or returns an empty result, when the document is gone or has no
 * usable view or scale. Marker drawing and marker invalidation share the same rectangle and the
 * same walk over visible commands, so what is invalidated covers what is drawn. Rectangles are in
 * design units until they are converted for the view.
 */
#include "Apps/Modify/Tools/BaseToolWithCP.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/Tools/AllTools/AllTools.h"
#include "Apps/Modify/Tools/Drawing/CommandMarkerImages.h"
#include "SkeinhubUI1/Core/SafeSetCursor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace Modify {

using namespace QorPlatform;

void BaseToolWithCP::Describe(Foundation::ClassBuilder<BaseToolWithCP>& c)
{
    c.Method("assignTool", [](BaseToolWithCP& t, const Foundation::Value&) { t.assignTool(); })
        .Method("resignTool", [](BaseToolWithCP& t, const Foundation::Value&) { t.resignTool(); })
        .Method("connectionPoint", [](BaseToolWithCP& t, const Foundation::Value&) { return t.connectionPoint() != nullptr; });
}

AppKit::Event BaseToolWithCP::makeFakeEventWithEvent(const AppKit::Event& e, const BaseToolDivivirionPoint& cp,
                                                     AppKit::EventType type)
{
    AppKit::Event fake;
    fake.type = type;
    fake.modifierFlags = e.modifierFlags;
    fake.timestamp = e.timestamp;
    fake.window = e.window;
    fake.clickCount = 0;
    auto view = cp.cpView();
    auto window = view ? view->GetWindow() : nullptr;
    // Without a window the location keeps its default value. The given event's window is kept
    // while it is alive; the view's window only fills the gap.
    if (window) {
        fake.locationInWindow = AppKit::Application::Shared()->PointerLocationInWindow(*window);
        if (!fake.window.lock())
            fake.window = window;
    }
    return fake;
}

Foundation::Rect BaseToolWithCP::bigCmdRect() const
{
    auto cp = connectionPoint();
    const double scale = cp ? double(cp->cpViewScale()) : 0;
    // Written as a negation so that NaN is rejected together with zero and negative scales.
    if (!(scale > 0) || !std::isfinite(scale))
        return {};
    // Dividing by the scale keeps the marker the same size on screen at any zoom: at scale 2 the
    // side is 10 design units, from -5 to 5, and at scale 0.5 it is 40.
    const double side = 20 / scale;
    return {{-side / 2, -side / 2}, {side, side}};
}

namespace {

// Calls f(command) for the visible command stitches (types 1 to 4) of the active design
// when it is an ordinary one, from the design's index of commands (the draw range picks
// a slice of it).
template <class F>
void ForEachVisibleCommand(const std::shared_ptr<BaseToolDivivirionPoint>& cp, F&& f)
{
    // Only a Document has the design list, so another kind of connection point yields no commands.
    auto doc = std::dynamic_pointer_cast<Document>(cp);
    if (!doc)
        return;
    const auto entry = doc->designList().ActiveEntry();
    if (!entry || !entry->HasSubDesign() || entry->Type() != QorSoftware::Qh4::EmbSubDesignType::Embroidery)
        return;
    const auto& design = *entry->zudizoRuzodeDesign;
    const auto range = design.drawRange;
    const auto& on = design.colourVisibility;
    const auto& commands = entry->commandPositions();
    // The binary search needs the commands sorted by index. Both ends of the range count: with a
    // range of 100 to 200 and commands at 40, 100, 150 and 230, those at 100 and 150 are visited.
    auto it = std::lower_bound(commands.begin(), commands.end(), range.first,
                               [](const CommandPosition& c, uint32_t first) { return c.index < first; });
    for (; it != commands.end() && it->index <= range.second; ++it)
        if (it->block < on.size() && on[it->block])
            f(*it);
}

Foundation::Rect MovedTo(Foundation::Rect r, QorSoftware::CommonTypes::PointI p)
{
    r.origin.x += p.x;
    r.origin.y += p.y;
    return r;
}

// The marker's rectangle sized to whole device pixels when the transform only scales
// (and moves): placed on whole device pixels, the picture is then copied rather than
// resampled, and crisp.
Graphics::RectF MarkerOnDevicePixels(Foundation::Rect r, const Graphics::AffineMatrix& m)
{
    Graphics::RectF f{r.origin.x, r.origin.y, r.size.width, r.size.height};
    // Under rotation or skew the rectangle has no upright device box to round, and a zero scale
    // could not be divided out below, so it is returned unchanged.
    if (m.b != 0 || m.c != 0 || m.a == 0 || m.d == 0)
        return f;
    // The smaller of the two transformed edges is the device origin even when an axis is flipped.
    // With a = 1.5, tx = 0, x = -7 and width 14, the edge at -10.5 rounds to -11 and the width is
    // 21 pixels.
    const double x0 = std::round(std::min(m.a * f.x, m.a * (f.x + f.width)) + m.tx);
    const double y0 = std::round(std::min(m.d * f.y, m.d * (f.y + f.height)) + m.ty);
    const double w = std::round(std::abs(m.a) * f.width), h = std::round(std::abs(m.d) * f.height);
    // A marker that rounds to no pixels at all would vanish, so the unrounded rectangle is used
    // instead.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !(w > 0) || !(h > 0))
        return f;
    // Back to user space: the corner nearest the device origin is x0, y0.
    const double ux = (x0 - m.tx) / m.a, uy = (y0 - m.ty) / m.d;
    f.width = w / std::abs(m.a);
    f.height = h / std::abs(m.d);
    // On a flipped axis the device origin is the far edge in user space. With d = -2, ty = 0, y =
    // -5 and height 10, y0 is -10 and uy is 5, so y becomes 5 - 10 = -5 again.
    f.x = m.a > 0 ? ux : ux - f.width;
    f.y = m.d > 0 ? uy : uy - f.height;
    return f;
}

} // namespace

void BaseToolWithCP::drawBigCommandsInRect(Foundation::Rect rect, int32_t layer, Graphics::GraphicsContext& context,
                                           bool includeColours, bool includeTrims, bool includeAppliques) const
{
    if (layer != kLayerToolFeedback)
        return;
    const auto marker = bigCmdRect();
    if (marker.size.width <= 0)
        return;
    // Indexed by command type; type 0 is a filler so that types 1 to 4 can be used directly.
    const bool wanted[] = {false, includeColours, true, includeTrims, includeAppliques};
    const bool cull = rect.size.width > 0 && rect.size.height > 0;
    // Looked up once a draw; a missing picture draws no marker. Each picture is one stamp
    // around the command's point, drawn once and copied to every marker.
    context.SaveState();
    const auto transform = context.CurrentTransform();
    // The translation is dropped because the stamp is laid out around its command's point, and the
    // point itself is supplied by each place.
    const Graphics::AffineMatrix turnAndScale{transform.a, transform.b, transform.c, transform.d, 0, 0};
    std::vector<Graphics::Stamp> stamps;
    constexpr uint32_t kNoStamp = UINT32_MAX;
    // An unwanted type and a type whose picture is missing both stay at kNoStamp, so the loop over
    // commands has one test for both.
    uint32_t stampOf[5] = {kNoStamp, kNoStamp, kNoStamp, kNoStamp, kNoStamp};
    for (int32_t type = 1; type <= 4; ++type) {
        if (!wanted[type])
            continue;
        if (auto picture = CommandMarkerImage(type, true)) {
            stampOf[type] = uint32_t(stamps.size());
            Graphics::Stamp& stamp = stamps.emplace_back();
            stamp.picture = std::move(picture);
            stamp.pictureRect = MarkerOnDevicePixels(marker, turnAndScale);
        }
    }
    std::vector<Graphics::StampPlace> places;
    ForEachVisibleCommand(connectionPoint(), [&](const CommandPosition& s) {
        const uint32_t stamp = stampOf[s.type];
        if (stamp == kNoStamp)
            return;
        // Only what the redrawn area shows (an empty area: everything).
        if (cull && !Foundation::Intersects(MovedTo(marker, s.pt), rect))
            return;
        places.push_back(Graphics::StampPlace{Graphics::PointD{double(s.pt.x), double(s.pt.y)}, stamp});
    });
    context.DrawStamps(stamps, places);
    context.RestoreState();
}

void BaseToolWithCP::setBigCommandsNeedDisplay() const
{
    auto cp = connectionPoint();
    const auto marker = bigCmdRect();
    auto view = cp ? cp->cpView() : nullptr;
    if (!view || marker.size.width <= 0)
        return;
    ForEachVisibleCommand(cp, [&](const CommandPosition& s) {
        view->SetNeedsDisplayInRect(cp->rectToDeviceCoordinates(MovedTo(marker, s.pt)));
    });
}

std::optional<double> BaseToolWithCP::usableViewScale() const
{
    auto cp = connectionPoint();
    const double scale = cp ? double(cp->cpViewScale()) : 0;
    if (!(scale > 0) || !std::isfinite(scale))
        return std::nullopt;
    return scale;
}

void BaseToolWithCP::safeSetCursor(const std::string& name) const
{
    auto cp = connectionPoint();
    if (!cp)
        return;
    // The callback refers to the local cp, so it may be used only until this call returns.
    QorSoftware::ObjC::SafeSetCursorCP(name, [&cp](const std::string& n) { return cp->namedCursor(n); });
}

void BaseToolWithCP::setNeedsDisplayInDesignRect(Foundation::Rect design, double grow) const
{
    auto cp = connectionPoint();
    auto view = cp ? cp->cpView() : nullptr;
    if (!view)
        return;
    Foundation::Rect r = cp->rectToDeviceCoordinates(design);
    // Grown after the conversion, so the margin is in view units whatever the zoom: with grow 3, a
    // rectangle at x 20 and 10 wide becomes x 17 and 16 wide.
    r.origin.x -= grow;
    r.origin.y -= grow;
    r.size.width += 2 * grow;
    r.size.height += 2 * grow;
    if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y) || !std::isfinite(r.size.width) ||
        !std::isfinite(r.size.height))
        return;
    view->SetNeedsDisplayInRect(r);
}

ToolEvent* BaseToolWithCP::EventOf(const Foundation::Value& argument)
{
    // The pointer is borrowed from the box inside the argument and must not outlive it. The cast
    // turns both an empty object and one of another class into null.
    return dynamic_cast<ToolEvent*>(argument.AsObject().get());
}

void DrawEdgedLine(Graphics::GraphicsContext& context, Graphics::BezierPath path, double width, double edgeWidth,
                   Graphics::Color colour, Graphics::Color edgeColour)
{
    path.SetLineWidth(edgeWidth);
    context.Stroke(path, edgeColour);
    path.SetLineWidth(width);
    context.Stroke(path, colour);
}

const Graphics::Color& DrawColours::LastHandleInCurveFill()
{
    static std::once_flag once;
    static Graphics::Color colour;
    std::call_once(once, [] { colour = Graphics::Color{1, 1, 0, 1}; });
    return colour;
}

} // namespace Modify
