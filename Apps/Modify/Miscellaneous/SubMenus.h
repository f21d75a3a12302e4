#pragma once
// Menus drawn up once in the layout "SubMenus" and handed out as fresh copies by title,
// so that a caller may change its copy without touching the stored one. The design
// view's context menu starts from "__Workspace_Common__".
#include "Platform/AppKit/Menu.h"
#include "Platform/Foundation/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Modify {

inline constexpr const char* kSubMenusLayout = "SubMenus";
inline constexpr const char* kWorkspaceCommonMenu = "__Workspace_Common__";

class SubMenus : public QorPlatform::Foundation::Object {
    QOR_OBJECT(Modify::SubMenus, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<SubMenus>& c);
    // Made and loaded once, under a lock.
    static std::shared_ptr<SubMenus> sharedInstance();

    // A copy of the first of menu1 ... menu5 whose title is exactly the identifier; none
    // otherwise.
    std::shared_ptr<QorPlatform::AppKit::Menu> duplicateMenuWithIdentifier(const std::string& identifier) const;

    // menu1 ... menu5 by number (1 to 5); none for another.
    std::shared_ptr<QorPlatform::AppKit::Menu> menu(int i) const;
    const std::shared_ptr<QorPlatform::Foundation::Object>& qorSendToSkeinhubMachineHelper() const { return m_sendHelper; }

    // Loads the layout for this store (the objects it makes stay with the store).
    void loadView();

private:
    std::weak_ptr<QorPlatform::AppKit::Menu> m_menu1, m_menu2, m_menu3, m_menu4, m_menu5;
    std::shared_ptr<QorPlatform::Foundation::Object> m_sendHelper;
    std::vector<std::shared_ptr<QorPlatform::Foundation::Object>> m_topLevelObjects;
};

// The layout's builder: "__Workspace_Common__" with the items offered on every design.
void RegisterSubMenusLayout();

} // namespace Modify
