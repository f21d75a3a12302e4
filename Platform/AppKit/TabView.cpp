/*
 * Shows one page of a set at a time, draws the row of tabs above it, and wraps the same machinery
 * in a controller that gives each child view controller a page. Choices by click, arrow key, index
 * or identifier meet in SelectTabViewItem, which hands SelectNow to PerformContainerChange;
 * SelectNow consults the delegate, moves the weak m_selected and lets ShowSelected swap the
 * subviews. Adding the first item or removing the shown one calls SelectNow directly, without the
 * delegate. Items whose view controller is lost are pruned before selection and layout, so a child
 * must have its parent before its item is inserted.
 */
#include "Platform/AppKit/TabView.h"

#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/ContainerChanges.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::AppKit {

void TabViewItem::Describe(ClassBuilder<TabViewItem>& c)
{
    c.Property("label", &TabViewItem::Label, &TabViewItem::SetLabel).Property("identifier", &TabViewItem::Identifier, &TabViewItem::SetIdentifier);
}

// The title is copied once, here; a later change of title does not reach the label through this
// code.
std::shared_ptr<TabViewItem> TabViewItem::WithViewController(const std::shared_ptr<ViewController>& vc)
{
    auto item = Make<TabViewItem>();
    item->SetViewController(vc);
    if (vc)
        item->SetLabel(vc->Title());
    return item;
}

void TabViewItem::SetLabel(std::string label)
{
    Foundation::SetObserved(*this, "label", m_label, std::move(label));
    if (auto tv = GetTabView())
        tv->SetNeedsDisplay();
}

std::shared_ptr<View> TabViewItem::GetView() const
{
    // A living view controller wins over a view given with SetView, which is still stored but not
    // shown.
    if (auto vc = m_viewController.lock())
        return vc->GetView();
    return m_view;
}

void TabViewItem::SetView(std::shared_ptr<View> view)
{
    m_view = std::move(view);
    if (auto tv = GetTabView())
        tv->SetNeedsLayout();
}

void TabViewItem::SetViewController(const std::shared_ptr<ViewController>& vc)
{
    m_viewController = vc;
    // Tells an item whose controller has died from one that had none. Passing null clears the
    // flag, so the item is not pruned as lost.
    m_hadViewController = vc != nullptr;
    m_view.reset();
    if (auto tv = GetTabView())
        tv->SetNeedsLayout();
}

// ---- TabView ----

void TabView::SetTabViewType(TabViewType type)
{
    m_type = type;
    SetNeedsLayout();
    SetNeedsDisplay();
}

// Also serves as the membership test. A null item gives -1, because InsertTabViewItem lets no null
// in, and so having no selection gives index -1.
int64_t TabView::IndexOfTabViewItem(const TabViewItem* item) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item)
            return int64_t(i);
    return -1;
}

// With duplicate identifiers the first item in tab order wins.
int64_t TabView::IndexOfTabViewItemWithIdentifier(const std::string& identifier) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Identifier() == identifier)
            return int64_t(i);
    return -1;
}

std::shared_ptr<TabViewItem> TabView::TabViewItemAtIndex(std::size_t index) const
{
    return index < m_items.size() ? m_items[index] : nullptr;
}

void TabView::NotifyCountChanged()
{
    if (auto d = Delegate())
        Foundation::RunGuarded("tab view delegate", [&] { d->DidChangeNumberOfTabViewItems(*this); });
}

void TabView::InsertTabViewItem(const std::shared_ptr<TabViewItem>& item, std::size_t index)
{
    if (!item || IndexOfTabViewItem(item.get()) >= 0)
        return;
    // An item has one back link, so it must leave its former tab view first: that removal resets
    // m_tabView, which would wipe the link set below.
    if (auto other = item->GetTabView())
        other->RemoveTabViewItem(item);
    // An index past the end appends: 9 in a row of 3 items becomes 3.
    m_items.insert(m_items.begin() + std::ptrdiff_t(std::min(index, m_items.size())), item);
    item->m_tabView = std::static_pointer_cast<TabView>(shared_from_this());
    if (!SelectedTabViewItem())
        SelectNow(item, false);
    SetNeedsDisplay();
    NotifyCountChanged();
}

void TabView::RemoveTabViewItem(const std::shared_ptr<TabViewItem>& item)
{
    const int64_t index = IndexOfTabViewItem(item.get());
    if (index < 0)
        return;
    // Read before the erase: m_selected is weak and could expire once the list lets go of the
    // item.
    const bool wasSelected = SelectedTabViewItem() == item;
    if (auto v = item->GetView(); v && v->Superview().get() == this)
        v->RemoveFromSuperview();
    m_items.erase(m_items.begin() + index);
    item->m_tabView.reset();
    if (wasSelected) {
        m_selected.reset();
        // After the erase the same index names the next item, and the last one is the fallback.
        // From A, B, C, removing B (1) selects C, now at 1; removing C (2) gives min(2, 1) = 1,
        // which is B.
        if (!m_items.empty())
            SelectNow(m_items[std::min(std::size_t(index), m_items.size() - 1)], false);
    }
    SetNeedsDisplay();
    NotifyCountChanged();
}

bool TabView::HasLost(const TabViewItem& item) const
{
    if (item.HasLostViewController())
        return true;
    // A tab view controller's page whose child was taken away from it.
    auto vc = item.GetViewController();
    // The parent test applies only when this tab view belongs to a TabViewController; elsewhere an
    // item counts as lost only when its controller has expired.
    auto owner = std::dynamic_pointer_cast<TabViewController>(GetViewController());
    return vc && owner && vc->ParentViewController() != owner;
}

void TabView::RemoveItemsThatLostTheirViewController()
{
    // Walks a copy, since the loop erases from m_items. The copy also holds each item alive until
    // the end of the loop.
    for (const auto& item : std::vector(m_items)) {
        if (!HasLost(*item))
            continue;
        // Gone while shown: the item leaves quietly, its neighbour shows without asking.
        const int64_t index = IndexOfTabViewItem(item.get());
        const bool wasSelected = SelectedTabViewItem() == item;
        m_items.erase(m_items.begin() + index);
        item->m_tabView.reset();
        if (wasSelected) {
            m_selected.reset();
            // Set directly and not through SelectNow, which begins by calling this method. If the
            // neighbour is lost too, a later turn of the loop replaces it.
            if (!m_items.empty())
                m_selected = m_items[std::min(std::size_t(index), m_items.size() - 1)];
        }
        ShowSelected();
        SetNeedsDisplay();
    }
}

void TabView::SelectTabViewItem(const std::shared_ptr<TabViewItem>& item)
{
    // The change may run later, so it holds both ends weakly: if the tab view or the item has gone
    // by then, nothing happens. SelectNow checks again that the item still belongs here.
    std::weak_ptr<TabView> weakSelf = std::static_pointer_cast<TabView>(shared_from_this());
    std::weak_ptr<TabViewItem> weakItem = item;
    PerformContainerChange([weakSelf, weakItem] {
        auto self = weakSelf.lock();
        auto item = weakItem.lock();
        if (self && item)
            self->SelectNow(item, true);
    });
}

void TabView::SelectTabViewItemAtIndex(int64_t index)
{
    // Takes the -1 of a failed lookup, or of SelectLastTabViewItem on an empty tab view, and
    // ignores it.
    if (index >= 0 && std::size_t(index) < m_items.size())
        SelectTabViewItem(m_items[std::size_t(index)]);
}

void TabView::SelectTabViewItemWithIdentifier(const std::string& identifier)
{
    SelectTabViewItemAtIndex(IndexOfTabViewItemWithIdentifier(identifier));
}

void TabView::SelectNextTabViewItem()
{
    const int64_t i = IndexOfSelectedTabViewItem();
    // With nothing selected i is -1, so this picks item 0. Neither direction wraps round at the
    // ends.
    if (i + 1 < int64_t(m_items.size()))
        SelectTabViewItemAtIndex(i + 1);
}

void TabView::SelectPreviousTabViewItem()
{
    const int64_t i = IndexOfSelectedTabViewItem();
    if (i > 0)
        SelectTabViewItemAtIndex(i - 1);
}

// Does the actual switch. With ask false the delegate is neither consulted nor told; callers
// report what follows through the count notice. Selecting the item already shown does nothing, so
// it brings no notices.
void TabView::SelectNow(const std::shared_ptr<TabViewItem>& item, bool ask)
{
    RemoveItemsThatLostTheirViewController();
    if (IndexOfTabViewItem(item.get()) < 0 || SelectedTabViewItem() == item)
        return;
    // Delegate code may drop the last outside reference to this view; this one keeps it alive to
    // the end of the method.
    auto keep = shared_from_this();
    auto d = ask ? Delegate() : nullptr;
    if (d) {
        // Stays true if the guarded call ends before assigning, so only an explicit refusal stops
        // the selection.
        bool allowed = true;
        Foundation::RunGuarded("tab view delegate", [&] { allowed = d->ShouldSelectTabViewItem(*this, *item); });
        if (!allowed)
            return;
        Foundation::RunGuarded("tab view delegate", [&] { d->WillSelectTabViewItem(*this, *item); });
        // The notice may have removed the item or the view controller may have gone.
        RemoveItemsThatLostTheirViewController();
        if (IndexOfTabViewItem(item.get()) < 0)
            return;
    }
    auto window = GetWindow();
    bool focusWasInPage = false;
    if (window) {
        auto first = std::dynamic_pointer_cast<View>(window->FirstResponder());
        // Must be read before ShowSelected takes the old page out of the view tree. Focus on the
        // tab view itself does not count, so the arrow keys keep working from tab to tab.
        focusWasInPage = first && first.get() != this && first->IsDescendantOf(*this);
    }
    m_selected = item;
    ShowSelected();
    SetNeedsDisplay();
    // The keyboard follows into the page shown.
    if (window && focusWasInPage)
        if (auto target = FirstKeyViewOfPage(*item))
            window->MakeFirstResponder(target);
    if (d)
        Foundation::RunGuarded("tab view delegate", [&] { d->DidSelectTabViewItem(*this, *item); });
}

// Prefers the item's own choice if it lies inside this tab view, which for a new page holds only
// after ShowSelected has added it. Otherwise it searches the page breadth first, starting with the
// page itself, and answers null if no view takes the keyboard.
std::shared_ptr<View> TabView::FirstKeyViewOfPage(const TabViewItem& item) const
{
    if (auto target = item.InitialFirstResponder(); target && target->IsDescendantOf(*this))
        return target;
    auto page = item.GetView();
    std::vector<std::shared_ptr<View>> stack;
    if (page)
        stack.push_back(page);
    while (!stack.empty()) {
        // Taken from the front and refilled at the back, so the list works as a queue and
        // shallower views are tried first. A hidden view is dropped with its whole subtree.
        auto v = stack.front();
        stack.erase(stack.begin());
        if (v->IsHidden())
            continue;
        if (v->AcceptsFirstResponder())
            return v;
        stack.insert(stack.end(), v->Subviews().begin(), v->Subviews().end());
    }
    return nullptr;
}

void TabView::ShowSelected()
{
    auto selected = SelectedTabViewItem();
    auto page = selected ? selected->GetView() : nullptr;
    // Copied because removing a view changes the list being walked. Any subview other than the
    // page goes, so views added directly to the tab view do not stay.
    for (const auto& v : std::vector(Subviews()))
        if (v != page)
            v->RemoveFromSuperview();
    if (page) {
        if (page->Superview().get() != this)
            AddSubview(page);
        page->SetFrame(ContentRect());
    }
}

Rect TabView::ContentRect() const
{
    const Rect b = Bounds();
    switch (m_type) {
    case TabViewType::NoTabsNoBorder: return b;
    case TabViewType::NoTabsBezelBorder:
        return Foundation::MakeRect(b.origin.x + 1, b.origin.y + 1, std::max(0.0, b.size.width - 2), std::max(0.0, b.size.height - 2));
    case TabViewType::TopTabsBezelBorder:
    default:
        // One point of border on each side, and the tab row taken off the top. Bounds of 480 by
        // 320 give a page of 478 by 294 at (1, 1); tiny bounds stop at zero, not below.
        return Foundation::MakeRect(b.origin.x + 1, b.origin.y + 1, std::max(0.0, b.size.width - 2),
                                    std::max(0.0, b.size.height - kTabHeight - 2));
    }
}

Rect TabView::TabRect(std::size_t index) const
{
    if (m_type != TabViewType::TopTabsBezelBorder || index >= m_items.size())
        return {};
    // The row is centred; each tab is as wide as its label.
    const TextStyle style{Theme::CurrentLook().fontFamily, Theme::kSmallFontSize};
    std::vector<double> widths;
    double total = 0;
    for (const auto& item : m_items) {
        widths.push_back(std::ceil(Theme::MeasureText(item->Label(), style).width) + 2 * Theme::kTitleInset);
        total += widths.back();
    }
    // The index check above guarantees at least one item, so the subtraction cannot wrap.
    total += kTabGap * double(m_items.size() - 1);
    const Rect b = Bounds();
    // For tabs 60 and 80 wide in bounds 480 wide from 0, total is 142, the row starts at 169 and
    // the second tab at 169 + 62 = 231. A row wider than the bounds starts left of them.
    double x = std::round(b.origin.x + (b.size.width - total) / 2);
    for (std::size_t i = 0; i < index; ++i)
        x += widths[i] + kTabGap;
    return Foundation::MakeRect(x, b.MaxY() - kTabHeight + 1, widths[index], Theme::kControlHeight);
}

void TabView::Layout()
{
    RemoveItemsThatLostTheirViewController();
    ShowSelected();
}

void TabView::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    // With tabs the border stops half a tab height below the top, so its upper edge runs behind
    // the middle of the row. The tabs are drawn afterwards, over it.
    if (m_type != TabViewType::NoTabsNoBorder)
        Theme::DrawContentBorder(ctx, m_type == TabViewType::TopTabsBezelBorder
                                          ? Foundation::MakeRect(Bounds().origin.x, Bounds().origin.y, Bounds().size.width,
                                                                 Bounds().size.height - kTabHeight / 2)
                                          : Bounds());
    auto selected = SelectedTabViewItem();
    for (std::size_t i = 0; i < m_items.size() && m_type == TabViewType::TopTabsBezelBorder; ++i)
        Theme::DrawTab(ctx, TabRect(i), m_items[i]->Label(), m_items[i] == selected, {});
    if (auto w = GetWindow(); w && w->FirstResponder().get() == this && selected)
        Theme::DrawFocusRing(ctx, TabRect(std::size_t(IndexOfSelectedTabViewItem())));
}

void TabView::MouseDown(const Event& e)
{
    const Point p = ConvertPointFromView(e.locationInWindow, nullptr);
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (Foundation::Contains(TabRect(i), p))
            return SelectTabViewItem(m_items[i]);
}

void TabView::KeyDown(const Event& e)
{
    // An arrow is consumed even at the end of the row, where it moves nothing; other keys go on to
    // the base class.
    if (e.keyCode == KeyCode::kLeftArrow)
        return SelectPreviousTabViewItem();
    if (e.keyCode == KeyCode::kRightArrow)
        return SelectNextTabViewItem();
    View::KeyDown(e);
}

// ---- TabViewController ----

void TabViewController::Describe(ClassBuilder<TabViewController>& c)
{
    c.Property("selectedTabViewItemIndex", &TabViewController::SelectedTabViewItemIndex, &TabViewController::SetSelectedTabViewItemIndex)
        .Binding("selectedTabViewItemIndex");
}

// The tab view exists from construction, so the index and item methods work before the view is
// loaded.
TabViewController::TabViewController() : m_tabView(Make<TabView>(Foundation::MakeRect(0, 0, 480, 320))) {}

TabViewController::~TabViewController() = default;

void TabViewController::LoadView()
{
    SetView(m_tabView);
    // Done here and not in the constructor, where shared_from_this() is not yet usable. The tab
    // view holds its delegate weakly, so the two do not keep each other alive.
    m_tabView->SetDelegate(std::static_pointer_cast<TabViewController>(shared_from_this()));
}

void TabViewController::InsertChildViewController(const std::shared_ptr<ViewController>& child, std::size_t index)
{
    if (!child)
        return;
    // Called for its effect: loading the view runs LoadView, which makes this controller the
    // delegate before the first page arrives.
    GetView();
    // Lost items go first, so that index counts only pages that remain.
    Prune();
    auto item = TabViewItem::WithViewController(child);
    // The children keep the items' order.
    std::vector<std::shared_ptr<ViewController>> order;
    for (const auto& it : m_tabView->TabViewItems())
        if (auto vc = it->GetViewController())
            order.push_back(vc);
    order.insert(order.begin() + std::ptrdiff_t(std::min(index, order.size())), child);
    // Children can only be appended, so all are detached and added again in the new order. The
    // strong pointers in order keep them alive meanwhile, as the items hold them weakly.
    for (const auto& vc : std::vector(ChildViewControllers()))
        vc->RemoveFromParentViewController();
    // Qualified on purpose: this class's own AddChildViewController calls back into this method
    // and would recurse without end.
    for (const auto& vc : order)
        ViewController::AddChildViewController(vc);
    // Last, because inserting may select, and selecting prunes: a child without this controller as
    // parent would lose its item at once.
    m_tabView->InsertTabViewItem(item, index);
}

void TabViewController::RemoveChildViewControllerAtIndex(std::size_t index)
{
    auto item = m_tabView->TabViewItemAtIndex(index);
    if (!item)
        return;
    // Held strongly across the removal, since the item has only a weak pointer and the controller
    // is still needed below.
    auto vc = item->GetViewController();
    m_tabView->RemoveTabViewItem(item);
    if (vc)
        vc->RemoveFromParentViewController();
}

std::shared_ptr<TabViewItem> TabViewController::TabViewItemForViewController(const ViewController& vc) const
{
    for (const auto& item : m_tabView->TabViewItems())
        if (item->GetViewController().get() == &vc)
            return item;
    return nullptr;
}

void TabViewController::Prune() { m_tabView->RemoveItemsThatLostTheirViewController(); }

void TabViewController::WillSelectTabViewItem(TabView&, TabViewItem&) { WillChangeValueForKey("selectedTabViewItemIndex"); }

void TabViewController::DidSelectTabViewItem(TabView&, TabViewItem&)
{
    // Remembered so that DidChangeNumberOfTabViewItems can tell whether the index has moved since
    // it was last reported.
    m_lastIndex = SelectedTabViewItemIndex();
    DidChangeValueForKey("selectedTabViewItemIndex");
    // A choice goes to the bound model.
    PushBindingValue(*this, "selectedTabViewItemIndex", Value(m_lastIndex));
}

void TabViewController::DidChangeNumberOfTabViewItems(TabView&)
{
    // Adding the first page or removing the shown one moves the selection without asking.
    if (SelectedTabViewItemIndex() != m_lastIndex) {
        // Also covers a page inserted before the shown one: the selection stays, but its index
        // goes from 2 to 3. Unlike a choice, this is not pushed to the bound model.
        Foundation::KeyValueChange change(*this, "selectedTabViewItemIndex");
        m_lastIndex = SelectedTabViewItemIndex();
    }
}

} // namespace QorPlatform::AppKit
