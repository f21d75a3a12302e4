#pragma once
// Stack views: views in a row or a column, in three gravity areas (leading or top,
// centre, trailing or bottom), with spacing and edge insets, distributed by gravity, by
// filling the room or in equal sizes. Each view has a visibility priority: when the
// stack does not fit, the views of lowest priority (the later one first among equals)
// are detached, not hidden, and come back, highest first, when there is room again. The
// delegate is told before views are detached and after they are reattached; the
// detached views are answered so a host can offer them elsewhere. A view is always in
// exactly one place: a subview of the stack, or detached. The stack is laid out in the
// layout pass.
#include "Platform/AppKit/View.h"

#include <memory>
#include <vector>

namespace QorPlatform::AppKit {

class StackView;

enum class UserInterfaceLayoutOrientation { Horizontal, Vertical };
enum class StackViewGravity { Leading, Center, Trailing };
enum class StackViewDistribution { GravityAreas, Fill, FillEqually };

constexpr float kStackViewVisibilityPriorityMustHold = 1000;
constexpr float kStackViewVisibilityPriorityDetachOnlyIfNecessary = 900;
constexpr float kStackViewVisibilityPriorityNotVisible = 0;
// Spacings and insets are clamped to this many points.
constexpr double kMaxStackSpacing = 10'000;

struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
};

class StackViewDelegate {
public:
    virtual ~StackViewDelegate() = default;
    // In the order they go: lowest priority first, the later one first among equals.
    virtual void WillDetachViews(StackView&, const std::vector<std::shared_ptr<View>>&) {}
    // In the order they came back: highest priority first.
    virtual void DidReattachViews(StackView&, const std::vector<std::shared_ptr<View>>&) {}
};

class StackView : public View {
    QOR_OBJECT(StackView, View)
public:
    explicit StackView(Rect frame = {}) : View(frame) {}

    UserInterfaceLayoutOrientation Orientation() const { return m_orientation; }
    void SetOrientation(UserInterfaceLayoutOrientation o);
    double Spacing() const { return m_spacing; }
    // Negative, not a number or huge: clamped with a log line.
    void SetSpacing(double spacing);
    const EdgeInsets& GetEdgeInsets() const { return m_insets; }
    void SetEdgeInsets(EdgeInsets insets);
    StackViewDistribution Distribution() const { return m_distribution; }
    void SetDistribution(StackViewDistribution d);
    void SetDelegate(const std::shared_ptr<StackViewDelegate>& d) { m_delegate = d; }
    std::shared_ptr<StackViewDelegate> Delegate() const { return m_delegate.lock(); }

    // The view's frame size when added is its natural size in the stack.
    void AddView(const std::shared_ptr<View>& view, StackViewGravity gravity = StackViewGravity::Leading);
    void InsertView(const std::shared_ptr<View>& view, std::size_t index, StackViewGravity gravity);
    void RemoveView(const std::shared_ptr<View>& view);
    // Attached or detached, in the area's order.
    std::vector<std::shared_ptr<View>> ViewsInGravity(StackViewGravity gravity) const;
    // All views in order: leading, centre, trailing.
    std::vector<std::shared_ptr<View>> Views() const;
    std::vector<std::shared_ptr<View>> DetachedViews() const;
    bool IsDetached(const View& view) const;
    float VisibilityPriorityForView(const View& view) const;
    void SetVisibilityPriority(float priority, const std::shared_ptr<View>& view);
    // Length needed along the orientation for the views given (insets and spacing in).
    double LengthForViews(const std::vector<std::shared_ptr<View>>& views) const;

    void Layout() override;
    void ResizeSubviewsWithOldSize(Size) override { SetNeedsLayout(); }
    void ViewDidMoveToWindow() override { SetNeedsLayout(); }

private:
    struct Entry {
        std::shared_ptr<View> view;
        StackViewGravity gravity;
        Size natural;
        float priority = kStackViewVisibilityPriorityMustHold;
        bool detached = false;
    };
    std::vector<Entry> Ordered() const;
    Entry* Find(const View& view);
    const Entry* Find(const View& view) const;
    void Place(const std::vector<Entry>& attached);
    double Along(Size s) const { return m_orientation == UserInterfaceLayoutOrientation::Horizontal ? s.width : s.height; }

    UserInterfaceLayoutOrientation m_orientation = UserInterfaceLayoutOrientation::Horizontal;
    double m_spacing = 8;
    EdgeInsets m_insets;
    StackViewDistribution m_distribution = StackViewDistribution::GravityAreas;
    std::weak_ptr<StackViewDelegate> m_delegate;
    std::vector<Entry> m_entries;
    bool m_laying = false;
};

} // namespace QorPlatform::AppKit
