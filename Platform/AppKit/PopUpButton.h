#pragma once
// Choosing controls: the pop-up button (a menu whose chosen item shows as the title, or
// a pull-down whose first item is the fixed title) and the segmented control (labels,
// images, tags, menus per segment; select-one, select-any or momentary tracking).
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/Menu.h"

namespace QorPlatform::AppKit {

class PopUpButtonCell;
class SegmentedCell;

inline constexpr const char* kPopUpButtonWillPopUpNotification = "PopUpButtonWillPopUpNotification";

class PopUpButton : public Control {
    QOR_OBJECT(PopUpButton, Control)
public:
    static void Describe(ClassBuilder<PopUpButton>& c);
    explicit PopUpButton(Rect frame = {}, bool pullsDown = false);

    std::shared_ptr<Menu> GetMenu() const { return m_menu; }
    void SetMenu(std::shared_ptr<Menu> menu);
    bool PullsDown() const { return m_pullsDown; }
    void SetPullsDown(bool on);
    std::shared_ptr<MenuItem> AddItemWithTitle(const std::string& title);
    void AddItemsWithTitles(const std::vector<std::string>& titles);
    void RemoveAllItems();
    std::size_t NumberOfItems() const { return m_menu->Items().size(); }
    std::shared_ptr<MenuItem> ItemAtIndex(std::size_t i) const;

    // -1 when nothing is selected.
    long IndexOfSelectedItem() const { return m_selected; }
    std::shared_ptr<MenuItem> SelectedItem() const;
    std::string TitleOfSelectedItem() const;
    // Separators, hidden items and indexes out of range select nothing (false).
    bool SelectItemAtIndex(long index);
    bool SelectItemWithTag(int64_t tag);
    bool SelectItemWithTitle(const std::string& title);

    // List bindings: titles, represented values, and the selection by index, tag or value.
    Value Content() const;
    void SetContent(const Value& titles);
    Value ContentValues() const;
    void SetContentValues(const Value& values);
    long SelectedIndex() const { return m_selected; }
    void SetSelectedIndex(long index) { SelectItemAtIndex(index); }
    int64_t SelectedTag() const;
    void SetSelectedTag(int64_t tag) { SelectItemWithTag(tag); }
    Value SelectedValue() const;
    void SetSelectedValue(const Value& v);

    // Posts the will-pop-up notice, shows the menu through the backend and selects
    // what was chosen.
    bool PerformClick() override;
    void KeyDown(const Event& e) override;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;
    // A cell that draws the shown item's image its own way; null for the platform's.
    const std::shared_ptr<PopUpButtonCell>& GetCell() const { return m_cell; }
    void SetCell(std::shared_ptr<PopUpButtonCell> cell);

private:
    void Chosen(const std::shared_ptr<MenuItem>& item);
    void Changed();
    std::shared_ptr<Menu> m_menu;
    std::shared_ptr<PopUpButtonCell> m_cell;
    bool m_pullsDown = false;
    long m_selected = -1;
};

enum class SegmentSwitchTracking { SelectOne, SelectAny, Momentary };

class SegmentToolTipOwner;

class SegmentedControl : public Control {
    QOR_OBJECT(SegmentedControl, Control)
public:
    static void Describe(ClassBuilder<SegmentedControl>& c);
    using Control::Control;
    using Control::SetEnabled;
    using View::SetMenu;
    using View::SetTag;

    std::size_t SegmentCount() const { return m_segments.size(); }
    void SetSegmentCount(std::size_t n);
    void SetLabel(std::size_t segment, std::string label);
    std::string Label(std::size_t segment) const;
    void SetImage(std::size_t segment, std::shared_ptr<Graphics::Image> image);
    std::shared_ptr<Graphics::Image> ImageForSegment(std::size_t segment) const;
    void SetTag(std::size_t segment, int64_t tag);
    int64_t TagForSegment(std::size_t segment) const;
    void SetEnabled(std::size_t segment, bool on);
    bool IsEnabledForSegment(std::size_t segment) const;
    // A segment with a menu pops it up when clicked, instead of selecting and sending.
    void SetMenu(std::size_t segment, std::shared_ptr<Menu> menu);
    std::shared_ptr<Menu> MenuForSegment(std::size_t segment) const;
    // 0 for an even share of the bounds.
    void SetWidth(std::size_t segment, double width);
    // The width set for the segment; 0 for an even share.
    double WidthForSegment(std::size_t segment) const;
    Rect SegmentRect(std::size_t segment) const;
    // The tip shown while the mouse rests over the segment; empty for none.
    void SetToolTip(std::size_t segment, std::string tip);
    std::string ToolTipForSegment(std::size_t segment) const;
    // The width the segments' contents need: a fixed width as set, else the label's
    // width with its insets, or a square for an image.
    double FittingWidth() const;
    // Keeps the origin and height; the width becomes the fitting width.
    void SizeToFit();
    void ResizeSubviewsWithOldSize(Size old) override;

    SegmentSwitchTracking TrackingMode() const { return m_mode; }
    void SetTrackingMode(SegmentSwitchTracking m) { m_mode = m; }
    bool IsSelectedForSegment(std::size_t segment) const;
    // What the cell draws: its answer where it has one, else the selection.
    bool DrawsSelectedForSegment(std::size_t segment) const;
    void SetSelected(std::size_t segment, bool on);
    // The last segment selected, -1 for none.
    long SelectedSegment() const { return m_selectedSegment; }
    void SetSelectedSegment(long segment);
    int64_t SelectedTag() const;
    void SetSelectedTag(int64_t tag);
    // The segment under a point of the bounds, -1 for none.
    long SegmentAtPoint(Point local) const;
    // Acts as a click on the segment: selection by the tracking mode, then the action.
    bool PerformClickOnSegment(std::size_t segment);

    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;
    // A cell that draws the segments' insides its own way; null for the platform's.
    const std::shared_ptr<SegmentedCell>& GetCell() const { return m_cell; }
    void SetCell(std::shared_ptr<SegmentedCell> cell);

protected:
    void TrackBegan(Point local) override;
    void TrackEnded(Point local, bool inside) override;

private:
    struct Segment {
        std::string label;
        std::shared_ptr<Graphics::Image> image;
        int64_t tag = 0;
        bool enabled = true, selected = false;
        double width = 0;
        std::shared_ptr<Menu> menu;
        std::string toolTip;
    };
    void UpdateSegmentToolTips();
    const Segment* At(std::size_t i) const { return i < m_segments.size() ? &m_segments[i] : nullptr; }
    std::vector<Segment> m_segments;
    std::shared_ptr<SegmentedCell> m_cell;
    SegmentSwitchTracking m_mode = SegmentSwitchTracking::SelectOne;
    long m_selectedSegment = -1, m_pressedSegment = -1;
    std::shared_ptr<SegmentToolTipOwner> m_tipOwner;
    std::vector<int64_t> m_tipTags;
};

// Where the platform puts a pop-up's item image: a small square before the title.
Rect PopUpImageRect(Rect bounds);
// The platform's drawing of a segment's inside: its image fitted in a square, else its
// label.
void DrawSegmentContent(Graphics::GraphicsContext& ctx, const SegmentedControl& control, std::size_t segment, Rect frame,
                        const Theme::State& s);

} // namespace QorPlatform::AppKit
