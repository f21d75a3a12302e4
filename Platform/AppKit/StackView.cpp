/*
 * Lines views up along one axis and takes out the least important ones when room runs short.
 * m_entries holds the views with their area, priority and the size they had when inserted; the
 * setters change this state and ask for a layout. Layout decides which entries stay, tells the
 * delegate, changes the subviews and passes the attached entries to Place for sizes and positions.
 * A detached view leaves the subviews but keeps its entry, which lets it return when there is room
 * again.
 */
#include "Platform/AppKit/StackView.h"

#include "Platform/AppKit/InputLimits.h"

#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/Log.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::AppKit {

namespace {
double ClampedSpacing(double v, const char* what) { return ClampedWithLog(v, 0, kMaxStackSpacing, 0, what); }
} // namespace

void StackView::SetOrientation(UserInterfaceLayoutOrientation o)
{
    m_orientation = o;
    SetNeedsLayout();
}

void StackView::SetSpacing(double spacing)
{
    m_spacing = ClampedSpacing(spacing, "stack view: spacing");
    SetNeedsLayout();
}

void StackView::SetEdgeInsets(EdgeInsets insets)
{
    m_insets = {ClampedSpacing(insets.top, "stack view: top inset"), ClampedSpacing(insets.left, "stack view: left inset"),
                ClampedSpacing(insets.bottom, "stack view: bottom inset"), ClampedSpacing(insets.right, "stack view: right inset")};
    SetNeedsLayout();
}

void StackView::SetDistribution(StackViewDistribution d)
{
    m_distribution = d;
    SetNeedsLayout();
}

// The pointer leads into m_entries and is good until an entry is added or removed, so look a view
// up again after calling out.
StackView::Entry* StackView::Find(const View& view)
{
    for (auto& e : m_entries)
        if (e.view.get() == &view)
            return &e;
    return nullptr;
}

const StackView::Entry* StackView::Find(const View& view) const { return const_cast<StackView*>(this)->Find(view); }

void StackView::AddView(const std::shared_ptr<View>& view, StackViewGravity gravity)
{
    // If the view is already in this area the count is one too high once InsertView has removed
    // it; the insertion loop stops at the end of the area, so it still lands last.
    InsertView(view, ViewsInGravity(gravity).size(), gravity);
}

void StackView::InsertView(const std::shared_ptr<View>& view, std::size_t index, StackViewGravity gravity)
{
    if (!view || view.get() == this)
        return;
    // Inserting a view the stack already has moves it. `index` therefore counts the area without
    // that view, and its priority starts afresh with the new entry.
    RemoveView(view);
    // Entries stay in area order; `index` counts within the area.
    auto at = m_entries.begin();
    while (at != m_entries.end() && int(at->gravity) < int(gravity))
        ++at;
    for (std::size_t i = 0; i < index && at != m_entries.end() && at->gravity == gravity; ++i)
        ++at;
    // An unusable frame counts as no room at all.
    auto usable = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, kMaxStackSpacing) : 0.0; };
    // The size is kept apart from the frame because Place overwrites frames. Measuring those
    // instead would make a squeezed view's small size its wanted one.
    const Size natural{usable(view->Frame().size.width), usable(view->Frame().size.height)};
    m_entries.insert(at, Entry{view, gravity, natural});
    AddSubview(view);
    SetNeedsLayout();
}

void StackView::RemoveView(const std::shared_ptr<View>& view)
{
    if (!view)
        return;
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.view == view; });
    if (it == m_entries.end())
        return;
    // A detached view is no subview of the stack, and even an attached one may have been moved
    // elsewhere, so just a view still inside this stack is taken out.
    const bool attached = !it->detached;
    m_entries.erase(it);
    if (attached && view->Superview().get() == this)
        view->RemoveFromSuperview();
    SetNeedsLayout();
}

std::vector<std::shared_ptr<View>> StackView::ViewsInGravity(StackViewGravity gravity) const
{
    std::vector<std::shared_ptr<View>> out;
    for (const auto& e : m_entries)
        if (e.gravity == gravity)
            out.push_back(e.view);
    return out;
}

std::vector<std::shared_ptr<View>> StackView::Views() const
{
    std::vector<std::shared_ptr<View>> out;
    for (const auto& e : m_entries)
        out.push_back(e.view);
    return out;
}

std::vector<std::shared_ptr<View>> StackView::DetachedViews() const
{
    std::vector<std::shared_ptr<View>> out;
    for (const auto& e : m_entries)
        if (e.detached)
            out.push_back(e.view);
    return out;
}

bool StackView::IsDetached(const View& view) const
{
    const Entry* e = Find(view);
    return e && e->detached;
}

float StackView::VisibilityPriorityForView(const View& view) const
{
    const Entry* e = Find(view);
    return e ? e->priority : kStackViewVisibilityPriorityNotVisible;
}

void StackView::SetVisibilityPriority(float priority, const std::shared_ptr<View>& view)
{
    Entry* e = view ? Find(*view) : nullptr;
    if (!e)
        return;
    if (!std::isfinite(priority)) {
        Foundation::Log("stack view: visibility priority is not a number; left as it was\n");
        return;
    }
    // The ends of the range have fixed meanings in Layout: the lowest value detaches a view
    // whatever the room, and the highest keeps it attached even when it does not fit.
    e->priority = std::clamp(priority, kStackViewVisibilityPriorityNotVisible, kStackViewVisibilityPriorityMustHold);
    SetNeedsLayout();
}

// Adds the insets, the sizes from insertion and one spacing between neighbours: three views of 50
// with insets of 10 at both ends and a spacing of 8 need 20 + 150 + 16 = 186.
double StackView::LengthForViews(const std::vector<std::shared_ptr<View>>& views) const
{
    const bool horizontal = m_orientation == UserInterfaceLayoutOrientation::Horizontal;
    double length = horizontal ? m_insets.left + m_insets.right : m_insets.top + m_insets.bottom;
    for (const auto& v : views)
        if (const Entry* e = Find(*v))
            length += std::max(0.0, Along(e->natural));
    if (views.size() > 1)
        length += m_spacing * double(views.size() - 1);
    return length;
}

void StackView::Layout()
{
    // Changing subviews or calling the delegate below can lead back here; a nested pass would
    // alter the entries this one is working on. The small struct clears the flag on every way out,
    // exceptions included.
    if (m_laying)
        return;
    m_laying = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_laying};
    auto keep = shared_from_this();
    // A view taken out of the stack by someone else is no longer the stack's.
    std::erase_if(m_entries, [&](const Entry& e) { return !e.detached && e.view->Superview().get() != this; });

    // Which views fit: detach in order of lowest priority, the later among equals first.
    std::vector<std::size_t> detachOrder;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        detachOrder.push_back(i);
    // Of A and B with equal priority and C with a higher one, in that order, B goes first, then A,
    // then C.
    std::stable_sort(detachOrder.begin(), detachOrder.end(), [&](std::size_t a, std::size_t b) {
        if (m_entries[a].priority != m_entries[b].priority)
            return m_entries[a].priority < m_entries[b].priority;
        return a > b;
    });
    std::vector<bool> attach(m_entries.size(), true);
    auto attachedViews = [&] {
        std::vector<std::shared_ptr<View>> v;
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (attach[i])
                v.push_back(m_entries[i].view);
        return v;
    };
    const double room = Along(Bounds().size);
    // The length is measured again after each removal: three views of 80 without spacing or insets
    // need 240, so in a room of 200 one goes and the remaining 160 fit. Stopping at the first fit
    // is enough, since the entries left have the same or a higher priority. The tiny tolerance
    // keeps rounding errors from detaching a view that fits exactly.
    for (std::size_t i : detachOrder) {
        const Entry& e = m_entries[i];
        if (e.priority <= kStackViewVisibilityPriorityNotVisible) {
            attach[i] = false;
            continue;
        }
        if (e.priority >= kStackViewVisibilityPriorityMustHold || !(LengthForViews(attachedViews()) > room + 1e-9))
            break;
        attach[i] = false;
    }
    // These lists hold the views themselves, as the indices lose their meaning once the delegate
    // may change m_entries. Views leave with the lowest priority first and come back with the
    // highest first.
    std::vector<std::shared_ptr<View>> leaving, coming;
    for (std::size_t i : detachOrder)
        if (!attach[i] && !m_entries[i].detached)
            leaving.push_back(m_entries[i].view);
    for (auto it = detachOrder.rbegin(); it != detachOrder.rend(); ++it)
        if (attach[*it] && m_entries[*it].detached)
            coming.push_back(m_entries[*it].view);

    auto d = Delegate();
    if (!leaving.empty() && d)
        Foundation::RunGuarded("stack view delegate", [&] { d->WillDetachViews(*this, leaving); });
    // The notice may have removed views: go by the views, not the positions.
    for (const auto& v : leaving)
        if (Entry* e = Find(*v)) {
            // The flag tells a view hidden by the stack from one taken away by other code; without
            // it the sweep below would drop the entry and the view could not return.
            e->detached = true;
            if (v->Superview().get() == this)
                v->RemoveFromSuperview();
        }
    for (const auto& v : coming)
        if (Entry* e = Find(*v)) {
            e->detached = false;
            AddSubview(v);
        }
    if (!coming.empty() && d)
        Foundation::RunGuarded("stack view delegate", [&] { d->DidReattachViews(*this, coming); });
    // Swept a second time because the delegate may have moved views elsewhere during the notices,
    // and those must not be placed.
    std::erase_if(m_entries, [&](const Entry& e) { return !e.detached && e.view->Superview().get() != this; });
    // Place works on copies, so a frame change that reaches back into the stack cannot disturb its
    // loops.
    std::vector<Entry> attached;
    for (const auto& e : m_entries)
        if (!e.detached)
            attached.push_back(e);
    Place(attached);
}

void StackView::Place(const std::vector<Entry>& attached)
{
    if (attached.empty())
        return;
    const bool horizontal = m_orientation == UserInterfaceLayoutOrientation::Horizontal;
    const Rect b = Bounds();
    const double lead = horizontal ? m_insets.left : m_insets.top, trail = horizontal ? m_insets.right : m_insets.bottom;
    const double start = lead, end = std::max(start, Along(b.size) - trail);
    const std::size_t n = attached.size();
    // What the views may share after insets and spacing, floored at 0 when those alone fill the
    // bounds.
    const double room = std::max(0.0, end - start - m_spacing * double(n - 1));
    double natural = 0;
    for (const auto& e : attached)
        natural += std::max(0.0, Along(e.natural));
    std::vector<double> sizes;
    // Naturals of 50 and 100 in a room of 200 become 100 and 100 with FillEqually, and 75 and 125
    // with Fill, which shares the spare 50 evenly. In a room of 75 they shrink in proportion to 25
    // and 50, except with FillEqually. Gravity areas keep the natural sizes when these fit.
    for (const auto& e : attached) {
        const double own = std::max(0.0, Along(e.natural));
        double size = own;
        if (m_distribution == StackViewDistribution::FillEqually)
            size = room / double(n);
        else if (natural > room)
            size = natural > 0 ? own * room / natural : 0; // squeezed alike
        else if (m_distribution == StackViewDistribution::Fill)
            size = own + (room - natural) / double(n);
        sizes.push_back(size);
    }
    // Offsets from the leading edge.
    std::vector<double> at(n, 0);
    if (m_distribution == StackViewDistribution::GravityAreas) {
        // Indexed by the gravity's integer value, with 0 at the leading end, 1 in the middle and 2
        // at the trailing end.
        double used[3] = {0, 0, 0};
        std::size_t count[3] = {0, 0, 0};
        for (std::size_t i = 0; i < n; ++i) {
            used[int(attached[i].gravity)] += sizes[i];
            ++count[int(attached[i].gravity)];
        }
        for (int g = 0; g < 3; ++g)
            if (count[g] > 1)
                used[g] += m_spacing * double(count[g] - 1);
        // The middle area is centred in the whole length but pushed aside by its neighbours. In
        // 300 points with a spacing of 10 and areas of 100, 60 and 50, it may start from 110 to
        // 180 and sits at 120; a leading area of 150 moves it to 160. The inner max keeps the
        // clamp's bounds in order when there is no room.
        const double leadEnd = start + used[0] + (count[0] ? m_spacing : 0);
        const double trailStart = end - used[2] - (count[2] ? m_spacing : 0);
        double cursor[3] = {start, std::clamp(start + (end - start - used[1]) / 2, leadEnd, std::max(leadEnd, trailStart - used[1])),
                            end - used[2]};
        for (std::size_t i = 0; i < n; ++i) {
            double& c = cursor[int(attached[i].gravity)];
            at[i] = c;
            c += sizes[i] + m_spacing;
        }
    } else {
        double c = start;
        for (std::size_t i = 0; i < n; ++i) {
            at[i] = c;
            c += sizes[i] + m_spacing;
        }
    }
    // Along a horizontal stack the cross axis is y, counted from the bottom, so the bottom inset
    // comes first.
    const double crossLead = horizontal ? m_insets.bottom : m_insets.left;
    const double crossRoom = std::max(0.0, (horizontal ? b.size.height - m_insets.top - m_insets.bottom : b.size.width - m_insets.left - m_insets.right));
    for (std::size_t i = 0; i < n; ++i) {
        // Both edges are rounded, not the size, so neighbours without spacing meet without a gap:
        // two views of 33.4 get edges at 0, 33 and 67, and sizes of 33 and 34.
        const double pos = std::round(at[i]), size = std::round(at[i] + sizes[i]) - pos;
        // Across the axis a view keeps its natural size, cut to the room, and is centred: 30 in 40
        // starts at 5.
        const double crossSize = std::min(crossRoom, horizontal ? attached[i].natural.height : attached[i].natural.width);
        const double cross = std::round(crossLead + (crossRoom - crossSize) / 2);
        // A vertical stack runs downwards from the top edge: in a height of 200, a view of 30 at
        // offset 10 gets y = 160.
        const Rect f = horizontal ? Foundation::MakeRect(b.origin.x + pos, b.origin.y + cross, size, crossSize)
                                  : Foundation::MakeRect(b.origin.x + cross, b.MaxY() - pos - size, crossSize, size);
        if (!(f == attached[i].view->Frame()))
            attached[i].view->SetFrame(f);
    }
}

} // namespace QorPlatform::AppKit
