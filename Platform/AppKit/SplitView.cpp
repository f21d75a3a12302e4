/*
 * Keeps panes filling the bounds with draggable dividers between them, and adds a controller that
 * pairs panes with items. The pane frames are the record of sizes: changes read them through
 * PaneSizes, alter the list and write it back through Place, which also tells the delegate.
 * Collapsed panes keep their old frame but count as zero, with the size to return to in
 * m_collapsed. The controller answers the delegate's questions by divider index, so its items must
 * stand in pane order. Stored sizes are read in the first AdjustSubviews that finds panes and
 * defaults; nothing is saved before that.
 */
#include "Platform/AppKit/SplitView.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/InputLimits.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/Log.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace QorPlatform::AppKit {

namespace {
constexpr const char* kFramesKeyPrefix = "SplitViewFrames ";

// NaN and the infinities fail the first test; exactly a million either way still passes the
// second.
bool Usable(double v) { return std::isfinite(v) && std::abs(v) <= kMaxSplitPosition; }
} // namespace

// No frame is turned here: the next layout reads each pane's extent along the new axis as its size
// and fits those to the new length. The cursor rects go too, because ResetCursorRects picks the
// resize cursor by direction.
void SplitView::SetVertical(bool on)
{
    m_vertical = on;
    SetNeedsLayout();
    SetNeedsDisplay();
    if (auto w = GetWindow())
        w->InvalidateCursorRects();
}

// The style decides the divider thickness, 1 point for thin and 9 for the others, so the panes
// must be laid out again and not just redrawn.
void SplitView::SetDividerStyle(SplitViewDividerStyle style)
{
    m_style = style;
    SetNeedsLayout();
    SetNeedsDisplay();
}

// Priorities are stored by pane index in a list that may be shorter than the panes; an index past
// its end reads as the default.
float SplitView::HoldingPriorityForSubviewAtIndex(std::size_t index) const
{
    return index < m_priorities.size() ? m_priorities[index] : kSplitViewHoldingPriorityDefault;
}

// The list grows on demand with defaults in the gap: setting index 2 on an empty list makes three
// entries. No layout is requested, so the value takes effect at the next AdjustSubviews.
void SplitView::SetHoldingPriorityForSubviewAtIndex(float priority, std::size_t index)
{
    if (!std::isfinite(priority)) {
        Foundation::Log("split view: holding priority of pane %zu is not a number; left as it was\n", index);
        return;
    }
    if (index >= m_priorities.size())
        m_priorities.resize(index + 1, kSplitViewHoldingPriorityDefault);
    m_priorities[index] = std::clamp(priority, 1.0f, 1000.0f);
}

// A collapsed pane gives 0 although its frame still has the old size, so the sum of this list is
// the room the open panes use.
std::vector<double> SplitView::PaneSizes() const
{
    std::vector<double> sizes;
    for (const auto& pane : Subviews())
        sizes.push_back(IsSubviewCollapsed(*pane) ? 0 : std::max(0.0, Along(pane->Frame().size)));
    return sizes;
}

// Each pane before `index` adds its size and one divider, collapsed panes included, which matches
// how Place advances. With thin dividers and panes of 200 and 279, pane 1 starts at 201.
double SplitView::PaneStart(std::size_t index) const
{
    const auto sizes = PaneSizes();
    double at = 0;
    for (std::size_t i = 0; i < index && i < sizes.size(); ++i)
        at += sizes[i] + DividerThickness();
    return at;
}

double SplitView::PositionOfDividerAtIndex(std::size_t index) const
{
    const auto sizes = PaneSizes();
    return index < sizes.size() ? PaneStart(index) + sizes[index] : Length();
}

double SplitView::MinPossiblePositionOfDividerAtIndex(std::size_t index) const { return PaneStart(index); }

// The divider may squeeze the next pane to nothing but keeps its own thickness before that pane's
// end. Panes of 200 and 279 with a thin divider give 201 + 279 - 1 = 479 for divider 0.
double SplitView::MaxPossiblePositionOfDividerAtIndex(std::size_t index) const
{
    const auto sizes = PaneSizes();
    if (index + 1 >= sizes.size())
        return Length();
    return PaneStart(index + 1) + sizes[index + 1] - DividerThickness();
}

// Turns sizes into frames in pane order; a missing or negative size counts as 0. Whether the sum
// fills the bounds is not checked here, so callers that need an exact fit must prepare it, as
// AdjustSubviews does.
void SplitView::Place(const std::vector<double>& sizes)
{
    const Rect b = Bounds();
    double at = 0;
    const auto panes = Subviews();
    for (std::size_t i = 0; i < panes.size(); ++i) {
        const double size = i < sizes.size() ? std::max(0.0, sizes[i]) : 0;
        const bool collapsed = IsSubviewCollapsed(*panes[i]);
        if (!collapsed) {
            const Rect f = m_vertical ? Foundation::MakeRect(b.origin.x + at, b.origin.y, size, b.size.height)
                                      : Foundation::MakeRect(b.origin.x, b.origin.y + at, b.size.width, size);
            if (!(f == panes[i]->Frame()))
                panes[i]->SetFrame(f);
        }
        // The divider's room is kept beside a collapsed pane too, which leaves a divider to drag
        // or double-click to bring the pane back.
        at += (collapsed ? 0 : size) + DividerThickness();
    }
    SetNeedsDisplay();
    if (auto w = GetWindow())
        w->InvalidateCursorRects();
    // The delegate hears of it after the last frame is set, so it sees the finished arrangement.
    if (auto d = Delegate())
        Foundation::RunGuarded("split view delegate", [&] { d->DidResizeSubviews(*this); });
}

void SplitView::Layout()
{
    // Items go first, because removing one takes its pane out and the room must then be shared
    // among those that stay. Without such a controller the cast gives null and the panes are just
    // fitted.
    if (auto owner = std::dynamic_pointer_cast<SplitViewController>(GetViewController()))
        owner->RemoveItemsThatLostTheirViewController();
    AdjustSubviews();
}

void SplitView::AdjustSubviews()
{
    // A waiting restore sets the frames that PaneSizes reads below, so it has to run first. Sizes
    // saved at another window size are then fitted to this one like any others.
    if (m_restorePending)
        Restore();
    const auto panes = Subviews();
    if (panes.empty())
        return;
    std::vector<double> sizes = PaneSizes();
    // Dividers of collapsed panes are counted as well, in step with Place.
    const double room = std::max(0.0, Length() - DividerThickness() * double(panes.size() - 1));
    double delta = room - std::accumulate(sizes.begin(), sizes.end(), 0.0);
    // Lowest holding priority first; panes of one priority share by their sizes.
    std::vector<float> levels;
    for (std::size_t i = 0; i < panes.size(); ++i)
        if (!IsSubviewCollapsed(*panes[i]))
            levels.push_back(HoldingPriorityForSubviewAtIndex(i));
    std::sort(levels.begin(), levels.end());
    // One entry per distinct priority is left, so a group of equal panes is handled once and not
    // once per pane.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    for (float level : levels) {
        if (std::abs(delta) < 1e-9)
            break;
        std::vector<std::size_t> group;
        double total = 0;
        for (std::size_t i = 0; i < panes.size(); ++i)
            if (!IsSubviewCollapsed(*panes[i]) && HoldingPriorityForSubviewAtIndex(i) == level) {
                group.push_back(i);
                total += sizes[i];
            }
        // Growth goes wholly to the lowest open level, in proportion to size: panes of 100 and 300
        // growing by 40 get 10 and 30. A group that is all zero has no proportions to divide by
        // and shares evenly.
        if (delta > 0) {
            for (std::size_t i : group)
                sizes[i] += total > 0 ? delta * sizes[i] / total : delta / double(group.size());
            delta = 0;
            break;
        }
        // Shrinking: this group gives what it has, the next gives the rest.
        const double give = std::min(-delta, total);
        for (std::size_t i : group)
            sizes[i] -= total > 0 ? give * sizes[i] / total : 0;
        // The delta is negative here, so this brings it towards zero: at -150, a level holding 100
        // shrinks to 0 and leaves -50 for the next level.
        delta += give;
    }
    // Whole points keep the edges crisp; the last open pane takes the rounding.
    double used = 0;
    std::ptrdiff_t last = -1;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (IsSubviewCollapsed(*panes[i]))
            continue;
        sizes[i] = std::max(0.0, std::round(sizes[i]));
        used += sizes[i];
        last = std::ptrdiff_t(i);
    }
    // Two panes of 150.5 in a room of 301 both round to 151; the last then becomes 151 + 301 - 302
    // = 150 and the row ends exactly at the bounds.
    if (last >= 0)
        sizes[std::size_t(last)] = std::max(0.0, sizes[std::size_t(last)] + room - used);
    Place(sizes);
}

// Moves room between the two panes beside the divider. Outside a drag a clamped position is logged
// and the result saved at once; during a drag both are left out, and MouseUp saves at the end.
void SplitView::SetPositionOfDividerAtIndex(double position, std::size_t index)
{
    const auto panes = Subviews();
    if (index + 1 >= panes.size())
        return;
    if (!Usable(position)) {
        Foundation::Log("split view: position %g of divider %zu is unusable; left as it was\n", position, index);
        return;
    }
    double lo = MinPossiblePositionOfDividerAtIndex(index), hi = MaxPossiblePositionOfDividerAtIndex(index);
    if (auto d = Delegate()) {
        Foundation::RunGuarded("split view delegate", [&] {
            lo = d->ConstrainMinCoordinate(*this, lo, index);
            hi = d->ConstrainMaxCoordinate(*this, hi, index);
        });
        // An unusable answer from the delegate falls back to the limit the neighbours give. An
        // upper limit below the lower one is replaced too, so the lower limit wins a conflict.
        if (!Usable(lo))
            lo = MinPossiblePositionOfDividerAtIndex(index);
        if (!Usable(hi) || hi < lo)
            hi = std::max(lo, MaxPossiblePositionOfDividerAtIndex(index));
    }
    const double start = MinPossiblePositionOfDividerAtIndex(index), end = MaxPossiblePositionOfDividerAtIndex(index);
    // A drag past half a pane's minimum collapses it where the delegate allows.
    auto d = Delegate();
    auto canCollapse = [&](std::size_t i) {
        bool can = false;
        if (d)
            Foundation::RunGuarded("split view delegate", [&] { can = d->CanCollapseSubview(*this, *panes[i]); });
        return can;
    };
    if (m_dragging >= 0) {
        // With start 0 and a lower limit of 100, dragging below 50 collapses the pane, while from
        // 50 to 100 the divider waits at 100. A limit equal to start means there is no minimum to
        // drag past. The far side mirrors this: with end 479 and hi 379 the threshold is 429.
        if (position < start + (lo - start) / 2 && lo > start && canCollapse(index))
            return SetSubviewCollapsed(panes[index], true);
        if (position > end - (end - hi) / 2 && hi < end && canCollapse(index + 1))
            return SetSubviewCollapsed(panes[index + 1], true);
    }
    // The inner max keeps the bounds in order, since std::clamp is undefined when the upper one is
    // below the lower.
    const double clamped = std::clamp(position, lo, std::max(lo, std::min(hi, end)));
    if (clamped != position && m_dragging < 0)
        Foundation::Log("split view: position %g of divider %zu clamped to %g\n", position, index, clamped);
    // Dragging out of a collapsed pane expands it.
    for (std::size_t i : {index, index + 1})
        if (IsSubviewCollapsed(*panes[i]))
            std::erase_if(m_collapsed, [&](const auto& c) { return c.first.lock() == panes[i]; }), panes[i]->SetHidden(false);
    auto sizes = PaneSizes();
    const double pair = sizes[index] + sizes[index + 1];
    // The pair keeps its sum, so the panes further off stay put: open panes of 200 and 279 with
    // the divider set to 250 become 250 and 229. Clamping to the sum keeps both sizes from going
    // negative.
    const double before = std::clamp(std::round(clamped) - start, 0.0, pair);
    sizes[index] = before;
    sizes[index + 1] = pair - before;
    Place(sizes);
    if (m_dragging < 0)
        Save();
}

// Panes are matched by address through weak references; an entry whose pane is gone locks to null
// and matches no live pane.
bool SplitView::IsSubviewCollapsed(const View& pane) const
{
    return std::any_of(m_collapsed.begin(), m_collapsed.end(), [&](const auto& c) { return c.first.lock().get() == &pane; });
}

// A positive delta goes in full to the first open neighbour. A negative one takes what the pane
// after has and the rest from the pane before: for -100 with 60 after, it takes 60 there and up to
// 40 before.
void SplitView::ChangeNeighbour(std::size_t index, double delta)
{
    const auto panes = Subviews();
    std::vector<double> sizes = PaneSizes();
    // For index 0, index - 1 wraps round to the largest size_t, and the range test skips it.
    for (std::size_t n : {index + 1, index - 1}) {
        if (n >= panes.size() || IsSubviewCollapsed(*panes[n]))
            continue;
        const double change = std::max(delta, -sizes[n]);
        sizes[n] += change;
        delta -= change;
        if (std::abs(delta) < 1e-9)
            break;
    }
    Place(sizes);
}

void SplitView::SetSubviewCollapsed(const std::shared_ptr<View>& pane, bool collapsed)
{
    // A pane of another view, or one already in the wanted state, ends the call without a layout
    // or a save. A drag that stays past the threshold relies on this, as it asks again at each
    // move.
    if (!pane || pane->Superview().get() != this || IsSubviewCollapsed(*pane) == collapsed)
        return;
    const auto panes = Subviews();
    const std::size_t index = std::size_t(std::find(panes.begin(), panes.end(), pane) - panes.begin());
    // The neighbour takes the room of a collapsing pane and gives it back on expanding.
    if (collapsed) {
        const double size = Along(pane->Frame().size);
        // Recorded before the neighbour changes, so PaneSizes already counts this pane as 0 when
        // its room is given away.
        m_collapsed.emplace_back(pane, size);
        pane->SetHidden(true);
        ChangeNeighbour(index, size);
    } else {
        double size = 0;
        for (const auto& c : m_collapsed)
            if (c.first.lock() == pane)
                size = c.second;
        // The size was copied out above, because this drops the record; entries of panes that no
        // longer exist are swept out with it.
        std::erase_if(m_collapsed, [&](const auto& c) { return c.first.lock() == pane || c.first.expired(); });
        pane->SetHidden(false);
        Size s = pane->Frame().size;
        (m_vertical ? s.width : s.height) = size;
        // From here PaneSizes reads the frame again, so the old size must be in it before the
        // neighbours give up the same amount.
        pane->SetFrameSize(s);
        ChangeNeighbour(index, -size);
    }
    // Shrinks the panes further if the neighbours could not give enough, and rounds the result
    // before it is saved.
    AdjustSubviews();
    Save();
}

Rect SplitView::DividerRect(std::size_t index) const
{
    if (index + 1 >= Subviews().size())
        return {};
    const Rect b = Bounds();
    const double at = PositionOfDividerAtIndex(index), t = DividerThickness();
    return m_vertical ? Foundation::MakeRect(b.origin.x + at, b.origin.y, t, b.size.height)
                      : Foundation::MakeRect(b.origin.x, b.origin.y + at, b.size.width, t);
}

// A thin divider is widened by 3 points on each side, so 7 points respond to the mouse. Where two
// widened dividers overlap, the lower index wins.
std::ptrdiff_t SplitView::DividerAt(Point p) const
{
    const double slop = m_style == SplitViewDividerStyle::Thin ? kThinDividerSlop : 0;
    for (std::size_t i = 0; i + 1 < Subviews().size(); ++i) {
        Rect r = DividerRect(i);
        if (m_vertical)
            r.origin.x -= slop, r.size.width += 2 * slop;
        else
            r.origin.y -= slop, r.size.height += 2 * slop;
        if (Foundation::Contains(r, p))
            return std::ptrdiff_t(i);
    }
    return -1;
}

void SplitView::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    for (std::size_t i = 0; i + 1 < Subviews().size(); ++i)
        Theme::DrawSplitDivider(ctx, DividerRect(i), m_style != SplitViewDividerStyle::Thin);
}

void SplitView::MouseDown(const Event& e)
{
    const Point p = ConvertPointFromView(e.locationInWindow, nullptr);
    const std::ptrdiff_t i = DividerAt(p);
    if (i < 0)
        return View::MouseDown(e);
    const auto panes = Subviews();
    // Asks about the pane before the divider, then the one after, and toggles the first the
    // delegate allows. The branch returns in every case, so a double-click starts no drag.
    if (e.clickCount == 2) {
        auto d = Delegate();
        if (!d)
            return;
        for (std::size_t k : {std::size_t(i), std::size_t(i) + 1}) {
            bool yes = false;
            Foundation::RunGuarded("split view delegate", [&] {
                yes = d->CanCollapseSubview(*this, *panes[k]) && d->ShouldCollapseSubviewForDoubleClickOnDivider(*this, *panes[k], std::size_t(i));
            });
            if (yes)
                return SetSubviewCollapsed(panes[k], !IsSubviewCollapsed(*panes[k]));
        }
        return;
    }
    m_dragging = i;
    // Keeps the divider under the pointer: one at 200 grabbed at 204 gives an offset of 4, and
    // dragging to 254 then asks for 250 without a jump at the first move.
    m_grabOffset = (m_vertical ? p.x : p.y) - PositionOfDividerAtIndex(std::size_t(i));
}

void SplitView::MouseDragged(const Event& e)
{
    if (m_dragging < 0)
        return View::MouseDragged(e);
    const Point p = ConvertPointFromView(e.locationInWindow, nullptr);
    SetPositionOfDividerAtIndex((m_vertical ? p.x : p.y) - m_grabOffset, std::size_t(m_dragging));
}

void SplitView::MouseUp(const Event& e)
{
    if (m_dragging < 0)
        return View::MouseUp(e);
    m_dragging = -1;
    Save();
}

void SplitView::ResetCursorRects()
{
    for (std::size_t i = 0; i + 1 < Subviews().size(); ++i)
        AddCursorRect(DividerRect(i), m_vertical ? Cursor::ResizeLeftRight() : Cursor::ResizeUpDown());
}

// Stored sizes are read at the next layout, not here, as the panes may not have been added yet. An
// empty name turns off both restoring and saving.
void SplitView::SetAutosaveName(std::string name)
{
    m_autosaveName = std::move(name);
    m_restorePending = !m_autosaveName.empty();
    SetNeedsLayout();
}

// Nothing is stored while a restore is waiting; otherwise an early change would overwrite the
// sizes about to be read.
void SplitView::Save() const
{
    auto* defaults = Application::Shared()->Defaults();
    if (!defaults || m_autosaveName.empty() || m_restorePending)
        return;
    Foundation::ValueArray panes;
    for (const auto& pane : Subviews()) {
        // For a collapsed pane the remembered size replaces this one, so it can still expand to it
        // after being restored collapsed.
        double size = Along(pane->Frame().size);
        for (const auto& c : m_collapsed)
            if (c.first.lock() == pane)
                size = c.second;
        panes.push_back(Value(Foundation::ValueDictionary{{"size", Value(size)}, {"collapsed", Value(IsSubviewCollapsed(*pane))}}));
    }
    defaults->SetObject(kFramesKeyPrefix + m_autosaveName, Value(std::move(panes)));
}

void SplitView::Restore()
{
    auto* defaults = Application::Shared()->Defaults();
    const auto panes = Subviews();
    // The restore stays pending here, so a later layout tries again once there are defaults and
    // panes.
    if (!defaults || panes.empty())
        return;
    // Cleared before the data is checked: a saved list that does not fit is not tried again, and
    // Save works from here on.
    m_restorePending = false;
    const Foundation::ValueArray saved = defaults->ArrayForKey(kFramesKeyPrefix + m_autosaveName);
    // Another number of panes, or anything unusable: the panes stay as laid out.
    if (saved.size() != panes.size())
        return;
    // All entries are read and checked before a pane is touched, so a bad one in the middle cannot
    // leave half the panes restored.
    std::vector<std::pair<double, bool>> read;
    for (const Value& v : saved) {
        const auto* d = v.Dictionary();
        if (!d || !d->count("size") || !d->at("size").IsNumber() || !Usable(d->at("size").AsDouble()) || d->at("size").AsDouble() < 0)
            return;
        read.emplace_back(d->at("size").AsDouble(), d->count("collapsed") && d->at("collapsed").AsBool());
    }
    m_collapsed.clear();
    for (std::size_t i = 0; i < panes.size(); ++i) {
        Size s = panes[i]->Frame().size;
        (m_vertical ? s.width : s.height) = read[i].first;
        panes[i]->SetFrameSize(s);
        panes[i]->SetHidden(read[i].second);
        if (read[i].second)
            m_collapsed.emplace_back(panes[i], read[i].first);
    }
}

// ---- SplitViewItem and SplitViewController ----

std::shared_ptr<SplitViewItem> SplitViewItem::WithViewController(const std::shared_ptr<ViewController>& vc)
{
    auto item = Make<SplitViewItem>();
    // The lasting link is weak; the second, strong one keeps a view controller made just for this
    // item alive until AddSplitViewItem passes it to its parent.
    item->m_viewController = vc;
    item->m_untilAdded = vc;
    return item;
}

// A value that is not a number becomes the default, where the split view would keep the old one.
// The pane's index is looked up by identity each time, since the split view stores priorities by
// position.
void SplitViewItem::SetHoldingPriority(float p)
{
    m_priority = std::isfinite(p) ? std::clamp(p, 1.0f, 1000.0f) : kSplitViewHoldingPriorityDefault;
    if (auto sv = m_splitView.lock(); sv && m_view)
        for (std::size_t i = 0; i < sv->Subviews().size(); ++i)
            if (sv->Subviews()[i] == m_view)
                sv->SetHoldingPriorityForSubviewAtIndex(m_priority, i);
}

bool SplitViewItem::IsCollapsed() const
{
    auto sv = m_splitView.lock();
    return sv && m_view && sv->IsSubviewCollapsed(*m_view);
}

void SplitViewItem::SetCollapsed(bool on)
{
    if (auto sv = m_splitView.lock(); sv && m_view)
        sv->SetSubviewCollapsed(m_view, on);
}

void SplitViewItem::SetMinimumThickness(double t) { m_minimum = ClampedWithLog(t, 0, kMaxSplitPosition, 0, "split view item: minimum thickness"); }
void SplitViewItem::SetMaximumThickness(double t)
{
    m_maximum = ClampedWithLog(t, 0, kMaxSplitPosition, kMaxSplitPosition, "split view item: maximum thickness");
}

SplitViewController::SplitViewController() : m_splitView(Make<SplitView>(Foundation::MakeRect(0, 0, 480, 320)))
{
    m_splitView->SetVertical(true);
}

void SplitViewController::LoadView()
{
    SetView(m_splitView);
    // This cannot be done in the constructor, as shared_from_this needs a shared_ptr that already
    // owns the object. The split view holds its delegate weakly, so the two do not keep each other
    // alive.
    m_splitView->SetDelegate(std::static_pointer_cast<SplitViewController>(shared_from_this()));
}

void SplitViewController::AddSplitViewItem(const std::shared_ptr<SplitViewItem>& item)
{
    auto vc = item ? item->GetViewController() : nullptr;
    if (!vc)
        return;
    GetView();
    AddChildViewController(vc);
    // Let go after the controller has adopted the child, so that from now on the item does not
    // keep it alive.
    item->m_untilAdded.reset();
    item->m_view = vc->GetView();
    item->m_splitView = m_splitView;
    m_items.push_back(item);
    m_splitView->AddArrangedSubview(item->m_view);
    // The new pane is the last one, so its priority goes to the last index.
    m_splitView->SetHoldingPriorityForSubviewAtIndex(item->HoldingPriority(), m_splitView->NumberOfPanes() - 1);
    m_splitView->SetNeedsLayout();
}

void SplitViewController::RemoveSplitViewItem(const std::shared_ptr<SplitViewItem>& item)
{
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end())
        return;
    // A view controller that already has another parent keeps it; just the link to this controller
    // is cut.
    if (auto vc = item->GetViewController(); vc && vc->ParentViewController().get() == this)
        vc->RemoveFromParentViewController();
    m_items.erase(it);
    // The item's own strong reference makes this work even when the view controller is already
    // gone.
    if (item->m_view)
        item->m_view->RemoveFromSuperview();
    item->m_view.reset();
    item->m_splitView.reset();
    // The priorities follow the panes that stay.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_splitView->SetHoldingPriorityForSubviewAtIndex(m_items[i]->HoldingPriority(), i);
    m_splitView->SetNeedsLayout();
}

void SplitViewController::RemoveItemsThatLostTheirViewController()
{
    // Walks a copy, because RemoveSplitViewItem erases from m_items and goes on using the item it
    // was passed.
    for (const auto& item : std::vector(m_items)) {
        auto vc = item->GetViewController();
        if (!vc || vc->ParentViewController().get() != this)
            RemoveSplitViewItem(item);
    }
}

std::shared_ptr<SplitViewItem> SplitViewController::SplitViewItemForViewController(const ViewController& vc) const
{
    for (const auto& item : m_items)
        if (item->GetViewController().get() == &vc)
            return item;
    return nullptr;
}

std::shared_ptr<SplitViewItem> SplitViewController::ItemForPane(const View& pane) const
{
    for (const auto& item : m_items)
        if (item->m_view.get() == &pane)
            return item;
    return nullptr;
}

// With end at 479 and a maximum of 300 for the next pane, the divider may not go below 179, which
// leaves that pane exactly 300. The default maximum of a million gives a negative value here and
// so sets no limit.
double SplitViewController::ConstrainMinCoordinate(SplitView& sv, double proposedMin, std::size_t divider)
{
    // The panes on both sides keep their minimum and maximum thickness.
    if (divider + 1 >= m_items.size())
        return proposedMin;
    const double start = sv.MinPossiblePositionOfDividerAtIndex(divider), end = sv.MaxPossiblePositionOfDividerAtIndex(divider);
    return std::max({proposedMin, start + m_items[divider]->MinimumThickness(), end - m_items[divider + 1]->MaximumThickness()});
}

// The mirror of the lower limit: with end at 479, a minimum of 100 for the next pane stops the
// divider at 379.
double SplitViewController::ConstrainMaxCoordinate(SplitView& sv, double proposedMax, std::size_t divider)
{
    if (divider + 1 >= m_items.size())
        return proposedMax;
    const double start = sv.MinPossiblePositionOfDividerAtIndex(divider), end = sv.MaxPossiblePositionOfDividerAtIndex(divider);
    return std::min({proposedMax, start + m_items[divider]->MaximumThickness(), end - m_items[divider + 1]->MinimumThickness()});
}

bool SplitViewController::CanCollapseSubview(SplitView&, View& pane)
{
    auto item = ItemForPane(pane);
    return item && item->CanCollapse();
}

bool SplitViewController::ShouldCollapseSubviewForDoubleClickOnDivider(SplitView& sv, View& pane, std::size_t)
{
    return CanCollapseSubview(sv, pane);
}

} // namespace QorPlatform::AppKit
