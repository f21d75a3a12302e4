/*
 * Converts the curve point under a click, or else tries to select an object there. A press takes
 * the one selected shape, works out the position in document coordinates and passes both to the
 * shared point-change routine along with callbacks for storing, redrawing and announcing the
 * result. Pointer movement makes a dry run of the same request to choose the cursor. The smooth
 * and symmetric tools reuse all of this and differ only in the values they supply through virtual
 * methods.
 */
#include "Apps/Create/Tools/ConvertBezierTools.h"

#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Platform/AppKit/View.h"
#include "VodApp/CanObj/HitTester.h"
#include "VodApp/VodListClickSelection.h"

#include <cmath>

namespace QorSoftware::Create {

using namespace QorPlatform;

std::shared_ptr<DezudizovDocument> ConvertBezierTool_Corner::document() const
{
    // Null when the document is gone, and also when the connection point is some other class, so
    // callers test the result.
    return std::dynamic_pointer_cast<DezudizovDocument>(connectionPoint());
}

void ConvertBezierTool_Corner::assignTool() { redrawConnectionView(); }

void ConvertBezierTool_Corner::resignTool()
{
    redrawConnectionView();
    // The temporary shared pointer lives until the call returns, so the raw pointer stays valid
    // throughout. It may be null, which SafeSetCursorCP accepts.
    SafeSetCursorCP(connectionPoint().get(), "defaultCursor");
}

void ConvertBezierTool_Corner::mouseDown(const ToolEvent& event)
{
    auto doc = document();
    if (!doc)
        return;
    auto& list = doc->getVodList();
    const auto selected = VodApp::GetOneSelectedShape(list);
    if (!selected || !(*selected)->object)
        return;
    const ToolPoint at = doc->eventPointToCoordinate(event);
    const float s = doc->cpViewScale();
    // The callbacks keep an index and look the item up afresh each time, so they don't depend on
    // an iterator held across the change.
    const size_t index = size_t(*selected - list.items.begin());
    std::weak_ptr<DezudizovDocument> weak = doc;
    const std::string name = toolName();
    const VodApp::PerformPointChangeVBCObj accessor{
        [&list, index]() -> const ShapeListObjects::MyObject& { return *list.items[index].object; },
        [weak, &list, index, name](std::unique_ptr<ShapeListObjects::MyObject> changed) {
            // The checkpoint comes before the replacement, while the list still holds the old
            // object. The tool's name labels the action.
            if (auto d = weak.lock())
                d->checkpointWithActionName(name);
            list.items[index].object = std::shared_ptr<ShapeListObjects::MyObject>(std::move(changed));
        }};
    const auto invalidate = [&list, index] {
        if (list.notifiers && list.notifiers->invalidateShape)
            list.notifiers->invalidateShape(list.items.begin() + std::ptrdiff_t(index));
    };
    const auto changed = [&list] { list.NotifyChanged(VodApp::PointsChanged); };
    // A position that is not finite skips the conversion and leads to the selection attempt, which
    // turns it down as well. The tolerance parameters take the inverse of the view scale: at scale
    // 2 they get 0.5.
    const bool done = std::isfinite(at.x) && std::isfinite(at.y) &&
                      VodApp::PerformPointChangeVBC({float(at.x), float(at.y)}, accessor, s,
                                                    ShapeListObjects::EnumPointParameters(1.0f / s),
                                                    ShapeListObjects::ECurvePointType(pointForChange()), invalidate,
                                                    changed);
    if (!done)
        trySelectingOneObjectWithEvent(event);
}

void ConvertBezierTool_Corner::trySelectingOneObjectWithEvent(const ToolEvent& event)
{
    auto doc = document();
    if (!doc)
        return;
    const ToolPoint at = doc->eventPointToCoordinate(event);
    const float s = doc->cpViewScale();
    // Writing !(s > 0) rejects NaN along with zero and negative scales; the last test rejects
    // infinity.
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !(s > 0) || !std::isfinite(s))
        return;
    auto& list = doc->getVodList();
    // Held in a local so that the notifier context stays open until the selection call has
    // finished. A list without notifiers gets an empty guard.
    const auto context = list.notifiers ? list.notifiers->EnqueueNotifierContext(this) : VodApp::ScopeGuard{};
    VodApp::TrySelectingObjectByClickWithEvent(float(at.x), float(at.y), list, s, VodApp::Selection::SelectModeType::Replace,
                                               true, VodApp::SelectWholeGroup);
}

void ConvertBezierTool_Corner::bumpCursorWithEvent(const ToolEvent& event)
{
    auto doc = document();
    if (!doc)
        return;
    const auto selected = VodApp::GetOneSelectedShape(doc->getVodList());
    // Without exactly one shape to work on, the cursor is left as it is.
    if (!selected || !(*selected)->object)
        return;
    const ToolPoint at = doc->eventPointToCoordinate(event);
    const float s = doc->cpViewScale();
    // Uses the same point, scale, tolerance and target type as mouseDown, so the cursor foretells
    // what a click would do. Keep the two calls in step.
    const bool convertible = std::isfinite(at.x) && std::isfinite(at.y) && s > 0 && std::isfinite(s) &&
                             VodApp::PerformPointChangeVBC_DryRun({float(at.x), float(at.y)}, *(*selected)->object, s,
                                                                  ShapeListObjects::EnumPointParameters(1.0f / s),
                                                                  ShapeListObjects::ECurvePointType(pointForChange()));
    SafeSetCursorCP(doc.get(), convertible ? cursorForTool() : "defaultCursor");
}

} // namespace QorSoftware::Create
