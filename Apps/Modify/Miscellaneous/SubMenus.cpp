#include "Apps/Modify/Miscellaneous/SubMenus.h"

#include "Platform/AppKit/Layout.h"
#include "SkeinhubUI1/Core/MenuHelpers.h"

#include <mutex>

namespace Modify {

using namespace QorPlatform;
using Foundation::Sel;

void SubMenus::Describe(Foundation::ClassBuilder<SubMenus>& c)
{
    c.Outlet("menu1", &SubMenus::m_menu1)
        .Outlet("menu2", &SubMenus::m_menu2)
        .Outlet("menu3", &SubMenus::m_menu3)
        .Outlet("menu4", &SubMenus::m_menu4)
        .Outlet("menu5", &SubMenus::m_menu5)
        .Outlet("qorSendToSkeinhubMachineHelper", &SubMenus::m_sendHelper);
}

std::shared_ptr<SubMenus> SubMenus::sharedInstance()
{
    static std::mutex lock;
    static std::shared_ptr<SubMenus> shared;
    std::lock_guard guard(lock);
    if (!shared) {
        shared = Foundation::Make<SubMenus>();
        shared->loadView();
    }
    return shared;
}

void SubMenus::loadView()
{
    RegisterSubMenusLayout();
    m_topLevelObjects = AppKit::LoadLayout(kSubMenusLayout, shared_from_this());
}

std::shared_ptr<AppKit::Menu> SubMenus::menu(int i) const
{
    switch (i) {
    case 1: return m_menu1.lock();
    case 2: return m_menu2.lock();
    case 3: return m_menu3.lock();
    case 4: return m_menu4.lock();
    case 5: return m_menu5.lock();
    default: return nullptr;
    }
}

std::shared_ptr<AppKit::Menu> SubMenus::duplicateMenuWithIdentifier(const std::string& identifier) const
{
    for (int i = 1; i <= 5; ++i)
        if (const auto m = menu(i); m && m->Title() == identifier)
            return QorSoftware::ObjC::CopyMenu(*m);
    return nullptr;
}

void RegisterSubMenusLayout()
{
    if (AppKit::HasLayout(kSubMenusLayout))
        return;
    AppKit::RegisterLayout(kSubMenusLayout, [](AppKit::LayoutContext& context) {
        // Each item goes along the responder chain, so the document (or its design view)
        // handles and validates it as it does the menu bar's.
        auto common = context.Make<AppKit::Menu>(kWorkspaceCommonMenu);
        common->AddItem("Cut", Sel("cut:"));
        common->AddItem("Copy", Sel("copy:"));
        common->AddItem("Paste", Sel("paste:"));
        common->AddItem("Delete", Sel("delete:"));
        common->AddItem(AppKit::MenuItem::SeparatorItem());
        common->AddItem("Select All Visible Stitches", Sel("mdfyActnSelectAllVisible:"));
        common->AddItem("Deselect All", Sel("mdfyActnDeselectAll:"));
        common->AddItem(AppKit::MenuItem::SeparatorItem());
        common->AddItem("Zoom In", Sel("zoomInWithDefault:"));
        common->AddItem("Zoom Out", Sel("zoomOutWithDefault:"));
        common->AddItem("Zoom to Fit", Sel("zoomFit:"));
        for (const auto& item : common->Items())
            item->SetKeyEquivalent({});
        context.Connect("menu1", common);
    });
}

} // namespace Modify
