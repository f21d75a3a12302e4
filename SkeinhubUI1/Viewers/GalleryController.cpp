/*
 * Feeds a collection view from the gallery it holds weakly and turns clicks and file drops back
 * into gallery actions. Loading the view connects the outlets, installs the flow layout and
 * registers the item class; after that the collection view calls in for counts, items and headers.
 * The section and item numbers in these calls refer to the list from SectionsForEmptyState, so
 * each method that resolves a path asks the gallery for that same list. Selection changes start
 * two delayed calls on the run loop, one that refills an empty selection and one that sends the
 * action. A drop is checked first, then stored in the gallery before its action goes out.
 */
#include "SkeinhubUI1/Viewers/GalleryController.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PasteboardTypes.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/RunLoop.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <algorithm>
#include <mutex>

using namespace QorPlatform;
using AppKit::CollectionView;
using AppKit::IndexPathSet;
using AppKit::Size;
using Foundation::IndexPath;
using Foundation::Value;

namespace {

// The name must match the one registered in Describe, because the delayed call finds the method
// through it. Scheduling and cancelling share this one selector.
const Foundation::Selector& CheckSelector()
{
    static const Foundation::Selector s = Foundation::Sel("checkSelectionIsNotZero");
    return s;
}

const Foundation::Selector& SendSelector()
{
    static const Foundation::Selector s = Foundation::Sel("performSendAction");
    return s;
}

// The scroll view with the collection view: one item at a time, never empty.
void BuildGalleryController(AppKit::LayoutContext& ctx)
{
    // The 300 by 300 frames are only a starting size: the mask lets the scroll view follow its
    // parent's width and height.
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(0, 0, 300, 300));
    auto collection = ctx.Make<CollectionView>(Foundation::MakeRect(0, 0, 300, 300));
    collection->SetSelectable(true);
    collection->SetAllowsMultipleSelection(false);
    // This setting is also what switches on the delayed check: ScheduleCheckSelectionIsNotZero and
    // CheckSelectionIsNotZero both return at once when an empty selection is allowed.
    collection->SetAllowsEmptySelection(false);
    scroll->SetDocumentView(collection);
    scroll->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    ctx.Connect("view", scroll);
    ctx.Connect("scrollView", scroll);
    ctx.Connect("collectionView", collection);
    // Only a gallery controller can serve as data source and delegate; with another owner, or
    // none, the views are still built but stay without data.
    if (auto owner = std::dynamic_pointer_cast<QorGalleryController>(ctx.Owner())) {
        collection->SetDataSource(owner);
        collection->SetDelegate(owner);
    }
}

// A header: the section name on the left.
void BuildGallerySectionView(AppKit::LayoutContext& ctx)
{
    auto header = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 300, kQorGalleryHeaderHeight));
    header->SetAutoresizingMask(AppKit::kViewWidthSizable);
    // With a header height of 21 the label is 17 high and starts at 2, leaving 2 above and below;
    // 288 wide from 6 leaves 6 at each side of the 300.
    auto name = AppKit::TextField::Label("", Foundation::MakeRect(6, 2, 288, kQorGalleryHeaderHeight - 4));
    // HeaderViewForSection finds the label by this tag and not by its place, so the header may be
    // rearranged as long as the tag stays.
    name->SetTag(kQorGallerySectionNameTag);
    name->SetAutoresizingMask(AppKit::kViewWidthSizable);
    header->AddSubview(name);
}

} // namespace

// Called before each layout load in this controller, whichever comes first; the once flag makes
// the repeated calls cheap and keeps the two layouts from being added twice.
void RegisterQorUIViewersLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{"QorGalleryController", BuildGalleryController},
                                  {kQorGallerySectionViewLayout, BuildGallerySectionView}});
    });
}

void QorGalleryController::Describe(Foundation::ClassBuilder<QorGalleryController>& c)
{
    // The outlet names must equal those BuildGalleryController connects, and the method names
    // those in the two selectors above.
    c.Outlet("collectionView", &QorGalleryController::m_collectionView)
        .Outlet("scrollView", &QorGalleryController::m_scrollView)
        .Method("checkSelectionIsNotZero", [](QorGalleryController& g, const Value&) { g.CheckSelectionIsNotZero(); })
        .Method("performSendAction", [](QorGalleryController& g, const Value&) { g.PerformSendAction(); });
}

// The name passed here is the key under which the layout is registered, and LoadView looks it up
// by it.
QorGalleryController::QorGalleryController() : ViewController("QorGalleryController") {}

void QorGalleryController::LoadView()
{
    RegisterQorUIViewersLayouts();
    LoadQorUIFrameworkLayout(LayoutName(), shared_from_this());
}

void QorGalleryController::ViewDidLoad()
{
    ViewController::ViewDidLoad();
    QorCVLeftFlowLayout layout;
    if (auto g = GalleryView())
        layout.forceSimpleLeftAlignmentLogic = g->ForceSimpleLeftAlignmentLogic();
    // Starts from a fresh layout, so settings given to SetGalleryLayout before the view loads are
    // replaced here. A header flag set earlier is kept, since ApplyLayout reads it from its own
    // field.
    SetGalleryLayout(std::move(layout));
    NibRegisterInCollectionView();
}

void QorGalleryController::NibRegisterInCollectionView()
{
    auto g = GalleryView();
    auto cv = GetCollectionView();
    // Registration needs the gallery, the collection view and an item class together. If one is
    // absent nothing is registered, and the method has to be called again once all are there.
    if (!g || !cv || !g->ClassForItem())
        return;
    cv->RegisterItem(kQorGalleryItemIdentifier, g->ClassForItem());
}

void QorGalleryController::SetGalleryLayout(QorCVLeftFlowLayout layout)
{
    m_layout = std::move(layout);
    ApplyLayout();
}

// Works on a copy of the stored settings, so the item size and header height are taken anew at
// each call. Call it again when either changes. Before the view is loaded it does nothing.
void QorGalleryController::ApplyLayout()
{
    auto cv = GetCollectionView();
    if (!cv)
        return;
    AppKit::FlowLayout flow = m_layout.settings;
    // Every item has the gallery's size: the layout takes it once rather than asking
    // the delegate item by item.
    flow.sizesFromDelegate = false;
    if (auto g = GalleryView())
        flow.itemSize = g->SizeForItem();
    // One header size serves the whole layout; the section number is ignored, so 0 stands for all
    // of them. Without headers the size is 0 by 0.
    flow.headerReferenceSize = ReferenceSizeForHeaderInSection(0);
    cv->SetCollectionViewLayout(flow);
}

void QorGalleryController::SetHasSectionHeaders(bool on)
{
    m_hasSectionHeaders = on;
    ApplyLayout();
}

Size QorGalleryController::ReferenceSizeForHeaderInSection(uint64_t) const
{
    return m_hasSectionHeaders ? Size{0, kQorGalleryHeaderHeight} : Size{0, 0};
}

Size QorGalleryController::SizeForItemAt(CollectionView&, const IndexPath&, Size itemSize)
{
    auto g = GalleryView();
    return g ? g->SizeForItem() : itemSize;
}

uint64_t QorGalleryController::NumberOfSections(CollectionView&)
{
    auto g = GalleryView();
    return g ? g->SectionsForEmptyState().size() : 0;
}

uint64_t QorGalleryController::NumberOfItemsInSection(CollectionView&, uint64_t section)
{
    auto g = GalleryView();
    if (!g)
        return 0;
    const auto visible = g->SectionsForEmptyState();
    // A section number past the end, a null section and a section without an item list all count
    // as empty.
    if (section >= visible.size() || !visible[section] || !visible[section]->Items())
        return 0;
    return visible[section]->Items()->ArrangedObjects().size();
}

std::shared_ptr<AppKit::CollectionViewItem> QorGalleryController::ItemForRepresentedObjectAt(CollectionView& view,
                                                                                            const IndexPath& path)
{
    auto item = view.MakeItemWithIdentifier(kQorGalleryItemIdentifier, path);
    if (auto g = GalleryView())
        item->SetRepresentedObject(g->ItemAt(path));
    return item;
}

std::shared_ptr<AppKit::View> QorGalleryController::HeaderViewForSection(CollectionView&, uint64_t section)
{
    if (!m_hasSectionHeaders)
        return nullptr;
    RegisterQorUIViewersLayouts();
    std::shared_ptr<AppKit::View> header;
    // Loaded without an owner, so each call builds a new header; the first view among the layout's
    // objects is taken.
    for (const auto& object : LoadQorUIFrameworkLayout(kQorGallerySectionViewLayout, nullptr))
        if ((header = std::dynamic_pointer_cast<AppKit::View>(object)))
            break;
    if (!header)
        return nullptr;
    // Depth first, the last subview looked at first.
    std::vector<std::weak_ptr<AppKit::View>> stack{header};
    while (!stack.empty()) {
        auto view = stack.back().lock();
        stack.pop_back();
        if (!view)
            continue;
        if (view->Tag() == kQorGallerySectionNameTag) {
            auto g = GalleryView();
            const auto visible = g ? g->SectionsForEmptyState() : QorGallerySections{};
            if (section < visible.size() && visible[section] && visible[section]->HasName())
                if (auto field = std::dynamic_pointer_cast<AppKit::Control>(view))
                    field->SetStringValue(visible[section]->Name());
            // The search ends at the first view with the tag, even when the section has no name;
            // the label then keeps its empty text.
            break;
        }
        for (const auto& sub : view->Subviews())
            stack.push_back(sub);
    }
    return header;
}

IndexPathSet QorGalleryController::ShouldSelect(CollectionView&, const IndexPathSet& paths)
{
    // Scheduled even if every path is refused below, since such a click can also leave nothing
    // selected.
    ScheduleCheckSelectionIsNotZero();
    auto g = GalleryView();
    if (!g)
        return paths;
    const auto visible = g->SectionsForEmptyState();
    IndexPathSet allowed;
    for (const IndexPath& p : paths) {
        // A usable path has exactly two parts, section and item; others are dropped before they
        // are used as indexes.
        if (p.Length() != 2 || p.Section() >= visible.size() || !visible[p.Section()] || !visible[p.Section()]->Items())
            continue;
        const auto& items = visible[p.Section()]->Items()->ArrangedObjects();
        if (p.Item() >= items.size() || items[p.Item()].IsNil())
            continue;
        if (g->CanItemBeSelected(items[p.Item()]))
            allowed.insert(p);
    }
    return allowed;
}

IndexPathSet QorGalleryController::ShouldDeselect(CollectionView&, const IndexPathSet& paths)
{
    // Deselecting is never refused, as choosing another item needs it. If nothing is chosen in its
    // place, the delayed check selects an item again.
    ScheduleCheckSelectionIsNotZero();
    return paths;
}

void QorGalleryController::DidSelect(CollectionView& view, const IndexPathSet& paths)
{
    // The set must not be empty, because its first path is read next. With single selection that
    // path is the whole choice.
    if (paths.empty())
        return;
    const IndexPath& path = *paths.begin();
    auto item = view.ItemAt(path);
    if (!item)
        return;
    item->SetSelected(true);
    // Remembered so that CheckSelectionIsNotZero can return to this item if the selection becomes
    // empty.
    if (auto g = GalleryView())
        g->SetLastGoodSelectedItem(item->RepresentedObject());
    DeferredPerformSendAction();
}

void QorGalleryController::ScheduleCheckSelectionIsNotZero()
{
    auto cv = GetCollectionView();
    if (!cv || cv->AllowsEmptySelection())
        return;
    auto self = shared_from_this();
    // Cancelling first leaves one pending check however many changes arrive, and it runs 0.1 s
    // after the last. The cancel passes the same target, selector and empty argument as the
    // request it has to match.
    Foundation::CancelPreviousPerformRequests(self, CheckSelector(), Value());
    Foundation::PerformAfterDelay(self, CheckSelector(), Value(), kQorGallerySelectionCheckDelay);
}

void QorGalleryController::CheckSelectionIsNotZero()
{
    auto cv = GetCollectionView();
    auto g = GalleryView();
    // The state is tested again here because the selection may have been filled during the delay.
    if (!cv || !g || cv->AllowsEmptySelection() || !cv->SelectionIndexPaths().empty())
        return;
    const auto visible = g->SectionsForEmptyState();
    std::optional<IndexPath> found;
    const QorGalleryItem& last = g->LastGoodSelectedItem();
    // First choice is the last good item, looked up in the current sections because its position
    // may have changed. The callback returns false to stop at the match.
    if (!last.IsNil()) {
        // The very object, not one equal to it.
        QorGalleryIterateItems(
            visible,
            [&](uint32_t s, uint32_t i, const QorGalleryItem& item) {
                const bool same = last.AsObject() ? item.AsObject() == last.AsObject() : item == last;
                if (same)
                    found = IndexPath::ForItem(i, s);
                return !same;
            },
            EQorGalleryIterateFilter::ArrangedObjects);
    }
    // With no remembered item, or one no longer shown, the first item the gallery accepts is
    // taken, in section order. If it accepts none, the selection stays empty.
    if (!found)
        QorGalleryIterateItems(
            visible,
            [&](uint32_t s, uint32_t i, const QorGalleryItem& item) {
                if (!g->CanItemBeSelected(item))
                    return true;
                found = IndexPath::ForItem(i, s);
                return false;
            },
            EQorGalleryIterateFilter::ArrangedObjects);
    if (found)
        cv->SetSelectionIndexPaths({*found});
}

// Each call restarts the 0.2 s wait: selections at 0 and 0.1 s give one action at 0.3 s.
void QorGalleryController::DeferredPerformSendAction()
{
    auto self = shared_from_this();
    Foundation::CancelPreviousPerformRequests(self, SendSelector(), Value());
    Foundation::PerformAfterDelay(self, SendSelector(), Value(), kQorGallerySendActionDelay);
}

void QorGalleryController::PerformSendAction()
{
    if (auto g = GalleryView())
        g->PerformSendAction();
}

// The target is held weakly, so the caller must keep it alive. Call this after the view is loaded,
// since the dragged type is registered only on a collection view that already exists. A second
// call replaces the earlier target and action.
void QorGalleryController::EnableFileDropWithTarget(const std::shared_ptr<Foundation::Object>& target,
                                                    Foundation::Selector action)
{
    m_drop = DropAction{target, target != nullptr, action};
    if (auto cv = GetCollectionView())
        AppKit::RegisterForDraggedTypes(*cv, {AppKit::kURLPboardType});
}

std::optional<std::string> QorGalleryController::ExtractOnePathFromPasteboard(AppKit::Pasteboard& pasteboard)
{
    const auto types = pasteboard.Types();
    if (std::find(types.begin(), types.end(), AppKit::kFilenamesPboardType) == types.end())
        return std::nullopt;
    // One item, and it a file: a file beside another URL is not one file.
    if (pasteboard.Items().size() != 1)
        return std::nullopt;
    const auto urls = pasteboard.FileUrls();
    if (urls.size() != 1 || !urls.front().IsFileUrl())
        return std::nullopt;
    const auto list = pasteboard.PropertyListForType(AppKit::kFilenamesPboardType);
    const Foundation::ValueArray* paths = list ? list->Array() : nullptr;
    // The path is taken from the file name list, which must hold exactly one string; the URL
    // checked above only confirms that the item is a file.
    if (!paths || paths->size() != 1 || paths->front().GetKind() != Foundation::Value::Kind::String)
        return std::nullopt;
    const std::string path = paths->front().AsString();
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(path.data()), path.size());
    // A name that sanitising would alter is refused, not repaired, because the altered text would
    // name a different file.
    if (path.empty() || AppKit::SanitisedUtf8(bytes) != path) {
        Foundation::Log("gallery: a dropped file name that is not UTF-8 is refused\n");
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> QorGalleryController::ExtractOnePathFromDrop(AppKit::DraggingInfo& info)
{
    auto pasteboard = info.DraggingPasteboard();
    return pasteboard ? ExtractOnePathFromPasteboard(*pasteboard) : std::nullopt;
}

// Refuses when no drop was set up, or when a living target does not respond to the action. An
// empty selector passes, and so does a target that is absent or gone, as there is nothing to ask.
bool QorGalleryController::DropTargetRefusesAction() const
{
    if (!m_drop)
        return true;
    if (m_drop->action == Foundation::Selector())
        return false;
    if (auto target = m_drop->target.lock())
        return !target->RespondsTo(m_drop->action);
    return false;
}

// Shared by ValidateDrop and AcceptDrop, so both apply the same conditions; path is written only
// on success.
bool QorGalleryController::DropAllowed(AppKit::DraggingInfo& info, std::string& path) const
{
    if (!m_drop || DropTargetRefusesAction())
        return false;
    auto one = ExtractOnePathFromDrop(info);
    if (!one)
        return false;
    path = std::move(*one);
    return true;
}

unsigned QorGalleryController::ValidateDrop(CollectionView& view, AppKit::DraggingInfo& info, IndexPath& path,
                                            AppKit::DropOperation& op)
{
    std::string file;
    if (!DropAllowed(info, file))
        return AppKit::kDragOperationNone;
    const uint64_t count = view.NumberOfItemsInSection(path.Section());
    // On the item; an empty section has none to drop on, so its place 0 takes it.
    op = count == 0 ? AppKit::DropOperation::Before : AppKit::DropOperation::On;
    // The item is clamped to the last one: with 5 items, a drop proposed at 7 lands on 4. The test
    // for 0 also keeps count - 1 from wrapping around.
    path = IndexPath::ForItem(count == 0 ? 0 : std::min<uint64_t>(path.Item(), count - 1), path.Section());
    return AppKit::kDragOperationCopy;
}

bool QorGalleryController::AcceptDrop(CollectionView&, AppKit::DraggingInfo& info, const IndexPath& path,
                                      AppKit::DropOperation)
{
    std::string file;
    auto g = GalleryView();
    if (!g || !DropAllowed(info, file))
        return false;
    auto sender = Foundation::Make<QorGalleryViewFileDropSender>();
    sender->fullFilePathDropped = std::move(file);
    sender->pathOfItemForDrop = path;
    sender->vgv = g;
    // Stored before the action is sent, because the action's sender is the gallery and the handler
    // can read the dropped path and position from it.
    g->SetLastFileDropped(sender);
    if (auto app = AppKit::Application::Shared())
        app->SendAction(m_drop->action, m_drop->target.lock(), g);
    return true;
}
