/*
 * Turns handle drags, arrow keys, pinches, rotations and flips into changes of one running
 * transform and passes it to the delegate. Most input updates m_impl, which calls back to redraw,
 * rebuild its parts and schedule an apply. The apply runs after a short pause, or at once on mouse
 * up, key up or gesture end; flips and rotate commands skip the wait. Each apply sends the whole
 * transform with the list captured by invalidateTrackerInfo, so that call marks the starting point
 * for all later steps. m_checkpointer carries the undo text and the means to cancel between these
 * steps.
 */
#include "Apps/Create/Tools/SelectionTools/SelectionToolsBase.h"

#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Tools/DrawTools/DrawTools.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "VodApp/VodListSelection.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace QorSoftware::Create {

using namespace QorPlatform;
namespace PG = QorPlatform::Graphics;
using VodApp::Trackers::TrackerPartType;

namespace {

// Reach of a handle in screen pixels. Callers divide it by the view scale to get document units:
// at scale 2 it is 2 units, at scale 0.5 it is 8, so handles are equally easy to grab at each
// zoom.
constexpr double kTrackerHitPixels = 4;
// Each further change restarts this wait, so a steady drag is applied when it pauses rather than
// on every move.
constexpr double kApplyDelaySeconds = 0.2;

// Refuses zero, negative, infinite and NaN scales, since the scale is used as a divisor. ViewScale
// gives 0 without a connection point, so this also catches a tool that is not connected.
bool TrackerUsableScale(float scale) { return scale > 0 && std::isfinite(scale); }

std::string TrackerText(const char* key) { return Localization::ProgramLocalizedString(key, {}); }

const char* CursorForHitType(int type)
{
    // Indexed by the numeric value of TrackerPartType, so the order must follow that enum. Entries
    // 0 and 3 share one diagonal cursor and 1 and 2 the other.
    static const char* const names[] = {"tl_br", "tr_bl", "tr_bl", "tl_br", "rotate", "rotateOrigin", "upDown",
                                        "leftRight", "move"};
    // Types outside 0 to 8 have no cursor here and give null.
    return type >= 0 && type <= 8 ? names[type] : nullptr;
}

std::shared_ptr<DezudizovDocument> TrackerDocument(const BaseToolWithCP& tool)
{
    // Null both without a connection point and when it is not a DezudizovDocument, so callers test
    // the result.
    return std::dynamic_pointer_cast<DezudizovDocument>(tool.connectionPoint());
}

} // namespace

void SelectionToolsBase::Describe(Foundation::ClassBuilder<SelectionToolsBase>& c)
{
    // scheduleApplyTracker looks the method up by this string, so the two spellings must stay the
    // same.
    c.Method("applyTracker", [](SelectionToolsBase& b, const Foundation::Value&) { b.applyTracker(); });
}

float SelectionToolsBase::ViewScale() const
{
    auto cp = connectionPoint();
    return cp ? cp->cpViewScale() : 0;
}

void SelectionToolsBase::setCursorNamed(const std::string& name)
{
    // Stored before the connection point is consulted, so cursorName reports the last request even
    // when the tool is not connected.
    m_cursorName = name;
    SafeSetCursorCP(connectionPoint().get(), name);
}

// Without a document this returns a function that does nothing, so the checkpointer is callable
// either way.
std::function<void(const std::string&)> SelectionToolsBase::FreshCheckpoint() const
{
    auto doc = TrackerDocument(*this);
    if (!doc)
        return [](const std::string&) {};
    return doc->deferredOneShotCheckpoint();
}

void SelectionToolsBase::setupTrackerParts(bool recompute)
{
    const float scale = ViewScale();
    // Leaves the parts as they are; needsSetup is not cleared here, so a later draw or mouse event
    // can try again.
    if (!TrackerUsableScale(scale))
        return;
    m_impl.SetupTrackerParts({TrackerPartType::SkewHorizontal, TrackerPartType::SkewVertical}, recompute, scale,
                             [this](PG::RectF& r) { return boundingRect(r); });
}

// On false the delegate is gone and rect is left unchanged.
bool SelectionToolsBase::boundingRect(PG::RectF& rect)
{
    auto d = delegate();
    if (!d)
        return false;
    rect = d->boundingRect();
    return true;
}

// Marks the area the parts cover right now. Code that moves the tracker therefore calls it before
// the change, to erase the old place, and again after it, to draw the new one.
void SelectionToolsBase::setTrackerNeedsDisplay()
{
    auto cp = connectionPoint();
    const float scale = ViewScale();
    auto view = cp ? cp->cpView() : nullptr;
    if (!view || !TrackerUsableScale(scale))
        return;
    // Entries may be null and are skipped.
    for (auto it = m_impl.parts.rbegin(); it != m_impl.parts.rend(); ++it)
        if (*it)
            VodApp::Trackers::InvalidateTrackerPart(**it, scale, [&](const PG::RectF& r) {
                // Parts are kept in document coordinates, while the view needs its own.
                view->SetNeedsDisplayInRect(cp->rectFromDocToViewCoordinates({{r.x, r.y}, {r.width, r.height}}));
            });
}

void SelectionToolsBase::drawRect(const ToolRect&, int layer)
{
    if (layer != kLayerToolOverlay)
        return;
    const float s = ViewScale();
    auto context = PG::GraphicsContext::CurrentContext();
    if (!TrackerUsableScale(s) || !context)
        return;
    // The scale the parts were last built for. Going from 1 to 1.25 differs by 0.25, far above the
    // rounding tolerance, so the parts are rebuilt; a difference of mere float rounding is
    // ignored.
    const float s0 = m_impl.viewScale;
    if (m_impl.needsSetup || std::fabs(s - s0) > std::max(std::fabs(s), std::fabs(s0)) * FLT_EPSILON)
        setupTrackerParts(false);
    auto doc = TrackerDocument(*this);
    // Without a document the ordinary resize handles are used.
    const bool groups = doc && VodApp::Selection::SelectionIsOnlyWholeGroups(doc->getVodList());
    context->SaveState();
    m_impl.DrawTracker(s, groups ? VodApp::Trackers::ETrackerHandleStyle::GroupHandles
                                 : VodApp::Trackers::ETrackerHandleStyle::ResizeHandles,
                       false, true);
    context->RestoreState();
}

// False tells the caller that no cursor was set and that it must choose one itself.
bool SelectionToolsBase::showCursorForHitType(int type)
{
    const char* name = CursorForHitType(type);
    if (!name)
        return false;
    setCursorNamed(name);
    return true;
}

// Returns whether a part's cursor was shown, so that a calling tool can put its own cursor in
// place of the default one.
bool SelectionToolsBase::doMouseMoved(const ToolEvent& event)
{
    auto cp = connectionPoint();
    const float scale = ViewScale();
    if (cp && TrackerUsableScale(scale)) {
        if (m_impl.needsSetup)
            setupTrackerParts(false);
        const ToolPoint at = cp->eventPointToCoordinate(event);
        // The hit is an index into parts, not a part type, hence the lookup below before a cursor
        // is chosen.
        const int hit = m_impl.HitTest({at.x, at.y}, kTrackerHitPixels / scale);
        if (hit >= 0 && showCursorForHitType(int(m_impl.parts[size_t(hit)]->type)))
            return true;
    }
    setCursorNamed("defaultCursor");
    return false;
}

void SelectionToolsBase::mouseDown(const ToolEvent& event)
{
    // Cleared so that mouseUp can tell a click from a drag: the text is present again once
    // something has been scheduled.
    m_checkpointer.undoString.reset();
    m_checkpointer.checkpointer = FreshCheckpoint();
    auto cp = connectionPoint();
    const float scale = ViewScale();
    if (!cp || !TrackerUsableScale(scale)) {
        m_impl.activePart = TrackerPartType::None;
        return;
    }
    if (m_impl.needsSetup)
        setupTrackerParts(false);
    const ToolPoint at = cp->eventPointToCoordinate(event);
    // A point that is not finite would spoil the transform, so the press is treated as hitting
    // nothing.
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
        m_impl.activePart = TrackerPartType::None;
        return;
    }
    // The flip parts need no drag; they use this callback, where vertical means mirroring in y.
    m_impl.TrackerMouseDown({at.x, at.y}, [this](bool vertical) { vertical ? flipY() : flipX(); },
                            kTrackerHitPixels / scale);
}

VodApp::Trackers::TrackerPartManager::Commit SelectionToolsBase::ChangedFunction(const std::string& text)
{
    // The text is copied into the callback, but this is captured as a bare pointer, so the
    // callback must not outlive the tracker.
    return [this, text](TrackerPartType) { scheduleApplyTrackerWithUndoString(text); };
}

// Relies on mouseDown having picked a part; with None the drag is ignored.
void SelectionToolsBase::mouseDragged(const ToolEvent& event)
{
    if (m_impl.activePart == TrackerPartType::None)
        return;
    auto cp = connectionPoint();
    const float scale = ViewScale();
    if (!cp || !TrackerUsableScale(scale))
        return;
    const ToolPoint at = cp->eventPointToCoordinate(event);
    if (!std::isfinite(at.x) || !std::isfinite(at.y))
        return;
    m_impl.TrackerMouseDragged(
        scale, {at.x, at.y}, event.modifierFlags, [this] { setTrackerNeedsDisplay(); },
        [this](bool flag) { setupTrackerParts(flag); },
        [this](TrackerPartType kind) {
            // Types 0 to 3 are the resize handles. A part matching no branch, such as the rotate
            // origin, schedules nothing, so it sets no undo text and causes no apply.
            const int k = int(kind);
            if (k >= 0 && k <= 3)
                scheduleApplyTrackerWithUndoString(TrackerText("Resize Selection"));
            else if (kind == TrackerPartType::Rotate)
                scheduleApplyTrackerWithUndoString(TrackerText("Rotate Selection"));
            else if (kind == TrackerPartType::Move)
                scheduleApplyTrackerWithUndoString(TrackerText("Move Selection"));
        });
}

void SelectionToolsBase::mouseUp(const ToolEvent&)
{
    const auto kind = m_impl.activePart;
    if (kind == TrackerPartType::None)
        return;
    // Moving the origin changes no objects, and flips were already applied by
    // flipXyWithUndoString, so none of these applies again here.
    if (kind != TrackerPartType::RotateOrigin && kind != TrackerPartType::FlipVertical &&
        kind != TrackerPartType::FlipHorizontal) {
        // The delayed apply is called off first, otherwise the same drag would be applied a second
        // time.
        if (m_checkpointer.cancelApply)
            m_checkpointer.cancelApply();
        // Empty when the press never led to a change, in which case the document is left alone.
        if (m_checkpointer.undoString)
            applyTrackerWithUndoString(*m_checkpointer.undoString);
    }
    m_impl.activePart = TrackerPartType::None;
    m_checkpointer.reset();
}

void SelectionToolsBase::scheduleApplyTrackerWithUndoString(const std::string& text)
{
    // Stored first because applyTracker reads it when the delay ends.
    m_checkpointer.undoString = text;
    scheduleApplyTracker();
}

// Replaces any pending apply with a new one, so a burst of changes ends in one apply. The object
// must be owned by a shared_ptr for shared_from_this to work.
void SelectionToolsBase::scheduleApplyTracker()
{
    if (m_checkpointer.cancelApply)
        m_checkpointer.cancelApply();
    // The closure is stored inside this object, so a strong pointer in it would keep the object
    // alive through itself.
    std::weak_ptr<Foundation::Object> weak = shared_from_this();
    m_checkpointer.cancelApply = [weak] {
        if (auto self = weak.lock())
            Foundation::CancelPreviousPerformRequests(self, Foundation::Sel("applyTracker"), {});
    };
    Foundation::PerformAfterDelay(shared_from_this(), Foundation::Sel("applyTracker"), {}, kApplyDelaySeconds);
}

void SelectionToolsBase::applyTrackerWithUndoString(const std::string& text)
{
    // Drops the cancel function on leaving, by whichever path, because the apply it referred to
    // has now been done.
    struct EmptyCancel {
        std::function<void()>& cancel;
        ~EmptyCancel() { cancel = {}; }
    } emptyCancel{m_checkpointer.cancelApply};
    // Built from the operations gathered since the last invalidation, not from the latest step
    // alone, which is why the snapshot goes with it.
    const auto transform = applyFlipsToTransform(m_impl.ops.Make());
    // Counts attempts too: it rises even if there is no snapshot or delegate to receive the
    // transform.
    ++m_applyTrackerCount;
    auto d = delegate();
    if (m_vodListForTransform0 && d)
        d->selectionToolsBase(*this, transform, text, *m_vodListForTransform0);
}

// Mirrors about the centre of the tracker's rect. With x 10 and width 20 the offset is 40, so x
// becomes 40 - x: the left edge 10 goes to 30 and 30 goes to 10, and the rect stays in place.
PG::AffineMatrix SelectionToolsBase::applyFlipsToTransform(const PG::AffineMatrix& t) const
{
    PG::AffineMatrix result = t;
    const auto& r = m_impl.rect;
    // The mirrors act on the untransformed objects, before the tracker's transform.
    if (m_flips & 1)
        result = PG::AffineMatrix{-1, 0, 0, 1, double(float(2 * float(r.x) + float(r.width))), 0}.Then(result);
    // The same in y: y 5 and height 10 give an offset of 20, so 5 and 15 change places.
    if (m_flips & 2)
        result = PG::AffineMatrix{1, 0, 0, -1, 0, double(float(2 * float(r.y) + float(r.height)))}.Then(result);
    return result;
}

void SelectionToolsBase::flipX()
{
    // Toggles the bit, so a second flip undoes the first instead of adding to it.
    m_flips ^= 1;
    flipXyWithUndoString(TrackerText("Selection Flip X"));
}

void SelectionToolsBase::flipY()
{
    m_flips ^= 2;
    flipXyWithUndoString(TrackerText("Selection Flip Y"));
}

void SelectionToolsBase::flipXyWithUndoString(const std::string& text)
{
    m_checkpointer.undoString = text;
    applyTrackerWithUndoString(text);
}

// Handles the four arrow keys and leaves everything else to the caller. The nudge is added to the
// running translation and applied after the delay or on key up.
bool SelectionToolsBase::keyDown(const ToolEvent& event)
{
    int dx = 0, dy = 0;
    switch (event.keyCode) {
    case 123: dx = -1; break;
    case 124: dx = 1; break;
    case 125: dy = 1; break;
    case 126: dy = -1; break;
    default: return false;
    }
    const bool shift = event.modifierFlags & AppKit::kShiftKeyMask, option = event.modifierFlags & AppKit::kAlternateKeyMask;
    // Steps are 1 plain, 5 with Shift, 10 with Option and 50 with both.
    const int step = option ? (shift ? 50 : 10) : (shift ? 5 : 1);
    m_checkpointer.checkpointer = FreshCheckpoint();
    setTrackerNeedsDisplay();
    // Steps add up: three presses with Shift move by 15, and the apply sends the total, not the
    // last 5.
    m_impl.ops.translateX += float(dx * step);
    m_impl.ops.translateY += float(dy * step);
    setupTrackerParts(false);
    setTrackerNeedsDisplay();
    scheduleApplyTrackerWithUndoString(TrackerText("Move Selection"));
    return true;
}

bool SelectionToolsBase::keyUp(const ToolEvent& event)
{
    if (event.keyCode < 123 || event.keyCode > 126)
        return false;
    // The apply below does the pending work now, so the delayed one must not follow.
    if (m_checkpointer.cancelApply)
        m_checkpointer.cancelApply();
    applyTrackerWithUndoString(m_checkpointer.undoString.value_or(std::string()));
    return true;
}

void SelectionToolsBase::beginGestureWithEvent(const ToolEvent&)
{
    // m_gesture is left alone; the first pinch or rotation event decides the kind.
    m_checkpointer.reset();
    m_checkpointer.checkpointer = FreshCheckpoint();
}

// The first event fixes the gesture until it ends: 0 is undecided, 1 a pinch that began off the
// tracker, 2 scaling and 3 rotating. A pinch in state 1 returns false each time, even if the
// pointer later reaches a part.
bool SelectionToolsBase::magnifyWithEvent(const ToolEvent& event)
{
    if (m_gesture == 0) {
        m_gesture = 1;
        auto cp = connectionPoint();
        const float scale = ViewScale();
        if (cp && TrackerUsableScale(scale)) {
            const ToolPoint at = cp->eventPointToCoordinate(event);
            if (m_impl.HitTest({at.x, at.y}, kTrackerHitPixels / scale) >= 0)
                m_gesture = 2;
        }
    }
    if (m_gesture == 2) {
        // The event carries a relative change, so 0.1 becomes a factor of 1.1.
        if (std::isfinite(event.magnification))
            doScaleDelta(float(1 + event.magnification));
        return true;
    }
    return m_gesture == 3;
}

void SelectionToolsBase::rotateWithEvent(const ToolEvent& event)
{
    // Unlike a pinch, a rotation claims an undecided gesture without a hit test.
    if (m_gesture == 0)
        m_gesture = 3;
    // Degrees become radians with the sign reversed: 90 turns into about -1.571.
    if (m_gesture == 3 && std::isfinite(event.rotation))
        doRotateWithAngle2(float(event.rotation * -std::numbers::pi / 180), m_impl.rotateOrigin.x,
                           m_impl.rotateOrigin.y, event.modifierFlags);
}

void SelectionToolsBase::endGestureWithEvent(const ToolEvent&)
{
    if (m_gesture == 2 || m_gesture == 3) {
        if (m_checkpointer.cancelApply)
            m_checkpointer.cancelApply();
        // Must run before the reset below, which discards the undo text it reads.
        applyTracker();
        m_impl.activePart = TrackerPartType::None;
    }
    m_gesture = 0;
    m_checkpointer.reset();
}

// Scales through the delayed apply, so a stream of pinch events need not change the document each
// time. The result is a constant true and says nothing about whether anything changed.
bool SelectionToolsBase::doScaleDelta(float factor)
{
    const std::string text = TrackerText("Scale Selection");
    m_impl.doScaleDelta(
        factor, [this] { setTrackerNeedsDisplay(); }, [this](bool flag) { setupTrackerParts(flag); },
        ChangedFunction(text));
    return true;
}

void SelectionToolsBase::doRotateWithAngle2(float angle, float originX, float originY, uint64_t modifierFlags,
                                            const std::optional<std::string>& undoString)
{
    const std::string text = undoString.value_or(TrackerText("Rotate Selection"));
    // Set before the tracker is called, so that the apply at the end of a gesture has its undo
    // text.
    m_checkpointer.undoString = text;
    m_impl.doRotateWithAngle2(
        angle, originX, originY, modifierFlags, [this] { setTrackerNeedsDisplay(); },
        [this](bool flag) { setupTrackerParts(flag); }, ChangedFunction(text));
}

// Unlike a gesture, the commit callback applies at once, and the angle keeps its sign: 90 degrees
// becomes about 1.571.
void SelectionToolsBase::applyRotate(int degrees, const std::string& undoString)
{
    m_checkpointer.checkpointer = FreshCheckpoint();
    m_checkpointer.undoString = undoString;
    // The rotate origin is read from the tracker next, so it has to be set up first.
    if (m_impl.needsSetup)
        setupTrackerParts(false);
    m_impl.doRotateWithAngle2(
        float(degrees * std::numbers::pi / 180), m_impl.rotateOrigin.x, m_impl.rotateOrigin.y, 0,
        [this] { setTrackerNeedsDisplay(); }, [this](bool flag) { setupTrackerParts(flag); },
        [this, undoString](TrackerPartType) { applyTrackerWithUndoString(undoString); });
    m_checkpointer.reset();
}

void SelectionToolsBase::rotate45()
{
    const std::string text = TrackerText("Rotate 45");
    m_checkpointer.checkpointer = FreshCheckpoint();
    m_checkpointer.undoString = text;
    if (m_impl.needsSetup)
        setupTrackerParts(false);
    // The angle is a quarter of pi, 45 degrees in radians, and no modifier flags are passed.
    m_impl.doRotateWithAngle2(
        0.7853982f, m_impl.rotateOrigin.x, m_impl.rotateOrigin.y, 0, [this] { setTrackerNeedsDisplay(); },
        [this](bool flag) { setupTrackerParts(flag); },
        [this, text](TrackerPartType) { applyTrackerWithUndoString(text); });
    m_checkpointer.reset();
}

// The tracker, the flips and the snapshot are renewed together: old flips on a new snapshot would
// mirror objects that are already mirrored.
void SelectionToolsBase::invalidateTrackerInfo()
{
    m_impl.reset();
    m_flips = 0;
    if (auto doc = TrackerDocument(*this))
        m_vodListForTransform0.emplace(doc->getVodList());
    else
        m_vodListForTransform0.reset();
    m_checkpointer.reset();
}

void SelectionToolsBase::assignTool()
{
    m_impl.activePart = TrackerPartType::None;
    if (auto cp = connectionPoint())
        if (auto view = cp->cpView())
            view->SetNeedsDisplay(true);
    invalidateTrackerInfo();
    m_checkpointer.reset();
}

void SelectionToolsBase::resignTool()
{
    m_impl.activePart = TrackerPartType::None;
    // Has to come before the invalidation, while the tracker still has the parts whose area must
    // be erased.
    setTrackerNeedsDisplay();
    invalidateTrackerInfo();
    setCursorNamed("defaultCursor");
    m_checkpointer.reset();
}

} // namespace QorSoftware::Create
