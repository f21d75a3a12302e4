#include "Apps/Create/MainMenu.h"

#include "Apps/Create/AppDelegate.h"

namespace QorSoftware::Create {

using namespace QorPlatform::AppKit;

namespace {
std::shared_ptr<Menu> AddCreateSubmenu(Menu& main, const char* title)
{
    auto menu = QorPlatform::Foundation::Make<Menu>(title);
    main.AddItem(title, Selector())->SetSubmenu(menu);
    return menu;
}
} // namespace

std::shared_ptr<Menu> MakeCreateMainMenu(DocumentController& dc)
{
    auto main = QorPlatform::Foundation::Make<Menu>("Main");
    auto app = AddCreateSubmenu(*main, kCreateDisplayName);
    app->AddItem(std::string("Quit ") + kCreateDisplayName, Sel("terminate:"), "q");

    auto file = AddCreateSubmenu(*main, "File");
    file->AddItem("New", Sel("newDocument:"), "n");
    file->AddItem("Open…", Sel("openDocument:"), "o");
    auto recent = QorPlatform::Foundation::Make<MenuItem>("Open Recent", Selector{});
    recent->SetSubmenu(dc.MakeOpenRecentMenu());
    file->AddItem(recent);
    file->AddItem(MenuItem::SeparatorItem());
    file->AddItem("Close", Sel("performClose:"), "w");
    file->AddItem("Save", Sel("saveDocument:"), "s");
    file->AddItem("Save As…", Sel("saveDocumentAs:"), "S");
    file->AddItem("Revert to Saved", Sel("revertDocumentToSaved:"));
    file->AddItem(MenuItem::SeparatorItem());
    file->AddItem("Quit", Sel("terminate:"));

    auto edit = AddCreateSubmenu(*main, "Edit");
    edit->AddItem("Undo", Sel("undo:"), "z");
    edit->AddItem("Redo", Sel("redo:"), "Z");
    return main;
}

} // namespace QorSoftware::Create
