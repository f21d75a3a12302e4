/*
 * Directs the mouse, key and modifier events of the point tool to an action on the one selected
 * shape. A press first selects an object if no single shape is selected; otherwise the modifiers
 * choose between deleting the handle under the mouse, starting an insert phase and starting an
 * edit phase. A phase begun at the press gets the drags, the cursor updates and the drawing until
 * the release drops it. Without a phase, a hit test on the selected shape's points picks the
 * cursor, and keys may move the selection.
 */
#include "Apps/Create/Tools/SinglePointEditTool.h"

#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Tools/DrawTools/DrawTools.h"
#include "Apps/Create/Tools/FreehandTools/FreehandTool.h"
#include "Apps/Create/Tools/SinglePointEditMousePhases.h"
#include "CanFileManager/ObjectTypes.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/RunLoop.h"
#include "VodApp/Drawing/ShapeListDrawing.h"
#include "VodApp/VodListClickSelection.h"
#include "VodApp/VodListSelection.h"

#include <cmath>

namespace QorSoftware::Create {

using namespace QorPlatform;
using ShapeListObjects::ObjectTypes;

namespace {

constexpr uint64_t kEditShift = AppKit::kShiftKeyMask, kEditOption = AppKit::kAlternateKeyMask,
                   kEditCommand = AppKit::kCommandKeyMask;
constexpr float kEditHitPixels = 8;

bool EditUsableScale(float scale) { return scale > 0 && std::isfinite(scale); }

bool IsStopOrColourChange(const ShapeListObjects::MyObject* object)
{
    if (!object)
        return false;
    const auto type = object->ObjectName();
    return type == ObjectTypes::StopStitch || type == ObjectTypes::ColourStitch;
}

} // namespace

// ---- the tool

void SinglePointEditTool::Describe(Foundation::ClassBuilder<SinglePointEditTool>& c)
{
    // Registered by name because the selection code calls it through a delayed selector.
    c.Method("engageMultiSelectTool", [](SinglePointEditTool& t, const Foundation::Value&) {
        if (auto doc = t.document())
            doc->engageMultiSelectTool();
    });
}

std::shared_ptr<DezudizovDocument> SinglePointEditTool::document() const
{
    // Null both without a connection and when it is not this kind of document, so callers test the
    // result.
    return std::dynamic_pointer_cast<DezudizovDocument>(connectionPoint());
}

uint64_t SinglePointEditTool::effectiveModifierFlagsForEvent(const ToolEvent& event) const
{
    uint64_t flags = event.modifierFlags;
    const int32_t mode = enforceMode();
    // In modes 1 to 3 the mode replaces the keys held: 1 means none, 2 Option and 3 Command, so
    // Option held in mode 3 still inserts. The phases read Shift from the event itself, so it
    // keeps working there.
    if (mode >= 1 && mode <= 3) {
        flags &= ~(kEditShift | kEditOption | kEditCommand);
        if (mode == 2)
            flags |= kEditOption;
        else if (mode == 3)
            flags |= kEditCommand;
    }
    return flags;
}

void SinglePointEditTool::assignTool()
{
    if (auto cp = connectionPoint())
        if (auto view = cp->cpView())
            view->SetNeedsDisplay(true);
}

void SinglePointEditTool::resignTool()
{
    assignTool();
    setCursorNamed("defaultCursor");
}

void SinglePointEditTool::setCursorNamed(const std::string& name)
{
    m_cursorName = name;
    SafeSetCursorCP(connectionPoint().get(), name);
}

bool SinglePointEditTool::hitTestHandleWithEvent(const ToolEvent& event, VodApp::HitTester& tester)
{
    auto doc = document();
    if (!doc)
        return false;
    const auto selected = VodApp::GetOneSelectedShape(doc->getVodList());
    if (!selected || !(*selected)->object)
        return false;
    const float scale = doc->cpViewScale();
    const ToolPoint at = doc->eventPointToCoordinate(event);
    tester.clear();
    // The tester may have been used before, so its filter and current entry are reset along with
    // the hit.
    tester.pointFilter = {};
    tester.current.reset();
    if (!EditUsableScale(scale) || !std::isfinite(at.x) || !std::isfinite(at.y))
        return false;
    tester.ResetTarget(float(at.x), float(at.y));
    // Set before the enumeration, which is given the object and the tester but not the list entry.
    tester.current = *selected;
    (*selected)->object->EnumPointData(tester, "", ShapeListObjects::EnumPointParameters(1 / scale));
    // The distance is in document units until multiplied by the scale. At scale 2, a point 4 units
    // away is 8 pixels off and still counts, while one 5 units away is dropped.
    if (double(scale) * std::sqrt(double(tester.hitDistanceSquared)) > kEditHitPixels)
        tester.clear();
    return tester.best.has_value();
}

void SinglePointEditTool::trySelectingOneObjectWithEvent(const ToolEvent& event)
{
    auto doc = document();
    if (!doc)
        return;
    auto& list = doc->getVodList();
    const ToolPoint at = doc->eventPointToCoordinate(event);
    const float scale = doc->cpViewScale();
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !EditUsableScale(scale))
        return;
    bool selected = false;
    {
        // The braces end the notifier context before the selection is counted. A list without
        // notifiers leaves the guard empty.
        VodApp::ScopeGuard context;
        if (list.notifiers)
            context = list.notifiers->EnqueueNotifierContext(this);
        selected = VodApp::TrySelectingObjectByClickWithEvent(float(at.x), float(at.y), list, scale,
                                                              VodApp::Selection::SelectModeType::Replace, true,
                                                              VodApp::SelectWholeGroup);
    }
    // A click can select a whole group. The change of tool is deferred because this tool is still
    // handling the press.
    if (selected && VodApp::Selection::GetSelectionCount(list, 2) >= 2)
        Foundation::PerformAfterDelay(shared_from_this(), Foundation::Sel("engageMultiSelectTool"), {}, 0.0);
}

void SinglePointEditTool::tryDeletingHandleWithEvent(const ToolEvent& event)
{
    auto doc = document();
    VodApp::HitTester tester;
    if (doc && hitTestHandleWithEvent(event, tester))
        doc->removePointWithIndex(tester.IndexPath(), *tester.best);
}

void SinglePointEditTool::mouseDown(const ToolEvent& event)
{
    auto doc = document();
    if (!doc)
        return;
    if (!VodApp::GetOneSelectedShape(doc->getVodList())) {
        trySelectingOneObjectWithEvent(event);
        return;
    }
    const uint64_t flags = effectiveModifierFlagsForEvent(event);
    // Tested before Command, so a press with both held deletes. No phase is left, and the drags
    // that follow do nothing.
    if (flags & kEditOption) {
        setMousePhase(nullptr);
        tryDeletingHandleWithEvent(event);
        return;
    }
    if (flags & kEditCommand) {
        auto insert = std::make_shared<SinglePointEdit_InsertPoint>();
        setMousePhase(insert);
        insert->mouseDownWithTool(*this, event);
        return;
    }
    auto edit = Foundation::Make<SinglePointEdit_EditPoint>();
    // The phase needs the tool for its delayed redraw. It keeps only a weak pointer, so tool and
    // phase do not keep each other alive.
    edit->setTool(std::static_pointer_cast<SinglePointEditTool>(shared_from_this()));
    // Fills the phase's own tester, which its mouse handlers depend on, so this has to come before
    // its press is handled.
    const bool hit = hitTestHandleWithEvent(event, edit->hitTestRef());
    if (hit && VodApp::GetOneSelectedShape(doc->getVodList())) {
        setMousePhase(edit);
        edit->mouseDownWithTool(*this, event);
    } else {
        trySelectingOneObjectWithEvent(event);
    }
}

void SinglePointEditTool::mouseDragged(const ToolEvent& event)
{
    if (auto phase = mousePhase())
        phase->mouseDraggedWithTool(*this, event);
}

void SinglePointEditTool::mouseUp(const ToolEvent& event)
{
    if (auto phase = mousePhase())
        phase->mouseUpWithTool(*this, event);
    // Dropped after the phase has handled the release; until then keyDown refuses keys and the
    // cursor is left to the phase.
    setMousePhase(nullptr);
}

void SinglePointEditTool::flagsChanged(const ToolEvent& event)
{
    auto cp = connectionPoint();
    // Changing a modifier moves no mouse, so a move event is made up to update the cursor at once.
    bumpCursorWithEvent(makeFakeEventWithEvent(event, cp.get(), AppKit::EventType::MouseMoved));
}

void SinglePointEditTool::bumpCursorWithEvent(const ToolEvent& event)
{
    if (auto phase = mousePhase()) {
        phase->bumpCursorWithTool(*this, event);
        return;
    }
    const uint64_t flags = effectiveModifierFlagsForEvent(event);
    if (flags & kEditCommand) {
        setCursorNamed("insert");
        return;
    }
    VodApp::HitTester tester;
    const char* cursor = "defaultCursor";
    if (hitTestHandleWithEvent(event, tester)) {
        const auto* object = tester.HitObjectPtr();
        if (!(flags & kEditOption)) {
            // Stop and colour entries can be hit, but the edit phase ignores a press on them.
            cursor = IsStopOrColourChange(object) ? "notPermitted" : "movePoint";
        } else if (object) {
            // The deletion is tried on a clone, so the cursor promises a removal only where the
            // object accepts it, and the document stays unchanged.
            auto trial = object->Clone();
            if (trial && trial->DeletePoint(tester.IndexPath()))
                cursor = "remove";
        }
    }
    setCursorNamed(cursor);
}

bool SinglePointEditTool::keyDownToMoveSelection(const ToolEvent& event, DezudizovDocument& doc)
{
    // Codes 123 and 126 pass 1, 124 and 125 pass 0; false leaves any other key unhandled.
    switch (event.keyCode) {
    case 123:
    case 126:
        doc.advanceSelection(1);
        return true;
    case 124:
    case 125:
        doc.advanceSelection(0);
        return true;
    default:
        return false;
    }
}

bool SinglePointEditTool::keyDown(const ToolEvent& event)
{
    auto doc = document();
    // Moving the selection during a drag would take it away from the object being edited.
    if (mousePhase() || !doc)
        return false;
    return keyDownToMoveSelection(event, *doc);
}

void SinglePointEditTool::drawRect(const ToolRect& dirty, int layer)
{
    // The markers are drawn before the phase gets its turn, so they appear with or without one.
    if (layer == kLayerToolOverlay)
        if (auto doc = document())
            FreehandTool::drawLastNextMarkersWithDocument(*doc, true, true);
    if (auto phase = mousePhase()) {
        phase->drawRectWithTool(*this, layer, dirty);
        return;
    }
    if (layer == kLayerToolOverlay)
        drawOutlinesBrightly(dirty);
}

void SinglePointEditTool::drawOutlinesBrightly(const ToolRect&, const std::string& base, const std::string& path)
{
    auto doc = document();
    if (!doc)
        return;
    const auto selected = VodApp::GetOneSelectedShape(doc->getVodList());
    if (!selected || !(*selected)->object || !((*selected)->flags & VodApp::SelectedBit))
        return;
    DrawObjectOutlineRuns(doc, *(*selected)->object, VodApp::Drawing::DrawStyle::SelectedBright, base, path);
}

} // namespace QorSoftware::Create
