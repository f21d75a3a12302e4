#include "SkeinhubUI1/ObjectViews/OtherUI/SatinFillViewController.h"

#include "CanFileManager/FillPatternCatalogue.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/SatinPatternFill.h"
#include "SkeinhubUI1/Viewers/GalleryController.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include <algorithm>

using namespace QorPlatform;
using Foundation::Value;
using Foundation::ValueArray;
using Foundation::ValueDictionary;
using QorSoftware::Localization::ProgramLocalizedString;
namespace Catalogue = ShapeListObjects::FillPatternCatalogue;

namespace {

constexpr double kGalleryWidth = 400, kGalleryHeight = 320;
constexpr int32_t kPreviewDensity = 4, kPreviewMinSide = 200, kPreviewMaxSide = 800;
constexpr int32_t kSatinSpacing = 4, kSatinLength = 200, kGallerySatinWidth = 70, kViewSatinWidth = 80;

// A key of a gallery item; null when the item is no dictionary or lacks it.
const Value* Field(const Value& item, const char* key)
{
    const ValueDictionary* d = item.Dictionary();
    if (!d)
        return nullptr;
    const auto it = d->find(key);
    return it == d->end() ? nullptr : &it->second;
}

std::shared_ptr<SatinFillViewControllerImagePromise> PromiseOf(const Value& item)
{
    const Value* ip = Field(item, "ip");
    return ip ? ip->As<SatinFillViewControllerImagePromise>() : nullptr;
}

std::shared_ptr<Graphics::Image> Blank() { return std::make_shared<Graphics::Image>(Graphics::SizeF{1, 1}); }

std::shared_ptr<Graphics::Image> PlainSatin(int32_t width)
{
    std::vector<std::pair<int32_t, int32_t>> points;
    Catalogue::GetStitchesForFillPattern0(kSatinSpacing, 0, kSatinLength, width,
                                          [&](int32_t x, int32_t y) { points.emplace_back(x, y); });
    return CreateFillPreviewWith3D(points);
}

void BuildSatinFillViewController(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kGalleryWidth, kGalleryHeight));
    auto gallery = ctx.Make<QorGalleryView>(Foundation::MakeRect(0, 0, kGalleryWidth, kGalleryHeight));
    gallery->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    view->AddSubview(gallery);
    ctx.Connect("view", view);
    ctx.Connect("galView", gallery);
}

// The box fills the cell behind the picture.
void BuildSatinFillCVI(AppKit::LayoutContext& ctx)
{
    const double side = SatinFillViewController::kItemSide;
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, side, side));
    auto box = ctx.Make<SatinFillViewControllerRoundedBox>(Foundation::MakeRect(1, 1, side - 2, side - 2));
    box->SetHidden(true);
    auto image = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(4, 4, side - 8, side - 8));
    view->AddSubview(box);
    view->AddSubview(image);
    ctx.Connect("view", view);
    ctx.Connect("imageView", image);
    ctx.Connect("highlightBox", box);
}

} // namespace

void RegisterSatinFillLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterQorUIViewersLayouts();
        AddQorUIFrameworkLayouts({{SatinFillViewController::kLayoutName, BuildSatinFillViewController},
                                  {SatinFillCVI::kLayoutName, BuildSatinFillCVI}});
    });
}

// ---- picture promise --------------------------------------------------------------

void SatinFillViewControllerImagePromise::Describe(
    Foundation::ClassBuilder<SatinFillViewControllerImagePromise>& c)
{
    c.Property("state", &SatinFillViewControllerImagePromise::state, &SatinFillViewControllerImagePromise::setState)
        .Property("image", [](const SatinFillViewControllerImagePromise& p) {
            auto image = const_cast<SatinFillViewControllerImagePromise&>(p).image();
            return image ? Value(Foundation::Make<AppKit::ImageValue>(image)) : Value();
        });
}

SatinFillViewControllerImagePromise::SatinFillViewControllerImagePromise() : m_image(Blank()) {}

int SatinFillViewControllerImagePromise::state() const
{
    std::lock_guard lock(m_lock);
    return m_state;
}

void SatinFillViewControllerImagePromise::setState(int state)
{
    std::lock_guard lock(m_lock);
    m_state = state;
}

std::shared_ptr<Graphics::Image> SatinFillViewControllerImagePromise::image()
{
    Maker maker;
    std::shared_ptr<Graphics::Image> held;
    {
        std::lock_guard lock(m_lock);
        held = m_image;
        if (m_state != kNotMade)
            return held;
        m_state = kBeingMade;
        maker = m_maker;
    }
    std::weak_ptr<SatinFillViewControllerImagePromise> weak =
        std::static_pointer_cast<SatinFillViewControllerImagePromise>(shared_from_this());
    Foundation::DispatchAsyncGlobal([weak, maker = std::move(maker)] {
        auto made = maker ? maker() : nullptr;
        Foundation::DispatchAsyncMain([weak, made = std::move(made)] {
            auto self = weak.lock();
            if (!self)
                return;
            self->setState(kMade);
            if (made)
                self->setImage(made);
        });
    });
    return held;
}

void SatinFillViewControllerImagePromise::setImage(std::shared_ptr<Graphics::Image> image)
{
    Foundation::KeyValueChange change(*this, "image");
    std::lock_guard lock(m_lock);
    m_image = std::move(image);
}

SatinFillViewControllerImagePromise::Maker SatinFillViewControllerImagePromise::imageMaker() const
{
    std::lock_guard lock(m_lock);
    return m_maker;
}

void SatinFillViewControllerImagePromise::setImageMaker(Maker maker)
{
    std::lock_guard lock(m_lock);
    m_maker = std::move(maker);
}

// ---- gallery controller -----------------------------------------------------------

void SatinFillViewController::Describe(Foundation::ClassBuilder<SatinFillViewController>& c)
{
    c.Outlet("galView", &SatinFillViewController::m_galView)
        .Property("selectedIndex", &SatinFillViewController::selectedIndex, &SatinFillViewController::setSelectedIndex)
        .Property("hasPattern0", &SatinFillViewController::hasPattern0, &SatinFillViewController::setHasPattern0)
        .Action("clicked:", &SatinFillViewController::clicked);
}

SatinFillViewController::SatinFillViewController() : ViewController(kLayoutName) {}

void SatinFillViewController::LoadView()
{
    RegisterSatinFillLayouts();
    LoadQorUIFrameworkLayout(LayoutName(), shared_from_this());
}

std::vector<SatinFillCategory> SatinFillViewController::categories(const Catalogue::FillsInformation& system,
                                                                   const Catalogue::FillsInformation& user,
                                                                   bool hasPattern0)
{
    std::vector<SatinFillCategory> groups;
    const std::size_t named = std::min(system.categoryNames.size(), system.categoryValues.size());
    for (std::size_t k = 0; k < named; ++k) {
        const int64_t start = system.categoryValues[k];
        groups.push_back({1, system.categoryNames[k], start, start + kCategorySize});
    }
    if (hasPattern0)
        groups.push_back({0, ProgramLocalizedString("No Pattern"), 0, 1});
    std::stable_sort(groups.begin(), groups.end(), [](const SatinFillCategory& a, const SatinFillCategory& b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return a.name < b.name; // byte order: char_traits compares as unsigned
    });
    if (!user.fillNumbers.empty())
        groups.push_back(
            {0, ProgramLocalizedString("My Patterns"), user.fillNumbers.front(), int64_t(user.fillNumbers.back()) + 1});
    return groups;
}

bool SatinFillViewController::isPatternAvailable(int32_t pattern)
{
    Catalogue::FillsInformation system, user;
    Catalogue::GetFillsInformation(system, user);
    return std::find(user.fillNumbers.begin(), user.fillNumbers.end(), pattern) != user.fillNumbers.end();
}

std::shared_ptr<Graphics::Image> SatinFillViewController::pictureOfPattern(int32_t pattern)
{
    if (pattern == 0)
        return PlainSatin(kGallerySatinWidth);
    std::vector<std::pair<int32_t, int32_t>> points;
    Catalogue::GetStitchesForFillPattern(
        pattern, kPreviewDensity, 0, kPreviewMinSide, kPreviewMinSide, kPreviewMaxSide, kPreviewMaxSide,
        [&](int32_t x, int32_t y) { points.emplace_back(x, y); }, false);
    return CreateFillPreviewWith3D(points);
}

std::shared_ptr<Graphics::Image> SatinFillViewController::createSatinPattern0()
{
    return PlainSatin(kViewSatinWidth);
}

void SatinFillViewController::ViewDidLoad()
{
    ViewController::ViewDidLoad();
    Catalogue::FillsInformation system, user;
    Catalogue::GetFillsInformation(system, user);
    QorGallerySections sections;
    for (const SatinFillCategory& group : categories(system, user, m_hasPattern0)) {
        ValueArray items;
        for (int64_t n = group.first; n < group.end && n <= INT32_MAX; ++n) {
            const auto pattern = int32_t(n);
            auto promise = Foundation::Make<SatinFillViewControllerImagePromise>();
            promise->setImageMaker([pattern] { return pictureOfPattern(pattern); });
            items.push_back(Value(ValueDictionary{
                {"num", Value(int64_t(pattern))}, {"ip", Value(promise)}, {"tooltip", Value(std::to_string(pattern))}}));
        }
        sections.push_back(QorGallerySectionModel::WithItems(group.name, std::move(items)));
    }
    auto gallery = galView();
    if (!gallery)
        return;
    gallery->AdjustFlowLayout(&SatinFillCVI::adjustFlowLayout);
    gallery->SetSizeForItem({kItemSide, kItemSide});
    gallery->SetClassForItem([] { return Foundation::Make<SatinFillCVI>(); });
    gallery->SetSections(std::move(sections));
    gallery->SetAction(Foundation::Sel("clicked:"));
    gallery->SetTarget(shared_from_this());
    gallery->ReloadData();
    setSelectedIndexWithUiUpdate(m_selectedIndex);
}

void SatinFillViewController::setSelectedIndexWithUiUpdate(int32_t n)
{
    m_selectedIndex = n;
    if (auto gallery = galView())
        gallery->SelectAndScrollToMatchingItem([n](const Value& item) {
            const Value* num = Field(item, "num");
            return num && num->IsNumber() && num->AsInteger() == n;
        });
}

void SatinFillViewController::clicked(const std::shared_ptr<Foundation::Object>&)
{
    auto gallery = galView();
    if (!gallery)
        return;
    const Value item = gallery->SelectedItem();
    const Value* num = Field(item, "num");
    if (!num || !num->IsNumber())
        return;
    m_selectedIndex = int32_t(num->AsInteger());
    if (m_action == Foundation::Selector())
        return;
    if (auto app = AppKit::Application::Shared())
        app->SendAction(m_action, target(), shared_from_this());
}

// ---- cell ---------------------------------------------------------------------------

void SatinFillCVI::Describe(Foundation::ClassBuilder<SatinFillCVI>& c)
{
    c.Outlet("imageView", &SatinFillCVI::m_imageView)
        .Outlet("highlightBox", &SatinFillCVI::m_box)
        .Property("selected", [](const SatinFillCVI& cell) { return cell.IsSelected(); });
}

SatinFillCVI::SatinFillCVI(std::string layoutName)
    : CollectionViewItem(layoutName.empty() ? std::string(kLayoutName) : std::move(layoutName))
{
}

void SatinFillCVI::LoadView()
{
    RegisterSatinFillLayouts();
    LoadQorUIFrameworkLayout(LayoutName(), shared_from_this());
}

void SatinFillCVI::ViewDidLoad()
{
    CollectionViewItem::ViewDidLoad();
    std::weak_ptr<SatinFillCVI> weak = std::static_pointer_cast<SatinFillCVI>(shared_from_this());
    m_observations = QorGalleryObserveItem(
        std::static_pointer_cast<AppKit::CollectionViewItem>(shared_from_this()),
        [weak] {
            if (auto self = weak.lock())
                self->ShowItem();
        },
        m_box);
}

void SatinFillCVI::ShowItem()
{
    m_picture.Cancel();
    const Value* tip = Field(RepresentedObject(), "tooltip");
    if (auto view = GetView())
        view->SetToolTip(tip ? tip->AsString() : std::string());
    auto promise = PromiseOf(RepresentedObject());
    if (!promise) {
        if (auto image = imageView())
            image->SetImage(nullptr);
        return;
    }
    std::weak_ptr<SatinFillCVI> weak = std::static_pointer_cast<SatinFillCVI>(shared_from_this());
    m_picture = Foundation::Observe(promise, "image", Foundation::kObserveInitial, [weak](const Foundation::ObservedChange&) {
        if (auto self = weak.lock())
            self->ShowPicture();
    });
}

void SatinFillCVI::ShowPicture()
{
    auto promise = PromiseOf(RepresentedObject());
    if (auto image = imageView())
        image->SetImage(promise ? promise->image() : nullptr);
}

void SatinFillCVI::adjustFlowLayout(QorCVLeftFlowLayout& layout)
{
    layout.settings.minimumInteritemSpacing = 0;
    layout.settings.minimumLineSpacing = 0;
    layout.settings.sectionInset = {1, 1, 1, 1};
}

// ---- highlight ----------------------------------------------------------------------

void SatinFillViewControllerRoundedBox::DrawRect(const AppKit::Rect&, Graphics::GraphicsContext& ctx)
{
    ctx.SaveState();
    const AppKit::Rect b = Bounds();
    auto path = Graphics::BezierPath::WithRoundedRect(b.origin.x, b.origin.y, b.size.width, b.size.height, 3, 3);
    path.SetLineWidth(1);
    ctx.Fill(path, Graphics::Color{245 / 255.0, 175 / 255.0, 90 / 255.0, 0.8});
    ctx.Stroke(path, Graphics::Color{245 / 255.0, 155 / 255.0, 45 / 255.0, 1});
    ctx.RestoreState();
}
