#include "Apps/Modify/MainMenu.h"

#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Tools/AllTools/AllTools.h"
#include "Apps/Modify/Tools/InsertDelete/CommandTools.h"
#include "Apps/Modify/Tools/InsertDelete/InsertStitchesTool.h"
#include "Apps/Modify/Tools/OtherTools/OtherTools.h"

#include <utility>

namespace Modify {

using namespace QorPlatform::AppKit;

std::shared_ptr<Menu> MakeModifyMainMenu(DocumentController& dc)
{
    auto main = QorPlatform::Foundation::Make<Menu>("Main");
    auto add = [&main](const char* title) {
        auto menu = QorPlatform::Foundation::Make<Menu>(title);
        main->AddItem(title, Selector())->SetSubmenu(menu);
        return menu;
    };
    const std::string about = std::string("About ") + kProgramDisplayName;
    auto app = add(kProgramDisplayName);
    app->AddItem(about, Sel("qorOrderFrontStandardAboutPanel:"));
    app->AddItem(MenuItem::SeparatorItem());
    app->AddItem(std::string("Quit ") + kProgramDisplayName, Sel("terminate:"), "q");

    auto file = add("File");
    dc.AddDocumentItemsToFileMenu(*file);
    file->AddItem(MenuItem::SeparatorItem());
    file->AddItem("Insert Design…", Sel("mdfyActnInsert:"), "I");
    file->AddItem(MenuItem::SeparatorItem());
    file->AddItem("Quit", Sel("terminate:"));

    auto edit = add("Edit");
    edit->AddItem("Undo", Sel("undo:"), "z");
    edit->AddItem("Redo", Sel("redo:"), "Z");
    edit->AddItem(MenuItem::SeparatorItem());
    edit->AddItem("Cut", Sel("cut:"), "x");
    edit->AddItem("Copy", Sel("copy:"), "c");
    edit->AddItem("Paste", Sel("paste:"), "v");
    edit->AddItem("Paste As Design", Sel("mdfyActnPasteAsDesign:"), "V");
    edit->AddItem("Paste into New Window", Sel("mdfyActnPasteAsNewDocument:"));
    edit->AddItem("Delete", Sel("delete:"));
    edit->AddItem(MenuItem::SeparatorItem());
    edit->AddItem("Copy All", Sel("mdfyActnCopyAll:"));
    edit->AddItem("Duplicate Selected", Sel("mdfyActnDuplicateSelected:"), "d");
    edit->AddItem(MenuItem::SeparatorItem());
    edit->AddItem("Select All Visible Stitches", Sel("mdfyActnSelectAllVisible:"), "a");
    edit->AddItem("Deselect All", Sel("mdfyActnDeselectAll:"), "A");
    edit->AddItem(MenuItem::SeparatorItem());
    edit->AddItem("Preferences…", Sel("mdfyActnShowPreferencesPanel:"), ",");

    auto design = add("Design");
    design->AddItem("Display Previous Design", Sel("mdfyActnDisplayPreviousDesign:"), "[");
    design->AddItem("Display Next Design", Sel("mdfyActnDisplayNextDesign:"), "]");
    // The design-changing commands.
    design->AddItem(MenuItem::SeparatorItem());
    design->AddItem("Hoop…", Sel("mdfyActnHoop:"));
    design->AddItem("Splitter…", Sel("mdfyActnSplitter:"));
    design->AddItem(MenuItem::SeparatorItem());
    design->AddItem("Move Forwards", Sel("mdfyActnMoveDesignForwards:"));
    design->AddItem("Move Backwards", Sel("mdfyActnMoveDesignBackwards:"));
    design->AddItem("Combine With Previous", Sel("mdfyActnCombineDesignWithPrevious:"));
    design->AddItem(MenuItem::SeparatorItem());
    design->AddItem("Rotate 45", Sel("mdfyActnRotate45:"));
    design->AddItem("Center in Hoop", Sel("mdfyActnCenterInHoop:"));
    design->AddItem("ColorSort", Sel("mdfyActnColorSort:"));
    design->AddItem("Color Tone…", Sel("mdfyActnColorTone:"));
    design->AddItem("Stitch Optimizer", Sel("mdfyActnStitchOptimizer:"));
    design->AddItem("Add Trims Automatically", Sel("mdfyActnAddTrimsAutomatically:"));
    design->AddItem("Remove All Trims", Sel("mdfyActnRemoveAllTrims:"));
    design->AddItem("Alignment Stitches", Sel("mdfyActnAlignmentStitches:"));
    design->AddItem("Reverse Selected Stitches", Sel("mdfyActnReverseSelectedStitches:"));
    design->AddItem("Monochrome", Sel("mdfyActnMonochromeDesign:"));
    design->AddItem("Add Basting Line for Visible Stitches", Sel("mdfyActnAutomaticBastingLine:"));
    design->AddItem("Add Basting Line for All Designs", Sel("mdfyActnAutomaticBasteAllDesigns:"));
    // The commands that ask for their values in a sheet.
    design->AddItem(MenuItem::SeparatorItem());
    design->AddItem("Break Up Stitches…", Sel("mdfyActnBreakUpStitches:"));
    design->AddItem("Compensate Stitches…", Sel("mdfyActnCompensateStitches:"));
    design->AddItem("Density Advisor…", Sel("mdfyActnDensityAdvisor:"));
    design->AddItem("Modify Block…", Sel("mdfyActnModifyBlock:"));
    design->AddItem("Global Morphing…", Sel("mdfyActnGlobalMorphing:"));

    // The click tools: the commands first, then the view's; the current one is checked.
    auto tools = add("Tools");
    const std::pair<const char*, int32_t> commandTools[] = {
        {"Insert Color Change", kToolInsertColour},   {"Insert Stop Command", kToolInsertStop},
        {"Edit Stop Command", kToolEditStop},         {"Insert Trim Command", kToolInsertTrim},
        {"Insert Tie-On Stitch", kToolInsertTieOn},   {"Insert Tie-Off Stitch", kToolInsertTieOff},
        {"Delete Command", kToolDeleteCommand},       {"Insert Stitches", kToolInsertStitches},
    };
    const std::pair<const char*, int32_t> viewTools[] = {{"Get Length", kToolLengthOfArea}, {"Zoom To Rectangle", kToolZoomDrag}};
    for (const auto& [title, tag] : commandTools)
        tools->AddItem(title, Sel("mdfyActnToolGeneric:"))->SetTag(tag);
    tools->AddItem(MenuItem::SeparatorItem());
    for (const auto& [title, tag] : viewTools)
        tools->AddItem(title, Sel("mdfyActnToolGeneric:"))->SetTag(tag);

    auto window = add("Window");
    window->AddItem("Zoom", Sel("performZoom:"));
    window->AddItem(MenuItem::SeparatorItem());
    window->AddItem("Stitch Coordinates", Sel("mdfyActnShowXYPanel:"));

    auto help = add("Help");
    help->AddItem(std::string(kProgramDisplayName) + " Help", Sel("launchSkeinhubHelpAtRoot:"), "?");
    help->AddItem("Keyboard Shortcuts", Sel("actnShowHelpKeyboardShortcuts:"));
    help->AddItem("Learning Center", Sel("mdfyActnHelpLearningCenter:"));
    help->AddItem("FAQs", Sel("mdfyActnHelpFAQs:"));
    help->AddItem(MenuItem::SeparatorItem());
    help->AddItem(about, Sel("qorOrderFrontStandardAboutPanel:"));
    return main;
}

} // namespace Modify
