/*
 * Builds and runs the page on which an inner shape is picked from a gallery, then sized, turned
 * and moved in an editor view. The size, proportion and angle controls are bound by key path to
 * m_model on the page. A gallery choice instead arrives through an observation that calls
 * shapeChanged, which offers it to the model and then shows the shape the model kept. The size
 * bindings last from initializePage to uninitializePage, the observations from activatePage to
 * deactivatePage.
 */
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBSelectShapeVC.h"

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
#include "SkeinhubUI1/ObjectViews/OtherUI/QORShapePopover.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 560, kHeight = 400;
// Millimetres with one decimal, or inches with three.
constexpr int32_t kMetricSizeType = 1, kInchSizeType = 3;

void BuildShapePage(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto owner = ctx.Owner();
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 16, 340, kHeight - 32));
    // The editor starts as large as its scroll view. Its document size is set from the block's
    // outline once activatePage activates it.
    auto editor = ctx.Make<QBShapeEditorView>(Foundation::MakeRect(0, 0, 340, kHeight - 32));
    editor->SetIdentifier("ctrlPreview");
    scroll->SetDocumentView(editor);
    view->AddSubview(scroll);
    ctx.Connect("ctrlPreview", editor);
    auto label = [&](const char* text, double y) {
        view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString(text), Foundation::MakeRect(372, y + 3, 70, 20)));
    };
    double y = kHeight - 56;
    label("Shape:", y + 8);
    auto shapeBtn = ctx.Make<AppKit::Button>(Foundation::MakeRect(446, y, 102, 40));
    shapeBtn->SetIdentifier("ctrlShapeBtn");
    shapeBtn->SetImagePosition(AppKit::ImagePosition::ImageLeft);
    view->AddSubview(shapeBtn);
    ctx.SetAction(shapeBtn, "onShapeBtnPressed:", owner);
    ctx.Connect("ctrlShapeBtn", shapeBtn);
    // One word serves as label and as part of the outlet names, "Width" giving ctrlWidthTF and
    // ctrlWidthST. The rows land at y 312 and 280, and their values are bound in initializePage,
    // when the unit is known.
    for (const char* side : {"Width", "Height"}) {
        y -= 32;
        label((std::string(side) + ":").c_str(), y);
        auto tf = ctx.Make<AppKit::TextField>(Foundation::MakeRect(446, y, 80, 22));
        auto st = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(530, y, 15, 22));
        const std::string field = std::string("ctrl") + side + "TF", stepper = std::string("ctrl") + side + "ST";
        tf->SetIdentifier(field);
        view->AddSubview(tf);
        view->AddSubview(st);
        ctx.Connect(field, tf);
        ctx.Connect(stepper, st);
    }
    y -= 30;
    auto proportional = ctx.Make<AppKit::Button>(Foundation::MakeRect(372, y, 176, 22), AppKit::ButtonType::Switch);
    proportional->SetTitle(ProgramLocalizedString("Proportional size"));
    proportional->SetIdentifier("proportionalSizeBtn");
    view->AddSubview(proportional);
    ctx.Bind(proportional, "value", owner, "m_model.innerShapeProportionalSize");
    y -= 32;
    label("Angle:", y);
    auto angle = ctx.Make<AppKit::TextField>(Foundation::MakeRect(446, y, 50, 22));
    angle->SetIdentifier("ctrlAngleTF");
    view->AddSubview(angle);
    ctx.Bind(angle, "value", owner, "m_model.innerAngle");
    ctx.SetAction(angle, "onAngleChanged:", owner);
    ctx.Connect("ctrlAngleTF", angle);
    auto turn = ctx.Make<AppKit::Button>(Foundation::MakeRect(500, y - 3, 48, 28));
    turn->SetTitle("45\xC2\xB0");
    turn->SetIdentifier("angle45Btn");
    view->AddSubview(turn);
    ctx.SetAction(turn, "onAngle45Pressed:", owner);
    ctx.Connect("view", view);
}

} // namespace

void RegisterQBSelectShapeVCLayout()
{
    // Each constructed page asks for registration, and the flag lets just the first request add
    // the layout.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{"QBSelectShapeVC", BuildShapePage}}); });
}

// The strings here are the ones BuildShapePage uses for its bindings, outlets and actions, so both
// places must change together.
void QBSelectShapeVC::Describe(Foundation::ClassBuilder<QBSelectShapeVC>& c)
{
    c.Property("m_model", [](const QBSelectShapeVC& p) { return p.model(); })
        .Outlet("ctrlShapeBtn", &QBSelectShapeVC::ctrlShapeBtn)
        .Outlet("ctrlAngleTF", &QBSelectShapeVC::ctrlAngleTF)
        .Outlet("ctrlWidthTF", &QBSelectShapeVC::ctrlWidthTF)
        .Outlet("ctrlWidthST", &QBSelectShapeVC::ctrlWidthST)
        .Outlet("ctrlHeightTF", &QBSelectShapeVC::ctrlHeightTF)
        .Outlet("ctrlHeightST", &QBSelectShapeVC::ctrlHeightST)
        .Outlet("ctrlPreview", &QBSelectShapeVC::ctrlPreview)
        .Action("onShapeBtnPressed:", &QBSelectShapeVC::onShapeBtnPressed)
        .Action("onAngle45Pressed:", &QBSelectShapeVC::onAngle45Pressed)
        .Action("onAngleChanged:", &QBSelectShapeVC::onAngleChanged);
}

QBSelectShapeVC::QBSelectShapeVC() : QBSelectShapeVC(nullptr) {}

QBSelectShapeVC::QBSelectShapeVC(std::shared_ptr<QBModel> model)
    : m_model(std::move(model)), m_popover(Foundation::Make<QORShapePopover>()),
      m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    // The gallery is created with the page and never replaced, so the methods use it without a
    // null test. It starts on shape 0, which also gives a page without a model a valid choice.
    m_popover->setSelectedShape(0, false);
    RegisterQBSelectShapeVCLayout();
}

QBSelectShapeVC::~QBSelectShapeVC()
{
    // Cancelled before the gallery closes, so that closing it cannot send a notice to a page that
    // is being destroyed.
    m_shapeObservation.Cancel();
    m_popover->close();
}

std::string QBSelectShapeVC::title() const { return ProgramLocalizedString("Select Shape"); }

void QBSelectShapeVC::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    QorAssistantPage::initializePage(assistant);
    // The editor is given the model even when it is null, before the early return, so it never
    // keeps a different model from the page.
    if (auto editor = ctrlPreview.lock())
        editor->setModel(m_model);
    if (!m_model)
        return;
    // Must come before shapeChanged, which copies the gallery's choice into the model. In the
    // other order, the gallery's starting shape 0 would replace the shape already stored in the
    // model.
    m_popover->setSelectedShape(int(m_model->innerShapeIndex()), false);
    shapeChanged();
    const int32_t type = m_model->isMetric() ? kMetricSizeType : kInchSizeType;
    auto self = shared_from_this();
    // Width and height are bound to the model together with their limits, all as key paths. The
    // shared m_unbinder collects both sets for uninitializePage.
    QorMeasurementEditHelper::SetFormatterByType(type, self, ctrlWidthTF.lock(), ctrlWidthST.lock(),
                                                 "m_model.innerShapeWidth", "m_model.innerShapeWidthMin",
                                                 "m_model.innerShapeWidthMax", m_unbinder, true);
    QorMeasurementEditHelper::SetFormatterByType(type, self, ctrlHeightTF.lock(), ctrlHeightST.lock(),
                                                 "m_model.innerShapeHeight", "m_model.innerShapeHeightMin",
                                                 "m_model.innerShapeHeightMax", m_unbinder, true);
}

void QBSelectShapeVC::uninitializePage()
{
    m_unbinder->UnbindAll();
    QorAssistantPage::uninitializePage();
}

void QBSelectShapeVC::activatePage()
{
    // Activating makes the editor read the block's outline again, which may have changed on the
    // size page since the last visit.
    if (auto editor = ctrlPreview.lock())
        editor->activate();
    // Called before the test for a model, so that a page without one still has its Continue button
    // disabled.
    UpdateContinueButton();
    if (!m_model)
        return;
    // The handlers lock a weak pointer because the page owns their tokens; a strong one could keep
    // the page from ever being released.
    std::weak_ptr<QBSelectShapeVC> weak = std::static_pointer_cast<QBSelectShapeVC>(shared_from_this());
    m_shapeObservation = Foundation::Observe(m_popover, "selectedShape", 0, [weak](const auto&) {
        auto self = weak.lock();
        if (!self)
            return;
        // A pick in the grid closes the gallery; the first notice comes from its opening.
        if (!self->m_popover->isStillShowing())
            self->m_popover->close();
        self->shapeChanged();
    });
    m_overlapObservation = Foundation::Observe(m_model, "innerIntersectWithQuiltBlock", 0, [weak](const auto&) {
        if (auto self = weak.lock())
            self->UpdateContinueButton();
    });
}

void QBSelectShapeVC::closeWillBePressed()
{
    if (auto editor = ctrlPreview.lock())
        editor->endDrag();
}

void QBSelectShapeVC::deactivatePage()
{
    // Deactivating the editor also ends a drag in progress. The observations are cancelled before
    // the gallery is closed, so that closing cannot run shapeChanged on a page being left.
    if (auto editor = ctrlPreview.lock())
        editor->deactivate();
    m_shapeObservation.Cancel();
    m_overlapObservation.Cancel();
    m_popover->close();
}

bool QBSelectShapeVC::previousPagePressed()
{
    // The page change is made here by key. The result is false with or without an assistant.
    if (auto assistant = parentAssistant())
        assistant->activatePageByKey("QBSelectQuiltBlockVC");
    return false;
}

void QBSelectShapeVC::UpdateContinueButton()
{
    if (auto assistant = parentAssistant())
        assistant->setButtoEnabled(QorAssistantProtocol::kContinueButton,
                                   m_model && !m_model->innerIntersectWithQuiltBlock());
}

// Moves the gallery's choice into the model, then brings gallery and button into line with what
// the model holds. A negative index is not passed on, but it differs from the model's index and is
// replaced by it below. The comparison uses int64_t because comparing int with unsigned would turn
// -1 into a huge positive number.
void QBSelectShapeVC::shapeChanged()
{
    int index = m_popover->selectedShape();
    if (m_model && index >= 0)
        m_model->setInnerShapeIndex(unsigned(index));
    // The model refuses shapes it cannot scale: the gallery and the button show the one kept.
    if (m_model && int64_t(m_model->innerShapeIndex()) != index) {
        index = int(m_model->innerShapeIndex());
        // From here on gallery and model agree, so another pass through this method would skip
        // this correction.
        m_popover->setSelectedShape(index, false);
    }
    auto button = ctrlShapeBtn.lock();
    if (!button)
        return;
    // Shapes are numbered from 0 inside and from 1 on the button, so index 0 is shown as "1".
    button->SetTitle(std::to_string(index + 1));
    const auto size = button->Frame().size;
    // The picture takes half the width, leaving room for the number, and the height less 2. For
    // the 102 by 40 button of the layout that is 51 by 38.
    button->SetImage(m_popover->selectedShapeImageForWidth(float(size.width / 2), float(size.height - 2)));
}

void QBSelectShapeVC::onShapeBtnPressed(const std::shared_ptr<Foundation::Object>&)
{
    // The gallery is attached to the button, so it is opened only while the button is in a window.
    if (auto button = ctrlShapeBtn.lock(); button && button->GetWindow())
        m_popover->showPopoverByView(button);
}

void QBSelectShapeVC::onAngle45Pressed(const std::shared_ptr<Foundation::Object>&)
{
    // Shares the step rule of the size page: an inner angle of 100 goes to 135, and 135 to 180.
    if (m_model)
        m_model->setInnerAngle(QBSelectQuiltBlockVC::NextAngle45(m_model->innerAngle()));
}

// Puts the model's angle back into the field when it differs from the number shown there.
void QBSelectShapeVC::onAngleChanged(const std::shared_ptr<Foundation::Object>& sender)
{
    auto control = std::dynamic_pointer_cast<AppKit::Control>(sender);
    if (control && m_model && control->IntegerValue() != m_model->innerAngle())
        control->SetIntegerValue(m_model->innerAngle());
}
