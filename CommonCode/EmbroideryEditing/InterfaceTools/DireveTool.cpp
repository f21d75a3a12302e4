/*
 * Changes the arrangement of a Direve view by dragging, along one of two paths. In circle mode a
 * press builds a mouse logic with its delegate; the logic finds what was hit and writes radii and
 * centre straight into the owner's fields, and whenever it reports 1 the tool has the view set up
 * its outline. In the other modes the tool passes the pointer's steps to the view itself. Whether
 * m_logic is held tells the two apart during a drag.
 */
#include "EmbroideryEditing/InterfaceTools/DireveTool.h"

#include "EmbroideryEditing/DireveView.h"
#include "EmbroideryEditing/InterfaceTools/EllipseMaths.h"

#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;

namespace {

// The radii and the centre are reached through pointers and so stay live, but the largest design
// height is a copy, fixed when the delegate is made.
class CViewEllipseDelegate : public IDireveEllipseDelegate {
public:
    explicit CViewEllipseDelegate(const EEMLDelegateDivivirion& fields) : m_fields(fields) {}
    float* GetRadiusInner() override { return m_fields.inner; }
    float* GetRadiusMiddle() override { return m_fields.middle; }
    float* GetRadiusOuter() override { return m_fields.outer; }
    optional<float>* GetRadiusOuter2() override { return m_fields.outer2; }
    float GetLargestDesignHeight() const override { return m_fields.largestDesignHeight; }
    PointI* GetCenter() override { return m_fields.centre; }

private:
    EEMLDelegateDivivirion m_fields;
};

// Half the side of the square around the radius handle. Dividing by the zoom keeps its size on
// screen: at zoom 2 it reaches 4 units each way.
constexpr float kHandlePixels = 8.0f;
constexpr float kLeastInnerPixels = 5.0f;

} // namespace

// The logic keeps a bare pointer to the delegate, so the caller must hold both and let the
// delegate go last. Moving the owners into the pair leaves the delegate's address as it was.
std::pair<std::unique_ptr<DireveEllipseMouseLogic>, std::unique_ptr<IDireveEllipseDelegate>> MakeEEML(
    const EEMLDelegateDivivirion& fields)
{
    auto delegate = std::make_unique<CViewEllipseDelegate>(fields);
    auto logic = std::make_unique<DireveEllipseMouseLogic>(delegate.get());
    return {std::move(logic), std::move(delegate)};
}

optional<int> DireveEllipseMouseLogic::TestEllipseHit(float zoom, PointF p) const
{
    // Written as a negated comparison so that a NaN zoom is turned away too; the zoom divides
    // below.
    if (!m_delegate || !(zoom > 0))
        return {};
    const PointI c = *m_delegate->GetCenter();
    const float cx = float(c.x), cy = float(c.y);
    const float inner = *m_delegate->GetRadiusInner(), outer = *m_delegate->GetRadiusOuter();
    const optional<float> r2 = *m_delegate->GetRadiusOuter2();
    const float d = std::hypot(cx - p.x, cy - p.y);
    if (r2) {
        const float l = kHandlePixels / zoom;
        // The handle sits on the outer edge and overlaps the band, so it is tested first, or the
        // band would take its presses.
        if (cy - l <= p.y && p.y < cy + l && cx + *r2 - l <= p.x && p.x < cx + *r2 + l)
            return int(eRadiusHandle);
        const float least = kLeastInnerPixels / zoom;
        // The band is as wide sideways as upwards: with outer 80, inner 60 and horizontal radius
        // 120 the inner ellipse is 100 by 60. The minimum keeps the centre large enough to grab
        // when the inner radius is tiny.
        const EllipseMaths innerEllipse{std::max(std::fabs(*r2 - (outer - inner)), least),
                                        std::max(std::fabs(inner), least), cx, cy};
        if (innerEllipse.PointInEllipse(p))
            return int(eCentre);
        if (EllipseMaths{*r2, outer, cx, cy}.PointInEllipse(p))
            return int(eBand);
        return {};
    }
    if (d < inner)
        return int(eCentre);
    if (inner <= d && d < outer)
        return int(eBand);
    return {};
}

int DireveEllipseMouseLogic::RadiusHandleStep(PointI p)
{
    optional<float>& r2 = *m_delegate->GetRadiusOuter2();
    if (!r2)
        return 2;
    const float h = m_delegate->GetLargestDesignHeight();
    const float m = 1 + h;
    // The radius follows the pointer but never falls below the design height plus 1: with height
    // 20, a pointer 10 right of the centre gives 21. A smaller vertical outer radius is raised to
    // match, which sets outer 21, middle 11 and inner 1.
    const float r = std::max(m, float(p.x) - float(m_delegate->GetCenter()->x));
    if (*r2 == r)
        return 2;
    float& outer = *m_delegate->GetRadiusOuter();
    if (m > outer) {
        outer = m;
        *m_delegate->GetRadiusMiddle() = m - h / 2;
        *m_delegate->GetRadiusInner() = *m_delegate->GetRadiusMiddle() - h / 2;
    }
    r2 = r;
    return 1;
}

// Carries a change of the vertical outer radius, from o to n, over to the horizontal one. A circle
// stays a circle, as does a negative radius, by taking n. An ellipse keeps its proportions: 80 to
// 100 turns 120 into 150. A result not above the design height plus 1 is dropped and the old
// radius stays.
void DireveEllipseMouseLogic::UpdateOuter2AfterBand(float o, float n)
{
    optional<float>& r2 = *m_delegate->GetRadiusOuter2();
    if (!r2)
        return;
    const float v = *r2;
    const float h = m_delegate->GetLargestDesignHeight();
    if (std::fabs(o - v) < 0.01f || v < 0)
        r2 = n;
    else if (std::fabs(n) > 0.01f && std::fabs(o) > 0.01f && std::fabs(v) > 0.01f && n / o * v > h + 1)
        r2 = n / o * v;
}

int DireveEllipseMouseLogic::MouseDown(float zoom, PointI p)
{
    m_mode = eNone;
    const auto hit = TestEllipseHit(zoom, PointF{float(p.x), float(p.y)});
    if (!hit)
        return 0;
    m_mode = *hit;
    const PointI c = *m_delegate->GetCenter();
    switch (m_mode) {
    case eCentre:
        // Remembering where the centre was grabbed keeps it from jumping to the pointer: centre
        // 100 pressed at 110 stores -10, and a move to 130 puts the centre at 120.
        m_offsetX = c.x - p.x;
        m_offsetY = c.y - p.y;
        return 2;
    case eBand:
        m_lastDistance = std::hypot(float(c.x) - float(p.x), float(c.y) - float(p.y));
        return 2;
    default:
        // The handle acts on the press already, so this is the one case where MouseDown can report
        // a change.
        return RadiusHandleStep(p);
    }
}

int DireveEllipseMouseLogic::MouseMove(float, PointI p)
{
    if (!m_delegate)
        return 0;
    switch (m_mode) {
    case eRadiusHandle:
        return RadiusHandleStep(p);
    case eBand: {
        const PointI c = *m_delegate->GetCenter();
        const float d = std::hypot(float(c.x) - float(p.x), float(c.y) - float(p.y));
        const float h = m_delegate->GetLargestDesignHeight();
        float& middle = *m_delegate->GetRadiusMiddle();
        float& outer = *m_delegate->GetRadiusOuter();
        // Moves add up step by step: a distance growing from 90 to 100 widens the middle radius by
        // 10.
        middle = middle - (m_lastDistance - d);
        // The old outer radius is kept before it is overwritten, because the horizontal one is
        // scaled by the ratio of new to old.
        const float o = outer;
        const optional<float> r2 = *m_delegate->GetRadiusOuter2();
        // Once the shape is a real ellipse, the middle radius stops at half the design height plus
        // 1, which leaves an inner radius of 1.
        if (r2 && *r2 != 0 && std::fabs(*r2 - o) > 0.1f && !(middle > 0.5f * h + 1))
            middle = 0.5f * h + 1;
        *m_delegate->GetRadiusInner() = middle - 0.5f * h;
        outer = 0.5f * h + middle;
        UpdateOuter2AfterBand(o, outer);
        m_lastDistance = d;
        return 1;
    }
    case eCentre: {
        // The sum is taken in 64 bits; a centre that does not fit an int is not stored and the
        // move counts as unchanged.
        const int64_t x = int64_t(p.x) + m_offsetX, y = int64_t(p.y) + m_offsetY;
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
            return 2;
        *m_delegate->GetCenter() = {int(x), int(y)};
        return 1;
    }
    default:
        return 0;
    }
}

// The release point is not used: the last move has decided the drag. A band is derived once more
// from its middle radius and reports a change, while the other two drags have nothing left to do.
int DireveEllipseMouseLogic::MouseUp(float, PointI)
{
    if (!m_delegate)
        return 0;
    switch (m_mode) {
    case eCentre:
    case eRadiusHandle:
        return 2;
    case eBand: {
        const float h = m_delegate->GetLargestDesignHeight();
        const float middle = *m_delegate->GetRadiusMiddle();
        float& outer = *m_delegate->GetRadiusOuter();
        *m_delegate->GetRadiusInner() = middle - 0.5f * h;
        const float o = outer;
        outer = middle + 0.5f * h;
        UpdateOuter2AfterBand(o, outer);
        return 1;
    }
    default:
        return 0;
    }
}

DireveTool::~DireveTool() = default;

// Null when the tool has no view or one of another kind, which the handlers check on each call.
CDireveView* DireveTool::View() const { return dynamic_cast<CDireveView*>(m_view); }

optional<int> DireveTool::CurrentModeIfDragging() const
{
    if (m_dragging && m_logic)
        return m_logic->CurrentMode();
    return {};
}

bool DireveTool::Draw(IDrawContext& context)
{
    auto* view = View();
    if (!view)
        return false;
    view->DrawTrackers(context);
    return true;
}

bool DireveTool::OnLButtonDown(ModifiersFlag, PointI p)
{
    auto* view = View();
    if (!view)
        return false;
    // The logic goes before the delegate it points to. The pair is built afresh at each circle
    // press, so the design height is current for that drag.
    m_logic.reset();
    m_delegate.reset();
    if (!view->IsCircleMode()) {
        const int code = view->TrackerHitTest(p);
        if (code != 0) {
            m_dragCode = code;
            m_lastPoint = p;
            m_dragging = true;
        }
        return true;
    }
    auto made = view->MakeEEML();
    const int r = made.first->MouseDown(view->GetCurrentZoom(), p);
    if (r == 0) {
        m_dragging = false;
        return false;
    }
    m_logic = std::move(made.first);
    m_delegate = std::move(made.second);
    m_dragging = true;
    if (r == 1)
        view->SetupCircleOutline();
    return true;
}

bool DireveTool::OnMouseMove(ModifiersFlag flags, PointI p)
{
    auto* view = View();
    if (!view)
        return false;
    if (m_dragging && !m_logic) {
        // Deltas of far-apart points do not fit an int: such a move is dropped.
        const int64_t dx = int64_t(p.x) - m_lastPoint.x, dy = int64_t(p.y) - m_lastPoint.y;
        if (dx >= INT32_MIN && dx <= INT32_MAX && dy >= INT32_MIN && dy <= INT32_MAX) {
            if (m_dragCode == CDireveView::eHitWidth)
                view->InflateDireve(int(dx), 0, flags.shift);
            else if (m_dragCode == CDireveView::eHitHeight)
                view->InflateDireve(0, int(dy), flags.shift);
            else if (m_dragCode == CDireveView::eHitMove)
                view->OffsetDireve(int(dx), int(dy));
        }
        // Updated for a dropped move too, so the next step is measured from here and not from the
        // distant point.
        m_lastPoint = p;
    } else if (m_dragging && m_logic) {
        if (m_logic->MouseMove(view->GetCurrentZoom(), p) == 1)
            view->SetupCircleOutline();
    }
    return true;
}

// Runs without a view as well, so that the drag state is cleared even then; only the final step of
// the logic needs the view.
bool DireveTool::OnLButtonUp(ModifiersFlag, PointI p)
{
    auto* view = View();
    if (m_dragging) {
        if (view && m_logic && m_logic->MouseUp(view->GetCurrentZoom(), p) == 1)
            view->SetupCircleOutline();
        m_dragging = false;
        m_dragCode = 0;
    }
    m_logic.reset();
    m_delegate.reset();
    return true;
}

bool DireveTool::OnSetCursor(ModifiersFlag, PointI p)
{
    auto* view = View();
    if (!view)
        return false;
    using Cursor = CEmbroideryViewBase::cursorType;
    Cursor cursor = CEmbroideryViewBase::eCursorArrow;
    switch (view->TrackerHitTest(p)) {
    case CDireveView::eHitHeight: cursor = CEmbroideryViewBase::eCursorTop2Bottom; break;
    case CDireveView::eHitWidth:
    case CDireveView::eHitRadius: cursor = CEmbroideryViewBase::eCursorLeft2Right; break;
    case CDireveView::eHitBand: cursor = CEmbroideryViewBase::eCursorCrosshair; break;
    case CDireveView::eHitMove:
    case CDireveView::eHitCentre: cursor = CEmbroideryViewBase::eCursorMove; break;
    default: break;
    }
    if (!view->IsCursorSet(cursor))
        view->SetCursor(cursor);
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
