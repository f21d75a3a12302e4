#pragma once
// Tab views: pages (items with a label, an identifier, a view and the view that takes the
// keyboard first) of which one shows. Tabs on top, or no tabs (pages switched by code)
// with or without a border. The delegate may refuse a selection and hears it before and
// after; a selection begun inside one of those notices waits until the running one has
// finished. Keyboard focus moves into the page shown.
//
// An item made from a view controller keeps it weakly: its owner keeps it (the tab view
// controller, whose children the items' view controllers are). An item whose view
// controller has gone is removed, without notices about it.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/View.h"

#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

class TabView;

class TabViewItem : public Object {
    QOR_OBJECT(TabViewItem, Object)
public:
    static void Describe(ClassBuilder<TabViewItem>& c);
    explicit TabViewItem(std::string identifier = {}) : m_identifier(std::move(identifier)) {}
    // The item shows the controller's view, labelled with its title.
    static std::shared_ptr<TabViewItem> WithViewController(const std::shared_ptr<ViewController>& vc);

    const std::string& Label() const { return m_label; }
    void SetLabel(std::string label);
    const std::string& Identifier() const { return m_identifier; }
    void SetIdentifier(std::string id) { m_identifier = std::move(id); }
    std::shared_ptr<View> GetView() const;
    void SetView(std::shared_ptr<View> view);
    std::shared_ptr<View> InitialFirstResponder() const { return m_initialFirstResponder.lock(); }
    void SetInitialFirstResponder(const std::shared_ptr<View>& v) { m_initialFirstResponder = v; }
    std::shared_ptr<ViewController> GetViewController() const { return m_viewController.lock(); }
    void SetViewController(const std::shared_ptr<ViewController>& vc);
    // Made from a view controller that has gone since.
    bool HasLostViewController() const { return m_hadViewController && m_viewController.expired(); }
    std::shared_ptr<TabView> GetTabView() const { return m_tabView.lock(); }

private:
    friend class TabView;
    friend class TabViewController;
    std::string m_label, m_identifier;
    std::shared_ptr<View> m_view;
    std::weak_ptr<View> m_initialFirstResponder;
    std::weak_ptr<ViewController> m_viewController;
    bool m_hadViewController = false;
    std::weak_ptr<TabView> m_tabView;
};

class TabViewDelegate {
public:
    virtual ~TabViewDelegate() = default;
    virtual bool ShouldSelectTabViewItem(TabView&, TabViewItem&) { return true; }
    virtual void WillSelectTabViewItem(TabView&, TabViewItem&) {}
    virtual void DidSelectTabViewItem(TabView&, TabViewItem&) {}
    virtual void DidChangeNumberOfTabViewItems(TabView&) {}
};

enum class TabViewType { TopTabsBezelBorder, NoTabsBezelBorder, NoTabsNoBorder };

class TabView : public View {
    QOR_OBJECT(TabView, View)
public:
    static constexpr double kTabHeight = 24;
    static constexpr double kTabGap = 2;
    explicit TabView(Rect frame = {}) : View(frame) {}

    TabViewType GetTabViewType() const { return m_type; }
    void SetTabViewType(TabViewType type);
    void SetDelegate(const std::shared_ptr<TabViewDelegate>& d) { m_delegate = d; }
    std::shared_ptr<TabViewDelegate> Delegate() const { return m_delegate.lock(); }

    void AddTabViewItem(const std::shared_ptr<TabViewItem>& item) { InsertTabViewItem(item, m_items.size()); }
    // The first item added is selected (without asking the delegate).
    void InsertTabViewItem(const std::shared_ptr<TabViewItem>& item, std::size_t index);
    // Removing the selected item selects its neighbour.
    void RemoveTabViewItem(const std::shared_ptr<TabViewItem>& item);
    const std::vector<std::shared_ptr<TabViewItem>>& TabViewItems() const { return m_items; }
    std::size_t NumberOfTabViewItems() const { return m_items.size(); }
    // -1 when none.
    int64_t IndexOfTabViewItem(const TabViewItem* item) const;
    int64_t IndexOfTabViewItemWithIdentifier(const std::string& identifier) const;
    std::shared_ptr<TabViewItem> TabViewItemAtIndex(std::size_t index) const;
    std::shared_ptr<TabViewItem> SelectedTabViewItem() const { return m_selected.lock(); }
    int64_t IndexOfSelectedTabViewItem() const { return IndexOfTabViewItem(SelectedTabViewItem().get()); }

    // Each asks the delegate; out-of-range indices and unknown identifiers select nothing.
    void SelectTabViewItem(const std::shared_ptr<TabViewItem>& item);
    void SelectTabViewItemAtIndex(int64_t index);
    void SelectTabViewItemWithIdentifier(const std::string& identifier);
    void SelectFirstTabViewItem() { SelectTabViewItemAtIndex(0); }
    void SelectLastTabViewItem() { SelectTabViewItemAtIndex(int64_t(m_items.size()) - 1); }
    void SelectNextTabViewItem();
    void SelectPreviousTabViewItem();

    // Where the pages show, in bounds coordinates.
    Rect ContentRect() const;
    // The tab of each item in bounds coordinates (empty without tabs).
    Rect TabRect(std::size_t index) const;

    void Layout() override;
    void ResizeSubviewsWithOldSize(Size) override { SetNeedsLayout(); }
    void ViewDidMoveToWindow() override { SetNeedsLayout(); }
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;
    void MouseDown(const Event& e) override;
    bool AcceptsFirstResponder() const override { return m_type == TabViewType::TopTabsBezelBorder; }
    // Left and right arrows move between tabs while the tab row has the focus.
    void KeyDown(const Event& e) override;
    // Items whose view controller has gone leave, without notices.
    void RemoveItemsThatLostTheirViewController();

private:
    bool HasLost(const TabViewItem& item) const;
    std::shared_ptr<View> FirstKeyViewOfPage(const TabViewItem& item) const;
    void SelectNow(const std::shared_ptr<TabViewItem>& item, bool ask);
    void ShowSelected();
    void NotifyCountChanged();

    TabViewType m_type = TabViewType::TopTabsBezelBorder;
    std::vector<std::shared_ptr<TabViewItem>> m_items;
    std::weak_ptr<TabViewItem> m_selected;
    std::weak_ptr<TabViewDelegate> m_delegate;
};

// A view controller whose view is a tab view with one item per child view controller.
// Its "selectedTabViewItemIndex" is observable and bindable.
class TabViewController : public ViewController, public TabViewDelegate {
    QOR_OBJECT(TabViewController, ViewController)
public:
    static void Describe(ClassBuilder<TabViewController>& c);
    TabViewController();
    ~TabViewController() override;

    std::shared_ptr<TabView> GetTabView() const { return m_tabView; }
    // The child joins and gets an item labelled with its title.
    void AddChildViewController(const std::shared_ptr<ViewController>& child) { InsertChildViewController(child, m_tabView->NumberOfTabViewItems()); }
    void InsertChildViewController(const std::shared_ptr<ViewController>& child, std::size_t index);
    void RemoveChildViewControllerAtIndex(std::size_t index);
    std::shared_ptr<TabViewItem> TabViewItemForViewController(const ViewController& vc) const;
    int64_t SelectedTabViewItemIndex() const { return m_tabView->IndexOfSelectedTabViewItem(); }
    void SetSelectedTabViewItemIndex(int64_t index) { m_tabView->SelectTabViewItemAtIndex(index); }
    // Told what its own tab view asks and tells; a subclass may refuse a page.
    bool ShouldSelectTabViewItem(TabView&, TabViewItem&) override { return true; }
    void WillSelectTabViewItem(TabView&, TabViewItem&) override;
    void DidSelectTabViewItem(TabView&, TabViewItem&) override;
    void DidChangeNumberOfTabViewItems(TabView&) override;
    void LoadView() override;

private:
    void Prune();
    std::shared_ptr<TabView> m_tabView;
    int64_t m_lastIndex = -1;
};

} // namespace QorPlatform::AppKit
