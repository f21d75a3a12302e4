// The stitch editor's settings: registered defaults, the three faces of a key, integer
// rounding and what an integer setter refuses, the resize parameters, the default hoop
// chain and wrong kinds in the defaults.
#include "Apps/Modify/tests/ModifyFixture.h"

#include "Apps/Modify/SharedData.h"
#include "Hoops/HoopDatabase.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/UserDefaults.h"
#include "StitchFormatsExport/ExportSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include <cmath>
#include <limits>

using namespace Modify;
using QorPlatform::Foundation::Value;

namespace {

// Each test starts from a program launched without a document. The two accessors reach one store
// from both sides: what settings() writes is read back through defaults(), and raw values put in
// through defaults() show how settings() reads an object of the wrong kind.
class ModifySettingsTest : public Modify::Testing::ModifyTest {
protected:
    void SetUp() override { Launch({}); }
    ConfigureSettings& settings() { return SharedData::configureSettings(); }
    QorPlatform::Foundation::UserDefaults& defaults() { return *QorPlatform::AppKit::Application::Shared()->Defaults(); }
};

} // namespace

TEST_F(ModifySettingsTest, AFreshUserHasTheRegisteredDefaults)
{
    // The exact count pins the registered list, so adding or dropping a key has to be matched
    // here.
    EXPECT_EQ(RegisteredSettingKeys().size(), 35u);
    EXPECT_FLOAT_EQ(settings().value_gridSize(), 5.0f);
    EXPECT_EQ(settings().value_gridState(), 5);
    EXPECT_DOUBLE_EQ(settings().FloatValue("cutworkStabilizingDistance"), 1.0);
    EXPECT_FALSE(settings().value_addTrimsOnOpen());
    EXPECT_TRUE(settings().value_warnDesignsWillBeFixed());
    // The stored face is the object as stored, through key-value coding too.
    EXPECT_EQ(settings().ValueForKey("gridState"), Value(int64_t(5)));
    // With nothing but registered defaults in force the dictionary is nil, although the single
    // keys above read their values.
    EXPECT_TRUE(settings().asDictionary().IsNil());
}

TEST_F(ModifySettingsTest, IntegerSettersRoundHalvesAwayAndRefuseWhatIsNoNumber)
{
    struct Case {
        double given;
        int64_t stored;
    };
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding to even would give 2
    // and -2; 0.49 is below the half and gives 0. The order counts too: the last case leaves 7
    // stored, and the refusals below are checked against that 7.
    for (const Case& c : {Case{2.5, 3}, Case{-2.5, -3}, Case{0.49, 0}, Case{7, 7}}) {
        SCOPED_TRACE(c.given);
        settings().SetNumberForKey("stitchOptSensitivity", Value(c.given));
        EXPECT_EQ(defaults().ObjectForKey("stitchOptSensitivity"), Value(c.stored));
    }
    // 1e30 is finite but far beyond the largest int64_t, about 9.2e18, so it is refused in the
    // same way as NaN and the infinities. A refusal keeps the number stored before instead of
    // writing 0 or a limit.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1e30}) {
        SCOPED_TRACE(bad);
        settings().SetNumberForKey("stitchOptSensitivity", Value(bad));
        EXPECT_EQ(settings().IntegerValue("stitchOptSensitivity"), 7);
    }
}

TEST_F(ModifySettingsTest, ResizeParameters)
{
    // Switching off the five checks first makes the result independent of the lengths and
    // percentages stored beside them.
    for (const char* check : {"fillPatternSensitivityCheck", "singleStitchLengthCheck", "maxSatinStitchLengthBeforeConvCheck",
                              "maxFillStitchLengthCheck", "changeDensityFromStandardCheck"})
        settings().SetNumberForKey(check, Value(false));
    auto r = settings().resizeParameters();
    // With its check off a parameter takes a fixed value: 0 for the fill sensitivity, 1000 for the
    // three lengths and -20 for the density change.
    EXPECT_EQ((std::vector<int32_t>{r.fillSensitivity, r.singleLength, r.maxSatinLength, r.maxFillLength, r.densityChange}),
              (std::vector<int32_t>{0, 1000, 1000, 1000, -20}));

    settings().SetNumberForKey("singleStitchLengthCheck", Value(true));
    settings().SetNumberForKey("changeDensityFromStandardCheck", Value(true));
    // The density change comes out as the stored percentage less 20, so 30 gives the 10 expected
    // below.
    settings().SetNumberForKey("changeDensityFromStandard", Value(30));
    // Lengths are stored in millimetres and returned in whole tenths, rounded to the nearest: 2.04
    // mm is 20.4 and gives 20, 2.06 mm is 20.6 and gives 21. Cutting off the fraction would give
    // 20 for both.
    for (auto [mm, units] : {std::pair{2.04, 20}, std::pair{2.06, 21}}) {
        settings().SetNumberForKey("singleStitchLength", Value(mm));
        r = settings().resizeParameters();
        EXPECT_EQ(r.singleLength, units) << mm;
        EXPECT_EQ(r.densityChange, 10);
    }
    // A product past the 32-bit range is clamped.
    settings().SetNumberForKey("maxFillStitchLengthCheck", Value(true));
    settings().SetNumberForKey("maxFillStitchLength", Value(1e30));
    EXPECT_EQ(settings().resizeParameters().maxFillLength, std::numeric_limits<int32_t>::max());
}

TEST_F(ModifySettingsTest, WrongKindsFallBack)
{
    // Text and data where numbers belong read as nothing.
    defaults().SetObject("gridSize", Value("wide"));
    EXPECT_FLOAT_EQ(settings().value_gridSize(), 0.0f);
    defaults().SetObject("gridSize", Value(std::nan("")));
    EXPECT_FLOAT_EQ(settings().value_gridSize(), 0.0f);
    defaults().SetObject("gridState", Value(std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(settings().value_gridState(), 0);

    // A default hoop of random bytes still makes an identifier; text falls back to the
    // catalogue's hoop, which is the one of no stored value.
    defaults().RemoveValue("defaultHoop");
    // Read while no value is stored, so that it can stand for the catalogue's own choice when the
    // text is tried below.
    const auto fallback = settings().defaultHoop();
    defaults().SetObject("defaultHoop", Value(std::vector<uint8_t>{0x13, 0x37, 0x00, 0xff}));
    EXPECT_TRUE(settings().defaultHoop());
    defaults().SetObject("defaultHoop", Value("UniLarge3"));
    const auto fromText = settings().defaultHoop();
    // The catalogue may have no hoop to offer. Then both reads must come back empty, and the
    // comparisons that need a hoop are skipped.
    ASSERT_EQ(bool(fallback), bool(fromText));
    if (fallback) {
        EXPECT_EQ(fromText->hoopId(), fallback->hoopId());
    }
    // A stored hoop comes back.
    if (fallback) {
        // This overwrites the text stored above, so the hoop read next comes from a proper stored
        // value and not from the fallback.
        settings().setDefaultHoop(fallback.get());
        EXPECT_TRUE(settings().defaultHoop()->isEqual(fallback.get()));
    }
}

TEST_F(ModifySettingsTest, ExportOptionsStartFromTheSuitePreferencesAndLoadIntoTheProcessing)
{
    for (const auto& key : ConfigureSettings::InMemoryExportKeys())
        EXPECT_FALSE(settings().InMemoryValue(key).IsNil()) << key;
    QorSoftware::Export::ProcessingSettings processing;
    // Set before the first load and looked at after the later ones, to show that loading fills in
    // its own fields and does not reset the whole record.
    processing.autoFlipForFelting = false;
    // The load raises a minimum length of 3 to 6 and takes 8 as it stands.
    for (auto [given, loaded] : {std::pair{3, 6}, std::pair{8, 8}}) {
        settings().SetValueForKey(Value(int64_t(given)), "minStitchLength");
        LoadExportProcessingSettings(processing);
        EXPECT_EQ(processing.optimizerOptions.minLength, loaded) << given;
    }
    settings().SetValueForKey(Value(false), "combine");
    settings().SetValueForKey(Value(int64_t(1)), "splitMethod");
    settings().SetValueForKey(Value(int64_t(140)), "stLengthSensitivity");
    LoadExportProcessingSettings(processing);
    EXPECT_FALSE(processing.combine);
    EXPECT_EQ(processing.splitMethod, QorSoftware::Export::ProcessingSettings::splitMethodStraightLine);
    EXPECT_EQ(processing.optimizerOptions.removalSensChoice, QorSoftware::Export::ProcessingSettings::removalSens1);
    EXPECT_FALSE(processing.autoFlipForFelting); // the record's other fields stay
    // Unset reads as off.
    settings().SetInMemoryValue("colorSort", Value());
    LoadExportProcessingSettings(processing);
    EXPECT_FALSE(processing.colorSort);
}

TEST_F(ModifySettingsTest, TheBorderRecordIsSharedAndStartsWithItsTemplates)
{
    auto* border = settings().borderProperties();
    // Both calls must give the same address: the record is shared, so a change made through one
    // pointer is seen through the other.
    ASSERT_EQ(border, SharedData::configureSettings().borderProperties());
    EXPECT_FLOAT_EQ(border->margin, 10.0f);
    EXPECT_EQ(border->appliqueOptions.pieceMargin, 10);
    EXPECT_EQ(border->appliqueOptions.runningStitchLength, 20);
    for (const auto& object : border->m_obj)
        EXPECT_TRUE(object);
    EXPECT_TRUE(border->applique);
}

// The new document's hoop: "UniLarge3" turned when the catalogue has it, else the
// catalogue's default ("UniLarge2" before "UniStandard1", else the first hoop).
TEST(ModifyDefaultHoopChain, PrefersUniLarge3ThenTheCatalogueDefault)
{
    // One round of the chain: the hoops the catalogue holds, the hoop that must be chosen, and
    // whether it comes in its natural orientation or turned.
    struct Case {
        const char* hoopList;
        const char* expected;
        bool natural;
    };
    // Each text is one member of the hoops object; the loop below joins those a case lists into
    // the JSON the database is made from.
    const std::map<std::string, std::string> records = {
        {"UniLarge3", R"("UniLarge3": {"nameMm": "L3", "nameInch": "L3", "naturalWidth": "1500", "naturalHeight": "2400"})"},
        {"UniLarge2", R"("UniLarge2": {"nameMm": "L2", "nameInch": "L2", "naturalWidth": "1400", "naturalHeight": "2000"})"},
        {"UniStandard1", R"("UniStandard1": {"nameMm": "S1", "nameInch": "S1", "naturalWidth": "1000", "naturalHeight": "1000"})"},
        {"Other", R"("Other": {"nameMm": "O", "nameInch": "O", "naturalWidth": "500", "naturalHeight": "500"})"}};
    // Each case drops the favourite of the one before, so the next link of the chain has to
    // answer. "Other" stands first in each list, which shows that mere position does not win while
    // a preferred hoop is there. Only UniLarge3 comes back turned.
    for (const Case& c : {Case{"Other;UniStandard1;UniLarge2;UniLarge3", "UniLarge3", false},
                          Case{"Other;UniStandard1;UniLarge2", "UniLarge2", true},
                          Case{"Other;UniStandard1", "UniStandard1", true}, Case{"Other", "Other", true}}) {
        SCOPED_TRACE(c.hoopList);
        // The catalogue holds the listed hoops only.
        std::string hoops = "{";
        std::stringstream list(c.hoopList);
        // The text is longer than its opening brace once a hoop has been added, so the comma goes
        // between members and not before the first.
        for (std::string id; std::getline(list, id, ';');)
            hoops += (hoops.size() > 1 ? "," : "") + records.at(id);
        hoops += "}";
        const std::string machines = std::string(R"({"x": {"displayName": "X", "manufacturer": "m", "hoopList": ")") +
                                     c.hoopList + "\"}}";
        const auto db = QorSoftware::Hoops::MakeHoopsDb(hoops, R"({"m": {"displayName": "M"}})", machines, "{}",
                                                          [](const std::string&) { return std::string(); });
        ASSERT_TRUE(db);
        // The empty first argument means that no hoop is remembered, which leaves the choice to
        // the default chain.
        const auto hoop = QORHoopIdentifier::rememberedOrDefaultHoop({}, db.get());
        ASSERT_TRUE(hoop);
        EXPECT_EQ(hoop->hoopId(), c.expected);
        EXPECT_EQ(hoop->isNatural(), c.natural);
    }
}
