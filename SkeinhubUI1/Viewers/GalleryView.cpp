/*
 * Keeps a gallery's sections and selection rules, and leaves the grid itself to a controller made
 * when the layout wakes. Index paths count the sections that SectionsForEmptyState answers, so
 * lookup, selection and restoring walk that list. A selection made in code passes through
 * SetSelectedItemNow, which records the last good item and queues the action and a scroll. That
 * queued work is cancelled when the gallery leaves its window or the window closes. The layout
 * functions use no gallery state: they work on the collection view's frames alone.
 */
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "SkeinhubUI1/Viewers/GalleryController.h"

#include <cmath>

using namespace QorPlatform;
using AppKit::Rect;
using AppKit::Size;
using Foundation::IndexPath;
using Foundation::Value;
using Foundation::ValueArray;

std::shared_ptr<QorGallerySectionModel> QorGallerySectionModel::WithItems(std::string name, ValueArray items)
{
    auto controller = Foundation::Make<AppKit::ArrayController>();
    controller->SetContent(Value(std::move(items)));
    return Foundation::Make<QorGallerySectionModel>(std::move(name), std::move(controller));
}

// The first answer found wins: a value that is no object counts as enabled, then the
// QorGalleryEnabledItem interface is asked, and the "enabled" property only for objects without
// that interface.
bool QorGalleryViewModelIsEnabled(const QorGalleryItem& item)
{
    auto object = item.AsObject();
    if (!object)
        return true;
    if (auto enabled = std::dynamic_pointer_cast<QorGalleryEnabledItem>(object))
        return enabled->IsEnabled();
    if (object->Class().FindProperty("enabled"))
        return object->ValueForKey("enabled").AsBool();
    return true;
}

// Both observations ask for an initial call, so the view is filled and the highlight set at once.
// The tokens carry the observations, so the caller has to keep them for as long as it wants
// updates.
QorGalleryItemObservations QorGalleryObserveItem(const std::shared_ptr<AppKit::CollectionViewItem>& item,
                                                 std::function<void()> show, std::weak_ptr<AppKit::View> highlight)
{
    QorGalleryItemObservations tokens;
    tokens.represented = Foundation::Observe(item, "representedObject", Foundation::kObserveInitial,
                                             [show = std::move(show)](const Foundation::ObservedChange&) { show(); });
    std::weak_ptr<AppKit::CollectionViewItem> weak = item;
    tokens.selected = Foundation::Observe(item, "selected", Foundation::kObserveInitial,
                                          [weak, highlight = std::move(highlight)](const Foundation::ObservedChange&) {
                                              auto self = weak.lock();
                                              if (auto box = self ? highlight.lock() : nullptr)
                                                  box->SetHidden(!self->IsSelected());
                                          });
    return tokens;
}

// ---- layout ---------------------------------------------------------------

std::vector<QorCVLeftFlowLayout::Attributes> QorCVLeftFlowLayout::LayoutAttributesForElements(std::vector<Attributes> platform) const
{
    // This mode changes nothing in a list; the snapping happens for single items in
    // LayoutAttributesForItem.
    if (forceSimpleLeftAlignmentLogic)
        return platform;
    // Elements of one row follow each other with exactly the minimum spacing.
    constexpr double kSameRow = 0.01;
    // Goes forward because each frame is placed from its already corrected neighbour. With spacing
    // 10 and widths of 50, a row at x 0, 75 and 150 becomes 0, 60 and 120. The first frame of a
    // row keeps its x, as its y differs from the one before.
    for (std::size_t i = 1; i < platform.size(); ++i) {
        const Rect& previous = platform[i - 1].frame;
        Rect& frame = platform[i].frame;
        if (std::fabs(frame.origin.y - previous.origin.y) < kSameRow)
            frame.origin.x = previous.origin.x + previous.size.width + settings.minimumInteritemSpacing;
    }
    return platform;
}

QorCVLeftFlowLayout::Attributes QorCVLeftFlowLayout::LayoutAttributesForItem(Attributes platform) const
{
    if (!forceSimpleLeftAlignmentLogic)
        return platform;
    // One column is an item and its gap. With width 50 and spacing 10 it is 60, so an x of 75
    // gives floor(1.25) = 1 and moves to 60.
    const double column = settings.minimumInteritemSpacing + platform.frame.size.width;
    if (column > 0)
        platform.frame.origin.x = std::floor(platform.frame.origin.x / column) * column;
    return platform;
}

// Collects frames section by section, the header before its items and the items in index order.
// LayoutAttributesForElements relies on that order, since it compares each frame only with the one
// before it.
std::vector<QorCVLeftFlowLayout::Attributes>
QorCVLeftFlowLayout::LayoutAttributesForElementsInRect(const AppKit::CollectionView& view, Rect rect) const
{
    std::vector<Attributes> platform;
    for (uint64_t s = 0; s < view.NumberOfSections(); ++s) {
        const Rect header = view.FrameForHeaderInSection(s);
        if (!Foundation::IsEmpty(header) && Foundation::Intersects(header, rect))
            platform.push_back({IndexPath::ForItem(0, s), true, header});
        for (uint64_t i = 0; i < view.NumberOfItemsInSection(s); ++i) {
            const Rect frame = view.FrameForItemAt(IndexPath::ForItem(i, s));
            if (Foundation::Intersects(frame, rect))
                platform.push_back({IndexPath::ForItem(i, s), false, frame});
        }
    }
    return LayoutAttributesForElements(std::move(platform));
}

std::optional<QorCVLeftFlowLayout::Attributes>
QorCVLeftFlowLayout::LayoutAttributesForItemAtIndexPath(const AppKit::CollectionView& view, const IndexPath& path) const
{
    // The checks run in this order because Section and Item are read only from a path of length 2,
    // and the item count is asked only for a section that exists.
    if (path.Length() != 2 || path.Section() >= view.NumberOfSections() || path.Item() >= view.NumberOfItemsInSection(path.Section()))
        return std::nullopt;
    return LayoutAttributesForItem({path, false, view.FrameForItemAt(path)});
}

QorCVLeftFlowLayout QorCVLeftFlowLayout::Copy() const
{
    // The settings of the copy are defaults, so a block given to AdjustFlowLayout does not see the
    // spacing in use and has to set what it needs.
    QorCVLeftFlowLayout copy;
    copy.forceSimpleLeftAlignmentLogic = forceSimpleLeftAlignmentLogic;
    return copy;
}

// A null section or one without items is skipped but still takes a number, so the section number
// passed to the callable is the index in the list given.
void QorGalleryIterateItems(const QorGallerySections& sections,
                            const std::function<bool(uint32_t, uint32_t, const QorGalleryItem&)>& visit,
                            EQorGalleryIterateFilter filter)
{
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const auto& section = sections[s];
        if (!section || !section->Items())
            continue;
        const ValueArray& items = filter == EQorGalleryIterateFilter::ArrangedObjects ? section->Items()->ArrangedObjects()
                                                                                      : section->Items()->ContentArray();
        const ValueArray copy = items; // the callable may change the section
        for (std::size_t i = 0; i < copy.size(); ++i)
            if (!visit(uint32_t(s), uint32_t(i), copy[i]))
                return;
    }
}

// ---- gallery --------------------------------------------------------------

void QorGalleryView::Describe(Foundation::ClassBuilder<QorGalleryView>& c)
{
    c.Method("scrollCollectionViewToIndexPath:", [](QorGalleryView& g, const Value& path) {
        if (auto p = path.As<IndexPath>())
            g.ScrollCollectionViewToIndexPath(*p);
    });
    c.Method("performSendAction", [](QorGalleryView& g, const Value&) { g.PerformSendAction(); });
}

QorGalleryView::QorGalleryView(Rect frame) : Control(frame) {}

QorGalleryView::~QorGalleryView() = default;

void QorGalleryView::AwakeFromLayout()
{
    Control::AwakeFromLayout();
    if (m_vgc)
        return;
    m_vgc = Foundation::Make<QorGalleryController>();
    m_vgc->SetHasSectionHeaders(m_hasSectionHeaders);
    // The gallery is handed over before GetView, because loading the controller's view reads
    // settings from it, such as the forced left mode.
    m_vgc->SetGalleryView(std::static_pointer_cast<QorGalleryView>(shared_from_this()));
    auto view = m_vgc->GetView();
    AddSubview(view);
    view->SetFrame(Rect{{0, 0}, Frame().size});
    view->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
}

void QorGalleryView::SetClassForItem(ItemClass itemClass)
{
    m_classForItem = std::move(itemClass);
    if (m_vgc)
        m_vgc->NibRegisterInCollectionView();
}

void QorGalleryView::SetSizeForItem(Size size)
{
    m_sizeForItem = size;
    if (m_vgc && GetCollectionView()) {
        m_vgc->ApplyLayout();
        ReloadData();
    }
}

void QorGalleryView::SetHasSectionHeaders(bool on)
{
    m_hasSectionHeaders = on;
    if (m_vgc)
        m_vgc->SetHasSectionHeaders(on);
}

std::shared_ptr<AppKit::CollectionView> QorGalleryView::GetCollectionView() const
{
    return m_vgc ? m_vgc->GetCollectionView() : nullptr;
}

void QorGalleryView::ReloadData()
{
    if (auto cv = GetCollectionView())
        cv->ReloadData();
}

// ItemAt and the selection code take section numbers as indexes into this result. With 4, 0 and 2
// arranged items and empty sections hidden, section 1 is the third of m_sections. When empty ones
// are shown the list comes back unfiltered, null entries included.
QorGallerySections QorGalleryView::SectionsForEmptyState() const
{
    if (m_showEmptySections)
        return m_sections;
    QorGallerySections visible;
    for (const auto& section : m_sections)
        if (section && section->Items() && !section->Items()->ArrangedObjects().empty())
            visible.push_back(section);
    return visible;
}

QorGalleryItem QorGalleryView::ItemAt(const IndexPath& path) const
{
    if (path.Length() != 2)
        return {};
    const auto visible = SectionsForEmptyState();
    if (path.Section() >= visible.size() || !visible[path.Section()] || !visible[path.Section()]->Items())
        return {};
    const ValueArray& items = visible[path.Section()]->Items()->ArrangedObjects();
    return path.Item() < items.size() ? items[path.Item()] : Value();
}

// Answers the real selection first. Where an empty one is not allowed, it falls back in three
// steps: the last good item if it may still be selected, the first acceptable visible item, then
// the first acceptable item of the whole content.
ValueArray QorGalleryView::SelectedItems() const
{
    auto cv = GetCollectionView();
    ValueArray selected;
    if (cv)
        for (const IndexPath& p : cv->SelectionIndexPaths())
            if (Value item = ItemAt(p); !item.IsNil())
                selected.push_back(std::move(item));
    if (!cv || cv->AllowsEmptySelection() || !selected.empty())
        return selected;
    auto self = const_cast<QorGalleryView*>(this);
    if (!m_lastGood.IsNil() && self->CanItemBeSelected(m_lastGood))
        return {m_lastGood};
    Value found;
    const auto firstAcceptable = [&](uint32_t, uint32_t, const QorGalleryItem& item) {
        if (!self->CanItemBeSelected(item))
            return true;
        found = item;
        return false;
    };
    QorGalleryIterateItems(SectionsForEmptyState(), firstAcceptable, EQorGalleryIterateFilter::ArrangedObjects);
    // Reached when the filter leaves no acceptable item showing, so the answer may be an item that
    // is not on screen.
    if (found.IsNil())
        QorGalleryIterateItems(m_sections, firstAcceptable, EQorGalleryIterateFilter::AllContent);
    if (found.IsNil())
        return {};
    return {found};
}

QorGalleryItem QorGalleryView::SelectedItem() const
{
    const ValueArray items = SelectedItems();
    return items.empty() ? Value() : items.front();
}

void QorGalleryView::SetSelectedItemNow(const QorGalleryItem& item, bool selectOnlyFirst)
{
    auto cv = GetCollectionView();
    if (!m_vgc || !cv)
        return;
    std::vector<IndexPath> paths;
    QorGalleryIterateItems(
        SectionsForEmptyState(),
        [&](uint32_t s, uint32_t i, const QorGalleryItem& candidate) {
            if (!(item == candidate))
                return true;
            paths.push_back(IndexPath::ForItem(i, s));
            m_lastGood = candidate;
            return !selectOnlyFirst;
        },
        EQorGalleryIterateFilter::ArrangedObjects);
    if (paths.empty())
        return;
    // SelectAndScrollToMatchingItem raises the counter around its call, and the action is then not
    // queued.
    if (m_selectAndScroll.load() == 0)
        m_vgc->DeferredPerformSendAction();
    cv->SetSelectionIndexPaths({});
    cv->SetSelectionIndexPaths(AppKit::IndexPathSet(paths.begin(), paths.end()));
    // The scroll waits for the delay and goes to the first match in display order; the path is
    // checked again when the call arrives.
    Foundation::PerformAfterDelay(shared_from_this(), Foundation::Sel("scrollCollectionViewToIndexPath:"),
                                  Value(Foundation::Make<IndexPath>(paths.front())), kQorGallerySendActionDelay);
}

void QorGalleryView::SelectAndScrollToMatchingItem(const std::function<bool(const QorGalleryItem&)>& matches)
{
    Value found;
    bool any = false;
    QorGalleryIterateItems(
        SectionsForEmptyState(),
        [&](uint32_t, uint32_t, const QorGalleryItem& item) {
            if (!matches(item))
                return true;
            found = item;
            any = true;
            return false;
        },
        EQorGalleryIterateFilter::ArrangedObjects);
    if (!any)
        return;
    // A counter and not a flag, so a nested call does not switch the action back on while an outer
    // one still runs.
    ++m_selectAndScroll;
    SetSelectedItemNow(found, true);
    --m_selectAndScroll;
}

// The result holds the gallery strongly, so it stays alive until the result is dropped. Items are
// captured, not paths, and found again by equality, so they may have moved in between. Items no
// longer visible are left out, and an empty capture does nothing. As the capture comes from
// SelectedItems, it may hold the fallback item.
std::function<void()> QorGalleryView::SelectionRestorer()
{
    ValueArray captured = SelectedItems();
    auto self = std::static_pointer_cast<QorGalleryView>(shared_from_this());
    return [captured = std::move(captured), self] {
        auto cv = self->GetCollectionView();
        if (captured.empty() || !cv)
            return;
        AppKit::IndexPathSet paths;
        QorGalleryIterateItems(
            self->SectionsForEmptyState(),
            [&](uint32_t s, uint32_t i, const QorGalleryItem& item) {
                for (const Value& c : captured)
                    if (c == item) {
                        paths.insert(IndexPath::ForItem(i, s));
                        break;
                    }
                return true;
            },
            EQorGalleryIterateFilter::ArrangedObjects);
        cv->SetSelectionIndexPaths(paths);
        if (paths.size() == 1)
            self->ScrollCollectionViewToIndexPath(*paths.begin());
    };
}

// A filter can empty a section, which then drops out of SectionsForEmptyState and shifts the
// numbers of those after it; nothing is reloaded here.
void QorGalleryView::SetFilterPredicate(const std::shared_ptr<Foundation::Predicate>& predicate)
{
    for (const auto& section : m_sections)
        if (section && section->Items())
            section->Items()->SetFilterPredicate(predicate);
}

bool QorGalleryView::CanItemBeSelected(const QorGalleryItem& item)
{
    auto d = m_delegate.lock();
    return !d || d->CanBeSelectedInQorGalleryView(*this, item);
}

void QorGalleryView::AdjustFlowLayout(const std::function<void(QorCVLeftFlowLayout&)>& adjust)
{
    if (!m_vgc || !GetCollectionView())
        return;
    QorCVLeftFlowLayout copy = m_vgc->GalleryLayout().Copy();
    adjust(copy);
    m_vgc->SetGalleryLayout(std::move(copy));
}

void QorGalleryView::EnableFileDropWithTarget(const std::shared_ptr<Foundation::Object>& target, Foundation::Selector action)
{
    if (m_vgc)
        m_vgc->EnableFileDropWithTarget(target, action);
}

void QorGalleryView::PerformSendAction()
{
    if (Action() == Foundation::Selector())
        return;
    if (auto app = AppKit::Application::Shared())
        app->SendAction(Action(), Target(), shared_from_this());
}

// Serves the delayed call as well, so the path may be out of date. The layout attributes are only
// a test that the item still exists; their frame is not used.
void QorGalleryView::ScrollCollectionViewToIndexPath(const IndexPath& path)
{
    auto cv = GetCollectionView();
    if (!cv || !m_vgc)
        return;
    // Rows scroll vertically only, so the layout's frame and the view's share their y.
    if (m_vgc->GalleryLayout().LayoutAttributesForItemAtIndexPath(*cv, path))
        cv->ScrollToItems({path}, AppKit::ScrollPosition::NearestHorizontalEdge);
}

// The controller is a target of its own for delayed calls, so both have to be cancelled.
void QorGalleryView::CancelPendingWork()
{
    Foundation::CancelPreviousPerformRequests(shared_from_this());
    if (m_vgc)
        Foundation::CancelPreviousPerformRequests(m_vgc);
}

void QorGalleryView::ViewWillMoveToWindow(const std::shared_ptr<AppKit::Window>& window)
{
    Control::ViewWillMoveToWindow(window);
    if (!window)
        CancelPendingWork();
}

void QorGalleryView::ViewDidMoveToWindow()
{
    Control::ViewDidMoveToWindow();
    // The old token belongs to the window just left, so it ends before another window is watched,
    // and stays ended when there is none.
    m_windowClosing.Cancel();
    if (auto window = GetWindow()) {
        std::weak_ptr<QorGalleryView> weak = std::static_pointer_cast<QorGalleryView>(shared_from_this());
        m_windowClosing = Foundation::NotificationCenter::Default().AddObserver(
            AppKit::kWindowWillCloseNotification, window, [weak](const Foundation::Notification&) {
                if (auto self = weak.lock())
                    self->CancelPendingWork();
            });
    }
}
