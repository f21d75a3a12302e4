/*
 * Puts the source picture and its black-and-white version side by side, with a slider for the grey
 * level that separates them. The slider is bound to the model's threshold, and the model's notice
 * about thresholdedImage brings the result back to the page. Between activatePage and
 * deactivatePage the page observes that notice and turns it into a refresh on the main queue,
 * where refreshPreview reads the picture. The previous and next handlers jump by page key
 * according to the model's mode and type.
 */
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAMonochromeTresholdPage.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/Dispatch.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"

#include <mutex>
#include <utility>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kPageWidth = 560, kPageHeight = 400, kSliderHeight = 56;
// The 24 points taken off are three gaps of 8: each picture is 268 wide, the left one spans 8 to
// 276 and the right one 284 to 552.
constexpr double kPictureWidth = (kPageWidth - 24) / 2;

// The one name serves as view identifier and as outlet, so it must match an outlet named in
// Describe.
std::shared_ptr<AppKit::ImageView> AddPicture(AppKit::LayoutContext& ctx, AppKit::View& view, const char* outlet, double x,
                                              unsigned resizing)
{
    auto image = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(x, kSliderHeight, kPictureWidth, kPageHeight - kSliderHeight - 8));
    image->SetIdentifier(outlet);
    image->SetImageScaling(AppKit::ImageScaling::ProportionallyUpOrDown);
    image->SetAutoresizingMask(resizing | AppKit::kViewHeightSizable);
    view.AddSubview(image);
    ctx.Connect(outlet, image);
    return image;
}

void BuildThresholdPage(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kPageWidth, kPageHeight));
    // Each picture may widen together with the margin on its inner side, so the two share a wider
    // page.
    AddPicture(ctx, *view, "ctrlThresholdSource", 8, AppKit::kViewWidthSizable | AppKit::kViewMaxXMargin);
    AddPicture(ctx, *view, "ctrlThresholdPreview", kPageWidth - 8 - kPictureWidth,
               AppKit::kViewWidthSizable | AppKit::kViewMinXMargin);
    view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Threshold:"), Foundation::MakeRect(8, 18, 90, 20)));
    auto slider = ctx.Make<AppKit::Slider>(Foundation::MakeRect(100, 16, kPageWidth - 108, 24));
    slider->SetIdentifier("ctrlThreshold");
    // The threshold is a grey level.
    slider->SetMinValue(0);
    slider->SetMaxValue(255);
    slider->SetAltIncrementValue(1);
    slider->SetAutoresizingMask(AppKit::kViewWidthSizable);
    view->AddSubview(slider);
    // The path starts at the property m_model that Describe publishes; renaming it there breaks
    // the slider.
    ctx.Bind(slider, "value", ctx.Owner(), "m_model.monochromeThreshold");
    ctx.Connect("view", view);
}

} // namespace

void RegisterQCAMonochromeTresholdPageLayout()
{
    // Every page constructor comes through here, but the layout is to be added a single time.
    static std::once_flag once;
    std::call_once(once,
                   [] { AddQorUIFrameworkLayouts({{QCAMonochromeTresholdPage::kLayoutName, BuildThresholdPage}}); });
}

void QCAMonochromeTresholdPage::Describe(Foundation::ClassBuilder<QCAMonochromeTresholdPage>& c)
{
    using P = QCAMonochromeTresholdPage;
    c.Property("m_model", [](const P& p) { return Foundation::Value(std::static_pointer_cast<Foundation::Object>(p.m_model)); })
        .Outlet("ctrlThresholdSource", &P::ctrlThresholdSource)
        .Outlet("ctrlThresholdPreview", &P::ctrlThresholdPreview);
}

QCAMonochromeTresholdPage::QCAMonochromeTresholdPage(std::shared_ptr<QCAModel> model) : m_model(std::move(model))
{
    RegisterQCAMonochromeTresholdPageLayout();
}

std::string QCAMonochromeTresholdPage::title() const { return ProgramLocalizedString("Monochrome Threshold"); }

void QCAMonochromeTresholdPage::activatePage()
{
    QorAssistantPage::activatePage();
    if (!m_model)
        return;
    if (auto source = ctrlThresholdSource.lock())
        source->SetImage(m_model->thresholdSourceImage());
    // The first picture is read before the observation below starts, so a notice raised by making
    // it here does not lead to a second refresh.
    refreshPreview();
    // The page keeps the observation, so a strong pointer in its callback would make the page keep
    // itself alive.
    std::weak_ptr<QCAMonochromeTresholdPage> weak = std::static_pointer_cast<QCAMonochromeTresholdPage>(shared_from_this());
    // No value with the notice, and the picture read from the main queue: the notice comes
    // from inside the model, whose new picture is made by then.
    m_observation = Foundation::Observe(m_model, "thresholdedImage", 0, [weak](const Foundation::ObservedChange&) {
        auto self = weak.lock();
        // With three notices before the main queue runs, the first sets the flag and queues a
        // refresh, and the other two return here.
        if (!self || std::exchange(self->m_refreshScheduled, true))
            return;
        Foundation::DispatchAsyncMain([weak] {
            auto page = weak.lock();
            if (!page)
                return;
            // Cleared before the picture is read, so a notice during the refresh can queue the
            // next one, and cleared even when the page has been left, or later notices would be
            // ignored.
            page->m_refreshScheduled = false;
            if (page->m_observation.IsActive())
                page->refreshPreview();
        });
    });
}

void QCAMonochromeTresholdPage::deactivatePage()
{
    m_observation.Cancel();
    QorAssistantPage::deactivatePage();
}

void QCAMonochromeTresholdPage::refreshPreview()
{
    auto preview = ctrlThresholdPreview.lock();
    // Emptied first, so that no outdated picture stays when there is no model.
    if (preview)
        preview->SetImage(nullptr);
    if (!m_model)
        return;
    auto picture = m_model->thresholdedImage();
    if (preview)
        preview->SetImage(std::move(picture));
}

// The mode is tested before the type, so a handed-over picture goes to the method page even for
// trace or border. Without a key, without an assistant or after a failed jump the answer is true.
bool QCAMonochromeTresholdPage::previousPagePressed()
{
    const char* key = nullptr;
    if (m_model && m_model->mode() == QCAModel::kModeGivenPicture)
        key = "QCASelectMethodPage";
    else if (m_model && m_model->type() == QCAModel::kTrace)
        key = "QCAOutlinePage";
    else if (m_model && m_model->type() == QCAModel::kBorder)
        key = "QCADesignSizePage";
    auto assistant = parentAssistant();
    return !(key && assistant && assistant->activatePageByKey(key));
}

bool QCAMonochromeTresholdPage::nextPagePressed()
{
    const char* key = nullptr;
    if (m_model && m_model->type() == QCAModel::kTrace)
        key = "QCATraceOptionsPage";
    else if (m_model && m_model->type() == QCAModel::kBorder)
        key = "QCABorderOptionsPage";
    auto assistant = parentAssistant();
    return !(key && assistant && assistant->activatePageByKey(key));
}
