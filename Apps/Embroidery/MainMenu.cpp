#include "Apps/Embroidery/MainMenu.h"

#include "Apps/Embroidery/AppDelegate.h"

namespace QorSoftware::Studio {

using namespace QorPlatform::AppKit;

namespace {
std::shared_ptr<Menu> AddEditorSubmenu(Menu& main, const char* title)
{
    auto menu = QorPlatform::Foundation::Make<Menu>(title);
    main.AddItem(title, Selector())->SetSubmenu(menu);
    return menu;
}
} // namespace

std::shared_ptr<Menu> MakeEmbroideryMainMenu(DocumentController& dc)
{
    auto main = QorPlatform::Foundation::Make<Menu>("Main");
    auto add = [&](const char* title) { return AddEditorSubmenu(*main, title); };
    auto app = add(kProgramDisplayName);
    app->AddItem(std::string("About ") + kProgramDisplayName, Sel("qorOrderFrontStandardAboutPanel:"));
    app->AddItem(MenuItem::SeparatorItem());
    app->AddItem(std::string("Quit ") + kProgramDisplayName, Sel("terminate:"), "q");

    auto file = add("File");
    dc.AddDocumentFileItems(*file);

    auto edit = add("Edit");
    edit->AddItem("Undo", Sel("undo:"), "z");
    edit->AddItem("Redo", Sel("redo:"), "Z");

    auto help = add("Help");
    help->AddItem(std::string(kProgramDisplayName) + " Help", Sel("launchSkeinhubHelpAtRoot:"), "?");
    help->AddItem("Keyboard Shortcuts", Sel("actnShowHelpKeyboardShortcuts:"));
    help->AddItem("Learning Center", Sel("studioHelpLearningCenter:"));
    help->AddItem("FAQs", Sel("studioHelpFAQs:"));
    help->AddItem(MenuItem::SeparatorItem());
    help->AddItem(std::string("About ") + kProgramDisplayName, Sel("qorOrderFrontStandardAboutPanel:"));
    return main;
}

} // namespace QorSoftware::Studio
