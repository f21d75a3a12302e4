#include "Apps/Embroidery/MainMenu.h"

#include "Apps/Embroidery/AppDelegate.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"

namespace QorSoftware::Studio {

using namespace QorPlatform::AppKit;

namespace {

// The document actions: File, Edit, Design and Assistants.
void AddEmbroideryDocumentFileItems(Menu& file)
{
    file.AddItem(MenuItem::SeparatorItem());
    file.AddItem("Insert…", Sel("insertDesign:"));
    file.AddItem("Export…", Sel("exportDesign:"));
    file.AddItem("Export Decoration Template…", Sel("exportDecorationTemplate:"));
    file.AddItem("Export Appliqué Pieces…", Sel("exportAppliquePieces:"));
    file.AddItem(MenuItem::SeparatorItem());
    file.AddItem("Page Setup…", Sel("runPageLayout:"), "P");
    file.AddItem("Print…", Sel("printDocument:"), "p");
    file.AddItem("Send to Skeinhub…", Sel("SendToSkeinhub:"));
}

void AddEmbroideryEditItems(Menu& edit)
{
    edit.AddItem(MenuItem::SeparatorItem());
    edit.AddItem("Cut", Sel("cut:"), "x");
    edit.AddItem("Copy", Sel("copy:"), "c");
    edit.AddItem("Paste", Sel("paste:"), "v");
    edit.AddItem("Paste Into Center", Sel("pasteIntoCenter:"));
    edit.AddItem("Delete", Sel("delete:"));
    edit.AddItem("Duplicate", Sel("duplicateSelected:"));
}

void AddEmbroideryDesignItems(Menu& design)
{
    design.AddItem("Combine Selected", Sel("combineSelected:"));
    design.AddItem("Combine All", Sel("combineAll:"));
    design.AddItem("Fix as Stitches", Sel("fixAsStitches:"));
    design.AddItem(MenuItem::SeparatorItem());
    design.AddItem("Select Hoop…", Sel("selectHoop:"));
    design.AddItem("Rotate 45°", Sel("rotateDesignFortyFiveDegrees:"));
    design.AddItem("Color Sort", Sel("colorSortDesign:"));
    design.AddItem("Center in Hoop", Sel("centerDesignInHoop:"));
    design.AddItem("Move into Hoop", Sel("moveDesignInHoop:"));
    design.AddItem(MenuItem::SeparatorItem());
    design.AddItem("Resize, Not Rescale", Sel("toggleResizeRescale:"));
    // The viewers and the split of a project over several hoopings.
    design.AddItem(MenuItem::SeparatorItem());
    design.AddItem("Split Project…", Sel("splitProjectAssistant:"));
    design.AddItem("Design Player…", Sel("designPlayerAssistant:"));
    design.AddItem("3-D View…", Sel("lifeViewAssistant:"));
    design.AddItem(MenuItem::SeparatorItem());
    design.AddItem("Name Changer…", Sel("nameChanger:"));
}

void AddEmbroideryAssistantItems(Menu& assistants)
{
    assistants.AddItem("Spirograph…", Sel("spiro:"));
    assistants.AddItem("Monogram…", Sel("monogramAssistant:"));
    assistants.AddItem("Endless…", Sel("endlessAssistant:"));
    assistants.AddItem("Word Sculpt…", Sel("wordSculptAssistant:"));
    assistants.AddItem("Quilt Block…", Sel("quiltBlockAssistant:"));
    assistants.AddItem("Project in the Hoop…", Sel("projectInTheHoopAssistant:"));
    assistants.AddItem(MenuItem::SeparatorItem());
    assistants.AddItem("Quick Create in Hoop…", Sel("quickDesignAssistantHoop:"));
    assistants.AddItem("Quick Create in Rectangle", Sel("quickDesignAssistantRectangle:"));
    assistants.AddItem("Photo Stitch in Hoop…", Sel("zizidUzavevAssistantHoop:"));
    assistants.AddItem("Photo Stitch in Rectangle", Sel("zizidUzavevAssistantRectangle:"));
    // The sibling programs.
    assistants.AddItem(MenuItem::SeparatorItem());
    assistants.AddItem("Cross Stitch…", Sel("insertStitcher:"));
    assistants.AddItem("Family Tree…", Sel("kinweaveAssistant:"));
}

} // namespace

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
    AddEmbroideryDocumentFileItems(*file);

    auto edit = add("Edit");
    edit->AddItem("Undo", Sel("undo:"), "z");
    edit->AddItem("Redo", Sel("redo:"), "Z");
    AddEmbroideryEditItems(*edit);
    AddEmbroideryDesignItems(*add("Design"));
    AddEmbroideryAssistantItems(*add("Assistants"));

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
