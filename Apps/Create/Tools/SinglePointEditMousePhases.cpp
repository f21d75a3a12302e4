/*
 * Turns one press, drag and release into either a new point or angle line, or a moved point. The
 * insert phase keeps the press and drag positions and decides at the release: first an angle line
 * on a satin area, else a point at the press position. The edit phase relies on a hit tester
 * filled before the press; it puts an edited clone into the list entry at the press and again at
 * each drag. A separate two-entry list holds the preview, redrawn once the dragging pauses. The
 * release must follow, because it clears the flag bits set on the entry.
 */
#include "Apps/Create/Tools/SinglePointEditMousePhases.h"

#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/Tools/DrawTools/DrawTools.h"
#include "Apps/Create/Tools/ReusableTools/CurveTool.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/CreateStitches/ObjectStitchBuffer.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/ObjectTypes.h"
#include "Localization/ProgramStrings.h"
#include "Maths/CurvePath.h"
#include "Maths/Rounding.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/RunLoop.h"
#include "Qh4Values/EmbThread.h"
#include "VodApp/VodListLink.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace QorSoftware::Create {

using namespace QorPlatform;
using ShapeListObjects::ObjectTypes;

namespace {

// Marks an entry edited during this drag. The release looks for it to decide which objects to mark
// dirty, then removes it from every entry.
constexpr uint32_t kPhaseRebuildBit = 0x20;
constexpr uint32_t kPhaseLiveEditBit = VodApp::EditingBit;
constexpr float kDivivirionPixels = 10;
constexpr double kPreviewDelaySeconds = 0.25;

// The callers divide by the scale or multiply distances by it, so zero, negative, infinite and NaN
// scales are all refused; NaN already fails the first comparison.
bool PhaseUsableScale(float scale) { return scale > 0 && std::isfinite(scale); }

// A null object answers false, so false does not prove that there is an object.
bool PhaseIsStopOrColour(const ShapeListObjects::MyObject* object)
{
    if (!object)
        return false;
    const auto type = object->ObjectName();
    return type == ObjectTypes::StopStitch || type == ObjectTypes::ColourStitch;
}

ShapeListObjects::CurvePointType PhasePointType(bool shift)
{
    ShapeListObjects::CurvePointType type;
    type.type = shift ? ShapeListObjects::ECurvePointType::CornerPoint : ShapeListObjects::ECurvePointType::CurvePoint;
    return type;
}

void PhaseRedrawCanvas(DezudizovDocument& doc)
{
    if (auto view = doc.cpView())
        view->SetNeedsDisplay(true);
}

// The thread in force at the entry: the nearest colour change at or before it.
Qh4::CEmbThread ThreadAtEntry(const VodApp::CVodList& list, VodApp::VodItems::const_iterator entry)
{
    // A reverse iterator refers to the element before its base, so starting from the one after the
    // entry makes the entry itself the first one tested. In a list of colour A, shape, colour B,
    // shape, the last shape finds B. The entry must be a real element, not the end.
    for (auto it = std::make_reverse_iterator(std::next(entry)); it != list.items.rend(); ++it)
        if (VodApp::IsColourChange(*it))
            if (const auto* change = dynamic_cast<const ShapeListObjects::SColourStitch*>(it->object.get()))
                return change->GetEmbThread();
    // With no colour change at or before the entry, a fixed thread is returned, so the preview
    // list still starts with a colour.
    return Qh4::MakeEmbThread(0, 0, 0, 40, Qh4::MaterialType::Rayon, "", "", "");
}

// Runs a point edit on a clone. False when the object refuses it by throwing (a damaged
// Bezier run has fewer nodes than its points name); the caller then drops the clone.
template <class Edit> bool EditedClone(const char* what, Edit&& edit)
{
    // Only exceptions derived from std::exception become false; others pass through. Nothing is
    // rolled back, so after false the object may be partly edited.
    try {
        edit();
        return true;
    } catch (const std::exception& e) {
        Foundation::Log("point edit (%s) refused: %s", what, e.what());
        return false;
    }
}

} // namespace

std::string LastIndexRemoved(const std::string& path)
{
    // Digits are cut first and then the dots before them: "a.3.12" becomes "a.3", and "a.3"
    // becomes "a". A path of digits alone ends up empty, and a trailing dot goes even when no
    // digit follows it.
    size_t end = path.size();
    while (end > 0 && path[end - 1] >= '0' && path[end - 1] <= '9')
        --end;
    while (end > 0 && path[end - 1] == '.')
        --end;
    return path.substr(0, end);
}

// Bezier runs store each node as handle, anchor, handle: Shift makes the hit's node a corner.
void TryChangeToQorBezierCurveCorner(const ToolEvent& event, ShapeListObjects::MyObject& object,
                                     const VodApp::HitTester& hit, const ShapeListObjects::EnumPointParameters& parameters)
{
    if (!(event.modifierFlags & AppKit::kShiftKeyMask) || hit.hitIndex < 0)
        return;
    // Integer division finds the node's group of three and adding 1 picks its middle element, so
    // indices 3, 4 and 5 all lead to anchor 4. A hit on a handle therefore changes the type of its
    // anchor.
    const std::string anchor = hit.hitName + "." + std::to_string((hit.hitIndex / 3) * 3 + 1);
    const auto points = object.GetPoint(anchor, parameters);
    if (!points || points->empty() || !points->front().type)
        return;
    const int32_t type = int32_t(*points->front().type);
    // Points of any other stored type are left as they are, even with Shift held.
    if (type == 2 || type == 4 || type == 5) {
        ShapeListObjects::CurvePointType corner;
        corner.overrideType = ShapeListObjects::ECurvePointType::BezierCorner;
        object.SetPoint(anchor, nullptr, corner, parameters);
    }
}

// ---- insert

namespace {

// The selected area whose fill is a satin area with angle lines, and that satin area.
ShapeListObjects::SSatinArea* InnerSatinArea(ShapeListObjects::MyObject* object)
{
    auto* area = dynamic_cast<ShapeListObjects::SArea*>(object);
    // Null stands for no object, another kind of object and a fill of another class alike, so
    // callers need a single test.
    if (!area || ShapeListObjects::ObjectType(*area, ShapeListObjects::EObjectType::SubType) != ObjectTypes::SatinArea)
        return nullptr;
    return dynamic_cast<ShapeListObjects::SSatinArea*>(area->FillPart());
}

bool FinitePoint(ToolPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The callers test FinitePoint first, since NaN and infinity have no integer value to convert to.
ShapeListObjects::PointI RoundedPoint(ToolPoint p)
{
    return {Maths::RoundHalfAwayFromZero(p.x), Maths::RoundHalfAwayFromZero(p.y)};
}

} // namespace

void SinglePointEdit_InsertPoint::mouseDownWithTool(SinglePointEditTool& tool, const ToolEvent& event)
{
    auto doc = tool.document();
    if (!doc)
        return;
    // Both ends start at the press, so a release without a drag has length zero and goes on to
    // insert a point.
    m_down = m_drag = doc->eventPointToCoordinate(event);
    const auto selected = VodApp::GetOneSelectedShape(doc->getVodList());
    // Remembered for the drags and the drawing. On other objects the drag end stays at the press,
    // so moving the mouse before the release changes nothing.
    m_isSatinArea = selected && (*selected)->object &&
                    ShapeListObjects::ObjectType(*(*selected)->object, ShapeListObjects::EObjectType::SubType) ==
                        ObjectTypes::SatinArea;
}

void SinglePointEdit_InsertPoint::mouseDraggedWithTool(SinglePointEditTool& tool, const ToolEvent& event)
{
    auto doc = tool.document();
    if (!doc || !m_isSatinArea)
        return;
    const ToolPoint at = doc->eventPointToCoordinate(event);
    if (!FinitePoint(at))
        return;
    // The area is invalidated both before and after the end moves: the first call covers the old
    // line to erase it, the second the new one.
    invalidateLineWithTool(tool);
    m_drag = at;
    invalidateLineWithTool(tool);
}

void SinglePointEdit_InsertPoint::invalidateLineWithTool(SinglePointEditTool& tool)
{
    auto doc = tool.document();
    auto view = doc ? doc->cpView() : nullptr;
    if (!view || !FinitePoint(m_down) || !FinitePoint(m_drag))
        return;
    // The drag may go left or up, so the corner is the smaller value on each axis. A press at (50,
    // 20) dragged to (30, 60) gives origin (30, 20) and size 20 by 40.
    const double left = std::min(m_down.x, m_drag.x), top = std::min(m_down.y, m_drag.y);
    ToolRect rect = doc->rectFromDocToViewCoordinates(
        Foundation::MakeRect(left, top, std::max(m_down.x, m_drag.x) - left, std::max(m_down.y, m_drag.y) - top));
    // Added after the conversion to view coordinates, so it does not depend on the zoom. A
    // horizontal line has a rectangle of height 0, which would miss its stroke; 3 on each side
    // makes it 6.
    const double grow = 3 * deviceLineWidth;
    rect = Foundation::MakeRect(rect.origin.x - grow, rect.origin.y - grow, rect.size.width + 2 * grow,
                                rect.size.height + 2 * grow);
    if (std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
        std::isfinite(rect.size.height))
        view->SetNeedsDisplayInRect(rect);
}

void SinglePointEdit_InsertPoint::mouseUpWithTool(SinglePointEditTool& tool, const ToolEvent& event)
{
    // Comes before the checks so that the drawn line is erased even when the release does nothing
    // else.
    invalidateLineWithTool(tool);
    auto doc = tool.document();
    if (!doc || !VodApp::GetOneSelectedShape(doc->getVodList()))
        return;
    if (tryAddingAngleLineWithTool(tool))
        return;
    // The point goes in where the button was pressed, not where it was released.
    tryInsertingPointWithTool(tool, m_down, event);
}

// True when the release is the end of an angle-line drag, added or refused with a beep.
bool SinglePointEdit_InsertPoint::tryAddingAngleLineWithTool(SinglePointEditTool& tool)
{
    auto doc = tool.document();
    // The result is used without a test below, so the caller must have made sure that one shape is
    // selected, as mouseUpWithTool does.
    const auto selected = VodApp::GetOneSelectedShape(doc->getVodList());
    auto* inner = InnerSatinArea((*selected)->object.get());
    const float scale = doc->cpViewScale();
    if (!inner || !PhaseUsableScale(scale) || !FinitePoint(m_down) || !FinitePoint(m_drag) ||
        !(std::hypot(m_drag.x - m_down.x, m_drag.y - m_down.y) >= 10.0 * scale))
        return false;
    const auto from = RoundedPoint(m_down), to = RoundedPoint(m_drag);
    // The line is first tried on a throwaway clone, so a refused one leaves neither an undo step
    // nor a changed object.
    const std::unique_ptr<ShapeListObjects::MyObject> trial(inner->Clone());
    auto* trialSatin = dynamic_cast<ShapeListObjects::SSatinArea*>(trial.get());
    if (!trialSatin || !trialSatin->AddDirectionLine(from, to)) {
        AppKit::Application::Shared()->Beep();
        // True although nothing was added: the drag was meant as an angle line, and false would
        // make the release insert a point.
        return true;
    }
    doc->checkpointWithActionName(Localization::ProgramLocalizedString("Add Angle Line", {}));
    // The whole object is cloned and the line added to the satin area inside the clone. Replacing
    // the pointer instead of changing the object leaves other holders of the old one with the old
    // shape.
    std::shared_ptr<ShapeListObjects::MyObject> copy((*selected)->object->Clone());
    if (auto* copied = copy ? InnerSatinArea(copy.get()) : nullptr) {
        copied->AddDirectionLine(from, to);
        (*selected)->object = std::move(copy);
    }
    StitchDisplayCache::invalidateCache2(doc->getVodList());
    PhaseRedrawCanvas(*doc);
    BumpForDocumentChange(DCF_Shapes, doc, &tool);
    return true;
}

void SinglePointEdit_InsertPoint::bumpCursorWithTool(SinglePointEditTool& tool, const ToolEvent&)
{
    tool.setCursorNamed("insert");
}

void SinglePointEdit_InsertPoint::drawRectWithTool(SinglePointEditTool& tool, int layer, const ToolRect& dirty)
{
    auto doc = tool.document();
    if (layer != kLayerToolOverlay || !m_isSatinArea || !doc)
        return;
    tool.drawOutlinesBrightly(dirty);
    const float scale = doc->cpViewScale();
    if (!PhaseUsableScale(scale) || !FinitePoint(m_down) || !FinitePoint(m_drag))
        return;
    static const int32_t corners[] = {1, 1};
    const ShapeListObjects::PointI points[] = {RoundedPoint(m_down), RoundedPoint(m_drag)};
    const auto path = Maths::drawCurveToPath(points, corners, 2, false, false);
    // Dividing by the scale keeps the widths constant on screen: at scale 2 they are 0.5 and 0.9
    // document units.
    drawEdgedLine(&path, float(deviceLineWidth / scale), float(1.8 * deviceLineWidth / scale),
                  QorPlatform::Graphics::Color{0, 0, 0, 1}, QorPlatform::Graphics::Color{1, 1, 1, 1});
}

void SinglePointEdit_InsertPoint::tryInsertingPointWithTool(SinglePointEditTool& tool, ToolPoint point,
                                                            const ToolEvent& event)
{
    auto doc = tool.document();
    if (!doc)
        return;
    const auto selected = VodApp::GetOneSelectedShape(doc->getVodList());
    if (!selected)
        return;
    // Shift is read from the event passed in, which for a mouse insert is the release, so Shift
    // held only at the press does not count.
    doc->insertPoint(point, (event.modifierFlags & AppKit::kShiftKeyMask) != 0 ? 1 : 0, *selected);
}

// ---- edit

void SinglePointEdit_EditPoint::Describe(Foundation::ClassBuilder<SinglePointEdit_EditPoint>& c)
{
    // The delayed call finds the method by this name, so it must match the selector used when
    // scheduling and cancelling.
    c.Method("doDelayedRedraw", [](SinglePointEdit_EditPoint& p, const Foundation::Value&) { p.doDelayedRedraw(); });
}

void SinglePointEdit_EditPoint::mouseDownWithTool(SinglePointEditTool& tool, const ToolEvent& event)
{
    auto doc = tool.document();
    const auto* hitObject = m_hitTest.HitObjectPtr();
    if (!doc || !m_hitTest.best || PhaseIsStopOrColour(hitObject))
        return;
    auto& list = doc->getVodList();
    const auto entry = *m_hitTest.best;
    // The hit holds an iterator into the list, so it is checked against the list before it is
    // dereferenced here.
    if (!VodApp::IsEntryOfList(list, entry))
        return;
    const float scale = doc->cpViewScale();
    if (!PhaseUsableScale(scale))
        return;
    const bool shift = (event.modifierFlags & AppKit::kShiftKeyMask) != 0;
    // The clone is changed first: the list is not touched until it holds the clone, and a
    // refused edit leaves no step.
    std::shared_ptr<ShapeListObjects::MyObject> clone(entry->object->Clone());
    if (!clone)
        return;
    const ShapeListObjects::EnumPointParameters parameters(1 / scale);
    if (!EditedClone("press", [&] {
            // No position is passed: a press alone changes the point's type, to corner with Shift
            // and to curve without, but does not move it.
            clone->SetPoint(m_hitTest.IndexPath(), nullptr, PhasePointType(shift), parameters);
            TryChangeToQorBezierCurveCorner(event, *clone, m_hitTest, parameters);
        })) {
        // With the hit gone, the drags that follow return at once instead of editing the object
        // that refused the press.
        m_hitTest.clear();
        return;
    }
    doc->checkpointWithActionName(Localization::ProgramLocalizedString("Edit Object Point", {}));
    // Called while the entry still holds the old object, so the area it covers is the one redrawn.
    doc->invalidateShape2(entry->object);
    m_tmpDrawShapeList = {};
    entry->flags |= kPhaseRebuildBit;
    clone->GetStitchBuffer()->Clear();
    clone->SetDirty(true);
    // From here the entry and the preview share this clone, until the first drag that succeeds
    // gives the entry one of its own.
    entry->object = clone;
    m_tmpDrawShapeList.list.push_back(new ShapeListObjects::SColourStitch({0, 0}, ThreadAtEntry(list, entry)));
    m_tmpDrawShapeList.list.push_back(VodApp::VodListObj{entry->flags, clone, entry->groupName});
    m_tmpDrawShapeList.clone = clone;
    StitchDisplayCache::invalidateCache2(m_tmpDrawShapeList.list);
    // Set after the preview's entry has copied the flags, so only the document's entry carries it.
    entry->flags |= kPhaseLiveEditBit;
    StitchDisplayCache::invalidateCache2(list);
    PhaseRedrawCanvas(*doc);
}

void SinglePointEdit_EditPoint::mouseDraggedWithTool(SinglePointEditTool& tool, const ToolEvent& event)
{
    auto doc = tool.document();
    if (!doc || !m_hitTest.best)
        return;
    auto& list = doc->getVodList();
    const auto entry = *m_hitTest.best;
    if (!VodApp::IsEntryOfList(list, entry) || !entry->object)
        return;
    const ToolPoint at = doc->eventPointToCoordinate(event);
    // Placed before the checks below, so the cursor follows the mouse even when the point cannot
    // be moved.
    tool.bumpCursorWithEvent(event);
    const float scale = doc->cpViewScale();
    if (PhaseIsStopOrColour(entry->object.get()) || !PhaseUsableScale(scale) || !std::isfinite(at.x) ||
        !std::isfinite(at.y))
        return;
    // The finite test above has to come first, as a non-finite position cannot be converted to an
    // integer.
    const ShapeListObjects::PointI to{Maths::TruncateToInt(at.x), Maths::TruncateToInt(at.y)};
    const std::string path = m_hitTest.IndexPath();
    const bool shift = (event.modifierFlags & AppKit::kShiftKeyMask) != 0;
    const ShapeListObjects::EnumPointParameters parameters(1 / scale);
    {
        // Begun before the point moves, while the entry still has its old end. The enclosing
        // braces end the operation before the special command positions are brought up to date.
        auto link = VodApp::BeginLinkOp(list, entry, path.c_str());
        // The neighbours follow the moved end whatever happens below.
        struct LinkEnd {
            VodApp::LinkOpStatePtr& op;
            ~LinkEnd() { VodApp::EndLinkOp(op); }
        } linkEnd{link};
        // Each drag starts from the entry's current object, so a refused step leaves the last good
        // position in place.
        std::shared_ptr<ShapeListObjects::MyObject> clone(entry->object->Clone());
        if (clone && EditedClone("drag", [&] {
                TryChangeToQorBezierCurveCorner(event, *clone, m_hitTest, parameters);
                clone->SetPoint(path, &to, PhasePointType(shift), parameters);
            }))
            entry->object = clone;
        // The preview's own object, changed in place: only the preview shows it.
        if (m_tmpDrawShapeList.clone)
            EditedClone("preview", [&] { m_tmpDrawShapeList.clone->SetPoint(path, &to, PhasePointType(shift), parameters); });
    }
    VodApp::EnsureSpecialCommandPositions(list);
    entry->flags |= kPhaseRebuildBit;
    // Cancelling before scheduling restarts the delay. Drags at 0, 0.1 and 0.2 seconds lead to a
    // single preview redraw at about 0.45.
    cancelDoDelayedRedraw();
    scheduleDoDelayedRedraw();
}

void SinglePointEdit_EditPoint::mouseUpWithTool(SinglePointEditTool& tool, const ToolEvent& event)
{
    // Comes first so that no pending redraw fires after the preview list has been emptied.
    cancelDoDelayedRedraw();
    auto doc = tool.document();
    if (!doc)
        return;
    // The snap may replace the entry's object, so it runs before the loop below, which then marks
    // the final object dirty.
    tryDivivirionWithEvent(tool, event, false);
    m_tmpDrawShapeList = {};
    StitchDisplayCache::invalidateCache2(m_tmpDrawShapeList.list);
    auto& list = doc->getVodList();
    bool marked = false;
    for (auto& entry : list.items) {
        if ((entry.flags & kPhaseRebuildBit) && entry.object) {
            entry.object->SetDirty(true);
            marked = true;
        }
        // Done for every entry, with or without an object, so neither bit outlives the drag.
        entry.flags &= ~(kPhaseRebuildBit | kPhaseLiveEditBit);
    }
    if (marked)
        StitchDisplayCache::invalidateCache2(list);
    PhaseRedrawCanvas(*doc);
    BumpForDocumentChange(DCF_Visibility, doc, this);
}

void SinglePointEdit_EditPoint::bumpCursorWithTool(SinglePointEditTool& tool, const ToolEvent& event)
{
    // The audition runs the same tests as the release without changing the object, so the cursor
    // announces the snap in advance.
    tool.setCursorNamed(tryDivivirionWithEvent(tool, event, true) ? "lineDivivir" : "movePoint");
}

bool SinglePointEdit_EditPoint::tryDivivirionWithEvent(SinglePointEditTool& tool, const ToolEvent& event,
                                                       bool justAudition)
{
    auto doc = tool.document();
    if (!doc || !m_hitTest.best)
        return false;
    auto& list = doc->getVodList();
    const auto entry = *m_hitTest.best;
    if (!VodApp::IsEntryOfList(list, entry) || !entry->object)
        return false;
    const auto handles = VodApp::GetDivivirionHandlesAtObject(list, entry);
    const ToolPoint at = doc->eventPointToCoordinate(event);
    const float scale = doc->cpViewScale();
    if (!PhaseUsableScale(scale) || !std::isfinite(at.x) || !std::isfinite(at.y))
        return false;
    const std::string hitPath = m_hitTest.IndexPath();
    const auto tryEnd = [&](const QorSoftware::optional<ShapeListObjects::PointI>& handle, bool first) {
        std::string path;
        // The path of the end is fetched along with its position. It must equal the hit path, so
        // an object snaps only at the end being dragged, not at its other end or a middle point.
        const auto* end = first ? entry->object->GetFirstPoint(&path) : entry->object->GetLastPoint(&path);
        if (!handle || !end || path != hitPath)
            return false;
        // An end already on the handle needs no snap, which also keeps the ordinary move cursor.
        if (*end == *handle)
            return false;
        // Measured from the mouse, not from the object's end, in screen pixels: at scale 2 a
        // distance of 4 units gives 8 and snaps, while 5 units gives 10 and does not.
        if (std::hypot(handle->x - at.x, handle->y - at.y) * scale >= kDivivirionPixels)
            return false;
        if (!justAudition) {
            doc->invalidateShape2(entry->object);
            std::shared_ptr<ShapeListObjects::MyObject> clone(entry->object->Clone());
            ShapeListObjects::CurvePointType keep;
            if (clone && EditedClone("snap", [&] { clone->SetPoint(path, &*handle, keep, ShapeListObjects::EnumPointParameters()); }))
                entry->object = clone;
            // Repeated after the change, because the snapped shape may cover a different area from
            // the one invalidated above.
            doc->invalidateShape2(entry->object);
        }
        return true;
    };
    // The first point is matched with the previous neighbour's handle and the last point with the
    // next one's. The second test is skipped once the first succeeds, so one call moves at most
    // one end.
    return tryEnd(handles.last, true) || tryEnd(handles.next, false);
}

void SinglePointEdit_EditPoint::doDelayedRedraw()
{
    StitchDisplayCache::invalidateCache2(m_tmpDrawShapeList.list);
    // The tool is held weakly and may be gone by the time the delay ends.
    if (auto t = tool())
        if (auto doc = t->document())
            PhaseRedrawCanvas(*doc);
}

void SinglePointEdit_EditPoint::scheduleDoDelayedRedraw()
{
    Foundation::PerformAfterDelay(shared_from_this(), Foundation::Sel("doDelayedRedraw"), {}, kPreviewDelaySeconds);
}

void SinglePointEdit_EditPoint::cancelDoDelayedRedraw()
{
    // Target, selector and argument are the same as in the scheduling call, so the two must be
    // changed together.
    Foundation::CancelPreviousPerformRequests(shared_from_this(), Foundation::Sel("doDelayedRedraw"), {});
}

void SinglePointEdit_EditPoint::drawRectWithTool(SinglePointEditTool& tool, int layer, const ToolRect& dirty)
{
    auto doc = tool.document();
    if (!doc)
        return;
    if (layer == kLayerToolOverlay) {
        std::string base, path;
        if (!m_hitTest.hitName.empty()) {
            // Three levels are removed, so "a.1.2.3" becomes "a". A name with fewer indices stops
            // at its letters.
            base = LastIndexRemoved(LastIndexRemoved(LastIndexRemoved(m_hitTest.hitName)));
            path = LastIndexRemoved(m_hitTest.IndexPath());
        }
        tool.drawOutlinesBrightly(dirty, base, path);
    } else if (layer == kLayerLivePreview && !m_tmpDrawShapeList.list.items.empty()) {
        DrawStitchesOfListInDrawMode(*doc, m_tmpDrawShapeList.list, true, dirty);
    }
}

} // namespace QorSoftware::Create
