// The Embellish tab in an opened window: its add states and their announcements, the
// availability of the line commands, the shape button, the pickers of new lines and the
// yarn and pearl sheets with Apply, OK and Cancel; the line sheets' texts and tables.
#include "Apps/Embroidery/ControlPanels/ControlPanelController.h"
#include "Apps/Embroidery/ControlPanels/DecorationPanelController.h"
#include "Apps/Embroidery/DialogTypeWindow/RibbonProperties.h"
#include "Apps/Embroidery/EmbroideryEditingOSX/EmbroideryViewOSX.h"
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Databases/BorderDatabase.h"
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/InterfaceTools/EmbellishmentSelectionTool.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/QORShapePopover.h"

#include <gtest/gtest.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Studio;
using EmbroideryEditing::CDesignElementList;

namespace {

using EView = EmbroideryEditing::CEmbroideryView;

// ---- the sheets on their own

TEST(LineSheets, TheLengthLineRoundsUpInBothUnits)
{
    // Lengths come in tenths of a millimetre, and all four figures round up on their own from the
    // exact length. For 12345 that is 123.45 cm, shown as 124, and 1.2345 m, shown as 1.24; in
    // inches 48.60 becomes 49 and 1.3501 yards becomes 1.36. The last row shows that very large
    // whole units turn to exponent form with six significant digits while metres and yards keep
    // two decimals.
    const struct {
        double tenths;
        const char* metric;
        const char* inches;
    } cases[] = {
        {0, "0 cm (0.00 m)", "0\" (0.00 yds)"},
        {12345, "124 cm (1.24 m)", "49\" (1.36 yds)"},
        {254, "3 cm (0.03 m)", "2\" (0.03 yds)"},
        {9144, "92 cm (0.92 m)", "37\" (1.00 yds)"},
        {1, "1 cm (0.01 m)", "1\" (0.01 yds)"},
        {2147483648.0, "2.14748e+07 cm (214748.37 m)", "8.45466e+06\" (234851.67 yds)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RibbonProperties::LengthText(c.tenths, true), c.metric) << c.tenths;
        EXPECT_EQ(RibbonProperties::LengthText(c.tenths, false), c.inches) << c.tenths;
    }
    // No unit is set on this sheet, so the centimetres in its line also show that a new sheet
    // starts out metric.
    auto yarn = YarnProperties::create();
    yarn->setLengthInDecimillimetres(12345);
    EXPECT_EQ(yarn->LengthLine(), "124 cm (1.24 m) of yarn required");
    auto pearls = PearlProperties::create();
    pearls->setDisplayUnitsAreMmNotInches(false);
    pearls->setLengthInDecimillimetres(9144);
    EXPECT_EQ(pearls->LengthLine(), "37\" (1.00 yds) of string of beads required");
    // The length text takes the place of %@; the words around it are what tells the three kinds of
    // sheet apart.
    EXPECT_EQ(RibbonProperties::create()->lengthFormattingString(), "%@ of ribbon required");
}

TEST(LineSheets, TheWidthTablesCarryTheirTagsAndQuotes)
{
    auto pearls = PearlProperties::create();
    // The two vectors run in parallel: entry i of the titles belongs to entry i of the tags, and
    // the tag is the width in whole millimetres whichever unit the titles use.
    const auto [pearlTitles, pearlTags] = pearls->sizesAndTagsWithIsMetric(false);
    EXPECT_EQ(pearlTags, (std::vector<int>{2, 4}));
    // The curly quotes are compared character for character, and they differ between rows, so
    // tidying them in the table breaks this test.
    EXPECT_EQ(pearlTitles, (std::vector<std::string>{"2 mm (1/16\u201c)", "4 mm (5/32\u201d)"}));
    auto yarn = YarnProperties::create();
    EXPECT_EQ(yarn->sizesAndTagsWithIsMetric(false).first[3], "4 mm (5/32\u201c)") << "the yarn table's opening quote";
    EXPECT_EQ(yarn->sizesAndTagsWithIsMetric(true).second, (std::vector<int>{1, 2, 3, 4, 5}));
    auto ribbon = RibbonProperties::create();
    const auto [ribbonTitles, ribbonTags] = ribbon->sizesAndTagsWithIsMetric(false);
    // Ribbon tags start at 5, so the entry at index i has tag i + 5; index 5 below is therefore
    // the 10 mm ribbon.
    EXPECT_EQ(ribbonTags, (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(ribbonTitles[0], "3/16\u201c");
    EXPECT_EQ(ribbonTitles[7], "1/2\u201d");
    EXPECT_EQ(ribbon->sizesAndTagsWithIsMetric(true).first[5], "10 mm");
}

// FitShapeToWidth moves the centre of the bounding box to the origin and scales both axes by the
// same factor, target width over box width. It returns an empty optional when no usable factor or
// result exists, so callers have to test it before reading the points.
TEST(EmbellishShapes, APlacedShapeIsCentredAndFortyMillimetresWide)
{
    using P = CommonTypes::PointI;
    // Centre (5, 1): halves truncate; x scaled by 400 / 10, halves away from zero.
    const auto fitted = FitShapeToWidth({{0, 0}, {10, 3}, {-0, 2}}, kPlacedShapeWidth);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(*fitted, (std::vector<P>{{-200, -40}, {200, 80}, {-200, 40}}));
    // The factor is 400 / 800, so the y of 1 becomes 0.5 and rounds away from zero to 1.
    EXPECT_EQ(*FitShapeToWidth({{0, 0}, {800, 1}}, 400), (std::vector<P>{{-200, 0}, {200, 1}})) << "0.5 goes up";
    EXPECT_FALSE(FitShapeToWidth({}, 400));
    // Both points share x = 5, which would make the box width a zero divisor.
    EXPECT_FALSE(FitShapeToWidth({{5, 0}, {5, 100}}, 400)) << "no width";
    // The box is 1 wide, so the factor is 400 and the tall side would leave the 32-bit range; the
    // whole shape is refused rather than clipped.
    EXPECT_FALSE(FitShapeToWidth({{0, 0}, {1, INT32_MAX}}, 400)) << "past the coordinate range";
    // The box is 4294967295 wide, more than a 32-bit int holds, so the width must be worked out in
    // a wider type. The left end then scales to about -200.
    const auto wide = FitShapeToWidth({{INT32_MIN, 0}, {INT32_MAX, 0}}, 400);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->front().x, -200);
}

// A field whose value does not validate: it keeps the first responder.
class RefusingField : public Responder {
    QOR_OBJECT(RefusingField, Responder)
public:
    bool AcceptsFirstResponder() const override { return true; }
    // Returning false here makes the window's change of first responder fail, which is how a field
    // with a bad entry holds the focus.
    bool ResignFirstResponder() override { return !refuse; }
    bool refuse = true;
};

// Runs a sheet on a bare parent window, without a document or a panel, so what is seen here comes
// from the sheet's own code.
class LineSheetTest : public Headless::HeadlessTest {
protected:
    std::shared_ptr<Window> parent = Foundation::Make<Window>(Foundation::MakeRect(0, 0, 600, 400));
};

// Both buttons have to get the first responder to resign before they act. While it refuses,
// neither ends the sheet and no code reaches the completion handler; once it gives way, Apply ends
// the sheet with OK's code because nobody set an Apply handler.
TEST_F(LineSheetTest, ApplyWithoutAHandlerActsAsOkAndARefusingFieldKeepsTheSheetOpen)
{
    parent->MakeKeyAndOrderFront();
    auto sheet = YarnProperties::create();
    sheet->setRibbonWidthInMm(3);
    std::vector<long> codes;
    // The completion handler runs when the sheet ends, so an empty vector means the sheet is still
    // open.
    parent->BeginSheet(sheet->GetWindow(), [&](long code) { codes.push_back(code); });
    harness.RunUntilIdle();
    auto sizes = std::dynamic_pointer_cast<PopUpButton>(harness.ViewWithIdentifier(*sheet->GetWindow(), "sizesPopUpButton"));
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->SelectedTag(), 3);
    // The length field stays hidden unless the caller asks for the calculation; the pickers for
    // new lines have no length to show.
    EXPECT_TRUE(sheet->ribbonLengthTextField.lock()->IsHidden()) << "no length asked for";

    auto field = Foundation::Make<RefusingField>();
    // The field must really hold the focus before the clicks, or the refusal would never be put to
    // the test.
    ASSERT_TRUE(sheet->GetWindow()->MakeFirstResponder(field));
    harness.Click(harness.ViewWithIdentifier(*sheet->GetWindow(), "Apply"));
    harness.Click(harness.ViewWithIdentifier(*sheet->GetWindow(), "OK"));
    harness.RunUntilIdle();
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(parent->AttachedSheet(), sheet->GetWindow());

    // A width that is no tag selects nothing and is kept.
    sheet->setRibbonWidthInMm(7);
    harness.RunUntilIdle();
    // Running setup again fills the controls from the stored values, now with 7, which is not
    // among the yarn tags 1 to 5.
    sheet->setup();
    EXPECT_EQ(sizes->IndexOfSelectedItem(), -1);
    // The stored width is not overwritten by the empty selection, so a line with an unusual width
    // does not change just because its sheet was opened.
    EXPECT_EQ(sheet->ribbonWidthInMm(), 7);

    field->refuse = false;
    harness.Click(harness.ViewWithIdentifier(*sheet->GetWindow(), "Apply"));
    harness.RunUntilIdle();
    EXPECT_EQ(codes, (std::vector<long>{1})) << "no handler: Apply is OK";
    EXPECT_EQ(parent->AttachedSheet(), nullptr);
}

TEST_F(LineSheetTest, OkReadsTheColourLastPickedInTheWell)
{
    parent->MakeKeyAndOrderFront();
    auto sheet = RibbonProperties::create();
    // The colour is set before the sheet is shown, since the well takes its start value from the
    // sheet's stored colour.
    sheet->setColor({195, 59, 136});
    std::vector<long> codes;
    parent->BeginSheet(sheet->GetWindow(), [&](long code) { codes.push_back(code); });
    harness.RunUntilIdle();
    auto well = sheet->colorWellButton.lock();
    ASSERT_NE(well, nullptr);
    // Each byte is divided by 255 for the well; the alpha is 1 throughout.
    EXPECT_EQ(well->Color(), (Foundation::Colour{195 / 255.0, 59 / 255.0, 136 / 255.0, 1}));
    well->SetColor({1.0, 0.5, 0.0, 1});
    // The handler is called directly in place of the well's own action, so that the sheet takes
    // note of the new colour.
    sheet->colorPickerValueChanged(well);
    harness.Click(harness.ViewWithIdentifier(*sheet->GetWindow(), "OK"));
    harness.RunUntilIdle();
    EXPECT_EQ(codes, (std::vector<long>{1}));
    // The way back multiplies by 255 and rounds to nearest: 0.5 gives 127.5 and so 128.
    EXPECT_EQ(sheet->color(), (libQh4::Qh4Rgb{255, 128, 0}));
}

// A window shows one sheet at a time. A second one begun meanwhile waits, and its handler must
// still report its own code and not that of the first.
TEST_F(LineSheetTest, ASheetQueuedBehindAnotherShowsWhenTheFirstCloses)
{
    parent->MakeKeyAndOrderFront();
    auto first = RibbonProperties::create();
    auto second = PearlProperties::create();
    std::vector<long> codes;
    // Adding 10 or 20 tells the two handlers apart: Cancel gives 0 and so 10 for the first, OK
    // gives 1 and so 21 for the second.
    parent->BeginSheet(first->GetWindow(), [&](long code) { codes.push_back(10 + code); });
    parent->BeginSheet(second->GetWindow(), [&](long code) { codes.push_back(20 + code); });
    harness.RunUntilIdle();
    EXPECT_EQ(parent->AttachedSheet(), first->GetWindow());
    first->cancel(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(parent->AttachedSheet(), second->GetWindow());
    second->okButtonPressed(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(codes, (std::vector<long>{10, 21}));
}

// ---- the tab in a window

class DecorationPanelTest : public Studio::Testing::EditorTest {
protected:
    // The remembered line properties are globals that outlive a window. They are reset before and
    // after each test so that a width picked in one does not become the start value of the next.
    DecorationPanelTest() { ResetRememberedLineProperties(); }
    ~DecorationPanelTest() override
    {
        ResetRememberedLineProperties();
        // The settings object is global too, and one test installs its own with inches; clearing
        // it here also covers a test that stops early.
        EmbroideryEditing::ConfigureSettings::set(nullptr);
    }

    // Launches a window on a copy of the sample design and brings the Embellish tab to the front.
    // An ASSERT in this helper ends only the helper, not the test that called it.
    void Open()
    {
        wc = LaunchWithCopyOf(QOR_SAMPLE_DESIGN);
        ASSERT_NE(wc, nullptr);
        auto panel = wc->controlPanelController();
        // The tab is found by its controller's type, not by a fixed position. The segment index
        // and the panel index are the same, so i serves for both.
        for (std::size_t i = 0; i < panel->availablePanels().size(); ++i)
            if (auto found = std::dynamic_pointer_cast<DecorationPanelController>(panel->availablePanels()[i].controller)) {
                tab = found;
                panel->ctrlButtons()->SetSelectedSegment(long(i));
                // The segment was chosen from code, so the panel's handler is called here to carry
                // out the switch.
                panel->panelChanged(panel->ctrlButtons());
            }
        ASSERT_NE(tab, nullptr);
        harness.RunUntilIdle();
        core = Document()->getCommonDocument();
        // An undo can put another list in the document, so tests that read designs after undoing
        // fetch it again from core.
        list = core->GetDesignList();
    }
    std::shared_ptr<EView> DesignView() { return tab->getEmbroideryView(); }
    std::shared_ptr<Window> Sheet() { return wc->GetWindow()->AttachedSheet(); }
    // Yarn and pearl sheets pass this cast as well, so one helper serves all three kinds. It gives
    // null when no sheet is open.
    std::shared_ptr<RibbonProperties> SheetController()
    {
        auto sheet = Sheet();
        return sheet ? std::dynamic_pointer_cast<RibbonProperties>(sheet->GetWindowController()) : nullptr;
    }
    void Press(const std::string& button)
    {
        auto sheet = Sheet();
        ASSERT_NE(sheet, nullptr) << button;
        harness.Click(harness.ViewWithIdentifier(*sheet, button));
        // Sheets close and queued work runs on later event turns, so results may be checked only
        // after this.
        harness.RunUntilIdle();
    }
    // Needs an open sheet, since Sheet() is dereferenced unchecked. The tag is in whole
    // millimetres, while the lines store tenths, so tag 4 ends up as a width of 40.
    void ChooseWidth(int64_t tag)
    {
        auto sizes = std::dynamic_pointer_cast<PopUpButton>(harness.ViewWithIdentifier(*Sheet(), "sizesPopUpButton"));
        ASSERT_TRUE(sizes->SelectItemWithTag(tag));
        // Choosing the item from code is followed by a direct call of the handler, through which
        // the sheet learns of the new width.
        SheetController()->ribbonSizeSelectionChanged(sizes);
    }
    std::shared_ptr<EmbroideryEditing::CYarnElement> AddYarn(uint16_t width, EmbroideryEditing::CYarnPearlProperties colour = {10, 20, 30, 0})
    {
        auto yarn = std::make_shared<EmbroideryEditing::CYarnElement>();
        // The width argument replaces whatever width the colour argument carried, so only its
        // colour counts.
        colour.width = width;
        // Points and kinds go in as parallel lists, one kind for each point.
        yarn->AddLine(colour, {{0, 0}, {300, 0}, {300, 200}}, {1, 0, 1});
        list->Add(yarn);
        return yarn;
    }
    std::shared_ptr<EmbroideryEditing::CPearlElement> AddPearls(uint16_t width)
    {
        auto pearls = std::make_shared<EmbroideryEditing::CPearlElement>();
        pearls->AddLine({1, 2, 3, width}, {{0, 300}, {400, 300}}, {1, 1});
        list->Add(pearls);
        return pearls;
    }
    std::shared_ptr<EmbroideryEditing::CRibbonElement> AddRibbon(uint16_t width)
    {
        std::shared_ptr<EmbroideryEditing::CRibbonElement> ribbon = EmbroideryEditing::CRibbonElement::CreateElement();
        // The first three numbers are the colour; the ribbon update test relies on 9, 8, 7 to make
        // an update that changes nothing.
        ribbon->AddRibbonLine(9, 8, 7, width, {{0, 0}, {500, 0}, {500, 500}}, {1, 1, 1});
        list->Add(ribbon);
        return ribbon;
    }
    std::string UndoName() { return Document()->GetUndoManager()->UndoActionName(); }

    std::shared_ptr<EmbroideryWindowsController> wc;
    std::shared_ptr<DecorationPanelController> tab;
    std::shared_ptr<Studio::CEmbroideryDocumentOSX> core;
    std::shared_ptr<CDesignElementList> list;
};

uint16_t FirstLineWidth(const EmbroideryEditing::CYarnPearlElementBase& element) { return element.GetLines().at(0).size; }

// Choosing a state sets four flags, of which observers may hear only the ones whose value changed.
// Ending a running line tool is separate from that: it happens even when the chosen state is
// already active.
TEST_F(DecorationPanelTest, AddStatesAnnounceOnlyTheFlagsThatChangeAndTheSameStateStillEndsTheAddTool)
{
    Open();
    EXPECT_EQ(tab->panelTitle(), "Embellish");
    EXPECT_TRUE(tab->isAddRibbon) << "ribbon is chosen at start";
    EXPECT_EQ(tab->awakeFromNibCount(), 1);
    EXPECT_TRUE(tab->windowUpdatesHooked());
    EXPECT_EQ(tab->windowDidUpdateFnCount(), 1u);
    // The tokens are kept in a vector for the whole test, as an observation lasts no longer than
    // its token.
    std::vector<std::string> heard;
    std::vector<Foundation::ObservationToken> tokens;
    for (const char* key : {"isAddRibbon", "isAddYarn", "isAddPearls", "isAddDecorations", "canPlaceIndividual"})
        tokens.push_back(Foundation::Observe(tab, key, 0, [&heard, key](const auto&) { heard.push_back(key); }));

    // Each step starts from the state the one before left, beginning with ribbon, so the order of
    // rows matters. Flags are announced in the fixed order ribbon, yarn, pearls, decorations, not
    // the cleared one first: going from decorations to pearls announces pearls first.
    const struct {
        const char* button;
        std::vector<std::string> announced;
        bool individual;
    } steps[] = {
        {"clickAddYarn", {"isAddRibbon", "isAddYarn"}, false},
        {"clickAddDecorations", {"isAddYarn", "isAddDecorations"}, true},
        {"clickAddPearls", {"isAddPearls", "isAddDecorations"}, false},
        {"clickAddPearls", {}, false},
    };
    auto view = DesignView();
    ASSERT_NE(view, nullptr);
    for (const auto& step : steps) {
        heard.clear();
        // A running line tool ends whichever state is chosen.
        view->SetYarnOrPearlTool(EView::eAddByPoints, true, {1, 2, 3, 30}, {}, {});
        // Makes sure the line tool really runs; otherwise the later check that it has ended would
        // pass for nothing.
        ASSERT_EQ(view->GetCurrentToolID(), EView::kEmbellishmentToolId);
        harness.Click(harness.ViewWithIdentifier(*wc->GetWindow(), step.button));
        harness.RunUntilIdle();
        // canPlaceIndividual is set on every recalculation; the state flags only on change.
        std::vector<std::string> stateFlags;
        for (const auto& key : heard)
            if (key != "canPlaceIndividual")
                stateFlags.push_back(key);
        EXPECT_EQ(stateFlags, step.announced) << step.button;
        EXPECT_EQ(tab->canPlaceIndividual, step.individual) << step.button;
        // The other four commands stay available in all four steps; only placing individual pieces
        // depends on the state.
        EXPECT_TRUE(tab->canDrawLines && tab->canMakePointLine && tab->canPlaceShape && tab->canInsertGallery);
        EXPECT_NE(view->GetCurrentToolID(), EView::kEmbellishmentToolId) << step.button;
    }
    // A hundred presses in one event turn act after it, and end in the last state.
    for (int i = 0; i < 100; ++i)
        tab->clickAddRibbon(nullptr), tab->clickAddYarn(nullptr);
    // Pearls was the last state of the table above, and none of the two hundred calls has been
    // carried out yet.
    EXPECT_TRUE(tab->isAddPearls) << "deferred to the main queue";
    harness.RunUntilIdle();
    EXPECT_EQ(tab->isAddValue, 1);
    EXPECT_TRUE(tab->isAddYarn);
    EXPECT_FALSE(tab->isAddRibbon);
    EXPECT_EQ(tab->addStateLabel.lock()->StringValue(), "Yarn");

    // Another awakeFromNib neither observes again nor resets the state.
    tab->awakeFromNib();
    // The counter goes up to show that the second call did arrive, while the state chosen before
    // it stays.
    EXPECT_EQ(tab->awakeFromNibCount(), 2);
    EXPECT_TRUE(tab->isAddYarn);

    // The add buttons stand 43 points apart.
    EXPECT_EQ(tab->decorationsButtonX->constant, 129);
    EXPECT_EQ(tab->pearlsButtonX->constant, 86);
}

// finishDecorationAddTools may end only tools that add something. The selection tool must survive
// as the same object, and as nothing changed there must be no redraw either.
TEST_F(DecorationPanelTest, FinishingAddToolsLeavesTheSelectionToolAndNoToolAlone)
{
    Open();
    auto view = DesignView();
    view->SetDecorationTool(EView::eDecorationSelection, DefaultBeadsElement(), {}, {});
    auto selection = view->GetCurrentTool();
    ASSERT_NE(dynamic_cast<EmbroideryEditing::IEmbellishmentSelectionToolBase*>(selection.get()), nullptr);
    const auto redraws = wc->UpdateCount();
    tab->finishDecorationAddTools();
    EXPECT_EQ(view->GetCurrentTool(), selection);
    EXPECT_EQ(wc->UpdateCount(), redraws);
}

TEST_F(DecorationPanelTest, AvailabilityFollowsTheSelectedLinesAndTheSelectionToolsMode)
{
    Open();
    // The sample design may come with selected parts, so tests clear the selection before making
    // their own.
    core->DesignSelectAll(false);
    tab->updateUI();
    EXPECT_FALSE(tab->isPropertiesEnabled || tab->insertPointsEnabled || tab->deletePointsEnabled ||
                 tab->deleteSelectedEnabled || tab->breakupLineEnabled)
        << "nothing selected";
    EXPECT_TRUE(tab->selectToolEnabled);
    EXPECT_EQ(tab->availabilityMode(), 0);

    AddRibbon(60);
    list->SetAllRibbonsSelected(true);
    tab->updateUI();
    EXPECT_TRUE(tab->isPropertiesEnabled && tab->insertPointsEnabled && tab->deletePointsEnabled && tab->deleteSelectedEnabled);
    // Breaking up needs more than a single line in the selection, unlike the other four commands.
    EXPECT_FALSE(tab->breakupLineEnabled) << "one ribbon line";

    // Each command puts the selection tool in a mode, and updateUI reads that mode back: 1 for
    // deleting points, 2 for inserting them, 0 for plain selection.
    const struct {
        void (DecorationPanelController::*command)(const std::shared_ptr<Foundation::Object>&);
        int mode;
    } modes[] = {{&DecorationPanelController::deletePoints, 1}, {&DecorationPanelController::insertPoints, 2},
                 {&DecorationPanelController::selectDecorations, 0}};
    for (const auto& m : modes) {
        // Going back to plain selection first makes each row independent of the mode the row
        // before left behind.
        tab->selectDecorations(nullptr);
        (tab.get()->*m.command)(nullptr);
        tab->updateUI();
        EXPECT_EQ(tab->availabilityMode(), m.mode);
        EXPECT_TRUE(tab->selectionModeActive);
    }

    // The commands go to the editing document and redraw only when handled.
    DesignView()->ResetToolToPreviousOrSelection(true);
    const auto redraws = wc->UpdateCount();
    tab->insertPoints(nullptr);
    EXPECT_EQ(wc->UpdateCount(), redraws) << "no embellishment selection tool runs";
    // With the selection tool back in place, the delete below is handled, redraws and leaves no
    // ribbon line selected.
    tab->selectDecorations(nullptr);
    EXPECT_TRUE(tab->selectionModeActive);
    tab->deleteSelection(nullptr);
    EXPECT_GT(wc->UpdateCount(), redraws);
    EXPECT_EQ(list->CountOfRibbonLinesSelected(), 0);
}

// A bead line with one point is a single bead. It has no stretch to insert points into or to break
// up, and several of them together do not change that.
TEST_F(DecorationPanelTest, SeveralSingleBeadsOfferOnlyPropertiesAndDelete)
{
    Open();
    core->DesignSelectAll(false);
    std::shared_ptr<EmbroideryEditing::CBeads> beads = EmbroideryEditing::CBeads::CreateElement();
    beads->AddBeadsLine(DefaultBeadsElement(), {{0, 0}}, {0});
    beads->AddBeadsLine(DefaultBeadsElement(), {{200, 0}}, {0});
    list->Add(beads);
    list->SetAllBeadsSelected(true);
    tab->updateUI();
    EXPECT_TRUE(tab->isPropertiesEnabled);
    EXPECT_TRUE(tab->deleteSelectedEnabled);
    EXPECT_FALSE(tab->insertPointsEnabled || tab->deletePointsEnabled || tab->breakupLineEnabled);
}

// The one walk that counts every kind against the list's own counts, over selections of
// every kind, loose and grouped.
TEST_F(DecorationPanelTest, TheOneWalkCountsTheSameAsTheListsOwnCounts)
{
    using Availability = EmbroideryEditing::EmbellishmentFunctionAvailability;
    // ConditionsOf gathers all counts in one pass and ConditionsOfPlain asks the list kind by
    // kind; the slower one serves as the yardstick. A new kind of line has to be added to both and
    // to the comparison below.
    Open();
    std::shared_ptr<EmbroideryEditing::CBeads> beads = EmbroideryEditing::CBeads::CreateElement();
    // One single bead and one line with two points, so that beadLines and singleBeads cannot agree
    // by mistake.
    beads->AddBeadsLine(DefaultBeadsElement(), {{0, 0}}, {0});
    beads->AddBeadsLine(DefaultBeadsElement(), {{0, 100}, {300, 100}}, {1, 1});
    list->Add(beads);
    AddRibbon(60);
    AddRibbon(80);
    AddYarn(30);
    AddPearls(20);
    AddPearls(40);
    const auto same = [&](const char* what) {
        // The tool value is passed through into the result, so each of the three modes is compared
        // as well.
        for (int tool : {0, 1, 2}) {
            const auto fast = Availability::ConditionsOf(tool, *list), plain = Availability::ConditionsOfPlain(tool, *list);
            EXPECT_EQ(fast.toolValue, plain.toolValue) << what;
            EXPECT_EQ(fast.beadLines, plain.beadLines) << what;
            EXPECT_EQ(fast.singleBeads, plain.singleBeads) << what;
            EXPECT_EQ(fast.ribbonLines, plain.ribbonLines) << what;
            EXPECT_EQ(fast.yarnLines, plain.yarnLines) << what;
            EXPECT_EQ(fast.pearlLines, plain.pearlLines) << what;
        }
    };
    same("nothing selected");
    list->SetAllBeadsSelected(true);
    list->SetAllPearlsSelected(true);
    same("beads and pearls");
    list->SetAllRibbonsSelected(true);
    list->SetAllYarnsSelected(true);
    same("everything");
    EXPECT_EQ(Availability::ConditionsOf(0, *list).pearlLines, 2);
    // Groups the whole design and then selects by kind, so the lines to be counted now lie inside
    // a group and both walks have to go down into it.
    core->DesignSelectAll(true);
    list->GroupSelectedDesigns();
    list->SetAllRibbonsSelected(true);
    list->SetAllPearlsSelected(true);
    same("grouped");
    // The two ribbons of 60 and 80 are still found, one line each, though they are no longer loose
    // in the list.
    EXPECT_EQ(Availability::ConditionsOf(0, *list).ribbonLines, 2);
}

// Shapes are numbered from 0 inside and from 1 on the button: index 2 shows as "3".
TEST_F(DecorationPanelTest, TheShapeButtonShowsTheFirstShapeAsOne)
{
    Open();
    auto button = tab->btnRibbonShapePopover.lock();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Title(), "1");
    EXPECT_EQ(tab->selectedEmbellishmentShape, 0);
    // Choosing in the popover has to update both the panel's index and the button's title.
    tab->ribbonShapePopover->setSelectedShape(2);
    EXPECT_EQ(tab->selectedEmbellishmentShape, 2);
    EXPECT_EQ(button->Title(), "3");
}

TEST_F(DecorationPanelTest, WithoutADocumentEveryActionDoesNothing)
{
    // A controller made by hand, with no window or document behind it; GetView loads its view so
    // that the actions and updateUI have their controls.
    auto lone = Foundation::Make<DecorationPanelController>();
    lone->GetView();
    for (auto action : {&DecorationPanelController::embellishmentDrawFreehand, &DecorationPanelController::embellishmentDrawPoint,
                        &DecorationPanelController::embellishmentPlaceShape, &DecorationPanelController::insertPoints,
                        &DecorationPanelController::deleteSelection, &DecorationPanelController::selectDecorations,
                        &DecorationPanelController::editYarnProperties, &DecorationPanelController::editPearlsProperties})
        (lone.get()->*action)(nullptr);
    lone->updateUI();
    EXPECT_FALSE(lone->selectionModeActive);
    EXPECT_FALSE(lone->isPropertiesEnabled);
    // Shapes: past the database, without corner flags, without points; a usable one is
    // handed over as stored when there is no hoop.
    uint32_t first = 0;
    {
        // The lock is held just for this block and released at its end, before the panel looks the
        // shapes up. The count taken first becomes the index of the first shape added, so the test
        // does not depend on how many shapes exist already.
        Databases::CBorderDatabase::Lock lock;
        first = uint32_t(lock.get().GetCount());
        auto noCorners = std::make_shared<Databases::CBorderShape>();
        noCorners->m_points = {{0, 0}, {100, 0}};
        lock.get().AddShape(noCorners);
        lock.get().AddShape(std::make_shared<Databases::CBorderShape>());
        auto usable = std::make_shared<Databases::CBorderShape>();
        usable->m_points = {{0, 0}, {100, 0}};
        usable->m_corners = {1, 0};
        lock.get().AddShape(usable);
    }
    // The rows are an index far past the end, a shape with points but no corner flags, one with
    // neither, the usable one, and a negative index.
    const struct {
        int index;
        std::size_t points;
    } shapes[] = {{1 << 30, 0}, {int(first), 0}, {int(first) + 1, 0}, {int(first) + 2, 2}, {-1, 0}};
    for (const auto& shape : shapes) {
        // Stays 0 both when the callback is not run and when it gets no points; either counts as
        // nothing handed over.
        std::size_t handed = 0;
        std::vector<int> kinds;
        lone->selectedEmbellishmentShape = shape.index;
        lone->withShapePoints([&](const auto& points, const auto& k) {
            handed = points.size();
            kinds = k;
        });
        EXPECT_EQ(handed, shape.points) << shape.index;
        if (handed) {
            EXPECT_EQ(kinds, (std::vector<int>{1, 0}));
        }
    }
}

// New lines start from a record kept for each kind. OK writes the chosen width into it and starts
// the tool, Cancel leaves both alone, and drawing by points and freehand share the same record.
TEST_F(DecorationPanelTest, PickersOfferTheirStartValuesRememberOkAndLeaveThemOnCancel)
{
    Open();
    // The start and chosen widths are in millimetres. The record is held as a pointer to the
    // global shared pointer, not to its object, so the checks still read the current one if OK
    // puts a new object there.
    const struct {
        const char* addButton;
        int width;
        libQh4::Qh4Rgb colour;
        const std::shared_ptr<Qh4::RecreationParams::RibbonParameters>* record;
        int chosen;
    } kinds[] = {
        {"clickAddRibbon", 10, {195, 59, 136}, &g_ribbonProperties, 6},
        {"clickAddYarn", 3, {206, 155, 29}, &g_yarnProperties, 4},
        {"clickAddPearls", 2, {53, 158, 208}, &g_pearlProperties, 4},
    };
    for (const auto& kind : kinds) {
        harness.Click(harness.ViewWithIdentifier(*wc->GetWindow(), kind.addButton));
        harness.RunUntilIdle();
        tab->embellishmentDrawPoint(nullptr);
        harness.RunUntilIdle();
        auto sheet = SheetController();
        ASSERT_NE(sheet, nullptr) << kind.addButton;
        EXPECT_EQ(sheet->ribbonWidthInMm(), kind.width);
        EXPECT_EQ(sheet->color(), kind.colour);
        EXPECT_TRUE(sheet->displayUnitsAreMmNotInches());
        EXPECT_FALSE(sheet->applyButton.lock()->IsEnabled()) << "the picker has no Apply";
        // Copied by value, as a second pointer would change along with the record and the
        // comparison could not fail.
        const auto before = **kind.record;
        const auto tool = DesignView()->GetCurrentToolID();
        Press("Cancel");
        EXPECT_EQ((*kind.record)->width, before.width);
        EXPECT_EQ(DesignView()->GetCurrentToolID(), tool) << "Cancel starts no tool";

        tab->embellishmentDrawPoint(nullptr);
        harness.RunUntilIdle();
        ChooseWidth(kind.chosen);
        Press("OK");
        // Records hold tenths of a millimetre: 6 chosen in the ribbon sheet is stored as 60.
        EXPECT_EQ((*kind.record)->width, kind.chosen * 10) << kind.addButton;
        EXPECT_EQ(DesignView()->GetCurrentToolID(), EView::kEmbellishmentToolId);
        tab->embellishmentDrawFreehand(nullptr);
        harness.RunUntilIdle();
        ASSERT_NE(SheetController(), nullptr);
        // Opened through the other command this time, the sheet divides the stored width back to
        // millimetres and shows the last choice.
        EXPECT_EQ(SheetController()->ribbonWidthInMm(), kind.chosen);
        EXPECT_EQ(SheetController()->color(), kind.colour);
        Press("Cancel");
    }
    // Each kind kept its own colour.
    EXPECT_EQ(g_yarnProperties->red, 206);
    EXPECT_EQ(g_pearlProperties->blue, 208);

    // Inches are passed on.
    auto inches = std::make_shared<EmbroideryEditing::ConfigureSettings>();
    inches->setIsMetric(false);
    // The setting is read when a sheet opens, so the next picker shows inches without the panel
    // being made anew.
    EmbroideryEditing::ConfigureSettings::set(inches);
    tab->embellishmentDrawPoint(nullptr);
    harness.RunUntilIdle();
    EXPECT_FALSE(SheetController()->displayUnitsAreMmNotInches());
    Press("Cancel");
}

// Placing a shape adds one element, selects it alone and records one undo step. With an index the
// database does not have, the picker still opens and OK still closes it, but neither the list nor
// the undo stack changes.
TEST_F(DecorationPanelTest, AYarnShapeIsOneSelectedElementAndOneStepAndAnIndexPastTheDatabaseAddsNothing)
{
    Open();
    uint32_t shapeIndex = 0;
    {
        Databases::CBorderDatabase::Lock lock;
        auto shape = std::make_shared<Databases::CBorderShape>();
        shape->m_points = {{0, 0}, {800, 0}, {800, 400}, {0, 400}};
        shape->m_corners = {1, 1, 1, 1};
        // Read before the shape is added, the count is the index the new shape will get.
        shapeIndex = uint32_t(lock.get().GetCount());
        lock.get().AddShape(shape);
    }
    tab->clickAddYarn(nullptr);
    // Changing the add state is put off to the main queue, so it must have run before the shape is
    // placed.
    harness.RunUntilIdle();
    tab->selectedEmbellishmentShape = int(shapeIndex);
    const auto count = list->DesignCount();
    tab->embellishmentPlaceShape(nullptr);
    harness.RunUntilIdle();
    Press("OK");
    ASSERT_EQ(list->DesignCount(), count + 1);
    // New designs go to the end of the list, so the old count is the index of the added one.
    auto added = std::dynamic_pointer_cast<EmbroideryEditing::CYarnElement>(list->CShDesignAt(count));
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->IsSelected(EmbroideryEditing::AnySelected));
    std::size_t selected = 0;
    for (std::size_t i = 0; i < list->DesignCount(); ++i)
        selected += list->CShDesignAt(i)->IsSelected(EmbroideryEditing::AnySelected) ? 1 : 0;
    EXPECT_EQ(selected, 1u) << "selected alone";
    EXPECT_EQ(UndoName(), "Add Yarn design");
    const auto rect = added->GetDisplayRectangle();
    // The 800 wide rectangle is scaled down to 400 tenths. The margin of 40 is more than the 30
    // tenths a new yarn line is wide at the start value.
    EXPECT_NEAR(rect.right - rect.left, 400, 40) << "40 mm wide";
    Document()->undoViaDocUndoManager();
    list = core->GetDesignList();
    EXPECT_EQ(list->DesignCount(), count);

    tab->selectedEmbellishmentShape = int(shapeIndex) + 1000;
    tab->embellishmentPlaceShape(nullptr);
    harness.RunUntilIdle();
    Press("OK");
    EXPECT_EQ(list->DesignCount(), count);
    EXPECT_NE(UndoName(), "Add Yarn design");
}

// Follows the sheet's undo steps: an Apply or OK that changes lines records one, an Apply or OK
// with nothing left to change records none, and Cancel takes back just the steps made since the
// sheet opened.
TEST_F(DecorationPanelTest, YarnSheetScriptsRecordAndTakeBackTheirSteps)
{
    Open();
    // The widths differ on purpose: the sheet shows that of the first line, and OK then gives it
    // to both.
    auto first = AddYarn(30), second = AddYarn(50);
    core->DesignSelectAll(false);
    list->SetAllYarnsSelected(true);
    auto view = std::dynamic_pointer_cast<CEmbroideryViewOSX>(DesignView());
    ASSERT_NE(view, nullptr);
    const auto open = [&] {
        // Another property set is passed: the sheet shows the selection all the same.
        DecorationPanelController::editYarnPropertiesWithView(view, wc->GetWindow(), {50, 1, 1, 1, 0});
        harness.RunUntilIdle();
        ASSERT_NE(SheetController(), nullptr);
    };
    open();
    EXPECT_EQ(SheetController()->ribbonWidthInMm(), 3) << "the first selected line";
    EXPECT_EQ(SheetController()->color(), (libQh4::Qh4Rgb{10, 20, 30}));
    EXPECT_GT(SheetController()->lengthInDecimillimetres(), 0);
    EXPECT_TRUE(SheetController()->shouldShowRibbonCalculation());
    Press("OK");
    EXPECT_EQ(UndoName(), "Modify Yarn line");
    // The last design is the second yarn, made 50 wide. OK without touching a control still set it
    // to the 30 shown, which is why there was a step to record.
    EXPECT_EQ(FirstLineWidth(*std::dynamic_pointer_cast<EmbroideryEditing::CYarnElement>(list->CShDesignAt(list->DesignCount() - 1))), 30);

    // Apply 4, Apply, OK: one step.
    Document()->undoViaDocUndoManager();
    // The name of the step now on top serves as a mark: when it is back on top, the sheet has left
    // nothing behind.
    const std::string before = UndoName();
    open();
    ChooseWidth(4);
    Press("Apply");
    Press("Apply");
    Press("OK");
    EXPECT_EQ(UndoName(), "Modify Yarn line");
    // A single undo has to reach the mark; a step from the second Apply or from OK would still be
    // in the way.
    Document()->undoViaDocUndoManager();
    EXPECT_EQ(UndoName(), before);

    // Apply 4, Apply 5, Cancel: both undone.
    open();
    ChooseWidth(4);
    Press("Apply");
    ChooseWidth(5);
    Press("Apply");
    Press("Cancel");
    // Two changing Applies made two steps, and Cancel had to undo both to reach the mark again.
    EXPECT_EQ(UndoName(), before);
    list = core->GetDesignList();
    for (std::size_t i = 0; i < list->DesignCount(); ++i)
        if (auto yarn = std::dynamic_pointer_cast<EmbroideryEditing::CYarnElement>(list->CShDesignAt(i))) {
            // The width of 40 came from the first Apply, so finding it would mean that Cancel had
            // undone only the second.
            EXPECT_NE(FirstLineWidth(*yarn), 40);
        }

    // Cancel alone undoes nothing.
    open();
    Press("Cancel");
    EXPECT_EQ(UndoName(), before);
}

// With both kinds selected, the pearl sheet reads and changes pearl lines only, and its undo step
// carries the pearl name.
TEST_F(DecorationPanelTest, PearlSheetsNameTheirStepsAndLeaveYarnAlone)
{
    Open();
    auto yarn = AddYarn(30);
    auto pearls = AddPearls(20);
    core->DesignSelectAll(false);
    list->SetAllYarnsSelected(true);
    list->SetAllPearlsSelected(true);
    DecorationPanelController::editPearlsPropertiesWithView(DesignView(), wc->GetWindow(), {});
    harness.RunUntilIdle();
    ASSERT_NE(SheetController(), nullptr);
    EXPECT_EQ(SheetController()->ribbonWidthInMm(), 2);
    ChooseWidth(4);
    Press("OK");
    EXPECT_EQ(UndoName(), "Modify String of Beads line");
    auto firstYarn = list->GetFirstSelectedYarnLineProperty();
    ASSERT_TRUE(firstYarn);
    // The yarn was selected during the whole edit and still keeps its 30, while the pearls went
    // from 20 to 40.
    EXPECT_EQ(firstYarn->width, 30);
    EXPECT_EQ(list->GetFirstSelectedPearlLineProperty()->width, 40);
}

// The undo count held a step that never reached the document, and Cancel then undid an
// edit made before the sheet opened.
TEST_F(DecorationPanelTest, CancelAfterAnApplyWithoutADocumentKeepsTheEarlierEdit)
{
    Open();
    AddYarn(30);
    core->DesignSelectAll(false);
    list->SetAllYarnsSelected(true);
    core->AddUndo(L"Add yarn", false);
    harness.RunUntilIdle();
    // The earlier edit, before any sheet opens.
    list->UpdateSelectedYarnLinesToProperty({35, 10, 20, 30, 0});
    core->AddUndo(L"Earlier edit", false);
    harness.RunUntilIdle();
    // Fetches the list anew on each call, as an undo may have replaced it, and reads the first
    // yarn found; -1 means there is none.
    const auto width = [&]() -> int {
        auto now = core->GetDesignList();
        for (std::size_t i = 0; i < now->DesignCount(); ++i)
            if (auto yarn = std::dynamic_pointer_cast<EmbroideryEditing::CYarnElement>(now->CShDesignAt(i)))
                return FirstLineWidth(*yarn);
        return -1;
    };
    ASSERT_EQ(width(), 35);
    // A view of the window's document whose engine document has gone.
    auto detached = std::make_shared<CEmbroideryViewOSX>(std::weak_ptr<EmbroideryEditing::CEmbroideryDocument>{},
                                                         std::weak_ptr<EmbroideryDocument>(Document()));
    SheetUndoSteps steps;
    // Record reports whether a step reached the document, and counts it only then.
    EXPECT_FALSE(steps.Record(detached->GetDocument(), L"Modify Yarn line")) << "the Apply recorded nothing";
    EXPECT_EQ(steps.count(), 0u);
    // TakeBack undoes as many steps as were counted. With a count of 0 it must not touch the undo
    // manager, although this view still leads to a live document with an edit to undo.
    steps.TakeBack(detached->GetEmbroideryDocNS());
    EXPECT_EQ(width(), 35) << "Cancel left the earlier edit";
    EXPECT_EQ(UndoName(), "Earlier edit");

    // A recorded step is taken back, and only it.
    core->GetDesignList()->SetAllYarnsSelected(true);
    core->GetDesignList()->UpdateSelectedYarnLinesToProperty({40, 10, 20, 30, 0});
    // Now the count is 1, so TakeBack undoes the change to 40 and stops at the earlier 35.
    EXPECT_TRUE(steps.Record(core, L"Modify Yarn line"));
    harness.RunUntilIdle();
    EXPECT_EQ(width(), 40);
    steps.TakeBack(Document());
    harness.RunUntilIdle();
    EXPECT_EQ(width(), 35);
}

TEST_F(DecorationPanelTest, RibbonUpdatesCopyEveryRecordButChangeOnlyWhatDiffers)
{
    Open();
    auto a = AddRibbon(60), b = AddRibbon(60);
    core->DesignSelectAll(false);
    list->SetAllRibbonsSelected(true);
    // Keeps the address of the ribbon's record, so that a swap for a copy can be seen later even
    // when the contents are equal.
    const auto* recordA = &a->Ribbons();
    bool changed = false;
    // Same colour and width as AddRibbon(60) gave, so the flag stays false and the caller can tell
    // that no undo step is due.
    UpdateSelectedRibbonLines(*list, {9, 8, 7}, 60, changed);
    EXPECT_FALSE(changed);
    // The two ribbons were added last, so a stands at count - 2 and b at count - 1.
    auto nowA = std::dynamic_pointer_cast<EmbroideryEditing::CRibbonElement>(list->CShDesignAt(list->DesignCount() - 2));
    EXPECT_NE(&nowA->Ribbons(), recordA) << "a private record all the same";
    UpdateSelectedRibbonLines(*list, {9, 8, 7}, 80, changed);
    EXPECT_TRUE(changed);

    const float loose = SelectedRibbonStitchTotal(*list);
    EXPECT_GT(loose, 0);
    list->GroupSelectedDesigns();
    // Ribbons are selected again after grouping, so that the total is taken over the same lines,
    // now one level deeper.
    list->SetAllRibbonsSelected(true);
    // Compared exactly, although these are floats: the same lines must add up to the same total,
    // grouped or loose.
    EXPECT_EQ(SelectedRibbonStitchTotal(*list), loose) << "ribbons inside a group count";
    list->SetAllRibbonsSelected(false);
    EXPECT_EQ(SelectedRibbonStitchTotal(*list), 0);
}

} // namespace
