#include "SkeinhubUI1/ObjectViews/OtherUI/QORShapePopover.h"

#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/CachedImageGridItem.h"

#include <algorithm>
#include <mutex>

using namespace QorPlatform;
using Foundation::Value;

namespace {

constexpr double kItemEdge = 44;
constexpr int kThumbnailTag = 1000;

void BuildShapePopover(AppKit::LayoutContext& ctx)
{
    const auto owner = ctx.Owner();
    const auto shapes = std::dynamic_pointer_cast<QORShapePopover>(owner);
    auto content = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 300, 260));
    ctx.Connect("view_collectionView", content);
    auto grid = ctx.Make<AppKit::CollectionView>(Foundation::MakeRect(0, 0, 280, 200));
    grid->SetAllowsMultipleSelection(false);
    AppKit::FlowLayout flow;
    flow.itemSize = {kItemEdge, kItemEdge};
    flow.minimumInteritemSpacing = 4;
    flow.minimumLineSpacing = 4;
    grid->SetCollectionViewLayout(flow);
    const auto thumbnail = Foundation::MakeRect(2, 7, kItemEdge - 4, QORShapePopover::kItemTargetHeight);
    grid->SetItemPrototype([thumbnail] { return CachedImageGridItem::Make(thumbnail, kItemEdge, kThumbnailTag); });
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(10, 50, 280, 200));
    scroll->SetDocumentView(grid);
    content->AddSubview(scroll);
    ctx.Connect("collectionView", grid);
    ctx.Connect("collectionViewSV", scroll);
    if (shapes) {
        ctx.Bind(grid, "content", shapes->arrCtrl, "arrangedObjects");
        ctx.Bind(grid, "selectionIndexes", owner, "selectionIndexes");
    }
    // The chosen shape's picture under the grid; added to the content view on awaking.
    auto shape = ctx.Make<AppKit::View>(Foundation::MakeRect(10, 8, 160, 36));
    ctx.Connect("view_shape", shape);
    auto selected = ctx.Make<QorShapePopoverImageView>(Foundation::MakeRect(180, 8, 110, 36));
    ctx.Connect("view_selectedShape", selected);
}

void RegisterShapePopoverLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QORShapePopover::kLayoutName, BuildShapePopover}}); });
}

} // namespace

void QorShapePopoverImageView::Describe(Foundation::ClassBuilder<QorShapePopoverImageView>& c)
{
    c.Property("value", [](const QorShapePopoverImageView& v) { return Value(Foundation::Make<AppKit::ImageValue>(v.m_value)); },
               [](QorShapePopoverImageView& v, const Value& value) {
                   auto image = value.As<AppKit::ImageValue>();
                   v.setValue(image ? image->Image() : nullptr);
               });
}

void QorShapePopoverImageView::setValue(std::shared_ptr<Graphics::Image> image)
{
    m_value = std::move(image);
    SetNeedsDisplay(true);
}

Foundation::Rect QorShapePopoverImageView::ImageRect() const
{
    if (!m_value)
        return {};
    const auto size = m_value->Size();
    auto inset = Bounds();
    inset.origin.x += 1;
    inset.origin.y += 1;
    inset.size.width -= 2;
    inset.size.height -= 2;
    if (!(size.width > 0 && size.height > 0 && inset.size.width > 0 && inset.size.height > 0))
        return {};
    const double s = std::min(inset.size.width / size.width, inset.size.height / size.height);
    const double w = size.width * s, h = size.height * s;
    return Foundation::MakeRect(inset.origin.x + (inset.size.width - w) / 2, inset.origin.y + (inset.size.height - h) / 2,
                                w, h);
}

void QorShapePopoverImageView::DrawRect(const Foundation::Rect&, Graphics::GraphicsContext& context)
{
    const auto r = ImageRect();
    if (!m_value || r.size.width <= 0)
        return;
    context.DrawImage(*m_value, Graphics::RectF{r.origin.x, r.origin.y, r.size.width, r.size.height},
                      Graphics::CompositingOperation::SourceOver, 1.0);
}

void QORShapePopover::Describe(Foundation::ClassBuilder<QORShapePopover>& c)
{
    c.Property("selectedShape", &QORShapePopover::selectedShape,
               [](QORShapePopover& p, int shape) { p.setSelectedShape(shape, true); })
        .Property("selectionIndexes", &QORShapePopover::selectionIndexes, &QORShapePopover::setSelectionIndexes)
        .Property("isStillShowing", &QORShapePopover::isStillShowing)
        .Outlet("view_collectionView", &QORShapePopover::view_collectionView)
        .Outlet("view_shape", &QORShapePopover::view_shape)
        .Outlet("view_selectedShape", &QORShapePopover::view_selectedShape)
        .Outlet("popoverView", &QORShapePopover::popoverView)
        .Outlet("collectionView", &QORShapePopover::collectionView)
        .Outlet("collectionViewSV", &QORShapePopover::collectionViewSV);
}

QORShapePopover::QORShapePopover(bool direve)
    : arrCtrl(Foundation::Make<AppKit::ArrayController>()), m_direve(direve),
      m_selection(Foundation::Make<Foundation::IndexSet>()), m_db(SharedShapeList(direve))
{
    arrCtrl->SetAvoidsEmptySelection(false);
    Foundation::ValueArray items;
    items.reserve(std::min<std::size_t>(m_db->GetCount(), 50));
    const std::size_t count = std::min<std::size_t>(m_db->GetCount(), INT32_MAX - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const int index = int(i);
        items.push_back(direve ? Value(BorderShapeItemDireve::borderShapeItemWithDisplayIndex(index + 1, index,
                                                                                             kItemTargetHeight))
                               : Value(BorderShapeItem::borderShapeItemWithDisplayIndex(index + 1, index,
                                                                                       kItemTargetHeight)));
    }
    arrCtrl->SetContent(Value(std::move(items)));
}

std::shared_ptr<QORShapePopover> QORShapePopover::initForDireve() { return Foundation::Make<QORShapePopover>(true); }

QORShapePopover::~QORShapePopover()
{
    if (popover && popover->IsShown())
        popover->Close();
}

void QORShapePopover::setSelectedShape(int shape, bool fireObservers)
{
    if (fireObservers)
        Foundation::SetObserved(*this, "selectedShape", m_selectedShape, shape);
    else
        m_selectedShape = shape;
}

std::shared_ptr<Foundation::IndexSet> QORShapePopover::selectionIndexes() const
{
    return Foundation::Make<Foundation::IndexSet>(*m_selection);
}

void QORShapePopover::setSelectionIndexes(const std::shared_ptr<Foundation::IndexSet>& indexes)
{
    {
        Foundation::KeyValueChange change(*this, "selectionIndexes");
        m_selection = Foundation::Make<Foundation::IndexSet>(indexes ? *indexes : Foundation::IndexSet());
    }
    const auto& arranged = arrCtrl->ArrangedObjects();
    if (m_selection->Count() != 1 || m_selection->FirstIndex() >= arranged.size())
        return;
    if (auto item = arranged[m_selection->FirstIndex()].As<BorderShapeItem>())
        setSelectedShape(int(item->shapeIndex().AsInteger()), true);
}

std::shared_ptr<Graphics::Image> QORShapePopover::shapeImageWithIndex(int index, float width, float height) const
{
    return m_direve ? BorderShapeItemDireve::imageFromShape(index, width, height)
                    : BorderShapeItem::imageFromShape(index, width, height);
}

void QORShapePopover::loadLayout()
{
    if (m_loaded)
        return;
    m_loaded = true;
    RegisterShapePopoverLayout();
    m_layoutObjects = LoadQorUIFrameworkLayout(kLayoutName, shared_from_this());
}

void QORShapePopover::AwakeFromLayout()
{
    if (!view_collectionView)
        return;
    if (view_shape)
        view_collectionView->AddSubview(view_shape);
    if (view_selectedShape)
        view_collectionView->AddSubview(view_selectedShape);
}

void QORShapePopover::showPopoverByView(const std::shared_ptr<AppKit::View>& view, AppKit::RectEdge preferredEdge)
{
    struct Showing {
        bool& flag;
        explicit Showing(bool& f) : flag(f) { flag = true; }
        ~Showing() { flag = false; }
    } showing(m_isStillShowing);
    loadLayout();
    auto grid = collectionView.lock();
    // Through the grid, whose selection is bound to ours.
    const auto selection = m_selectedShape >= 0 ? Foundation::Make<Foundation::IndexSet>(uint64_t(m_selectedShape))
                                                : Foundation::Make<Foundation::IndexSet>();
    if (grid)
        grid->SetSelectionIndexes(selection);
    else
        setSelectionIndexes(selection);
    const auto frame = grid && m_selectedShape >= 0 && uint64_t(m_selectedShape) < arrCtrl->ArrangedObjects().size()
                           ? grid->FrameForItemAtIndex(uint64_t(m_selectedShape))
                           : Foundation::Rect{};
    if (auto scroll = collectionViewSV.lock(); scroll && grid) {
        AppKit::ScrollRectToVisible(*grid, frame);
        scroll->ReflectScrolledClipView(*scroll->ContentView());
    }
    if (!view)
        return;
    if (!popover) {
        popover = Foundation::Make<AppKit::Popover>();
        popover->SetBehavior(AppKit::PopoverBehavior::Transient);
    }
    if (!m_content) {
        m_content = Foundation::Make<AppKit::ViewController>();
        m_content->SetView(view_collectionView);
    }
    popover->SetContentViewController(m_content);
    popover->ShowRelativeToRect(view->Bounds(), view, preferredEdge);
}

void QORShapePopover::setPopupDelegate(const std::shared_ptr<AppKit::PopoverDelegate>& delegate)
{
    if (!popover) {
        popover = Foundation::Make<AppKit::Popover>();
        popover->SetBehavior(AppKit::PopoverBehavior::Transient);
    }
    popover->SetDelegate(delegate);
}

void QORShapePopover::close()
{
    if (popover && popover->IsShown())
        popover->Close();
}
