/*
 * Shows groups of items as rows of a one-column table, each row holding a name and a grid. A group
 * holds its cell, made on first request and reused, and the gallery keeps the observation tokens
 * per group. A cell measures its grid after a delay and publishes maxCellHeight; the gallery then
 * renews the row heights and, after another delay, scrolls to the selected item. m_selectedItem is
 * the one selection for all grids: a choice in one grid replaces it and clears the others, while
 * selections set by the code itself pass unobserved.
 */
#include "SkeinhubUI1/Viewers/GroupGalleryView.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/Predicate.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;
using AppKit::Point;
using AppKit::Rect;
using AppKit::Size;
using Foundation::IndexSet;
using Foundation::Value;
using Foundation::ValueArray;

namespace {

// The first object made by the layout that is a view of the identifier.
std::shared_ptr<AppKit::View> TopLevelView(const std::vector<std::shared_ptr<Foundation::Object>>& objects, const std::string& id)
{
    for (const auto& object : objects)
        if (auto view = std::dynamic_pointer_cast<AppKit::View>(object); view && view->Identifier() == id)
            return view;
    return nullptr;
}

// The table of groups in its scroll view, one column, no header, no highlight.
void BuildGroupGalleryView(AppKit::LayoutContext& ctx)
{
    auto top = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 300, 300));
    top->SetIdentifier(kQorGroupGalleryViewLayout);
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(0, 0, 300, 300));
    scroll->SetHasVerticalScroller(true);
    scroll->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    auto table = ctx.Make<AppKit::TableView>(Foundation::MakeRect(0, 0, 300, 300));
    table->SetViewBased(true);
    table->SetHasVariableRowHeights(true);
    table->SetIntercellSpacing({0, 0});
    table->SetColumnAutoresizingStyle(AppKit::ColumnAutoresizingStyle::LastColumnOnly);
    auto column = ctx.Make<AppKit::TableColumn>(kQorGroupGallerySectionsColumn);
    column->SetEditable(false);
    column->SetWidth(300);
    table->AddTableColumn(column);
    scroll->SetDocumentView(table);
    top->AddSubview(scroll);
    if (auto owner = std::dynamic_pointer_cast<QorGroupGalleryView>(ctx.Owner())) {
        table->SetDataSource(std::static_pointer_cast<AppKit::TableViewDataSource>(owner));
        table->SetDelegate(std::static_pointer_cast<AppKit::TableViewDelegate>(owner));
        ctx.Connect("tableView", table);
        ctx.Connect("scrollView", scroll);
    }
}

// One group: the name along the top, the grid in its scroll view below.
void BuildGroupGallerySectionView(AppKit::LayoutContext& ctx)
{
    constexpr double kWidth = 300, kHeight = 100;
    auto top = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    top->SetIdentifier(kQorGroupGallerySectionViewLayout);
    top->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    // The section view is not flipped: the name keeps to the top, the grid takes the rest.
    auto name = AppKit::TextField::Label(
        "", Foundation::MakeRect(6, kHeight - kQorGroupGalleryNameHeight, kWidth - 12, kQorGroupGalleryNameHeight));
    name->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewMinYMargin);
    auto scroll = ctx.Make<QorGalleryCollectionScrollView>(Foundation::MakeRect(0, 0, kWidth, kHeight - kQorGroupGalleryNameHeight));
    scroll->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    auto grid = ctx.Make<QorGalleryCollectionView>(Foundation::MakeRect(0, 0, kWidth, kHeight - kQorGroupGalleryNameHeight));
    grid->SetSelectable(true);
    // One item per grid; GridSelectionChanged extends this to one item over all grids.
    grid->SetAllowsMultipleSelection(false);
    scroll->SetDocumentView(grid);
    top->AddSubview(name);
    top->AddSubview(scroll);
    if (ctx.Owner()) {
        ctx.Connect("nameTextField", name);
        ctx.Connect("collectionView", grid);
        ctx.Connect("scrollView", scroll);
        ctx.Connect("galleryScrollView", scroll);
        ctx.Connect("clipView", scroll->ContentView());
    }
}

} // namespace

// Called before each layout load, by cells as well as galleries; call_once makes the repeats do
// nothing.
void RegisterQorGroupGalleryLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{kQorGroupGalleryViewLayout, BuildGroupGalleryView},
                                  {kQorGroupGallerySectionViewLayout, BuildGroupGallerySectionView}});
    });
}

// ---- group ----------------------------------------------------------------

QorGroupGallerySectionModel::QorGroupGallerySectionModel()
    : QorGallerySectionModel("Section", Foundation::Make<AppKit::ArrayController>())
{
    Items()->SetContent(Value(ValueArray{}));
}

QorGroupGallerySectionModel::~QorGroupGallerySectionModel()
{
    setCachedCell(nullptr);
}

std::shared_ptr<QorGroupGallerySectionModel> QorGroupGallerySectionModel::WithItems(std::string name, ValueArray items)
{
    auto group = Foundation::Make<QorGroupGallerySectionModel>();
    group->SetName(std::move(name));
    group->contentController()->SetContent(Value(std::move(items)));
    return group;
}

std::shared_ptr<QorGallerySectionCellView> QorGroupGallerySectionModel::cachedCell() const
{
    std::lock_guard lock(m_cellLock);
    return m_cachedCell;
}

void QorGroupGallerySectionModel::setCachedCell(std::shared_ptr<QorGallerySectionCellView> cell)
{
    // Declared outside the locked block, so that if this was the last reference the cell's
    // destructor and its Teardown run after m_cellLock is free.
    std::shared_ptr<QorGallerySectionCellView> old;
    {
        std::lock_guard lock(m_cellLock);
        old = std::exchange(m_cachedCell, std::move(cell));
    }
}

// ---- grid and its scroll view ---------------------------------------------

void QorGalleryCollectionScrollView::ScrollWheel(const AppKit::Event& e)
{
    // Does not scroll the grid; the event travels up the responder chain, so the table around it
    // can scroll instead.
    if (auto next = NextResponder())
        next->ScrollWheel(e);
}

// ---- section cell ---------------------------------------------------------

void QorGallerySectionCellView::Describe(Foundation::ClassBuilder<QorGallerySectionCellView>& c)
{
    // The property is signed, so a negative height coming in by key is taken as 0, which
    // HeightOfRow reads as not measured yet.
    c.Property(
         kQorGroupGalleryMaxCellHeightKey, [](const QorGallerySectionCellView& v) { return int64_t(v.maxCellHeight()); },
         [](QorGallerySectionCellView& v, int64_t h) { v.setMaxCellHeight(h > 0 ? uint64_t(h) : 0); })
        .Outlet("nameTextField", &QorGallerySectionCellView::m_nameTextField)
        .Outlet("collectionView", &QorGallerySectionCellView::m_collectionView)
        .Outlet("scrollView", &QorGallerySectionCellView::m_scrollView)
        .Outlet("galleryScrollView", &QorGallerySectionCellView::m_galleryScrollView)
        .Outlet("clipView", &QorGallerySectionCellView::m_clipView)
        .Method("refreshRowHeightTimerFunc:", [](QorGallerySectionCellView& v, const Value&) { v.refreshRowHeightTimerFunc(); });
}

QorGallerySectionCellView::QorGallerySectionCellView(Rect frame) : TableCellView(frame) {}

QorGallerySectionCellView::~QorGallerySectionCellView()
{
    Teardown();
}

// Makes the cell first and loads the layout second, because the layout needs the cell as a shared
// owner for its outlets. Where the layout gives no view the cell comes back without its content,
// so callers test collectionView and nameTextField for null.
std::shared_ptr<QorGallerySectionCellView> QorGallerySectionCellView::initWithFrame(Rect frame)
{
    auto cell = Foundation::Make<QorGallerySectionCellView>(frame);
    RegisterQorGroupGalleryLayouts();
    auto top = TopLevelView(LoadQorUIFrameworkLayout(kQorGroupGallerySectionViewLayout, cell), kQorGroupGallerySectionViewLayout);
    if (!top)
        return cell;
    top->SetFrame(cell->Bounds());
    top->SetAutoresizingMask(cell->GetAutoresizingMask());
    top->SetAlphaValue(cell->AlphaValue());
    cell->AddSubview(top);
    std::weak_ptr<QorGallerySectionCellView> weak = cell;
    const auto refresh = [weak](const Foundation::Notification&) {
        if (auto self = weak.lock())
            self->refreshRowHeight();
    };
    // The grid follows its clip view's width before it is measured.
    const auto resized = [weak](const Foundation::Notification&) {
        if (auto self = weak.lock()) {
            if (auto grid = self->collectionView())
                grid->Tile();
            self->refreshRowHeight();
        }
    };
    auto grid = cell->collectionView();
    // Width changes of the row reach the cell through this clip view: it posts, the grid is laid
    // out again, and the height is measured.
    if (auto clip = grid ? grid->Superview() : nullptr) {
        // A clip view that changes size changes its bounds too.
        clip->SetPostsBoundsChangedNotifications(true);
        clip->SetPostsFrameChangedNotifications(true);
        cell->m_boundsObserver = Foundation::NotificationCenter::Default().AddObserver(AppKit::kViewBoundsDidChangeNotification, clip, refresh);
        cell->m_clipFrameObserver = Foundation::NotificationCenter::Default().AddObserver(AppKit::kViewFrameDidChangeNotification, clip, resized);
    }
    if (auto name = cell->nameTextField()) {
        name->SetPostsFrameChangedNotifications(true);
        cell->m_frameObserver = Foundation::NotificationCenter::Default().AddObserver(AppKit::kViewFrameDidChangeNotification, name, refresh);
    }
    return cell;
}

// Observers and timer end before the outlets are dropped, so no late notification starts another
// measurement. It runs from the destructor too, so it must not use shared_from_this.
void QorGallerySectionCellView::Teardown()
{
    m_boundsObserver.Cancel();
    m_clipFrameObserver.Cancel();
    m_frameObserver.Cancel();
    if (m_refreshTimer)
        m_refreshTimer->Invalidate();
    m_refreshTimer.reset();
    m_collectionView.reset();
    m_nameTextField.reset();
}

void QorGallerySectionCellView::setMaxCellHeight(uint64_t h)
{
    // Stays in scope over the assignment, so it has to be made before the value changes; the
    // gallery's height observation hangs on this key.
    Foundation::KeyValueChange change(*this, kQorGroupGalleryMaxCellHeightKey);
    m_maxCellHeight = h;
}

void QorGallerySectionCellView::refreshRowHeight()
{
    refreshRowHeightTimer();
}

// Each call restarts the delay, so a burst of frame and bounds changes ends in one measurement
// after the last of them.
void QorGallerySectionCellView::refreshRowHeightTimer()
{
    if (m_refreshTimer)
        m_refreshTimer->Invalidate();
    std::weak_ptr<QorGallerySectionCellView> weak = std::static_pointer_cast<QorGallerySectionCellView>(shared_from_this());
    m_refreshTimer = Foundation::Timer::Scheduled(kQorGroupGalleryRefreshRowHeightDelay, false, [weak](Foundation::Timer&) {
        if (auto self = weak.lock())
            self->refreshRowHeightTimerFunc();
    });
}

void QorGallerySectionCellView::refreshRowHeightTimerFunc()
{
    // The height is the name's height plus the lowest edge of any item. With a name of 20 and two
    // rows of items ending at 90 and 180, the result is 200. Taking the largest edge, and not the
    // last item's, makes it independent of the order of the items. Without items only the name
    // counts.
    auto grid = collectionView();
    auto name = nameTextField();
    if (!grid)
        return;
    const ValueArray* content = grid->Content().Array();
    const uint64_t count = content ? content->size() : 0;
    double bottom = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const Rect f = grid->FrameForItemAtIndex(i);
        bottom = std::max(bottom, std::trunc(f.origin.y + f.size.height));
    }
    const double needed = std::trunc((name ? name->Frame().size.height : 0) + bottom);
    const uint64_t height = needed > 0 ? uint64_t(needed) : 0;
    // Only a real change is published. A new height resizes the row, which can post frame changes
    // and lead back here; the equal result of that second pass ends the circle.
    if (height != m_maxCellHeight)
        setMaxCellHeight(height);
}

void QorGallerySectionCellView::ResizeSubviewsWithOldSize(Size)
{
    // The table places the cell in its row; the loaded view fills it.
    if (Subviews().size() == 1)
        Subviews().front()->SetFrame(Bounds());
}

// ---- gallery --------------------------------------------------------------

void QorGroupGalleryView::Describe(Foundation::ClassBuilder<QorGroupGalleryView>& c)
{
    c.Outlet("tableView", &QorGroupGalleryView::m_tableView)
        .Outlet("scrollView", &QorGroupGalleryView::m_scrollView)
        .Method("selectionTimerFunc:", [](QorGroupGalleryView& g, const Value&) { g.selectionTimerFunc(); })
        .Method("selectDeselect", [](QorGroupGalleryView& g, const Value&) { g.selectDeselect(); });
}

QorGroupGalleryView::QorGroupGalleryView(Rect frame) : Control(frame) {}

QorGroupGalleryView::~QorGroupGalleryView()
{
    Teardown();
}

// Load hands shared_from_this to the layout as owner, which works only once a shared pointer holds
// the gallery, so it cannot run in the constructor.
std::shared_ptr<QorGroupGalleryView> QorGroupGalleryView::initWithFrame(Rect frame)
{
    auto gallery = Foundation::Make<QorGroupGalleryView>(frame);
    gallery->Load();
    return gallery;
}

void QorGroupGalleryView::Load()
{
    m_groups = Foundation::Make<AppKit::ArrayController>();
    // The controller has to exist by now, because the filter that hides empty groups is set on it.
    setDisplayEmptyGroups(false);
    RegisterQorGroupGalleryLayouts();
    auto top = TopLevelView(LoadQorUIFrameworkLayout(kQorGroupGalleryViewLayout, shared_from_this()), kQorGroupGalleryViewLayout);
    if (!top)
        return;
    m_loadedView = top;
    top->SetFrame(Bounds());
    top->SetAutoresizingMask(GetAutoresizingMask());
    top->SetAlphaValue(AlphaValue());
    AddSubview(top);
    // ShowItem selects whole rows, which would otherwise be painted as selected behind the grid.
    if (auto table = tableView())
        table->SetSelectionHighlightStyle(AppKit::SelectionHighlightStyle::None);
    FitColumn();
}

void QorGroupGalleryView::Teardown()
{
    removeObserversForAllCells();
    if (m_selectionTimer)
        m_selectionTimer->Invalidate();
    m_selectionTimer.reset();
    if (m_groups)
        m_groups->SetContent(Value(ValueArray{}));
    if (auto table = tableView()) {
        // Cut off before the reload, so the table empties itself without asking a gallery that may
        // be in its destructor.
        table->SetDataSource(nullptr);
        table->SetDelegate(nullptr);
        table->ReloadData();
    }
    m_tableView.reset();
    if (m_loadedView)
        m_loadedView->RemoveFromSuperview();
    m_loadedView.reset();
}

QorGallerySections QorGroupGalleryView::AsSections(const QorGroupGallerySections& groups)
{
    return QorGallerySections(groups.begin(), groups.end());
}

// The index in this list is the table row. That holds because setContent puts only groups into the
// controller, so none of the arranged objects is left out here.
QorGroupGallerySections QorGroupGalleryView::arrangedGroups() const
{
    QorGroupGallerySections groups;
    if (m_groups)
        for (const Value& v : m_groups->ArrangedObjects())
            if (auto group = std::dynamic_pointer_cast<QorGroupGallerySectionModel>(v.AsObject()))
                groups.push_back(std::move(group));
    return groups;
}

void QorGroupGalleryView::setContent(QorGroupGallerySections groups)
{
    std::lock_guard lock(m_lock);
    m_content = std::move(groups);
    // The tokens are keyed by the bare address of a group, so none may outlast the content it was
    // made for.
    removeObserversForAllCells();
    ValueArray values;
    for (const auto& group : m_content)
        if (group)
            values.push_back(Value(std::static_pointer_cast<Foundation::Object>(group)));
    if (m_groups)
        m_groups->SetContent(Value(std::move(values)));
    // Only groups that bring a cell along are picked up again and measured; the others are
    // observed when CellForGroup makes their cell.
    addObserversForAllCells();
    if (auto table = tableView()) {
        table->ReloadData();
        // Fewer groups: what shows stays inside the table.
        if (auto clip = m_scrollView ? m_scrollView->ContentView() : nullptr) {
            clip->ScrollToPoint(clip->Bounds().origin);
            m_scrollView->ReflectScrolledClipView(*clip);
        }
    }
}

// Turning empty groups off filters the groups by their own arranged objects, so a group whose
// items are all filtered out disappears like one without content. The row numbers count what is
// left.
void QorGroupGalleryView::setDisplayEmptyGroups(bool on)
{
    std::lock_guard lock(m_lock);
    if (m_groups) {
        if (on)
            m_groups->SetFilterPredicate(nullptr);
        else
            m_groups->SetFilterPredicate(Foundation::Predicate::WithBlock([](const Value& v) {
                auto group = std::dynamic_pointer_cast<QorGroupGallerySectionModel>(v.AsObject());
                return group && group->contentController() && !group->contentController()->ArrangedObjects().empty();
            }));
    }
    m_displayEmptyGroups = on;
}

// Changes no grid; the item shows when PreparedCell, selectionTimerFunc or selectDeselect next
// looks at it.
void QorGroupGalleryView::setSelectedItem(QorGalleryItem item)
{
    std::lock_guard lock(m_lock);
    m_selectedItem = std::move(item);
}

QorGroupGalleryView::ItemPrototype QorGroupGalleryView::itemPrototype() const
{
    return m_itemPrototype;
}

void QorGroupGalleryView::setItemPrototype(ItemPrototype prototype)
{
    m_itemPrototype = std::move(prototype);
    // The grid's items take the size of the prototype's view.
    m_itemSize = {0, 0};
    // One item is made just to read the size of its view and is not kept here. Without a
    // prototype, item or view the size stays 0 by 0.
    if (m_itemPrototype)
        if (auto item = m_itemPrototype(); item && item->GetView())
            m_itemSize = item->GetView()->Frame().size;
    for (const auto& group : m_content)
        if (auto cell = group ? group->cachedCell() : nullptr)
            if (auto grid = cell->collectionView()) {
                grid->SetItemPrototype(m_itemPrototype);
                ApplyItemSize(*grid);
            }
}

void QorGroupGalleryView::ApplyItemSize(AppKit::CollectionView& grid) const
{
    // The layout is read, changed and set again, so the grid's other layout settings stay as they
    // are.
    AppKit::FlowLayout layout = grid.CollectionViewLayout();
    layout.itemSize = m_itemSize; // a size of 0 is clamped by the grid, with a log line
    grid.SetCollectionViewLayout(layout);
}

bool QorGroupGalleryView::canItemBeSelected(const QorGalleryItem& item)
{
    auto d = m_delegate.lock();
    return !d || d->canBeSelected(item);
}

// ---- table ----------------------------------------------------------------

uint64_t QorGroupGalleryView::NumberOfRows(AppKit::TableView&)
{
    return m_groups ? m_groups->ArrangedObjects().size() : 0;
}

std::shared_ptr<QorGallerySectionCellView>
QorGroupGalleryView::CellForGroup(const std::shared_ptr<QorGroupGallerySectionModel>& group)
{
    // A cached cell is returned as it is, keeping its grid, content and measured height while the
    // row is scrolled away.
    if (auto cell = group->cachedCell())
        return cell;
    double width = 0;
    if (auto table = tableView(); table && !table->TableColumns().empty())
        width = table->TableColumns().front()->Width();
    auto cell = QorGallerySectionCellView::initWithFrame(Foundation::MakeRect(0, 0, width, kQorGroupGalleryDefaultRowHeight));
    // Stored before observing, because ObserveCell and ObserveGrid find the cell through the
    // group.
    group->setCachedCell(cell);
    cell->SetIdentifier(kQorGroupGallerySectionsColumn);
    ObserveCell(group);
    ObserveGrid(group);
    if (auto name = cell->nameTextField())
        name->SetStringValue(group->Name());
    if (auto grid = cell->collectionView()) {
        grid->SetItemPrototype(m_itemPrototype);
        ApplyItemSize(*grid);
    }
    return cell;
}

// Brings a cell up to date each time it is used: content first, then selection, since the selected
// index is only valid for the content it was looked up in.
std::shared_ptr<QorGallerySectionCellView>
QorGroupGalleryView::PreparedCell(const std::shared_ptr<QorGroupGallerySectionModel>& group)
{
    auto cell = CellForGroup(group);
    if (auto grid = cell->collectionView()) {
        const ValueArray items = group->contentController() ? group->contentController()->ArrangedObjects() : ValueArray{};
        // Equal content is left alone, so that asking for a row again neither resets the grid nor
        // starts a measurement.
        if (!(grid->Content() == Value(items))) {
            grid->SetContent(Value(items));
            // New content may need another height.
            cell->refreshRowHeight();
        }
        // The item's place in the arranged objects is its index in the grid: for items A, B, C
        // with C selected it is 2. It is set unobserved, so this sends no action.
        const auto it = std::find(items.begin(), items.end(), m_selectedItem);
        if (!m_selectedItem.IsNil() && it != items.end())
            setCollectionViewSelectionIndexes(*grid, IndexSet(uint64_t(it - items.begin())));
    }
    return cell;
}

std::shared_ptr<AppKit::View> QorGroupGalleryView::ViewForTableColumn(AppKit::TableView&, AppKit::TableColumn& column, uint64_t row)
{
    if (column.Identifier() != kQorGroupGallerySectionsColumn)
        return nullptr;
    const auto groups = arrangedGroups();
    if (row >= groups.size())
        return nullptr;
    return PreparedCell(groups[row]);
}

// A height of 0 means that no measurement has been published yet, so the row shows at the default
// height until RowHeightChanged has it asked again.
double QorGroupGalleryView::HeightOfRow(AppKit::TableView&, uint64_t row)
{
    const auto groups = arrangedGroups();
    auto cell = row < groups.size() ? groups[row]->cachedCell() : nullptr;
    if (!cell || cell->maxCellHeight() == 0)
        return kQorGroupGalleryDefaultRowHeight;
    return double(cell->maxCellHeight());
}

// ---- observation ----------------------------------------------------------

void QorGroupGalleryView::ObserveCell(const std::shared_ptr<QorGroupGallerySectionModel>& group)
{
    auto cell = group->cachedCell();
    if (!cell)
        return;
    std::weak_ptr<QorGroupGalleryView> weak = std::static_pointer_cast<QorGroupGalleryView>(shared_from_this());
    // Reports later changes, not the present height. Storing the token replaces the group's
    // earlier one, so a second call does not double the notifications.
    m_observations[group.get()].height =
        Foundation::Observe(cell, kQorGroupGalleryMaxCellHeightKey, Foundation::kObserveNew, [weak](const Foundation::ObservedChange&) {
            if (auto self = weak.lock())
                self->RowHeightChanged();
        });
}

void QorGroupGalleryView::ObserveGrid(const std::shared_ptr<QorGroupGallerySectionModel>& group)
{
    auto cell = group->cachedCell();
    auto grid = cell ? cell->collectionView() : nullptr;
    if (!grid)
        return;
    std::weak_ptr<QorGroupGalleryView> weak = std::static_pointer_cast<QorGroupGalleryView>(shared_from_this());
    std::weak_ptr<QorGroupGallerySectionModel> weakGroup = group;
    // The callback keeps the group, not the grid, and holds it weakly; GridSelectionChanged looks
    // up the cell the group has at that time.
    m_observations[group.get()].selection = Foundation::Observe(
        grid, kQorGroupGallerySelectionIndexesKey, Foundation::kObserveNew, [weak, weakGroup](const Foundation::ObservedChange&) {
            if (auto self = weak.lock())
                self->GridSelectionChanged(weakGroup);
        });
}

void QorGroupGalleryView::addObserversForAllCells()
{
    for (const auto& group : arrangedGroups()) {
        auto cell = group->cachedCell();
        if (!cell)
            continue;
        ObserveCell(group);
        ObserveGrid(group);
        cell->refreshRowHeight();
    }
}

void QorGroupGalleryView::removeObserversForAllCells()
{
    m_observations.clear();
}

// Selects in a grid without GridSelectionChanged hearing of it. If it did, restoring or clearing a
// selection would be taken for a new choice, replacing m_selectedItem, clearing the other grids
// and sending the action.
void QorGroupGalleryView::setCollectionViewSelectionIndexes(AppKit::CollectionView& grid, const IndexSet& indexes)
{
    // The grid's own observation is the one of the group whose cell holds it.
    std::shared_ptr<QorGroupGallerySectionModel> owner;
    for (const auto& group : m_content)
        if (auto cell = group ? group->cachedCell() : nullptr; cell && cell->collectionView().get() == &grid)
            owner = group;
    const bool observed = owner && m_observations.count(owner.get()) && m_observations[owner.get()].selection.IsActive();
    if (observed)
        m_observations[owner.get()].selection.Cancel();
    grid.SetSelectionIndexes(std::make_shared<IndexSet>(indexes));
    if (observed)
        ObserveGrid(owner);
}

// Settles a selection change in one grid against all others. A refused item is undone and the
// earlier choice put back; an accepted one becomes m_selectedItem, the action goes out if one is
// set, and the other grids are cleared.
void QorGroupGalleryView::GridSelectionChanged(const std::weak_ptr<QorGroupGallerySectionModel>& weakGroup)
{
    auto changed = weakGroup.lock();
    auto cell = changed ? changed->cachedCell() : nullptr;
    auto grid = cell ? cell->collectionView() : nullptr;
    if (!grid)
        return;
    const auto selection = grid->SelectionIndexes();
    const ValueArray* content = grid->Content().Array();
    const auto groups = arrangedGroups();
    // The grid stays empty here but m_selectedItem keeps its value, so the item is selected again
    // when its cell is next prepared.
    if (selection->Empty() && !m_allowEmptySelection)
        return;
    if (!selection->Empty()) {
        const uint64_t first = selection->FirstIndex();
        const Value candidate = content && first < content->size() ? (*content)[first] : Value();
        if (!canItemBeSelected(candidate)) {
            // First the refused choice goes, then the first group that still holds m_selectedItem
            // gets its selection back. A group without a cell is passed over, m_selectedItem stays
            // as it is, and no action is sent.
            setCollectionViewSelectionIndexes(*grid, IndexSet());
            for (const auto& group : groups) {
                auto other = group->cachedCell();
                auto otherGrid = other ? other->collectionView() : nullptr;
                if (!otherGrid || !group->contentController())
                    continue;
                const ValueArray& items = group->contentController()->ArrangedObjects();
                const auto it = std::find(items.begin(), items.end(), m_selectedItem);
                if (!m_selectedItem.IsNil() && it != items.end()) {
                    setCollectionViewSelectionIndexes(*otherGrid, IndexSet(uint64_t(it - items.begin())));
                    break;
                }
            }
            return;
        }
    }
    // The changed grid supplies the item and the others lose theirs. An empty selection, which
    // gets this far only when allowed, makes the item nil and sends the action too.
    for (const auto& group : groups) {
        auto other = group->cachedCell();
        auto otherGrid = other ? other->collectionView() : nullptr;
        if (!otherGrid)
            continue;
        if (group == changed) {
            const Value item = !selection->Empty() && content && selection->FirstIndex() < content->size()
                                   ? (*content)[selection->FirstIndex()]
                                   : Value();
            setSelectedItem(item);
            if (Action() != Foundation::Selector())
                if (auto app = AppKit::Application::Shared())
                    app->SendAction(Action(), Target(), shared_from_this());
        } else if (!otherGrid->SelectionIndexes()->Empty()) {
            setCollectionViewSelectionIndexes(*otherGrid, IndexSet());
        }
    }
}

void QorGroupGalleryView::RowHeightChanged()
{
    // The observation does not pass on which row changed, so the heights of all rows are asked
    // again.
    if (auto table = tableView(); table && table->NumberOfRows() > 0)
        table->NoteHeightOfRowsWithIndexesChanged(IndexSet(Foundation::Range{0, table->NumberOfRows()}));
    // Restarted by each height change, so the scroll waits until the rows have settled; before
    // that the offset summed in selectionTimerFunc would still shift.
    if (m_selectionTimer)
        m_selectionTimer->Invalidate();
    std::weak_ptr<QorGroupGalleryView> weak = std::static_pointer_cast<QorGroupGalleryView>(shared_from_this());
    m_selectionTimer = Foundation::Timer::Scheduled(kQorGroupGallerySelectionScrollDelay, false, [weak](Foundation::Timer&) {
        if (auto self = weak.lock())
            self->selectionTimerFunc();
    });
}

// ---- showing the selection ------------------------------------------------

void QorGroupGalleryView::ShowItem(uint64_t row, QorGroupGallerySectionModel& group, uint64_t index, double above)
{
    // Selects one item and scrolls the table to it. The parameter above is the summed height of
    // the rows before this one, which turns the item's y in its grid into a y in the table.
    auto table = tableView();
    if (!table)
        return;
    table->SelectRowIndexes(IndexSet(row), false);
    // A row not shown yet has no cell: it is made, as a resize would.
    auto cell = PreparedCell(std::static_pointer_cast<QorGroupGallerySectionModel>(group.shared_from_this()));
    auto grid = cell->collectionView();
    if (!grid)
        return;
    setCollectionViewSelectionIndexes(*grid, IndexSet(index));
    const Rect f = grid->FrameForItemAtIndex(index);
    // The target lies half the gallery's height below the item. For an item at y 40, with above at
    // 300 and a gallery 200 high, it starts at 40 + 300 + 100 = 440; scrolling down just far
    // enough to show that leaves the item near the middle and not at the lower edge.
    AppKit::ScrollRectToVisible(*table, Foundation::MakeRect(f.origin.x, f.origin.y + above + 0.5 * Frame().size.height,
                                                             f.size.width, f.size.height));
}

// Finds the selected item's first place among the arranged groups and shows it. The heights of the
// rows before it are added up: with measured rows of 120 and 90 before row 2, above is 210. A row
// without a cell adds nothing.
void QorGroupGalleryView::selectionTimerFunc()
{
    m_selectionTimer.reset();
    double above = 0;
    QorGalleryIterateItems(
        AsSections(arrangedGroups()),
        [&](uint32_t s, uint32_t i, const QorGalleryItem& item) {
            if (!(item == m_selectedItem) || m_selectedItem.IsNil())
                return true;
            const auto groups = arrangedGroups();
            for (uint32_t r = 0; r < s; ++r)
                if (auto cell = groups[r]->cachedCell())
                    above += double(cell->maxCellHeight());
            ShowItem(s, *groups[s], i, above);
            return false;
        },
        EQorGalleryIterateFilter::ArrangedObjects);
}

// Unlike selectionTimerFunc, this goes through all groups: grids that hold the selected item get
// it selected, the other existing grids are cleared. An item found in two groups is selected in
// both, and the later row's scroll comes last.
void QorGroupGalleryView::selectDeselect()
{
    const auto groups = arrangedGroups();
    double above = 0;
    for (uint64_t r = 0; r < groups.size(); ++r) {
        const auto& group = groups[r];
        const ValueArray items = group->contentController() ? group->contentController()->ArrangedObjects() : ValueArray{};
        const auto it = std::find(items.begin(), items.end(), m_selectedItem);
        auto cell = group->cachedCell();
        if (!m_selectedItem.IsNil() && it != items.end())
            ShowItem(r, *group, uint64_t(it - items.begin()), above);
        else if (cell && cell->collectionView())
            setCollectionViewSelectionIndexes(*cell->collectionView(), IndexSet());
        if (cell)
            above += double(cell->maxCellHeight());
    }
}

// Takes the first item the test accepts. No action is sent and the delegate is not asked, because
// the item is stored directly and the grids are set unobserved.
void QorGroupGalleryView::selectAndScrollToMatchingItem(const std::function<bool(const QorGalleryItem&)>& matches)
{
    auto table = tableView();
    if (!table || !m_groups || m_groups->ArrangedObjects().empty())
        return;
    QorGalleryIterateItems(
        AsSections(arrangedGroups()),
        [&](uint32_t s, uint32_t, const QorGalleryItem& item) {
            if (!matches(item))
                return true;
            setSelectedItem(item);
            // Brings the row into view first, then selectDeselect finds the item itself; the item
            // has to be stored before that, as selectDeselect reads m_selectedItem.
            AppKit::ScrollRectToVisible(*table, table->RectOfRow(s));
            selectDeselect();
            return false;
        },
        EQorGalleryIterateFilter::ArrangedObjects);
}

// ---- events and size ------------------------------------------------------

std::shared_ptr<AppKit::View> QorGroupGalleryView::HitTest(Point inSuperview)
{
    // Scrollers keep the platform's answer. Elsewhere the point is carried from the superview to
    // the gallery, the table and the cell's views, and the grid or name under it is answered
    // itself, not a view inside it. A point that hits neither falls back on the platform's answer.
    auto platform = Control::HitTest(inSuperview);
    if (m_scrollView && platform &&
        (platform == m_scrollView->VerticalScroller() || platform == m_scrollView->HorizontalScroller()))
        return platform;
    const Point local = Superview() ? ConvertPointFromView(inSuperview, Superview().get()) : inSuperview;
    if (!Foundation::Contains(Bounds(), local))
        return platform;
    auto table = tableView();
    if (!table)
        return platform;
    const Point inTable = table->ConvertPointFromView(local, this);
    const int64_t row = table->RowAtPoint(inTable);
    const auto groups = arrangedGroups();
    if (row < 0 || uint64_t(row) >= groups.size())
        return platform;
    auto cell = groups[uint64_t(row)]->cachedCell();
    if (!cell)
        return platform;
    if (auto grid = cell->collectionView())
        if (Foundation::Contains(grid->Bounds(), grid->ConvertPointFromView(inTable, table.get())))
            return grid;
    if (auto name = cell->nameTextField())
        if (Foundation::Contains(name->Bounds(), name->ConvertPointFromView(inTable, table.get())))
            return name;
    return platform;
}

void QorGroupGalleryView::FitColumn()
{
    auto table = tableView();
    if (table && m_scrollView && !table->TableColumns().empty())
        table->TableColumns().front()->SetWidth(m_scrollView->ContentSize().width);
}

void QorGroupGalleryView::ResizeSubviewsWithOldSize(Size)
{
    if (Subviews().size() == 1)
        Subviews().front()->SetFrame(Bounds());
    FitColumn();
    const double width = Bounds().size.width;
    // Each arranged group gets its cell here, also those not scrolled into view, since a row's
    // height depends on the new width.
    for (const auto& group : arrangedGroups()) {
        auto cell = PreparedCell(group);
        // An equal width is not set again. A new one resizes the clip view, which lays out the
        // grid and restarts the measurement, and so can lead to a new row height.
        if (cell->Frame().size.width != width)
            cell->SetFrameSize({width, cell->Frame().size.height});
    }
}
