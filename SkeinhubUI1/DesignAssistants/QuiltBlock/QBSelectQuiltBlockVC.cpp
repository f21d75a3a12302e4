/*
 * Builds and runs the assistant page on which a quilt block's shape, measure, side lengths, angle
 * and cut line are set beside a preview. The layout function creates the controls and binds them
 * by key path to m_model on the page, so many edits reach the model without passing through a
 * method here. initializePage loads the view and wires the length fields, then activatePage starts
 * the observations that keep the preview and the Done button current; deactivatePage and
 * uninitializePage undo these steps in reverse. The model's style decides whether the page
 * finishes the assistant or which page follows.
 */
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBSelectQuiltBlockVC.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBCutLineOptions.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 560, kHeight = 400;
// Indexed by shape type minus one, so the order must follow the type numbers: type 1 reads
// "Square" and type 9 "Trapezoid".
constexpr const char* kShapeTitles[] = {"Square", "Rectangle", "Diamond", "Triangle", "Isosceles Triangle",
                                        "Hexagon", "Octagon", "Parallelogram", "Trapezoid"};
// Whole millimetres, or inches with two decimals.
constexpr int32_t kMetricLengthType = 0, kInchLengthType = 2;
// Compared with the model's style to choose the last-step buttons and to answer isLastPage; styles
// 1 to 4 go on to another page in nextPagePressed.
constexpr int kStyleEndingHere = 5;

// Places the rows from the top down by lowering y, since y grows upwards in the view. The names
// passed to Connect, Bind and SetAction must match the entries in Describe, because the controls
// and the page are tied together by these strings alone.
void BuildSizePage(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto owner = ctx.Owner();
    auto shapes = ctx.Make<AppKit::Matrix>(Foundation::MakeRect(16, kHeight - 216, 170, 200), AppKit::MatrixMode::Radio);
    shapes->SetPrototype(Foundation::Make<AppKit::ButtonCell>("", AppKit::ButtonType::Radio));
    shapes->RenewRows(QuiltBlockShape::kLastType, 1);
    shapes->SetCellSize({170, 20});
    // Types count from 1 and cells from 0, hence t - 1. The tag carries the type itself, so the
    // selectedTag binding below can store it in the model without any conversion.
    for (unsigned t = QuiltBlockShape::kFirstType; t <= QuiltBlockShape::kLastType; ++t) {
        auto& cell = shapes->Cells()[t - 1];
        cell->SetTag(t);
        cell->SetTitle(ProgramLocalizedString(kShapeTitles[t - 1]));
    }
    shapes->SetIdentifier("ctrlShapes");
    view->AddSubview(shapes);
    ctx.Bind(shapes, "selectedTag", owner, "m_model.quiltBlockShape.type");
    // onShapeChanged reads the type from the model and not from the matrix, so it counts on the
    // binding above having stored the new tag.
    ctx.SetAction(shapes, "onShapeChanged:", owner);

    shapes->SizeToCells();
    auto picture = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(196, kHeight - 84, 64, 64));
    picture->SetIdentifier("ctrlShapePicture");
    view->AddSubview(picture);
    ctx.Connect("ctrlShapePicture", picture);
    double y = kHeight - 250;
    auto label = [&](const char* text, double atY) {
        view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString(text), Foundation::MakeRect(16, atY + 3, 70, 20)));
    };
    label("Measure:", y);
    auto sub = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(90, y, 180, 24));
    sub->SetIdentifier("ctrlSubTypes");
    view->AddSubview(sub);
    ctx.Connect("ctrlSubTypes", sub);
    ctx.Bind(sub, "selectedTag", owner, "m_model.quiltBlockShape.subType");
    ctx.SetAction(sub, "onSubTypeChanged:", owner);
    // The letter yields the outlet names, "A" giving ctrlSizeATF and ctrlSizeAST. With the pop-up
    // at y 150 the two rows land at 120 and 90. Their values are not bound here, because the
    // number format depends on the model's unit; initializePage does that.
    for (const char* letter : {"A", "B"}) {
        y -= 30;
        label((std::string(letter) + ":").c_str(), y);
        auto tf = ctx.Make<AppKit::TextField>(Foundation::MakeRect(90, y, 90, 22));
        auto st = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(184, y, 15, 22));
        const std::string field = std::string("ctrlSize") + letter + "TF", stepper = std::string("ctrlSize") + letter + "ST";
        tf->SetIdentifier(field);
        view->AddSubview(tf);
        view->AddSubview(st);
        ctx.Connect(field, tf);
        ctx.Connect(stepper, st);
        // Length B does not apply to each combination of shape and measure, so its two controls
        // follow the model's flag, while those for A have no such binding.
        if (*letter == 'B') {
            ctx.Bind(tf, "enabled", owner, "m_model.quiltBlockShape.isLengthBAvailable");
            ctx.Bind(st, "enabled", owner, "m_model.quiltBlockShape.isLengthBAvailable");
        }
    }
    y -= 30;
    label("Angle:", y);
    auto angle = ctx.Make<AppKit::TextField>(Foundation::MakeRect(90, y, 60, 22));
    angle->SetIdentifier("ctrlAngleTF");
    view->AddSubview(angle);
    ctx.Bind(angle, "value", owner, "m_model.quiltBlockShape.angle");
    ctx.SetAction(angle, "onAngleChanged:", owner);
    ctx.Connect("ctrlAngleTF", angle);
    auto turn = ctx.Make<AppKit::Button>(Foundation::MakeRect(156, y - 3, 60, 28));
    turn->SetTitle("45\xC2\xB0");
    turn->SetIdentifier("angle45Btn");
    view->AddSubview(turn);
    ctx.SetAction(turn, "onAngle45Pressed:", owner);
    y -= 34;
    auto cutLine = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, y, 120, 22), AppKit::ButtonType::Switch);
    cutLine->SetTitle(ProgramLocalizedString("Cut line"));
    cutLine->SetIdentifier("includeCutLineBtn");
    view->AddSubview(cutLine);
    ctx.Bind(cutLine, "value", owner, "m_model.includeCutLine");
    auto options = ctx.Make<AppKit::Button>(Foundation::MakeRect(140, y - 3, 130, 28));
    options->SetTitle(ProgramLocalizedString("Options..."));
    options->SetIdentifier("cutLineOptionsBtn");
    view->AddSubview(options);
    ctx.SetAction(options, "onCutLineOptionsPressed:", owner);

    auto preview = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(288, 16, kWidth - 304, kHeight - 32));
    preview->SetIdentifier("ctrlPreview");
    preview->SetImageScaling(AppKit::ImageScaling::ProportionallyUpOrDown);
    view->AddSubview(preview);
    ctx.Connect("ctrlPreview", preview);
    ctx.Connect("view", view);
}

} // namespace

void RegisterQBSelectQuiltBlockVCLayout()
{
    // The constructor calls this for each page made, so the flag keeps the layout from being added
    // again, also when pages are made on different threads.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{"QBSelectQuiltBlockVC", BuildSizePage}}); });
}

// Publishes the names that BuildSizePage refers to: "m_model" starts the binding paths, the
// outlets receive the connected controls and the actions are called by them. A renamed entry needs
// the same change in the layout strings.
void QBSelectQuiltBlockVC::Describe(Foundation::ClassBuilder<QBSelectQuiltBlockVC>& c)
{
    c.Property("m_model", [](const QBSelectQuiltBlockVC& p) { return p.model(); })
        .Outlet("ctrlSubTypes", &QBSelectQuiltBlockVC::ctrlSubTypes)
        .Outlet("ctrlSizeATF", &QBSelectQuiltBlockVC::ctrlSizeATF)
        .Outlet("ctrlSizeAST", &QBSelectQuiltBlockVC::ctrlSizeAST)
        .Outlet("ctrlSizeBTF", &QBSelectQuiltBlockVC::ctrlSizeBTF)
        .Outlet("ctrlSizeBST", &QBSelectQuiltBlockVC::ctrlSizeBST)
        .Outlet("ctrlAngleTF", &QBSelectQuiltBlockVC::ctrlAngleTF)
        .Outlet("ctrlPreview", &QBSelectQuiltBlockVC::ctrlPreview)
        .Outlet("ctrlShapePicture", &QBSelectQuiltBlockVC::ctrlShapePicture)
        .Action("onShapeChanged:", &QBSelectQuiltBlockVC::onShapeChanged)
        .Action("onSubTypeChanged:", &QBSelectQuiltBlockVC::onSubTypeChanged)
        .Action("onAngle45Pressed:", &QBSelectQuiltBlockVC::onAngle45Pressed)
        .Action("onAngleChanged:", &QBSelectQuiltBlockVC::onAngleChanged)
        .Action("onCutLineOptionsPressed:", &QBSelectQuiltBlockVC::onCutLineOptionsPressed);
}

QBSelectQuiltBlockVC::QBSelectQuiltBlockVC() : QBSelectQuiltBlockVC(nullptr) {}

// The model may be null, as it is from the default constructor, so methods must test it before
// use. Registering the layout here makes it known before initializePage asks for the view.
QBSelectQuiltBlockVC::QBSelectQuiltBlockVC(std::shared_ptr<QBModel> model)
    : m_model(std::move(model)), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterQBSelectQuiltBlockVCLayout();
}

std::string QBSelectQuiltBlockVC::title() const { return ProgramLocalizedString("Select Size"); }

void QBSelectQuiltBlockVC::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    // Loads the view first: the outlets locked below are weak pointers filled by the layout, and
    // without a view they would give null controls.
    GetView();
    if (m_model) {
        const int32_t type = m_model->isMetric() ? kMetricLengthType : kInchLengthType;
        auto self = shared_from_this();
        // The value and its two limits are passed as key paths, so the field and stepper work on
        // the model's own numbers. Both calls share m_unbinder, which lets uninitializePage
        // release them together.
        QorMeasurementEditHelper::SetFormatterByType(type, self, ctrlSizeATF.lock(), ctrlSizeAST.lock(),
                                                     "m_model.quiltBlockShape.lengthA",
                                                     "m_model.quiltBlockShape.minLengthA",
                                                     "m_model.quiltBlockShape.maxLengthA", m_unbinder, true);
        QorMeasurementEditHelper::SetFormatterByType(type, self, ctrlSizeBTF.lock(), ctrlSizeBST.lock(),
                                                     "m_model.quiltBlockShape.lengthB",
                                                     "m_model.quiltBlockShape.minLengthB",
                                                     "m_model.quiltBlockShape.maxLengthB", m_unbinder, true);
    }
    QorAssistantPage::initializePage(assistant);
    // No control has sent its action yet, so the call is made by hand to fill the measure list and
    // show the picture of the present shape.
    onShapeChanged(shared_from_this());
}

void QBSelectQuiltBlockVC::uninitializePage()
{
    // Drops the length bindings made in initializePage before the base class ends the page, so
    // that a later initializePage can bind the fields afresh.
    m_unbinder->UnbindAll();
    QorAssistantPage::uninitializePage();
}

void QBSelectQuiltBlockVC::activatePage()
{
    if (auto assistant = parentAssistant())
        assistant->setButtonSet(m_model && m_model->style() == kStyleEndingHere ? QorAssistantProtocol::kLastStepButtonSet
                                                                                : 0);
    // Shows the image the model holds now instead of waiting for the observation to report a new
    // one. Without a model this clears the view.
    ShowPreview();
    if (!m_model)
        return;
    // The observation tokens are members of this page. Handlers that held a strong pointer to it
    // could keep the page alive through its own members, so they lock a weak one and do nothing
    // once the page is gone.
    std::weak_ptr<QBSelectQuiltBlockVC> weak = std::static_pointer_cast<QBSelectQuiltBlockVC>(shared_from_this());
    m_previewObservation = Foundation::Observe(m_model->quiltBlockShape(), "previewImage", 0, [weak](const auto&) {
        if (auto self = weak.lock())
            self->ShowPreview();
    });
    m_failedObservation = Foundation::Observe(m_model, "quiltBlockGenerationFailed", 0, [weak](const auto&) {
        if (auto self = weak.lock())
            self->UpdateDoneButton();
    });
    UpdateDoneButton();
}

// Stops the two observations alone. The length bindings belong to initializePage and last until
// uninitializePage, so the page can be activated again without binding anew.
void QBSelectQuiltBlockVC::deactivatePage()
{
    m_previewObservation.Cancel();
    m_failedObservation.Cancel();
}

void QBSelectQuiltBlockVC::ShowPreview()
{
    if (auto view = ctrlPreview.lock())
        view->SetImage(m_model ? m_model->quiltBlockShape()->previewImage() : nullptr);
}

// isLastPage is false for a null model, and the unchecked use of m_model below relies on that. On
// other styles the Continue button is left as it is.
void QBSelectQuiltBlockVC::UpdateDoneButton()
{
    // A block whose generation failed is never handed over as finished.
    if (!isLastPage())
        return;
    if (auto assistant = parentAssistant())
        assistant->setButtoEnabled(QorAssistantProtocol::kContinueButton, !m_model->quiltBlockGenerationFailed());
}

bool QBSelectQuiltBlockVC::isLastPage() const { return m_model && m_model->style() == kStyleEndingHere; }

// Chooses the following page from the style: 2 and 3 lead to the inner shape, 4 to the fill
// pattern and 1 to loading an embroidery. The switch is made here by key, and the result is false
// on every path. Style 5 has no branch because it ends on this page.
bool QBSelectQuiltBlockVC::nextPagePressed()
{
    auto assistant = parentAssistant();
    if (!m_model || !assistant)
        return false;
    const int style = m_model->style();
    if (style == 2 || style == 3)
        assistant->activatePageByKey("QBSelectShapeVC");
    else if (style == 4)
        assistant->activatePageByKey("QBSelectFillPatternVC");
    else if (style == 1)
        assistant->activatePageByKey("QBLoadEmbroideryVC");
    return false;
}

bool QBSelectQuiltBlockVC::finishAssistantPressed()
{
    // Generating once here tells whether the block can be made at all: a failed block
    // keeps the assistant open with Done disabled.
    if (!m_model || m_model->createQuiltBlock().empty()) {
        // Reads the failure flag again, as the attempt just made may have changed it. The call is
        // harmless for a null model, which also takes this branch.
        UpdateDoneButton();
        return false;
    }
    return true;
}

void QBSelectQuiltBlockVC::onShapeChanged(const std::shared_ptr<Foundation::Object>&)
{
    auto popup = ctrlSubTypes.lock();
    if (!popup || !m_model)
        return;
    const auto& shape = m_model->quiltBlockShape();
    // The measures on offer depend on the shape, so the list is rebuilt from nothing. Each item's
    // tag is its sub-type, the number that the selectedTag binding exchanges with the model. The
    // selection must follow the filling, since an item has to exist before its tag can be
    // selected.
    popup->RemoveAllItems();
    for (const int t : shape->availableSubTypes())
        popup->AddItemWithTitle(shape->titleForSubType(t))->SetTag(t);
    popup->SelectItemWithTag(shape->subType());
    if (auto picture = ctrlShapePicture.lock())
        picture->SetImage(SkeinhubUI1Locator::ImageForResource(ShapePictureName(shape->type()), "png"));
}

std::string QBSelectQuiltBlockVC::ShapePictureName(unsigned type)
{
    return type >= QuiltBlockShape::kFirstType && type <= QuiltBlockShape::kLastType
               ? "QuiltBlockShape_" + std::to_string(type)
               : std::string();
}

// Integer division drops the started step: 50 gives 50 / 45 * 45 + 45 = 90, and exactly 90 moves
// on to 135. No wrap is made here, so 315 passes 360 to setAngle.
void QBSelectQuiltBlockVC::onAngle45Pressed(const std::shared_ptr<Foundation::Object>&)
{
    if (m_model)
        m_model->quiltBlockShape()->setAngle(NextAngle45(m_model->quiltBlockShape()->angle()));
}

// Writes the model's angle back to the field when the two differ, so that the field shows the
// value the model kept, not the one typed. Equal values leave the control untouched.
void QBSelectQuiltBlockVC::onAngleChanged(const std::shared_ptr<Foundation::Object>& sender)
{
    auto control = std::dynamic_pointer_cast<AppKit::Control>(sender);
    if (!control || !m_model)
        return;
    const int64_t angle = m_model->quiltBlockShape()->angle();
    if (control->IntegerValue() != angle)
        control->SetIntegerValue(angle);
}

void QBSelectQuiltBlockVC::onCutLineOptionsPressed(const std::shared_ptr<Foundation::Object>&)
{
    // A sheet needs a window to hang from. Testing IsViewLoaded first keeps this from loading the
    // view just to find that it has none.
    auto window = IsViewLoaded() ? GetView()->GetWindow() : nullptr;
    if (!window || !m_model)
        return;
    // The dialog receives plain values instead of the model, so nothing changes in the model until
    // cutLineOptionsDidEnd takes the result over.
    auto dialog = Foundation::Make<QBCutLineOptions>(m_model->cutLineMargin(), m_model->cutLineStitchLength(),
                                                     m_model->isMetric());
    m_cutLineOptions = dialog;
    std::weak_ptr<QBSelectQuiltBlockVC> weak = std::static_pointer_cast<QBSelectQuiltBlockVC>(shared_from_this());
    // The handler owns the dialog, which therefore lives until the sheet reports its end, but it
    // holds the page weakly. If the page has gone by then, the result is dropped.
    window->BeginSheet(dialog->GetWindow(), [weak, dialog](long code) {
        if (auto self = weak.lock())
            self->cutLineOptionsDidEnd(dialog, code);
    });
}

void QBSelectQuiltBlockVC::cutLineOptionsDidEnd(const std::shared_ptr<QBCutLineOptions>& dialog, long returnCode)
{
    // Clears the member that marks the dialog as shown. The dialog parameter still holds a
    // reference, so its values can be read further down.
    m_cutLineOptions.reset();
    if (!dialog)
        return;
    if (auto w = dialog->GetWindow())
        w->OrderOut();
    // The window is taken off the screen for any return code, but only code 1 stores the margin
    // and stitch length; other codes leave the model as it was.
    if (returnCode != 1 || !m_model)
        return;
    m_model->setCutLineMargin(dialog->margin());
    m_model->setCutLineStitchLength(dialog->stitchLength());
}
