/*
 * Shows two stacked buttons whose commands carry no target, so whatever the responder chain finds
 * answers them. Loading registers the layout builder once and lets the base class build from it,
 * which fills the two outlets; updateUI then asks the application who would answer each command
 * and enables the button accordingly. The tab's picture is looked up by name first and otherwise
 * made from a stock image and kept for the whole process.
 */
#include "Apps/Embroidery/ControlPanels/CreatePanelController.h"

#include "Apps/Embroidery/ControlPanels/ControlPanelController.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/NamedImages.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"

#include <mutex>

namespace QorSoftware::Studio {

using namespace QorPlatform;

namespace {

void BuildCreatePanel(AppKit::LayoutContext& ctx)
{
    const double width = kControlPanelMaxWidth, height = 300, inset = 12, buttonHeight = 28;
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, width, height));
    view->SetIdentifier("create-panel");
    // Each outlet name has to match one given in Describe. Measured from the top, 300 - 12 - 28
    // puts the first button at y 260 and 300 - 2 x 40 the second at 220, a gap of 12.
    const struct {
        const char* outlet;
        const char* title;
        const char* action;
        double y;
    } buttons[] = {
        {"btnInsertDigitizer", "Create in Digitizer\u2026", "insertDigitizer:", height - inset - buttonHeight},
        {"btnOpenTapestrix", "Open Cross Stitch\u2026", "insertStitcher:", height - 2 * (inset + buttonHeight)},
    };
    for (const auto& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(inset, b.y, width - 2 * inset, buttonHeight));
        button->SetTitle(b.title);
        button->SetIdentifier(b.outlet);
        button->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewMinYMargin);
        ctx.SetAction(button, b.action);
        view->AddSubview(button);
        ctx.Connect(b.outlet, button);
    }
    ctx.Connect("view", view);
}

} // namespace

void CreatePanelController::Describe(Foundation::ClassBuilder<CreatePanelController>& c)
{
    using C = CreatePanelController;
    c.Outlet("btnInsertDigitizer", &C::m_btnInsertDigitizer).Outlet("btnOpenTapestrix", &C::m_btnOpenTapestrix);
}

CreatePanelController::CreatePanelController() : ViewController(kCreatePanelLayout) {}

void CreatePanelController::LoadView()
{
    // The name must be registered before the base class loads it; all instances share the one
    // registration.
    static std::once_flag once;
    std::call_once(once, [] { AppKit::RegisterLayout(kCreatePanelLayout, BuildCreatePanel); });
    ViewController::LoadView();
}

// Until the view is loaded both outlets are empty and skipped. A button outside a window is
// disabled.
void CreatePanelController::updateUI()
{
    auto app = AppKit::Application::Shared();
    for (const auto& button : {m_btnInsertDigitizer, m_btnOpenTapestrix}) {
        if (!button)
            continue;
        // Nil-targeted: asked along the chain of the key and main windows, as a click sends it.
        const bool answered = app && button->GetWindow() && app->TargetForAction(button->Action()) != nullptr;
        button->SetEnabled(answered);
    }
}

std::shared_ptr<Graphics::Image> CreatePanelController::panelIcon()
{
    if (auto shipped = AppKit::ImageNamed(kCreatePanelIcon))
        return shipped;
    return FallbackPanelIcon();
}

std::shared_ptr<Graphics::Image> CreatePanelController::FallbackPanelIcon()
{
    static std::mutex mutex;
    static std::shared_ptr<Graphics::Image> made;
    std::lock_guard lock(mutex);
    if (made)
        return made;
    auto action = AppKit::ImageNamed(AppKit::kImageNameActionTemplate);
    // A failed lookup is not remembered, so the next call tries again.
    if (!action)
        return nullptr;
    // A copy, so that the template flag and the new name stay off the shared stock picture.
    made = AppKit::ImageCopyOfSize(*action, {16, 16});
    AppKit::SetImageTemplate(made, true);
    AppKit::SetImageName(made, kCreatePanelIcon);
    return made;
}

} // namespace QorSoftware::Studio
