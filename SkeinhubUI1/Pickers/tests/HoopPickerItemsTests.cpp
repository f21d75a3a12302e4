// The hoop picker's lists and rules without the sheet: the preselection, the shown
// names with and without the verbose switch, and the recent-hoops list.
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPickerItems.h"
#include "SkeinhubUI1/Pickers/tests/HoopPickerFixture.h"

#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

using namespace QorSoftware::Hoops;
using QorSoftware::optional;
using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueArray;

// Each row gives a wanted hoop, a hint and the favourites, and expects a hoop with the machine and
// manufacturer to select. A hinted machine that lists the hoop comes first, then favourites
// holding it, then the first machine that lists it. H130 with hint beta_zed thus ends at
// alpha_one, as beta_zed lists only H200 and H100.
TEST(FindBestHoopForUI, PreselectionRules)
{
    auto db = HoopPickerFixture::MakeCatalogue();
    auto noMachines = HoopPickerFixture::MakeCatalogue("{}");
    // Here beta_empty stands first but has no hoops, so the fallback has to pass over it and take
    // H130 from alpha_one.
    auto noZed = HoopPickerFixture::MakeCatalogue(
        R"({"beta_empty": {"displayName": "Beta Empty", "hoopList": "", "manufacturer": "beta"},
            "alpha_one": {"displayName": "Alphamatic", "hoopList": "H130;", "manufacturer": "alpha"}})");
    using Favs = std::vector<std::string>;
    const struct {
        const char* what;
        const IDatabase* db;
        // The hint may be a machine's identifier, its display name or the key of the favourites
        // list.
        std::string hoop, hint;
        Favs favourites;
        // Empty only if there is neither a machine nor a favourite to offer. A wanted hoop that is
        // listed nowhere still gives a selection: H200, for instance, the first of two favourites.
        optional<BestHoopForUI> expected;
    } cases[] = {
        {"favourite, no hint", db.get(), "H130", "", {"H200", "H130"}, BestHoopForUI{"H130", k_myFavoriteHoops, k_myFavoriteHoops}},
        {"favourite, favourites hint", db.get(), "H130", k_myFavoriteHoops, {"H130"}, BestHoopForUI{"H130", k_myFavoriteHoops, k_myFavoriteHoops}},
        {"hint by id", db.get(), "H100", "beta_zed", {}, BestHoopForUI{"H100", "beta_zed", "beta"}},
        {"hint by display name", db.get(), "H100", "zovudezar", {}, BestHoopForUI{"H100", "beta_zed", "beta"}},
        {"hint beats favourites", db.get(), "H100", "beta_zed", {"H100"}, BestHoopForUI{"H100", "beta_zed", "beta"}},
        {"hinted machine lacks the hoop", db.get(), "H130", "beta_zed", {}, BestHoopForUI{"H130", "alpha_one", "alpha"}},
        {"first machine with the hoop", db.get(), "H100", "", {}, BestHoopForUI{"H100", "alpha_one", "alpha"}},
        {"unknown hoop, hinted machine", db.get(), "Nope", "Alphamatic", {}, BestHoopForUI{"H100", "alpha_one", "alpha"}},
        {"unlisted hoop, zovudezar", db.get(), "Loose", "", {}, BestHoopForUI{"H200", "beta_zed", "beta"}},
        {"unlisted hoop, hinted empty machine", db.get(), "Loose", "beta_empty", {}, BestHoopForUI{"H200", "beta_zed", "beta"}},
        {"no zovudezar: first machine with hoops", noZed.get(), "Loose", "", {}, BestHoopForUI{"H130", "alpha_one", "alpha"}},
        {"unlisted hoop, favourites", db.get(), "Loose", "", {"H200", "H100"}, BestHoopForUI{"H200", k_myFavoriteHoops, k_myFavoriteHoops}},
        {"no machines, no favourites", noMachines.get(), "H100", "", {}, std::nullopt},
        {"no machines, favourites", noMachines.get(), "H100", "x", {"H130"}, BestHoopForUI{"H130", k_myFavoriteHoops, k_myFavoriteHoops}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindBestHoopForUI(*c.db, c.hoop, c.hint, c.favourites), c.expected);
    }
}

TEST(HoopPickerItems, NamesWithAndWithoutTheVerboseSwitch)
{
    auto db = HoopPickerFixture::MakeCatalogue();
    auto machines = db->GetMachines(optional<std::string>{});
    // The counts are asserted because the lists are indexed below.
    ASSERT_EQ(machines.size(), 3u);
    auto hoops = db->GetHoops({"H100", "H130", "H200"});
    ASSERT_EQ(hoops.size(), 3u);
    EXPECT_EQ(QORHoopManufacturer::myFavouriteHoops()->description(), MyHoopsDisplayName());
    EXPECT_EQ(QORHoopManufacturer::myFavouriteHoops()->identifier(), "myFavoriteHoops");
    EXPECT_EQ(QORHoopManufacturer(db->GetManufacturers()[1]).description(), "Beta");

    // The switch is static and shared by all items, so it is set explicitly before each group of
    // names.
    QORHoopMachine::setDisplayVerbose(false);
    EXPECT_EQ(QORHoopMachine(machines[0]).description(), "Alphamatic");
    // The second argument picks the unit of the name: true for millimetres, false for inches.
    EXPECT_EQ(QORHoopItem(hoops[0], true).description(), "100 x 100 mm");
    EXPECT_EQ(QORHoopItem(hoops[0], false).description(), "4 x 4 in");

    QORHoopMachine::setDisplayVerbose(true);
    // The strings are built while the switch is on. A machine without a type keeps a trailing
    // blank, a hoop with only one of its two numbers shows (null) for the other, and a hoop with
    // neither shows its plain name.
    const std::pair<std::string, std::string> shown[] = {
        {QORHoopMachine(machines[0]).description(), "Alphamatic (J1)"},
        {QORHoopMachine(machines[1]).description(), "zovudezar (B7)"},
        {QORHoopMachine(machines[2]).description(), "Beta Empty "},
        {QORHoopItem(hoops[0], true).description(), "100 x 100 mm (2,7)"},
        {QORHoopItem(hoops[1], false).description(), "5 x 7 in (3,(null))"},
        {QORHoopItem(hoops[2], true).description(), "200 x 300 mm"},
    };
    // Switched off before the comparisons, so the setting does not carry over to other tests.
    QORHoopMachine::setDisplayVerbose(false);
    for (const auto& [got, want] : shown)
        EXPECT_EQ(got, want);
}

class RecentHoops : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Gives each test its own defaults name within the process. The count starts at 0 again in
        // the next run, hence the removal of the stored list below.
        static std::atomic<int> n{0};
        defaults = std::make_unique<QorPlatform::Foundation::UserDefaults>("qor-hoop-picker-test-" +
                                                                           std::to_string(n++));
        defaults->RemoveValue(kHoopPickerListKey);
        QorPlatform::Foundation::SetLogSinkForTesting([this](const std::string& line) { log.push_back(line); });
    }
    // The sink holds a pointer to this fixture, so it has to be taken out before the fixture is
    // destroyed.
    void TearDown() override { QorPlatform::Foundation::SetLogSinkForTesting({}); }
    // These hoops share one identifier and differ in width alone, so the list must compare sizes
    // to recognise a duplicate.
    std::shared_ptr<QORHoopIdentifier> Sized(int width)
    {
        return QORHoopIdentifier::hoopWithIdentifier(kEnterSizeHoopId, true, Value(width), Value(1000), Value(),
                                                     db.get());
    }
    // Reads the list back from the defaults, so the saved form is tested along with the order.
    std::vector<int> Widths()
    {
        std::vector<int> widths;
        for (const auto& h : ReadRecentHoops(*defaults, db.get()))
            widths.push_back(int(h->rawHoopSize().width));
        return widths;
    }
    std::shared_ptr<const IDatabase> db = HoopPickerFixture::MakeCatalogue();
    std::unique_ptr<QorPlatform::Foundation::UserDefaults> defaults;
    std::vector<std::string> log;
};

TEST_F(RecentHoops, AtMostNineNewestFirstAndASavedHoopMovesToTheFront)
{
    // In the fourth case nine hoops are stored when 500 is saved again. It goes to the front, the
    // tenth entry, 100, is cut off, and only then is the older 500 removed, which leaves eight.
    const struct {
        std::vector<int> saves;
        std::vector<int> expected;
    } cases[] = {
        {{100}, {100}},
        {{100, 200, 100}, {100, 200}},
        {{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}, {1000, 900, 800, 700, 600, 500, 400, 300, 200}},
        // The tenth entry goes before the duplicate does.
        {{100, 200, 300, 400, 500, 600, 700, 800, 900, 500}, {500, 900, 800, 700, 600, 400, 300, 200}},
        {{100, 200, 300, 200}, {200, 300, 100}},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty list, or the saves of the case before would still count.
        defaults->RemoveValue(kHoopPickerListKey);
        for (int w : c.saves)
            SaveRecentHoop(*defaults, *Sized(w), db.get());
        EXPECT_EQ(Widths(), c.expected);
    }
}

TEST_F(RecentHoops, UnreadableBlocksAreDroppedNotTheList)
{
    SaveRecentHoop(*defaults, *Sized(300), db.get());
    ValueArray stored = defaults->ArrayForKey(kHoopPickerListKey);
    ASSERT_EQ(stored.size(), 1u);
    // The readable entry ends up between a block of three stray bytes and two more bad ones, a
    // string and an empty block, so reading must go on after a bad entry.
    stored.insert(stored.begin(), Value(std::vector<uint8_t>{1, 2, 3}));
    stored.push_back(Value("not bytes"));
    stored.push_back(Value(std::vector<uint8_t>{}));
    ASSERT_TRUE(defaults->SetObject(kHoopPickerListKey, Value(stored)));
    EXPECT_EQ(Widths(), (std::vector<int>{300}));
    // One line is expected for each of the three bad entries, counted after a single read of the
    // list.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("dropped an unreadable") != std::string::npos; }),
              3);

    // Saving writes back only what could be read: the new 400 and the old 300 remain, and the
    // three bad entries are gone from the defaults.
    SaveRecentHoop(*defaults, *Sized(400), db.get());
    EXPECT_EQ(defaults->ArrayForKey(kHoopPickerListKey).size(), 2u);
    EXPECT_EQ(Widths(), (std::vector<int>{400, 300}));
}

} // namespace
