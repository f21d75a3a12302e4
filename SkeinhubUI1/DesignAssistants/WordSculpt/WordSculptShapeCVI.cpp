/*
 * Builds the gallery cells for shapes and colour themes in code and fills them from the item they
 * represent. Two builder functions create the views and connect them by outlet name; they are
 * registered once, under the layout names of the two cell classes. LoadView registers and loads
 * the layout, ViewDidLoad then starts observing, and ShowItem copies picture and name into the
 * views. The theme cell reuses all of this and differs in its layout name and its flow layout
 * settings.
 */
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptShapeCVI.h"

#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/TextField.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptShapeItem.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/SatinFillViewController.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include <mutex>

using namespace QorPlatform;

namespace {

constexpr double kShapeItemSide = 52, kShapePictureSide = 40;
constexpr double kThemeItemWidth = 96, kThemeItemHeight = 42, kSwatchWidth = 90, kSwatchHeight = 22;

void BuildShapeItem(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kShapeItemSide, kShapeItemSide));
    auto box = ctx.Make<SatinFillViewControllerRoundedBox>(Foundation::MakeRect(1, 1, kShapeItemSide - 2, kShapeItemSide - 2));
    box->SetHidden(true);
    // Centres the picture: (52 - 40) / 2 leaves 6 points on each side.
    const double inset = (kShapeItemSide - kShapePictureSide) / 2;
    auto image = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(inset, inset, kShapePictureSide, kShapePictureSide));
    // The box is added before the picture so that it lies behind it.
    view->AddSubview(box);
    view->AddSubview(image);
    ctx.Connect("view", view);
    ctx.Connect("imageView", image);
    ctx.Connect("highlightBox", box);
}

void BuildColorThemeItem(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kThemeItemWidth, kThemeItemHeight));
    auto box = ctx.Make<SatinFillViewControllerRoundedBox>(Foundation::MakeRect(0, 0, kThemeItemWidth, kThemeItemHeight));
    box->SetHidden(true);
    // (96 - 90) / 2 leaves 3 points on either side of the swatch.
    const double x = (kThemeItemWidth - kSwatchWidth) / 2;
    auto image = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(x, 2, kSwatchWidth, kSwatchHeight));
    image->SetImageScaling(AppKit::ImageScaling::None);
    // The swatch covers y 2 to 24 and the label 25 to 40, inside the cell height of 42.
    auto name = AppKit::TextField::Label("", Foundation::MakeRect(0, kSwatchHeight + 3, kThemeItemWidth, 15));
    name->SetAlignment(AppKit::TextAlignment::Center);
    view->AddSubview(box);
    view->AddSubview(image);
    view->AddSubview(name);
    ctx.Connect("view", view);
    ctx.Connect("imageView", image);
    ctx.Connect("nameField", name);
    ctx.Connect("highlightBox", box);
}

void RegisterWordSculptItemLayouts()
{
    static std::once_flag once;
    // Each cell that loads its view comes through here, but the layouts are added only once per
    // process.
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{WordSculptShapeCVI::kLayoutName, BuildShapeItem},
                                  {WordSculptColorThemeCVI::kLayoutName, BuildColorThemeItem}});
    });
}

} // namespace

void WordSculptShapeCVI::Describe(Foundation::ClassBuilder<WordSculptShapeCVI>& c)
{
    c.Outlet("imageView", &WordSculptShapeCVI::m_imageView)
        .Outlet("nameField", &WordSculptShapeCVI::m_nameField)
        .Outlet("highlightBox", &WordSculptShapeCVI::m_box)
        .Property("selected", [](const WordSculptShapeCVI& cell) { return cell.IsSelected(); });
}

// The name passed in is ignored; the class always loads its own layout.
WordSculptShapeCVI::WordSculptShapeCVI(const std::string&) : WordSculptShapeCVI(OwnLayout{kLayoutName}) {}

WordSculptShapeCVI::WordSculptShapeCVI(OwnLayout layout) : CollectionViewItem(layout.name) {}

void WordSculptShapeCVI::LoadView()
{
    // Must come before the load, which looks the layout up by name.
    RegisterWordSculptItemLayouts();
    LoadQorUIFrameworkLayout(LayoutName(), shared_from_this());
}

void WordSculptShapeCVI::ViewDidLoad()
{
    CollectionViewItem::ViewDidLoad();
    // The cell keeps the observation, so a strong capture here would keep the cell alive through
    // its own member.
    std::weak_ptr<WordSculptShapeCVI> weak = std::static_pointer_cast<WordSculptShapeCVI>(shared_from_this());
    m_observations = QorGalleryObserveItem(
        std::static_pointer_cast<AppKit::CollectionViewItem>(shared_from_this()),
        [weak] {
            if (auto self = weak.lock())
                self->ShowItem();
        },
        m_box);
}

// Without an item of the expected type, picture, name and tooltip are cleared, so nothing of an
// earlier item remains. Shape cells have no name field and show the name only as a tooltip.
void WordSculptShapeCVI::ShowItem()
{
    auto item = RepresentedObject().As<WordSculptShapeItem>();
    if (auto image = imageView())
        image->SetImage(item ? item->image() : nullptr);
    const std::string name = item ? item->name() : std::string();
    if (auto field = nameField())
        field->SetStringValue(name);
    if (auto view = GetView())
        view->SetToolTip(name);
}

WordSculptColorThemeCVI::WordSculptColorThemeCVI(const std::string&) : WordSculptShapeCVI(OwnLayout{kLayoutName}) {}

void WordSculptColorThemeCVI::adjustFlowLayout(QorCVLeftFlowLayout& layout)
{
    // With no spacing, neighbouring cells may touch; the gaps seen come from the insets inside
    // each cell.
    layout.settings.minimumInteritemSpacing = 0;
    layout.settings.minimumLineSpacing = 0;
    layout.settings.sectionInset = {1, 1, 1, 1};
}
