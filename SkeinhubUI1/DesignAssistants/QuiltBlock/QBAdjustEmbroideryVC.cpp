/*
 * Builds and runs the assistant page that edits the inner embroidery's angle, margin and mirroring
 * on a shared QBModel. The layout function creates the controls and ties them by name to the
 * outlets, actions and properties listed in Describe. Angle and mirroring are bound in the layout,
 * whereas the margin is bound in initializePage, because its number format depends on the model's
 * units. While the page is active it watches the model's overlap state and enables Continue
 * accordingly. Activation and deactivation are a pair, as are initializePage and uninitializePage,
 * each undoing what the other set up.
 */
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBAdjustEmbroideryVC.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBSelectQuiltBlockVC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBShapeEditorView.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 560, kHeight = 400;
// Whole millimetres, or inches with two decimals.
constexpr int32_t kMetricMarginType = 0, kInchMarginType = 2;

// Control names, key paths and action names used here have to match the strings in Describe
// exactly, since the connection is made by name.
void BuildAdjustPage(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto owner = ctx.Owner();
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 16, 340, kHeight - 32));
    auto editor = ctx.Make<QBShapeEditorView>(Foundation::MakeRect(0, 0, 340, kHeight - 32));
    editor->SetIdentifier("ctrlPreview");
    scroll->SetDocumentView(editor);
    view->AddSubview(scroll);
    ctx.Connect("ctrlPreview", editor);
    auto label = [&](const char* text, double y) {
        view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString(text), Foundation::MakeRect(372, y + 3, 70, 20)));
    };
    // The rows are placed by lowering y: the angle at 352, the margin at 320 and the two mirror
    // switches at 290 and 260.
    double y = kHeight - 48;
    label("Angle:", y);
    auto angle = ctx.Make<AppKit::TextField>(Foundation::MakeRect(446, y, 50, 22));
    angle->SetIdentifier("ctrlAngleTF");
    view->AddSubview(angle);
    ctx.Bind(angle, "value", owner, "m_model.innerAngle");
    // The field has both a binding, which carries the value to and from the model, and an action,
    // which lets onAngleChanged correct the text afterwards.
    ctx.SetAction(angle, "onAngleChanged:", owner);
    ctx.Connect("ctrlAngleTF", angle);
    auto turn = ctx.Make<AppKit::Button>(Foundation::MakeRect(500, y - 3, 48, 28));
    turn->SetTitle("45\xC2\xB0");
    turn->SetIdentifier("angle45Btn");
    view->AddSubview(turn);
    ctx.SetAction(turn, "onAngle45Pressed:", owner);
    y -= 32;
    label("Margin:", y);
    // Field and stepper get no binding here; they are only connected as outlets, so that
    // initializePage can bind both to the margin with the right format and range.
    auto margin = ctx.Make<AppKit::TextField>(Foundation::MakeRect(446, y, 70, 22));
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(520, y, 15, 22));
    margin->SetIdentifier("ctrlOutlineMarginTF");
    view->AddSubview(margin);
    view->AddSubview(stepper);
    ctx.Connect("ctrlOutlineMarginTF", margin);
    ctx.Connect("ctrlOutlineMarginST", stepper);
    // Both switches differ only in title, identifier and model property, so one loop makes them
    // and binds each straight to the model.
    for (const auto& [title, id, key] :
         {std::tuple{"Mirror horizontally", "mirrorHorizontallyBtn", "m_model.innerMirrorHorizontally"},
          std::tuple{"Mirror vertically", "mirrorVerticallyBtn", "m_model.innerMirrorVertically"}}) {
        y -= 30;
        auto check = ctx.Make<AppKit::Button>(Foundation::MakeRect(372, y, 176, 22), AppKit::ButtonType::Switch);
        check->SetTitle(ProgramLocalizedString(title));
        check->SetIdentifier(id);
        view->AddSubview(check);
        ctx.Bind(check, "value", owner, key);
    }
    ctx.Connect("view", view);
}

} // namespace

void RegisterQBAdjustEmbroideryVCLayout()
{
    // The constructor calls this for each page object, but the layout is to be added just once per
    // process.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{"QBAdjustEmbroideryVC", BuildAdjustPage}}); });
}

void QBAdjustEmbroideryVC::Describe(Foundation::ClassBuilder<QBAdjustEmbroideryVC>& c)
{
    // Read-only, yet enough for key paths such as m_model.innerAngle, which go through this
    // property to the model.
    c.Property("m_model", [](const QBAdjustEmbroideryVC& p) { return p.model(); })
        .Outlet("ctrlOutlineMarginTF", &QBAdjustEmbroideryVC::ctrlOutlineMarginTF)
        .Outlet("ctrlOutlineMarginST", &QBAdjustEmbroideryVC::ctrlOutlineMarginST)
        .Outlet("ctrlAngleTF", &QBAdjustEmbroideryVC::ctrlAngleTF)
        .Outlet("ctrlPreview", &QBAdjustEmbroideryVC::ctrlPreview)
        .Action("onAngle45Pressed:", &QBAdjustEmbroideryVC::onAngle45Pressed)
        .Action("onAngleChanged:", &QBAdjustEmbroideryVC::onAngleChanged);
}

// Leaves the page without a model, which is why the methods below test m_model before using it.
QBAdjustEmbroideryVC::QBAdjustEmbroideryVC() : QBAdjustEmbroideryVC(nullptr) {}

// The unbinder is created here and never replaced, so uninitializePage may use it even if no
// margin was ever bound.
QBAdjustEmbroideryVC::QBAdjustEmbroideryVC(std::shared_ptr<QBModel> model)
    : m_model(std::move(model)), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterQBAdjustEmbroideryVCLayout();
}

std::string QBAdjustEmbroideryVC::title() const { return ProgramLocalizedString("Adjust Embroidery"); }

// Hands the model to the preview and binds the margin controls. It needs the outlets to be
// connected; a missing preview is skipped, and without a model the margin stays unbound.
void QBAdjustEmbroideryVC::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    QorAssistantPage::initializePage(assistant);
    if (auto editor = ctrlPreview.lock())
        editor->setModel(m_model);
    // The units are read at this moment and choose the margin's display type: 0 for metric, 2 for
    // inches.
    if (m_model)
        QorMeasurementEditHelper::SetFormatterByType(m_model->isMetric() ? kMetricMarginType : kInchMarginType,
                                                     shared_from_this(), ctrlOutlineMarginTF.lock(),
                                                     ctrlOutlineMarginST.lock(), "m_model.innerOutlineMargin",
                                                     kMinOutlineMargin, kMaxOutlineMargin, m_unbinder, true);
}

void QBAdjustEmbroideryVC::uninitializePage()
{
    // Releases the margin bindings that initializePage collected in the unbinder, before the base
    // class takes the page down.
    m_unbinder->UnbindAll();
    QorAssistantPage::uninitializePage();
}

void QBAdjustEmbroideryVC::activatePage()
{
    if (auto editor = ctrlPreview.lock())
        editor->activate();
    // Sets the button at once, so it is right even if the overlap state never changes while the
    // page is shown.
    UpdateContinueButton();
    if (!m_model)
        return;
    // The page owns the observation, so the callback holds the page weakly; a strong pointer could
    // keep the page alive through its own token.
    std::weak_ptr<QBAdjustEmbroideryVC> weak = std::static_pointer_cast<QBAdjustEmbroideryVC>(shared_from_this());
    m_overlapObservation = Foundation::Observe(m_model, "innerIntersectWithQuiltBlock", 0, [weak](const auto&) {
        if (auto self = weak.lock())
            self->UpdateContinueButton();
    });
}

void QBAdjustEmbroideryVC::closeWillBePressed()
{
    if (auto editor = ctrlPreview.lock())
        editor->endDrag();
}

void QBAdjustEmbroideryVC::deactivatePage()
{
    if (auto editor = ctrlPreview.lock())
        editor->deactivate();
    // Ends the watch begun in activatePage, so an inactive page no longer switches the Continue
    // button of whichever page is showing.
    m_overlapObservation.Cancel();
}

// Switches to the fill pattern page by its key. The result is false in either case, with or
// without an assistant, as the change of page has been made here already.
bool QBAdjustEmbroideryVC::nextPagePressed()
{
    if (auto assistant = parentAssistant())
        assistant->activatePageByKey("QBSelectFillPatternVC");
    return false;
}

// Continue needs a model whose inner outline does not overlap the block; without a model it is
// disabled. Outside an assistant there is no button to set.
void QBAdjustEmbroideryVC::UpdateContinueButton()
{
    if (auto assistant = parentAssistant())
        assistant->setButtoEnabled(QorAssistantProtocol::kContinueButton,
                                   m_model && !m_model->innerIntersectWithQuiltBlock());
}

// Only the model is written; the angle field is bound to the same value. The next step is worked
// out by the helper of the block selection page, so both pages share one rule.
void QBAdjustEmbroideryVC::onAngle45Pressed(const std::shared_ptr<Foundation::Object>&)
{
    if (m_model)
        m_model->setInnerAngle(QBSelectQuiltBlockVC::NextAngle45(m_model->innerAngle()));
}

// Puts the model's angle back into the field when the two differ. If the field reads 400 while the
// model holds 40, the field is set to 40. Equal values are left alone.
void QBAdjustEmbroideryVC::onAngleChanged(const std::shared_ptr<Foundation::Object>& sender)
{
    auto control = std::dynamic_pointer_cast<AppKit::Control>(sender);
    if (control && m_model && control->IntegerValue() != m_model->innerAngle())
        control->SetIntegerValue(m_model->innerAngle());
}
