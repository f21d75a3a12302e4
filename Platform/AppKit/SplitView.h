#pragma once
// Split views: panes (the subviews, in order) side by side (vertical dividers) or one
// above another (horizontal dividers, the first pane on top), with thin or thick
// dividers the user drags between limits the delegate sets. When the split view is
// resized the panes of lowest holding priority take the change first. Panes collapse
// and expand (by a drag past half their minimum, or a double-click on the divider where
// the delegate allows). With an autosave name and the application's defaults the pane
// sizes are kept and come back.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/View.h"

#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

class SplitView;

enum class SplitViewDividerStyle { Thick, Thin, PaneSplitter };

// Layout priorities of panes.
constexpr float kSplitViewHoldingPriorityDefault = 250;
constexpr float kSplitViewHoldingPriorityHigh = 750;
// Positions beyond this many points (either way) are taken as unusable.
constexpr double kMaxSplitPosition = 1e6;

class SplitViewDelegate {
public:
    virtual ~SplitViewDelegate() = default;
    // Limits of a divider's position, proposed from its neighbours.
    virtual double ConstrainMinCoordinate(SplitView&, double proposedMin, std::size_t /*divider*/) { return proposedMin; }
    virtual double ConstrainMaxCoordinate(SplitView&, double proposedMax, std::size_t /*divider*/) { return proposedMax; }
    virtual bool CanCollapseSubview(SplitView&, View&) { return false; }
    virtual bool ShouldCollapseSubviewForDoubleClickOnDivider(SplitView&, View&, std::size_t /*divider*/) { return false; }
    virtual void DidResizeSubviews(SplitView&) {}
};

class SplitView : public View {
    QOR_OBJECT(SplitView, View)
public:
    // The divider grabs this far beside a thin line.
    static constexpr double kThinDividerSlop = 3;
    explicit SplitView(Rect frame = {}) : View(frame) {}
    bool IsFlipped() const override { return true; }

    // Vertical dividers: panes left to right.
    bool IsVertical() const { return m_vertical; }
    void SetVertical(bool on);
    SplitViewDividerStyle DividerStyle() const { return m_style; }
    void SetDividerStyle(SplitViewDividerStyle style);
    double DividerThickness() const { return m_style == SplitViewDividerStyle::Thin ? 1 : 9; }
    void SetDelegate(const std::shared_ptr<SplitViewDelegate>& d) { m_delegate = d; }
    std::shared_ptr<SplitViewDelegate> Delegate() const { return m_delegate.lock(); }

    // Panes are the subviews; a new one shares the room by priority in the next layout.
    void AddArrangedSubview(const std::shared_ptr<View>& pane) { AddSubview(pane); }
    std::size_t NumberOfPanes() const { return Subviews().size(); }
    float HoldingPriorityForSubviewAtIndex(std::size_t index) const;
    void SetHoldingPriorityForSubviewAtIndex(float priority, std::size_t index);

    // A divider's position: where it begins along the axis (the end of the pane before it).
    double PositionOfDividerAtIndex(std::size_t index) const;
    double MinPossiblePositionOfDividerAtIndex(std::size_t index) const;
    double MaxPossiblePositionOfDividerAtIndex(std::size_t index) const;
    // Clamped to the limits; an unusable position (not a number, beyond a million
    // points) changes nothing; both with a log line.
    void SetPositionOfDividerAtIndex(double position, std::size_t index);
    bool IsSubviewCollapsed(const View& pane) const;
    void SetSubviewCollapsed(const std::shared_ptr<View>& pane, bool collapsed);
    // The divider's rectangle in bounds coordinates.
    Rect DividerRect(std::size_t index) const;

    // "SplitViewFrames <name>" in the application's defaults.
    const std::string& AutosaveName() const { return m_autosaveName; }
    void SetAutosaveName(std::string name);

    // Fits the panes into the bounds, the lowest holding priorities taking the change.
    void AdjustSubviews();
    // Also lets the panes of view controllers that have gone leave.
    void Layout() override;
    void ResizeSubviewsWithOldSize(Size) override { AdjustSubviews(); }
    void ViewDidMoveToWindow() override { SetNeedsLayout(); }
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;
    void MouseDown(const Event& e) override;
    void MouseDragged(const Event& e) override;
    void MouseUp(const Event& e) override;
    void ResetCursorRects() override;

private:
    double Along(Size s) const { return m_vertical ? s.width : s.height; }
    double Length() const { return Along(Bounds().size); }
    std::vector<double> PaneSizes() const;
    void Place(const std::vector<double>& sizes);
    void Save() const;
    void Restore();
    std::ptrdiff_t DividerAt(Point p) const;
    double PaneStart(std::size_t index) const;
    // The pane after (or, for the last, before) gives or takes `delta` for pane `index`.
    void ChangeNeighbour(std::size_t index, double delta);

    bool m_vertical = false;
    SplitViewDividerStyle m_style = SplitViewDividerStyle::Thick;
    std::weak_ptr<SplitViewDelegate> m_delegate;
    std::vector<float> m_priorities;
    // Sizes along the axis before a pane collapsed, to expand to.
    std::vector<std::pair<std::weak_ptr<View>, double>> m_collapsed;
    std::string m_autosaveName;
    bool m_restorePending = false;
    std::ptrdiff_t m_dragging = -1;
    double m_grabOffset = 0;
};

// A pane of a split view controller: its view controller (kept by the controller as a
// child), holding priority, collapse and thickness limits.
class SplitViewItem : public Object {
    QOR_OBJECT(SplitViewItem, Object)
public:
    static std::shared_ptr<SplitViewItem> WithViewController(const std::shared_ptr<ViewController>& vc);
    std::shared_ptr<ViewController> GetViewController() const { return m_viewController.lock(); }
    float HoldingPriority() const { return m_priority; }
    void SetHoldingPriority(float p);
    bool CanCollapse() const { return m_canCollapse; }
    void SetCanCollapse(bool on) { m_canCollapse = on; }
    bool IsCollapsed() const;
    void SetCollapsed(bool on);
    double MinimumThickness() const { return m_minimum; }
    void SetMinimumThickness(double t);
    double MaximumThickness() const { return m_maximum; }
    void SetMaximumThickness(double t);

private:
    friend class SplitViewController;
    std::weak_ptr<ViewController> m_viewController;
    std::shared_ptr<ViewController> m_untilAdded; // kept until a controller adopts it
    std::weak_ptr<SplitView> m_splitView;
    std::shared_ptr<View> m_view; // the pane while it shows
    float m_priority = kSplitViewHoldingPriorityDefault;
    bool m_canCollapse = false;
    double m_minimum = 0, m_maximum = kMaxSplitPosition;
};

// A view controller whose view is a split view with a pane per item; it is the split
// view's delegate, taking limits and collapsing from the items.
class SplitViewController : public ViewController, public SplitViewDelegate {
    QOR_OBJECT(SplitViewController, ViewController)
public:
    SplitViewController();
    std::shared_ptr<SplitView> GetSplitView() const { return m_splitView; }
    void AddSplitViewItem(const std::shared_ptr<SplitViewItem>& item);
    void RemoveSplitViewItem(const std::shared_ptr<SplitViewItem>& item);
    const std::vector<std::shared_ptr<SplitViewItem>>& SplitViewItems() const { return m_items; }
    std::shared_ptr<SplitViewItem> SplitViewItemForViewController(const ViewController& vc) const;
    // Items whose view controller has gone (or left this controller) are removed quietly.
    void RemoveItemsThatLostTheirViewController();

    double ConstrainMinCoordinate(SplitView&, double proposedMin, std::size_t divider) override;
    double ConstrainMaxCoordinate(SplitView&, double proposedMax, std::size_t divider) override;
    bool CanCollapseSubview(SplitView&, View& pane) override;
    bool ShouldCollapseSubviewForDoubleClickOnDivider(SplitView&, View& pane, std::size_t) override;
    void LoadView() override;

private:
    std::shared_ptr<SplitViewItem> ItemForPane(const View& pane) const;
    std::shared_ptr<SplitView> m_splitView;
    std::vector<std::shared_ptr<SplitViewItem>> m_items;
};

} // namespace QorPlatform::AppKit
