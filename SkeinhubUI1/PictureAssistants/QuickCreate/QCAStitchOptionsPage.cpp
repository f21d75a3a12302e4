/*
 * Lets the user set fabric, stitch type and underlay, and shows the resulting design with a fabric
 * swatch beside it. The option controls write straight to the model through bindings; the page's
 * own work is the fabric names, the swatch and the preview. initializePage fills the names and
 * prepares the views, then each activation redraws the swatch, shows or builds the design and
 * starts watching the model's picture to keep Done up to date. The swatch passes from
 * onFabricChanged through MakeFabricSwatch and DrawFabricSwatch to SwatchTileOrigins, which
 * decides whether the texture can be tiled at all.
 */
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAStitchOptionsPage.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "QuickDesign/ImageToStitches/QuickDesignPreferences.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantLayouts.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <cmath>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kPageWidth = 560, kPageHeight = 400, kOptionsWidth = 180;
// 560 - 180 - 8 = 372. The preview is 356 wide from x = 8, so it ends at 364 and leaves 8 points
// before the options.
constexpr double kOptionsX = kPageWidth - kOptionsWidth - 8;
// The satin-to-fill looks of the conversion: indexes 0 to 8.
constexpr double kLastStitchType = 8;

// A tile's step: the side rounded to whole points; 0 when that is below one point.
double TileStep(double side)
{
    // Infinity would pass the test for at least one point below, so it has to be caught here.
    if (!std::isfinite(side))
        return 0;
    // 32.4 gives a step of 32 and 32.5 gives 33; 0.4 becomes trunc(0.9) = 0 and counts as no step.
    // Negative sides end below 1 as well.
    const double step = std::trunc(side + 0.5);
    return step >= 1 ? step : 0;
}

void AddLabel(AppKit::View& view, const char* title, double y)
{
    auto label = AppKit::TextField::Label(ProgramLocalizedString(title), Foundation::MakeRect(kOptionsX, y, kOptionsWidth, 20));
    // The left and bottom margins give way on resizing, so the label keeps its distance from the
    // top right corner while the preview's side takes up the change.
    label->SetAutoresizingMask(AppKit::kViewMinXMargin | AppKit::kViewMinYMargin);
    view.AddSubview(label);
}

void BuildStitchOptionsPage(AppKit::LayoutContext& ctx)
{
    auto owner = ctx.Owner();
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kPageWidth, kPageHeight));
    PictureAssistantLayouts::AddPreview(ctx, *view, 8, 8, kOptionsX - 16, kPageHeight - 16);

    const unsigned topRight = AppKit::kViewMinXMargin | AppKit::kViewMinYMargin;
    AddLabel(*view, "Fabric:", kPageHeight - 30);
    auto fabric = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(kOptionsX, kPageHeight - 58, kOptionsWidth, 26));
    fabric->SetIdentifier("ctrlFabric");
    fabric->SetAutoresizingMask(topRight);
    view->AddSubview(fabric);
    // The list is still empty when the page is first built, so the index bound next has nothing to
    // select until initializePage has supplied the names.
    ctx.Bind(fabric, "content", owner, "fabricStrings");
    ctx.Bind(fabric, "selectedIndex", owner, "m_model.designFabricType");
    ctx.SetAction(fabric, "onFabricChanged:", owner);
    ctx.Connect("ctrlFabric", fabric);

    auto swatch = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(kOptionsX, kPageHeight - 164, QCAStitchOptionsPage::kSwatchWidth,
                                                                   QCAStitchOptionsPage::kSwatchHeight));
    swatch->SetIdentifier("ctrlFabricPreview");
    // The view has exactly the swatch's size, so the picture is shown unscaled and the tiles keep
    // the texture's own size.
    swatch->SetImageScaling(AppKit::ImageScaling::None);
    swatch->SetAutoresizingMask(topRight);
    view->AddSubview(swatch);
    ctx.Connect("ctrlFabricPreview", swatch);

    AddLabel(*view, "Stitch type:", kPageHeight - 192);
    auto stitch = ctx.Make<AppKit::Slider>(Foundation::MakeRect(kOptionsX, kPageHeight - 218, kOptionsWidth, 24));
    stitch->SetIdentifier("ctrlStitchType");
    stitch->SetMinValue(0);
    stitch->SetMaxValue(kLastStitchType);
    // Nine marks for the values 0 to 8. With only tick values allowed, the model receives whole
    // indexes and nothing between them.
    stitch->SetNumberOfTickMarks(int(kLastStitchType) + 1);
    stitch->SetAllowsTickMarkValuesOnly(true);
    stitch->SetAutoresizingMask(topRight);
    view->AddSubview(stitch);
    ctx.Bind(stitch, "value", owner, "m_model.designPreferredStitchType");
    auto fill = AppKit::TextField::Label(ProgramLocalizedString("More fill"), Foundation::MakeRect(kOptionsX, kPageHeight - 236, 90, 16));
    fill->SetAutoresizingMask(topRight);
    view->AddSubview(fill);
    auto satin = AppKit::TextField::Label(ProgramLocalizedString("More satin"),
                                          Foundation::MakeRect(kOptionsX + kOptionsWidth - 90, kPageHeight - 236, 90, 16));
    satin->SetAlignment(AppKit::TextAlignment::Right);
    satin->SetAutoresizingMask(topRight);
    view->AddSubview(satin);

    auto underlay = ctx.Make<AppKit::Button>(Foundation::MakeRect(kOptionsX, kPageHeight - 268, kOptionsWidth, 22),
                                             AppKit::ButtonType::Switch);
    underlay->SetTitle(ProgramLocalizedString("Underlay"));
    underlay->SetIdentifier("ctrlUnderlay");
    underlay->SetAutoresizingMask(topRight);
    view->AddSubview(underlay);
    ctx.Bind(underlay, "value", owner, "m_model.designUnderlay");

    auto refresh = ctx.Make<AppKit::Button>(Foundation::MakeRect(kOptionsX, kPageHeight - 304, kOptionsWidth, 28));
    refresh->SetTitle(ProgramLocalizedString("Refresh Preview"));
    refresh->SetIdentifier("ctrlRefreshPreview");
    refresh->SetAutoresizingMask(topRight);
    view->AddSubview(refresh);
    ctx.SetAction(refresh, "onRefreshPreview:", owner);
    ctx.Connect("view", view);
}

} // namespace

void RegisterQCAStitchOptionsPageLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QCAStitchOptionsPage::kLayoutName, BuildStitchOptionsPage}}); });
}

void QCAStitchOptionsPage::Describe(Foundation::ClassBuilder<QCAStitchOptionsPage>& c)
{
    using P = QCAStitchOptionsPage;
    c.Property("m_model", [](const P& p) { return Foundation::Value(std::static_pointer_cast<Foundation::Object>(p.m_model)); })
        .Property("fabricStrings", [](const P& p) {
            Foundation::ValueArray names;
            // The getter returns a copy, which the loop keeps alive, so moving the names out of it
            // leaves the page's own list intact.
            for (auto& name : p.fabricStrings())
                names.emplace_back(std::move(name));
            return Foundation::Value(std::move(names));
        })
        .Property("fabricPreview", [](const P& p) {
            auto image = p.fabricPreview();
            return image ? Foundation::Value(std::make_shared<AppKit::ImageValue>(image)) : Foundation::Value();
        })
        .Outlet("ctrlPreview", &P::ctrlPreview)
        .Outlet("ctrlFabricPreview", &P::ctrlFabricPreview)
        .Outlet("ctrlFabric", &P::ctrlFabric)
        .Action("onFabricChanged:", &P::onFabricChanged)
        .Action("onRefreshPreview:", &P::onRefreshPreview);
}

QCAStitchOptionsPage::QCAStitchOptionsPage(std::shared_ptr<QCAModel> model) : m_model(std::move(model))
{
    RegisterQCAStitchOptionsPageLayout();
}

std::string QCAStitchOptionsPage::title() const { return ProgramLocalizedString("Fabric and Stitch Options"); }

std::vector<std::string> QCAStitchOptionsPage::fabricStrings() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_fabricStrings;
}

std::shared_ptr<QCAStitchOptionsPage::Image> QCAStitchOptionsPage::fabricPreview() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_fabricPreview;
}

void QCAStitchOptionsPage::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    QorAssistantPage::initializePage(assistant);
    std::vector<std::string> names;
    // The engine's own names, not localized.
    for (int32_t type = 0; type < kFabricTypeCount; ++type)
        names.push_back(StitchParameters::CFabricStitchOptions::GetFabricTypeName(type));
    {
        // Opened before the lock and so closed after it: an observer that reads fabricStrings()
        // when the change ends finds m_lock free. onFabricChanged keeps the same order for the
        // swatch.
        Foundation::KeyValueChange change(*this, "fabricStrings");
        std::lock_guard<std::mutex> hold(m_lock);
        m_fabricStrings = std::move(names);
    }
    // The result is unused, but the view has to exist here: ctrlFabric stays empty until
    // BuildStitchOptionsPage has connected it.
    GetView();
    // The choice was bound while it had no names: it shows the model's fabric now.
    if (auto fabric = ctrlFabric.lock(); fabric && m_model)
        fabric->SelectItemAtIndex(long(m_model->ValueForKey("designFabricType").AsInteger()));
    if (auto view = preview()) {
        view->hasStitch = true;
        view->isPreview = true;
    }
}

void QCAStitchOptionsPage::activatePage()
{
    QorAssistantPage::activatePage();
    // The fabric goes first so that the preview has its texture before the design is shown. The
    // refresh may build the design, and EnableDone then reads the outcome.
    onFabricChanged(shared_from_this());
    onRefreshPreview(shared_from_this());
    EnableDone();
    if (!m_model)
        return;
    // Held weakly because the page owns the observation: a strong reference in the callback would
    // make a cycle that keeps the page alive.
    std::weak_ptr<QCAStitchOptionsPage> weak = std::static_pointer_cast<QCAStitchOptionsPage>(shared_from_this());
    // Only new values are reported, so the EnableDone call above covers the state at activation
    // and the observation covers changes from here on.
    m_observation = Foundation::Observe(m_model, "imageForPreview", Foundation::kObserveNew, [weak](const Foundation::ObservedChange&) {
        if (auto self = weak.lock())
            self->EnableDone();
    });
}

void QCAStitchOptionsPage::deactivatePage()
{
    // Stopped on leaving, so that a later change of the picture does not switch the Done button
    // while another page is up.
    m_observation.Cancel();
    QorAssistantPage::deactivatePage();
}

void QCAStitchOptionsPage::EnableDone()
{
    // Without a model Done is disabled; without an assistant there is no button to set and nothing
    // happens.
    if (auto assistant = parentAssistant())
        assistant->setButtoEnabled(QorAssistantProtocol::kDoneButton, m_model && m_model->imageForPreview() != nullptr);
}

std::vector<Foundation::Point> QCAStitchOptionsPage::SwatchTileOrigins(Foundation::Size texture)
{
    const double dx = TileStep(texture.width), dy = TileStep(texture.height);
    std::vector<Foundation::Point> origins;
    // Guards the loops below, which would never end with a step of 0.
    if (dx <= 0 || dy <= 0)
        return origins;
    // Goes row by row from the origin. A 50 by 40 texture gives x = 0, 50, 100 and y = 0, 40, 80,
    // so nine tiles, the last ones reaching past the swatch's edges. A texture larger than the
    // swatch gives one tile at the origin.
    for (double y = 0; y < kSwatchHeight; y += dy)
        for (double x = 0; x < kSwatchWidth; x += dx)
            origins.push_back({x, y});
    return origins;
}

void QCAStitchOptionsPage::DrawFabricSwatch(Graphics::GraphicsContext& context, const std::shared_ptr<Image>& texture,
                                            QorSoftware::optional<Graphics::Color> flat)
{
    // A missing texture counts as 0 by 0 and so yields no origins; the drawing loop at the end is
    // reached only with a texture to dereference.
    const auto size = texture ? texture->Size() : Graphics::SizeF{0, 0};
    const auto origins = SwatchTileOrigins({size.width, size.height});
    if (origins.empty()) {
        // Nothing to tile (no texture, or a side that would never move the tiles on).
        if (flat)
            context.FillRect({0, 0, kSwatchWidth, kSwatchHeight}, *flat, Graphics::CompositingOperation::Copy);
        // With neither a texture that can be tiled nor a colour, the context is left as it was.
        return;
    }
    // Tiles are drawn at the true size although their origins step by the rounded one: tiles 32.4
    // wide, set 32 apart, overlap by 0.4.
    for (const auto& o : origins)
        context.DrawImage(*texture, {o.x, o.y, size.width, size.height}, Graphics::CompositingOperation::SourceOver, 1.0);
}

std::shared_ptr<QCAStitchOptionsPage::Image> QCAStitchOptionsPage::MakeFabricSwatch(const std::shared_ptr<Image>& texture,
                                                                                   QorSoftware::optional<Graphics::Color> flat)
{
    // One pixel per point, 135 by 100, with four 8-bit samples including alpha. Null is returned
    // when the bitmap or its context cannot be made.
    auto rep = Graphics::BitmapImageRep::Create(int32_t(kSwatchWidth), int32_t(kSwatchHeight), 8, 4, true, false,
                                                Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    auto context = rep ? Graphics::GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!context)
        return nullptr;
    DrawFabricSwatch(*context, texture, flat);
    // Flushed before the bitmap is handed to the image, so that pending drawing has reached its
    // pixels.
    context->Flush();
    auto swatch = std::make_shared<Image>(Graphics::SizeF{kSwatchWidth, kSwatchHeight});
    swatch->AddRepresentation(rep);
    return swatch;
}

void QCAStitchOptionsPage::onFabricChanged(const std::shared_ptr<Foundation::Object>&)
{
    const auto texture = m_model ? m_model->fabricTexture() : nullptr;
    // Made before the lock is taken, so readers of fabricPreview() do not wait for the drawing. A
    // null swatch is stored and shown like any other.
    auto swatch = MakeFabricSwatch(texture, m_model ? m_model->fabricColour() : QorSoftware::nullopt);
    {
        Foundation::KeyValueChange change(*this, "fabricPreview");
        std::lock_guard<std::mutex> hold(m_lock);
        m_fabricPreview = swatch;
    }
    if (auto view = ctrlFabricPreview.lock())
        view->SetImage(swatch);
    // Without a texture only the swatch changes; the preview keeps the texture it was last given.
    if (!texture)
        return;
    if (auto view = preview()) {
        view->setTextureImage(texture);
        view->SetNeedsDisplay();
    }
}

// Builds only when the model has no picture. If one is present, the button and activation merely
// show it again and refit the zoom.
void QCAStitchOptionsPage::onRefreshPreview(const std::shared_ptr<Foundation::Object>&)
{
    if (!m_model)
        return;
    auto view = preview();
    if (!m_model->imageForPreview()) {
        if (view)
            view->setPhotoInput(nullptr);
        // The local copy keeps the model alive until buildDesignForPreview has returned.
        const auto model = m_model; // the sheet may run a change of model
        model->buildDesignForPreview(parentAssistant());
    }
    if (view) {
        // The picture is asked for again after the build; if none came of it, the view is given
        // null and stays empty.
        view->setPhotoInput(m_model->imageForPreview());
        view->ZoomFitOrRealScale();
    }
}
