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

// The Redo item's title likewise.
inline std::string RedoTitle(QorPlatform::AppKit::Menu& edit)
{
    edit.Update();
    return edit.Items()[1]->IsEnabled() ? edit.Items()[1]->Title() : "";
}

// Six steps named "Step 1" to "Step 6" in a history that keeps four states (levels 3
// to 6): three undos from the menu, which stop at the oldest kept state, and three
// redos; the level and the menu's titles after each.
struct MenuStep {
    const char* item;
    int level;
    const char* undoTitle;
    const char* redoTitle;
};
inline constexpr MenuStep kUndoThreeRedoThree[] = {
    {"Edit/Undo Step 6", 5, "Undo Step 5", "Redo Step 6"},
    {"Edit/Undo Step 5", 4, "Undo Step 4", "Redo Step 5"},
    {"Edit/Undo Step 4", 3, "", "Redo Step 4"},
    {"Edit/Redo Step 4", 4, "Undo Step 4", "Redo Step 5"},
    {"Edit/Redo Step 5", 5, "Undo Step 5", "Redo Step 6"},
    {"Edit/Redo Step 6", 6, "Undo Step 6", ""},
};

} // namespace QorTest
