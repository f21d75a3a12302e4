/*
 * Builds the page that gives a monogram its border and passes the user's choices to the model. The
 * switches are bound straight to the model; the stitch kind goes through a tag and a handler, and
 * the margin field is bound when the page is entered and released when it is left. Stitch
 * properties, fabric, thread and appliqué options are edited in sheets whose callbacks write to
 * the model. The fabric and options sheets share m_sheet, and the fabric, thread and options
 * handlers do nothing while sheet() reports one open.
 */
#include "SkeinhubUI1/DesignAssistants/Monogram/MABorderVC.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "CanFileManager/MyObject.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"
#include "SkeinhubUI1/DesignAssistants/Monogram/MAModel.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueOptions.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include <mutex>

using namespace QorPlatform;
using Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// The stored appliqué options hold lengths in tenths of a millimetre, the options view in
// millimetres.
constexpr float kTenthsPerMm = 10;
// The pop-up's tags are the model's stitch kinds themselves, with no shift between them; values
// outside 1 to 4 are passed in neither direction.
constexpr uint32_t kFirstKind = 1, kLastKind = 4;

void BuildBorderPage(AppKit::LayoutContext& ctx)
{
    auto owner = ctx.Owner();
    AppKit::View& root = MAPageBaseVC::BuildPageFrame(ctx);
    auto use = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, 440, 300, 22));
    use->SetButtonType(AppKit::ButtonType::Switch);
    use->SetTitle(ProgramLocalizedString("Add a border"));
    use->SetIdentifier("useBorderCB");
    root.AddSubview(use);
    ctx.Bind(use, "value", owner, "self.model.useBorder");

    root.AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Stitch:"), Foundation::MakeRect(16, 410, 60, 20)));
    auto kind = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(80, 406, 250, 26));
    kind->SetIdentifier("stitchTypePopUp");
    const char* const kKinds[] = {"Satin line", "Motif line", "Running stitch", "Triple stitch"};
    // The titles take tags 1 to 4 in this order, so "Running stitch" is stored as 3. Inserting a
    // title anywhere but at the end renumbers those after it.
    int64_t tag = kFirstKind;
    for (const char* title : kKinds)
        kind->AddItemWithTitle(ProgramLocalizedString(title))->SetTag(tag++);
    root.AddSubview(kind);
    ctx.Bind(kind, "selectedTag", owner, "stitchTypeTag");
    ctx.SetAction(kind, "onStitchTypeChanged:", owner);

    root.AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Margin:"), Foundation::MakeRect(16, 376, 60, 20)));
    auto margin = ctx.Make<AppKit::TextField>(Foundation::MakeRect(80, 374, 80, 24));
    margin->SetIdentifier("ctrlMarginTF");
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(162, 374, 20, 24));
    stepper->SetIdentifier("ctrlMarginST");
    root.AddSubview(margin);
    root.AddSubview(stepper);
    // Connected as outlets but not bound here, since the formatter depends on the model's units,
    // which initializePage reads.
    ctx.Connect("ctrlMarginTF", margin);
    ctx.Connect("ctrlMarginST", stepper);

    const struct {
        const char* title;
        const char* key;
        double y;
    } switches[] = {{"Rounded corners", "self.model.borderRoundedCorners", 344},
                    {"Border around each letter", "self.model.borderForIndividualLetter", 318},
                    {"Appliqué", "self.model.borderAddApplique", 292}};
    for (const auto& s : switches) {
        auto box = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, s.y, 300, 22));
        box->SetButtonType(AppKit::ButtonType::Switch);
        box->SetTitle(ProgramLocalizedString(s.title));
        root.AddSubview(box);
        ctx.Bind(box, "value", owner, s.key);
    }
    auto fabric = ctx.Make<AppKit::Button>(Foundation::MakeRect(220, 256, 110, 28));
    fabric->SetTitle(ProgramLocalizedString("Fabric..."));
    fabric->SetIdentifier("fabricButton");
    root.AddSubview(fabric);
    ctx.SetAction(fabric, "onChooseAppliqueFabric:", owner);
    ctx.Bind(fabric, "enabled", owner, "self.model.borderAddApplique");
    auto stitch = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, 184, 200, 28));
    stitch->SetTitle(ProgramLocalizedString("Stitch Options..."));
    stitch->SetIdentifier("stitchOptionsButton");
    root.AddSubview(stitch);
    ctx.SetAction(stitch, "onStitchOptionsPressed:", owner);
    auto thread = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, 220, 200, 28));
    thread->SetTitle(ProgramLocalizedString("Thread Color..."));
    thread->SetIdentifier("threadColorButton");
    root.AddSubview(thread);
    ctx.SetAction(thread, "onThreadColorPressed:", owner);
    auto options = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, 256, 200, 28));
    options->SetTitle(ProgramLocalizedString("Appliqué Options..."));
    options->SetIdentifier("appliqueOptionsButton");
    root.AddSubview(options);
    ctx.SetAction(options, "onAppliqueOptions:", owner);
    ctx.Bind(options, "enabled", owner, "self.model.borderAddApplique");
}

void RegisterBorderLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AppKit::RegisterLayout("MABorderVC", BuildBorderPage); });
}

} // namespace

void MABorderVC::Describe(Foundation::ClassBuilder<MABorderVC>& c)
{
    c.Property("stitchTypeTag", &MABorderVC::stitchTypeTag, &MABorderVC::setStitchTypeTag)
        .Outlet("ctrlMarginTF", &MABorderVC::m_ctrlMarginTF)
        .Outlet("ctrlMarginST", &MABorderVC::m_ctrlMarginST)
        .Action("onStitchTypeChanged:", &MABorderVC::onStitchTypeChanged)
        .Action("onAppliqueOptions:", &MABorderVC::onAppliqueOptions)
        .Action("onThreadColorPressed:", &MABorderVC::onThreadColorPressed)
        .Action("onStitchOptionsPressed:", &MABorderVC::onStitchOptionsPressed)
        .Action("onChooseAppliqueFabric:", &MABorderVC::onChooseAppliqueFabric);
}

MABorderVC::MABorderVC(std::shared_ptr<MAModel> model)
    : MAPageBaseVC(std::move(model)), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
}

std::string MABorderVC::title() const { return ProgramLocalizedString("Border"); }

void MABorderVC::LoadView()
{
    // The builder has to be registered before the base loads the view with it.
    RegisterBorderLayout();
    QorAssistantPage::LoadView();
}

void MABorderVC::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    MAPageBaseVC::initializePage(assistant);
    if (!model())
        return;
    const uint32_t kind = model()->borderStitchType();
    // An unknown kind leaves the pop-up as it was and the model untouched: the setter announces
    // the tag but does not run onStitchTypeChanged.
    if (kind >= kFirstKind && kind <= kLastKind)
        setStitchTypeTag(kind);
    // Bound afresh on each entry, as uninitializePage drops the binding. The limits are fixed
    // numbers, 0 to kMaxMarginMm, and do not follow another property.
    if (auto field = m_ctrlMarginTF.lock())
        QorMeasurementEditHelper::SetFormatterByType(model()->isMetric() ? 0 : 2, shared_from_this(), field,
                                                     m_ctrlMarginST.lock(), "self.model.borderMargin", 0, kMaxMarginMm,
                                                     m_unbinder, true);
}

void MABorderVC::uninitializePage()
{
    QorAssistantPage::uninitializePage();
    // From here the margin field no longer writes to the model; initializePage binds it again when
    // the page comes back.
    m_unbinder->UnbindAll();
}

// True leaves the step back to the caller; false says that this page has already gone to
// MAFullLetterVC itself. That jump is tried when the alternative small style is off or there are
// no small letters, and a failed jump, or no assistant, falls back to true.
bool MABorderVC::previousPagePressed()
{
    if (!model() || (model()->useAlternativeSmallStyle() && model()->hasSmallLetters()))
        return true;
    auto assistant = parentAssistant();
    return !(assistant && assistant->activatePageByKey("MAFullLetterVC"));
}

void MABorderVC::setStitchTypeTag(uint32_t tag) { Foundation::SetObserved(*this, "stitchTypeTag", m_stitchTypeTag, tag); }

void MABorderVC::onStitchTypeChanged(const std::shared_ptr<Foundation::Object>&)
{
    if (model() && m_stitchTypeTag >= kFirstKind && m_stitchTypeTag <= kLastKind)
        model()->setBorderStitchType(m_stitchTypeTag);
}

void MABorderVC::FillAppliqueOptions(::AppliqueOptions& view, const QorSoftware::AppliqueOptions& stored)
{
    if (stored.m_method <= 3)
        view.SetMethod(int64_t(stored.m_method) + 1);
    view.SetRunningStitchLength(float(stored.m_runningStitchLength) / kTenthsPerMm);
    view.SetDoubleStitchLength(float(stored.m_doubleStitchLength) / kTenthsPerMm);
    view.SetPieceMargin(float(stored.m_pieceMargin) / kTenthsPerMm);
    view.SetMatchPlacementLine(stored.m_matchPlacementLine);
}

QorSoftware::AppliqueOptions MABorderVC::AppliqueOptionsFromView(const ::AppliqueOptions& view)
{
    QorSoftware::AppliqueOptions out;
    const int64_t method = view.Method();
    // View methods 2 to 4 become 1 to 3; 1 and any value out of range become 0.
    out.m_method = method >= 2 && method <= 4 ? uint32_t(method - 1) : 0;
    // Truncated toward zero, as the stored tenths of a millimetre always were.
    out.m_pieceMargin = int32_t(view.PieceMargin() * kTenthsPerMm);
    // The cast drops the fraction: 2.57 mm is kept as 25 and reads back as 2.5.
    out.m_runningStitchLength = int32_t(view.RunningStitchLength() * kTenthsPerMm);
    out.m_doubleStitchLength = int32_t(view.DoubleStitchLength() * kTenthsPerMm);
    out.m_matchPlacementLine = view.MatchPlacementLine();
    return out;
}

// Null while the page has no view or the view is in no window; the handlers that ask for a parent
// then open nothing.
std::shared_ptr<AppKit::Window> MABorderVC::sheetParent() const
{
    auto view = const_cast<MABorderVC*>(this)->GetView();
    return view ? view->GetWindow() : nullptr;
}

void MABorderVC::onStitchOptionsPressed(const std::shared_ptr<Foundation::Object>&)
{
    if (!model())
        return;
    const auto object = model()->borderStitchProperties();
    if (!object)
        return;
    // The mitred ends of satin lines are not offered for a border.
    CanObjViewsFlags flags;
    flags += ECanObjViewsFlags::MiteredEndsDisabled;
    // The callback holds the model, not the page, and holds it weakly, so an open sheet neither
    // needs the page nor keeps the model alive.
    std::weak_ptr<MAModel> weakModel = model();
    showStitchPropertiesSheet(*object, flags, [weakModel](std::shared_ptr<ShapeListObjects::MyObject> result) {
        if (auto m = weakModel.lock())
            m->setBorderStitchProperties(result.get());
    });
}

void MABorderVC::onChooseAppliqueFabric(const std::shared_ptr<Foundation::Object>&)
{
    auto parent = sheetParent();
    if (!parent || !model() || sheet())
        return;
    m_fabricChooser = Foundation::Make<AppliqueSelectionWC>(model()->borderApplique().ToQh4AppliqueData());
    // The piece margin is set in the appliqué options sheet, so the chooser does not offer it a
    // second time.
    m_fabricChooser->SetHasAppliquePieceMarginControls(false);
    m_sheet = m_fabricChooser->GetWindow();
    std::weak_ptr<MABorderVC> weak = std::static_pointer_cast<MABorderVC>(shared_from_this());
    parent->BeginSheet(m_sheet, [weak](long code) {
        auto page = weak.lock();
        if (!page)
            return;
        // Takes the chooser out of the page and clears m_sheet before the code is checked, so a
        // cancelled sheet also leaves the page free for the next one. The local keeps the chooser
        // alive until its data has been read.
        const auto chooser = std::move(page->m_fabricChooser);
        page->m_sheet.reset();
        if (code != 1 || !chooser || !page->model())
            return;
        // A fresh choice, so nothing of the old one outlives what the chooser gives.
        QorSoftware::AppliqueSelection chosen;
        chosen.FromQh4AppliqueData(chooser->GetAppliqueData());
        page->model()->setBorderApplique(chosen);
    });
}

void MABorderVC::onThreadColorPressed(const std::shared_ptr<Foundation::Object>&)
{
    auto parent = sheetParent();
    if (!parent || !model() || sheet())
        return;
    const auto& border = model()->borderColor();
    std::weak_ptr<MABorderVC> weak = std::static_pointer_cast<MABorderVC>(shared_from_this());
    // With no border colour yet, the selector starts from a default thread. The callback looks the
    // page up weakly, in case it has gone by the time a thread is chosen.
    m_threadSheet.begin(parent, true, model()->isMetric(),
                        ThreadSelectorViewController::OptionalThread(border ? border->embThread() : QorSoftware::Qh4::CEmbThread()),
                        [weak](const QorSoftware::Qh4::CEmbThread& chosen) {
                            const auto page = weak.lock();
                            if (page && page->model())
                                page->model()->setBorderColor(NSQorEmbThread::fromEmbThread(chosen));
                        });
}

void MABorderVC::onAppliqueOptions(const std::shared_ptr<Foundation::Object>&)
{
    auto parent = sheetParent();
    if (!parent || !model() || sheet())
        return;
    // Kept in a member because the view must outlive this method: the callback reads it when the
    // sheet ends.
    m_optionsView = Foundation::Make<::AppliqueOptions>();
    FillAppliqueOptions(*m_optionsView, model()->borderAppliqueOptions());
    auto content = m_optionsView->GetView();
    m_sheet = Foundation::Make<AppKit::Window>(content->Frame());
    m_sheet->SetContentView(content);
    std::weak_ptr<MABorderVC> weak = std::static_pointer_cast<MABorderVC>(shared_from_this());
    parent->BeginSheet(m_sheet, [weak](long code) {
        auto page = weak.lock();
        if (!page)
            return;
        // The values are read while the view still exists; the resets follow whatever the code.
        if (code == 1 && page->model() && page->m_optionsView)
            page->model()->setBorderAppliqueOptions(AppliqueOptionsFromView(*page->m_optionsView));
        page->m_sheet.reset();
        page->m_optionsView.reset();
    });
}
