// The hoop picker sheet over a fixture catalogue and a favourites file of its own:
// what it opens on, choosing a brand, machine and turned hoop, the favourites check
// box, the user-sized hoop, the filter, and OK and Cancel.
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"
#include "SkeinhubUI1/Pickers/tests/HoopPickerFixture.h"

#include "Databases/MyHoops.h"
#include "Hoops/HoopDatabaseOSX.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::IndexSet;
using QorPlatform::Foundation::Value;
using QorSoftware::Hoops::IDatabase;

// Every test gets a favourites file of its own and a parent window to hang sheets on. The
// catalogue, the favourites location and the numeric locale are process-wide settings, so the
// constructor sets them and the destructor puts them back; a new setting of that kind needs both
// halves.
class HoopPickerSheet : public Headless::HeadlessTest {
protected:
    HoopPickerSheet()
    {
        // A null second argument only queries the locale. The result is copied into a string
        // because a later setlocale call may overwrite the buffer it points to.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        // The "C" locale fixes the point as decimal separator, so "90.5" does not depend on the
        // machine's regional settings.
        std::setlocale(LC_NUMERIC, "C");
        // The running test's name is part of the file name, so tests do not see each other's
        // favourites.
        favouritesPath = ::testing::TempDir() + "/hoop-picker-favourites-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
        // Clears what an earlier run of the same test left behind. A file that does not exist is
        // no error here.
        std::filesystem::remove(favouritesPath);
        QorSoftware::Data::MyHoops_SetMockLocation(std::wstring(favouritesPath.begin(), favouritesPath.end()));
        // db already holds the catalogue: member initialisers run before the constructor's body.
        QorSoftware::Hoops::MockHoopDatabaseForPlatform::Set(db);
        parent = QorPlatform::Foundation::Make<Window>(QorPlatform::Foundation::MakeRect(50, 50, 700, 560));
        parent->MakeKeyAndOrderFront();
    }
    // displayVerbose is static and the Option test turns it on, so it is switched off here for
    // whichever test runs next.
    ~HoopPickerSheet() override
    {
        QorSoftware::Hoops::MockHoopDatabaseForPlatform::Set(nullptr);
        QorSoftware::Data::MyHoops_SetMockLocation(L"");
        QORHoopMachine::setDisplayVerbose(false);
        std::setlocale(LC_NUMERIC, m_locale.c_str());
    }
    // Makes a hoop from the fixture catalogue. The hint names the machine to open on, either by
    // display name ("zovudezar") or by identifier ("alpha_one"); without one the picker has to
    // find a place for the hoop itself.
    std::shared_ptr<QORHoopIdentifier> Hoop(const char* id, bool natural, const char* hint = nullptr)
    {
        auto hoop = QORHoopIdentifier::hoopWithIdentifier(id, natural, db.get());
        // The lookup may give null, so the hint is stored only on a hoop that was made.
        if (hoop && hint)
            hoop->setDictionaryValue(Value(hint), kHoopUIHintKey);
        return hoop;
    }
    // Sets the unit, catalogue, hoop and filter before the sheet begins, so it opens on the
    // finished state. The sheet's end code lands in the fixture's code, which all sheets of a test
    // share and which is not reset here.
    std::shared_ptr<HoopPicker> Begin(const std::shared_ptr<QORHoopIdentifier>& hoop, bool metric = true,
                                      HoopPicker::HoopFilter filter = {})
    {
        auto picker = QorPlatform::Foundation::Make<HoopPicker>();
        picker->setIsMetric(metric);
        picker->setHoopDb(db.get());
        picker->setHoopId(hoop);
        if (filter)
            picker->setHoopFilterBlock(std::move(filter));
        parent->BeginSheet(picker->GetWindow(), [this](long c) { code = c; });
        return picker;
    }
    // Selecting an item does not by itself stand for a user's choice, so the action is sent as
    // well. A failed assertion leaves only this helper; the calling test goes on.
    void Choose(const std::shared_ptr<PopUpButton>& popUp, long index)
    {
        ASSERT_TRUE(popUp->SelectItemAtIndex(index));
        popUp->SendAction();
    }
    std::shared_ptr<Control> Named(const std::shared_ptr<HoopPicker>& picker, const std::string& title)
    {
        return harness.ControlWithTitle(*picker->GetWindow(), title);
    }
    // Finds a button by identifier rather than title; the result is null when the view is absent
    // or is not a button.
    std::shared_ptr<Button> Box(const std::shared_ptr<HoopPicker>& picker, const std::string& id)
    {
        return std::dynamic_pointer_cast<Button>(harness.ViewWithIdentifier(*picker->GetWindow(), id));
    }
    // Sums up the selection as "brand/machine/hoop", with "-" for a part that is not selected, as
    // in "beta/bare/-". The selected index counts into hoops(), the same order as the table's
    // rows.
    std::string Where(const HoopPicker& picker)
    {
        const IndexSet selection = picker.selectedHoopIndices();
        std::string where = (picker.selectedBrand() ? picker.selectedBrand()->identifier() : "-") + "/" +
                            (picker.selectedMachineGroup() ? picker.selectedMachineGroup()->identifier() : "-") + "/";
        where += selection.Empty() ? "-" : picker.hoops()[selection.FirstIndex()]->hoopId();
        return where;
    }

    std::shared_ptr<const IDatabase> db = HoopPickerFixture::MakeCatalogue();
    std::string m_locale, favouritesPath;
    std::shared_ptr<Window> parent;
    // Stays -1 while no sheet has ended; then 1 for OK and 0 for Cancel.
    long code = -1;
};

TEST_F(HoopPickerSheet, OpensOnTheBestBrandMachineAndHoop)
{
    // The rows show the precedence: a hint wins even when there are favourites, a favourite hoop
    // without a hint opens under the favourites, and a hoop no machine lists falls back to the
    // first favourite or, with none, to a machine's hoop. Without a hoop the favourites open with
    // nothing selected.
    const struct {
        const char* what;
        std::vector<std::string> favourites;
        std::shared_ptr<QORHoopIdentifier> hoop;
        std::string expected;
    } cases[] = {
        {"hint by display name", {"H130"}, Hoop("H100", true, "zovudezar"), "beta/beta_zed/H100"},
        {"favourite, no hint", {"H200", "H130"}, Hoop("H130", false), "myFavoriteHoops/myFavoriteHoops/H130"},
        {"unlisted hoop, favourites", {"H200"}, Hoop("Loose", true), "myFavoriteHoops/myFavoriteHoops/H200"},
        {"unlisted hoop, no favourites", {}, Hoop("Loose", true), "beta/beta_zed/H200"},
        {"no hoop", {}, nullptr, "myFavoriteHoops/myFavoriteHoops/-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one favourites file, so each empties it before adding its own ids.
        for (const auto& id : QorSoftware::Data::MyHoops_GetIds())
            QorSoftware::Data::MyHoops_RemoveId(id);
        for (const auto& id : c.favourites)
            QorSoftware::Data::MyHoops_AddId(id);
        auto picker = Begin(c.hoop);
        EXPECT_EQ(Where(*picker), c.expected);
        // The expected text ends in "-" exactly when no hoop is selected, and then OK must be
        // disabled.
        EXPECT_EQ(picker->isOkEnabled(), c.expected.back() != '-');
        harness.Click(Named(picker, "Cancel"));
        EXPECT_EQ(code, 0);
    }
}

TEST_F(HoopPickerSheet, ChoosesABrandMachineAndTurnedHoopAndAddsItToMyHoops)
{
    // With H200 already stored, adding H130 later also shows that new favourites go to the end of
    // the list.
    QorSoftware::Data::MyHoops_AddId("H200");
    auto picker = Begin(Hoop("H100", true, "zovudezar"));
    EXPECT_EQ(picker->brandPopUp.lock()->TitleOfSelectedItem(), "Beta");
    EXPECT_EQ(picker->machineGroupPopUp.lock()->TitleOfSelectedItem(), "zovudezar");

    Choose(picker->brandPopUp.lock(), 1); // Alpha
    // Changing the brand keeps the hoop when the new machine has it too: H100 was selected under
    // Beta and still is under Alpha.
    EXPECT_EQ(Where(*picker), "alpha/alpha_one/H100");
    auto table = picker->hoopTableView.lock();
    ASSERT_EQ(table->NumberOfRows(), 2u);
    // The column comes first, then the row: column 0 of row 1 is H130, the hoop selected next.
    EXPECT_EQ(table->ObjectValueAt(0, 1).AsString(), "130 x 180 mm");
    table->SelectRowIndexes(IndexSet(1), false);
    EXPECT_EQ(Where(*picker), "alpha/alpha_one/H130");
    EXPECT_EQ(picker->hoopWidth(), 130);
    EXPECT_EQ(picker->hoopHeight(), 180);
    // Segment 1 is the turned position. The hoop stays the same, but 130 by 180 now reads 180 by
    // 130.
    picker->orientationControl.lock()->PerformClickOnSegment(1);
    EXPECT_EQ(picker->orientation(), 1);
    EXPECT_EQ(picker->hoopWidth(), 180); // as used, turned
    EXPECT_EQ(picker->hoopHeight(), 130);

    auto favourite = Box(picker, "favouriteCB");
    EXPECT_TRUE(favourite->IsEnabled());
    EXPECT_FALSE(picker->isFavouriteHoop());
    harness.Click(favourite);
    EXPECT_TRUE(picker->isFavouriteHoop());
    EXPECT_EQ(QorSoftware::Data::MyHoops_GetIds(), (std::vector<std::string>{"H200", "H130"}));

    // The preview follows 0.2 s after the last change.
    EXPECT_EQ(picker->hoopPreviewView.lock()->Image(), nullptr);
    // 0.3 s of the harness's time passes the 0.2 s delay, so the pending preview is drawn.
    harness.Advance(0.3);
    EXPECT_NE(picker->hoopPreviewView.lock()->Image(), nullptr);
    const std::string snapshot = ::testing::TempDir() + "/HoopPicker.png";
    ASSERT_TRUE(harness.WriteSnapshotPng(*picker->GetWindow(), snapshot));
    // pngcheck is optional; without it the test still demands that the snapshot was written. The
    // quotes keep a path with spaces in one piece.
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck '" + snapshot + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }

    harness.Click(Named(picker, "OK"));
    EXPECT_EQ(code, 1);
    auto chosen = picker->currentHoop();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->hoopId(), "H130");
    EXPECT_FALSE(chosen->isNatural());
    // The chosen machine is stored as the hint. That is why the reopened sheet below lands on
    // Alpha although H130 is now a favourite as well.
    EXPECT_EQ(chosen->dictionaryValueForKey(kHoopUIHintKey).AsString(), "alpha_one");
    // Sizes in the identifier are tenths of a millimetre and follow the orientation: 180 mm across
    // gives 1800.
    EXPECT_EQ(chosen->hoopSize().width, 1800);
    EXPECT_EQ(chosen->hoopSize().height, 1300);

    // Opened again on the choice, under "My Hoops" removing it shows at once.
    auto again = Begin(chosen);
    EXPECT_EQ(Where(*again), "alpha/alpha_one/H130");
    Choose(again->brandPopUp.lock(), 0);
    EXPECT_EQ(again->hoopTableView.lock()->NumberOfRows(), 2u);
    // The favourites are listed in stored order, H200 and then H130, so row 1 is the one to
    // remove.
    again->hoopTableView.lock()->SelectRowIndexes(IndexSet(1), false);
    EXPECT_TRUE(again->isFavouriteHoop());
    harness.Click(Box(again, "favouriteCB"));
    EXPECT_EQ(QorSoftware::Data::MyHoops_GetIds(), (std::vector<std::string>{"H200"}));
    EXPECT_EQ(again->hoopTableView.lock()->NumberOfRows(), 1u);
    harness.Click(Named(again, "Cancel"));
}

TEST_F(HoopPickerSheet, AUserSizedHoopIsTypedAndReturnedNatural)
{
    // The height comes before the width, in tenths of a millimetre: 1500 and 1200 must show as 150
    // high and 120 wide.
    auto sized = QORHoopIdentifier::hoopWithIdentifier(QorSoftware::Hoops::kEnterSizeHoopId, true, Value(1500),
                                                       Value(1200), Value(), db.get());
    auto picker = Begin(sized);
    EXPECT_TRUE(picker->enterSize());
    // A typed size has no catalogue id of its own to remember, so the favourites box is disabled.
    EXPECT_FALSE(picker->isFavouriteHoopEnabled());
    EXPECT_FALSE(Box(picker, "favouriteCB")->IsEnabled());
    EXPECT_EQ(picker->hoopWidth(), 120);
    EXPECT_EQ(picker->hoopHeight(), 150);
    auto width = picker->widthTF.lock();
    ASSERT_TRUE(picker->GetWindow()->MakeFirstResponder(width));
    // Command-A selects the old "120", so that the typed text replaces it.
    harness.PressKey(0, kCommandKeyMask, "a");
    harness.Type("90.5");
    // No Return is pressed: the click on OK has to take over the text still being edited. 90.5 mm
    // becomes 905, and the untouched height stays 1500.
    harness.Click(Named(picker, "OK"));
    EXPECT_EQ(code, 1);
    auto chosen = picker->currentHoop();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->hoopId(), "ENTER_SIZE_HOOP");
    EXPECT_TRUE(chosen->isNatural());
    EXPECT_EQ(chosen->hoopSize().width, 905);
    EXPECT_EQ(chosen->hoopSize().height, 1500);
}

TEST_F(HoopPickerSheet, AnUnknownHoopOpensAsAUserSizedHoopOfItsSize)
{
    // The id is not in the catalogue, but the size and the turned state survive: not natural gives
    // orientation 1.
    auto unknown = QORHoopIdentifier::hoopWithIdentifier("Gone", false, Value(1400), Value(900), Value(), db.get());
    auto picker = Begin(unknown);
    EXPECT_TRUE(picker->enterSize());
    EXPECT_EQ(picker->orientation(), 1);
    auto chosen = picker->currentHoop();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->hoopId(), "ENTER_SIZE_HOOP");
}

TEST_F(HoopPickerSheet, AFilterThatRejectsEveryHoopLeavesAnEmptyTableAndNoOK)
{
    auto picker = Begin(Hoop("H100", true, "alpha_one"), true, [](const QorSoftware::Hoops::Hoop&) { return false; });
    EXPECT_EQ(picker->hoopTableView.lock()->NumberOfRows(), 0u);
    EXPECT_FALSE(picker->isOkEnabled());
    EXPECT_FALSE(Named(picker, "OK")->IsEnabled());
    harness.Click(Named(picker, "Cancel"));
    EXPECT_EQ(code, 0);
}

TEST_F(HoopPickerSheet, OptionAtCreationShowsMachineTypesAndHoopNumbers)
{
    // The modifier must be down before Begin, because the picker looks at it when it is created.
    harness.PressKey(0, kAlternateKeyMask, "");
    auto picker = Begin(Hoop("H100", true, "alpha_one"));
    EXPECT_TRUE(QORHoopMachine::displayVerbose());
    EXPECT_EQ(picker->machineGroupPopUp.lock()->TitleOfSelectedItem(), "Alphamatic (J1)");
    EXPECT_EQ(picker->hoopTableView.lock()->ObjectValueAt(0, 0).AsString(), "100 x 100 mm (2,7)");
}

TEST_F(HoopPickerSheet, SaveHoopKeepsTheRecentList)
{
    // A domain of its own keeps the saved list out of the application's real defaults.
    Application::Shared()->SetDefaultsDomain("com.skeinhub.hoop-picker-test");
    auto picker = Begin(Hoop("H100", true, "alpha_one"));
    picker->saveHoop();
    auto recent = ReadRecentHoops(*Application::Shared()->Defaults(), db.get());
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0]->hoopId(), "H100");
}

} // namespace

namespace {

TEST_F(HoopPickerSheet, TypedSizesOutsideTheLimitsAreNotTaken)
{
    // Zero, a negative number, one above the limit and text that is no number must all be refused
    // alike.
    for (const char* typed : {"0", "-5", "100000", "abc"}) {
        SCOPED_TRACE(typed);
        auto sized = QORHoopIdentifier::hoopWithIdentifier(QorSoftware::Hoops::kEnterSizeHoopId, true, Value(1500),
                                                           Value(1200), Value(), db.get());
        auto picker = Begin(sized);
        ASSERT_TRUE(picker->GetWindow()->MakeFirstResponder(picker->heightTF.lock()));
        harness.PressKey(0, kCommandKeyMask, "a");
        harness.Type(typed);
        // The field refuses with an alert and keeps the sheet open; nothing is stored.
        // (the second when the sheet ends on Cancel with the text still there).
        harness.AnswerModal(0);
        // Both answers are queued before the click, because an alert runs modally and the test
        // could not answer it from outside.
        harness.AnswerModal(0);
        harness.Click(Named(picker, "OK"));
        EXPECT_EQ(code, -1);
        EXPECT_EQ(picker->hoopHeight(), 150);
        picker->clickCancel(nullptr);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(picker->hoopHeight(), 150);
        // Back to "not ended", or the next round's check for an open sheet would see this round's
        // 0.
        code = -1;
    }
}

TEST_F(HoopPickerSheet, OddCataloguesOpenWithoutHarm)
{
    const std::string longName(1000, 'n');
    // The list has empty entries, a repeated id and an id without a hoop; the second machine has
    // no hoops at all.
    const std::string machines = R"({
 "odd": {"displayName": ")" + longName + R"(", "hoopList": ";;H100;;H100;Unknown;", "manufacturer": "alpha"},
 "bare": {"displayName": "Bare", "hoopList": "", "manufacturer": "beta"}})";
    // Replaced before Hoop and Begin, which both read db.
    db = HoopPickerFixture::MakeCatalogue(machines.c_str());
    QorSoftware::Data::MyHoops_AddId("Unknown");
    QorSoftware::Data::MyHoops_AddId("H130");
    auto picker = Begin(Hoop("H100", true, "odd"));
    EXPECT_EQ(Where(*picker), "alpha/odd/H100");
    EXPECT_EQ(picker->machineGroupPopUp.lock()->TitleOfSelectedItem(), longName);
    // Compares the table with the model instead of a fixed number, so it does not settle how
    // repeated ids are counted.
    EXPECT_EQ(picker->hoopTableView.lock()->NumberOfRows(), picker->hoops().size());
    Choose(picker->brandPopUp.lock(), 2); // Beta: a machine without hoops
    EXPECT_EQ(Where(*picker), "beta/bare/-");
    EXPECT_FALSE(picker->isOkEnabled());
    Choose(picker->brandPopUp.lock(), 0); // favourites naming an unknown id
    // "Unknown" was added first but names no hoop, so the selection falls on H130.
    EXPECT_EQ(Where(*picker), "myFavoriteHoops/myFavoriteHoops/H130");

    // No catalogue: no lists, no OK.
    auto none = QorPlatform::Foundation::Make<HoopPicker>();
    // The hoop itself is valid; only the picker has been given no catalogue.
    none->setHoopId(Hoop("H100", true));
    parent->BeginSheet(none->GetWindow(), [this](long c) { code = c; });
    EXPECT_TRUE(none->brands().empty());
    EXPECT_EQ(none->currentHoop(), nullptr);
    EXPECT_FALSE(Named(none, "OK")->IsEnabled());
}

} // namespace

namespace {

TEST_F(HoopPickerSheet, AMenuItemOfARecentHoopReopensTheListsOnIt)
{
    auto picker = Begin(Hoop("H100", true, "alpha_one"));
    auto recent = Hoop("H200", false, "beta_zed");
    auto item = QorPlatform::Foundation::Make<MenuItem>();
    // The menu item carries the hoop as bytes, which the picker decodes; the turned state travels
    // with them, hence orientation 1 below.
    item->SetRepresentedObject(Value(recent->data()));
    picker->hoopByMenuItem(item);
    EXPECT_EQ(Where(*picker), "beta/beta_zed/H200");
    EXPECT_EQ(picker->orientation(), 1);

    // Bytes that name no hoop change nothing.
    item->SetRepresentedObject(Value(std::vector<uint8_t>{0, 1, 2}));
    picker->hoopByMenuItem(item);
    EXPECT_EQ(Where(*picker), "beta/beta_zed/H200");
    harness.Click(Named(picker, "Cancel"));
}

} // namespace

namespace {

TEST_F(HoopPickerSheet, AResizedWindowRedrawsThePreviewOnTheControlColour)
{
    auto picker = Begin(Hoop("H100", true, "zovudezar"));
    // Lets the opening preview finish first, so that the counter below sees only what the resize
    // causes.
    harness.Advance(HoopPicker::kPreviewDelay + 0.05);
    const auto& control = Theme::CurrentPalette().button;
    EXPECT_EQ(picker->backgroundColour(), (QorPlatform::Foundation::Colour{control.red, control.green, control.blue, control.alpha}));
    int previews = 0;
    auto token = QorPlatform::Foundation::Observe(picker, "hoopPreview", 0, [&](const auto&...) { ++previews; });
    auto window = picker->GetWindow();
    window->SetContentSize({600, 440});
    EXPECT_EQ(previews, 0); // after the delay
    harness.Advance(HoopPicker::kPreviewDelay + 0.05);
    // One resize leads to exactly one new preview.
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(picker->hoopPreviewView.lock()->Image());
    harness.Click(Named(picker, "Cancel"));
}

} // namespace
