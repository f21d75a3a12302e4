// The PES and JEF pages over the catalogue of Brother, Baby Lock, Janome and Daltro hoops:
// the first decision, the stored last hoop, the picker's answer, and the hoop written.
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/BrandPages.h"
#include "SkeinhubUI1/Export/tests/BrandHoopCatalogue.h"
#include "SkeinhubUI1/Export/tests/ExportDialogFixture.h"
#include "SkeinhubUI1/Export/tests/MemoryStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace QorSoftware::ExportEmbroideryOSX;
using ExportHoopTest::MemoryStore;
namespace Export = QorSoftware::Export;
namespace Qh4 = QorSoftware::Qh4;
using QorSoftware::CommonTypes::PointI;

namespace {

// Fixture for the page tests: one dialog and one in-memory settings store per test, over the brand
// catalogue. Tests fill the store or the model first, open a page, which makes its first hoop
// decision, and then check the page, the prepared export settings or the store.
class BrandPages : public ExportDialogTest::Fixture {
protected:
    // The members below are already built when this body runs, so the dialog exists before the
    // catalogue is installed; pages are opened only afterwards and therefore see it. Metric is
    // fixed here because hoop names and size texts depend on the unit.
    BrandPages()
    {
        ExportHoopTest::InstallBrandCatalogue();
        dialog->setPersistentSettings(store);
        dialog->setIsMetric(1);
    }
    // A design of exactly w x h tenths of a millimetre, made of two points at opposite corners.
    // Subtracting the halved size keeps odd sizes exact: w = 301 gives -150 and 151, which are 301
    // apart.
    static std::shared_ptr<Qh4::IEmbSubDesign> Block(int w, int h)
    {
        auto d = std::make_shared<Qh4::CEmbSubDesign>();
        d->AddColourStitch(Qh4::MakeEmbThread(1, 2, 3, 40, Qh4::MaterialType::Rayon, "M", "1", "N"), PointI{-w / 2, -h / 2});
        d->AddStitch(Qh4::CEmbStitch(PointI{w - w / 2, h - h / 2}, Qh4::EmbStitchType::Stitch, true, true));
        return d;
    }
    // Takes a page through its start-up without a window. The design has to be in the settings
    // before activateView, because the first hoop decision depends on it, and anything a test
    // wants read from the store or the model must be set before this call.
    template <class Page> std::shared_ptr<Page> Open(int w, int h)
    {
        dialog->ee2stgs()->setExportInputSource({nullptr, {Block(w, h)}});
        auto p = std::make_shared<Page>();
        p->setEe2(dialog);
        p->setEe2stgs(dialog->ee2stgs());
        p->ViewDidLoad();
        p->activateView();
        return p;
    }
    ExportEmbroidery2Settings& Model() { return *dialog->ee2stgs(); }
    // Stores a last PES hoop of 120 x 110 mm at version 10. With all false the IsUserHoop entry is
    // left out, which makes the stored record incomplete.
    void StorePesLast(bool all)
    {
        store->SetI(kQorEE2PesLastGoodHoop_Version, 10);
        store->SetS(kQorEE2PesLastGoodHoop_HoopID, "Brother_130x180");
        store->SetS(kQorEE2PesLastGoodHoop_MachineID, "brotherPR1000");
        store->SetI(kQorEE2PesLastGoodHoop_UserHoopWidth, 1200);
        store->SetI(kQorEE2PesLastGoodHoop_UserHoopHeight, 1100);
        if (all)
            store->SetI(kQorEE2PesLastGoodHoop_IsUserHoop, 1);
    }

    // Shared with the dialog, so a test can put values in before a page opens and read back what
    // the page wrote when it disappeared.
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    std::shared_ptr<ExportEmbroidery2> dialog = std::make_shared<ExportEmbroidery2>();
};

TEST_F(BrandPages, PesFirstRunWithoutHoopIsTheLastSizeOnlyHoop)
{
    // Version 4 is not among those offered for this hoop, so the page has to replace it; the
    // expected result is 9, the last and lowest of 11, 10 and 9.
    Model().pesVersionChosen = 4;
    auto page = Open<QorExpEmb2_PES>(300, 300);
    ASSERT_TRUE(page->pesHoopResult().userHoopSize);
    // Tenths of a millimetre: with nothing stored, the size-only hoop is 100 x 100 mm, not the 30
    // x 30 mm of the design.
    EXPECT_EQ(*page->pesHoopResult().userHoopSize, std::make_pair(1000, 1000));
    EXPECT_EQ(page->brotherPesVersions(), (std::vector<int64_t>{11, 10, 9}));
    EXPECT_EQ(Model().pesVersionChosen, 9);
    EXPECT_EQ(page->brotherHoopMachineCategory(), "Quattro");
    EXPECT_EQ(page->brotherHoopName(), "Enter Size");
    EXPECT_TRUE(Model().pesHoopEnterSize);
}

TEST_F(BrandPages, PesStoredHoopIsUsedOnlyWhenComplete)
{
    StorePesLast(false);
    // One missing entry discards the whole record: version 2 comes from the built-in choice, where
    // a partly used record would have given the stored 10.
    EXPECT_EQ(Open<QorExpEmb2_PES>(300, 300)->lastGoodHoop().version, 2);
}

TEST_F(BrandPages, PesFreeSizeWritesTheChosenLaterVersion)
{
    StorePesLast(true);
    auto page = Open<QorExpEmb2_PES>(300, 300);
    EXPECT_EQ(page->lastGoodHoop().userHoopWidth, 1200);
    // The stored version becomes the chosen one as the page opens, so the preparation below writes
    // 10 without the test setting it.
    EXPECT_EQ(Model().pesVersionChosen, 10);
    Export::Settings s;
    PrepareSettingsForFormat_PES(Model(), s);
    EXPECT_EQ(s.hoop.pesVersion, 10);
    // The stored machine is industrial.
    EXPECT_EQ(s.hoop.pesJefHoopID, 255);
    EXPECT_EQ(s.hoop.pesUserWidth, 1200);
    EXPECT_EQ(s.hoop.pesUserHeight, 1100);
    EXPECT_EQ(s.hoop.brand, Export::Settings::Hoop::brandPes);
}

TEST_F(BrandPages, PesPickerChoiceIsWrittenWithItsCodeAndVersion)
{
    // 120 x 170 mm, which fits the 130 x 180 mm hoop picked below without turning.
    auto page = Open<QorExpEmb2_PES>(1200, 1700);
    HoopPickerChoice choice;
    choice.chosenMachineId = "babylockEllisimo";
    choice.chosenHoopId = "Brother_130x180";
    page->applyHoopPickerChoice(choice, *page->getDesignBBox());
    EXPECT_EQ(Model().pesHoopId, "Brother_130x180");
    EXPECT_EQ(page->brotherHoopMachineCategory(), "Ellisimo");
    EXPECT_EQ(page->brotherHoopName(), "130 x 180");
    Model().pesVersionChosen = 10;
    // Stands in for the version control's action: setting the model value alone does not tell the
    // page, and the last good hoop takes over version 10 through this call.
    page->pesVersionDidChange(nullptr);
    EXPECT_EQ(page->lastGoodHoop().version, 10);
    EXPECT_EQ(page->lastGoodHoop().hoopId, "Brother_130x180");
    Export::Settings s;
    PrepareSettingsForFormat_PES(Model(), s);
    // The hoop code 2 comes from the catalogue, while the version is the user's 10 and not the
    // catalogue's 5. The natural size of 1300.4 x 1800.5 is written as whole tenths, 1300 x 1800.
    EXPECT_EQ(s.hoop.pesJefHoopID, 2);
    EXPECT_EQ(s.hoop.pesVersion, 10);
    EXPECT_EQ(s.hoop.width, 1300);
    EXPECT_EQ(s.hoop.height, 1800);
    EXPECT_TRUE(s.processing.combine);

    // The last hoop goes to the store when the page disappears, so the stored values are checked
    // only after this call. IsUserHoop becomes 0 because a catalogue hoop was picked.
    page->ViewDidDisappear();
    EXPECT_EQ(store->GetS(kQorEE2PesLastGoodHoop_HoopID), "Brother_130x180");
    EXPECT_EQ(store->GetI(kQorEE2PesLastGoodHoop_IsUserHoop), 0);
}

TEST_F(BrandPages, PesPickerSizesRoundToTenthsAndKeepTheLastMachine)
{
    auto page = Open<QorExpEmb2_PES>(300, 300);
    // The two widths lie on either side of the rounding step: 130.04 mm is 1300.4 tenths and goes
    // down to 1300, 130.05 mm is 1300.5 tenths and goes up to 1301. Cutting off the fraction would
    // give 1300 for both.
    for (const auto& [mm, tenths] : std::vector<std::pair<float, int32_t>>{{130.04f, 1300}, {130.05f, 1301}}) {
        HoopPickerChoice choice;
        choice.enterHoopSize = true;
        choice.hoopWidth = mm;
        choice.hoopHeight = 100;
        page->applyHoopPickerChoice(choice, *page->getDesignBBox());
        EXPECT_EQ(Model().pesHoopWidth, tenths) << mm;
        // The choice names no machine, so the one from the first run has to survive a size-only
        // answer.
        EXPECT_EQ(page->pesHoopResult().machineId, "brotherQuattro2NV6700D_Quattro6000D_Innov-isI");
    }
}

TEST_F(BrandPages, PickerListsByKindAndLiveWhileHeld)
{
    auto pes = GetHoopPickerHelper(Model(), true, PesOrJef::Pes);
    const auto again = GetHoopPickerHelper(Model(), true, PesOrJef::Pes);
    // Passing a value for the second argument builds a new list and replaces the current one;
    // passing nullopt, as below, returns the current list unchanged.
    EXPECT_NE(pes, again);
    EXPECT_EQ(GetHoopPickerHelper(Model(), std::nullopt, PesOrJef::Pes), again);
    // The replaced list stays readable for whoever still holds it.
    EXPECT_EQ(pes->MachineNameFromID("babylockEllisimo", "???"), "Ellisimo");
    EXPECT_EQ(pes->MachineNameFromID("nothing", "???"), "???");
    // A manufacturer name that the catalogue does not know, such as "Other", lists as many
    // machines as Brother does.
    EXPECT_EQ(pes->Machines(std::string("Brother")).size(), pes->Machines(std::string("Other")).size());
    EXPECT_EQ(pes->Machines(std::string("Baby Lock")).size(), 1u);
    // The machine without hoops is left out.
    EXPECT_EQ(pes->Machines(std::nullopt).size(), 3u);

    // The JEF list keeps only hoops whose selectable flag is 1: Janome_RE20 has 0, and
    // Janome_Giga_Hoop_220 and Janome_Uncoded have no flag.
    auto jef = GetHoopPickerHelper(Model(), true, PesOrJef::Jef);
    for (const auto& row : jef->Hoops())
        EXPECT_TRUE(row.hoopId == "Janome_SQ14" || row.hoopId == "Janome_MC15000_180x140") << *row.hoopId;
    const auto* sq = jef->FindHoop("Janome_SQ14", "daltroS10");
    ASSERT_TRUE(sq);
    EXPECT_EQ(sq->description(), "140 x 140");
    // The flag is static and so shared by every hoop row in the process; it is switched off again
    // below because other tests compare the short description.
    ExportHoopPickerWCHelperObject::setVerboseDescription(true);
    EXPECT_EQ(sq->description(), "140 x 140 (v=1, h=1)");
    ExportHoopPickerWCHelperObject::setVerboseDescription(false);
    // A hoop without a code stays in the PES list, with its code left empty rather than set to 0.
    EXPECT_FALSE(pes->FindHoop("Plain_1001x400")->hoopId_PesJef);
    // The first argument is the highest file version allowed. At 0 the hoops of brotherPR1000 with
    // versions 6 and 5 drop out, and Brother_NoVersion, which has none, is taken.
    EXPECT_EQ(*pes->DefaultHoop(0u, std::string("brotherPR1000"))->hoopId, "Brother_NoVersion");
    // Nothing of Ellisimo's within version 1: the first of any machine.
    EXPECT_EQ(*pes->DefaultHoop(1u, std::string("babylockEllisimo"))->hoopId, "BrotherInnov_100x100");
}

TEST_F(BrandPages, JefFirstRunStartsFromTheBuiltInChoice)
{
    auto page = Open<QorExpEmb2_JEF>(300, 300);
    // The page keeps the built-in ids as its last hoop even though this catalogue has neither of
    // them; only the model below moves to a hoop that exists.
    EXPECT_EQ(page->lastJefHoopId, "JanomeMB4_240x200_M1");
    EXPECT_EQ(page->lastJefMachineId, "janomeMB4");
    EXPECT_TRUE(page->lastJefHoopWasNatural);
    EXPECT_FALSE(Model().jefHoopAutomatic);
    // Unknown to this catalogue: the picker list's first hoop is shown instead.
    EXPECT_EQ(Model().jefHoopId, "Janome_SQ14");
    // Janome_SQ14 is listed by several machines; the category shown is that of janomeMC500, the
    // first of them in the catalogue.
    EXPECT_EQ(page->janomeHoopMachineCategory(), "MC500");
}

TEST_F(BrandPages, JefHoopUsedTurnedWritesTheTurnedDesign)
{
    // 170 x 130 mm against an upright hoop of 140 x 180 mm: 170 is wider than 140, but turned the
    // design is 130 x 170 and fits.
    auto page = Open<QorExpEmb2_JEF>(1700, 1300);
    HoopPickerChoice choice;
    choice.chosenHoopId = "Janome_MC15000_180x140";
    choice.chosenMachineId = "janomeMC15000";
    page->applyChangeHoopWithHoopPicker(choice);
    EXPECT_FALSE(Model().jefHoopIsInNatural);
    // The page's own last-hoop flag stays true while the model's is false, so the two must not be
    // treated as copies of each other.
    EXPECT_TRUE(page->lastJefHoopWasNatural);
    Export::Settings s;
    PrepareSettingsForFormat_JEF(Model(), s);
    EXPECT_EQ(s.hoop.brand, Export::Settings::Hoop::brandJef);
    EXPECT_EQ(s.hoop.pesJefHoopID, 9);
    // Turning is passed on as a flag for the design; the hoop's width and height keep their
    // upright order of 1400 x 1800 and are not swapped.
    EXPECT_TRUE(s.hoop.rotateDesign90);
    EXPECT_EQ(s.hoop.width, 1400);
    EXPECT_EQ(s.hoop.height, 1800);

    page->ViewDidDisappear();
    EXPECT_EQ(store->GetS(kQorEE2JefLastHoopId), "Janome_MC15000_180x140");
    EXPECT_EQ(store->GetI(kQorEE2JefLastHoopWasAutomatic), 0);
}

TEST_F(BrandPages, JefAutomaticWritesCode51AndGigaEnablesSplitting)
{
    auto page = Open<QorExpEmb2_JEF>(300, 300);
    HoopPickerChoice automatic;
    automatic.automatic = true;
    // The automatic choice still carries a hoop and a machine, but the name shown is "Automatic"
    // and the code written is 51 instead of this hoop's own 1.
    automatic.chosenHoopId = "Janome_SQ14";
    automatic.chosenMachineId = "janomeMC500";
    page->applyChangeHoopWithHoopPicker(automatic);
    EXPECT_EQ(page->janomeHoopName(), "Automatic");
    EXPECT_FALSE(page->splittingOptionsIsEnabled());
    Export::Settings s;
    PrepareSettingsForFormat_JEF(Model(), s);
    EXPECT_EQ(s.hoop.pesJefHoopID, 51);
    EXPECT_FALSE(s.hoop.rotateDesign90);

    Model().jefHoopAutomatic = false;
    Model().jefHoopId = "Janome_Giga_Hoop_220";
    // The model was changed directly, past the picker, so the page has to be told to work out
    // again whether splitting is available. The Giga hoop makes it so.
    page->bumpSplittingOptionsAvailability();
    EXPECT_TRUE(page->splittingOptionsIsEnabled());
}

TEST_F(BrandPages, JanomeMachineTypes)
{
    // Different names may share a type, as daltroS10 and jmtMC200E do with 8; a name that is not
    // recognised gives 10 rather than an error.
    EXPECT_EQ(JanomeMachineTypeFromText("jmtMC15000"), 0);
    EXPECT_EQ(JanomeMachineTypeFromText("jmtMB4"), 9);
    EXPECT_EQ(JanomeMachineTypeFromText("daltroS10"), 8);
    EXPECT_EQ(JanomeMachineTypeFromText("jmtMC200E"), 8);
    EXPECT_EQ(JanomeMachineTypeFromText("unknown"), 10);
}

} // namespace

#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/HoopPicker.h"

namespace {

TEST_F(BrandPages, PickerOpensOnTheChosenBabyLockMachineAndHoop)
{
    // The picker is built from the current list, and the ids to start from are set before
    // GetWindow, which matches them to a manufacturer, a machine and a hoop. Ids set later would
    // miss that first selection.
    auto picker = std::make_shared<ExportHoopPickerWC>(*GetHoopPickerHelper(Model(), true, PesOrJef::Pes));
    picker->chosenMachineId = "babylockEllisimo";
    picker->chosenHoopId = "Brother_130x180";
    ASSERT_TRUE(picker->GetWindow());
    EXPECT_EQ(picker->selectedManufacturer(), "Baby Lock");
    // babylockEllisimo is the only Baby Lock machine in the catalogue, hence a single group.
    ASSERT_EQ(picker->hoopGroups().size(), 1u);
    EXPECT_EQ(picker->chosenMachineId, "babylockEllisimo");
    EXPECT_EQ(picker->chosenHoopId, "Brother_130x180");
    EXPECT_EQ(picker->chosenHoopFileVersion, 5);
    // An unknown machine falls back to the manufacturer's first machine and its first hoop.
    auto other = std::make_shared<ExportHoopPickerWC>(*GetHoopPickerHelper(Model(), true, PesOrJef::Pes));
    other->chosenMachineId = "nothing";
    ASSERT_TRUE(other->GetWindow());
    EXPECT_EQ(other->selectedManufacturer(), "Brother");
    EXPECT_EQ(other->chosenMachineId, "brotherQuattro2NV6700D_Quattro6000D_Innov-isI");
    EXPECT_EQ(other->chosenHoopId, "BrotherInnov_100x100");
}

// A 130 x 180 mm design exported as PES: the user opens the picker, chooses Baby Lock, a
// machine and a hoop, confirms, and the hoop and version land in the export settings.
TEST_F(BrandPages, PesPageHoopPickerSheetScenario)
{
    dialog->ee2stgs()->setExportInputSource({nullptr, {Block(1300, 1800)}});
    auto page = std::make_shared<QorExpEmb2_PES>();
    page->setEe2(dialog);
    page->setEe2stgs(dialog->ee2stgs());
    auto window = std::make_shared<QorPlatform::AppKit::Window>(QorPlatform::Foundation::MakeRect(0, 0, 700, 300),
                                                               QorPlatform::AppKit::kTitledWindowMask);
    // The view has to be in a window before changeHoop, because the picker opens as a sheet
    // attached to that window.
    window->ContentView()->AddSubview(page->GetView());
    page->activateView();
    page->changeHoop(nullptr);
    const auto sheet = window->AttachedSheet();
    ASSERT_TRUE(sheet);
    auto picker = std::dynamic_pointer_cast<ExportHoopPickerWC>(sheet->GetWindowController());
    ASSERT_TRUE(picker);
    picker->setSelectedManufacturer("Baby Lock");
    // A setter changes only the value; this call does what the control's action would do and fills
    // the groups for the new manufacturer, so the indices below refer to Baby Lock's machines.
    picker->manufacturerDidChange(nullptr);
    picker->setSelectedHoopGroupIndex(0);
    picker->setSelectedHoopSizes(0);
    // The first decision was a size-only hoop; the user takes a hoop row instead.
    EXPECT_TRUE(picker->enterHoopSize);
    // Selecting through the setters leaves the size-only mode on, so it is cleared by hand. Left
    // on, the confirmed answer would be a size and not the chosen hoop.
    picker->enterHoopSize = false;
    EXPECT_EQ(picker->chosenHoopId, "Brother_130x180");
    // Confirming closes the sheet and hands the choice to the page before returning, so the page
    // can be checked at once.
    picker->clickedOK(nullptr);
    EXPECT_FALSE(window->AttachedSheet());
    EXPECT_EQ(page->pesHoopResult().machineId, "babylockEllisimo");
    EXPECT_EQ(page->pesHoopResult().pesHoopId.value_or("none"), "Brother_130x180");
    EXPECT_FALSE(page->pesHoopResult().userHoopSize);
    EXPECT_EQ(Model().pesHoopId, "Brother_130x180");
    EXPECT_EQ(page->brotherHoopMachineCategory(), "Ellisimo");
    Model().pesVersionChosen = 10;
    // MakeExportSettings prepares the hoop for the format selected in the model, so PES is
    // selected first.
    Model().setSelectedFormat(ePes);
    const auto s = MakeExportSettings(Model(), "/tmp/x", "pes");
    EXPECT_EQ(s.hoop.pesJefHoopID, 2);
    EXPECT_EQ(s.hoop.pesVersion, 10);
}

} // namespace

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"

namespace {

using namespace QorPlatform::AppKit;

// Drives the picker as a user would, by keys, clicks and alerts sent through the harness, with the
// page in a real document window.
class HoopPickerSheet : public BrandPages {
protected:
    // The page in a document window, its hoop button pressed: the picker's sheet.
    template <class Page>
    std::shared_ptr<ExportHoopPickerWC> OpenPicker(const std::shared_ptr<Page>& page, const std::function<void()>& prepare = {})
    {
        page->setEe2(dialog);
        page->setEe2stgs(dialog->ee2stgs());
        window->ContentView()->AddSubview(page->GetView());
        window->MakeKeyAndOrderFront();
        page->activateView();
        // Runs between activation and the button press: activation makes its own hoop decision,
        // which could replace values set earlier, and the picker takes its starting hoop from the
        // model when it opens.
        if (prepare)
            prepare();
        page->changeHoop(nullptr);
        harness.RunUntilIdle();
        const auto sheet = window->AttachedSheet();
        // Null when no sheet opened or when the sheet belongs to another controller, so callers
        // assert the result before using it.
        return sheet ? std::dynamic_pointer_cast<ExportHoopPickerWC>(sheet->GetWindowController()) : nullptr;
    }
    std::shared_ptr<TableView> Table(ExportHoopPickerWC& picker)
    {
        return std::dynamic_pointer_cast<TableView>(harness.ViewWithIdentifier(*picker.GetWindow(), "hoopSizes"));
    }
    // Replaces a size field's text and clicks OK; a refused text is answered at its one
    // alert (a second would go unanswered and fail the test).
    bool Enter(ExportHoopPickerWC& picker, const char* field, const std::string& text)
    {
        auto f = std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*picker.GetWindow(), field));
        // A refused text is still being edited.
        if (!m_refusedBefore) {
            EXPECT_TRUE(f && picker.GetWindow()->MakeFirstResponder(f));
        }
        // Command-A selects the old text, so that typing replaces it instead of adding to it.
        harness.PressKey(0, kCommandKeyMask, "a");
        harness.Type(text);
        bool refused = false;
        // The answer is set up before the click that may raise the alert. Its handler is also how
        // a refusal is noticed: it runs only if an alert appears, so the flag stays false for an
        // accepted text.
        harness.AnswerModal([&](ModalRequest&) {
            refused = true;
            return kAlertFirstButtonReturn;
        });
        harness.Click(harness.ViewWithIdentifier(*picker.GetWindow(), "ok"));
        harness.RunUntilIdle();
        m_refusedBefore = refused;
        return !refused;
    }
    // Carried from one Enter call to the next: after a refusal the field still has the focus and
    // must not be made first responder again. An accepted text sets it back to false.
    bool m_refusedBefore = false;

    std::shared_ptr<Window> window =
        std::make_shared<Window>(QorPlatform::Foundation::MakeRect(0, 0, 700, 300), kTitledWindowMask);
};

// The hoops of the chosen machine in the table; arrow keys pick a row and Return confirms.
TEST_F(HoopPickerSheet, JefHoopChosenWithTheKeyboard)
{
    dialog->ee2stgs()->setExportInputSource({nullptr, {Block(1700, 1300)}});
    auto page = std::make_shared<QorExpEmb2_JEF>();
    // Both ids are set, so the picker opens on janomeMC15000, whose list holds the hoop to be
    // picked, and starts from its other selectable hoop.
    auto picker = OpenPicker(page, [&] {
        Model().jefHoopId = "Janome_SQ14";
        Model().jefMachineId = "janomeMC15000";
    });
    ASSERT_TRUE(picker);
    // The JEF sheet has no size fields.
    EXPECT_FALSE(picker->GetWindow()->ContentView()->ViewWithIdentifier("hoopWidthTextField"));
    auto table = Table(*picker);
    ASSERT_TRUE(table);
    // The machine lists four hoops but only two are JEF-selectable; the rows keep the order of its
    // hoopList.
    ASSERT_EQ(table->NumberOfRows(), 2u);
    EXPECT_EQ(table->ObjectValueAt(0, 0).AsString(), "140 x 140");
    EXPECT_EQ(table->ObjectValueAt(0, 1).AsString(), "180 x 140");
    EXPECT_EQ(table->SelectedRow(), 0);
    // The table has the focus from the start, so the arrow keys below work without a click.
    EXPECT_EQ(picker->GetWindow()->FirstResponder(), table);
    // The machines stand in their own table, the chosen one selected.
    auto machines = std::dynamic_pointer_cast<TableView>(harness.ViewWithIdentifier(*picker->GetWindow(), "machines"));
    ASSERT_TRUE(machines);
    EXPECT_EQ(machines->NumberOfRows(), picker->hoopGroups().size());
    // SelectedRow is negative when nothing is selected, and the cast to uint64_t below would turn
    // that into a huge row number.
    ASSERT_GE(machines->SelectedRow(), 0);
    EXPECT_EQ(machines->ObjectValueAt(0, uint64_t(machines->SelectedRow())).AsString(), "MC15000");

    harness.PressKey(KeyCode::kDownArrow);
    EXPECT_EQ(table->SelectedRow(), 1);
    EXPECT_EQ(picker->chosenHoopId, "Janome_MC15000_180x140");
    harness.PressKey(KeyCode::kReturn, 0, "\r");
    harness.RunUntilIdle();
    EXPECT_FALSE(window->AttachedSheet());
    EXPECT_EQ(Model().jefHoopId, "Janome_MC15000_180x140");
    // 170 x 130 fits the upright 140 x 180 hoop only turned.
    EXPECT_FALSE(Model().jefHoopIsInNatural);

    // Escape cancels and keeps the hoop.
    page->changeHoop(nullptr);
    harness.RunUntilIdle();
    ASSERT_TRUE(window->AttachedSheet());
    // Moves the selection back to Janome_SQ14 first, so that Escape has a changed choice to
    // discard; without this the last check would pass even if cancelling applied the selection.
    harness.PressKey(KeyCode::kUpArrow);
    harness.PressKey(KeyCode::kEscape, 0, "\x1b");
    harness.RunUntilIdle();
    EXPECT_FALSE(window->AttachedSheet());
    EXPECT_EQ(Model().jefHoopId, "Janome_MC15000_180x140");
}

// A user-sized hoop: the fields take lengths within 10 to 2000 mm; any other text keeps
// the sheet open.
TEST_F(HoopPickerSheet, PesSizeFieldsRefuseTextsOutsideTheLimits)
{
    dialog->ee2stgs()->setExportInputSource({nullptr, {Block(300, 300)}});
    auto page = std::make_shared<QorExpEmb2_PES>();
    auto picker = OpenPicker(page);
    ASSERT_TRUE(picker);
    // With nothing stored, the first decision is the 100 x 100 mm size-only hoop, so the sheet
    // opens with the size fields enabled.
    EXPECT_TRUE(picker->enterHoopSize);
    const auto width = std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*picker->GetWindow(), "hoopWidthTextField"));
    ASSERT_TRUE(width);
    EXPECT_TRUE(width->IsEnabled());
    EXPECT_EQ(width->StringValue(), "100 mm");
    // One text of each refused kind: not a number, below 10 mm, and above 2000 mm.
    for (const char* bad : {"abc", "5", "2500"}) {
        EXPECT_FALSE(Enter(*picker, "hoopWidthTextField", bad)) << bad;
        EXPECT_TRUE(window->AttachedSheet()) << bad;
    }
    EXPECT_TRUE(Enter(*picker, "hoopWidthTextField", "150"));
    EXPECT_FALSE(window->AttachedSheet());
    // The 150 mm typed is kept as 1500 tenths, and the height that was not touched stays at 1000.
    EXPECT_EQ(Model().pesHoopWidth, 1500);
    EXPECT_EQ(Model().pesHoopHeight, 1000);
    EXPECT_TRUE(Model().pesHoopEnterSize);

    // Picking a hoop row leaves the user size: its fields are disabled.
    picker = OpenPicker(page);
    ASSERT_TRUE(picker);
    auto table = Table(*picker);
    // Row 1 is clicked below, so there must be at least two; the machine is still the Quattro,
    // whose second hoop is Brother_130x180.
    ASSERT_GE(table->NumberOfRows(), 2u);
    const auto row = table->RectOfRow(1);
    // A point 10 units in from the row's left edge and halfway down it. Unlike the setter, a real
    // click on a row also leaves the size-only mode.
    harness.ClickAt(table, {row.origin.x + 10, row.origin.y + row.size.height / 2});
    EXPECT_EQ(table->SelectedRow(), 1);
    EXPECT_FALSE(picker->enterHoopSize);
    EXPECT_EQ(picker->chosenHoopId, "Brother_130x180");
    EXPECT_FALSE(std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*picker->GetWindow(), "hoopWidthTextField"))->IsEnabled());
    picker->clickedCancel(nullptr);
}

// In inches the fields show two decimals.
TEST_F(HoopPickerSheet, InchFieldsShowTwoDecimals)
{
    // Switched before the page and the picker are made, so the fields are filled in inches from
    // the start.
    dialog->setIsMetric(0);
    dialog->ee2stgs()->setExportInputSource({nullptr, {Block(300, 300)}});
    auto picker = OpenPicker(std::make_shared<QorExpEmb2_PES>());
    ASSERT_TRUE(picker);
    const auto width = std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*picker->GetWindow(), "hoopWidthTextField"));
    ASSERT_TRUE(width);
    // 100 mm divided by 25.4 is 3.937, shown as 3.94. Only the number is searched for, so the unit
    // text around it may vary.
    EXPECT_NE(width->StringValue().find("3.94"), std::string::npos) << width->StringValue();
    picker->clickedCancel(nullptr);
}

} // namespace

#include "SkeinhubUI1/Export/ExportEmbroidery2/FormatPages.h"

#include <fstream>
#include <sstream>

namespace {

// The golden text in tests/data; QOR_WRITE_GOLDENS=1 writes it anew from the run.
void ExpectGoldenText(const std::string& name, const std::string& actual)
{
    const std::string path = std::string(QOR_TEST_DATA_DIR) + "/" + name;
    // The temporary stream is closed at the end of this statement, so the file is complete when it
    // is read back below. A run that writes goldens therefore compares the text with itself.
    // Binary mode on both sides keeps line ends unchanged.
    if (const char* write = std::getenv("QOR_WRITE_GOLDENS"); write && std::string(write) == "1")
        std::ofstream(path, std::ios::binary) << actual;
    std::ifstream in(path, std::ios::binary);
    // ASSERT in a helper leaves only the helper: the calling test is marked as failed but goes on
    // to its next golden.
    ASSERT_TRUE(in) << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(actual, golden.str()) << name;
}

// The hoop part of the export settings after each page's preparation, as decided through
// the pages: a multipart hoop used turned for VP3, the picker's Baby Lock hoop at version
// 10 for PES, a hoop the design fits only turned for JEF.
TEST_F(BrandPages, GoldenDumpsAfterTheHoopPreparations)
{
    auto vp3 = Open<QorExpEmb2_VP3_4>(1700, 1300);
    Model().setHoopId(QORHoopIdentifier::hoopWithIdentifier("Split_200x300", false, QorSoftware::Hoops::UserInterfaceHoopCatalogue().get()));
    // The hoop was set in the model after the page had opened, so the page is activated again to
    // decide with it.
    vp3->activateView();
    Export::Settings s;
    PrepareSettingsForFormat_VP3_4(Model(), s);
    ExpectGoldenText("PreparedVp3.txt", Export::Dump(s));

    auto pes = Open<QorExpEmb2_PES>(1200, 1700);
    HoopPickerChoice choice;
    choice.chosenMachineId = "babylockEllisimo";
    choice.chosenHoopId = "Brother_130x180";
    pes->applyHoopPickerChoice(choice, *pes->getDesignBBox());
    Model().pesVersionChosen = 10;
    pes->pesVersionDidChange(nullptr);
    // Starts from empty settings, so that no hoop value from the VP3 preparation ends up in the
    // PES dump; the same is done before JEF.
    s = {};
    PrepareSettingsForFormat_PES(Model(), s);
    ExpectGoldenText("PreparedPes.txt", Export::Dump(s));

    auto jef = Open<QorExpEmb2_JEF>(1700, 1300);
    // The choice from the PES step is reused, so both ids have to be replaced; a machine left over
    // from PES would not belong to this hoop.
    choice.chosenHoopId = "Janome_MC15000_180x140";
    choice.chosenMachineId = "janomeMC15000";
    jef->applyChangeHoopWithHoopPicker(choice);
    s = {};
    PrepareSettingsForFormat_JEF(Model(), s);
    ExpectGoldenText("PreparedJef.txt", Export::Dump(s));
}

} // namespace

#include "Platform/AppKit/Headless/PngSamples.h"

namespace {

// Two colours of zigzag rows filling w x h round the origin.
std::shared_ptr<Qh4::IEmbSubDesign> Zigzag(int w, int h)
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    constexpr int kRows = 24;
    for (int row = 0; row <= kRows; ++row) {
        // Even rows lie on the left edge and odd ones on the right, from the top to the bottom of
        // the height. Multiplying before dividing makes the last row exact: for h = 1400, row 24
        // is at -700 + 1400 = 700, while steps of 1400 / 24 = 58 would end at 692.
        const PointI p{row % 2 ? w - w / 2 : -w / 2, -h / 2 + h * row / kRows};
        // The colour changes at row 0 and at row 12 of 24, so the first half is blue and the
        // second red; the preview test uses this to tell which way up the picture is.
        if (row == 0 || row == kRows / 2)
            d->AddColourStitch(Qh4::MakeEmbThread(row ? 200 : 20, 60, row ? 40 : 180, 40, Qh4::MaterialType::Rayon, "M",
                                                  std::to_string(row), "N"),
                               p);
        else
            d->AddStitch(Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, true, true));
    }
    return d;
}

// Each page in a window of its own, its preview drawn over the hoop it writes; the PES
// and JEF pages also with a design larger than their hoop, whose box is outlined.
TEST_F(BrandPages, PagePreviewSnapshotsEqualTheirGoldens)
{
    // The flag is static, so it is set here rather than left to whatever ran before in the
    // process.
    ExportHoopPickerWCHelperObject::setVerboseDescription(false);
    const auto callers = QORHoopIdentifier::hoopWithIdentifier("Brother_130x180", true, QorSoftware::Hoops::UserInterfaceHoopCatalogue().get());
    struct Case {
        const char* name;
        // A factory and not a finished page, so that each page is made inside the loop, after the
        // model has been set up for its case.
        std::function<std::shared_ptr<ExportEmbViewsBase>()> make;
        int w, h;
    };
    const Case cases[] = {
        {"PageDst", [] { return std::make_shared<QorExpEmb2_OtherExt>(); }, 1000, 1400},
        {"PageVp3", [] { return std::make_shared<QorExpEmb2_VP3_4>(); }, 1000, 1400},
        {"PagePes", [] { return std::make_shared<QorExpEmb2_PES>(); }, 1000, 1400},
        {"PagePesOutsideHoop", [] { return std::make_shared<QorExpEmb2_PES>(); }, 4000, 1500},
        {"PageJef", [] { return std::make_shared<QorExpEmb2_JEF>(); }, 1000, 1200},
        {"PageJefOutsideHoop", [] { return std::make_shared<QorExpEmb2_JEF>(); }, 3000, 3000},
    };
    const char* write = std::getenv("QOR_WRITE_GOLDENS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one model, and a page may change the hoop in it, so hoop and design are
        // set again for each case.
        Model().setHoopId(callers);
        Model().setExportInputSource({nullptr, {Zigzag(c.w, c.h)}});
        auto page = c.make();
        page->setEe2(dialog);
        page->setEe2stgs(dialog->ee2stgs());
        auto window = std::make_shared<QorPlatform::AppKit::Window>(QorPlatform::Foundation::MakeRect(0, 0, 700, 200));
        window->ContentView()->AddSubview(page->GetView());
        page->activateView();
        window->MakeKeyAndOrderFront();
        harness.RunUntilIdle();
        const std::string golden = std::string(QOR_TEST_DATA_DIR) + "/" + c.name + ".png";
        const std::string shot = harness.ConfigFolder() + "/" + c.name + ".png";
        // When goldens are being written, the picture goes straight to the golden path and the
        // comparison below is skipped; otherwise it goes to the harness's folder and is compared.
        ASSERT_TRUE(harness.WriteSnapshotPng(*window, write && std::string(write) == "1" ? golden : shot));
        if (!(write && std::string(write) == "1")) {
            EXPECT_TRUE(QorTest::SamePngPictures(golden, shot));
        }
        // Upright: the first colour (blue) above the second (red); the outside rectangle
        // is red too.
        if (std::string(c.name).find("Outside") != std::string::npos) {
            window->Close();
            continue;
        }
        int32_t w = 0, h = 0;
        // Four bytes per pixel, with red at index 0 and blue at index 2. The golden itself is
        // read, so a golden written wrongly in this run is also caught.
        const auto px = QorTest::PngSamples(golden, w, h);
        int64_t blueY = 0, redY = 0, blue = 0, red = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 20; x < 280 && x < w; ++x) {
                const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
                // The margin of 30 leaves out greys, whose red and blue are equal, so the hoop
                // outlines and a grey background count for neither colour.
                if (p[2] > p[0] + 30)
                    blue += 1, blueY += y;
                else if (p[0] > p[2] + 30)
                    red += 1, redY += y;
            }
        // Also guards the divisions below against a count of zero.
        ASSERT_TRUE(blue > 0 && red > 0);
        // Compares the average rows; y grows downwards in the picture, so the smaller average is
        // the higher one.
        EXPECT_LT(blueY / blue, redY / red);
        window->Close();
    }
}

} // namespace

namespace {

// A catalogue without a machine of the kind: the sheets open with nothing to pick and
// confirm without a hoop row.
TEST_F(HoopPickerSheet, EmptyListsOpenAndCloseWithoutAHoopRow)
{
    for (const PesOrJef kind : {PesOrJef::Pes, PesOrJef::Jef}) {
        // Replaces the fixture's catalogue with an empty one before the picker's list is built, so
        // the machine id set below matches nothing.
        QorSoftware::Hoops::MockHoopDatabaseForPlatform::Set(
            QorSoftware::Hoops::MakeHoopsDb("{}", "{}", "{}", "{}", [](const std::string&) { return std::string(); }));
        auto picker = std::make_shared<ExportHoopPickerWC>(*GetHoopPickerHelper(Model(), true, kind));
        picker->chosenMachineId = "brotherPR1000";
        ASSERT_TRUE(picker->GetWindow());
        // Made the key window so that the arrow key below reaches the picker.
        picker->GetWindow()->MakeKeyAndOrderFront();
        EXPECT_TRUE(picker->hoopGroups().empty());
        EXPECT_EQ(Table(*picker)->NumberOfRows(), 0u);
        harness.PressKey(KeyCode::kDownArrow);
        EXPECT_TRUE(picker->chosenHoopId.empty());
        // The version is left unset rather than 0, so that no hoop can be told apart from a hoop
        // of version 0.
        EXPECT_FALSE(picker->chosenHoopFileVersion);
        // Confirming has to work with no row selected and an empty hoop id, for both kinds of
        // list.
        picker->clickedOK(nullptr);
    }
}

} // namespace
