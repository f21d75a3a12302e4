/*
 * Lays out the gradient sheet in code and keeps the controller's values in step with the editor
 * view inside it. The constructor registers the layout and fills in default markers, and the owner
 * then sets mode, markers and limits. WindowDidLoad pushes those values into the editor first and
 * only then starts the observers that copy the editor's changes back. OK commits the field being
 * edited, takes the markers once more and ends the sheet with 1, while Cancel ends it with 0.
 * After that the owner calls unobserveAll to cut the links.
 */
#include "SkeinhubUI1/ObjectViews/OtherUI/GradientSelectorWC.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <mutex>

using namespace QorPlatform;
using Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// Both markers are built from the one thread and differ only in their second value, 0 and 1. The
// constructor uses the pair for the reset list and the edited list alike, so a sheet given no
// markers still has two to work on.
GradientMarkers DefaultMarkers()
{
    const auto thread =
        QorSoftware::Qh4::MakeEmbThread(255, 0, 0, 40, QorSoftware::Qh4::MaterialType::Rayon, "", "", "");
    return {{thread, 0, 0, 1}, {thread, 1, 0, 1}};
}

// Outlets and actions are tied by string: each name given to Connect must match an Outlet in
// Describe, and each action sent to the owner an Action there. The compiler does not check this,
// so rename both sides together.
void BuildGradientSelectorWC(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 520, 300));
    window->SetTitle(ProgramLocalizedString("Gradient"));
    auto& content = *window->ContentView();
    const auto owner = ctx.Owner();

    // The order of the titles carries meaning: WindowDidLoad selects index 1 for colour mode and 0
    // otherwise, and gradientTypeChanged turns the index into a type number.
    auto type = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(16, 262, 200, 24));
    type->AddItemsWithTitles({ProgramLocalizedString("Multi-density"), ProgramLocalizedString("Multi-coloured")});
    content.AddSubview(type);
    ctx.SetAction(type, "gradientTypeChanged:", owner);
    ctx.Connect("gradientTypePopUp", type);

    auto editor = ctx.Make<QORGradientFillView>(Foundation::MakeRect(10, 90, 500, 165));
    content.AddSubview(editor);
    ctx.Connect("gradientFillView", editor);

    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Density:"), Foundation::MakeRect(16, 59, 70, 20)));
    auto density = ctx.Make<AppKit::TextField>(Foundation::MakeRect(90, 56, 60, 22));
    content.AddSubview(density);
    ctx.Connect("densityTF", density);
    auto threadImage = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(170, 56, 100, 25));
    content.AddSubview(threadImage);
    ctx.Connect("threadImageView", threadImage);

    // Add, Remove and Reset act on the editor directly and never pass through the controller,
    // which learns of their effect through its observers. Cancel and OK go to the controller.
    const struct {
        const char* title;
        const char* action;
        double x, y;
        bool toEditor;
    } buttons[] = {{"Add", "clickAdd:", 290, 54, true},     {"Remove", "clickRemove:", 360, 54, true},
                   {"Reset", "clickReset:", 430, 54, true}, {"Cancel", "clickCancel:", 320, 14, false},
                   {"OK", "clickOK:", 420, 14, false}};
    for (const auto& b : buttons) {
        // The editor's buttons are 66 wide at steps of 70, so Add ends at 356 and Remove starts at
        // 360. The two that end the sheet are 90 wide at steps of 100.
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(b.x, b.y, b.toEditor ? 66 : 90, 28));
        button->SetTitle(ProgramLocalizedString(b.title));
        // The identifier keeps the untranslated title, so it stays the same in every language.
        button->SetIdentifier(b.title);
        content.AddSubview(button);
        ctx.SetAction(button, b.action, b.toEditor ? std::static_pointer_cast<Foundation::Object>(editor) : owner);
        // Compared with the table's own title, not the localized one, and as a std::string because
        // two char pointers would compare addresses.
        if (std::string(b.title) == "Remove")
            ctx.Bind(button, "enabled", editor, "canRemoveSelectedMarker");
    }
    ctx.Connect("window", window);
}

void RegisterGradientSelectorLayout()
{
    // Every controller's constructor comes through here; the flag keeps the layout from being
    // added again for the second and later ones.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{GradientSelectorWC::kLayoutName, BuildGradientSelectorWC}}); });
}

} // namespace

void GradientSelectorWC::Describe(Foundation::ClassBuilder<GradientSelectorWC>& c)
{
    c.Property("multiColorDensity", &GradientSelectorWC::multiColorDensity, &GradientSelectorWC::setMultiColorDensity)
        .Property("isColorMode", &GradientSelectorWC::isColorMode, &GradientSelectorWC::setIsColorMode)
        .Property("isTypeSelectionHidden", &GradientSelectorWC::isTypeSelectionHidden,
                  &GradientSelectorWC::setIsTypeSelectionHidden)
        .Outlet("gradientFillView", &GradientSelectorWC::gradientFillView)
        .Outlet("threadImageView", &GradientSelectorWC::threadImageView)
        .Outlet("gradientTypePopUp", &GradientSelectorWC::gradientTypePopUp)
        .Outlet("densityTF", &GradientSelectorWC::densityTF)
        .Action("clickOK:", &GradientSelectorWC::clickOK)
        .Action("clickCancel:", &GradientSelectorWC::clickCancel)
        .Action("gradientTypeChanged:", &GradientSelectorWC::gradientTypeChanged);
}

// The base class gets only the layout's name, and for the first controller that happens before the
// layout is registered in the body. The window must therefore not be built during base
// construction.
GradientSelectorWC::GradientSelectorWC() : WindowController(kLayoutName)
{
    RegisterGradientSelectorLayout();
    m_resetMarkers = DefaultMarkers();
    m_densityMarkers = DefaultMarkers();
}

GradientSelectorWC::~GradientSelectorWC() = default;

// Set through SetObserved under the same name as in Describe, so that observers of the controller
// hear of values mirrored from the editor too.
void GradientSelectorWC::setMultiColorDensity(int32_t v)
{
    Foundation::SetObserved(*this, "multiColorDensity", m_multiColorDensity, v);
}

void GradientSelectorWC::setIsColorMode(bool on) { Foundation::SetObserved(*this, "isColorMode", m_colorMode, on); }

// Copies the controller's settings into the editor once. The maximum density, the hidden type
// pop-up and the marker list have plain setters that do not reach the editor, so they must be set
// before the window loads.
void GradientSelectorWC::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    const auto view = gradientFillView.lock();
    if (!view)
        return;
    view->setIsColorMode(m_colorMode);
    view->setDensityMarkers(m_densityMarkers);
    // Reset goes back to the list the sheet was opened with.
    view->setResetMarkers(m_densityMarkers);
    view->setMultiColorDensity(m_multiColorDensity);
    view->setMaxDensity(m_maxDensity);
    view->updateSelectedDensity();
    if (auto popup = gradientTypePopUp.lock()) {
        popup->SelectItemAtIndex(m_colorMode ? 1 : 0);
        popup->SetHidden(m_typeHidden);
    }
    if (auto field = densityTF.lock()) {
        auto formatter = Foundation::Make<AppKit::NumberFormatter>();
        formatter->SetMaximumFractionDigits(0);
        field->SetFormatter(formatter);
        AppKit::Bind(field, "value", view, "selectedDensity");
    }
    // The observation tokens are members of this controller, so a callback holding it strongly
    // could keep it alive for good. Each callback locks both weak pointers and does nothing once
    // either object has gone. The copy functions capture nothing, which lets them be passed as
    // plain function pointers.
    std::weak_ptr<GradientSelectorWC> weak = std::static_pointer_cast<GradientSelectorWC>(shared_from_this());
    std::weak_ptr<QORGradientFillView> weakView = view;
    const auto mirror = [weak, weakView](void (*copy)(GradientSelectorWC&, QORGradientFillView&)) {
        return [weak, weakView, copy](const Foundation::ObservedChange&) {
            const auto self = weak.lock();
            const auto v = weakView.lock();
            if (self && v)
                copy(*self, *v);
        };
    };
    m_observeColor = Foundation::Observe(view, "isColorMode", Foundation::kObserveNew,
                                         mirror([](GradientSelectorWC& s, QORGradientFillView& v) {
                                             s.setIsColorMode(v.isColorModeBool());
                                             s.ShowThreadImage();
                                         }));
    // A marker edit can change the selected thread as well, so the picture is refreshed along with
    // the copied list.
    m_observeMarkers = Foundation::Observe(view, "densityMarkers", Foundation::kObserveNew,
                                           mirror([](GradientSelectorWC& s, QORGradientFillView& v) {
                                               s.m_densityMarkers = v.densityMarkers();
                                               s.ShowThreadImage();
                                           }));
    // Nothing is copied here; the change only means that another thread may have to be shown.
    m_observeSelection = Foundation::Observe(view, "hitTestV", Foundation::kObserveNew,
                                             mirror([](GradientSelectorWC& s, QORGradientFillView&) { s.ShowThreadImage(); }));
    // The observers answer later changes, so the first picture is set by hand.
    ShowThreadImage();
    m_observeDensity = Foundation::Observe(view, "multiColorDensity", Foundation::kObserveNew,
                                           mirror([](GradientSelectorWC& s, QORGradientFillView& v) {
                                               s.setMultiColorDensity(v.multiColorDensity());
                                           }));
}

void GradientSelectorWC::ShowThreadImage()
{
    const auto view = gradientFillView.lock();
    if (const auto imageView = threadImageView.lock(); imageView && view)
        imageView->SetImage(view->selectedThreadImage());
}

// Cancels all four observations and the density field's binding. The values copied so far stay in
// the controller, so they can still be read afterwards.
void GradientSelectorWC::unobserveAll()
{
    m_observeSelection.Cancel();
    m_observeColor.Cancel();
    m_observeMarkers.Cancel();
    m_observeDensity.Cancel();
    if (auto field = densityTF.lock())
        AppKit::Unbind(field, "value");
}

void GradientSelectorWC::EndWith(long code)
{
    AppKit::EndSheetOf(GetWindow(), code);
}

// Making the controller first responder takes the focus from the field being edited, which is why
// AcceptsFirstResponder returns true. If the field will not give up the focus, the sheet stays
// open.
void GradientSelectorWC::clickOK(const std::shared_ptr<Foundation::Object>&)
{
    const auto window = GetWindow();
    if (!window || !window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this())))
        return;
    // The committed field may have changed the markers after the last notice.
    if (const auto view = gradientFillView.lock())
        m_densityMarkers = view->densityMarkers();
    EndWith(1);
}

// Mirrored values are not rolled back, so the caller must go by the end code before using them.
void GradientSelectorWC::clickCancel(const std::shared_ptr<Foundation::Object>&) { EndWith(0); }

// Type numbers start at 1: index 0 gives type 1 and index 1 gives type 2. A negative index means
// no selection and is ignored.
void GradientSelectorWC::gradientTypeChanged(const std::shared_ptr<Foundation::Object>&)
{
    const auto popup = gradientTypePopUp.lock();
    const auto view = gradientFillView.lock();
    if (popup && view && popup->IndexOfSelectedItem() >= 0)
        view->setGradientType(int32_t(popup->IndexOfSelectedItem()) + 1);
}

// A loaded sheet draws from its live editor, edits in progress included. Otherwise a temporary
// editor gets the mode, markers and multi-colour density held here, so no window has to be loaded
// for a preview.
std::shared_ptr<Graphics::Image> GradientSelectorWC::imageOfGradient(Foundation::Size size)
{
    if (IsWindowLoaded())
        if (const auto view = gradientFillView.lock())
            return view->imageOfGradient(size);
    auto fresh = Foundation::Make<QORGradientFillView>();
    fresh->setIsColorMode(m_colorMode);
    fresh->setDensityMarkers(m_densityMarkers);
    fresh->setMultiColorDensity(m_multiColorDensity);
    return fresh->imageOfGradient(size);
}
