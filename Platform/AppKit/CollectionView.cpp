/*
 * Lays out sections of wrapped items, keeps views just for the part in sight, and turns clicks,
 * arrow keys and drags into selections and drops. ReloadData asks for the counts, Tile turns
 * counts and width into frames, and ShowVisibleItems turns frames and scroll position into items
 * and headers. Hit testing, scrolling and drop targets read those frames, so they answer for the
 * last tiling. Selection changes, whether from the user, the program, a binding or a reload, meet
 * in ChangeSelection, which tells observers, items and the binding.
 */
#include "Platform/AppKit/CollectionView.h"

#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace QorPlatform::AppKit {

using Foundation::MakeRect;

void CollectionView::Describe(ClassBuilder<CollectionView>& c)
{
    // The key "selectionIndexes" has to match the one ChangeSelection announces and pushes, or
    // bound objects stop following the selection.
    c.Property("content", &CollectionView::Content, &CollectionView::SetContent)
        .Property("selectionIndexes", &CollectionView::SelectionIndexes, &CollectionView::SetSelectionIndexes)
        .Binding("content")
        .Binding("selectionIndexes");
}

CollectionView::CollectionView(Rect frame) : View(frame) {}

void CollectionView::SetCollectionViewLayout(const FlowLayout& layout)
{
    m_layout = layout;
    m_layout.itemSize = {ClampTableLength(layout.itemSize.width, "item width"),
                         ClampTableLength(layout.itemSize.height, "item height")};
    // Infinite, NaN and negative spacings become 0. Without negative steps the rows of a section
    // can't run back upwards, which the binary search in IndexPathsForItemsInRect relies on.
    const auto spacing = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, kMaxTableLength) : 0.0; };
    m_layout.minimumInteritemSpacing = spacing(layout.minimumInteritemSpacing);
    m_layout.minimumLineSpacing = spacing(layout.minimumLineSpacing);
    m_layout.sectionInset = {spacing(layout.sectionInset.top), spacing(layout.sectionInset.left),
                             spacing(layout.sectionInset.bottom), spacing(layout.sectionInset.right)};
    m_layout.headerReferenceSize = {spacing(layout.headerReferenceSize.width), spacing(layout.headerReferenceSize.height)};
    Tile();
}

std::shared_ptr<CollectionViewItem> CollectionView::MakeItemWithIdentifier(const std::string& identifier, const IndexPath&)
{
    auto it = m_factories.find(identifier);
    if (it == m_factories.end())
        throw ObjectError("collection view: no item registered as '" + identifier + "'");
    // Each call runs the factory again; nothing is pooled here. Items are reused by
    // ShowVisibleItems alone, for as long as their path stays in sight.
    return it->second();
}

void CollectionView::ReloadData()
{
    // The counts come first because InRange, used below to prune the selection, reads them. A live
    // data source wins over the content array; with neither, there are no sections.
    m_counts.clear();
    if (auto ds = m_dataSource.lock()) {
        const uint64_t sections = ds->NumberOfSections(*this);
        for (uint64_t s = 0; s < sections; ++s)
            m_counts.push_back(ds->NumberOfItemsInSection(*this, s));
    } else if (const ValueArray* items = m_content.Array()) {
        m_counts.push_back(items->size());
    }
    // Items are dropped even where their path survives, since the same path may now stand for
    // other data. Tile makes them anew at the end.
    for (auto& [path, item] : m_visible)
        if (item->IsViewLoaded())
            item->GetView()->RemoveFromSuperview();
    m_visible.clear();
    for (auto& [section, header] : m_headers)
        header->RemoveFromSuperview();
    m_headers.clear();
    IndexPathSet kept;
    // Selected paths are kept by position, not by element: with items 1 and 4 selected and three
    // items left, 1 stays and 4 goes. Observers hear of it only if something was dropped.
    for (const IndexPath& p : m_selection)
        if (InRange(p))
            kept.insert(p);
    if (kept != m_selection)
        ChangeSelection(std::move(kept), true);
    Tile();
}

bool CollectionView::InRange(const IndexPath& p) const
{
    // Only two-part paths, section and item, can be in range; the empty path that MouseDown passes
    // for a click beside the items is not.
    return p.Length() == 2 && p.Section() < m_counts.size() && p.Item() < m_counts[p.Section()];
}

void CollectionView::ComputeLayout(double width)
{
    m_frames.assign(m_counts.size(), {});
    // The delegate is locked once for the pass, and only if the layout wants its sizes; otherwise
    // the items all share itemSize.
    auto delegate = m_layout.sizesFromDelegate ? m_delegate.lock() : nullptr;
    const EdgeInsets& inset = m_layout.sectionInset;
    double y = 0;
    for (uint64_t s = 0; s < m_counts.size(); ++s) {
        SectionFrames& section = m_frames[s];
        const double start = y;
        // The header spans the full width and sits above the top inset; of headerReferenceSize
        // only the height counts here.
        if (m_layout.headerReferenceSize.height > 0) {
            section.header = MakeRect(0, y, width, m_layout.headerReferenceSize.height);
            y += m_layout.headerReferenceSize.height;
        }
        y += inset.top;
        // Insets wider than the view leave a row of no width instead of a negative one; each item
        // then gets a row of its own.
        const double left = inset.left, right = std::max(left, width - inset.right);
        double x = left, rowHeight = 0;
        uint64_t column = 0;
        section.items.reserve(m_counts[s]);
        for (uint64_t i = 0; i < m_counts[s]; ++i) {
            Size size = m_layout.itemSize;
            if (delegate) {
                const Size asked = delegate->SizeForItemAt(*this, IndexPath::ForItem(i, s), size);
                size = {ClampTableLength(asked.width, "item width"), ClampTableLength(asked.height, "item height")};
            }
            const bool full = m_layout.maximumNumberOfColumns && column >= m_layout.maximumNumberOfColumns;
            // With width 200, items 50 wide, gaps of 10 and no insets, items start at 0, 60 and
            // 120; a fourth at 180 would end at 230, so it wraps. The gap after the last item
            // doesn't count: a width of 170 still holds three. Requiring column > 0 lets an item
            // wider than the row stay on it, rather than leave an empty row above.
            if (column > 0 && (full || x + size.width > right)) {
                y += rowHeight + m_layout.minimumLineSpacing;
                x = left;
                rowHeight = 0;
                column = 0;
            }
            section.items.push_back(MakeRect(x, y, size.width, size.height));
            x += size.width + m_layout.minimumInteritemSpacing;
            rowHeight = std::max(rowHeight, size.height);
            // The tallest item of the section tells IndexPathsForItemsInRect how far above a
            // rectangle an item may start and still reach into it.
            section.tallest = std::max(section.tallest, size.height);
            ++column;
        }
        y += rowHeight + inset.bottom;
        // The bounds take in header and insets, so the sections follow one another without gaps
        // and a whole section can be skipped by one test.
        section.bounds = MakeRect(0, start, width, y - start);
    }
    m_contentHeight = y;
}

Rect CollectionView::FrameForItemAt(const IndexPath& path) const
{
    if (path.Length() != 2 || path.Section() >= m_frames.size() || path.Item() >= m_frames[path.Section()].items.size())
        return {};
    return m_frames[path.Section()].items[path.Item()];
}

Rect CollectionView::FrameForHeaderInSection(uint64_t section) const
{
    return section < m_frames.size() ? m_frames[section].header : Rect{};
}

std::optional<IndexPath> CollectionView::IndexPathForItemAtPoint(Point p) const
{
    for (uint64_t s = 0; s < m_frames.size(); ++s) {
        if (!Foundation::Contains(m_frames[s].bounds, p))
            continue;
        const auto& items = m_frames[s].items;
        for (uint64_t i = 0; i < items.size(); ++i)
            if (Foundation::Contains(items[i], p))
                return IndexPath::ForItem(i, s);
    }
    return std::nullopt;
}

std::vector<IndexPath> CollectionView::IndexPathsForItemsInRect(Rect r) const
{
    std::vector<IndexPath> out;
    if (Foundation::IsEmpty(r))
        return out;
    const double bottom = r.origin.y + r.size.height;
    for (uint64_t s = 0; s < m_frames.size(); ++s) {
        if (!Foundation::Intersects(m_frames[s].bounds, r))
            continue;
        const auto& items = m_frames[s].items;
        // Rows run down: the first row that reaches the rectangle by binary search.
        auto first = std::lower_bound(items.begin(), items.end(), r.origin.y - m_frames[s].tallest,
                                      [](const Rect& item, double top) { return item.origin.y < top; });
        for (auto it = first; it != items.end() && it->origin.y < bottom; ++it)
            if (Foundation::Intersects(*it, r))
                out.push_back(IndexPath::ForItem(uint64_t(it - items.begin()), s));
    }
    return out;
}

std::shared_ptr<CollectionViewItem> CollectionView::ItemAt(const IndexPath& path) const
{
    auto it = m_visible.find(path);
    return it == m_visible.end() ? nullptr : it->second;
}

std::shared_ptr<CollectionViewItem> CollectionView::MakeItem(const IndexPath& path)
{
    std::shared_ptr<CollectionViewItem> item;
    if (auto ds = m_dataSource.lock()) {
        // The data source hands over a finished item. The prototype's item gets its content
        // element here instead, by item number, since the content form has just one section. A
        // null result is passed on and ShowVisibleItems leaves that place empty.
        item = ds->ItemForRepresentedObjectAt(*this, path);
    } else if (m_prototype) {
        item = m_prototype();
        const ValueArray* content = m_content.Array();
        if (item && content && path.Item() < content->size())
            item->SetRepresentedObject((*content)[path.Item()]);
    }
    return item;
}

void CollectionView::Tile()
{
    // Inside a superview the width is the superview's, so rows wrap at what can be seen and not at
    // the view's own old width. The height is at least the superview's, so that clicks and drops
    // below the last row still land in this view.
    auto clip = Superview();
    const double width = clip ? clip->Bounds().size.width : Bounds().size.width;
    ComputeLayout(width);
    const double height = std::max(m_contentHeight, clip ? clip->Bounds().size.height : 0.0);
    if (Frame().size.width != width || Frame().size.height != height)
        SetFrameSize({width, height});
    ShowVisibleItems();
}

void CollectionView::ViewDidMoveToSuperview()
{
    View::ViewDidMoveToSuperview();
    // The callback holds the view weakly; a strong pointer stored in the view's own observer could
    // keep it alive for good. Scrolling changes what shows but not the layout, so it calls
    // ShowVisibleItems and not Tile.
    std::weak_ptr<CollectionView> self = std::static_pointer_cast<CollectionView>(shared_from_this());
    m_scrollObserver = ObserveDocumentScrolling(*this, [self] {
        if (auto collection = self.lock())
            collection->ShowVisibleItems();
    });
}

void CollectionView::ShowVisibleItems()
{
    // Adding views may move the clip view: once is enough.
    if (m_showing)
        return;
    m_showing = true;
    // The flag is cleared by a destructor so that it also falls when an exception leaves, such as
    // the ObjectError of MakeItemWithIdentifier called by a data source. Left set, it would stop
    // all later updates.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_showing};
    const Rect visible = Superview() ? VisibleRect() : Bounds();
    // The new set is built beside the old one: paths in both keep their item and view, and only
    // what is left over in the old map loses its view below.
    std::map<IndexPath, std::shared_ptr<CollectionViewItem>> next;
    for (const IndexPath& path : IndexPathsForItemsInRect(visible)) {
        auto found = m_visible.find(path);
        std::shared_ptr<CollectionViewItem> item = found != m_visible.end() ? found->second : MakeItem(path);
        if (!item)
            continue;
        auto view = item->GetView();
        view->SetFrame(FrameForItemAt(path));
        if (view->Superview().get() != this)
            AddSubview(view);
        item->SetSelected(m_selection.count(path) > 0);
        next.emplace(path, std::move(item));
    }
    for (auto& [path, item] : m_visible)
        if (!next.count(path) && item->IsViewLoaded())
            item->GetView()->RemoveFromSuperview();
    m_visible = std::move(next);
    auto ds = m_dataSource.lock();
    std::map<uint64_t, std::shared_ptr<View>> headers;
    // Headers come from the data source alone. Once it is gone the loop is skipped, and the
    // headers still shown are removed below.
    for (uint64_t s = 0; ds && s < m_frames.size(); ++s) {
        if (Foundation::IsEmpty(m_frames[s].header) || !Foundation::Intersects(m_frames[s].header, visible))
            continue;
        auto found = m_headers.find(s);
        std::shared_ptr<View> header = found != m_headers.end() ? found->second : ds->HeaderViewForSection(*this, s);
        if (!header)
            continue;
        header->SetFrame(m_frames[s].header);
        if (header->Superview().get() != this)
            AddSubview(header);
        headers.emplace(s, std::move(header));
    }
    for (auto& [s, header] : m_headers)
        if (!headers.count(s))
            header->RemoveFromSuperview();
    m_headers = std::move(headers);
    SetNeedsDisplay();
}

void CollectionView::ResizeWithOldSuperviewSize(Size old)
{
    View::ResizeWithOldSuperviewSize(old);
    Tile();
}

void CollectionView::ScrollToItems(const IndexPathSet& paths, ScrollPosition position)
{
    auto clip = std::dynamic_pointer_cast<ClipView>(Superview());
    Rect target;
    bool any = false;
    // Paths without a frame are passed over, and the rest are joined into one rectangle, which is
    // scrolled to as a whole.
    for (const IndexPath& p : paths) {
        const Rect f = FrameForItemAt(p);
        if (Foundation::IsEmpty(f))
            continue;
        target = any ? Foundation::Union(target, f) : f;
        any = true;
    }
    if (!clip || !any || position == ScrollPosition::None)
        return;
    const Rect visible = clip->DocumentVisibleRect();
    double y = visible.origin.y;
    switch (position) {
    case ScrollPosition::Top: y = target.origin.y; break;
    case ScrollPosition::CenteredVertically: y = target.origin.y + target.size.height / 2 - visible.size.height / 2; break;
    case ScrollPosition::Bottom: y = target.origin.y + target.size.height - visible.size.height; break;
    // Moves as little as possible. With 100 to 300 in sight, an item from 290 to 340 gives 340 -
    // 200 = 140; one already fully in sight leaves y alone.
    default:
        if (target.origin.y < y)
            y = target.origin.y;
        else if (target.origin.y + target.size.height > y + visible.size.height)
            y = target.origin.y + target.size.height - visible.size.height;
        break;
    }
    clip->ScrollToPoint({visible.origin.x, y});
    if (auto scroll = std::dynamic_pointer_cast<ScrollView>(clip->Superview()))
        scroll->ReflectScrolledClipView(*clip);
    Tile();
}

void CollectionView::SetSelectionIndexPaths(const IndexPathSet& paths)
{
    // The paths replace the whole selection. The settings for multiple and empty selection are
    // applied in SelectFromUser, not here.
    IndexPathSet next;
    for (const IndexPath& p : paths) {
        if (InRange(p))
            next.insert(p);
        else
            Foundation::Log("collection view: an index path out of range is not selected\n");
    }
    ChangeSelection(std::move(next), false);
}

void CollectionView::ChangeSelection(IndexPathSet next, bool)
{
    {
        // Both keys are announced because the indexes are derived from the same set. The inner
        // block ends the change objects right after the assignment, before the items and the
        // binding are brought up to date.
        Foundation::KeyValueChange paths(*this, "selectionIndexPaths"), indexes(*this, "selectionIndexes");
        m_selection = std::move(next);
    }
    for (auto& [path, item] : m_visible)
        item->SetSelected(m_selection.count(path) > 0);
    PushBindingValue(*this, "selectionIndexes", Value(SelectionIndexes()));
    SetNeedsDisplay();
}

void CollectionView::SelectFromUser(const IndexPath& path, uint64_t modifiers)
{
    if (!m_selectable)
        return;
    // First the wanted selection is worked out, then its difference from the present one is put to
    // the delegate. A click beside the items leaves it empty, which proposes to deselect
    // everything, whatever the modifiers.
    IndexPathSet next;
    const bool onItem = InRange(path);
    if (onItem && (modifiers & kCommandKeyMask)) {
        // Without multiple selection a Command-click starts from nothing: it clears the item if it
        // was selected, or makes it the only one.
        next = m_allowsMultiple ? m_selection : IndexPathSet();
        if (m_selection.count(path))
            next.erase(path);
        else
            next.insert(path);
    } else if (onItem && (modifiers & kShiftKeyMask) && m_allowsMultiple) {
        // Shift adds the clicked item alone, not those in between.
        next = m_selection;
        next.insert(path);
    } else if (onItem) {
        next.insert(path);
    }
    IndexPathSet toSelect, toDeselect;
    // With 0 and 1 selected, a plain click on 2 proposes to select 2 and deselect 0 and 1. Both
    // inputs must be sorted alike, which the sets see to.
    std::set_difference(next.begin(), next.end(), m_selection.begin(), m_selection.end(), std::inserter(toSelect, toSelect.end()));
    std::set_difference(m_selection.begin(), m_selection.end(), next.begin(), next.end(),
                        std::inserter(toDeselect, toDeselect.end()));
    auto d = m_delegate.lock();
    // The delegate's answers are taken only inside what was proposed.
    const auto vetted = [&](const IndexPathSet& answer, const IndexPathSet& proposed) {
        IndexPathSet out;
        for (const IndexPath& p : answer) {
            if (proposed.count(p))
                out.insert(p);
            else
                Foundation::Log("collection view: the delegate answered an index path it was not asked about; ignored\n");
        }
        return out;
    };
    if (d && !toSelect.empty())
        toSelect = vetted(d->ShouldSelect(*this, toSelect), toSelect);
    if (d && !toDeselect.empty())
        toDeselect = vetted(d->ShouldDeselect(*this, toDeselect), toDeselect);
    // A plain click on a vetoed item keeps the selection as it was.
    if (onItem && toSelect.empty() && !m_selection.count(path) && !(modifiers & (kCommandKeyMask | kShiftKeyMask)))
        return;
    // The result is built from the vetted sets, not from the wanted selection. If the delegate
    // keeps 1 in the example above, 1 and 2 end up selected.
    IndexPathSet result = m_selection;
    for (const IndexPath& p : toDeselect)
        result.erase(p);
    result.insert(toSelect.begin(), toSelect.end());
    if (result.empty() && !m_allowsEmpty)
        return;
    if (result == m_selection)
        return;
    // The selection is changed before the delegate is told, so that it finds the new state when it
    // asks the view.
    ChangeSelection(std::move(result), true);
    if (d && !toDeselect.empty())
        d->DidDeselect(*this, toDeselect);
    if (d && !toSelect.empty())
        d->DidSelect(*this, toSelect);
}

void CollectionView::MouseDown(const Event& e)
{
    // Becoming first responder is what brings the arrow keys to KeyDown afterwards.
    if (auto w = GetWindow(); w && m_selectable)
        w->MakeFirstResponder(std::static_pointer_cast<Responder>(shared_from_this()));
    const Point p = ConvertPointFromView(e.locationInWindow, nullptr);
    SelectFromUser(IndexPathForItemAtPoint(p).value_or(IndexPath()), e.modifierFlags);
}

void CollectionView::KeyDown(const Event& e)
{
    const uint16_t key = e.keyCode;
    if (key != KeyCode::kLeftArrow && key != KeyCode::kRightArrow && key != KeyCode::kUpArrow && key != KeyCode::kDownArrow) {
        View::KeyDown(e);
        return;
    }
    if (!m_selectable || m_frames.empty())
        return;
    // With nothing selected, any arrow picks the first item of the first section that has one.
    if (m_selection.empty()) {
        for (uint64_t s = 0; s < m_frames.size(); ++s)
            if (!m_frames[s].items.empty())
                return SelectFromUser(IndexPath::ForItem(0, s), 0);
        return;
    }
    // Movement starts from the last selected path in index order, not the one clicked last, and
    // stays within its section.
    const IndexPath& from = *m_selection.rbegin();
    if (from.Section() >= m_frames.size() || from.Item() >= m_frames[from.Section()].items.size())
        return;
    const auto& items = m_frames[from.Section()].items;
    uint64_t to = from.Item();
    if (key == KeyCode::kLeftArrow)
        to = to == 0 ? 0 : to - 1;
    else if (key == KeyCode::kRightArrow)
        to = std::min<uint64_t>(to + 1, items.size() - 1);
    else {
        // Rows run from the top (the view is flipped); the nearest centre in the next row.
        const Rect here = items[to];
        const bool down = key == KeyCode::kDownArrow;
        // Finds the closest row above or below by its top edge. The items of a row were given the
        // very same y by ComputeLayout, so comparing for equality below is exact.
        std::optional<double> rowY;
        for (const Rect& r : items)
            if (down ? r.origin.y > here.origin.y : r.origin.y < here.origin.y)
                if (!rowY || (down ? r.origin.y < *rowY : r.origin.y > *rowY))
                    rowY = r.origin.y;
        if (!rowY)
            return;
        // With three items of 50 to a row and gaps of 10, item 4 has its centre at 85, so Down
        // goes to item 7 below it. On a tie the leftmost wins.
        const double centre = here.origin.x + here.size.width / 2;
        double best = std::numeric_limits<double>::infinity();
        for (uint64_t i = 0; i < items.size(); ++i)
            if (items[i].origin.y == *rowY && std::abs(items[i].origin.x + items[i].size.width / 2 - centre) < best) {
                best = std::abs(items[i].origin.x + items[i].size.width / 2 - centre);
                to = i;
            }
    }
    // This path is made before the selection changes, since from refers into m_selection, which
    // SelectFromUser replaces.
    const IndexPath next = IndexPath::ForItem(to, from.Section());
    SelectFromUser(next, 0);
    ScrollToItems({next}, ScrollPosition::NearestHorizontalEdge);
}

std::pair<IndexPath, DropOperation> CollectionView::DropTargetAt(Point p) const
{
    if (auto on = IndexPathForItemAtPoint(p))
        return {*on, DropOperation::On};
    for (uint64_t s = 0; s < m_frames.size(); ++s) {
        // Below the end of the last section the point still counts as that section's, so a drop
        // under all items goes to its end.
        if (!Foundation::Contains(m_frames[s].bounds, p) && !(s + 1 == m_frames.size() && p.y >= m_frames[s].bounds.origin.y))
            continue;
        const auto& items = m_frames[s].items;
        for (uint64_t i = 0; i < items.size(); ++i) {
            const Rect& r = items[i];
            // Rows that end above the point are passed over. With items at 0, 60 and 120, a point
            // at x 55 in the gap lies past the centre of item 0 (25) but before that of item 1
            // (85), so the drop goes before 1.
            const bool sameRow = p.y < r.origin.y + r.size.height;
            if (sameRow && p.x < r.origin.x + r.size.width / 2)
                return {IndexPath::ForItem(i, s), DropOperation::Before};
        }
        return {IndexPath::ForItem(items.size(), s), DropOperation::Before};
    }
    // Reached with no sections at all, for instance; DraggingUpdated refuses section 0 while there
    // is none.
    return {IndexPath::ForItem(0, 0), DropOperation::Before};
}

unsigned CollectionView::DraggingUpdated(DraggingInfo& info)
{
    // Forgotten on each move, so a refused position can't leave an earlier accepted one for
    // PerformDragOperation.
    m_drop.reset();
    auto d = m_delegate.lock();
    if (!d)
        return kDragOperationNone;
    auto [path, op] = DropTargetAt(ConvertPointFromView(info.DraggingLocation(), nullptr));
    // The delegate may change path and op through the references, so both are checked after the
    // call, against the counts. With five items, Before 5 is the end and passes, while On 5 is
    // refused.
    const unsigned answer = d->ValidateDrop(*this, info, path, op);
    // Before may name the end of a section; on must name an item.
    const bool valid = path.Length() == 2 && path.Section() < m_counts.size() &&
                       (op == DropOperation::Before ? path.Item() <= m_counts[path.Section()] : InRange(path));
    if (!valid) {
        Foundation::Log("collection view: the delegate moved a drop out of range; refused\n");
        return kDragOperationNone;
    }
    if (answer != kDragOperationNone)
        m_drop = std::make_pair(path, op);
    return answer;
}

bool CollectionView::PerformDragOperation(DraggingInfo& info)
{
    auto d = m_delegate.lock();
    if (!d || !m_drop)
        return false;
    // The target is the one last validated, not worked out again from the pointer. It is copied
    // and cleared before AcceptDrop, so the delegate may reload or start over without disturbing
    // it.
    const auto [path, op] = *m_drop;
    m_drop.reset();
    return d->AcceptDrop(*this, info, path, op);
}

void CollectionView::SetContent(Value content)
{
    m_content = std::move(content);
    ReloadData();
}

std::shared_ptr<IndexSet> CollectionView::SelectionIndexes() const
{
    auto out = std::make_shared<IndexSet>();
    // Indexes can't name a section, so selected items outside section 0 don't appear.
    for (const IndexPath& p : m_selection)
        if (p.Section() == 0)
            out->Add(p.Item());
    return out;
}

void CollectionView::SetSelectionIndexes(const std::shared_ptr<IndexSet>& indexes)
{
    IndexPathSet paths;
    // Null clears the selection, as an empty set does. Selected items in other sections go too,
    // because the paths replace the whole selection.
    if (indexes)
        for (uint64_t i : indexes->Indexes())
            paths.insert(IndexPath::ForItem(i, 0));
    SetSelectionIndexPaths(paths);
}

void CollectionView::DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx)
{
    ctx.FillRect(Graphics::RectF{dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height}, Theme::FieldBackground(),
                 Graphics::CompositingOperation::SourceOver);
    auto w = GetWindow();
    const bool active = w && w->IsKeyWindow() && w->FirstResponder().get() == this;
    // Only items in sight are looked at. The highlight is painted by this view, so the item views,
    // being its subviews, lie over it.
    for (const auto& [path, item] : m_visible)
        if (m_selection.count(path))
            Theme::DrawRowSelection(ctx, FrameForItemAt(path), active);
}

} // namespace QorPlatform::AppKit
