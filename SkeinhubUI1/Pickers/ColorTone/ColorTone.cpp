/*
 * Runs a sheet that shows a design beside a preview of it under changed brightness, contrast,
 * gamma and thread range. The layout builder makes the controls and ties them by name to the
 * properties, outlets and actions that Describe publishes, so both sides must use the same
 * strings. A control's action stores its value in the controller and then hands it to the model.
 * The model's pictures come back through observations, or through refreshPreview where a handler
 * wants them at once. Closing drops the observations first and then ends the sheet with code 1 for
 * OK or 0 for Cancel.
 */
#include "SkeinhubUI1/Pickers/ColorTone/ColorTone.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include <cmath>
#include <mutex>

using namespace QorPlatform;
using Foundation::ClassBuilder;
using Foundation::Object;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWindowWidth = 760, kWindowHeight = 480;

// Adds one labelled slider row at height y. The key serves both as the slider's identifier and as
// the owner's property it is bound to.
std::shared_ptr<AppKit::Slider> AddSlider(AppKit::View& content, AppKit::LayoutContext& ctx, double y,
                                          const std::string& label, double lo, double hi, const std::string& key,
                                          const std::string& action)
{
    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(label), Foundation::MakeRect(16, y + 2, 100, 20)));
    auto slider = ctx.Make<AppKit::Slider>(Foundation::MakeRect(120, y, 260, 22));
    // The range is set before the binding below, so the first bound value meets these limits and
    // not the slider's default ones.
    slider->SetMinValue(lo);
    slider->SetMaxValue(hi);
    slider->SetContinuous(true);
    slider->SetIdentifier(key);
    content.AddSubview(slider);
    // The binding ties the slider to the owner's property, while the action is what carries the
    // value on to the model; a slider without its action would leave the model unchanged.
    ctx.SetAction(slider, action, ctx.Owner());
    ctx.Bind(slider, "value", ctx.Owner(), key);
    return slider;
}

void BuildColorTone(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWindowWidth, kWindowHeight));
    window->SetTitle(ProgramLocalizedString("Color Tone"));
    auto& content = *window->ContentView();

    // The two columns fill the width evenly: 16 + 356 = 372, a gap of 16 to 388, then 388 + 356 =
    // 744, which leaves 16 of the 760. A change of the picture width must move the second x as
    // well.
    const struct {
        const char* outlet;
        double x;
        const char* title;
    } pictures[] = {{"ctrlSource", 16, "Original"}, {"ctrlPreview", 388, "Preview"}};
    for (const auto& p : pictures) {
        content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(p.title), Foundation::MakeRect(p.x, 452, 200, 20)));
        // Zoom views scroll inside their scroll view.
        auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(p.x, 160, 356, 288));
        auto view = ctx.Make<QorViewPhoto>(Foundation::MakeRect(0, 0, 356, 288));
        view->SetIdentifier(p.outlet);
        scroll->SetDocumentView(view);
        content.AddSubview(scroll);
        // The controller locks its outlets before use, so they don't keep the view alive; the
        // scroll view and the window's content do.
        ctx.Connect(p.outlet, view);
    }

    AddSlider(content, ctx, 118, "Brightness", ColorTone::kMinBrightness, ColorTone::kMaxBrightness, "brightness",
              "changeBrightness:");
    AddSlider(content, ctx, 88, "Contrast", ColorTone::kMinContrast, ColorTone::kMaxContrast, "contrast",
              "changeContrast:");
    AddSlider(content, ctx, 58, "Gamma", ColorTone::kMinGamma, ColorTone::kMaxGamma, "gamma", "changeGamma:");

    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Thread range:"), Foundation::MakeRect(400, 120, 100, 20)));
    // Left empty here, because its items come from the model's thread ranges, which WindowDidLoad
    // reads.
    auto popup = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(500, 116, 244, 26));
    popup->SetIdentifier("popupThreadManufacturers");
    content.AddSubview(popup);
    ctx.Connect("popupThreadManufacturers", popup);

    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Zoom:"), Foundation::MakeRect(400, 86, 100, 20)));
    auto zoom = ctx.Make<AppKit::TextField>(Foundation::MakeRect(500, 84, 80, 22));
    auto percent = Foundation::Make<AppKit::NumberFormatter>();
    // Rounds the display only: a zoom of 66.7 shows as 67, while the property keeps its fraction.
    percent->SetMaximumFractionDigits(0);
    zoom->SetFormatter(percent);
    zoom->SetIdentifier("zoomPercentage");
    content.AddSubview(zoom);
    ctx.Bind(zoom, "value", ctx.Owner(), "zoomPercentage");

    auto resetButton = ctx.Make<AppKit::Button>(Foundation::MakeRect(644, 80, 100, 28));
    resetButton->SetTitle(ProgramLocalizedString("Reset"));
    auto help = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, 12, 28, 28));
    help->SetTitle("?");
    auto cancel = ctx.Make<AppKit::Button>(Foundation::MakeRect(556, 12, 90, 28));
    cancel->SetTitle(ProgramLocalizedString("Cancel"));
    auto ok = ctx.Make<AppKit::Button>(Foundation::MakeRect(654, 12, 90, 28));
    ok->SetTitle(ProgramLocalizedString("OK"));
    for (const auto& button : {resetButton, help, cancel, ok})
        content.AddSubview(button);
    // The sheet's buttons find their handlers by these selector strings, which have to match the
    // action names in Describe, colon included.
    ctx.SetAction(resetButton, "reset:", ctx.Owner());
    ctx.SetAction(ok, "onOKPressed:", ctx.Owner());
    ctx.SetAction(cancel, "onCancelPressed:", ctx.Owner());
    ctx.Connect("ctrlHelpBtn", help);
    ctx.Connect("window", window);
}

} // namespace

// Can be called any number of times and from several threads; the first call registers the layout
// and later ones do nothing.
void RegisterColorToneLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{ColorTone::kLayoutName, BuildColorTone}}); });
}

// The two thread actions are not used by the layout: the menu items made in WindowDidLoad send
// them.
void ColorTone::Describe(ClassBuilder<ColorTone>& c)
{
    using W = ColorTone;
    c.Property("brightness", &W::brightness, &W::setBrightness)
        .Property("contrast", &W::contrast, &W::setContrast)
        .Property("gamma", &W::gamma, &W::setGamma)
        .Property("zoomPercentage", &W::zoomPercentage, &W::setZoomPercentage)
        .Outlet("ctrlSource", &W::ctrlSource)
        .Outlet("ctrlPreview", &W::ctrlPreview)
        .Outlet("popupThreadManufacturers", &W::popupThreadManufacturers)
        .Outlet("ctrlHelpBtn", &W::ctrlHelpBtn)
        .Action("changeBrightness:", &W::changeBrightness)
        .Action("changeContrast:", &W::changeContrast)
        .Action("changeGamma:", &W::changeGamma)
        .Action("setOriginalThreads:", &W::setOriginalThreads)
        .Action("setThreadManufacturer:", &W::setThreadManufacturer)
        .Action("reset:", &W::reset)
        .Action("onOKPressed:", &W::onOKPressed)
        .Action("onCancelPressed:", &W::onCancelPressed);
}

ColorTone::ColorTone(const Designs* designs) : WindowController(kLayoutName)
{
    // The base class has received just the layout's name by now, so the layout has to be
    // registered before the window is loaded from it.
    RegisterColorToneLayouts();
    m_model = Foundation::Make<ColorToneModel>(designs);
    // Takes the starting gamma from the model, so that the slider and the model begin with the
    // same value.
    m_gamma = m_model->gamma();
}

ColorTone::~ColorTone() = default;

// Prepares the views, then watches the model, then shows the first pictures, and last fills the
// thread menu.
void ColorTone::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    auto self = shared_from_this();
    for (const auto& weak : {ctrlSource, ctrlPreview})
        if (auto view = weak.lock()) {
            view->hasStitch = view->isPreview = true;
            view->setController(self);
        }
    // The controller owns the observations, so a strong pointer to itself in their callbacks would
    // form a cycle and keep it alive.
    std::weak_ptr<Object> weakSelf = self;
    m_observations.push_back(Foundation::Observe(m_model, "imageSource", Foundation::kObserveNew, [weakSelf](const auto&) {
        if (auto me = std::static_pointer_cast<ColorTone>(weakSelf.lock()))
            if (auto source = me->ctrlSource.lock())
                source->setPhotoToCurrentZoom(me->m_model->imageSource());
    }));
    m_observations.push_back(Foundation::Observe(m_model, "imagePreview", Foundation::kObserveNew, [weakSelf](const auto&) {
        if (auto me = std::static_pointer_cast<ColorTone>(weakSelf.lock()))
            me->refreshPreview();
    }));
    // The first source picture picks its own zoom, to fit or at real size; later ones go through
    // the observation above, which keeps the zoom the user has set.
    if (auto source = ctrlSource.lock())
        source->setPhotoZoomFitOrRealSize(m_model->imageSource());
    refreshPreview();
    for (const auto& weak : {ctrlSource, ctrlPreview})
        if (auto view = weak.lock())
            view->SetZoomBuddyIdentifier(kZoomBuddyIdentifier);

    if (auto popup = popupThreadManufacturers.lock()) {
        auto menu = Foundation::Make<ThreadSelectorPopupMenu>();
        auto original = Foundation::Make<AppKit::MenuItem>(ProgramLocalizedString(kOriginalThreadsTitle),
                                                           Foundation::Selector("setOriginalThreads:"));
        original->SetTarget(self);
        menu->addItem(original);
        menu->addItem(AppKit::MenuItem::SeparatorItem());
        const auto ranges = m_model->threadManufacturers();
        for (size_t i = 0; i < ranges.size(); ++i) {
            auto item = Foundation::Make<AppKit::MenuItem>(ranges[i]->description(),
                                                           Foundation::Selector("setThreadManufacturer:"));
            item->SetTarget(self);
            // The tag is the range's index in the model, not its place in the menu: the
            // original-threads item and the separator come first, so range 0 sits at menu index 2
            // with tag 0.
            item->SetTag(int64_t(i));
            menu->addItem(item);
        }
        popup->SetMenu(menu);
        popup->SelectItemAtIndex(0);
    }
    if (auto help = ctrlHelpBtn.lock())
        help->SetIdentifier(kHelpIdentifier);
}

// Pulls the current preview from the model and keeps the view's zoom. Does nothing when the view
// is gone.
void ColorTone::refreshPreview()
{
    if (auto preview = ctrlPreview.lock())
        preview->setPhotoToCurrentZoom(m_model->imagePreview());
}

// The way from the zoom field to the picture: stores the percentage and zooms the source view to
// it.
void ColorTone::setZoomPercentage(double percentage)
{
    Foundation::SetObserved(*this, "zoomPercentage", m_zoomPercentage, percentage);
    if (auto source = ctrlSource.lock()) {
        source->ZoomPercentOfRealSize(float(percentage), true);
        source->SetNeedsDisplay(true);
    }
}

// The way back, from the picture to the zoom field. The scale passed in is ignored and the source
// view is asked for its real percentage instead.
void ColorTone::setZoomPercentageFromViewScale(float)
{
    auto source = ctrlSource.lock();
    if (!source)
        return;
    const double current = source->CurrentPercentOfRealSize();
    // Sets the property without zooming the view again, which would send the change round in a
    // circle. The tolerance is relative: at 200 percent the stored value must be off by at least
    // 200 * kZoomTolerance. An infinite percentage would pass that comparison, hence the finite
    // check.
    if (std::isfinite(current) && std::fabs(m_zoomPercentage - current) >= kZoomTolerance * std::fabs(current))
        Foundation::SetObserved(*this, "zoomPercentage", m_zoomPercentage, current);
}

namespace {
// Reads a control's number. A null sender, one that is not a control, or a value that is NaN or
// infinite gives the fallback, so the callers keep their present setting.
double SenderValue(const std::shared_ptr<Object>& sender, double fallback)
{
    const auto* control = dynamic_cast<const AppKit::Control*>(sender.get());
    const double v = control ? control->DoubleValue() : fallback;
    return std::isfinite(v) ? v : fallback;
}
} // namespace

void ColorTone::changeBrightness(const std::shared_ptr<Object>& sender)
{
    setBrightness(float(SenderValue(sender, m_brightness)));
    // The model gets the stored member, not the sender's number, so the two can't differ.
    m_model->setBrightness(m_brightness);
}

void ColorTone::changeContrast(const std::shared_ptr<Object>& sender)
{
    setContrast(float(SenderValue(sender, m_contrast)));
    m_model->setContrast(m_contrast);
}

void ColorTone::changeGamma(const std::shared_ptr<Object>& sender)
{
    // Clamped before rounding, so lround gets a number within the gamma range. Halves round away
    // from zero: 2.5 becomes 3 if the range allows it.
    setGamma(int(std::lround(std::clamp(SenderValue(sender, m_gamma), kMinGamma, kMaxGamma))));
    m_model->setGamma(m_gamma);
}

// Changing the flag alone shows nothing; the model has to update its preview before refreshPreview
// fetches it.
void ColorTone::setOriginalThreads(const std::shared_ptr<Object>&)
{
    m_model->usingOriginalThread = true;
    m_model->updatePreviewWithDelay(false);
    refreshPreview();
}

void ColorTone::setThreadManufacturer(const std::shared_ptr<Object>& sender)
{
    const auto* item = dynamic_cast<const AppKit::MenuItem*>(sender.get());
    // A negative tag must stop here, as the unsigned cast below would turn -1 into
    // 18446744073709551615.
    if (!item || item->Tag() < 0)
        return;
    m_model->usingOriginalThread = false;
    m_model->selectedManufacturerIndex = uint64_t(item->Tag());
    m_model->updatePreviewWithDelay(false);
    refreshPreview();
}

// Puts the three values back to neutral, in the controller and in the model, and returns to the
// original threads.
void ColorTone::reset(const std::shared_ptr<Object>&)
{
    setBrightness(ColorToneModel::kNeutralBrightness);
    m_model->setBrightness(m_brightness);
    setContrast(ColorToneModel::kNeutralContrast);
    m_model->setContrast(m_contrast);
    setGamma(ColorToneModel::kNeutralGamma);
    m_model->setGamma(m_gamma);
    // Item 0 is the original-threads entry; the model is told of the choice separately below.
    if (auto popup = popupThreadManufacturers.lock())
        popup->SelectItemAtIndex(0);
    m_model->usingOriginalThread = true;
    m_model->updatePreviewWithDelay(false);
    refreshPreview();
}

void ColorTone::onOKPressed(const std::shared_ptr<Object>&)
{
    auto window = GetWindow();
    // Taking first responder ends the editing of the zoom field, so a typed value is committed. If
    // the field refuses, the sheet stays open.
    if (!window || !window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this())))
        return;
    closeWithCode(1);
}

void ColorTone::onCancelPressed(const std::shared_ptr<Object>&) { closeWithCode(0); }

void ColorTone::closeWithCode(long code)
{
    // Dropped before the window goes, so a late change in the model no longer reaches the views.
    // This happens even when there is no window.
    m_observations.clear();
    auto window = GetWindow();
    if (!window)
        return;
    // When the window isn't running as a sheet there is nothing to end, so it is closed as a plain
    // window and the code goes unreported.
    if (!AppKit::EndSheetOf(window, code))
        window->Close();
}
