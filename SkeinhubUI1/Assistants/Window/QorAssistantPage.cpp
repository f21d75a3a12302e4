#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/StringFormat.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"

using namespace QorPlatform;

std::string QorAssistantPage::bundle() const { return SkeinhubUI1Locator::BundlePath(); }
std::string QorAssistantPage::nibName() const { return Class().Name(); }
std::string QorAssistantPage::title() const { return Class().Name(); }
std::string QorAssistantPage::key() const { return Class().Name(); }

void QorAssistantPage::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    if (auto protocol = std::dynamic_pointer_cast<QorAssistantProtocol>(assistant))
        m_parentAssistant = protocol;
}

void QorAssistantPage::uninitializePage()
{
    if (IsViewLoaded())
        GetView()->RemoveFromSuperview();
}

void QorAssistantPage::LoadView() { AppKit::LoadLayout(nibName(), shared_from_this()); }

std::shared_ptr<QorAssistantPageInfo> QorAssistantPageInfo::pageInfoWithPage(std::shared_ptr<QorAssistantPage> page, bool small)
{
    auto info = Foundation::Make<QorAssistantPageInfo>();
    info->smallContent = small;
    info->page = std::move(page);
    return info;
}

namespace QorAssistantCommon {

std::string HelpIdentifierForPage(const QorAssistantPage& page, const std::string& assistantHelpIdentifier)
{
    if (auto own = page.helpID())
        return *own;
    return Foundation::LocalizedStringWithFormat("%@_%@", {Foundation::Value(assistantHelpIdentifier), Foundation::Value(page.key())});
}

bool HandFirstResponderToPage(QorAssistantPage& page)
{
    if (!page.IsViewLoaded())
        return true;
    auto window = page.GetView()->GetWindow();
    if (!window)
        return true;
    return window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(page.shared_from_this()));
}

void CloseAssistant(AppKit::WindowController& assistant, long code)
{
    if (!assistant.IsWindowLoaded())
        return;
    if (!AppKit::EndSheetOf(assistant.GetWindow(), code))
        assistant.Close();
}

int64_t IndexOfPageWithKey(const std::vector<std::shared_ptr<QorAssistantPageInfo>>& pages, const std::string& key)
{
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i]->page && pages[i]->page->key() == key)
            return int64_t(i);
    return -1;
}

void DeactivateActivePage(std::weak_ptr<QorAssistantPage>& active)
{
    auto page = active.lock();
    active.reset();
    if (page)
        page->deactivatePage();
}

void ReleasePages(std::vector<std::shared_ptr<QorAssistantPageInfo>>& pages, std::weak_ptr<QorAssistantPage>& active)
{
    DeactivateActivePage(active);
    for (const auto& info : pages) {
        if (!info->page)
            continue;
        info->page->pageWillBeDeleted();
        if (info->hasBeenInitialized)
            info->page->uninitializePage();
    }
    pages.clear();
}

std::shared_ptr<AppKit::Button> BarButton(AppKit::LayoutContext& ctx, const char* outlet, const char* title, const char* action, double x)
{
    auto button = ctx.Make<AppKit::Button>(
        Foundation::MakeRect(x, (kButtonBarHeight - kBarButtonHeight) / 2, kBarButtonWidth, kBarButtonHeight));
    button->SetIdentifier(outlet);
    button->SetTitle(QorSoftware::Localization::ProgramLocalizedString(title));
    button->SetAutoresizingMask(AppKit::kViewMinXMargin | AppKit::kViewMaxYMargin);
    if (action)
        ctx.SetAction(button, action, ctx.Owner());
    if (ctx.Owner()->Class().FindOutlet(outlet))
        ctx.Connect(outlet, button);
    return button;
}

std::shared_ptr<AppKit::Button> HelpButton(AppKit::LayoutContext& ctx, double x)
{
    auto help = ctx.Make<AppKit::Button>(Foundation::MakeRect(x, (kButtonBarHeight - kBarButtonHeight) / 2, kBarButtonHeight, kBarButtonHeight));
    help->SetTitle("?");
    help->SetAutoresizingMask(AppKit::kViewMaxXMargin | AppKit::kViewMaxYMargin);
    ctx.SetAction(help, "qorUiFrameworkActnShowHelp:"); // no target: up the responder chain
    ctx.Connect("helpBtn", help);
    return help;
}

} // namespace QorAssistantCommon
