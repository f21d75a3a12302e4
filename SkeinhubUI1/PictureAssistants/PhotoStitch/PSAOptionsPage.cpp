/*
 * Lays out and runs the three option pages of the photo-stitch assistant, which share a picture
 * preview on the left. Constructing a page registers the layouts, and each layout binds its
 * pop-ups and check boxes to the model through the page's "m_model" property, so these controls
 * need no handlers here. While a page is active it observes the model's finalDesignPreview and
 * shows each new image. Stitch density and thread colour are chosen in sheets instead, whose
 * callbacks hold the page weakly and write the result to the model.
 */
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAOptionsPage.h"

#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSADensityWC.h"
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAModel.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantLayouts.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include <initializer_list>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kPageWidth = 560, kPageHeight = 400, kOptionsWidth = 200;
// Leaves 8 points free at the right edge: 560 - 200 - 8 = 352, so the column runs from 352 to 552.
constexpr double kOptionsX = kPageWidth - kOptionsWidth - 8;

// The page's view with the preview on the left; the options go in the right column.
std::shared_ptr<AppKit::View> PageWithPreview(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kPageWidth, kPageHeight));
    // The preview is 352 - 16 = 336 wide and starts at 8, so it ends at 344 and keeps 8 points
    // clear of the options column.
    PictureAssistantLayouts::AddPreview(ctx, *view, 8, 8, kOptionsX - 16, kPageHeight - 16);
    ctx.Connect("view", view);
    return view;
}

void AddLabel(AppKit::View& view, const char* title, double y)
{
    view.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(title), Foundation::MakeRect(kOptionsX, y, kOptionsWidth, 20)));
}

// A pop-up of localized titles tagged from 1, its selected tag bound to the model's key.
void AddChoice(AppKit::LayoutContext& ctx, AppKit::View& view, const char* title, const char* identifier,
               const char* keyPath, std::initializer_list<const char*> titles, double y)
{
    // y is the lower edge of the pop-up, which is 26 high, so the label starts right at its top.
    // With y = 334 the pop-up spans 334 to 360 and the label 360 to 380.
    AddLabel(view, title, y + 26);
    auto popUp = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(kOptionsX, y, kOptionsWidth, 26));
    // The tag is what the model stores, so the order of the titles matters. Inserting or moving a
    // title changes what an existing value means.
    int64_t tag = 1;
    for (const char* t : titles)
        popUp->AddItemWithTitle(ProgramLocalizedString(t))->SetTag(tag++);
    popUp->SetIdentifier(identifier);
    view.AddSubview(popUp);
    // Bound once the items and their tags exist, so that the model's value has an item to select.
    ctx.Bind(popUp, "selectedTag", ctx.Owner(), keyPath);
}

void AddCheck(AppKit::LayoutContext& ctx, AppKit::View& view, const char* title, const char* identifier,
              const char* keyPath, double y)
{
    auto box = ctx.Make<AppKit::Button>(Foundation::MakeRect(kOptionsX, y, kOptionsWidth, 22), AppKit::ButtonType::Switch);
    box->SetTitle(ProgramLocalizedString(title));
    box->SetIdentifier(identifier);
    view.AddSubview(box);
    ctx.Bind(box, "value", ctx.Owner(), keyPath);
}

void AddAction(AppKit::LayoutContext& ctx, AppKit::View& view, const char* title, const char* action, double y)
{
    auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(kOptionsX, y, kOptionsWidth, 28));
    button->SetTitle(ProgramLocalizedString(title));
    // The action name doubles as the identifier, colon included, so renaming an action also
    // changes how the button is looked up.
    button->SetIdentifier(action);
    view.AddSubview(button);
    // The name is passed as text, which the compiler cannot check. It has to match an Action entry
    // in the Describe() of the page that owns the layout.
    ctx.SetAction(button, action, ctx.Owner());
}

void BuildOptionsPage(AppKit::LayoutContext& ctx)
{
    auto view = PageWithPreview(ctx);
    AddCheck(ctx, *view, "Enhance detail", "ctrlEnhanceDetail", "m_model.enchanceDetail", kPageHeight - 40);
}

void BuildColorTilePage(AppKit::LayoutContext& ctx)
{
    auto view = PageWithPreview(ctx);
    AddChoice(ctx, *view, "Tile shape:", "ctrlColorTileType", "m_model.colorTileType", {"Diamond", "Square", "Hexagon"},
              kPageHeight - 66);
    AddLabel(*view, "Tile width:", kPageHeight - 96);
    // The field and its stepper get outlets instead of a Bind here, because their formatter
    // depends on the unit in use. initializePage() attaches both to the model.
    auto field = ctx.Make<AppKit::TextField>(Foundation::MakeRect(kOptionsX, kPageHeight - 122, 90, 22));
    field->SetIdentifier("ctrlColorTileWidthTF");
    view->AddSubview(field);
    ctx.Connect("ctrlColorTileWidthTF", field);
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(kOptionsX + 94, kPageHeight - 122, 15, 22));
    stepper->SetIdentifier("ctrlColorTileWidthST");
    view->AddSubview(stepper);
    ctx.Connect("ctrlColorTileWidthST", stepper);
    AddChoice(ctx, *view, "Stitch type:", "ctrlColorTileStitchType", "m_model.colorTileStitchType", {"Satin", "Fill"},
              kPageHeight - 178);
    AddChoice(ctx, *view, "Stitch angle:", "ctrlColorTileStitchAngle", "m_model.colorTileStitchAngle",
              {"Straight", "Diagonal"}, kPageHeight - 234);
    AddAction(ctx, *view, "Stitch Options...", "onStitchTypeOptionsPressed:", kPageHeight - 270);
}

void BuildLinearPage(AppKit::LayoutContext& ctx)
{
    auto view = PageWithPreview(ctx);
    // The tags run on through the list: Linear is 1, Spiral is 2, and Fractal 1 to Fractal 4 are 3
    // to 6.
    AddChoice(ctx, *view, "Effect:", "ctrlLinearEffect", "m_model.linearEffect",
              {"Linear", "Spiral", "Fractal 1", "Fractal 2", "Fractal 3", "Fractal 4"}, kPageHeight - 66);
    AddAction(ctx, *view, "Thread Color...", "onChooseColorPressed:", kPageHeight - 102);
    // Uses the same model property as the check box of the common page, so both pages show and
    // change one setting.
    AddCheck(ctx, *view, "Enhance detail", "ctrlEnhanceDetail", "m_model.enchanceDetail", kPageHeight - 134);
}

void RegisterOptionsLayouts()
{
    // Each page constructor comes through here. The first call registers the layouts for all three
    // page classes, and later or simultaneous calls return only when that is done.
    static std::once_flag once;
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{PSAOptionsPage::kKey, BuildOptionsPage},
                                  {PSAColorTileOptionsPage::kKey, BuildColorTilePage},
                                  {PSALinearOptionsPage::kKey, BuildLinearPage}});
    });
}

} // namespace

// Common behaviour

void PSAOptionsPage::Describe(Foundation::ClassBuilder<PSAOptionsPage>& c)
{
    using P = PSAOptionsPage;
    // The bindings reach the model's options by "m_model.<option>".
    c.Property("m_model", [](const P& p) { return Foundation::Value(std::static_pointer_cast<Foundation::Object>(p.m_model)); })
        .Outlet("ctrlPreview", &P::ctrlPreview);
}

// The layouts are registered here so that they exist before initializePage() loads the view. The
// model may be null, which is why the methods below test it before use.
PSAOptionsPage::PSAOptionsPage(std::shared_ptr<PSAModel> model) : m_model(std::move(model)) { RegisterOptionsLayouts(); }

PSAOptionsPage::~PSAOptionsPage() = default;

std::string PSAOptionsPage::title() const { return ProgramLocalizedString("ZizidUzavev Embroidery Options"); }

void PSAOptionsPage::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    QorAssistantPage::initializePage(assistant);
    // Called for its effect, not its result: the view has to be loaded before preview() can find
    // the connected outlet.
    GetView();
    if (auto view = preview()) {
        view->hasStitch = true;
        view->isPreview = true;
    }
}

void PSAOptionsPage::activatePage()
{
    QorAssistantPage::activatePage();
    // Done before the observation starts, so a design generated here is shown once by
    // refreshPreview() and not a second time by the observer.
    refreshPreview();
    if (!m_model)
        return;
    // The page owns the observation, which holds the block. A strong pointer in the block would
    // keep the page alive for as long as the observation lasts.
    std::weak_ptr<PSAOptionsPage> weak = std::static_pointer_cast<PSAOptionsPage>(shared_from_this());
    m_observation = Foundation::Observe(m_model, "finalDesignPreview", Foundation::kObserveNew, [weak](const auto&) {
        if (auto self = weak.lock())
            self->showModelPreview();
    });
}

void PSAOptionsPage::deactivatePage()
{
    // A page that is not active stops following the model. Changes made meanwhile are not lost,
    // since activatePage() refreshes the preview before it observes again.
    m_observation.Cancel();
    QorAssistantPage::deactivatePage();
}

bool PSAOptionsPage::previousPagePressed()
{
    auto assistant = parentAssistant();
    // The result is inverted: false means that the move to the previous page was made here, true
    // that there was no assistant or that it did not activate the page.
    return !(assistant && assistant->activatePageByKey(previousPageKey()));
}

void PSAOptionsPage::refreshPreview()
{
    if (!m_model)
        return;
    if (!m_model->finalDesignPreview()) {
        // Clears the old picture first, so that it does not stay on screen as if it were current
        // while the new design is generated.
        if (auto view = preview())
            view->setPhotoInput(nullptr);
        // The returned design is not needed. The call is made for the preview image that the
        // generation leaves in the model.
        m_model->finalDesign();
    }
    showModelPreview();
}

void PSAOptionsPage::showModelPreview()
{
    auto view = preview();
    if (!view || !m_model)
        return;
    // The image can still be empty when no design came out, and the view is then left without a
    // picture.
    view->setPhotoInput(m_model->finalDesignPreview());
    // The next image may have another size, so the zoom is set again after each change of input.
    view->ZoomFitOrRealScale();
}

std::shared_ptr<AppKit::Window> PSAOptionsPage::pageWindow()
{
    // Asking an unloaded page for its view would load it just to find a window. Callers treat null
    // as a reason not to open a sheet.
    return IsViewLoaded() ? GetView()->GetWindow() : nullptr;
}

// Colour tiles

void PSAColorTileOptionsPage::Describe(Foundation::ClassBuilder<PSAColorTileOptionsPage>& c)
{
    using P = PSAColorTileOptionsPage;
    c.Outlet("ctrlColorTileWidthTF", &P::ctrlColorTileWidthTF)
        .Outlet("ctrlColorTileWidthST", &P::ctrlColorTileWidthST)
        .Action("onStitchTypeOptionsPressed:", &P::onStitchTypeOptionsPressed);
}

// The unbinder is made here, not in initializePage(), so that uninitializePage() can use it even
// if the field was never set up.
PSAColorTileOptionsPage::PSAColorTileOptionsPage(std::shared_ptr<PSAModel> model)
    : PSAOptionsPage(std::move(model)), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
}

PSAColorTileOptionsPage::~PSAColorTileOptionsPage() = default;

std::string PSAColorTileOptionsPage::title() const { return ProgramLocalizedString("Color Tile Options"); }

void PSAColorTileOptionsPage::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    // The base class goes first because it loads the view, which connects the outlets read next.
    PSAOptionsPage::initializePage(assistant);
    auto field = ctrlColorTileWidthTF.lock();
    if (!field)
        return;
    // Without a model the field falls back to millimetres.
    const int32_t type = m_model && !m_model->isMetric() ? kInchType : kMillimetreType;
    // The type selects the unit that is shown. The limits are given in millimetres either way, to
    // match the width in the model.
    QorMeasurementEditHelper::SetFormatterByType(type, shared_from_this(), field, ctrlColorTileWidthST.lock(),
                                                 "m_model.colorTileWidth", kMinTileWidthMm, kMaxTileWidthMm, m_unbinder,
                                                 true);
}

void PSAColorTileOptionsPage::uninitializePage()
{
    // Undone in the reverse order of initializePage(): the bindings go before the base class ends
    // the page.
    m_unbinder->UnbindAll();
    PSAOptionsPage::uninitializePage();
}

void PSAColorTileOptionsPage::onStitchTypeOptionsPressed(const std::shared_ptr<Foundation::Object>&)
{
    auto window = pageWindow();
    // m_densityWC is set for as long as the sheet is open, so a second press of the button does
    // nothing.
    if (!window || !m_model || m_densityWC)
        return;
    m_densityWC = Foundation::Make<PSADensityWC>();
    // The sheet receives a plain number, so edits in it do not reach the model until it ends with
    // OK.
    m_densityWC->setDensity(m_model->stitchDensity());
    std::weak_ptr<PSAColorTileOptionsPage> weak = std::static_pointer_cast<PSAColorTileOptionsPage>(shared_from_this());
    window->BeginSheet(m_densityWC->GetWindow(), [weak](long code) {
        auto self = weak.lock();
        if (!self)
            return;
        // Released whichever way the sheet ended.
        const auto sheet = std::move(self->m_densityWC);
        // The local pointer keeps the controller alive until its density has been read, while the
        // emptied member already allows a new sheet. With any other code the model keeps its
        // density.
        if (code == PSADensityWC::kOK && sheet && self->m_model)
            self->m_model->setStitchDensity(sheet->density());
    });
}

// Linear

void PSALinearOptionsPage::Describe(Foundation::ClassBuilder<PSALinearOptionsPage>& c)
{
    c.Action("onChooseColorPressed:", &PSALinearOptionsPage::onChooseColorPressed);
}

PSALinearOptionsPage::PSALinearOptionsPage(std::shared_ptr<PSAModel> model) : PSAOptionsPage(std::move(model)) {}

PSALinearOptionsPage::~PSALinearOptionsPage() = default;

std::string PSALinearOptionsPage::title() const { return ProgramLocalizedString("Linear Embroidery Options"); }

void PSALinearOptionsPage::onChooseColorPressed(const std::shared_ptr<Foundation::Object>&)
{
    auto window = pageWindow();
    if (!window || !m_model)
        return;
    // Stays empty when the model has no thread yet, so the selector opens without a preset colour.
    ThreadSelectorViewController::OptionalThread initial;
    if (const auto& thread = m_model->linearThreadColor())
        initial = thread->embThread();
    std::weak_ptr<PSALinearOptionsPage> weak = std::static_pointer_cast<PSALinearOptionsPage>(shared_from_this());
    m_threadSheet.begin(window, false, m_model->isMetric(), initial, [weak](const QorSoftware::Qh4::CEmbThread& chosen) {
        const auto self = weak.lock();
        if (!self || !self->m_model)
            return;
        // The selector hands over a plain thread, which is wrapped in the object type that the
        // model stores.
        self->m_model->setLinearThreadColor(NSQorEmbThread::fromEmbThread(chosen));
        // Generates at once if the change left the model without a preview, and otherwise just
        // shows the image it has.
        self->refreshPreview();
    });
}
