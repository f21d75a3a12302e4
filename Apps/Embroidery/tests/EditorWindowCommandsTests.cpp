// The window's commands: the View, Design, Tools and Edit items and the bar's controls,
// enabled, checked and titled by their rules; alignment and sewing order, the background
// picture, the zoom steps, slider and label; the menu-carrying segmented cell.
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/Utility/SegmentedCellWithMenuOverride.h"
#include "Apps/Embroidery/Windows/ViewProtocol.h"
#include "Apps/Embroidery/Windows/WindowTools.h"
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/MonogramElement.h"
#include "SkeinhubUI1/DesignAssistants/Monogram/MonogramAssistant.h"
#include "EmbroideryEditing/Window/EditingView.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Pickers/SmallEditors/FadeBackgroundController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Studio;
using Services::Testing::Blocks;

namespace {

// The helpers hand made-up menu items and controls straight to the window controller: Enabled asks
// its validation and Send performs an action by name. A rule can so be tested apart from the real
// menus, which the tests with ChooseMenuItem go through.
class WindowCommandsTest : public Studio::Testing::EditorTest {
protected:
    void SetUp() override { Launch({}); }
    void TearDown() override
    {
        // The selection mode sits in settings reached through a static getter and not in the
        // window, so a test that changes it would pass it on to the next one.
        EmbroideryEditing::ConfigureSettings::get()->setSelectionMode(EmbroideryEditing::ConfigureSettings::Replace);
    }
    // A project of `count` designs side by side, its window settled.
    std::shared_ptr<EmbroideryWindowsController> OpenDesigns(int count)
    {
        // An empty project comes from the untitled-document command, as there are no designs to
        // write or open. Both ways give null on failure, which the tests assert against.
        if (count == 0) {
            std::string error;
            auto doc = std::dynamic_pointer_cast<EmbroideryDocument>(
                Controller()->OpenUntitledDocumentAndDisplay(true, error));
            harness.RunUntilIdle();
            return doc ? doc->mainWindowController() : nullptr;
        }
        std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs;
        // The designs start 150 units apart, at -400, -250, -100 and so on, so their left edges
        // differ and a changed order or alignment shows up in Lefts.
        for (int i = 0; i < count; ++i)
            designs.push_back(Blocks(2, {-400 + 150 * i, -200}));
        auto doc = OpenWith(designs);
        return doc ? doc->mainWindowController() : nullptr;
    }
    // The item belongs to no menu and has an empty title, so a title or state found on it later
    // was put there by validation.
    static std::shared_ptr<MenuItem> Item(const char* action, int64_t tag = 0)
    {
        auto item = Foundation::Make<MenuItem>("", Foundation::Sel(action));
        item->SetTag(tag);
        return item;
    }
    static bool Enabled(EmbroideryWindowsController& wc, const char* action)
    {
        auto item = Item(action);
        return wc.validateMenuItem(*item);
    }
    static void Select(EmbroideryWindowsController& wc, std::vector<uint32_t> indexes)
    {
        // Indexes are positions in the design list, counted from 0; an empty list of indexes
        // leaves nothing selected.
        wc.document()->getCommonDocument()->DesignSelectByIndex(indexes, true);
    }
    // Tags are given in the order of the positions. Tests choose tags that differ from the
    // positions, which shows whether an action goes by the one or the other.
    static std::shared_ptr<SegmentedControl> Segments(std::vector<int64_t> tags, const char* action)
    {
        auto control = Foundation::Make<SegmentedControl>(Foundation::MakeRect(0, 0, 100, 24));
        control->SetSegmentCount(tags.size());
        for (std::size_t i = 0; i < tags.size(); ++i)
            control->SetTag(i, tags[i]);
        control->SetAction(Foundation::Sel(action));
        return control;
    }
    static void Send(EmbroideryWindowsController& wc, const char* action, const std::shared_ptr<Foundation::Object>& sender)
    {
        // The sender is wrapped as the action's argument; a null sender stands for a command that
        // does not look at who sent it.
        wc.Perform(Foundation::Sel(action), Foundation::Value(sender));
    }
    // The x of each design's left edge, in list order.
    static std::vector<int32_t> Lefts(EmbroideryWindowsController& wc)
    {
        std::vector<int32_t> lefts;
        auto list = wc.getDesignsList();
        // A missing list gives an empty result, as the loop condition tests the pointer before it
        // asks for the count.
        for (std::size_t i = 0; list && i < list->DesignCount(); ++i)
            lefts.push_back(list->GetAt(i)->GetDisplayRectangle().left);
        return lefts;
    }
    // A grey PNG of the given size and shade.
    static std::vector<uint8_t> GreyPng(uint32_t w, uint32_t h, uint8_t shade)
    {
        // One byte a pixel with no padding, so the row length passed below is the width itself.
        std::vector<uint8_t> rows(size_t(w) * h, shade);
        return QorPlatform::Graphics::BitmapImageRep::PngFromGreyRows(rows.data(), w, h, w, 6, 72);
    }
    // A background record as the engine keeps it: an 8 x 6 picture drawn at 800 x 600, fully
    // opaque and moved by (10, -20). The masked form differs in its format number and carries an
    // all-black mask of the same size.
    static std::shared_ptr<libQh4::Background> Picture(bool withMask)
    {
        auto record = std::make_shared<libQh4::Background>();
        record->ImageFormat = withMask ? 3 : 1;
        record->ImageData = GreyPng(8, 6, 200);
        if (withMask)
            record->MaskData = GreyPng(8, 6, 0);
        record->ImageID = "0123456789abcdef0123456789abcdef";
        record->RenderingSize = {800, 600};
        record->ImageOffset = {10, -20};
        record->Alpha = 255;
        return record;
    }
};

} // namespace

TEST_F(WindowCommandsTest, TheRulesFollowTheSelectionTheListAndDireveMode)
{
    auto wc = OpenDesigns(3);
    ASSERT_TRUE(wc);
    struct Row {
        const char* action;
        // Whether the action is enabled with no design, one design or two designs selected, out of
        // the three in the project.
        bool none, one, two;
    };
    const Row rows[] = {
        {"AlignLeft:", false, false, true},          {"DistributeVert:", false, false, true},
        {"MoveDesignToBack:", false, true, true},    {"MoveDesignForwards:", false, true, true},
        {"selectAll:", true, true, true},            {"deselectAll:", false, true, true},
        {"selectNextDesign:", true, true, true},     {"boxSelect:", true, true, true},
        {"stitchSelect:", false, false, false},      {"insertTrim:", false, false, false},
        {"getLength:", false, false, false},         {"realistic3DMode:", true, true, true},
        {"zoomIn:", true, true, true},               {"loadBackgroundImage:", true, true, true},
        {"fadeBackground:", false, false, false},    {"deleteBackgroundImage:", false, false, false},
        {"actionGroup:", false, false, true},        {"actionUngroup:", false, false, false},
        {"actionRestrictGroup:", true, true, true},  {"designProperties:", true, true, true},
    };
    // The two selected designs are not neighbours, so the rules are tried on a selection with a
    // gap.
    const std::vector<std::vector<uint32_t>> selections{{}, {0}, {0, 2}};
    for (std::size_t s = 0; s < selections.size(); ++s) {
        Select(*wc, selections[s]);
        // Checked before the rules, since a selection that did not take would make the whole table
        // fail for the wrong reason.
        ASSERT_EQ(wc->selectedDesignCount(), int32_t(selections[s].size()));
        for (const Row& row : rows)
            EXPECT_EQ(Enabled(*wc, row.action), s == 0 ? row.none : s == 1 ? row.one : row.two)
                << row.action << " with " << s << " selected";
    }
    // A picture behind the designs enables its commands.
    wc->setBackgroundImage(std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{4, 4}));
    // The two of these that are also in the table were disabled there with each selection, so what
    // enables them is the picture and not the selected designs.
    for (const char* action : {"fadeBackground:", "deleteBackgroundImage:", "moveBackgroundImage:", "setBackgroundLevel:"})
        EXPECT_TRUE(Enabled(*wc, action)) << action;
    // An action without a rule of its name is enabled (and logged).
    EXPECT_TRUE(Enabled(*wc, "zoomToRectangle:"));

    // This mode takes away commands that were enabled a moment ago. The second check goes through
    // validateUserInterfaceItem, and switching the mode off again shows that the rule reads the
    // current state.
    wc->document()->setDireveMode(true);
    EXPECT_FALSE(Enabled(*wc, "loadBackgroundImage:"));
    auto rectangle = Item("zoomInRectangle:");
    EXPECT_FALSE(wc->validateUserInterfaceItem(*rectangle));
    wc->document()->setDireveMode(false);
    EXPECT_TRUE(wc->validateUserInterfaceItem(*rectangle));
}

// Select All and Select Next are enabled in a filled project even with nothing selected, so it is
// the empty list that disables them here.
TEST_F(WindowCommandsTest, AnEmptyProjectDisablesTheListCommandsAndGroupsWithoutACoreDocument)
{
    auto wc = OpenDesigns(0);
    ASSERT_TRUE(wc);
    for (const char* action : {"selectAll:", "selectPreviousDesign:", "selectNextDesign:", "boxSelect:",
                               "freehandSelect:", "polygonSelect:", "deselectAll:", "AlignLeft:", "actionGroup:"})
        EXPECT_FALSE(Enabled(*wc, action)) << action;
    // Group, align and order commands with nothing selected change nothing.
    for (const char* action : {"actionGroup:", "actionUngroup:", "AlignLeft:", "MoveDesignToFront:", "DistributeHorz:"})
        Send(*wc, action, nullptr);
    EXPECT_EQ(wc->designCount(), 0);
}

TEST_F(WindowCommandsTest, TheGridAndSelectionModesAreMarkedAndThePanelItemsRetitled)
{
    auto wc = OpenDesigns(2);
    ASSERT_TRUE(wc);
    auto grid = Item("toggleGridOnOff:");
    EXPECT_TRUE(wc->validateMenuItem(*grid));
    EXPECT_EQ(grid->State(), kOnState);
    Send(*wc, "toggleGridOnOff:", grid);
    // The mark belongs to the item and is written by validation, so the item is validated again
    // after the toggle before its state is read.
    wc->validateMenuItem(*grid);
    EXPECT_EQ(grid->State(), kOffState);

    // The order follows the values of the mode setting, 0 to 2, because the loop compares the
    // index with the stored mode.
    const char* modes[] = {"selectionMode_ReplaceSelection:", "selectionMode_AddToSelection:",
                           "selectionMode_RemoveFromSelection:"};
    for (int chosen = 0; chosen < 3; ++chosen) {
        Send(*wc, modes[chosen], nullptr);
        EXPECT_EQ(int(EmbroideryEditing::ConfigureSettings::get()->selectionMode()), chosen);
        // The marks exclude one another: with mode 1 chosen the three items read off, on, off.
        for (int m = 0; m < 3; ++m) {
            auto item = Item(modes[m]);
            EXPECT_TRUE(wc->validateMenuItem(*item));
            EXPECT_EQ(item->State(), m == chosen ? kOnState : kOffState);
        }
    }
    Send(*wc, modes[0], nullptr);

    // The title says what the command would do next, so a visible panel reads Hide and a hidden
    // one Show. As with the grid, the new title arrives with the next validation.
    auto panel = Item("showPanelControl:");
    EXPECT_TRUE(wc->validateMenuItem(*panel));
    EXPECT_EQ(panel->Title(), "Hide Control Panel");
    Send(*wc, "showPanelControl:", panel);
    wc->validateMenuItem(*panel);
    EXPECT_EQ(panel->Title(), "Show Control Panel");
    auto strip = Item("showHideFilmstrip:");
    EXPECT_TRUE(wc->validateMenuItem(*strip));
    EXPECT_EQ(strip->Title(), "Hide Filmstrip");
    Send(*wc, "showHideFilmstrip:", strip);
    wc->validateMenuItem(*strip);
    EXPECT_EQ(strip->Title(), "Show Filmstrip");
}

// Controls whose actions go by tag get shuffled tags here, and those that go by position get tags
// without meaning. An action that used the wrong one of the two would pick another command or
// none.
TEST_F(WindowCommandsTest, SegmentedActionsGoByTagOrByPositionAsEachControlDoes)
{
    auto wc = OpenDesigns(3);
    ASSERT_TRUE(wc);
    // Selection modes by tag, whatever the position.
    auto modes = Segments({3, 1, 2}, "selectionModeChanged:");
    // Position 0 carries tag 3, which is mode 2, and position 1 carries tag 1, which is mode 0:
    // the mode is the tag less one. Going by position would give 0 and 1.
    modes->SetSelectedSegment(0);
    Send(*wc, "selectionModeChanged:", modes);
    EXPECT_EQ(int(EmbroideryEditing::ConfigureSettings::get()->selectionMode()), 2);
    modes->SetSelectedSegment(1);
    Send(*wc, "selectionModeChanged:", modes);
    EXPECT_EQ(int(EmbroideryEditing::ConfigureSettings::get()->selectionMode()), 0);
    // Their rule selects the segment of the mode by tag.
    wc->validateToolbarItem(*modes, modes->Action());
    EXPECT_TRUE(modes->IsSelectedForSegment(1));
    EXPECT_FALSE(modes->IsSelectedForSegment(0));

    // Tools by tag: box selection is tool 11, polygon 13; all and none select designs.
    auto tools = Segments({3, 1, 5, 6, 4, 2}, "selectionToolChanged:");
    // By position the tags are 3 polygon, 1 box, 5 select all, 6 select none, 4 stitch select and
    // 2, which is not used here.
    tools->SetSelectedSegment(1);
    Send(*wc, "selectionToolChanged:", tools);
    EXPECT_EQ(wc->currentViewController()->currentSelectionTool(), kBoxSelectTool);
    tools->SetSelectedSegment(0);
    Send(*wc, "selectionToolChanged:", tools);
    EXPECT_EQ(wc->currentViewController()->currentSelectionTool(), kPolygonSelectTool);
    // Validation marks the segment of the tool in use, which is the polygon at position 0 after
    // the last action.
    wc->validateToolbarItem(*tools, tools->Action());
    EXPECT_TRUE(tools->IsSelectedForSegment(0));
    EXPECT_FALSE(tools->IsEnabledForSegment(4)); // stitch select outside stitch editing
    tools->SetSelectedSegment(2);
    Send(*wc, "selectionToolChanged:", tools);
    EXPECT_EQ(wc->selectedDesignCount(), 3);
    tools->SetSelectedSegment(3);
    Send(*wc, "selectionToolChanged:", tools);
    EXPECT_EQ(wc->selectedDesignCount(), 0);

    // Groups by tag: tag 3 at position 0 switches individual editing.
    auto groups = Segments({3, 1, 2, 9}, "groupSegmentClicked:");
    auto core = wc->document()->getCommonDocument();
    // The starting value is kept and compared with, so the test does not depend on which editing
    // mode a new document has.
    const bool individual = core->IsIndividualEditMode();
    groups->SetSelectedSegment(0);
    Send(*wc, "groupSegmentClicked:", groups);
    EXPECT_NE(core->IsIndividualEditMode(), individual);
    wc->validateToolbarItem(*groups, groups->Action());
    EXPECT_EQ(groups->IsSelectedForSegment(0), core->IsIndividualEditMode());
    EXPECT_TRUE(groups->IsEnabledForSegment(0));
    // This relies on the select-none step above, which left no design selected.
    EXPECT_FALSE(groups->IsEnabledForSegment(1)); // nothing selected to group
    EXPECT_FALSE(groups->IsEnabledForSegment(3)); // an unknown tag
    // Segment 0 is still the selected one, so the same action sent again switches individual
    // editing back.
    Send(*wc, "groupSegmentClicked:", groups);
    EXPECT_EQ(core->IsIndividualEditMode(), individual);

    // The panels control by position.
    auto panels = Segments({7, 8}, "clickPanelGroupSegmentedButton:");
    // Tags 7 and 8 play no part: position 1 hides the control panel and position 0 the filmstrip,
    // both visible in a new window. Validation then leaves neither segment selected.
    panels->SetSelectedSegment(1);
    Send(*wc, "clickPanelGroupSegmentedButton:", panels);
    EXPECT_FALSE(wc->IsControlPanelShown());
    panels->SetSelectedSegment(0);
    Send(*wc, "clickPanelGroupSegmentedButton:", panels);
    EXPECT_FALSE(wc->filmstripIsVisible());
    wc->validateToolbarItem(*panels, panels->Action());
    EXPECT_FALSE(panels->IsSelectedForSegment(0));
    EXPECT_FALSE(panels->IsSelectedForSegment(1));

    // The zoom control by position: 3 fits, 1 zooms in.
    auto zoom = Segments({9, 9, 9, 9}, "zoomSegmentControl:");
    zoom->SetSelectedSegment(3);
    Send(*wc, "zoomSegmentControl:", zoom);
    // The fitted zoom depends on the window's size, so it is measured and used as the base for the
    // zoom-in check.
    const float fitted = wc->currentViewController()->currentZoom();
    zoom->SetSelectedSegment(1);
    Send(*wc, "zoomSegmentControl:", zoom);
    EXPECT_GT(wc->currentViewController()->currentZoom(), fitted);
    zoom->SetSelectedSegment(2);
    Send(*wc, "zoomSegmentControl:", zoom);
    EXPECT_EQ(wc->currentViewController()->currentSelectionTool(), kZoomRectangleTool);
}

// The menu commands set both the stored view mode and the window's menu index: 0 realistic, 1
// standard 3-D, 2 standard 2-D. The segmented control sets the stored mode alone, and on both ways
// the realistic mode clears the selection.
TEST_F(WindowCommandsTest, OnlyTheRealisticModeDeselectsAndTheControlLeavesTheMenuIndex)
{
    auto wc = OpenDesigns(2);
    ASSERT_TRUE(wc);
    auto& settings = SharedData::Shared().configureSettings();
    Select(*wc, {0, 1});
    Send(*wc, "standard3DMode:", nullptr);
    EXPECT_EQ(wc->selectedDesignCount(), 2);
    EXPECT_EQ(wc->viewModeIndex(), 1);
    EXPECT_EQ(settings.viewMode(), 1);
    Send(*wc, "standard2DMode:", nullptr);
    EXPECT_EQ(wc->selectedDesignCount(), 2);
    EXPECT_EQ(wc->viewModeIndex(), 2);
    Send(*wc, "realistic3DMode:", nullptr);
    EXPECT_EQ(wc->selectedDesignCount(), 0);
    EXPECT_EQ(wc->viewModeIndex(), 0);

    // The index stays 0 from the realistic command while the stored mode becomes 2, which shows
    // that the two values are separate. The selected design survives, as the mode is not the
    // realistic one.
    auto control = Segments({0, 1, 2}, "viewMode:");
    control->SetSelectedSegment(2);
    Select(*wc, {0});
    Send(*wc, "viewMode:", control);
    EXPECT_EQ(settings.viewMode(), 2);
    EXPECT_EQ(wc->viewModeIndex(), 0);
    EXPECT_EQ(wc->selectedDesignCount(), 1);
    control->SetSelectedSegment(0);
    Send(*wc, "viewMode:", control);
    EXPECT_EQ(settings.viewMode(), 0);
    EXPECT_EQ(wc->selectedDesignCount(), 0);
}

// The view's zoom and the shown percentage differ by the divider: shown = zoom x 2.6 x 100. So
// 100% is a zoom of 1 / 2.6, about 0.385, and a zoom of 1 shows as 260%.
TEST_F(WindowCommandsTest, ZoomStepsSliderAndLabelGoThroughTheRealSizeDivider)
{
    auto wc = OpenDesigns(1);
    ASSERT_TRUE(wc);
    // The numbers below are worked out for this divider, so the test stops here if it is another.
    ASSERT_FLOAT_EQ(wc->realSizeDivider(), 2.6f);
    auto view = wc->currentViewController();
    auto label = wc->zoomLabel();
    auto slider = wc->zoomSlider();

    Send(*wc, "zoomToPercentage:", Item("zoomToPercentage:", 100));
    EXPECT_FLOAT_EQ(view->currentZoom(), 1.0f / 2.6f);
    EXPECT_EQ(label->StringValue(), "100%");
    view->zoomSetWithDocumentCentering(1.0f);
    // Setting the zoom on the view is followed by this call, which brings the label up to date
    // before it is read.
    wc->updateZoomSliderCtrl();
    EXPECT_EQ(label->StringValue(), "260%");
    // Tags outside the list, and senders without one, leave the zoom alone.
    for (const int64_t tag : {150LL, 0LL, -25LL, 1000000LL}) {
        // 150 is a sensible percentage but not one of the steps offered, so a tag has to match a
        // step and is not taken as a free value.
        Send(*wc, "zoomToPercentage:", Item("zoomToPercentage:", tag));
        EXPECT_FLOAT_EQ(view->currentZoom(), 1.0f) << tag;
    }
    // A plain object has no tag to ask for, which must not be read as a step.
    Send(*wc, "zoomToPercentage:", Foundation::Make<Foundation::Object>());
    EXPECT_FLOAT_EQ(view->currentZoom(), 1.0f);

    // Shown values round half away from zero.
    EXPECT_EQ(ZoomLabelText(99.5), "100%");
    EXPECT_EQ(ZoomLabelText(99.49), "99%");
    // Rounding half to even would give 260 here.
    EXPECT_EQ(ZoomLabelText(260.5), "261%");

    // A slider value and the percentage the label has to show after it.
    struct Position {
        int64_t slider;
        const char* shown;
    };
    // The ends are 1000 for 8% and 3000 for 3200%, and values beyond them are held to the nearer
    // end. Both 1900 and 2100 show 100%, so there is a stretch round the middle that stays at real
    // size.
    for (const Position p : {Position{1000, "8%"}, Position{1900, "100%"}, Position{2100, "100%"},
                             Position{3000, "3200%"}, Position{-5, "8%"}, Position{90000, "3200%"}}) {
        slider->SetIntegerValue(p.slider);
        Send(*wc, "zoomSliderCtrl:", slider);
        EXPECT_EQ(label->StringValue(), p.shown) << p.slider;
    }
    slider->SetIntegerValue(2000);
    Send(*wc, "zoomSliderCtrl:", slider);
    // The zoom itself is compared, as the label is rounded and would also read 100% for a slightly
    // different zoom.
    EXPECT_FLOAT_EQ(view->currentZoom(), 1.0f / 2.6f);
}

TEST_F(WindowCommandsTest, FixedLevelsAreHeldToWholeOpacityAndOpacityZeroSwitchesThePictureOff)
{
    auto wc = OpenDesigns(1);
    ASSERT_TRUE(wc);
    auto core = wc->document()->getCommonDocument();
    core->SetBackground(Picture(false));
    // The picture was given to the core document alone, so the window has taken it up from there
    // without a further call.
    ASSERT_TRUE(wc->backgroundImage());
    EXPECT_TRUE(wc->drawBackgroundImage());
    EXPECT_EQ(wc->backgroundImagePoint(), (Foundation::Point{10, -20}));
    EXPECT_TRUE(wc->backgroundImageCtrl()->IsEnabledForSegment(1));
    // Beyond 0 … 1 the engine's byte would wrap: 990 stored 231, 1200 stored 254.
    const std::map<int64_t, int> levels{{990, 0}, {1000, 0}, {1050, 127}, {1100, 255}, {1200, 255}};
    // A tag is 1000 plus the opacity in percent, held to 0 … 100 and then scaled to a byte: 1050
    // is 50%, 127.5, cut to 127. 990 would be -10% and gives 0, while 1200 would be 200% and gives
    // 255.
    for (const auto& [tag, stored] : levels) {
        Send(*wc, "setBackgroundLevel:", Item("setBackgroundLevel:", tag));
        EXPECT_EQ(core->GetBackground()->Alpha, stored) << tag;
        // Drawing and segment 2 both go by whether any opacity is left, so they switch off for 990
        // and 1000 and on again from 1050.
        EXPECT_EQ(wc->drawBackgroundImage(), stored != 0) << tag;
        EXPECT_EQ(wc->backgroundImageCtrl()->IsEnabledForSegment(2), stored != 0) << tag;
    }
    Send(*wc, "setBackgroundLevel:", Item("setBackgroundLevel:", 1000));
    // At opacity 0 the picture is withheld from getBackgroundImage, yet the window still holds it,
    // so a later level can bring it back without loading it again.
    EXPECT_FALSE(wc->getBackgroundImage());
    EXPECT_TRUE(wc->backgroundImage());
    // A sender without a tag does nothing.
    Send(*wc, "setBackgroundLevel:", Foundation::Make<Foundation::Object>());
    EXPECT_EQ(core->GetBackground()->Alpha, 0);

    // The fade sheet starts at the opacity in percent and moves it only once shown.
    wc->currentViewController()->setImageOpacity(0.426f);
    Send(*wc, "fadeBackground:", nullptr);
    harness.RunUntilIdle();
    auto fade = std::dynamic_pointer_cast<FadeBackgroundController>(wc->backgroundSheet());
    ASSERT_TRUE(fade);
    // 0.426 is 42.6%, rounded to 43 for the slider.
    EXPECT_EQ(fade->sliderPct(), 43);
    EXPECT_EQ(wc->GetWindow()->AttachedSheet(), fade->GetWindow());
    fade->setSliderPct(80);
    // 80% of 255 is 204. The change reaches the document at once, while the sheet is still open.
    EXPECT_EQ(core->GetBackground()->Alpha, 204);
    // A percentage above 100 is held to full opacity, 255.
    fade->setSliderPct(250);
    EXPECT_EQ(core->GetBackground()->Alpha, 255);
    EndSheetOf(fade->GetWindow(), kModalResponseOK);
    // The sheet goes away over a short time, so the clock is moved on before the window is
    // expected to have let go of the controller.
    harness.Advance(0.1);
    harness.RunUntilIdle();
    EXPECT_FALSE(wc->backgroundSheet());
    EXPECT_FALSE(wc->GetWindow()->AttachedSheet());

    // Deleting clears the document's record, the window's picture and the control's segment
    // together.
    Send(*wc, "deleteBackgroundImage:", nullptr);
    EXPECT_FALSE(core->HasBackground());
    EXPECT_FALSE(wc->backgroundImage());
    EXPECT_FALSE(wc->backgroundImageCtrl()->IsEnabledForSegment(1));
}

TEST_F(WindowCommandsTest, AMaskedPictureIsShownWhereTheMaskIsDarkAndUnreadableBytesKeepThePicture)
{
    auto wc = OpenDesigns(1);
    ASSERT_TRUE(wc);
    auto core = wc->document()->getCommonDocument();
    core->SetBackground(Picture(true));
    auto masked = wc->backgroundImage();
    ASSERT_TRUE(masked);
    // The pixels can be read from a bitmap representation, hence the cast; a picture of another
    // kind stops the test.
    const auto* rep = dynamic_cast<const QorPlatform::Graphics::BitmapImageRep*>(masked->BestRepresentation());
    ASSERT_TRUE(rep);
    uint8_t samples[4];
    // The four samples of a pixel end with the alpha. The point (2, 2) lies well inside the 8 x 6
    // picture.
    rep->GetSamples8(2, 2, samples);
    // The black mask inverted hides the picture.
    EXPECT_EQ(samples[3], 0);

    // Bytes that are no picture (truncated, empty): the window keeps its picture.
    for (std::vector<uint8_t> bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{0x89, 'P', 'N', 'G'}}) {
        // Everything but the image bytes is valid, so the refusal can come from them alone. The
        // second case is just the first four bytes of the PNG signature.
        auto bad = Picture(false);
        bad->ImageData = bytes;
        core->SetBackground(bad);
        // The pointers are compared: the window must hold the very same image, not one made anew.
        EXPECT_EQ(wc->backgroundImage(), masked);
    }
}

// A drop is given by the positions of the designs before and after it, with -1 for no design on
// that side. The left edges in list order stand for the designs, as a drag changes the order and
// not the places.
TEST_F(WindowCommandsTest, FilmstripDragsTakeMinusOneAsNoDesignAndRefuseOtherPositions)
{
    auto wc = OpenDesigns(5);
    ASSERT_TRUE(wc);
    auto doc = wc->document();
    const auto start = Lefts(*wc);
    Select(*wc, {4});
    // In turn, a position before below -1, one after past the end of five designs, and one after
    // below -1.
    for (const auto& [pre, post] : std::vector<std::pair<int32_t, int32_t>>{{-7, 2}, {2, 99}, {-1, -3}}) {
        wc->dragSelectedItemsToPreItemPosition(pre, post);
        EXPECT_EQ(Lefts(*wc), start) << pre << " " << post;
    }
    // A refused drag must leave no undo step behind, even one that changes nothing.
    EXPECT_FALSE(doc->validateUndoAction());
    // Between no design and design 0 is the front, so the last design becomes the first.
    wc->dragSelectedItemsToPreItemPosition(-1, 0);
    const auto moved = Lefts(*wc);
    EXPECT_NE(moved, start);
    EXPECT_EQ(moved.front(), start.back());
    Select(*wc, {0});
    // Here the position after is 5, the number of designs, which is accepted as the end of the
    // list although 99 was not.
    wc->dragSelectedItemsToPreItemPosition(4, 5);
    EXPECT_EQ(Lefts(*wc).back(), start.back());
}

// With SelectAny several segments can be on at once. Segment 0 keeps its selected state, and the
// cell refuses just to draw it; the other segments draw as they are set.
TEST_F(WindowCommandsTest, SegmentZeroOfAMenuRowNeverDrawsSelected)
{
    auto control = Segments({0, 1, 2}, "backgroundSegmentedControl:");
    control->SetTrackingMode(SegmentSwitchTracking::SelectAny);
    control->SetCell(Foundation::Make<SegmentedCellWithMenuOverride>());
    control->SetSelected(0, true);
    EXPECT_TRUE(control->IsSelectedForSegment(0));
    EXPECT_FALSE(control->DrawsSelectedForSegment(0));
    EXPECT_FALSE(control->DrawsSelectedForSegment(1));
    control->SetSelected(1, true);
    EXPECT_TRUE(control->DrawsSelectedForSegment(1));
    control->SetSelected(1, false);
    EXPECT_FALSE(control->DrawsSelectedForSegment(1));
}

namespace {

// The x of each design's left edge in a file, read back through the engine.
std::vector<int32_t> LeftsInFile(const std::string& path)
{
    // Reads the saved file through a separate engine document, so the result shows what is on disk
    // and not what the editor holds. A file that does not open gives an empty list, which cannot
    // equal the edges of real designs.
    std::vector<int32_t> lefts;
    auto check = std::make_shared<EmbroideryEditing::CEditingWindowDocument>();
    check->SetEmbroiderySettings(
        std::make_shared<EmbroideryEditing::CEmbroiderySettings>(EmbroideryEditing::CEmbroiderySettings{0}));
    if (!check->Open(std::filesystem::path(path).wstring()).Succeeded())
        return lefts;
    auto list = check->GetDesignList();
    for (std::size_t i = 0; i < list->DesignCount(); ++i)
        lefts.push_back(list->GetAt(i)->GetDisplayRectangle().left);
    return lefts;
}

} // namespace

// One session through the real menus and controls, where later steps build on earlier ones: Select
// All prepares the alignment, and the alignment is undone, redone and saved before the designs are
// grouped.
TEST_F(WindowCommandsTest, AUserDrivesTheMenusAndTheBarOverTwoDesigns)
{
    auto wc = OpenDesigns(2);
    ASSERT_TRUE(wc);
    auto doc = wc->document();
    auto window = wc->GetWindow();
    // The window is made key so that menu commands without a fixed target reach it.
    window->MakeKeyAndOrderFront();
    harness.RunUntilIdle();

    // View ▸ Standard 2D redraws and is kept for the next start.
    const auto updates = wc->UpdateCount();
    ASSERT_TRUE(harness.ChooseMenuItem("View/Standard 2D"));
    EXPECT_GT(wc->UpdateCount(), updates);
    EXPECT_EQ(wc->viewModeIndex(), 2);
    // Dropping the settings held in memory makes the next access read them again, as a new start
    // would.
    SharedData::Shared().ResetConfigureSettingsForTesting();
    EXPECT_EQ(SharedData::Shared().configureSettings().viewMode(), 2);

    // The slider zooms.
    auto slider = wc->zoomSlider();
    ASSERT_TRUE(slider->IsEnabled());
    slider->SetIntegerValue(2500);
    // Sent without a target, the action has to find its handler along the responder chain.
    Application::Shared()->SendAction(slider->Action(), nullptr, slider);
    EXPECT_NE(wc->zoomLabel()->StringValue(), "100%");
    // Zoom times divider is the shown size as a factor, so above 1 means more than 100%. 2500 lies
    // beyond the stretch of the slider that stays at 100%.
    EXPECT_GT(wc->currentViewController()->currentZoom() * wc->realSizeDivider(), 1.0f);

    // Align Left needs two selected designs; then Undo and Redo.
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Select All"));
    EXPECT_EQ(wc->selectedDesignCount(), 2);
    const auto before = Lefts(*wc);
    // The edges have to differ at first, or an alignment that did nothing would pass.
    ASSERT_NE(before[0], before[1]);
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Align Left"));
    const auto aligned = Lefts(*wc);
    EXPECT_EQ(aligned[0], aligned[1]);
    EXPECT_EQ(UndoTitle(), "Undo Align Left");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Align Left"));
    EXPECT_EQ(Lefts(*wc), before);
    UndoTitle();
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Redo Align Left"));
    EXPECT_EQ(Lefts(*wc), aligned);
    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    EXPECT_EQ(LeftsInFile(doc->FileUrl().path), aligned);

    // Group, then Edit Individually.
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Group"));
    // The group takes the place of its two members in the list.
    EXPECT_EQ(wc->designCount(), 1);
    auto core = doc->getCommonDocument();
    const bool individual = core->IsIndividualEditMode();
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Edit Individually"));
    EXPECT_NE(core->IsIndividualEditMode(), individual);
    // The filmstrip shows the members of groups just while they can be edited one by one, so the
    // two settings move together.
    EXPECT_EQ(wc->filmstripDisplayGroupContents(), core->IsIndividualEditMode());
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Edit Individually"));

    // Load Background… opens the assistant; cancelled, nothing changes.
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Background/Load Background…"));
    harness.RunUntilIdle();
    ASSERT_TRUE(wc->backgroundSheet());
    EXPECT_EQ(window->AttachedSheet(), wc->backgroundSheet()->GetWindow());
    EndSheetOf(window->AttachedSheet(), kModalResponseCancel);
    harness.Advance(0.1);
    harness.RunUntilIdle();
    EXPECT_FALSE(core->HasBackground());
    // A picture there: a fixed level, then Delete Background.
    core->SetBackground(Picture(false));
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Background/Background Level/50%"));
    // 50% of 255 is 127.5, stored as 127.
    EXPECT_EQ(core->GetBackground()->Alpha, 127);
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Background/Delete Background"));
    EXPECT_FALSE(core->HasBackground());
    EXPECT_FALSE(wc->backgroundImage());

    // The preview segment opens the 3-D view of the designs as a sheet.
    auto preview = wc->previewSegControl();
    // The segments are enabled by validation, so it is run before the segment is asked and
    // clicked.
    wc->validateControls();
    ASSERT_TRUE(preview->IsEnabledForSegment(0));
    preview->PerformClickOnSegment(0);
    harness.RunUntilIdle();
    auto sheet = window->AttachedSheet();
    ASSERT_TRUE(sheet);
    EndSheetOf(sheet, kModalResponseOK);
    harness.Advance(0.1);
    harness.RunUntilIdle();
    EXPECT_FALSE(window->AttachedSheet());
}

TEST_F(WindowCommandsTest, ThePreviewSegmentsStayQuietWithNothingInTheHoop)
{
    auto wc = OpenDesigns(0);
    ASSERT_TRUE(wc);
    wc->validateControls();
    auto preview = wc->previewSegControl();
    EXPECT_FALSE(preview->IsEnabledForSegment(0));
    EXPECT_FALSE(preview->IsEnabledForSegment(1));
    // The real segments are disabled, so a separate control sends the action anyway: the action
    // has to check for designs itself and open no sheet.
    auto control = Segments({1, 2}, "previewToolChanged:");
    for (long segment : {0L, 1L}) {
        control->SetSelectedSegment(segment);
        Send(*wc, "previewToolChanged:", control);
        harness.RunUntilIdle();
        EXPECT_FALSE(wc->GetWindow()->AttachedSheet());
    }
}

// A click on segment 1 opens its menu in place of sending the control's action. Were the action
// sent too, the fade sheet could open on top of the level just chosen.
TEST_F(WindowCommandsTest, TheFadeSegmentPopsUpItsLevelsAndSendsNoAction)
{
    auto wc = OpenDesigns(1);
    ASSERT_TRUE(wc);
    auto core = wc->document()->getCommonDocument();
    core->SetBackground(Picture(false));
    auto background = wc->backgroundImageCtrl();
    ASSERT_TRUE(background->MenuForSegment(1));
    EXPECT_FALSE(background->MenuForSegment(0));
    // The answer is set before the click, as the menu waits for a choice. 1025 is 25%, and 63.75
    // is stored as 63.
    harness.AnswerMenuWithTag(1025);
    EXPECT_TRUE(background->PerformClickOnSegment(1));
    EXPECT_EQ(core->GetBackground()->Alpha, 63);
    EXPECT_FALSE(wc->GetWindow()->AttachedSheet());
}

TEST_F(WindowCommandsTest, APerformedActionWaitsForTheSettledWindowThenGoesAlongItsChain)
{
    ASSERT_TRUE(OpenDesigns(1));
    // The first document's window.
    auto wc = Document(0)->mainWindowController();
    ASSERT_TRUE(wc);
    // Starts from mode 2, so that the change to the realistic mode, index 0, can be seen.
    Send(*wc, "standard2DMode:", nullptr);
    // Both flags are captured by reference: the test sets the first when the window may count as
    // settled, and the callback sets the second.
    bool settled = false, then = false;
    PerformOnceSettled("realistic3DMode:", [&](const Window&) { return settled; }, [&] { then = true; });
    harness.Advance(0.1);
    harness.RunUntilIdle();
    // While the condition is false neither the action nor the callback has run, although time has
    // passed. Once it turns true, the next step of the clock is enough for both.
    EXPECT_EQ(wc->viewModeIndex(), 2);
    EXPECT_FALSE(then);
    settled = true;
    harness.Advance(0.1);
    harness.RunUntilIdle();
    EXPECT_EQ(wc->viewModeIndex(), 0);
    EXPECT_TRUE(then);
}

TEST_F(WindowCommandsTest, DesignPropertiesOfAMonogramOpenTheMonogramAssistantAndOnlyOKChangesIt)
{
    auto wc = OpenDesigns(1);
    ASSERT_TRUE(wc);
    auto doc = wc->document();
    auto list = wc->getDesignsList();
    EmbroideryEditing::CMonogramElement::SubDesigns parts{Blocks(2, {-100, -100}, 150)};
    std::shared_ptr<EmbroideryEditing::CMonogramElement> monogram =
        EmbroideryEditing::CMonogramElement::CreateElement(parts, Lettering::Monogramming::Data{});
    ASSERT_TRUE(monogram);
    // The monogram goes in behind the one design, so it has index 1, which the next line selects.
    ASSERT_TRUE(list->AddAfter(monogram, list->GetAt(0)));
    doc->getCommonDocument()->DesignSelectByIndex({1}, true);
    ASSERT_EQ(doc->getCurrentSelection(), monogram);
    // Kept for comparison, as the steps above may already have left something to undo.
    const bool couldUndo = doc->validateUndoAction();

    // Cancel comes first: after OK there is an undo step, and a cancelled sheet that changed
    // something could no longer be told apart.
    for (const long answer : {kModalResponseCancel, kModalResponseOK}) {
        ASSERT_TRUE(harness.ChooseMenuItem("Design/Properties…"));
        harness.RunUntilIdle();
        auto sheet = wc->GetWindow()->AttachedSheet();
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(std::dynamic_pointer_cast<MonogramAssistant>(wc->propertiesSheet()));
        EndSheetOf(sheet, answer);
        harness.Advance(0.1);
        harness.RunUntilIdle();
        EXPECT_FALSE(wc->GetWindow()->AttachedSheet());
        // The window lets go of the controller after both answers, which leaves it ready to open
        // the sheet a second time.
        EXPECT_FALSE(wc->propertiesSheet());
        if (answer == kModalResponseCancel)
            EXPECT_EQ(doc->validateUndoAction(), couldUndo) << "a cancelled sheet changes nothing";
    }
    EXPECT_EQ(UndoTitle(), "Undo Properties");
}
