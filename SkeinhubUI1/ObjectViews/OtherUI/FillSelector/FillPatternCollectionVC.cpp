/*
 * Shows one page of pattern numbers as a grid and keeps the selection as a pair of number and
 * place. The controller gives the numbers to both the array controller and the grid, and an item
 * observes its represented number to show a cached picture or have one made. When the grid's
 * selection changes, an observer looks the place up in the array controller and stores the pair
 * under a lock, with the "selectedPattern" notices around the store. Items and selection need the
 * loaded view, so their setters load it first. Apart from that, the grid view adds up trackpad
 * travel and turns it into swipe events.
 */
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/FillPatternCollectionVC.h"

#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/Foundation/IndexSet.h"
#include "Platform/Foundation/ValueTransformer.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/QorFillNumberToImageTransformer.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/QorCachedImage.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;
using Foundation::Value;
using Foundation::ValueArray;

namespace {

// The grid: four columns of three rows.
constexpr double kItemWidth = 100, kItemHeight = 64, kSpacing = 6, kInset = 6;
// Four times three is the 12 of kPageSize, by which the pages are cut; change them together or a
// full page no longer fits the grid.
constexpr int kColumns = 4, kRows = 3;

// The item's picture, drawn through its cell.
class FillPictureView : public AppKit::View {
    QOR_OBJECT(FillPictureView, AppKit::View)
public:
    using View::View;
    void SetImage(std::shared_ptr<Graphics::Image> image)
    {
        m_cell->SetImage(std::move(image));
        SetNeedsDisplay();
    }
    const std::shared_ptr<Graphics::Image>& Image() const { return m_cell->Image(); }
    void DrawRect(const AppKit::Rect&, Graphics::GraphicsContext& ctx) override
    {
        const AppKit::Rect b = Bounds();
        ctx.SaveState();
        // A picture scaled to cover reaches past the bounds on one axis unless the proportions
        // match; without the clip it would paint over the frame box around it.
        ctx.ClipToRect(Graphics::RectF{b.origin.x, b.origin.y, b.size.width, b.size.height});
        m_cell->Draw(ctx, b, AppKit::Theme::State{}, false);
        ctx.RestoreState();
    }

private:
    std::shared_ptr<QorFillImageCell> m_cell = Foundation::Make<QorFillImageCell>();
};

void BuildFillPatternCollectionVC(AppKit::LayoutContext& ctx)
{
    // 2 * 6 + 4 * 100 + 3 * 6 = 430 wide and 2 * 6 + 3 * 64 + 2 * 6 = 216 high, the size of the
    // selector's placeholder.
    const double width = 2 * kInset + kColumns * kItemWidth + (kColumns - 1) * kSpacing;
    const double height = 2 * kInset + kRows * kItemHeight + (kRows - 1) * kSpacing;
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, width, height));
    auto grid = ctx.Make<QorFillPatternCollectionView>(Foundation::MakeRect(0, 0, width, height));
    grid->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    grid->SetIdentifier("fillPatternGrid");
    view->AddSubview(grid);
    // "collectionView" and "arrayController" must match the outlet names in Describe, or the
    // controller's members stay null.
    ctx.Connect("collectionView", grid);
    ctx.Connect("arrayController", ctx.Make<AppKit::ArrayController>());
    ctx.Connect("view", view);
}

} // namespace

void RegisterFillPatternCollectionLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{FillPatternCollectionVC::kLayoutName, BuildFillPatternCollectionVC}}); });
}

// ---- the cell

Foundation::Rect QorFillImageCell::CoverRect(Foundation::Size image, Foundation::Rect frame)
{
    // Written as a negated test so that a NaN side is turned away too; a zero side would divide by
    // zero below.
    if (!(image.width > 0 && image.height > 0))
        return {};
    // The larger ratio covers the frame, the smaller would leave a gap. A 64 x 64 picture in an 88
    // x 52 frame has the ratios 1.375 and 0.8125, so it becomes 88 x 88 and starts 18 above the
    // frame.
    const float scale = std::max(float(frame.size.width) / float(image.width), float(frame.size.height) / float(image.height));
    const double w = image.width * scale, h = image.height * scale;
    return Foundation::MakeRect(frame.origin.x + (frame.size.width - w) / 2, frame.origin.y + (frame.size.height - h) / 2, w, h);
}

void QorFillImageCell::Draw(Graphics::GraphicsContext& ctx, Foundation::Rect frame, AppKit::Theme::State, bool) const
{
    const auto& image = Image();
    if (!image)
        return;
    const Foundation::Rect r = CoverRect({image->Size().width, image->Size().height}, frame);
    if (Foundation::IsEmpty(r))
        return;
    ctx.DrawImage(*image, Graphics::RectF{r.origin.x, r.origin.y, r.size.width, r.size.height},
                  Graphics::CompositingOperation::SourceOver, 1);
}

// ---- the grid view

void QorFillPatternCollectionView::swipeWithEvent(const AppKit::Event& swipe)
{
    // The local shared pointer keeps the delegate alive for the length of the call, as the view
    // itself holds it weakly.
    if (auto d = swipeDelegate())
        d->qorFillPatternCollectionViewSwipeWithEvent(*this, swipe);
}

// Precise scrolling is used up here and does not reach the base class. Deltas of 15, 15 and 15 add
// up to 45 on the third event, which sends one swipe; later events of the same gesture still add
// up but send nothing.
void QorFillPatternCollectionView::ScrollWheel(const AppKit::Event& e)
{
    // Wheels and momentum after the fingers left are no swipes.
    if (!e.hasPreciseScrollingDeltas || e.momentumPhase != AppKit::EventPhase::None || !std::isfinite(e.deltaX) ||
        !std::isfinite(e.deltaY))
        return CollectionView::ScrollWheel(e);
    // A negative m_lastEventTime means that no gesture is under way. The gap is measured against
    // the previous event, so this test has to come before the time is stored.
    const bool starts = e.phase == AppKit::EventPhase::Began || e.phase == AppKit::EventPhase::MayBegin ||
                        m_lastEventTime < 0 || e.timestamp - m_lastEventTime > kSwipeGestureGap;
    m_lastEventTime = e.timestamp;
    if (starts) {
        m_travelX = m_travelY = 0;
        m_swiped = false;
    }
    if (e.phase == AppKit::EventPhase::Ended || e.phase == AppKit::EventPhase::Cancelled) {
        // Makes the next event start a new gesture even if it follows within the gap.
        m_lastEventTime = -1;
        return;
    }
    m_travelX += e.deltaX;
    m_travelY += e.deltaY;
    // A travel of exactly 40 points counts, while equal horizontal and vertical travel does not.
    if (m_swiped || std::abs(m_travelX) < kSwipeThreshold || std::abs(m_travelX) <= std::abs(m_travelY))
        return;
    m_swiped = true;
    // The copy keeps the other fields of the scroll event. The travel is reduced to its sign, so a
    // delegate learns the direction but not the distance.
    AppKit::Event swipe = e;
    swipe.type = AppKit::EventType::ApplicationDefined;
    swipe.deltaX = m_travelX > 0 ? 1 : -1;
    swipe.deltaY = 0;
    swipeWithEvent(swipe);
}

// ---- the item

// A pattern's picture on its way: the maker runs on the thumbnails' queue.
struct QorFillPatternItem::Thumbnail : QorCachedImageMake {
    explicit Thumbnail(int32_t n) : pattern(n) {}
    std::shared_ptr<Graphics::Image> make(QorCachedImage&) override
    {
        return QorFillNumberToImageTransformer::pictureForPattern(pattern);
    }
    // Const, as make reads it on the thumbnails' queue without a lock.
    const int32_t pattern;
    // Owned from this side, while the cached image gets its maker as a weak pointer; two strong
    // pointers would keep both alive for good.
    std::shared_ptr<QorCachedImage> cached;
};

void QorFillPatternItem::Describe(Foundation::ClassBuilder<QorFillPatternItem>& c)
{
    c.Property("selected", [](const QorFillPatternItem& i) { return i.IsSelected(); });
}

QorFillPatternItem::~QorFillPatternItem()
{
    if (m_thumbnail && m_thumbnail->cached)
        m_thumbnail->cached->setState(QorCachedImage::kDoneWith);
}

AppKit::CollectionView::ItemFactory QorFillPatternItem::Prototype(Foundation::Size size)
{
    // The size is captured by value because the factory is used after this call has returned.
    return [size] {
        auto item = Foundation::Make<QorFillPatternItem>();
        auto view = Foundation::Make<AppKit::View>(Foundation::MakeRect(0, 0, size.width, size.height));
        // The selection decoration under the frame box: shown while the item is selected.
        auto selection = Foundation::Make<AppKit::Box>(Foundation::MakeRect(0, 0, size.width, size.height));
        selection->SetBoxType(AppKit::BoxType::Custom);
        selection->SetTitlePosition(AppKit::TitlePosition::NoTitle);
        selection->SetBorderWidth(0);
        selection->SetCornerRadius(FillPatternCollectionVC::kCornerRadius);
        selection->SetFillColor(AppKit::Theme::SelectionBackground(true));
        view->AddSubview(selection);
        AppKit::BindingOptions negate;
        negate.transformerName = Foundation::kNegateBooleanTransformerName;
        // The hold is weak because the item owns the view that contains this box; a strong one
        // would close a cycle. The observed name is the property declared in Describe.
        AppKit::Bind(selection, "hidden", item, "selected", negate, AppKit::ObservedHold::Weak);
        // A 100 x 64 item gets a 94 x 58 box at 3 and an 88 x 52 picture at 6, which leaves a rim
        // of 3 points of the selection decoration outside the box.
        auto box = Foundation::Make<AppKit::Box>(Foundation::MakeRect(3, 3, size.width - 6, size.height - 6));
        box->SetBoxType(AppKit::BoxType::Custom);
        box->SetTitlePosition(AppKit::TitlePosition::NoTitle);
        box->SetBorderWidth(1);
        box->SetBorderColor(AppKit::Theme::Accent());
        box->SetCornerRadius(FillPatternCollectionVC::kCornerRadius);
        view->AddSubview(box);
        auto picture = Foundation::Make<FillPictureView>(Foundation::MakeRect(6, 6, size.width - 12, size.height - 12));
        picture->SetIdentifier("fillPatternPicture");
        view->AddSubview(picture);
        item->SetView(view);
        // The item owns the observation token, so a strong pointer in the callback would keep the
        // item alive through itself.
        std::weak_ptr<QorFillPatternItem> weak = item;
        // The initial notice runs ShowPattern at once, which looks for the picture in the loaded
        // view; SetView therefore has to come first.
        item->m_represented = Foundation::Observe(item, "representedObject", Foundation::kObserveInitial | Foundation::kObserveNew,
                                                  [weak](const Foundation::ObservedChange&) {
                                                      if (auto self = weak.lock())
                                                          self->ShowPattern();
                                                  });
        return std::shared_ptr<AppKit::CollectionViewItem>(item);
    };
}

// Does not load the view just to answer; an item without a loaded view has no picture.
std::shared_ptr<Graphics::Image> QorFillPatternItem::picture() const
{
    if (!IsViewLoaded())
        return nullptr;
    auto* view = const_cast<QorFillPatternItem*>(this)->GetView().get();
    auto p = std::dynamic_pointer_cast<FillPictureView>(view->ViewWithIdentifier("fillPatternPicture"));
    return p ? p->Image() : nullptr;
}

// Runs on creation and whenever the represented number changes. The old thumbnail and its observer
// go first, so that a late picture of the former number cannot land in this item.
void QorFillPatternItem::ShowPattern()
{
    auto p = IsViewLoaded() ? std::dynamic_pointer_cast<FillPictureView>(GetView()->ViewWithIdentifier("fillPatternPicture")) : nullptr;
    const Value& represented = RepresentedObject();
    if (m_thumbnail && m_thumbnail->cached)
        m_thumbnail->cached->setState(QorCachedImage::kDoneWith);
    m_arrived.Cancel();
    m_thumbnail.reset();
    if (!p)
        return;
    if (!represented.IsNumber()) {
        p->SetImage(nullptr);
        return;
    }
    const auto pattern = int32_t(represented.AsInteger());
    if (auto ready = QorFillNumberToImageTransformer::getFromCache(pattern)) {
        p->SetImage(std::move(ready));
        return;
    }
    // Clears the former number's picture, which would otherwise stay while the new one is being
    // made.
    p->SetImage(nullptr);
    m_thumbnail = std::make_shared<Thumbnail>(pattern);
    m_thumbnail->cached = Foundation::Make<QorCachedImage>(std::weak_ptr<QorCachedImageMake>(m_thumbnail));
    // Weak pointers, so that a pending picture keeps neither the view nor the cached image alive.
    std::weak_ptr<FillPictureView> weakPicture = p;
    std::weak_ptr<QorCachedImage> weakCached = m_thumbnail->cached;
    m_arrived = Foundation::Observe(m_thumbnail->cached, "image", Foundation::kObserveNew, [weakPicture, weakCached](const Foundation::ObservedChange&) {
        auto view = weakPicture.lock();
        auto cached = weakCached.lock();
        if (view && cached)
            view->SetImage(cached->image());
    });
    // Asked for after the observer is in place, or a picture made quickly could arrive unnoticed.
    m_thumbnail->cached->image(); // queues the making
}

// ---- the controller

void FillPatternCollectionVC::Describe(Foundation::ClassBuilder<FillPatternCollectionVC>& c)
{
    c.Property("selectedPattern",
               [](const FillPatternCollectionVC& vc) {
                   const Selection s = vc.selectedPattern();
                   return Value(ValueArray{Value(s.first), Value(s.second)});
               })
        .Outlet("collectionView", &FillPatternCollectionVC::collectionView)
        .Outlet("arrayController", &FillPatternCollectionVC::arrayController);
}

FillPatternCollectionVC::FillPatternCollectionVC() : ViewController(kLayoutName) { RegisterFillPatternCollectionLayout(); }

FillPatternCollectionVC::~FillPatternCollectionVC()
{
    // The flag is set at the end of ViewDidLoad, so without it there is no observer to cancel.
    if (m_hasAwokenFromNib)
        m_selectionObserver.Cancel();
}

void FillPatternCollectionVC::ViewDidLoad()
{
    ViewController::ViewDidLoad();
    if (!collectionView)
        return;
    AppKit::FlowLayout layout = collectionView->CollectionViewLayout();
    // 100 and 64 lie within 10 to 200 and pass unchanged. The prototype below gets the clamped
    // size too, so that items and layout agree.
    layout.itemSize = {std::clamp(kItemWidth, kMinItemSide, kMaxItemSide), std::clamp(kItemHeight, kMinItemSide, kMaxItemSide)};
    layout.minimumInteritemSpacing = layout.minimumLineSpacing = kSpacing;
    layout.sectionInset = {kInset, kInset, kInset, kInset};
    layout.maximumNumberOfColumns = kColumns;
    collectionView->SetItemPrototype(QorFillPatternItem::Prototype(layout.itemSize));
    collectionView->SetCollectionViewLayout(layout);
    // With single selection the first selected index is the whole selection, which
    // SelectionIndexesChanged relies on.
    collectionView->SetAllowsMultipleSelection(false);
    std::weak_ptr<FillPatternCollectionVC> weak = std::static_pointer_cast<FillPatternCollectionVC>(shared_from_this());
    m_selectionObserver = Foundation::Observe(collectionView, "selectionIndexes", Foundation::kObserveNew,
                                              [weak](const Foundation::ObservedChange&) {
                                                  if (auto self = weak.lock())
                                                      self->SelectionIndexesChanged();
                                              });
    m_hasAwokenFromNib = true;
}

FillPatternCollectionVC::Selection FillPatternCollectionVC::selectedPattern() const
{
    std::lock_guard guard(m_lock);
    return m_selected;
}

void FillPatternCollectionVC::StoreSelection(Selection s)
{
    // Observers read the pair: the lock covers the store alone.
    Foundation::KeyValueChange change(*this, "selectedPattern");
    // Declared after the change object and so destroyed before it: the mutex is free again when
    // the closing notice goes out. In the other order an observer that calls selectedPattern would
    // lock the same mutex twice on one thread.
    std::lock_guard guard(m_lock);
    m_selected = s;
}

void FillPatternCollectionVC::setItems(const std::vector<int32_t>& numbers)
{
    // Loading the view connects the two outlets and sets up the observer; before that both are
    // null and the numbers would be lost.
    GetView();
    ValueArray content;
    content.reserve(numbers.size());
    for (int32_t n : numbers)
        content.emplace_back(n);
    // Copies the list, which is moved into the grid afterwards. Both must hold the same numbers in
    // the same order, since a place in one is used to look up the other.
    if (arrayController)
        arrayController->SetContent(Value(content));
    if (collectionView)
        collectionView->SetContent(Value(std::move(content)));
    // The grid keeps a selection still in range: the pair follows the item now there.
    SelectionIndexesChanged();
}

// Does not load the view, so the result is empty until something else has.
std::vector<int32_t> FillPatternCollectionVC::items() const
{
    std::vector<int32_t> out;
    if (arrayController)
        for (const Value& v : arrayController->ArrangedObjects())
            out.push_back(int32_t(v.AsInteger()));
    return out;
}

void FillPatternCollectionVC::setSelectedPattern(int32_t value, bool byIndex)
{
    GetView();
    const ValueArray empty;
    const ValueArray& arranged = arrayController ? arrayController->ArrangedObjects() : empty;
    for (std::size_t i = 0; i < arranged.size(); ++i) {
        // For the numbers 5, 9, 12 the value 9 gives (9, 1), the index 2 gives (12, 2) and the
        // index 7 gives (-1, -1). A negative index matches no place.
        const bool found = byIndex ? int64_t(i) == value : arranged[i].IsNumber() && arranged[i].AsInteger() == value;
        if (!found)
            continue;
        if (collectionView)
            collectionView->SetSelectionIndexes(std::make_shared<Foundation::IndexSet>(uint64_t(i)));
        // Stored here as well, so that the pair is right without a grid and does not depend on the
        // grid reporting a change.
        StoreSelection({int32_t(arranged[i].AsInteger()), int32_t(i)});
        return;
    }
    StoreSelection({-1, -1});
}

// Turns the grid's selected place into the pair. A missing outlet, an empty selection, a place
// past the end or an entry that is no number gives (-1, -1).
void FillPatternCollectionVC::SelectionIndexesChanged()
{
    Selection s{-1, -1};
    const auto indexes = collectionView ? collectionView->SelectionIndexes() : nullptr;
    if (indexes && !indexes->Empty() && arrayController) {
        const uint64_t first = indexes->FirstIndex();
        const ValueArray& arranged = arrayController->ArrangedObjects();
        if (first < arranged.size() && arranged[first].IsNumber())
            s = {int32_t(arranged[first].AsInteger()), int32_t(first)};
    }
    StoreSelection(s);
}
