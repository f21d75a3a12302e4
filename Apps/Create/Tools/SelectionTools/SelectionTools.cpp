/*
 * Selects objects by dragged rectangle, freehand lasso or clicked polygon, and transforms the
 * selection through a helper, m_stb. Unless a polygon is under way, a press goes to m_stb first;
 * if HitKind() then reports no hit, the tool starts its own selection gesture, otherwise the drag
 * belongs to m_stb. The mode (replace, add, remove) is fixed in m_selectMode at the press and
 * released when the gesture ends. Transforms come back through selectionToolsBase, which raises
 * m_isInApplyTransform so that the tools ignore document changes they cause themselves. The
 * polygon tool leaves its points to an inner CurveTool.
 */
#include "Apps/Create/Tools/SelectionTools/SelectionTools.h"

#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/ToolbarEx/ToolProperties.h"
#include "Apps/Create/Tools/DrawTools/DrawTools.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "VodApp/CanObj/Bounds.h"
#include "VodApp/VodListClickSelection.h"
#include "VodApp/VodListSelection.h"

#include <cmath>

namespace QorSoftware::Create {

using namespace QorPlatform;
namespace PG = QorPlatform::Graphics;
using VodApp::Selection::SelectModeType;

namespace {

constexpr int kSelectNoHit = SelectionToolsBase::kNoHit;
// A drag smaller than this in both directions, in document units, counts as a click.
constexpr double kClickExtent = 0.0001;
// These tables are indexed by the select mode: 0 replace, 1 add, 2 subtract.
const char* const kBoxCursors[3] = {"boxSelect", "boxSelectAdd", "boxSelectSubtract"};
const char* const kFreehandCursors[3] = {"freehandSelect", "freehandSelectAdd", "freehandSelectSubtract"};
const char* const kPointCursors[3] = {"pointSelect", "pointSelectAdd", "pointSelectSubtract"};

bool SelectUsableScale(float scale) { return scale > 0 && std::isfinite(scale); }
bool SelectFinite(ToolPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

SelectModeType AsSelectMode(int32_t mode)
{
    return mode == 1 ? SelectModeType::Add : mode == 2 ? SelectModeType::Remove : SelectModeType::Replace;
}

} // namespace

// Passes the curve's finished points on to the polygon tool. The plain pointer avoids an ownership
// cycle, as the owner holds this object in m_curveDelegate.
class PolygonCurveDelegate : public CurveToolDelegate {
public:
    explicit PolygonCurveDelegate(SelectionToolPolygon* owner) : m_owner(owner) {}
    bool implementsUsePoints() const override { return true; }
    void usePoints(const PointI* points, const int32_t* corners, int32_t count) override
    {
        if (m_owner)
            m_owner->usePoints(points, corners, count);
    }
    SelectionToolPolygon* m_owner;
};

// ---- box

SelectionToolRect::SelectionToolRect()
{
    m_stb = Foundation::Make<SelectionToolsBase>();
    // No document is connected yet, so the observer names no sender and the handler compares
    // note.object with the current document.
    m_bumps = Foundation::NotificationCenter::Default().AddObserver(
        kDezudizovDocBumped, nullptr, [this](const Foundation::Notification& note) { bumpForDocumentChange(note); });
}

SelectionToolRect::~SelectionToolRect() { m_stb->setDelegate(nullptr); }

std::string SelectionToolRect::expectedCursors() const
{
    return m_stb->expectedCursors() + ";boxSelect;boxSelectAdd;boxSelectSubtract";
}

// Needs the tool to be owned by a shared pointer already. The delegate pointer shares that
// ownership count while pointing at the delegate interface, so no second, separate owner is
// created.
void SelectionToolRect::setDivivirionPoint(const std::shared_ptr<BaseToolDivivirionPoint>& point)
{
    m_stb->setDivivirionPoint(point);
    BaseToolWithCP::setDivivirionPoint(point);
    // The delegate is this tool, held weakly: it exists only once the tool is shared.
    m_stb->setDelegate(std::shared_ptr<SelectionToolsBaseDelegate>(shared_from_this(), this));
}

std::shared_ptr<DezudizovDocument> SelectionToolRect::document() const
{
    return std::dynamic_pointer_cast<DezudizovDocument>(connectionPoint());
}

// Names whichever cursor was set last, by this tool or by m_stb; m_ownCursorLast tells which.
const std::string& SelectionToolRect::cursorName() const
{
    return m_ownCursorLast ? m_cursorName : m_stb->cursorName();
}

void SelectionToolRect::bumpForDocumentChange(const Foundation::Notification& note)
{
    auto doc = document();
    // Skips notes about other documents, and those raised while this tool applies its own
    // transform.
    if (m_isInApplyTransform || !doc || note.object.get() != static_cast<Foundation::Object*>(doc.get()))
        return;
    const auto flags = ObjC::ChangedFlagsFromDocBumped(note);
    if (flags && (*flags & 0x7F))
        m_stb->invalidateTrackerInfo();
}

int32_t SelectionToolRect::selectModeTypeForEvent(const ToolEvent&) const
{
    auto doc = document();
    // The event is not consulted: the mode comes from the document's tool properties, or is 0
    // (replace) without them.
    return doc && doc->toolProperties() ? doc->toolProperties()->selectMode() : 0;
}

// During a gesture this is the mode fixed at the press, otherwise the current setting, so changing
// the setting mid-drag does not alter the gesture.
int32_t SelectionToolRect::ModeNow() const { return m_selectMode.value_or(selectModeTypeForEvent({})); }

// The drag may run in any direction: corners (5, 9) and (2, 3) give origin (2, 3) and size 3 by 6.
ToolRect SelectionToolRect::rectForMouseDrag() const
{
    const double x = std::min(m_rectPts[0].x, m_rectPts[1].x), y = std::min(m_rectPts[0].y, m_rectPts[1].y);
    return {{x, y}, {std::fabs(m_rectPts[1].x - m_rectPts[0].x), std::fabs(m_rectPts[1].y - m_rectPts[0].y)}};
}

void SelectionToolRect::RedrawCanvas()
{
    if (auto cp = connectionPoint())
        if (auto view = cp->cpView())
            view->SetNeedsDisplay(true);
}

void SelectionToolRect::setSelectionCursor(const char* const names[3])
{
    const int32_t mode = ModeNow();
    m_cursorName = mode >= 0 && mode <= 2 ? names[mode] : "defaultCursor";
    m_ownCursorLast = true;
    SafeSetCursorCP(connectionPoint().get(), m_cursorName);
}

void SelectionToolRect::bumpCursorWithEvent(const ToolEvent&)
{
    if (HitKind() == kSelectNoHit) {
        setSelectionCursor(kBoxCursors);
    } else {
        m_ownCursorLast = false;
        m_stb->showCursorForHitType(HitKind());
    }
}

void SelectionToolRect::mouseMoved(const ToolEvent& event)
{
    // Cleared first, so that cursorName() reports m_stb's cursor if m_stb takes the move;
    // setSelectionCursor sets it again otherwise.
    m_ownCursorLast = false;
    if (!m_stb->doMouseMoved(event))
        bumpCursorWithEvent(event);
}

void SelectionToolRect::flagsChanged(const ToolEvent& event)
{
    auto cp = connectionPoint();
    // A modifier key may change the cursor with the mouse at rest, so the change is replayed as a
    // mouse move.
    mouseMoved(makeFakeEventWithEvent(event, cp.get(), AppKit::EventType::MouseMoved));
}

void SelectionToolRect::mouseDown(const ToolEvent& event)
{
    // Compared in mouseUp to learn whether m_stb applied a transform during this gesture.
    m_trackerCountAtMouseDown = m_stb->applyTrackerCount();
    m_selectMode = selectModeTypeForEvent(event);
    m_stb->mouseDown(event);
    auto cp = connectionPoint();
    if (HitKind() == kSelectNoHit && cp) {
        const ToolPoint at = cp->eventPointToCoordinate(event);
        // Both corners start at the press, so without a drag the rectangle has no size and mouseUp
        // treats it as a click.
        m_rectPts[0] = m_rectPts[1] = SelectFinite(at) ? at : ToolPoint{};
    }
}

void SelectionToolRect::mouseDragged(const ToolEvent& event)
{
    if (HitKind() == kSelectNoHit) {
        bumpCursorWithEvent(event);
        auto cp = connectionPoint();
        const ToolPoint at = cp ? cp->eventPointToCoordinate(event) : ToolPoint{};
        if (SelectFinite(at))
            m_rectPts[1] = at;
        RedrawCanvas();
    } else {
        m_stb->mouseDragged(event);
        bumpCursorWithEvent(event);
    }
}

bool SelectionToolRect::TrySelectByClick(const ToolEvent& event, int32_t mode)
{
    auto doc = document();
    if (!doc)
        return false;
    const ToolPoint at = doc->eventPointToCoordinate(event);
    const float scale = doc->cpViewScale();
    if (!SelectFinite(at) || !SelectUsableScale(scale))
        return false;
    auto& list = doc->getVodList();
    // Declared outside the if, so the notifier context lasts through the selection call on return.
    VodApp::ScopeGuard context;
    if (list.notifiers)
        context = list.notifiers->EnqueueNotifierContext(this);
    return VodApp::TrySelectingObjectByClickWithEvent(float(at.x), float(at.y), list, scale, AsSelectMode(mode), true,
                                                      VodApp::SelectWholeGroup);
}

void SelectionToolRect::mouseUp(const ToolEvent& event)
{
    const int32_t mode = ModeNow();
    bool done = false;
    if (HitKind() != kSelectNoHit) {
        m_stb->mouseUp(event);
        // When m_stb took the press but applied no transform, add and remove modes go on to treat
        // it as a click, so an object under the pointer can still be added or removed. Replace
        // mode stops here.
        if (m_stb->applyTrackerCount() != m_trackerCountAtMouseDown || selectModeTypeForEvent(event) == 0)
            done = true;
        else if (auto cp = connectionPoint()) {
            // Collapses the rectangle to a point to meet the click test below.
            const ToolPoint at = cp->eventPointToCoordinate(event);
            m_rectPts[0] = m_rectPts[1] = SelectFinite(at) ? at : ToolPoint{};
        }
    }
    if (!done) {
        const ToolRect r = rectForMouseDrag();
        // Both sides must be tiny: a drag 20 wide and 0 high still selects by rectangle. A click
        // for which TrySelectByClick returns false also goes on to the rectangle call.
        if (r.size.width < kClickExtent && r.size.height < kClickExtent && TrySelectByClick(event, mode)) {
            // selected by click
        } else if (auto doc = document()) {
            VodApp::Selection::SelectUsingRect(
                doc->getVodList(),
                CommonTypes::RectF{float(r.origin.x), float(r.origin.y), float(r.size.width), float(r.size.height)},
                AsSelectMode(mode));
        }
    }
    resetRectForMouseDrag();
    RedrawCanvas();
    m_selectMode.reset();
}

void SelectionToolRect::drawRect(const ToolRect& dirty, int layer)
{
    m_stb->drawRect(dirty, layer);
    auto cp = connectionPoint();
    auto context = PG::GraphicsContext::CurrentContext();
    if (layer != kLayerToolOverlay || !cp || !context || !SelectUsableScale(cp->cpViewScale()))
        return;
    context->SaveState();
    DrawEmphasisedRect(rectForMouseDrag(), 1.5f / cp->cpViewScale());
    context->RestoreState();
}

PG::RectF SelectionToolRect::boundingRect()
{
    auto doc = document();
    const auto bounds = doc ? VodApp::GetOutlinePointBounds(VodApp::MakeViewC(doc->getVodList()), true)
                            : VodApp::OutlinePointBounds{};
    // With no bounds the result is inside out: origin 1073741823 plus size -2147483647 puts the
    // far corner at -1073741824, below the origin.
    if (!bounds.valid)
        return {1073741823.0, 1073741823.0, -1073741824.0 - 1073741823.0, -1073741824.0 - 1073741823.0};
    return {double(bounds.min.x), double(bounds.min.y), double(bounds.max.x) - bounds.min.x,
            double(bounds.max.y) - bounds.min.y};
}

void SelectionToolRect::selectionToolsBase(SelectionToolsBase& base, const PG::AffineMatrix& transform,
                                           const std::string&, const VodApp::CVodList& vodListAt0)
{
    auto doc = document();
    if (!doc)
        return;
    // Clears the flag on scope exit, even if the transform throws; a flag left on would make the
    // tool ignore later document changes.
    struct InApply {
        bool& flag;
        explicit InApply(bool& f) : flag(f) { flag = true; }
        ~InApply() { flag = false; }
    } inApply(m_isInApplyTransform);
    doc->applyTransformToSelected(transform, vodListAt0, base.checkpointer().MakeCheckpointer0());
}

// ---- freehand

std::string SelectionToolFreehand::expectedCursors() const
{
    return stb().expectedCursors() + ";freehandSelect;freehandSelectAdd;freehandSelectSubtract";
}

void SelectionToolFreehand::bumpCursorWithEvent(const ToolEvent&)
{
    if (HitKind() == kSelectNoHit) {
        setSelectionCursor(kFreehandCursors);
    } else {
        m_ownCursorLast = false;
        m_stb->showCursorForHitType(HitKind());
    }
}

void SelectionToolFreehand::mouseDown(const ToolEvent& event)
{
    m_trackerCountAtMouseDown = m_stb->applyTrackerCount();
    m_selectMode = selectModeTypeForEvent(event);
    m_stb->mouseDown(event);
    auto cp = connectionPoint();
    const ToolPoint at = cp ? cp->eventPointToCoordinate(event) : ToolPoint{};
    if (HitKind() == kSelectNoHit && SelectFinite(at))
        m_ptsForDrag.push_back(at);
}

void SelectionToolFreehand::mouseDragged(const ToolEvent& event)
{
    if (HitKind() != kSelectNoHit) {
        m_stb->mouseDragged(event);
        return;
    }
    auto cp = connectionPoint();
    const ToolPoint at = cp ? cp->eventPointToCoordinate(event) : ToolPoint{};
    if (SelectFinite(at))
        m_ptsForDrag.push_back(at);
    bumpCursorWithEvent(event);
    RedrawCanvas();
}

void SelectionToolFreehand::mouseUp(const ToolEvent& event)
{
    if (HitKind() == kSelectNoHit) {
        // A press without a drag leaves one point and is taken as a click; one drag step makes
        // two, enough for the lasso path.
        if (m_ptsForDrag.size() >= 2) {
            if (auto doc = document()) {
                std::vector<PG::PointD> polygon;
                polygon.reserve(m_ptsForDrag.size());
                for (const auto& p : m_ptsForDrag)
                    polygon.push_back({p.x, p.y});
                VodApp::Selection::SelectUsingPolygon(doc->getVodList(), polygon.data(), uint32_t(polygon.size()),
                                                      AsSelectMode(ModeNow()));
            }
            m_ptsForDrag.clear();
            RedrawCanvas();
        } else {
            m_ptsForDrag.clear();
            RedrawCanvas();
            trySelectingOneObjectWithEvent(event);
        }
    } else {
        m_stb->mouseUp(event);
        // As with the rectangle, a press that m_stb took without applying a transform still counts
        // as a click in add and remove modes.
        if (m_stb->applyTrackerCount() == m_trackerCountAtMouseDown && selectModeTypeForEvent(event) != 0)
            trySelectingOneObjectWithEvent(event);
    }
    m_selectMode.reset();
}

void SelectionToolFreehand::trySelectingOneObjectWithEvent(const ToolEvent& event)
{
    TrySelectByClick(event, m_selectMode.value_or(0));
}

void SelectionToolFreehand::drawRect(const ToolRect& dirty, int layer)
{
    m_stb->drawRect(dirty, layer);
    auto cp = connectionPoint();
    auto context = PG::GraphicsContext::CurrentContext();
    if (layer != kLayerToolOverlay || !cp || !context || m_ptsForDrag.empty() || !SelectUsableScale(cp->cpViewScale()))
        return;
    context->SaveState();
    PG::BezierPath lasso;
    lasso.MoveToPoint({m_ptsForDrag.front().x, m_ptsForDrag.front().y});
    // The lasso is drawn open; no segment joins the last point to the first.
    for (size_t i = 1; i < m_ptsForDrag.size(); ++i)
        lasso.LineToPoint({m_ptsForDrag[i].x, m_ptsForDrag[i].y});
    lasso.SetLineWidth(1 / cp->cpViewScale());
    context->Stroke(lasso, PG::Color{0, 0, 0, 1});
    context->RestoreState();
}

// ---- polygon

SelectionToolPolygon::SelectionToolPolygon()
{
    m_curve = Foundation::Make<CurveTool>();
    m_curve->setDrawClosed(true);
    m_curve->setShowLastPointWithHighlight(true);
    // Kept in a member because CurveTool holds its delegate weakly; with no other owner it would
    // be gone at once.
    m_curveDelegate = std::make_shared<PolygonCurveDelegate>(this);
    m_curve->setDelegate(m_curveDelegate);
}

std::string SelectionToolPolygon::expectedCursors() const
{
    return stb().expectedCursors() + ";pointSelect;pointSelectAdd;pointSelectSubtract;" + m_curve->expectedCursors();
}

void SelectionToolPolygon::setDivivirionPoint(const std::shared_ptr<BaseToolDivivirionPoint>& point)
{
    m_curve->setDivivirionPoint(point);
    SelectionToolRect::setDivivirionPoint(point);
    // The polygon in progress goes with every change of the document not made here.
    std::weak_ptr<BaseToolDivivirionPoint> weakDoc = point;
    // The lambda holds the document weakly, so it does not keep it alive, and a document that is
    // gone matches no note.
    m_curveBumps = Foundation::NotificationCenter::Default().AddObserver(
        kDezudizovDocBumped, nullptr, [this, weakDoc](const Foundation::Notification& note) {
            auto doc = std::dynamic_pointer_cast<Foundation::Object>(weakDoc.lock());
            if (!m_isInApplyTransform && doc && note.object.get() == doc.get())
                m_curve->clearPoints();
        });
}

void SelectionToolPolygon::assignTool()
{
    m_curve->assignTool();
    SelectionToolRect::assignTool();
}

void SelectionToolPolygon::resignTool()
{
    // The curve resigns first, which may still hand a polygon with enough points to usePoints and
    // so change the selection.
    m_curve->resignTool();
    SelectionToolRect::resignTool();
}

bool SelectionToolPolygon::keyDown(const ToolEvent& event)
{
    // The curve sees the key only if the base tool has not handled it.
    return SelectionToolRect::keyDown(event) || m_curve->keyDown(event);
}

void SelectionToolPolygon::bumpCursorWithEvent(const ToolEvent& event)
{
    if (m_curve->pointCount() > 0) {
        m_curve->bumpCursorWithEvent(event);
        return;
    }
    if (HitKind() == kSelectNoHit) {
        setSelectionCursor(kPointCursors);
    } else {
        m_ownCursorLast = false;
        m_stb->showCursorForHitType(HitKind());
    }
}

void SelectionToolPolygon::mouseDown(const ToolEvent& event)
{
    // m_stb is offered the press while no point is placed. After that, presses belong to the
    // curve, so a click on something m_stb would take goes to the polygon instead.
    if (m_curve->pointCount() == 0) {
        // Drops a mode left by a polygon that was discarded without reaching usePoints.
        m_selectMode.reset();
        m_stb->mouseDown(event);
        if (HitKind() != kSelectNoHit)
            return;
        // Fixed once for the whole polygon, which spans several presses, and released in
        // usePoints.
        m_selectMode = selectModeTypeForEvent(event);
    }
    if (event.clickCount == 2)
        m_curve->doEndCurve();
    else
        m_curve->mouseDown(event);
}

void SelectionToolPolygon::mouseDragged(const ToolEvent& event)
{
    // The point count decides who gets the event, here as in mouseUp and mouseMoved.
    if (m_curve->pointCount() > 0)
        m_curve->mouseDragged(event);
    else
        m_stb->mouseDragged(event);
    bumpCursorWithEvent(event);
}

void SelectionToolPolygon::mouseUp(const ToolEvent& event)
{
    if (m_curve->pointCount() > 0)
        m_curve->mouseUp(event);
    else
        m_stb->mouseUp(event);
}

void SelectionToolPolygon::mouseMoved(const ToolEvent& event)
{
    if (m_curve->pointCount() > 0)
        m_curve->mouseMoved(event);
    else
        SelectionToolRect::mouseMoved(event);
}

void SelectionToolPolygon::drawRect(const ToolRect& dirty, int layer)
{
    m_stb->drawRect(dirty, layer);
    // The curve checks the layer itself and draws nothing without points.
    m_curve->drawRect(dirty, layer);
}

std::string SelectionToolPolygon::pendingActionText()
{
    return Localization::ProgramLocalizedString("Finish drawing the line", {});
}

void SelectionToolPolygon::finishPendingAction()
{
    // Mode 1 discards a polygon with fewer points than the curve's minimum, so nothing stays
    // pending.
    if (m_curve->pointCount() > 0)
        m_curve->doEndCurveWithMinimumControlPointHandling(1);
}

void SelectionToolPolygon::usePoints(const PointI* points, const int32_t* corners, int32_t count)
{
    auto doc = document();
    auto app = AppKit::Application::Shared();
    // Selects nothing without a current application event. The mode is released below in either
    // case, so the next polygon starts afresh.
    if (count > 0 && points && corners && doc && app && app->CurrentEvent()) {
        std::vector<PG::PointD> polygon;
        polygon.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i)
            polygon.push_back({double(points[i].x), double(points[i].y)});
        VodApp::Selection::SelectUsingQorCurve(doc->getVodList(), polygon.data(), corners, uint32_t(count),
                                               AsSelectMode(m_selectMode.value_or(0)));
    }
    m_selectMode.reset();
}

} // namespace QorSoftware::Create
