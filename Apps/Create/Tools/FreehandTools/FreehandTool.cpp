/*
 * Turns a mouse stroke into a new object in the document. The press asks the derived tool whether
 * it has a target, the drag gathers points in design coordinates, and the release rounds them,
 * fits control points and hands those to the derived tool's usePoints. The stroke lives in
 * m_pointArray, which the preview also reads, and whether it is empty decides which anchors a
 * point may snap to. A refused press leaves m_canMakeLine false, so the drag and release that
 * follow do nothing. The free functions near the end carry the adding itself, by kind for lines
 * and separately for areas.
 */
#include "Apps/Create/Tools/FreehandTools/FreehandTool.h"

#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/ObjectActionNames.h"
#include "Apps/Create/ToolbarEx/ToolProperties.h"
#include "Apps/Create/Tools/ReusableTools/CurveTool.h"
#include "Maths/ControlPointFitting.h"
#include "Maths/CurvePath.h"
#include "Maths/Rounding.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "VodApp/Drawing/GraphicsContext.h"
#include "VodApp/VodListAdd.h"
#include "VodApp/VodListLink.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace QorSoftware::Create {

using namespace QorPlatform;
namespace PG = QorPlatform::Graphics;
using CommonTypes::PointI;

namespace {

// Two pictures serve the last handle: this one when the handle is the end of the list, the next
// one otherwise.
constexpr const char* kLastMarkerAtEnd = "InsertCursors0";
constexpr const char* kLastMarker = "InsertCursorOrange";
constexpr const char* kNextMarker = "InsertCursorBlue";
// Fewer whole-unit points than this make no object.
constexpr size_t kMinimumStrokePoints = 3;

// Drawing sizes are divided by the zoom, so zero, negative and non-finite values are refused
// first.
bool FreehandUsableScale(float scale) { return scale > 0 && std::isfinite(scale); }
bool FreehandFinitePoint(ToolPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The caller must have tested the scale. The marker keeps its size on screen and is centred on the
// point: a picture 16 wide at zoom 2 covers 8 units and starts 4 to the left.
void DrawMarker(PG::GraphicsContext& context, const std::shared_ptr<PG::Image>& picture, const PointI& at, float scale)
{
    if (!picture)
        return;
    const PG::SizeF size = picture->Size();
    const double width = size.width / scale, height = size.height / scale;
    context.DrawImage(*picture, PG::RectF{at.x - width / 2, at.y - height / 2, width, height},
                      PG::CompositingOperation::SourceOver, 1.0);
}

void FreehandBeep() { AppKit::Application::Shared()->Beep(); }

std::span<const PointI> StrokeSpan(const PointI* points, int32_t count)
{
    // A negative count is raised to zero before the cast, which would otherwise make it a huge
    // length. The span doesn't own the points, so the array must outlive it.
    return {points, size_t(std::max(count, 0))};
}
std::span<const int32_t> CornerSpan(const int32_t* corners, int32_t count)
{
    return {corners, size_t(std::max(count, 0))};
}

} // namespace

// Shared by all freehand tools and loaded on first use. A picture that comes back null is not
// looked up again; DrawMarker then draws nothing for it.
const FreehandTool::MarkerPictures& FreehandTool::markerPictures()
{
    static std::once_flag once;
    static MarkerPictures pictures;
    std::call_once(once, [] {
        pictures.last = VodApp::Drawing::NamedPlatformImage(kLastMarker);
        pictures.lastAtEnd = VodApp::Drawing::NamedPlatformImage(kLastMarkerAtEnd);
        pictures.next = VodApp::Drawing::NamedPlatformImage(kNextMarker);
    });
    return pictures;
}

void FreehandTool::drawLastNextMarkersWithDocument(DezudizovDocument& doc, bool wantsLast, bool wantsNext)
{
    const auto& pictures = markerPictures();
    auto context = PG::GraphicsContext::CurrentContext();
    const float scale = doc.cpViewScale();
    if (!context || !FreehandUsableScale(scale))
        return;
    // Either handle may be absent and is then skipped. The last marker is drawn second, so it lies
    // on top where the two overlap.
    const auto handles = VodApp::GetDivivirionHandles(doc.getVodList());
    if (wantsNext && handles.next)
        DrawMarker(*context, pictures.next, *handles.next, scale);
    if (wantsLast && handles.last)
        DrawMarker(*context, handles.lastIsListEnd.value_or(false) ? pictures.lastAtEnd : pictures.last, *handles.last,
                   scale);
}

// Null when the connection point is missing or is not such a document.
std::shared_ptr<DezudizovDocument> FreehandTool::document() const
{
    return std::dynamic_pointer_cast<DezudizovDocument>(connectionPoint());
}

void FreehandTool::setViewNeedsDisplay() { redrawConnectionView(); }

// The rectangle is in view coordinates, not design units.
void FreehandTool::setViewNeedsDisplayInRect(const ToolRect& rect) { redrawConnectionViewInRect(rect); }

// The points are dropped too, so an unfinished stroke is no longer shown once the tool is put
// away.
void FreehandTool::resignTool()
{
    SafeSetCursorCP(connectionPoint().get(), "defaultCursor");
    clearPoints();
}

void FreehandTool::clearPoints()
{
    m_pointArray.clear();
    // The whole view is redrawn because the stroke may have crossed any part of it.
    setViewNeedsDisplay();
}

// Rounds to whole units and drops a point equal to the one before it: (1.2, 3.4), (1.4, 3.1),
// (2.6, 3.0) become (1, 3), (3, 3). A stroke that comes back later to an earlier point keeps it.
std::vector<PointI> FreehandTool::collectPoints(const std::vector<ToolPoint>& stroke)
{
    std::vector<PointI> points;
    points.reserve(stroke.size());
    for (const auto& p : stroke) {
        // Clamping comes before rounding so that a far-off coordinate still fits an int. It does
        // not help with a value that is not a number; addEventPointToArray keeps those out.
        const PointI rounded{Maths::RoundHalfAwayFromZero(std::clamp(p.x, -kStrokeCoordinateLimit, kStrokeCoordinateLimit)),
                             Maths::RoundHalfAwayFromZero(std::clamp(p.y, -kStrokeCoordinateLimit, kStrokeCoordinateLimit))};
        if (points.empty() || points.back() != rounded)
            points.push_back(rounded);
    }
    return points;
}

// Each segment counts its longer side: (0, 0), (3, 4), (3, 10) gives 4 + 6 = 10. Fewer than two
// points give 0. The differences are taken in 64 bits, as two distant ints could overflow.
int64_t FreehandTool::strokeSteps(const std::vector<PointI>& points)
{
    int64_t steps = 0;
    for (size_t i = 1; i < points.size(); ++i)
        steps += std::max(std::abs(int64_t(points[i].x) - points[i - 1].x), std::abs(int64_t(points[i].y) - points[i - 1].y));
    return steps;
}

// The first anchor in the document's order that reaches the point wins, even if a later one is
// nearer. The result is written only on success, and may be null when just the answer is wanted.
bool FreehandTool::anchorTest(ToolPoint point, std::shared_ptr<ToolAnchor>* result)
{
    auto doc = document();
    if (!doc)
        return false;
    const float scale = doc->cpViewScale();
    std::vector<std::shared_ptr<ToolAnchor>> anchors;
    doc->getToolAnchors(anchors);
    const size_t n = m_pointArray.size();
    for (const auto& anchor : anchors) {
        if (!anchor)
            continue;
        if ((anchor->type == ToolAnchor::Connect && !wantsLast()) || (anchor->type == ToolAnchor::Close && !wantsNext()))
            continue;
        // Connect anchors serve the start of a stroke, while no point is stored; Close anchors
        // serve its end, once there are points.
        const bool applies = (anchor->type == ToolAnchor::Connect && n == 0) || (anchor->type == ToolAnchor::Close && n > 0);
        if (!applies)
            continue;
        if (AnchorReaches(*anchor, point, scale)) {
            if (result)
                *result = anchor;
            return true;
        }
    }
    return false;
}

// Takes the anchor's exact position, so that the stroke's end meets it without a gap.
ToolPoint FreehandTool::adjustPointForAnchors(ToolPoint point)
{
    std::shared_ptr<ToolAnchor> anchor;
    if (anchorTest(point, &anchor))
        return {anchor->x, anchor->y};
    return point;
}

void FreehandTool::addEventPointToArray(const ToolEvent& event)
{
    auto cp = connectionPoint();
    if (!cp)
        return;
    ToolPoint p = cp->eventPointToCoordinate(event);
    if (!FreehandFinitePoint(p))
        return;
    // Only the two ends snap; dragged points stay where the mouse was. This must come before the
    // push below, since a press would otherwise find the array filled and look for Close anchors.
    if (event.type == AppKit::EventType::LeftMouseDown || event.type == AppKit::EventType::LeftMouseUp)
        p = adjustPointForAnchors(p);
    m_pointArray.push_back(p);
    // The first point has no predecessor and is paired with itself, which gives a rectangle of no
    // size that the growth below makes paintable.
    const ToolPoint q = m_pointArray.size() >= 2 ? m_pointArray[m_pointArray.size() - 2] : p;
    const ToolRect segment{{std::min(p.x, q.x), std::min(p.y, q.y)}, {std::abs(p.x - q.x), std::abs(p.y - q.y)}};
    // Converted before it is grown, so the margin is the same on screen at every zoom. The size
    // grows by twice the margin because the origin has moved back by one.
    ToolRect view = cp->rectFromDocToViewCoordinates(segment);
    view.origin.x -= kSegmentRepaintGrow, view.origin.y -= kSegmentRepaintGrow;
    view.size.width += 2 * kSegmentRepaintGrow, view.size.height += 2 * kSegmentRepaintGrow;
    setViewNeedsDisplayInRect(view);
}

void FreehandTool::bumpCursorWithEvent(const ToolEvent& event)
{
    auto cp = connectionPoint();
    if (!cp)
        return;
    std::shared_ptr<ToolAnchor> anchor;
    if (anchorTest(cp->eventPointToCoordinate(event), &anchor)) {
        // Set only when it differs from the current cursor. An anchor without a cursor leaves the
        // present one alone.
        if (anchor->cursor && anchor->cursor != AppKit::Cursor::Current())
            anchor->cursor->Set();
        return;
    }
    SafeSetCursorCP(cp.get(), "defaultCursor");
}

void FreehandTool::mouseDown(const ToolEvent& event)
{
    // Asked once per stroke and remembered, so the drag and the release follow the same answer.
    m_canMakeLine = checkCanMakeLine();
    if (!m_canMakeLine) {
        FreehandBeep();
        return;
    }
    // Emptied before the first point is added, which makes that point eligible for Connect
    // anchors.
    m_pointArray.clear();
    addEventPointToArray(event);
}

void FreehandTool::mouseDragged(const ToolEvent& event)
{
    if (!m_canMakeLine)
        return;
    addEventPointToArray(event);
    // The point just added was not snapped; the cursor alone tells the user that a release here
    // would be.
    bumpCursorWithEvent(event);
}

void FreehandTool::mouseUp(const ToolEvent& event)
{
    if (!m_canMakeLine)
        return;
    // Cleared first, so a second release without a new press does nothing.
    m_canMakeLine = false;
    addEventPointToArray(event);
    const auto points = collectPoints(m_pointArray);
    // Measured before the fitting, so an overlong stroke is logged and dropped without that work.
    // A click whose press and release round to one point leaves a single point and makes no
    // object.
    const int64_t steps = strokeSteps(points);
    if (steps > kMaxStrokeSteps)
        Foundation::Log("Freehand: a stroke of %lld unit steps was not used", static_cast<long long>(steps));
    else if (points.size() >= kMinimumStrokePoints) {
        std::vector<PointI> fitted;
        std::vector<int> types;
        Maths::GetControlPointsFromPolyline(points.data(), int(points.size()), fitted, types,
                                            Maths::ReduceControlPointsPrecision::Coarse);
        // The two lists are used in parallel, so the shorter length keeps both from being read
        // past their end.
        const size_t count = std::min(fitted.size(), types.size());
        if (count > 0) {
            const std::vector<int32_t> corners(types.begin(), types.begin() + ptrdiff_t(count));
            usePoints(fitted.data(), corners.data(), int32_t(count));
        }
    }
    // Must precede the cursor update: with the array empty, the cursor shows the Connect anchors
    // where the next stroke could start.
    clearPoints();
    bumpCursorWithEvent(event);
}

void FreehandTool::drawRect(const ToolRect&, int layer)
{
    if (layer != kToolLayer)
        return;
    auto doc = document();
    // The markers are drawn even without a stroke, and before it, so the stroke lies over them.
    if (doc)
        drawLastNextMarkersWithDocument(*doc, wantsLast(), wantsNext());
    auto cp = connectionPoint();
    auto context = PG::GraphicsContext::CurrentContext();
    if (m_pointArray.empty() || !cp || !context)
        return;
    const float s = cp->cpViewScale();
    if (!FreehandUsableScale(s))
        return;
    // Uses the same rounding as the release, but not the fitting, so the finished curve can differ
    // slightly from the preview.
    const auto points = collectPoints(m_pointArray);
    const std::vector<int32_t> corners(points.size(), 1);
    const auto path = Maths::drawCurveToPath(points.data(), corners.data(), int32_t(points.size()), false, false);
    // Both widths are divided by the zoom to stay the same on screen: at zoom 4 they are 0.25 and
    // 0.45 units.
    drawEdgedLine(&path, 1 / s, 1.8f / s, PG::Color{0, 0, 0, 1}, PG::Color{1, 1, 1, 1});
}

// The kind number here must match the one in usePoints, or the press would test one target and the
// release would add to another.
bool FreehandAddEmbossLineTool::checkCanMakeLine() { return ToolHasTargetFor(document().get(), 0); }

void FreehandAddEmbossLineTool::usePoints(const PointI* points, const int32_t* corners, int32_t count)
{
    // The press has already found a target, but the document can still refuse the line, and the
    // beep is then the only sign of it.
    if (!AddLineFromTool(document().get(), 0, points, corners, count))
        FreehandBeep();
}

bool FreehandAddVadadaderLineTool::checkCanMakeLine() { return ToolHasTargetFor(document().get(), 1); }

void FreehandAddVadadaderLineTool::usePoints(const PointI* points, const int32_t* corners, int32_t count)
{
    if (!AddLineFromTool(document().get(), 1, points, corners, count))
        FreehandBeep();
}

bool FreehandAddHoleLineTool::checkCanMakeLine() { return ToolHasTargetFor(document().get(), 2); }

void FreehandAddHoleLineTool::usePoints(const PointI* points, const int32_t* corners, int32_t count)
{
    if (!AddLineFromTool(document().get(), 2, points, corners, count))
        FreehandBeep();
}

// False without a document, so the press beeps instead of starting a stroke.
bool ToolHasTargetFor(DezudizovDocument* doc, int32_t kind)
{
    return doc && doc->objectFor(kind).has_value();
}

bool AddLineFromTool(DezudizovDocument* doc, int32_t kind, const PointI* points, const int32_t* corners, int32_t count)
{
    // A negative count is refused outright here, before the casts to unsigned below; the area
    // functions treat it as zero instead.
    if (!doc || count < 0)
        return false;
    const auto p = StrokeSpan(points, count);
    const auto c = CornerSpan(corners, count);
    // An unknown kind gives false, which the callers report just like a refusal by the document.
    switch (kind) {
    case 0:
        return doc->addEmbossLine(p, c, uint32_t(count));
    case 1:
        return doc->addVadadaderLine(p, c, uint32_t(count));
    case 2:
        return doc->addHole(p, c, uint32_t(count));
    default:
        return false;
    }
}

// Closed is the answer when there are no properties to ask. Otherwise either the fill or the
// applique is enough, and only with both off is the line left open.
bool AreaToolDrawsClosed(const DezudizovDocument* doc)
{
    if (!doc || !doc->toolProperties())
        return true;
    const auto& p = *doc->toolProperties();
    return p.areaFillIsOn() != 0 || p.areaAppliqueIsOn() != 0;
}

// Reports nothing back, so the caller can't tell whether an area was added. A negative count
// becomes zero in the spans and in the count alike, which keeps them in agreement.
void AddAreaFromTool(DezudizovDocument& doc, const PointI* points, const int32_t* corners, int32_t count, bool closed)
{
    const auto override = closed ? VodApp::AddAreaOverrides::ClosedLine : VodApp::AddAreaOverrides::OpenLine;
    doc.addCanArea(StrokeSpan(points, count), CornerSpan(corners, count), uint32_t(std::max(count, 0)), "Area",
                   ActionNames::kAddArea, VodApp::AddCanGrouping::JoinSurrounding, {override});
}

// Takes no closed or open choice, unlike AddAreaFromTool.
void AddSatinAreaFromTool(DezudizovDocument& doc, const PointI* points, const int32_t* corners, int32_t count)
{
    doc.addSatinArea(StrokeSpan(points, count), CornerSpan(corners, count), uint32_t(std::max(count, 0)),
                     VodApp::AddCanGrouping::JoinSurrounding);
}

bool AnchorReaches(const ToolAnchor& anchor, ToolPoint point, float scale)
{
    if (!FreehandUsableScale(scale) || !FreehandFinitePoint(point))
        return false;
    const float d = std::hypot(float(point.x - anchor.x), float(point.y - anchor.y));
    // The radius is in screen pixels, so the distance is scaled first: 3 across and 4 up is 5
    // units, or 10 pixels at zoom 2, which a radius of 12 reaches; at zoom 3 it is 15 and does
    // not. A distance equal to the radius is outside.
    return d * scale < anchor.radius;
}

bool FreehandCreateAreaTool::drawClosed() const { return AreaToolDrawsClosed(document().get()); }

void FreehandCreateAreaTool::usePoints(const PointI* points, const int32_t* corners, int32_t count)
{
    // Without a document the stroke is dropped with no beep. Closed or open is asked only now, so
    // the tool properties at release count.
    if (auto doc = document())
        AddAreaFromTool(*doc, points, corners, count, drawClosed());
}

void FreehandCreateSatinAreaTool::usePoints(const PointI* points, const int32_t* corners, int32_t count)
{
    if (auto doc = document())
        AddSatinAreaFromTool(*doc, points, corners, count);
}

} // namespace QorSoftware::Create
