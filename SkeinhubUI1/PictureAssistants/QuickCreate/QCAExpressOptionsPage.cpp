/*
 * Runs the preview and the two editing sheets shared by pages that finish a quick-create design.
 * Activation and each accepted edit end in onRefreshPreview, which builds a design only if the
 * model holds no preview picture and then shows what the model has. The thread sheet and the
 * object editor work on the page's window and write their result to the model before refreshing.
 * Both check the same three members first, so that one sheet is open at a time. The layout builder
 * at the top is independent of the page's state.
 */
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAExpressOptionsPage.h"

#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantLayouts.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"

#include "CanFileManager/MyObject.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/StringFormat.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include <algorithm>
#include <cstdint>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace QCAExpressOptionsLayout {

namespace {
constexpr double kPageWidth = 560, kPageHeight = 400, kOptionsWidth = 180;
// The option column starts at 560 - 180 - 8 = 372.
constexpr double kOptionsX = kPageWidth - kOptionsWidth - 8;
} // namespace

std::shared_ptr<AppKit::View> Build(AppKit::LayoutContext& ctx, std::initializer_list<Action> actions)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kPageWidth, kPageHeight));
    // The preview is 372 - 16 = 356 wide, so it ends at 364 and leaves a gap of 8 before the
    // buttons.
    PictureAssistantLayouts::AddPreview(ctx, *view, 8, 8, kOptionsX - 16, kPageHeight - 16);
    // The y axis points up: the first button spans 356 to 384, and each step of 36 places the next
    // one lower with a gap of 8.
    double y = kPageHeight - 44;
    for (const auto& a : actions) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(kOptionsX, y, kOptionsWidth, 28));
        button->SetTitle(ProgramLocalizedString(a.title));
        button->SetIdentifier(a.action);
        // Flexible left and bottom margins keep the buttons in the top right corner when the view
        // is resized.
        button->SetAutoresizingMask(AppKit::kViewMinXMargin | AppKit::kViewMinYMargin);
        view->AddSubview(button);
        ctx.SetAction(button, a.action, ctx.Owner());
        y -= 36;
    }
    ctx.Connect("view", view);
    return view;
}

} // namespace QCAExpressOptionsLayout

void QCAExpressOptionsPage::Describe(Foundation::ClassBuilder<QCAExpressOptionsPage>& c)
{
    using P = QCAExpressOptionsPage;
    // Bindings reach the model's settings by "m_model.<property>".
    c.Property("m_model", [](const P& p) { return Foundation::Value(std::static_pointer_cast<Foundation::Object>(p.m_model)); })
        .Outlet("ctrlPreview", &P::ctrlPreview)
        .Action("onRefreshPreview:", &P::onRefreshPreview)
        .Action("onThreadColorPressed:", &P::onThreadColorPressed)
        .Action("onOptionsPressed:", [](P& p, const std::shared_ptr<Foundation::Object>& s) { p.onOptionsPressed(s); });
}

QCAExpressOptionsPage::QCAExpressOptionsPage(std::shared_ptr<QCAModel> model) : m_model(std::move(model)) {}

QCAExpressOptionsPage::~QCAExpressOptionsPage() = default;

void QCAExpressOptionsPage::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    QorAssistantPage::initializePage(assistant);
    // The view must be loaded before preview() is asked for, since the outlet is connected by
    // loading it.
    GetView();
    if (auto view = preview()) {
        view->hasStitch = true;
        view->isPreview = true;
    }
}

void QCAExpressOptionsPage::activatePage()
{
    QorAssistantPage::activatePage();
    onRefreshPreview(nullptr);
}

void QCAExpressOptionsPage::onRefreshPreview(const std::shared_ptr<Foundation::Object>&)
{
    if (!m_model)
        return;
    auto view = preview();
    // A picture already held by the model is reused without a build, and Done then keeps its
    // present state.
    if (!m_model->imageForPreview()) {
        if (view)
            view->setPhotoInput(nullptr);
        const auto model = m_model; // the sheet may run a change of model
        // Success needs both a completed build and a resulting picture; the picture is looked at
        // only after the build returns true.
        const bool succeeded = model->buildDesignForPreview(parentAssistant()) && model->imageForPreview();
        if (!succeeded)
            RunAlertPanel_Critical(Foundation::LocalizedStringWithFormat(
                ProgramLocalizedString(kProblemFormat), {Foundation::Value(ProgramLocalizedString(kTooThickProblem))}));
        if (auto assistant = parentAssistant())
            assistant->setButtoEnabled(QorAssistantProtocol::kDoneButton, succeeded);
    }
    if (view) {
        // The picture is read again because the build may have made it; after a failure this can
        // be null, which leaves the preview empty.
        view->setPhotoInput(m_model->imageForPreview());
        view->ZoomFitOrRealScale();
    }
}

std::shared_ptr<AppKit::Window> QCAExpressOptionsPage::pageWindow()
{
    // Testing IsViewLoaded first keeps this query from loading the view as a side effect.
    return IsViewLoaded() ? GetView()->GetWindow() : nullptr;
}

void QCAExpressOptionsPage::onThreadColorPressed(const std::shared_ptr<Foundation::Object>&)
{
    auto window = pageWindow();
    if (!window || !m_model || m_threadSheet.isOpen() || m_objectEditor || m_sheetOpen)
        return;
    const auto& thread = m_model->singleThreadColor();
    // The callback holds the page weakly, so an open sheet neither keeps the page alive nor calls
    // into a destroyed one.
    std::weak_ptr<QCAExpressOptionsPage> weak = std::static_pointer_cast<QCAExpressOptionsPage>(shared_from_this());
    // With no thread colour in the model, the sheet starts from a default-constructed thread.
    m_threadSheet.begin(window, false, m_model->isMetric(),
                        ThreadSelectorViewController::OptionalThread(thread ? thread->embThread() : QorSoftware::Qh4::CEmbThread()),
                        [weak](const QorSoftware::Qh4::CEmbThread& chosen) {
                            const auto self = weak.lock();
                            if (!self || !self->m_model)
                                return;
                            self->m_model->setSingleThreadColor(NSQorEmbThread::fromEmbThread(chosen));
                            self->onRefreshPreview(nullptr);
                        });
}

void QCAExpressOptionsPage::showObjectEditor()
{
    auto window = pageWindow();
    if (!window || !m_model || !m_model->stitchParameters() || m_threadSheet.isOpen() || m_objectEditor || m_sheetOpen)
        return;
    m_objectEditor = Foundation::Make<QorCanObjectEditController>();
    m_objectEditor->SetDelegate(std::static_pointer_cast<QCAExpressOptionsPage>(shared_from_this()));
    // The editor takes 32 bits, so a larger size is limited, not wrapped: 3000000000 becomes
    // 2147483647.
    m_objectEditor->SetRealsize(int32_t(std::clamp<int64_t>(m_model->realSize(), INT32_MIN, INT32_MAX)));
    m_objectEditor->SetIsMetric(m_model->isMetric());
    m_objectEditor->SetWindowForSheet(window);
    std::weak_ptr<QCAExpressOptionsPage> weak = std::static_pointer_cast<QCAExpressOptionsPage>(shared_from_this());
    // The end callback clears m_objectEditor, so the member is tested again after this call before
    // its window is compared with the attached sheet.
    m_objectEditor->ShowCanObjViewsWithDidEndFunction(
        [weak](long code) {
            auto self = weak.lock();
            if (!self)
                return;
            // Moving the member out marks the editor as closed, which lets another sheet open,
            // while the local pointer keeps it alive until the callback ends. A second call finds
            // null and returns.
            const auto editor = std::move(self->m_objectEditor);
            if (!editor)
                return;
            // The sheet is taken off screen before the result is checked, so Cancel closes it too,
            // and before a refresh that may show a progress sheet.
            if (auto sheet = editor->GetWindow())
                sheet->OrderOut();
            if (code != kQorCanObjectEditOK || !editor->ResultObject() || !self->m_model)
                return;
            // The model gets a clone because the result belongs to the editor, which is released
            // when this callback ends.
            self->m_model->setStitchParameters(std::shared_ptr<ShapeListObjects::MyObject>(editor->ResultObject()->Clone()));
            self->onRefreshPreview(nullptr);
        },
        m_model->stitchParameters().get());
    // An object without a property view shows nothing: the editor is not kept waiting.
    if (m_objectEditor && window->AttachedSheet() != m_objectEditor->GetWindow())
        m_objectEditor.reset();
}

void QCAExpressOptionsPage::QorCOEControllerShowHelpWithIdentifier(QorCanObjectEditController&,
                                                                   const std::string& identifier)
{
    sendShowHelpWithIdentifier(identifier);
}
