/*
 * Builds the whole menu bar in one call and returns it. An item pairs a title with a selector
 * given as text, so a choice goes to whatever answers that name, and no handler is called or
 * checked here; a selector renamed on one side only would leave its item without a command. The
 * document controller adds its own File items, the Tools items come from the tool table, the Send
 * to Machine submenu is filled by its delegate, and the rest is fixed.
 */
#include "Apps/Create/MainMenu.h"

#include "Apps/Create/AppDelegate.h"
#include "Apps/Create/Tools/ActionToolTable.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"

#include <set>

namespace QorSoftware::Create {

using namespace QorPlatform::AppKit;

std::shared_ptr<Menu> MakeCreateMainMenu(DocumentController& dc)
{
    auto main = QorPlatform::Foundation::Make<Menu>("Main");
    auto app = main->AddSubmenuWithTitle(kCreateDisplayName);
    app->AddItem(std::string("About ") + kCreateDisplayName, Sel("qorOrderFrontStandardAboutPanel:"));
    app->AddItem(MenuItem::SeparatorItem());
    app->AddItem("Skeinhub™ Options…", Sel("SkeinhubOptions:"));
    app->AddItem(MenuItem::SeparatorItem());
    app->AddItem(std::string("Quit ") + kCreateDisplayName, Sel("terminate:"), "q");

    auto file = main->AddSubmenuWithTitle("File");
    // The controller's document items go in first; the outputs are appended below them.
    dc.AddDocumentItemsToFileMenu(*file);
    // The design's outputs.
    file->AddItem(MenuItem::SeparatorItem());
    file->AddItem("Export Embroidery…", Sel("clickExportEmbroidery:"));
    file->AddItem("Export Appliqué Pieces…", Sel("clickExportAppliquePieces:"));
    file->AddItem(MenuItem::SeparatorItem());
    file->AddItem("Send to Skeinhub…", Sel("SendToSkeinhub:"));
    // One item per machine of the account, made by the helper each time the menu opens
    // after its hidden first item.
    auto machines = file->AddSubmenuWithTitle("Send to Machine");
    auto head = machines->AddItem("Send to Machine", Sel("dontImplement_QorS2SKH_menuHead:"));
    head->SetTag(kSendToMachineSubmenuTag);
    head->SetHidden(true);
    auto sendHelper = QorPlatform::Foundation::Make<QorSendToSkeinhubMachineHelper>();
    // As in AppKit, a menu need not keep its delegate alive. The hidden item's represented object
    // holds the helper, whose local pointer ends with this function; without it the submenu could
    // lose the object that fills it.
    head->SetRepresentedObject(QorPlatform::Foundation::Value(sendHelper));
    machines->SetDelegate(sendHelper);
    file->AddItem(MenuItem::SeparatorItem());
    // The same action as Quit in the application menu, where the q key is set.
    file->AddItem("Quit", Sel("terminate:"));

    auto edit = main->AddSubmenuWithTitle("Edit");
    edit->AddItem("Undo", Sel("undo:"), "z");
    // By the AppKit convention a capital letter as key means Shift, so Z is Shift with Undo's key;
    // g and G do the same for Group and Ungroup.
    edit->AddItem("Redo", Sel("redo:"), "Z");
    // Object commands: Delete, the Tools menu and the Object menu.
    edit->AddItem(MenuItem::SeparatorItem());
    edit->AddItem("Delete", Sel("delete:"));
    edit->AddItem("Copy Embroidery", Sel("copyEmbroidery:"));

    auto design = main->AddSubmenuWithTitle("Design");
    design->AddItem("Hoop…", Sel("clickHoop:"));
    design->AddItem("Rotate 45°", Sel("rotate45:"));
    design->AddItem(MenuItem::SeparatorItem());
    design->AddItem("Manage My Fills…", Sel("clickManageMyFills:"));
    design->AddItem(MenuItem::SeparatorItem());
    design->AddItem("Insert SuperDesigns…", Sel("insertSuperDesigns:"));
    design->AddItem("Insert Lettering…", Sel("insertLettering:"));

    auto view = main->AddSubmenuWithTitle("View");
    view->AddItem("Grid", Sel("clickViewGrid:"));
    view->AddItem(MenuItem::SeparatorItem());
    view->AddItem("Outline", Sel("clickViewMode_outline:"));
    view->AddItem("3D", Sel("clickViewMode_3d:"));
    view->AddItem("2D", Sel("clickViewMode_2d:"));
    // The design's outputs.
    view->AddItem(MenuItem::SeparatorItem());
    view->AddItem("Design Player…", Sel("clickDesignPlayer:"));
    view->AddItem("3D View…", Sel("clickLifeView:"));
    // Object commands II: the drawing tools' line form.
    view->AddItem(MenuItem::SeparatorItem());
    view->AddItem("Bezier Mode", Sel("clickBezierMode:"));

    auto tools = main->AddSubmenuWithTitle("Tools");
    std::set<uint32_t> toolTags;
    // Insert answers false for a tag met before, so rows tagged 5, 5 and 7 give two items and the
    // first row's name wins. The items share one selector, and the tag is what can tell its
    // handler which tool was chosen.
    for (const auto& row : ActionToolRows())
        if (toolTags.insert(row.tag).second)
            tools->AddItem(row.name, Sel("clickToolGeneric:"))->SetTag(row.tag);
    tools->AddItem(MenuItem::SeparatorItem());
    // These have a selector each, one per mode, and so need no tag.
    tools->AddItem("Replace", Sel("clickSetSelectModeToReplace:"));
    tools->AddItem("Add To", Sel("clickSetSelectModeToAddTo:"));
    tools->AddItem("Remove From", Sel("clickSetSelectModeToRemoveFrom:"));

    auto object = main->AddSubmenuWithTitle("Object");
    object->AddItem("Group", Sel("group:"), "g");
    object->AddItem("Ungroup", Sel("ungroup:"), "G");
    // Object commands II.
    object->AddItem(MenuItem::SeparatorItem());
    object->AddItem("Add Stop", Sel("clickStop:"));
    object->AddItem("Shape As Fill", Sel("actnShapeAsFill:"));
    object->AddItem("Shape As Line", Sel("actnShapeAsLine:"));
    object->AddItem("Insert Single Motif…", Sel("clickInsertSingleMotifAsRunningStitch:"));
    object->AddItem(MenuItem::SeparatorItem());
    // The titles are literals of their own, though several match the undo names in
    // ObjectActionNames.h; a new wording has to be made in both places for menu and undo step to
    // agree.
    object->AddItem("Reverse Column(s) End To End", Sel("clickReverseColumnEndToEnd:"));
    object->AddItem("Reverse Column(s) Side To Side", Sel("clickReverseColumnSideToSide:"));
    object->AddItem("Reverse Line(s)", Sel("clickReverseLine:"));
    object->AddItem("Break Apart", Sel("clickBreakApart:"));
    object->AddItem(MenuItem::SeparatorItem());
    object->AddItem("Convert To Point Line", Sel("clickConvertToPointLine:"));
    object->AddItem("Convert To Bezier Line", Sel("clickConvertToBezierLine:"));

    auto colour = main->AddSubmenuWithTitle("Colour");
    // Spelled Colour here, while the undo names kAddColor and kInsertColor say Color, so a text
    // search for one misses the other.
    colour->AddItem("Add Colour…", Sel("clickAddColour:"));
    colour->AddItem("Insert Colour Before Selection…", Sel("clickInsertColour:"));

    auto help = main->AddSubmenuWithTitle("Help");
    help->AddItem(std::string(kCreateDisplayName) + " Help", Sel("launchSkeinhubHelpAtRoot:"));
    help->AddItem("Keyboard Shortcuts", Sel("actnShowHelpKeyboardShortcuts:"));
    help->AddItem("Learning Center", Sel("actnHelpLearningCenter:"));
    help->AddItem("FAQs", Sel("actnHelpFAQs:"));
    return main;
}

} // namespace QorSoftware::Create
