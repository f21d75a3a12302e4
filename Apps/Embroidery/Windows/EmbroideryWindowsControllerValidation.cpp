// Which of the window's menu items and bar controls are enabled, marked, selected or
// retitled: rules named "validate_" and the action, in the controller's class table.
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"

#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/Windows/ViewProtocol.h"
#include "Apps/Embroidery/Windows/WindowTools.h"
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Toolbar.h"
#include "Platform/Foundation/Log.h"

namespace QorSoftware::Studio {

using namespace QorPlatform;
using Foundation::Value;
using Localization::ProgramLocalizedString;

// The list's count is a size_t, capped at INT32_MAX before the cast so that a huge count cannot
// turn negative and fail the greater-than-zero tests in the rules below. Having no list counts as
// having no designs.
int32_t EmbroideryWindowsController::designCount() const
{
    auto list = getDesignsList();
    return list ? int32_t(std::min<std::size_t>(list->DesignCount(), INT32_MAX)) : 0;
}

// Without a list the answer is 0, which turns off the align, distribute and move rules.
int32_t EmbroideryWindowsController::selectedDesignCount() const
{
    auto list = getDesignsList();
    return list ? list->DesignsSelected() : 0;
}

// The document is held weakly. Once it is gone this answers false, so the rules that only ask for
// "not editing" answer true without a document.
bool EmbroideryWindowsController::inStitchEditMode() const
{
    auto document = m_document.lock();
    return document && document->editMode();
}

namespace {

// Read from the settings at each call, so the marks follow the current mode. The integer form lets
// callers compare it with a table index or a segment tag.
int32_t SelectionModeNow() { return int32_t(EmbroideryEditing::ConfigureSettings::get()->selectionMode()); }

// Also false for a null view, since casting an empty pointer yields an empty pointer.
bool IsDesignView(const std::shared_ptr<EmbroideryEditing::CEmbroideryViewBase>& view)
{
    return std::dynamic_pointer_cast<EmbroideryEditing::CEmbroideryView>(view) != nullptr;
}

// The rule of a segmented control's action, when the item is one or shows one.
std::shared_ptr<AppKit::SegmentedControl> SegmentsOf(Foundation::Object& item)
{
    // The item's view may be of another kind or absent; the cast then gives null and the calling
    // rule does nothing.
    if (auto* toolbarItem = dynamic_cast<AppKit::ToolbarItem*>(&item))
        return std::dynamic_pointer_cast<AppKit::SegmentedControl>(toolbarItem->GetView());
    // The dynamic_cast has already proved the type, so the static cast is enough. Going through
    // shared_from_this shares ownership with the item's existing owners.
    if (dynamic_cast<AppKit::SegmentedControl*>(&item))
        return std::static_pointer_cast<AppKit::SegmentedControl>(item.shared_from_this());
    return nullptr;
}

} // namespace

// Two actions are answered here because their titles change with the window's state; the rest go
// on to validateUserInterfaceItem. The title names what the next click will do, so a visible
// filmstrip reads "Hide Filmstrip".
bool EmbroideryWindowsController::validateMenuItem(AppKit::MenuItem& item)
{
    const std::string action = item.Action().Name();
    if (action == "showPanelControl:") {
        item.SetTitle(ProgramLocalizedString(IsControlPanelShown() ? "Hide Control Panel" : "Show Control Panel"));
        return true;
    }
    if (action == "showHideFilmstrip:") {
        item.SetTitle(ProgramLocalizedString(m_filmstripIsVisible ? "Hide Filmstrip" : "Show Filmstrip"));
        return !m_editViewShown;
    }
    // The menus answer the same rules as every other validated item.
    return validateUserInterfaceItem(item);
}

// The action's colon is kept in the rule name, so "previewToolChanged:" finds
// "validate_previewToolChanged:". Rules registered without a colon are not matched from here. The
// rule's answer is ignored: it works by changing the segments of the item passed to it, and the
// item itself stays enabled.
bool EmbroideryWindowsController::validateToolbarItem(Foundation::Object& item, Foundation::Selector action)
{
    const auto rule = Foundation::Sel("validate_" + action.Name());
    if (RespondsTo(rule))
        Perform(rule, Value(item.shared_from_this()));
    return true;
}

// The grid and the selection modes are answered directly because they also need a check mark.
// Other actions are looked up by name among the rules registered in DescribeValidation.
bool EmbroideryWindowsController::validateUserInterfaceItem(AppKit::ValidatedItem& item)
{
    const std::string action = item.Action().Name();
    if (action == "toggleGridOnOff:") {
        item.SetState(m_drawGrid ? AppKit::kOnState : AppKit::kOffState);
        return true;
    }
    // The position in this table is the selection mode's number, so the order must match the
    // settings' values: mode 1 marks "selectionMode_AddToSelection:" and unmarks the other two as
    // each is validated.
    static constexpr const char* kModes[] = {"selectionMode_ReplaceSelection:", "selectionMode_AddToSelection:",
                                             "selectionMode_RemoveFromSelection:"};
    for (int32_t mode = 0; mode < 3; ++mode)
        if (action == kModes[mode]) {
            item.SetState(SelectionModeNow() == mode ? AppKit::kOnState : AppKit::kOffState);
            return true;
        }
    // The colon is cut off here, unlike in validateToolbarItem: "AlignLeft:" becomes
    // "validate_AlignLeft". A name without a colon is used whole, since find then returns npos.
    const std::string rule = "validate_" + action.substr(0, action.find(':'));
    if (RespondsTo(Foundation::Sel(rule)))
        return Perform(Foundation::Sel(rule)).AsBool();
    // An action without a rule stays enabled, and the log shows the rule name that was looked for.
    Foundation::Log("WindowsController Validate does not respond to %s\n", rule.c_str());
    return true;
}

// Fills the class table that RespondsTo and Perform search. Rule names are plain strings, so a
// misspelt one compiles and its action simply counts as having no rule.
void EmbroideryWindowsController::DescribeValidation(Foundation::ClassBuilder<EmbroideryWindowsController>& c)
{
    using WC = EmbroideryWindowsController;
    AppKit::DeclareOrdersOwnValidation(c);
    c.Method("validateMenuItem:", [](WC& wc, const Value& item) {
        // An argument that is not a menu item is answered with true and left untouched. The two
        // entries below treat a wrong type the same way.
        auto menuItem = std::dynamic_pointer_cast<AppKit::MenuItem>(item.AsObject());
        return menuItem ? wc.validateMenuItem(*menuItem) : true;
    });
    c.Method("validateToolbarItem:", [](WC& wc, const Value& item) {
        auto toolbarItem = std::dynamic_pointer_cast<AppKit::ToolbarItem>(item.AsObject());
        return toolbarItem ? wc.validateToolbarItem(*toolbarItem, toolbarItem->Action()) : true;
    });
    c.Method("validateUserInterfaceItem:", [](WC& wc, const Value& item) {
        auto validated = std::dynamic_pointer_cast<AppKit::ValidatedItem>(item.AsObject());
        return validated ? wc.validateUserInterfaceItem(*validated) : true;
    });

    // Registers one answer under several names. The answer is a plain function pointer, so the
    // lambdas given to it must capture nothing; the registered closure copies the pointer and
    // ignores the item argument, which lets Perform call a rule without one.
    auto rule = [&c](std::initializer_list<const char*> names, bool (*answer)(const WC&)) {
        for (const char* name : names)
            c.Method(name, [answer](WC& wc, const Value&) { return answer(wc); });
    };
    const auto notEditing = [](const WC& wc) { return !wc.inStitchEditMode(); };
    // Selecting works on stitches while editing and on designs otherwise, so an empty design list
    // matters only outside stitch editing.
    const auto editingOrDesigns = [](const WC& wc) { return wc.inStitchEditMode() || wc.designCount() > 0; };
    const auto editing = [](const WC& wc) { return wc.inStitchEditMode(); };
    const auto always = [](const WC&) { return true; };
    const auto withBackground = [](const WC& wc) { return !wc.inStitchEditMode() && wc.m_backgroundImage != nullptr; };
    rule({"validate_realistic3DMode", "validate_standard3DMode", "validate_standard2DMode"}, notEditing);
    // Aligning and distributing need at least two designs. With one selected these are off, while
    // the sewing-order moves below are on.
    rule({"validate_AlignLeft", "validate_AlignCenter", "validate_AlignRight", "validate_AlignTop",
          "validate_AlignMiddle", "validate_AlignBottom", "validate_DistributeHorz", "validate_DistributeVert"},
         [](const WC& wc) { return !wc.inStitchEditMode() && wc.selectedDesignCount() >= 2; });
    rule({"validate_MoveDesignForwards", "validate_MoveDesignBackwards", "validate_MoveDesignToFront",
          "validate_MoveDesignToBack"},
         [](const WC& wc) { return !wc.inStitchEditMode() && wc.selectedDesignCount() >= 1; });
    rule({"validate_zoomIn", "validate_zoomOut", "validate_zoomFit", "validate_zoomToPercentage",
          "validate_endBackgroundMove", "validate_showPanelControl", "validate_Preferences",
          "validate_designProperties", "validate_actionsMenu", "validate_endSelectionTool"},
         always);
    // A missing document does not block this rule; only a document whose direveMode is on does.
    rule({"validate_zoomInRectangle"}, [](const WC& wc) {
        auto document = wc.m_document.lock();
        return !document || !document->direveMode();
    });
    rule({"validate_deleteBackgroundImage", "validate_moveBackgroundImage", "validate_fadeBackground",
          "validate_setBackgroundLevel"},
         withBackground);
    // Unlike the other background rules this one does not need a picture, since it is how the
    // first one gets in.
    rule({"validate_loadBackgroundImage"}, [](const WC& wc) {
        auto document = wc.m_document.lock();
        return !wc.inStitchEditMode() && !(document && document->direveMode());
    });
    rule({"validate_selectAll", "validate_boxSelect", "validate_polygonSelect", "validate_freehandSelect"},
         editingOrDesigns);
    rule({"validate_selectPreviousDesign", "validate_selectNextDesign"},
         [](const WC& wc) { return !wc.inStitchEditMode() && wc.designCount() > 0; });
    rule({"validate_deselectAll"}, [](const WC& wc) { return wc.inStitchEditMode() || wc.selectedDesignCount() > 0; });
    rule({"validate_stitchSelect", "validate_getLength", "validate_insertColourChange", "validate_insertStop",
          "validate_insertTrim", "validate_insertStitches", "validate_insertTieOn", "validate_insertTieOff",
          "validate_deleteCommands"},
         editing);
    // The same answer validateMenuItem gives, for items that are validated by another route. Keep
    // the two in step.
    rule({"validate_showHideFilmstrip"}, [](const WC& wc) { return !wc.m_editViewShown; });
    // Without an engine document both grouping rules answer false.
    rule({"validate_actionGroup"}, [](const WC& wc) {
        auto core = wc.engineDocument();
        return core && core->CanGroup();
    });
    rule({"validate_actionUngroup"}, [](const WC& wc) {
        auto core = wc.engineDocument();
        return core && core->CanUngroup();
    });
    rule({"validate_actionRestrictGroup"}, [](const WC& wc) { return IsDesignView(wc.getCommonView()); });

    // The segmented controls: each rule sets its control's segments.
    auto segments = [&c](const char* name, void (*apply)(WC&, AppKit::SegmentedControl&)) {
        // These names keep their colon so that validateToolbarItem finds them. The result is true
        // in every case; what counts is the change apply makes to the control, and an item with no
        // segmented control is passed over.
        c.Method(name, [apply](WC& wc, const Value& item) {
            auto object = item.AsObject();
            if (auto control = object ? SegmentsOf(*object) : nullptr)
                apply(wc, *control);
            return true;
        });
    };
    // Segments are addressed by position here, not by tag: 0 is the filmstrip and 1 the control
    // panel. The count checks let a control with fewer segments through.
    segments("validate_clickPanelGroupSegmentedButton:", [](WC& wc, AppKit::SegmentedControl& control) {
        if (control.SegmentCount() > 0) {
            control.SetSelected(0, wc.m_filmstripIsVisible);
            control.SetEnabled(0, !wc.m_editViewShown);
        }
        if (control.SegmentCount() > 1)
            control.SetSelected(1, wc.IsControlPanelShown());
    });
    segments("validate_previewToolChanged:", [](WC& wc, AppKit::SegmentedControl& control) {
        // With no document the segments keep the state they had.
        auto document = wc.m_document.lock();
        if (!document)
            return;
        if (control.SegmentCount() > 0)
            control.SetEnabled(0, document->canDoLifeView());
        if (control.SegmentCount() > 1)
            control.SetEnabled(1, document->canDoDesignPlayer());
    });
    // Without a view controller the tool is -1, which equals no row's tool number, so the box,
    // freehand and polygon segments are all deselected.
    segments("validate_selectionToolChanged:", [](WC& wc, AppKit::SegmentedControl& control) {
        const int32_t tool = wc.m_currentViewController ? wc.m_currentViewController->currentSelectionTool() : -1;
        struct Row {
            const char* rule;
            int32_t tool; // -1: selection left alone, 0: never selected
        };
        // Indexed by segment tag, 1 to 6; row 0 only fills the unused place. With freehand (12) as
        // the current tool, tag 2 is selected, tags 1 and 3 are not, tag 4 keeps its selection,
        // and tags 5 and 6 are deselected because they are one-time commands.
        static constexpr Row kRows[] = {{nullptr, 0},
                                        {"validate_boxSelect", kBoxSelectTool},
                                        {"validate_freehandSelect", kFreehandSelectTool},
                                        {"validate_polygonSelect", kPolygonSelectTool},
                                        {"validate_stitchSelect", -1},
                                        {"validate_selectAll", 0},
                                        {"validate_deselectAll", 0}};
        for (std::size_t i = 0; i < control.SegmentCount(); ++i) {
            const int64_t tag = control.TagForSegment(i);
            // This guard keeps the lookup inside the table and away from row 0, whose rule is
            // null. Segments with other tags are left as they are.
            if (tag < 1 || tag > 6)
                continue;
            const Row& row = kRows[tag];
            // Asking the registered rule keeps a segment and the menu item of the same command in
            // agreement.
            control.SetEnabled(i, wc.Perform(Foundation::Sel(row.rule)).AsBool());
            if (row.tool >= 0)
                control.SetSelected(i, row.tool != 0 && tool == row.tool);
        }
    });
    segments("validate_selectionModeChanged:", [](WC&, AppKit::SegmentedControl& control) {
        const int32_t mode = SelectionModeNow();
        for (std::size_t i = 0; i < control.SegmentCount(); ++i) {
            const int64_t tag = control.TagForSegment(i);
            // Tags start at 1 and modes at 0, so tag 3 is selected when the mode is 2.
            if (tag >= 1 && tag <= 3)
                control.SetSelected(i, mode == tag - 1);
        }
    });
    segments("validate_groupSegmentClicked:", [](WC& wc, AppKit::SegmentedControl& control) {
        auto core = wc.engineDocument();
        for (std::size_t i = 0; i < control.SegmentCount(); ++i) {
            // Group and ungroup act once and are never left pressed. The third segment is a
            // switch, so it shows whether individual editing is on. A segment with any other tag
            // is disabled.
            switch (control.TagForSegment(i)) {
            case 1:
                control.SetSelected(i, false);
                control.SetEnabled(i, core && core->CanGroup());
                break;
            case 2:
                control.SetSelected(i, false);
                control.SetEnabled(i, core && core->CanUngroup());
                break;
            case 3:
                control.SetSelected(i, core && core->IsIndividualEditMode());
                control.SetEnabled(i, IsDesignView(wc.getCommonView()));
                break;
            default: control.SetEnabled(i, false); break;
            }
        }
    });
}

} // namespace QorSoftware::Studio
