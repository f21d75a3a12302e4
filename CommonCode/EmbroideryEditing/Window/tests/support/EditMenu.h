#pragma once
// The application's Edit menu with Undo and Redo, as the editing scenarios use it.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"

#include <memory>
#include <string>

namespace QorTest {

// Installs a main menu holding only the Edit menu; returns the Edit menu.
inline std::shared_ptr<QorPlatform::AppKit::Menu> InstallEditMenu()
{
    using namespace QorPlatform;
    auto main = Foundation::Make<AppKit::Menu>("Main");
    auto edit = Foundation::Make<AppKit::Menu>("Edit");
    edit->AddItem("Undo", Foundation::Sel("undo:"), "z");
    edit->AddItem("Redo", Foundation::Sel("redo:"), "Z");
    main->AddItem("Edit", Foundation::Selector())->SetSubmenu(edit);
    AppKit::Application::Shared()->SetMainMenu(main);
    return edit;
}

// The Undo item's title as the menu shows it when opened; empty while it is disabled.
inline std::string UndoTitle(QorPlatform::AppKit::Menu& edit)
{
    edit.Update();
    return edit.Items()[0]->IsEnabled() ? edit.Items()[0]->Title() : "";
}

} // namespace QorTest
