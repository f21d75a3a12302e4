#include "Apps/Embroidery/MainMenu.h"

#include "Apps/Embroidery/AppDelegate.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"

namespace QorSoftware::Studio {

using namespace QorPlatform::AppKit;

std::shared_ptr<Menu> MakeEmbroideryMainMenu(DocumentController& dc)
{
    auto main = QorPlatform::Foundation::Make<Menu>("Main");
    auto add = [&](const char* title) { return main->AddSubmenuWithTitle(title); };
    auto app = add(kProgramDisplayName);
    app->AddItem(std::string("About ") + kProgramDisplayName, Sel("qorOrderFrontStandardAboutPanel:"));
    app->AddItem(MenuItem::SeparatorItem());
    app->AddItem(std::string("Quit ") + kProgramDisplayName, Sel("terminate:"), "q");

    auto file = add("File");
    dc.AddDocumentItemsToFileMenu(*file);

    auto edit = add("Edit");
    edit->AddItem("Undo", Sel("undo:"), "z");
    edit->AddItem("Redo", Sel("redo:"), "Z");

    auto lettering = add("Lettering");
    lettering->AddItem("Manage Fonts…", Sel("fontManager:"));

    // The tool-bar form of the send menu: a hidden first item tagged 1746 (which also keeps
    // the helper, the menu's delegate, alive); the helper builds the rest on opening.
    auto send = add(kSendToSkeinhubMenuTitle);
    auto sendHead = send->AddItem(kSendToSkeinhubMenuTitle, Sel("dontImplement_QorS2SKH_menuHead:"));
    sendHead->SetTag(SendToMachine::kToolbarSendMenuTag);
    sendHead->SetHidden(true);
    auto sendHelper = QorPlatform::Foundation::Make<QorSendToSkeinhubMachineHelper>();
    sendHead->SetRepresentedObject(QorPlatform::Foundation::Value(sendHelper));
    send->SetDelegate(sendHelper);

    auto help = add("Help");
    help->AddItem(std::string(kProgramDisplayName) + " Help", Sel("launchSkeinhubHelpAtRoot:"), "?");
    help->AddItem("Keyboard Shortcuts", Sel("actnShowHelpKeyboardShortcuts:"));
    help->AddItem("Learning Center", Sel("studioHelpLearningCenter:"));
    help->AddItem("FAQs", Sel("studioHelpFAQs:"));
    help->AddItem("Check for Updates…", Sel("checkForUpdate:"));
    help->AddItem(MenuItem::SeparatorItem());
    help->AddItem(std::string("About ") + kProgramDisplayName, Sel("qorOrderFrontStandardAboutPanel:"));
    return main;
}

} // namespace QorSoftware::Studio
