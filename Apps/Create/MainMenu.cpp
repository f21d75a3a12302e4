#include "Apps/Create/MainMenu.h"

#include "Apps/Create/AppDelegate.h"

namespace QorSoftware::Create {

using namespace QorPlatform::AppKit;

std::shared_ptr<Menu> MakeCreateMainMenu(DocumentController& dc)
{
    auto main = QorPlatform::Foundation::Make<Menu>("Main");
    auto app = main->AddSubmenuWithTitle(kCreateDisplayName);
    app->AddItem(std::string("Quit ") + kCreateDisplayName, Sel("terminate:"), "q");

    auto file = main->AddSubmenuWithTitle("File");
    dc.AddDocumentItemsToFileMenu(*file);
    file->AddItem(MenuItem::SeparatorItem());
    file->AddItem("Quit", Sel("terminate:"));

    auto edit = main->AddSubmenuWithTitle("Edit");
    edit->AddItem("Undo", Sel("undo:"), "z");
    edit->AddItem("Redo", Sel("redo:"), "Z");
    return main;
}

} // namespace QorSoftware::Create
