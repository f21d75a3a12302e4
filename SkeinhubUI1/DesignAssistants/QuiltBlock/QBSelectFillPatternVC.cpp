/*
 * Builds the fill pattern page in code and keeps its controls, the preview and the Done button in
 * step with the quilt block model. The radio buttons and the pop-ups both end in the model's fill
 * type; their shared action then derives the family flags from the model again and refreshes the
 * picture. Between activation and deactivation the page also observes the model's picture and
 * failure flag. Fill properties are edited in a sheet whose result is copied back into the model
 * when it ends with OK.
 */
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBSelectFillPatternVC.h"

#include "CanFileManager/MyObject.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 560, kHeight = 400;

// One entry of a family's pop-up: the fill type becomes the menu item's tag, and the title is the
// key for the localized text.
struct Variant {
    int fillType;
    const char* title;
};

void BuildFillPage(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto owner = ctx.Owner();
    constexpr const char* kFamilyTitles[] = {"Stipple", "Parallel", "Crosshatch", "Motif", "Echo", "Contour", "Shape"};
    constexpr int kFamilies = int(std::size(kFamilyTitles));
    // Heights count from the bottom: seven rows of 22 start at 400 - 16 - 154 = 230 and end 16
    // below the top edge.
    auto families = ctx.Make<AppKit::Matrix>(Foundation::MakeRect(16, kHeight - 16 - kFamilies * 22, 110, kFamilies * 22),
                                             AppKit::MatrixMode::Radio);
    families->SetPrototype(Foundation::Make<AppKit::ButtonCell>("", AppKit::ButtonType::Radio));
    families->RenewRows(kFamilies, 1);
    families->SetCellSize({110, 22});
    for (int f = 0; f < kFamilies; ++f) {
        auto& cell = families->Cells()[std::size_t(f)];
        // Tags start at 1 to match the Family values, where 0 means no family. The titles must
        // therefore keep the order of that enum.
        cell->SetTag(f + 1);
        cell->SetTitle(ProgramLocalizedString(kFamilyTitles[f]));
    }
    families->SetIdentifier("ctrlFamilies");
    view->AddSubview(families);
    // The binding goes through setFillFamily, which changes the model; the action makes the page
    // read the model again.
    ctx.Bind(families, "selectedTag", owner, "fillFamily");
    ctx.SetAction(families, "onFillTypeChanged:", owner);

    // The families with several variants choose them beside their radio button.
    const struct {
        const char* id;
        const char* flag;
        // Zero-based row of the family's radio button. Row 1 puts the pop-up at 400 - 16 - 44 =
        // 340, level with the second button.
        int row;
        std::vector<Variant> variants;
    } choices[] = {
        {"ctrlParallelTypes", "isParallelSelected", 1, {{2, "90\xC2\xB0"}, {3, "0\xC2\xB0"}, {4, "45\xC2\xB0"}, {5, "135\xC2\xB0"}}},
        {"ctrlCrosshatchTypes",
         "isCrosshatchSelected",
         2,
         {{6, "45\xC2\xB0 / 135\xC2\xB0"}, {7, "60\xC2\xB0 / 120\xC2\xB0"}, {8, "0\xC2\xB0 / 90\xC2\xB0"}, {14, "Curved"}}},
        {"ctrlShapeTypes", "isShapeSelected", 6, {{12, "Shape 1"}, {13, "Shape 2"}}},
    };
    for (const auto& c : choices) {
        auto popup = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(130, kHeight - 16 - (c.row + 1) * 22, 110, 22));
        for (const auto& v : c.variants)
            popup->AddItemWithTitle(ProgramLocalizedString(v.title))->SetTag(v.fillType);
        popup->SetIdentifier(c.id);
        view->AddSubview(popup);
        // All three pop-ups share the model's fill type, and the enabled binding leaves just the
        // one of the chosen family usable. Choosing the tag 4 stores fill type 4 directly.
        ctx.Bind(popup, "selectedTag", owner, "m_model.fillType");
        ctx.Bind(popup, "enabled", owner, c.flag);
        ctx.SetAction(popup, "onFillTypeChanged:", owner);
    }
    auto options = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, kHeight - 56 - kFamilies * 22, 160, 28));
    options->SetTitle(ProgramLocalizedString("Fill Options..."));
    options->SetIdentifier("fillOptionsBtn");
    view->AddSubview(options);
    ctx.SetAction(options, "onFillOptionsPressed:", owner);

    constexpr double previewX = 252;
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(previewX, 72, kWidth - previewX - 16, kHeight - 88));
    // The photo view starts at the size of its scroll view, 292 by 312.
    auto preview = ctx.Make<QorViewPhoto>(Foundation::MakeRect(0, 0, kWidth - previewX - 16, kHeight - 88));
    preview->SetIdentifier("ctrlPreview");
    scroll->SetDocumentView(preview);
    view->AddSubview(scroll);
    ctx.Connect("ctrlPreview", preview);
    const struct {
        const char* title;
        const char* keyPath;
        const char* tooltipPath;
        double x, y;
    } texts[] = {{"Width:", "m_model.quiltBlockDesignWidthStr", "m_model.quiltBlockDesignWidthTooltip", previewX, 40},
                 {"Height:", "m_model.quiltBlockDesignHeightStr", "m_model.quiltBlockDesignHeightTooltip", previewX + 150, 40},
                 {"Stitches:", "m_model.quiltBlockStitchCount", nullptr, previewX, 14},
                 {"Colors:", "m_model.quiltBlockColorCount", nullptr, previewX + 150, 14}};
    for (const auto& t : texts) {
        view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString(t.title), Foundation::MakeRect(t.x, t.y, 60, 20)));
        auto value = AppKit::TextField::Label("", Foundation::MakeRect(t.x + 62, t.y, 80, 20));
        // Skips the eight characters of "m_model.", leaving the bare property name as identifier.
        // Every path in the table needs that prefix.
        value->SetIdentifier(t.keyPath + 8);
        view->AddSubview(value);
        ctx.Bind(value, "value", owner, t.keyPath);
        // The two counts have no second unit and so no tooltip.
        if (t.tooltipPath)
            ctx.Bind(value, "toolTip", owner, t.tooltipPath);
    }
    ctx.Connect("view", view);
}

} // namespace

void RegisterQBSelectFillPatternVCLayout()
{
    // Every constructor call comes through here, but the layout is added to the shared table only
    // once.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{"QBSelectFillPatternVC", BuildFillPage}}); });
}

void QBSelectFillPatternVC::Describe(Foundation::ClassBuilder<QBSelectFillPatternVC>& c)
{
    // These names are the strings used by the layout's bindings, outlets and actions, so a rename
    // has to be made in both places. The flags have no setter here: they change only through
    // SetFamilyFlags.
    c.Property("m_model", [](const QBSelectFillPatternVC& p) { return p.model(); })
        .Property("fillFamily", &QBSelectFillPatternVC::fillFamily, &QBSelectFillPatternVC::setFillFamily)
        .Property("isStippleSelected", &QBSelectFillPatternVC::isStippleSelected)
        .Property("isParallelSelected", &QBSelectFillPatternVC::isParallelSelected)
        .Property("isCrosshatchSelected", &QBSelectFillPatternVC::isCrosshatchSelected)
        .Property("isMotifSelected", &QBSelectFillPatternVC::isMotifSelected)
        .Property("isEchoSelected", &QBSelectFillPatternVC::isEchoSelected)
        .Property("isContourSelected", &QBSelectFillPatternVC::isContourSelected)
        .Property("isShapeSelected", &QBSelectFillPatternVC::isShapeSelected)
        .Outlet("ctrlPreview", &QBSelectFillPatternVC::ctrlPreview)
        .Action("onFillTypeChanged:", &QBSelectFillPatternVC::onFillTypeChanged)
        .Action("onFillOptionsPressed:", &QBSelectFillPatternVC::onFillOptionsPressed);
}

QBSelectFillPatternVC::QBSelectFillPatternVC() : QBSelectFillPatternVC(nullptr) {}

// The model may be null; the methods that use it test for that. The layout is registered here so
// that it is known before the view is loaded.
QBSelectFillPatternVC::QBSelectFillPatternVC(std::shared_ptr<QBModel> model) : m_model(std::move(model))
{
    RegisterQBSelectFillPatternVCLayout();
}

// The numbers of a family need not be consecutive: 14 belongs with 6 to 8. A new fill type needs a
// case here and a matching kLastFillType, or the search in FirstFillTypeOfFamily misses it.
QBSelectFillPatternVC::Family QBSelectFillPatternVC::FamilyOfFillType(int fillType)
{
    switch (fillType) {
    case 1: return kStipple;
    case 2: case 3: case 4: case 5: return kParallel;
    case 6: case 7: case 8: case 14: return kCrosshatch;
    case 9: return kMotif;
    case 10: return kEcho;
    case 11: return kContour;
    case 12: case 13: return kShape;
    default: return kNoFamily;
    }
}

// Searches upwards, so the lowest number wins: kCrosshatch gives 6, not 14. Since each type from 1
// to 14 has a family, kNoFamily gives 0, as does an unknown number.
int QBSelectFillPatternVC::FirstFillTypeOfFamily(int family)
{
    for (int t = kFirstFillType; t <= kLastFillType; ++t)
        if (FamilyOfFillType(t) == family)
            return t;
    return 0;
}

std::string QBSelectFillPatternVC::title() const { return ProgramLocalizedString("Select Fill Pattern"); }

void QBSelectFillPatternVC::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    QorAssistantPage::initializePage(assistant);
    if (auto v = ctrlPreview.lock()) {
        v->hasStitch = true;
        v->isPreview = true;
    }
}

void QBSelectFillPatternVC::activatePage()
{
    // Brings flags, picture and button up to date before the observers exist; they report only
    // later changes.
    onFillTypeChanged(shared_from_this());
    if (!m_model)
        return;
    // The observers hold the page weakly, so the model's notifications do not keep it alive.
    std::weak_ptr<QBSelectFillPatternVC> weak = std::static_pointer_cast<QBSelectFillPatternVC>(shared_from_this());
    m_previewObservation = Foundation::Observe(m_model, "quiltBlockPreview", 0, [weak](const auto&) {
        if (auto self = weak.lock())
            self->refreshPreview();
    });
    m_failedObservation = Foundation::Observe(m_model, "quiltBlockGenerationFailed", 0, [weak](const auto&) {
        if (auto self = weak.lock())
            self->UpdateDoneButton();
    });
}

// A page that is not shown no longer reacts to the model; activatePage catches up and observes
// again.
void QBSelectFillPatternVC::deactivatePage()
{
    m_previewObservation.Cancel();
    m_failedObservation.Cancel();
}

// The way back depends on the style, since each style reaches this page by a different route. The
// jump is made here by key, and the result is false on every path.
bool QBSelectFillPatternVC::previousPagePressed()
{
    auto assistant = parentAssistant();
    if (!m_model || !assistant)
        return false;
    const int style = m_model->style();
    if (style == 2 || style == 3)
        assistant->activatePageByKey("QBSelectShapeVC");
    else if (style == 4)
        assistant->activatePageByKey("QBSelectQuiltBlockVC");
    else if (style == 1)
        assistant->activatePageByKey("QBAdjustEmbroideryVC");
    return false;
}

bool QBSelectFillPatternVC::finishAssistantPressed()
{
    // As on the size page: a block that cannot be generated is never handed over.
    if (!m_model || m_model->createQuiltBlock().empty()) {
        UpdateDoneButton();
        return false;
    }
    return true;
}

void QBSelectFillPatternVC::refreshPreview()
{
    // Reading the picture may generate the block and change the failure flag, so the button is
    // updated afterwards. Without a model the view is given a null picture.
    if (auto v = ctrlPreview.lock())
        v->setPhotoZoomFitOrRealSize(m_model ? m_model->quiltBlockPreview() : nullptr);
    UpdateDoneButton();
}

void QBSelectFillPatternVC::UpdateDoneButton()
{
    // Without a model Done is disabled as well.
    if (auto assistant = parentAssistant())
        assistant->setButtoEnabled(QorAssistantProtocol::kDoneButton, m_model && !m_model->quiltBlockGenerationFailed());
}

void QBSelectFillPatternVC::SetFamilyFlags(Family family)
{
    // Indexed by Family, so the order must match the enum. The null entry for kNoFamily is never
    // used, because the loop starts at kStipple.
    static constexpr const char* kKeys[] = {nullptr,           "isStippleSelected", "isParallelSelected",
                                            "isCrosshatchSelected", "isMotifSelected", "isEchoSelected",
                                            "isContourSelected", "isShapeSelected"};
    for (int f = kStipple; f <= kShape; ++f)
        Foundation::SetObserved(*this, kKeys[f], m_familyFlags[f], f == family);
    // Follows the flags, so an observer of the family number finds them already set.
    Foundation::SetObserved(*this, "fillFamily", m_fillFamily, int(family));
}

void QBSelectFillPatternVC::setFillFamily(int family)
{
    // A family already chosen keeps its variant.
    if (!m_model || family == FamilyOfFillType(m_model->fillType()))
        return;
    // With fill type 4 chosen, kParallel changes nothing, while kCrosshatch selects 6. A family
    // without a fill type gives 0 and leaves the model alone.
    if (const int type = FirstFillTypeOfFamily(family))
        m_model->setFillType(type);
}

void QBSelectFillPatternVC::onFillTypeChanged(const std::shared_ptr<Foundation::Object>&)
{
    // The family is taken from the model and not from the sender, so a radio button and a pop-up
    // lead to the same state.
    SetFamilyFlags(m_model ? FamilyOfFillType(m_model->fillType()) : kNoFamily);
    refreshPreview();
}

void QBSelectFillPatternVC::onFillOptionsPressed(const std::shared_ptr<Foundation::Object>&)
{
    auto window = IsViewLoaded() ? GetView()->GetWindow() : nullptr;
    // A stored controller means a sheet is already open, and a second one is not started.
    if (!m_model || !window || m_coeController)
        return;
    const auto properties = m_model->fillProperties();
    if (!properties)
        return;
    auto editor = Foundation::Make<QorCanObjectEditController>();
    auto flags = editor->CovFlags();
    flags += ECanObjViewsFlags::EchoAreaOptionsDisabled;
    editor->SetCovFlags(flags);
    editor->SetDelegate(std::static_pointer_cast<QBSelectFillPatternVC>(shared_from_this()));
    editor->SetRealsize(int32_t(m_model->realSize()));
    editor->SetIsMetric(m_model->isMetric());
    editor->SetWindowForSheet(window);
    // Stored before the sheet is shown, because the end handler takes the controller from this
    // member and does nothing when it is empty.
    m_coeController = editor;
    std::weak_ptr<QBSelectFillPatternVC> weak = std::static_pointer_cast<QBSelectFillPatternVC>(shared_from_this());
    editor->ShowCanObjViewsWithDidEndFunction(
        [weak](long code) {
            auto self = weak.lock();
            if (!self)
                return;
            // Moving empties the member at once, so the options can be opened again, while the
            // local keeps the controller alive until the handler is done.
            const auto controller = std::move(self->m_coeController);
            if (!controller)
                return;
            if (auto w = controller->GetWindow())
                w->OrderOut();
            // The model receives its own copy, independent of the sheet's object. Any other end
            // code leaves the properties as they were.
            if (code == kQorCanObjectEditOK && controller->ResultObject() && self->m_model)
                self->m_model->setFillProperties(QBModel::FillProperties(controller->ResultObject()->Clone()));
        },
        properties.get());
    // A fill without a property view shows no sheet and never ends one.
    if (!editor->CanObjViewController())
        m_coeController.reset();
}

void QBSelectFillPatternVC::QorCOEControllerShowHelpWithIdentifier(QorCanObjectEditController&,
                                                                   const std::string& identifier)
{
    // This button is never put into a view; it is only the sender that carries the identifier of
    // the help topic.
    auto button = std::make_shared<AppKit::Button>();
    button->SetIdentifier(identifier);
    AppKit::Application::Shared()->SendAction(Foundation::Selector("qorUiFrameworkActnShowHelp:"), nullptr, button);
}
