/*
 * Builds the whole menu bar in one pass and returns it without installing it.
 * MakeEmbroideryMainMenu adds the top menus in the order they appear and hands most of them to a
 * builder that appends its items, some of which come from shared helpers. Items name their actions
 * by selector string and are given no target here, so a handler and its string must be renamed
 * together. The send menu is the exception in that a delegate fills it later.
 */
#include "Apps/Embroidery/MainMenu.h"

#include "Apps/Embroidery/AppDelegate.h"
#include "Apps/Embroidery/Windows/WindowMenus.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"

namespace QorSoftware::Studio {

using namespace QorPlatform::AppKit;

namespace {

// The document actions: File, Edit, Design and Assistants.
void AddEmbroideryDocumentFileItems(Menu& file)
{
    // The separator comes first because the document controller has already put its own items in
    // this menu.
    file.AddItem(MenuItem::SeparatorItem());
    file.AddItem("Insert…", Sel("insertDesign:"));
    file.AddItem("Export…", Sel("exportDesign:"));
    file.AddItem("Export Decoration Template…", Sel("exportDecorationTemplate:"));
    file.AddItem("Export Appliqué Pieces…", Sel("exportAppliquePieces:"));
    file.AddItem(MenuItem::SeparatorItem());
    // Only the case of the key tells these two apart: capital P opens the page setup and small p
    // prints. Undo and Redo, and Select All and Deselect All, are paired in the same way.
    file.AddItem("Page Setup…", Sel("runPageLayout:"), "P");
    file.AddItem("Print…", Sel("printDocument:"), "p");
    file.AddItem("Send to Skeinhub…", Sel("SendToSkeinhub:"));
}

void AddEmbroideryEditItems(Menu& edit)
{
    // Divides these items from Undo and Redo, which the caller must have added before.
    edit.AddItem(MenuItem::SeparatorItem());
    edit.AddItem("Cut", Sel("cut:"), "x");
    edit.AddItem("Copy", Sel("copy:"), "c");
    edit.AddItem("Paste", Sel("paste:"), "v");
    edit.AddItem("Paste Into Center", Sel("pasteIntoCenter:"));
    edit.AddItem("Delete", Sel("delete:"));
    edit.AddItem("Duplicate", Sel("duplicateSelected:"));
    // The window's selection commands.
    edit.AddItem(MenuItem::SeparatorItem());
    edit.AddItem("Select All", Sel("selectAll:"), "a");
    edit.AddItem("Deselect All", Sel("deselectAll:"), "A");
    edit.AddItem("Select Previous Design", Sel("selectPreviousDesign:"), "[");
    edit.AddItem("Select Next Design", Sel("selectNextDesign:"), "]");
    edit.AddItem(MenuItem::SeparatorItem());
    edit.AddItem("Preferences…", Sel("Preferences:"), ",");
}

// The window's view commands.
void AddEmbroideryViewItems(Menu& view)
{
    // The three drawing modes hold the digits 1 to 3, so a zoom item or a new view command needs
    // other keys.
    view.AddItem("Realistic 3D", Sel("realistic3DMode:"), "1");
    view.AddItem("Standard 3D", Sel("standard3DMode:"), "2");
    view.AddItem("Standard 2D", Sel("standard2DMode:"), "3");
    view.AddItem(MenuItem::SeparatorItem());
    view.AddItem("Grid", Sel("toggleGridOnOff:"), "g");
    view.AddItem(MenuItem::SeparatorItem());
    // The shared helper appends at the current end of the menu, so its place between the two
    // separators depends on this order of calls.
    AddZoomItems(view);
    view.AddItem(MenuItem::SeparatorItem());
    // Both titles are worded for a visible panel and strip. Nothing in this builder rewords them
    // when one is hidden, so that has to happen wherever the menu is validated.
    view.AddItem("Hide Control Panel", Sel("showPanelControl:"));
    view.AddItem("Hide Filmstrip", Sel("showHideFilmstrip:"));
}

// The window's selection tools and modes and stitch editing's tools.
void AddEmbroideryToolItems(Menu& tools)
{
    // The first group picks how an area or stitch is selected, and the next how the result joins
    // the selection already there. They are separate commands, so a tool and a mode can be
    // combined.
    tools.AddItem("Box Select", Sel("boxSelect:"));
    tools.AddItem("Freehand Select", Sel("freehandSelect:"));
    tools.AddItem("Polygon Select", Sel("polygonSelect:"));
    tools.AddItem("Stitch Select", Sel("stitchSelect:"));
    tools.AddItem(MenuItem::SeparatorItem());
    tools.AddItem("Replace Selection", Sel("selectionMode_ReplaceSelection:"));
    tools.AddItem("Add to Selection", Sel("selectionMode_AddToSelection:"));
    tools.AddItem("Remove from Selection", Sel("selectionMode_RemoveFromSelection:"));
    tools.AddItem(MenuItem::SeparatorItem());
    tools.AddItem("Measure Length", Sel("getLength:"));
    tools.AddItem(MenuItem::SeparatorItem());
    tools.AddItem("Insert Colour Change", Sel("insertColourChange:"));
    tools.AddItem("Insert Stop", Sel("insertStop:"));
    tools.AddItem("Insert Trim", Sel("insertTrim:"));
    tools.AddItem("Insert Tie-On", Sel("insertTieOn:"));
    tools.AddItem("Insert Tie-Off", Sel("insertTieOff:"));
    tools.AddItem("Insert Stitches", Sel("insertStitches:"));
    tools.AddItem("Delete Commands", Sel("deleteCommands:"));
}

void AddEmbroideryDesignItems(Menu& design)
{
    design.AddItem("Properties…", Sel("designProperties:"), "i");
    design.AddItem(MenuItem::SeparatorItem());
    // The key g already belongs to Grid in the View menu, so a shortcut for Group needs another
    // one.
    design.AddItem("Group", Sel("actionGroup:"));
    design.AddItem("Ungroup", Sel("actionUngroup:"));
    design.AddItem("Edit Individually", Sel("actionRestrictGroup:"));
    design.AddItem(MenuItem::SeparatorItem());
    AddArrangeItems(design);
    design.AddItem(MenuItem::SeparatorItem());
    // The submenu is filled through a temporary pointer that ends with this statement; from then
    // on the Design menu has to be what keeps it.
    AddBackgroundItems(*design.AddSubmenuWithTitle("Background"));
    design.AddItem(MenuItem::SeparatorItem());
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
    // The hoop and rectangle forms are separate selectors rather than one action with a tag, so a
    // change to one command's name or handling has to be made for both.
    assistants.AddItem("Quick Create in Hoop…", Sel("quickDesignAssistantHoop:"));
    assistants.AddItem("Quick Create in Rectangle", Sel("quickDesignAssistantRectangle:"));
    // The words of this title do not occur in its selectors, so look for the handlers by the
    // selector string.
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
    // Each call appends at the right end of the bar, so the order of the calls below is the order
    // on screen. The lambda borrows main by reference and must not outlive this function.
    auto add = [&](const char* title) { return main->AddSubmenuWithTitle(title); };
    // The first submenu takes the place of the application menu, which is why About and Quit go
    // here and why nothing may be added ahead of it.
    auto app = add(kProgramDisplayName);
    // The program name is a C string, so the other part is made a std::string for the plus sign to
    // join them.
    app->AddItem(std::string("About ") + kProgramDisplayName, Sel("qorOrderFrontStandardAboutPanel:"));
    app->AddItem(MenuItem::SeparatorItem());
    app->AddItem(std::string("Quit ") + kProgramDisplayName, Sel("terminate:"), "q");

    auto file = add("File");
    // The controller's own document items must go in before the editor's, which open with a
    // separator.
    dc.AddDocumentItemsToFileMenu(*file);
    AddEmbroideryDocumentFileItems(*file);

    auto edit = add("Edit");
    // These two come first because the Edit builder starts with the separator that closes their
    // group.
    edit->AddItem("Undo", Sel("undo:"), "z");
    edit->AddItem("Redo", Sel("redo:"), "Z");
    AddEmbroideryEditItems(*edit);
    AddEmbroideryViewItems(*add("View"));
    AddEmbroideryDesignItems(*add("Design"));
    AddEmbroideryToolItems(*add("Tools"));
    AddEmbroideryAssistantItems(*add("Assistants"));

    auto lettering = add("Lettering");
    lettering->AddItem("Manage Fonts…", Sel("fontManager:"));

    // The tool-bar form of the send menu: a hidden first item tagged 1746 (which also keeps
    // the helper, the menu's delegate, alive); the helper builds the rest on opening.
    auto send = add(kSendToSkeinhubMenuTitle);
    auto sendHead = send->AddItem(kSendToSkeinhubMenuTitle, Sel("dontImplement_QorS2SKH_menuHead:"));
    sendHead->SetTag(SendToMachine::kToolbarSendMenuTag);
    sendHead->SetHidden(true);
    // This local pointer ends with the function, so the head item's represented object is what
    // carries the helper on. Code that rebuilds the menu must keep that item, or the delegate goes
    // with it and the menu is no longer filled.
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
    // Sends the same selector as the About item of the application menu, so both reach one
    // handler.
    help->AddItem(std::string("About ") + kProgramDisplayName, Sel("qorOrderFrontStandardAboutPanel:"));
    return main;
}

} // namespace QorSoftware::Studio
