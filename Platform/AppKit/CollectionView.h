#pragma once
// Collections of items in sections laid out by a flow layout (rows that wrap at the
// view's width, vertical scrolling), each item a view controller made by identifier
// from a registered factory, section headers as supplementary views, and a selection
// of index paths under the delegate's vetoes. The older form shows a content array
// through an item prototype in one section. Only items that show have views.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/IndexSet.h"

#include <functional>
#include <map>
#include <set>

namespace QorPlatform::AppKit {

using Foundation::IndexPath;
using IndexPathSet = std::set<IndexPath>;

struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
};

class CollectionView;

class CollectionViewItem : public ViewController {
    QOR_OBJECT(CollectionViewItem, ViewController)
public:
    using ViewController::ViewController;
    enum class Highlight { None, ForSelection, ForDeselection, AsDropTarget };
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool on) { Foundation::SetObserved(*this, "selected", m_selected, on); }
    Highlight HighlightState() const { return m_highlight; }
    void SetHighlightState(Highlight h) { m_highlight = h; }

private:
    bool m_selected = false;
    Highlight m_highlight = Highlight::None;
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual uint64_t NumberOfSections(CollectionView&) { return 1; }
    virtual uint64_t NumberOfItemsInSection(CollectionView& view, uint64_t section) = 0;
    // Usually MakeItemWithIdentifier, then the represented object set.
    virtual std::shared_ptr<CollectionViewItem> ItemForRepresentedObjectAt(CollectionView& view, const IndexPath& path) = 0;
    // A section header; null for none.
    virtual std::shared_ptr<View> HeaderViewForSection(CollectionView&, uint64_t) { return nullptr; }
};

enum class DropOperation { On, Before };

class CollectionViewDelegate {
public:
    // A drag over the collection: the proposed index path and kind may be changed; the
    // answer is the operation (none refuses). Paths changed out of range refuse.
    virtual unsigned ValidateDrop(CollectionView&, DraggingInfo&, IndexPath& /*path*/, DropOperation& /*op*/)
    {
        return kDragOperationNone;
    }
    virtual bool AcceptDrop(CollectionView&, DraggingInfo&, const IndexPath&, DropOperation) { return false; }
    virtual ~CollectionViewDelegate() = default;
    // Only when the layout asks the delegate for sizes.
    virtual Size SizeForItemAt(CollectionView&, const IndexPath&, Size itemSize) { return itemSize; }
    // What may change: the answer is taken as it is, inside the items there are.
    virtual IndexPathSet ShouldSelect(CollectionView&, const IndexPathSet& paths) { return paths; }
    virtual IndexPathSet ShouldDeselect(CollectionView&, const IndexPathSet& paths) { return paths; }
    virtual void DidSelect(CollectionView&, const IndexPathSet&) {}
    virtual void DidDeselect(CollectionView&, const IndexPathSet&) {}
};

// Rows of items from the left, wrapping at the width less the section insets; a header
// above each section.
struct FlowLayout {
    Size itemSize{50, 50};
    double minimumInteritemSpacing = 10, minimumLineSpacing = 10;
    EdgeInsets sectionInset;
    Size headerReferenceSize{0, 0};
    bool sizesFromDelegate = false;
    // 0: as many as fit.
    uint64_t maximumNumberOfColumns = 0;
};

enum class ScrollPosition { None, Top, CenteredVertically, Bottom, NearestHorizontalEdge };

class CollectionView : public View, public DraggingDestination {
    QOR_OBJECT(CollectionView, View)
public:
    static void Describe(ClassBuilder<CollectionView>& c);
    explicit CollectionView(Rect frame = {});
    bool IsFlipped() const override { return true; }

    void SetDataSource(const std::shared_ptr<CollectionViewDataSource>& ds) { m_dataSource = ds; }
    void SetDelegate(const std::shared_ptr<CollectionViewDelegate>& d) { m_delegate = d; }
    const FlowLayout& CollectionViewLayout() const { return m_layout; }
    // Lengths clamped to sane ones, with a log line.
    void SetCollectionViewLayout(const FlowLayout& layout);
    // The layout pass tiles.
    void Layout() override { Tile(); }

    using ItemFactory = std::function<std::shared_ptr<CollectionViewItem>()>;
    void RegisterItem(const std::string& identifier, ItemFactory factory) { m_factories[identifier] = std::move(factory); }
    // ObjectError for an identifier never registered.
    std::shared_ptr<CollectionViewItem> MakeItemWithIdentifier(const std::string& identifier, const IndexPath& path);

    // The counts asked last; nothing past them is asked for.
    void ReloadData();
    uint64_t NumberOfSections() const { return m_counts.size(); }
    uint64_t NumberOfItemsInSection(uint64_t section) const { return section < m_counts.size() ? m_counts[section] : 0; }
    // Frames in the view; empty for paths out of range.
    Rect FrameForItemAt(const IndexPath& path) const;
    Rect FrameForHeaderInSection(uint64_t section) const;
    std::optional<IndexPath> IndexPathForItemAtPoint(Point p) const;
    std::vector<IndexPath> IndexPathsForItemsInRect(Rect r) const;
    // Made items, those that show after the last tiling.
    std::shared_ptr<CollectionViewItem> ItemAt(const IndexPath& path) const;
    std::size_t VisibleItemCount() const { return m_visible.size(); }
    // Lays the items out again for the current width and makes the ones that show.
    void Tile();
    // A scroll: the items that come into sight are made, those that leave are let go.
    void ViewDidMoveToSuperview() override;
    void ScrollToItems(const IndexPathSet& paths, ScrollPosition position);

    bool IsSelectable() const { return m_selectable; }
    void SetSelectable(bool on) { m_selectable = on; }
    bool AllowsMultipleSelection() const { return m_allowsMultiple; }
    void SetAllowsMultipleSelection(bool on) { m_allowsMultiple = on; }
    bool AllowsEmptySelection() const { return m_allowsEmpty; }
    void SetAllowsEmptySelection(bool on) { m_allowsEmpty = on; }
    const IndexPathSet& SelectionIndexPaths() const { return m_selection; }
    // Programmatic: no vetoes; paths out of range are ignored with a log line.
    void SetSelectionIndexPaths(const IndexPathSet& paths);
    // A user's click (Command toggles, Shift adds), through the delegate's vetoes.
    void SelectFromUser(const IndexPath& path, uint64_t modifiers);

    // The content-array form: one section of the content, items from the prototype
    // with the element as represented object.
    void SetContent(Value content);
    const Value& Content() const { return m_content; }
    void SetItemPrototype(ItemFactory factory) { m_prototype = std::move(factory); }
    Rect FrameForItemAtIndex(uint64_t index) const { return FrameForItemAt(IndexPath::ForItem(index, 0)); }
    std::shared_ptr<IndexSet> SelectionIndexes() const;
    void SetSelectionIndexes(const std::shared_ptr<IndexSet>& indexes);

    // Where a drop at `p` goes: on an item, or before the item nearest in its row (the
    // section's end past the last).
    std::pair<IndexPath, DropOperation> DropTargetAt(Point p) const;
    unsigned DraggingEntered(DraggingInfo& info) override { return DraggingUpdated(info); }
    unsigned DraggingUpdated(DraggingInfo& info) override;
    void DraggingExited(DraggingInfo&) override { m_drop.reset(); }
    bool PerformDragOperation(DraggingInfo& info) override;

    void MouseDown(const Event& e) override;
    // The arrow keys select the neighbouring item of the section (up and down: the
    // nearest one in the row above or below), as a user's plain click would.
    void KeyDown(const Event& e) override;
    void ResizeWithOldSuperviewSize(Size old) override;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;
    bool AcceptsFirstResponder() const override { return m_selectable; }

private:
    struct SectionFrames {
        Rect header, bounds;
        std::vector<Rect> items; // in rows from the top
        double tallest = 0;
    };
    void ComputeLayout(double width);
    bool InRange(const IndexPath& p) const;
    void ChangeSelection(IndexPathSet next, bool notify);
    std::shared_ptr<CollectionViewItem> MakeItem(const IndexPath& path);
    // The items and headers of what shows, after the layout.
    void ShowVisibleItems();

    std::weak_ptr<CollectionViewDataSource> m_dataSource;
    std::weak_ptr<CollectionViewDelegate> m_delegate;
    FlowLayout m_layout;
    std::map<std::string, ItemFactory> m_factories;
    ItemFactory m_prototype;
    Value m_content;
    std::vector<uint64_t> m_counts;
    std::vector<SectionFrames> m_frames;
    double m_contentHeight = 0;
    std::map<IndexPath, std::shared_ptr<CollectionViewItem>> m_visible;
    std::map<uint64_t, std::shared_ptr<View>> m_headers;
    IndexPathSet m_selection;
    std::optional<std::pair<IndexPath, DropOperation>> m_drop;
    bool m_selectable = true, m_allowsMultiple = false, m_allowsEmpty = true;
    bool m_showing = false;
    Foundation::NotificationCenter::Token m_scrollObserver;
};

} // namespace QorPlatform::AppKit
