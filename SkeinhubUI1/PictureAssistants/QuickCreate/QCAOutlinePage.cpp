/*
 * Shows the outline picture beside the settings that shape it, and makes it anew when the model
 * announces a change. Activation calls refreshPreview directly, while notices pass through
 * ScheduleRefresh to the main queue. refreshPreview computes the picture in the assistant's
 * processing sheet, then gives it to the model to keep and shows the model's answer. Requests that
 * arrive during this work are merged into one, which ProcessingEnded starts afterwards.
 */
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAOutlinePage.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/Dispatch.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantLayouts.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <mutex>
#include <utility>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kPageWidth = 560, kPageHeight = 400, kOptionsWidth = 180;
// The options start at 560 - 180 - 8 = 372. The preview is 372 - 16 = 356 wide from 8 to 364,
// which leaves a gap of 8 between them.
constexpr double kOptionsX = kPageWidth - kOptionsWidth - 8;

void BuildOutlinePage(AppKit::LayoutContext& ctx)
{
    auto owner = ctx.Owner();
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kPageWidth, kPageHeight));
    PictureAssistantLayouts::AddPreview(ctx, *view, 8, 8, kOptionsX - 16, kPageHeight - 16);

    auto find = ctx.Make<AppKit::Button>(Foundation::MakeRect(kOptionsX, kPageHeight - 40, kOptionsWidth, 22),
                                         AppKit::ButtonType::Switch);
    find->SetTitle(ProgramLocalizedString("Find outline"));
    find->SetIdentifier("ctrlFindOutline");
    // Flexible left and lower margins hold the options in the upper right corner when the page
    // grows.
    find->SetAutoresizingMask(AppKit::kViewMinXMargin | AppKit::kViewMinYMargin);
    view->AddSubview(find);
    ctx.Bind(find, "value", owner, "m_model.findOutline");

    auto label = AppKit::TextField::Label(ProgramLocalizedString("Expand outline:"),
                                          Foundation::MakeRect(kOptionsX, kPageHeight - 70, kOptionsWidth, 20));
    label->SetAutoresizingMask(AppKit::kViewMinXMargin | AppKit::kViewMinYMargin);
    view->AddSubview(label);
    auto times = AppKit::TextField::Label("", Foundation::MakeRect(kOptionsX, kPageHeight - 96, 40, 22));
    times->SetIdentifier("ctrlExpandTimesTF");
    times->SetAutoresizingMask(AppKit::kViewMinXMargin | AppKit::kViewMinYMargin);
    view->AddSubview(times);
    // The label and the stepper below are bound to the same key, so a step shows up in the label
    // by way of the model.
    ctx.Bind(times, "value", owner, "m_model.outlineExpandTimes");
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(kOptionsX + 44, kPageHeight - 96, 15, 22));
    stepper->SetIdentifier("ctrlExpandTimesST");
    stepper->SetMinValue(QCAOutlinePage::kMinimumExpandTimes);
    stepper->SetMaxValue(QCAOutlinePage::kMaximumExpandTimes);
    stepper->SetIncrement(1);
    stepper->SetAutoresizingMask(AppKit::kViewMinXMargin | AppKit::kViewMinYMargin);
    view->AddSubview(stepper);
    ctx.Bind(stepper, "value", owner, "m_model.outlineExpandTimes");
    ctx.Connect("view", view);
}

} // namespace

void RegisterQCAOutlinePageLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QCAOutlinePage::kLayoutName, BuildOutlinePage}}); });
}

void QCAOutlinePage::Describe(Foundation::ClassBuilder<QCAOutlinePage>& c)
{
    using P = QCAOutlinePage;
    // The layout's bindings begin with this property name, so the two must stay the same.
    c.Property("m_model", [](const P& p) { return Foundation::Value(std::static_pointer_cast<Foundation::Object>(p.m_model)); })
        .Outlet("ctrlPreview", &P::ctrlPreview);
}

QCAOutlinePage::QCAOutlinePage(std::shared_ptr<QCAModel> model) : m_model(std::move(model))
{
    RegisterQCAOutlinePageLayout();
}

std::string QCAOutlinePage::title() const { return ProgramLocalizedString("Outline Finder and Expander"); }

void QCAOutlinePage::activatePage()
{
    QorAssistantPage::activatePage();
    if (!m_model)
        return;
    // A handed-over drawing skipped the design-size page, which makes the finder's source.
    if (m_model->mode() == QCAModel::kModeGivenPicture)
        m_model->designSizePreviewImage();
    refreshPreview();
    std::weak_ptr<QCAOutlinePage> weak = std::static_pointer_cast<QCAOutlinePage>(shared_from_this());
    // No value with the notice: reading it would make the outline outside the sheet.
    m_observation = Foundation::Observe(m_model, "outlinedImage", 0, [weak](const Foundation::ObservedChange&) {
        // Adopting the page's own picture can raise this same notice; without the flag a refresh
        // would schedule another one for a picture it is about to show.
        if (auto self = weak.lock(); self && !self->m_adopting)
            self->ScheduleRefresh();
    });
}

void QCAOutlinePage::ScheduleRefresh()
{
    // The notice comes from inside the model, which holds its lock while the worker would
    // wait for it: the refresh runs from the main queue, once for a burst of notices.
    if (std::exchange(m_refreshScheduled, true))
        return;
    std::weak_ptr<QCAOutlinePage> weak = std::static_pointer_cast<QCAOutlinePage>(shared_from_this());
    // The generation tells a queued call whether it is still needed. Queued at 4, it is dropped if
    // a direct refresh has raised the number to 5 by the time it runs.
    Foundation::DispatchAsyncMain([weak, generation = m_scheduleGeneration] {
        auto self = weak.lock();
        // A refresh that started meanwhile has shown the model's picture of then.
        if (!self || generation != self->m_scheduleGeneration)
            return;
        // An outdated call has returned before this line, because the flag may by now belong to a
        // newer call.
        self->m_refreshScheduled = false;
        if (self->m_observation.IsActive())
            self->refreshPreview();
    });
}

void QCAOutlinePage::deactivatePage()
{
    m_observation.Cancel();
    // A request remembered during a running sheet is dropped, so that the end of the sheet does
    // not refresh a page that was left. m_processing stays set until ProcessingEnded clears it.
    m_refreshPending = false;
    QorAssistantPage::deactivatePage();
}

bool QCAOutlinePage::previousPagePressed()
{
    auto assistant = parentAssistant();
    const char* key = m_model && m_model->mode() == QCAModel::kModeGivenPicture ? "QCASelectMethodPage" : "QCADesignSizePage";
    return !(assistant && assistant->activatePageByKey(key));
}

void QCAOutlinePage::refreshPreview()
{
    if (!m_model)
        return;
    // However many requests come while one is running, they leave a single mark and cause one more
    // refresh.
    if (m_processing) {
        m_refreshPending = true;
        return;
    }
    m_processing = true;
    // This refresh also covers a queued one: the new generation makes that call void, and the
    // cleared flag lets a later notice queue its own.
    m_refreshScheduled = false;
    ++m_scheduleGeneration;
    // Whatever happens below, the page takes requests again once this one's sheet is gone.
    struct Release {
        QCAOutlinePage& page;
        ~Release() { page.ProcessingEnded(); }
    } release{*this};

    auto model = m_model;
    // The result travels in a shared box that the block and this method both own. The block also
    // holds the model itself, so it does not depend on the page.
    auto picture = std::make_shared<std::shared_ptr<Graphics::Image>>();
    const auto compute = [model, picture](const std::shared_ptr<QorProgressWindow>&) {
        *picture = model->makeOutlinedImage();
    };
    // The lines below read the box straight away, so the block must have finished when this call
    // returns. Without an assistant it runs here directly, and the null window does no harm
    // because compute ignores its argument.
    if (auto assistant = parentAssistant())
        assistant->startProcessingBlock(compute, ProgramLocalizedString("Processing image..."));
    else
        compute(nullptr);

    std::shared_ptr<Graphics::Image> shown;
    {
        // Set just around the two model calls that may announce an outline. Reset clears it on
        // every way out, even by an exception; left set, it would make the page deaf to later
        // changes.
        m_adopting = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{m_adopting};
        shown = m_model->adoptOutlinedImage(std::move(*picture));
        // Nothing made off the main thread (no finder source yet): the model makes it here.
        if (!shown)
            shown = m_model->outlinedImage();
    }
    if (auto view = preview()) {
        view->setPhotoInput(shown);
        view->ZoomFit();
    }
}

// Runs on every exit from a refresh that has started, through Release. Until the queued call
// arrives m_processing stays set, so requests in between are still only remembered.
void QCAOutlinePage::ProcessingEnded()
{
    // Queued behind the close of the sheet the request showed.
    std::weak_ptr<QCAOutlinePage> weak = std::static_pointer_cast<QCAOutlinePage>(shared_from_this());
    Foundation::DispatchAsyncMain([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // Must be cleared before the refresh below, which would otherwise find the page busy and
        // merely mark itself as pending again.
        self->m_processing = false;
        if (std::exchange(self->m_refreshPending, false))
            self->refreshPreview();
    });
}
