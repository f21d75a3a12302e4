// What the window's toolbar controls, menu items and keys do when they reach the window:
// panels, view modes, grid, groups, previews, selection tools and modes, stitch tools,
// design selection, the filmstrip's two requests and the design properties.
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"

#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/DialogTypeWindow/PreferencesController.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/Windows/ViewProtocol.h"
#include "Apps/Embroidery/Windows/WindowTools.h"
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignListBridge.h"
#include "EmbroideryEditing/DesignElements/MonogramElement.h"
#include "EmbroideryEditing/Filmstrip/FilmstripNotifications.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "SkeinhubUI1/DesignAssistants/Monogram/MonogramAssistant.h"

namespace QorSoftware::Studio {

using namespace QorPlatform;
using Sender = std::shared_ptr<Foundation::Object>;

// Looks for a tag first on a menu or toolbar item, then on a view. A null sender fails both casts,
// so it gives the same empty result as an object of another kind, and callers can tell "no tag"
// from a real tag of 0.
std::optional<int64_t> SenderTag(const Sender& sender)
{
    if (auto item = std::dynamic_pointer_cast<AppKit::ValidatedItem>(sender))
        return item->Tag();
    if (auto view = std::dynamic_pointer_cast<AppKit::View>(sender))
        return view->Tag();
    return std::nullopt;
}

// Gives the tag of the chosen segment, not the tag of the control itself. A sender that is no
// segmented control gives nothing; the callers turn that into 0, which none of their cases uses.
std::optional<int64_t> SelectedSegmentTag(const Sender& sender)
{
    if (auto control = std::dynamic_pointer_cast<AppKit::SegmentedControl>(sender))
        return control->SelectedTag();
    return std::nullopt;
}

// Gives the segment's position, counted from 0. Since 0 is a real segment here, callers replace
// the empty result with -1, not 0.
std::optional<long> SelectedSegment(const Sender& sender)
{
    if (auto control = std::dynamic_pointer_cast<AppKit::SegmentedControl>(sender))
        return control->SelectedSegment();
    return std::nullopt;
}

// The document is held weakly, so this is null once it has gone, and each caller has to test the
// result. Keeping the returned pointer in a local holds the engine document for the length of the
// action.
std::shared_ptr<EmbroideryEditing::CEmbroideryDocument> EmbroideryWindowsController::engineDocument() const
{
    auto document = m_document.lock();
    return document ? document->getCommonDocument() : nullptr;
}

// For changes that can alter what the control panel shows as well as the drawing. Actions that
// only change the drawing call updateView alone.
void EmbroideryWindowsController::refresh()
{
    updateControlPanel();
    updateView();
}

// ---- view modes and grid

namespace {

// Writes the mode to the shared settings even when there is no document, so the choice is kept
// either way. The pointer is borrowed: the callers' temporary from lock() lives until the call
// returns, and it must not be stored here.
void StoreViewMode(EmbroideryDocument* document, int32_t mode)
{
    SharedData::Shared().configureSettings().setViewMode(mode);
    if (!document)
        return;
    // The realistic view shows the designs as sewn, without selection marks.
    if (mode == 0)
        document->SetAllDesignsSelected(false);
    document->UpdateAllDesigns();
}

} // namespace

// The index, the stored setting and the redraw go together. The mode is stored before updateView
// so that the redraw already finds the new setting and, for this mode, the cleared selection.
void EmbroideryWindowsController::realistic3DMode()
{
    m_viewModeIndex = 0;
    StoreViewMode(m_document.lock().get(), 0);
    updateView();
}

void EmbroideryWindowsController::standard3DMode()
{
    m_viewModeIndex = 1;
    StoreViewMode(m_document.lock().get(), 1);
    updateView();
}

void EmbroideryWindowsController::standard2DMode()
{
    m_viewModeIndex = 2;
    StoreViewMode(m_document.lock().get(), 2);
    updateView();
}

// The position of the segment is itself the mode: 0 realistic, 1 standard 3D, 2 standard 2D. The
// -1 that stands for "no segmented control" is turned away here, before anything is stored.
void EmbroideryWindowsController::viewMode(long segment)
{
    if (segment < 0 || segment > 2)
        return;
    StoreViewMode(m_document.lock().get(), int32_t(segment));
    updateView();
}

// The flag belongs to this window and is not written to the shared settings, so only this view is
// redrawn.
void EmbroideryWindowsController::toggleGridOnOff()
{
    m_drawGrid = !m_drawGrid;
    updateView();
}

// ---- groups

void EmbroideryWindowsController::actionGroup()
{
    // The engine works on its own current selection, so nothing is passed in. Grouping can change
    // the panel's contents too, hence the full refresh.
    if (auto core = engineDocument()) {
        core->DesignGroupSelected();
        refresh();
    }
}

void EmbroideryWindowsController::actionUngroup()
{
    if (auto core = engineDocument()) {
        core->DesignUngroupSelected();
        refresh();
    }
}

void EmbroideryWindowsController::actionRestrictGroup()
{
    // The document's bridge sets the filmstrip's group contents and refreshes.
    if (auto core = engineDocument())
        core->DesignEditIndividually();
}

// ---- selection

void EmbroideryWindowsController::boxSelect()
{
    // The rectangle type goes to the document and the tool to the view controller. The type is set
    // first, so it is in place when the tool starts; either half is skipped on its own if its
    // object is missing.
    if (auto document = m_document.lock())
        document->setSelectionRectangleType(0);
    if (m_currentViewController)
        m_currentViewController->setSelectionTool(kBoxSelectTool);
}

void EmbroideryWindowsController::selectionMode(int32_t mode)
{
    using Mode = EmbroideryEditing::ConfigureSettings::ESelectionMode;
    // The number is cast without a check, so callers must pass 0 to 2: replace, add to, or remove
    // from the selection. The mode lives in the shared settings, not in this window.
    EmbroideryEditing::ConfigureSettings::get()->setSelectionMode(Mode(mode));
    refresh();
}

void EmbroideryWindowsController::selectAll()
{
    // While stitches are being edited the command means stitches, not designs. The early return
    // keeps the selection of designs untouched and leaves the display to the view controller.
    if (inStitchEditMode()) {
        if (m_currentViewController)
            m_currentViewController->selectAllVisible();
        return;
    }
    if (auto core = engineDocument())
        core->DesignSelectAll(true);
    refresh();
}

void EmbroideryWindowsController::deselectAll()
{
    // Same split as in selectAll: in stitch editing only the stitches are deselected, and the
    // designs keep their selection.
    if (inStitchEditMode()) {
        if (m_currentViewController)
            m_currentViewController->deselectAllStitches();
        return;
    }
    if (auto core = engineDocument())
        core->DesignSelectAll(false);
    refresh();
}

void EmbroideryWindowsController::selectPreviousDesign()
{
    // The engine reports whether the selection moved; on false there is nothing new to show and
    // the refresh is skipped.
    if (auto core = engineDocument(); core && core->SelectPreviousDesign())
        refresh();
}

void EmbroideryWindowsController::selectNextDesign()
{
    if (auto core = engineDocument(); core && core->SelectNextDesign())
        refresh();
}

void EmbroideryWindowsController::selectSubdesignsByIndex(const std::vector<uint32_t>& indexes)
{
    if (auto core = engineDocument()) {
        core->DesignSelectByIndex(indexes, true);
        refresh();
    }
}

void EmbroideryWindowsController::dragSelectedItemsToPreItemPosition(int32_t pre, int32_t post)
{
    // Returns quietly if either the engine document or the list is missing, as the list is needed
    // to check the positions and the engine to do the move.
    auto core = engineDocument();
    auto list = getDesignsList();
    if (!core || !list)
        return;
    // Between the design before the place (-1: the top) and the one after it (the count:
    // the end), counted over the items the strip lists; any other position would reach
    // the engine as a huge index.
    const auto count = int64_t(EmbroideryEditing::DesignListBridge(*list).GetItemCount());
    // With five items listed, pre may be -1 to 4 and post 0 to 5: the top is -1 and 0, the end is
    // 4 and 5. The signed 64-bit count keeps the comparison with -1 a signed one.
    if (pre < -1 || pre >= count || post < 0 || post > count)
        return;
    // The document is updated only if the engine reports a move. Option 1 is the one the sewing
    // order commands use as well.
    if (core->DragSelectedItems(pre, post))
        if (auto document = m_document.lock())
            document->updateDocumentWithOption(1, nullptr);
}

void EmbroideryWindowsController::FlagsChanged(const AppKit::Event& e)
{
    if (m_currentViewController)
        m_currentViewController->modifyFlagsChanged(e);
}

// ---- properties

void EmbroideryWindowsController::designProperties(const Sender& sender)
{
    // A monogram that carries its description is edited in the assistant's sheet; any other
    // selection, including a monogram without one or no selection at all, goes on to the
    // modifyDesign: action at the end.
    auto document = m_document.lock();
    auto window = GetWindow();
    if (!document || !window)
        return;
    auto selection = document->getCurrentSelection();
    if (auto monogram = std::dynamic_pointer_cast<EmbroideryEditing::CMonogramElement>(selection);
        monogram && monogram->GetMonogramData()) {
        auto assistant = MonogramAssistant::initWithMonogramData(*monogram->GetMonogramData());
        auto sheet = assistant ? assistant->GetWindow() : nullptr;
        if (!sheet)
            return;
        // The member keeps the assistant while its sheet is open. Preferences uses the same member
        // for its own sheet.
        m_propertiesSheet = assistant;
        // Weak, so that the sheet's handler does not keep the controller alive by itself; the
        // handler checks it before touching any member.
        std::weak_ptr<EmbroideryWindowsController> weak =
            std::static_pointer_cast<EmbroideryWindowsController>(shared_from_this());
        // The sheet is put away first, so it leaves the screen even if the controller has gone
        // meanwhile. The handler holds the assistant and the monogram itself, because both are
        // read after the sheet ends.
        window->BeginSheet(sheet, [weak, assistant, monogram, sheet](long code) {
            sheet->OrderOut();
            auto wc = weak.lock();
            if (!wc)
                return;
            // The document is asked for again, since it may have closed while the sheet was open.
            // The list is null whenever the document is, so testing the list covers both.
            auto doc = wc->m_document.lock();
            auto list = doc ? doc->getDesignsList() : nullptr;
            if (code == AppKit::kModalResponseOK && list && assistant->monogramData()) {
                // The old selection is cleared before the new description is set, and the document
                // is told last, so that its update sees the finished change.
                list->SetAllBeadsSelected(false);
                // The layout comes from the description; the assistant's designs show it.
                monogram->SetMonogramData(*assistant->monogramData());
                doc->updateDocumentWithOption(2, Localization::ProgramLocalizedString("Properties").c_str());
            }
            // The assistant ends its sheet from its own buttons: let go on the next pass.
            Foundation::Timer::Scheduled(0, false, [wc](Foundation::Timer&) { wc->m_propertiesSheet.reset(); });
        });
        // The sheet finishes the work later through its handler; going on would also send
        // modifyDesign: for the same monogram.
        return;
    }
    // Letterings and every other design: the document's own editing of the selection.
    if (auto app = AppKit::Application::Shared())
        app->SendAction(Foundation::Sel("modifyDesign:"), document, sender);
}

// ---- preferences

void EmbroideryWindowsController::Preferences()
{
    auto window = GetWindow();
    if (!window)
        return;
    auto sheet = Foundation::Make<PreferencesController>();
    // The controls are filled from the shared settings before the sheet is shown. Nothing is
    // written back until it ends with OK, so any other ending leaves the settings as they were.
    sheet->loadFromSettings(SharedData::Shared().configureSettings());
    auto sheetWindow = sheet->GetWindow();
    if (!sheetWindow)
        return;
    m_propertiesSheet = sheet;
    std::weak_ptr<EmbroideryWindowsController> weak =
        std::static_pointer_cast<EmbroideryWindowsController>(shared_from_this());
    // Same pattern as for the properties sheet: put away first, then check that the controller
    // still exists. The timer holds the controller strongly until the member is released.
    window->BeginSheet(sheetWindow, [weak, sheet, sheetWindow](long code) {
        sheetWindow->OrderOut();
        auto wc = weak.lock();
        if (!wc)
            return;
        if (code == AppKit::kModalResponseOK) {
            // The metric choice is shown, not stored back.
            sheet->storeToSettings(SharedData::Shared().configureSettings());
            wc->updateView();
        }
        // The sheet ends from its own buttons: let go on the next pass.
        Foundation::Timer::Scheduled(0, false, [wc](Foundation::Timer&) { wc->m_propertiesSheet.reset(); });
    });
}

void EmbroideryWindowsController::DescribeActions(Foundation::ClassBuilder<EmbroideryWindowsController>& c)
{
    using WC = EmbroideryWindowsController;
    // For commands that need no sender. The member pointer is captured by value, because the
    // handler runs long after this local helper has gone.
    auto action = [&c](const char* name, void (WC::*command)()) {
        c.Action(name, [command](WC& wc, const Sender&) { (wc.*command)(); });
    };
    // For actions that only choose a tool. The view controller is looked up at each click, not at
    // registration, so the tool goes to whichever one is current then, or nowhere if there is
    // none.
    auto tool = [&c](const char* name, int32_t number) {
        c.Action(name, [number](WC& wc, const Sender&) {
            if (wc.m_currentViewController)
                wc.m_currentViewController->setSelectionTool(number);
        });
    };
    // Panels: the control goes by position.
    c.Action("clickPanelGroupSegmentedButton:", [](WC& wc, const Sender& sender) {
        // A sender without segments becomes -1 and matches neither case; a default of 0 would
        // toggle the filmstrip.
        const long segment = SelectedSegment(sender).value_or(-1);
        if (segment == 0)
            wc.toggleFilmstripVisibility();
        else if (segment == 1)
            wc.showHideControlPanel();
    });
    action("showPanelControl:", &WC::showHideControlPanel);
    action("showHideFilmstrip:", &WC::toggleFilmstripVisibility);

    action("realistic3DMode:", &WC::realistic3DMode);
    action("standard3DMode:", &WC::standard3DMode);
    action("standard2DMode:", &WC::standard2DMode);
    c.Action("viewMode:", [](WC& wc, const Sender& sender) { wc.viewMode(SelectedSegment(sender).value_or(-1)); });
    action("toggleGridOnOff:", &WC::toggleGridOnOff);

    // The group, preview, tool and selection-mode controls go by tag.
    c.Action("groupSegmentClicked:", [](WC& wc, const Sender& sender) {
        // Tags start at 1, so the default of 0 falls through to doing nothing.
        switch (SelectedSegmentTag(sender).value_or(0)) {
        case 1: wc.actionGroup(); break;
        case 2: wc.actionUngroup(); break;
        case 3: wc.actionRestrictGroup(); break;
        default: break;
        }
    });
    action("actionGroup:", &WC::actionGroup);
    action("actionUngroup:", &WC::actionUngroup);
    action("actionRestrictGroup:", &WC::actionRestrictGroup);

    c.Action("previewToolChanged:", [](WC& wc, const Sender& sender) {
        auto document = wc.m_document.lock();
        if (!document)
            return;
        // The tag picks the viewer: 1 the life view, 2 the design player. Each is opened only
        // after the document says it can be.
        const auto tag = SelectedSegmentTag(sender).value_or(0);
        // Nothing in the hoop: the viewers have nothing to show and say nothing.
        if (tag == 1 && document->canDoLifeView())
            document->lifeView();
        else if (tag == 2 && document->canDoDesignPlayer())
            document->designPlayer();
    });

    // Turns the tag into an action name and performs it, so a segment and the action of that name
    // run the same handler. Tag 3, for example, performs polygonSelect: with the original sender.
    c.Action("selectionToolChanged:", [](WC& wc, const Sender& sender) {
        static constexpr const char* kByTag[] = {nullptr,        "boxSelect:", "freehandSelect:", "polygonSelect:",
                                                 "stitchSelect:", "selectAll:", "deselectAll:"};
        const auto tag = SelectedSegmentTag(sender).value_or(0);
        // The tag is used as an index. Entry 0 is null and 6 is the last, so both bounds must
        // follow the table if it changes.
        if (tag >= 1 && tag <= 6)
            wc.Perform(Foundation::Sel(kByTag[tag]), Foundation::Value(sender));
    });
    action("boxSelect:", &WC::boxSelect);
    tool("freehandSelect:", kFreehandSelectTool);
    tool("polygonSelect:", kPolygonSelectTool);
    tool("stitchSelect:", kStitchSelectTool);
    c.Action("endSelectionTool:", [](WC& wc, const Sender&) {
        if (wc.m_currentViewController)
            wc.m_currentViewController->endSelectionTool();
    });

    // Tags count from 1 and modes from 0: tag 1 replaces, 2 adds, 3 removes. A missing tag is 0
    // and is dropped, as it would otherwise give mode -1.
    c.Action("selectionModeChanged:", [](WC& wc, const Sender& sender) {
        const auto tag = SelectedSegmentTag(sender).value_or(0);
        if (tag >= 1 && tag <= 3)
            wc.selectionMode(int32_t(tag - 1));
    });
    c.Action("selectionMode_ReplaceSelection:", [](WC& wc, const Sender&) { wc.selectionMode(0); });
    c.Action("selectionMode_AddToSelection:", [](WC& wc, const Sender&) { wc.selectionMode(1); });
    c.Action("selectionMode_RemoveFromSelection:", [](WC& wc, const Sender&) { wc.selectionMode(2); });

    // These only hand a tool number to the view controller; no stitch or command is changed at
    // this point.
    tool("getLength:", kMeasureLengthTool);
    tool("insertColourChange:", kInsertColourChangeTool);
    tool("insertStop:", kInsertStopTool);
    tool("insertTrim:", kInsertTrimTool);
    tool("insertTieOn:", kInsertTieOnTool);
    tool("insertTieOff:", kInsertTieOffTool);
    tool("deleteCommands:", kDeleteCommandsTool);
    tool("insertStitches:", kInsertStitchesTool);

    // These two are also reached by name from selectionToolChanged:, under tags 5 and 6, so
    // renaming them means changing its table.
    action("selectAll:", &WC::selectAll);
    action("deselectAll:", &WC::deselectAll);
    action("selectPreviousDesign:", &WC::selectPreviousDesign);
    action("selectNextDesign:", &WC::selectNextDesign);

    c.Action("designProperties:", [](WC& wc, const Sender& sender) { wc.designProperties(sender); });
    c.Action("Preferences:", [](WC& wc, const Sender&) { wc.Preferences(); });

    // Taken here so these keys do nothing in the window.
    for (const char* key : {"moveUp:", "moveDown:", "moveLeft:", "moveRight:", "pageUp:"})
        c.Action(key, [](WC&, const Sender&) {});
}

} // namespace QorSoftware::Studio
