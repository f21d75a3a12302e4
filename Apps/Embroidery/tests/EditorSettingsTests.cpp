// The editor's own preferences in its defaults (registered values, read and written on
// every access, stored values of the wrong kind), the default hoop, the suite's values
// followed through broadcasts, the start folder of the open and save panels, and the
// colour distance.
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "EmbroideryEditing/EmbroideryView.h"
#include "Hoops/HoopDatabase.h"
#include "Hoops/HoopDatabaseOSX.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BitmapContext.h"
#include "Platform/Graphics/Canvas2D.h"
#include "Platform/Graphics/ColorArchive.h"
#include "Platform/Foundation/DistributedNotifications.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/RememberedFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <functional>
#include <limits>

using namespace QorPlatform;
using namespace QorSoftware;
using namespace QorSoftware::Studio;
using Foundation::Value;
using Foundation::ValueDictionary;

namespace {

// Checks how settings move between stored defaults, the settings object and the window. The
// editor's own values are read from the application's defaults on each access, while the suite's
// values live in a separate store and reach the object when it is made or when a notification is
// handled. The helpers write to that store and count property announcements, so a test can show
// both that a usable value is announced once and that an unusable one changes nothing. The later
// tests post real broadcasts on a session bus and need the main loop to run before the result can
// be seen.
class EditorSettingsTest : public Studio::Testing::EditorTest {
protected:
    Foundation::UserDefaults& Defaults() { return *AppKit::Application::Shared()->Defaults(); }
};

TEST_F(EditorSettingsTest, TheEditorsValuesStartAtTheirRegisteredDefaultsAndAreReadAndWrittenOnEveryAccess)
{
    Launch({});
    // The object is made after the launch, which the fixture needs before the application's
    // defaults can be reached.
    auto made = Foundation::Make<ConfigureSettings>();
    auto& settings = *made;
    EXPECT_EQ(settings.gridSize(), 100);
    EXPECT_TRUE(settings.removeOverlapForMerge());
    EXPECT_FALSE(settings.resizeNotRescale());
    EXPECT_EQ(settings.appliquePieceMarginSize(), 10);
    EXPECT_FALSE(settings.appliqueOverridePieceMargin());
    EXPECT_FALSE(settings.appliqueOverrideMatchPlacementLine());
    // Nothing has been written yet, so this value comes from the registered layer and not from a
    // stored one.
    EXPECT_EQ(Defaults().ObjectForKey(kGridSizeKey).AsInteger(), 100) << "registered";
    EXPECT_EQ(Defaults().ObjectForKey(kViewModeKey).AsInteger(), kDefaultViewMode);

    settings.setGridSize(250);
    settings.setRemoveOverlapForMerge(false);
    settings.setResizeNotRescale(true);
    settings.setAppliquePieceMarginSize(35);
    settings.setAppliqueOverridePieceMargin(true);
    settings.setAppliqueOverrideMatchPlacementLine(true);
    // Read from the defaults and not through the getters, so a setter that merely kept its value
    // in the object would fail.
    EXPECT_EQ(Defaults().ObjectForKey(kGridSizeKey).AsInteger(), 250);
    EXPECT_FALSE(Defaults().ObjectForKey(kRemoveOverlapForMergeKey).AsBool());
    EXPECT_TRUE(Defaults().ObjectForKey(kResizeNotRescaleKey).AsBool());
    EXPECT_EQ(Defaults().ObjectForKey(kPieceMarginSizeKey).AsInteger(), 35);
    EXPECT_TRUE(Defaults().ObjectForKey(kOverridePieceMarginKey).AsBool());
    EXPECT_TRUE(Defaults().ObjectForKey(kOverrideMatchPlacementLineKey).AsBool());
    // Written elsewhere: the next read sees it.
    Defaults().SetObject(kGridSizeKey, Value(int64_t(40)));
    // Zero is a valid margin, unlike a grid size of zero, which is refused below.
    Defaults().SetObject(kPieceMarginSizeKey, Value(int64_t(0)));
    EXPECT_EQ(settings.gridSize(), 40);
    EXPECT_EQ(settings.appliquePieceMarginSize(), 0);
    // Out of range: refused, the stored value stays.
    settings.setGridSize(0);
    settings.setAppliquePieceMarginSize(-5);
    EXPECT_EQ(settings.gridSize(), 40);
    // The margin stays at the 0 stored before: -5 is dropped, neither clamped nor replaced by the
    // default of 10.
    EXPECT_EQ(settings.appliquePieceMarginSize(), 0);
}

TEST_F(EditorSettingsTest, StoredValuesOfTheWrongKindReadAsTheirDefaults)
{
    Launch({});
    struct Case {
        const char* key;
        Value stored;
        // Every getter is wrapped to return an integer, so one table covers numbers, flags and the
        // view mode; true reads as 1.
        std::function<int64_t(ConfigureSettings&)> read;
        int64_t expected;
    };
    // A wrong value is not converted to something near it: 12.5 does not become 12, the text "no"
    // does not turn a flag off, and 7 is not cut down to a valid view mode. The expected column is
    // the registered default.
    const Case cases[] = {
        {kGridSizeKey, Value("text"), [](ConfigureSettings& s) { return s.gridSize(); }, 100},
        {kGridSizeKey, Value(std::numeric_limits<double>::quiet_NaN()), [](ConfigureSettings& s) { return s.gridSize(); }, 100},
        {kGridSizeKey, Value(12.5), [](ConfigureSettings& s) { return s.gridSize(); }, 100},
        {kPieceMarginSizeKey, Value(int64_t(std::numeric_limits<int32_t>::min())),
         [](ConfigureSettings& s) { return s.appliquePieceMarginSize(); }, 10},
        {kPieceMarginSizeKey, Value(std::vector<uint8_t>{1, 2}), [](ConfigureSettings& s) { return s.appliquePieceMarginSize(); }, 10},
        {kRemoveOverlapForMergeKey, Value("no"), [](ConfigureSettings& s) { return int64_t(s.removeOverlapForMerge()); }, 1},
        {kResizeNotRescaleKey, Value(std::numeric_limits<double>::infinity()),
         [](ConfigureSettings& s) { return int64_t(s.resizeNotRescale()); }, 0},
        {kViewModeKey, Value(int64_t(7)), [](ConfigureSettings& s) { return int64_t(s.viewMode()); }, kDefaultViewMode},
    };
    for (const Case& c : cases) {
        Defaults().SetObject(c.key, c.stored);
        auto made = Foundation::Make<ConfigureSettings>();
        auto& settings = *made;
        EXPECT_EQ(c.read(settings), c.expected) << c.key;
        // The bad value is taken out again, so a failing row cannot colour a later one that reads
        // another key.
        Defaults().RemoveValue(c.key);
    }
}

// A catalogue of the test's: "UniLarge3" and "UniStandard1" on one machine.
std::shared_ptr<const Hoops::IDatabase> UniLarge3Catalogue()
{
    // The sizes are given as text in tenths of a millimetre. UniLarge3 is taller than wide by
    // nature, so its turned form can be told from the natural one.
    const std::string hoops =
        R"({"UniStandard1": {"nameMm": "S1", "nameInch": "S1", "naturalWidth": "1000", "naturalHeight": "1000"},)"
        R"( "UniLarge3": {"nameMm": "L3", "nameInch": "L3", "naturalWidth": "1500", "naturalHeight": "2400"}})";
    // One machine lists both hoops, separated by a semicolon, with the ids used as keys in the
    // first argument.
    return Hoops::MakeHoopsDb(hoops, R"({"m": {"displayName": "M"}})",
                              R"({"x": {"displayName": "X", "manufacturer": "m", "hoopList": "UniStandard1;UniLarge3"}})", "{}",
                              [](const std::string&) { return std::string(); });
}

TEST_F(EditorSettingsTest, TheDefaultHoopIsTheStoredOneElseUniLarge3Turned)
{
    Launch({});
    const auto catalogue = UniLarge3Catalogue();
    ASSERT_TRUE(catalogue);
    Hoops::MockHoopDatabaseForPlatform::Set(catalogue);
    // The mock is shared by the whole process. A destructor takes it away even when an ASSERT
    // returns early, and as this object is declared after the catalogue it is destroyed before it.
    struct Restore {
        ~Restore() { Hoops::MockHoopDatabaseForPlatform::Set(nullptr); }
    } restore;
    auto& settings = SharedData::Shared().configureSettings();
    const auto standard = QORHoopIdentifier::hoopWithIdentifier("UniStandard1", true, catalogue.get());
    ASSERT_TRUE(standard);
    // A fixed pattern, so a failure can be repeated: the bytes begin 7, 138, 13, the last being
    // 269 less 256.
    std::vector<uint8_t> noise(300);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 131 + 7);
    struct Case {
        const char* name;
        // No value means that the key is removed, which is a different case from data of length
        // zero.
        optional<Value> stored;
        const char* hoop;
        bool natural;
    };
    // Only the bytes that a hoop's data() gives are read back as that hoop. Its name stored as
    // text falls back to the turned UniLarge3 like empty or random data, so the fallback must not
    // depend on the kind of damage.
    const Case cases[] = {
        {"nothing stored", nullopt, "UniLarge3", false},
        {"empty data", Value(std::vector<uint8_t>{}), "UniLarge3", false},
        {"a hoop's data", Value(standard->data()), "UniStandard1", true},
        {"random bytes", Value(noise), "UniLarge3", false},
        {"a text", Value("UniStandard1"), "UniLarge3", false},
    };
    for (const Case& c : cases) {
        if (c.stored)
            Defaults().SetObject(kHoopDataKey, *c.stored);
        else
            Defaults().RemoveValue(kHoopDataKey);
        const auto hoop = settings.defaultHoop();
        ASSERT_TRUE(hoop) << c.name;
        EXPECT_EQ(hoop->hoopId(), c.hoop) << c.name;
        EXPECT_EQ(hoop->isNatural(), c.natural) << c.name;
    }
    // What the setter writes is what the getter rebuilds.
    Defaults().RemoveValue(kHoopDataKey);
    settings.setDefaultHoop(standard.get());
    // The stored bytes must equal data() exactly, so the getter and other readers of this key
    // share one format.
    EXPECT_EQ(*Defaults().ObjectForKey(kHoopDataKey).Bytes(), standard->data());
    EXPECT_TRUE(settings.defaultHoop()->isEqualToHoop(*standard));
}

// Every property of the settings object that a broadcast may announce.
std::vector<std::string> AnnouncedKeys()
{
    std::vector<std::string> keys{"backgroundColour", "gridColour", "realSize", "textureName", "isMetric",
                                  "isMetricAsBool", "realSizeAsScale", "textureImage"};
    // The suite's properties come from the same table that the settings use, so a row added there
    // is watched here without a change to this list.
    for (const auto& row : SuiteValueRows())
        keys.push_back(row.property);
    return keys;
}

// Counts the announcements of every key while it lives.
class Announcements {
public:
    explicit Announcements(const std::shared_ptr<QORConfigureSettingsBase>& settings)
    {
        // The callback holds this object's address, so the object must stay where it was made. The
        // key is copied into each callback because the loop's reference ends with the loop's list.
        for (const std::string& key : AnnouncedKeys())
            m_tokens.push_back(Foundation::Observe(settings, key, 0, [this, key](const auto&) { ++heard[key]; }));
    }
    // The keys heard, each with its count.
    std::map<std::string, int> heard;

private:
    // Declared after the counts, so it is destroyed first, and the observations go while the map
    // they write to still exists.
    std::vector<Foundation::ObservationToken> m_tokens;
};

// Writes through a second defaults object on the suite, as another program would, and synchronizes
// so the settings under test can read it. Nothing is announced by this: the caller must handle or
// post the notification. An ASSERT in here leaves only this helper, not the calling test.
void StoreInSuite(const ValueDictionary& values)
{
    Foundation::UserDefaults suite(QORConfigureSettingsBase::kSuiteName);
    for (const auto& [key, value] : values)
        suite.SetObject(key, value);
    ASSERT_TRUE(suite.Synchronize());
}

void RemoveFromSuite(const std::string& key)
{
    Foundation::UserDefaults suite(QORConfigureSettingsBase::kSuiteName);
    // Removing the key brings the property's default back for settings objects made later; one
    // that already exists keeps what it took.
    suite.RemoveValue(key);
    ASSERT_TRUE(suite.Synchronize());
}

TEST_F(EditorSettingsTest, SuiteValuesStartAtTheirDefaultsAndAreTakenOnlyWithinWhatTheExportOptionsOffer)
{
    Launch({});
    {
        auto fresh = Foundation::Make<ConfigureSettings>();
        const std::map<std::string, Value> expected{
            {"importThread", Value(int64_t(3))}, {"combine", Value(true)},           {"removeOverlap", Value(true)},
            {"colorSort", Value(true)},          {"optimizeStLength", Value(true)},  {"autoFlipForFelting", Value(true)},
            {"stLengthSensitivity", Value(int64_t(160))}, {"minStitchLength", Value(int64_t(8))},
            {"splitMethod", Value(int64_t(0))},  {"tolerance", Value(1.0)},          {"compensation", Value(int64_t(0))},
            {"alignmentStitches", Value(true)}};
        // Value and kind are compared together, so a flag held as a number or a tolerance held as
        // an integer would not pass for the expected default.
        for (const auto& [property, value] : expected)
            EXPECT_EQ(fresh->SuiteValue(property), value) << property;
        EXPECT_EQ(fresh->importThread(), 3);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* key;
        Value stored;
        const char* property;
        // For example, a compensation of 2 is taken and announced once, while -1 leaves the value
        // as it was and announces nothing.
        Value taken; // nil: the value stays and nobody is told
    };
    // Flags accept a boolean or the integers 0 and 1. Numbers must be finite, whole where the
    // property is whole, and among the offered choices: a split method of 1 passes and 2 does not,
    // an import thread of 8 passes and 9 does not.
    const Case cases[] = {
        {"QorCombine", Value(false), "combine", Value(false)},
        {"QorCombine", Value(int64_t(0)), "combine", Value(false)},
        {"QorCombine", Value("no"), "combine", Value()},
        {"QorCombine", Value(int64_t(2)), "combine", Value()},
        {"QorExportHoopAutoFlipForFelting", Value(int64_t(0)), "autoFlipForFelting", Value(false)},
        {"QorAlignmentStitches", Value(0.5), "alignmentStitches", Value()},
        {"QorStLengthSensitivity", Value(int64_t(140)), "stLengthSensitivity", Value(int64_t(140))},
        {"QorStLengthSensitivity", Value(int64_t(100)), "stLengthSensitivity", Value()},
        {"QorMinStitchLength", Value(int64_t(10)), "minStitchLength", Value(int64_t(10))},
        {"QorMinStitchLength", Value("x"), "minStitchLength", Value()},
        {"QorMinStitchLength", Value(1e30), "minStitchLength", Value()},
        {"QorMinStitchLength", Value(8.5), "minStitchLength", Value()},
        {"QorSplitMethod", Value(int64_t(1)), "splitMethod", Value(int64_t(1))},
        {"QorSplitMethod", Value(int64_t(2)), "splitMethod", Value()},
        {"QorTolerance", Value(2.5), "tolerance", Value(2.5)},
        {"QorTolerance", Value(nan), "tolerance", Value()},
        {"QorTolerance", Value(inf), "tolerance", Value()},
        {"QorTolerance", Value(0.0), "tolerance", Value()},
        {"QorCompensation", Value(int64_t(2)), "compensation", Value(int64_t(2))},
        {"QorCompensation", Value(int64_t(-1)), "compensation", Value()},
        {"QorThreadManufacturerForImport", Value(int64_t(8)), "importThread", Value(int64_t(8))},
        {"QorThreadManufacturerForImport", Value(int64_t(9)), "importThread", Value()},
        {"QorThreadManufacturerForImport", Value(std::vector<uint8_t>{1}), "importThread", Value()},
    };
    for (const Case& c : cases) {
        auto settings = Foundation::Make<ConfigureSettings>();
        // Read before the store is written, so a refused value is compared with what the object
        // really held.
        const Value before = settings->SuiteValue(c.property);
        Announcements told(settings);
        StoreInSuite({{c.key, c.stored}});
        settings->HandleSuiteNotification();
        const bool taken = !c.taken.IsNil();
        EXPECT_EQ(settings->SuiteValue(c.property), taken ? c.taken : before) << c.key << " " << c.stored.AsString();
        std::map<std::string, int> expected;
        if (taken)
            expected[c.property] = 1;
        // The whole map is compared, so an announcement of some unrelated property or a second one
        // of the same property fails as well.
        EXPECT_EQ(told.heard, expected) << c.key << " " << c.stored.AsString();
        // The next row makes a new object, which reads the suite at once. A value left behind
        // would become that row's starting point.
        RemoveFromSuite(c.key);
    }

    // What the export code is handed follows the values taken.
    StoreInSuite({{"QorMinStitchLength", Value(int64_t(10))}, {"QorTolerance", Value(2.5)},
                  {"QorColorSort", Value(false)}, {"QorSplitMethod", Value(int64_t(1))}});
    // No notification is handled here: an object made after the store already carries the stored
    // values.
    auto settings = Foundation::Make<ConfigureSettings>();
    const auto exported = settings->exportSettings();
    EXPECT_EQ(exported.optimizeParams.minStitchLength, 10);
    // The fraction is cut off, so 2.5 becomes 2, although the settings themselves keep 2.5.
    EXPECT_EQ(exported.splitParams.intelligentTolerance, 2) << "whole millimetres, as the export reads them";
    EXPECT_FALSE(exported.colorSort);
    EXPECT_EQ(exported.splitParams.method, QorSoftware::Export::ProcessingSettings::splitMethodStraightLine);
    // This key was not stored, so the default must come through beside the four values that were.
    EXPECT_TRUE(exported.combine);
}

TEST_F(EditorSettingsTest, TheRealSizeScaleAndTheTexturePictureFollowTheSuite)
{
    Launch({});
    auto settings = Foundation::Make<ConfigureSettings>();
    // With nothing stored the scale is 2.6. A stored 100 then gives 1.0, so the number is a
    // percentage and the scale is its hundredth part.
    EXPECT_FLOAT_EQ(settings->realSizeAsScale(), 2.6f);
    StoreInSuite({{QORConfigureSettingsBase::kRealSizeKey, Value(int64_t(100))}});
    settings->HandleNotifications();
    EXPECT_FLOAT_EQ(settings->realSizeAsScale(), 1.0f);
    EXPECT_EQ(settings->realSize(), 100u);

    // The same calibration again: nobody is told.
    {
        // Counting starts after the first notification, so only the repeated one could add an
        // entry. The block ends this observer before the next change.
        Announcements told(settings);
        settings->HandleNotifications();
        EXPECT_TRUE(told.heard.empty());
    }

    // A new background colour: the picture is announced and made again in it.
    const auto before = settings->TextureImage();
    ASSERT_TRUE(before);
    Announcements told(settings);
    const QorPlatform::Graphics::Color red{0.9, 0.2, 0.1, 1.0};
    StoreInSuite({{QORConfigureSettingsBase::kBackgroundColorKey, Value(QorPlatform::Graphics::ArchiveColor(red))}});
    settings->HandleNotifications();
    EXPECT_EQ(told.heard["backgroundColour"], 1);
    EXPECT_EQ(told.heard["textureImage"], 1);
    const auto after = settings->TextureImage();
    ASSERT_TRUE(after);
    // The two handles must differ: the old picture is not repainted in place, so whoever still
    // holds it keeps the old colours.
    EXPECT_NE(after, before);
    ASSERT_TRUE(settings->BackgroundColour());
    // The stored colour keeps the full precision of its components and is not rounded to 8 bits,
    // where 0.9 would come back as 230/255, about 0.902.
    EXPECT_DOUBLE_EQ(settings->BackgroundColour()->red, 0.9);

    // The units announce both of their properties.
    Announcements units(settings);
    settings->setIsMetric(false);
    EXPECT_FALSE(settings->isMetric());
    EXPECT_EQ(units.heard, (std::map<std::string, int>{{"isMetric", 1}, {"isMetricAsBool", 1}}));
}

TEST_F(EditorSettingsTest, TheOpenAndSavePanelsStartInTheSkeinhubFolderUnlessOneWasChosen)
{
    Launch({});
    // No panel is opened: the launch alone must leave this folder in the defaults that the panels
    // start from, with its closing slash.
    EXPECT_EQ(Defaults().ObjectForKey(ObjC::kNavLastRootDirectoryKey).AsString(), Home("/Skeinhub/"));
}

// Needs no launch, as the distance is computed from the two words alone. The lowest byte is red
// and the highest of the three is blue.
TEST(EditorColourDistance, WeighsTheChannelsOfTheEnginesColourWords)
{
    struct Case {
        uint32_t a, b;
        double expected;
    };
    // Black to white by parts: the mean red is 127, red gives 162308, green 4 * 255^2 = 260100 and
    // blue (640 * 255^2) >> 8 = 162562, together 584970. The reversed pair must give the same, and
    // each shift drops its fraction before the sum.
    const Case cases[] = {
        {0x123456, 0x123456, 0},
        {0x000000, 0xFFFFFF, std::sqrt(584970.0)},
        {0xFFFFFF, 0x000000, std::sqrt(584970.0)},
        // Red alone: m = 127, (639 * 255^2) >> 8 = 162308.
        {0x0000FF, 0x000000, std::sqrt(162308.0)},
        // Blue alone: (767 - 0) * 255^2 >> 8 = 194820.
        {0xFF0000, 0x000000, std::sqrt(194820.0)},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SharedData::ColourDistanceBetweenColour(c.a, c.b), c.expected) << std::hex << c.a << " " << c.b;
    EXPECT_NEAR(SharedData::ColourDistanceBetweenColour(0, 0xFFFFFF), 764.83, 0.01);
}

} // namespace

namespace {

// Shares the fixture but gives the bus tests a name of their own, so they can be picked or left
// out together.
class EditorBroadcastTest : public EditorSettingsTest {};

TEST_F(EditorBroadcastTest, ABroadcastOfInchesRedrawsTheWindowWhileUnusableValuesChangeNothing)
{
    using namespace std::chrono_literals;
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    auto wc = LaunchWithCopyOf(QOR_SAMPLE_DESIGN);
    ASSERT_NE(wc, nullptr);
    const auto& settings = wc->configureSettingsBase();
    // The test relies on this sharing: it watches the window's object and reads the suite values
    // through the shared one.
    ASSERT_EQ(settings, SharedData::Shared().configureSettingsObject()) << "one settings object for every window";
    Announcements told(settings);
    const auto background = settings->BackgroundColour();
    const Value realSize = settings->RealSize();
    auto& editor = SharedData::Shared().configureSettings();
    // Kept before the store is written, so the checks below compare with the real starting values
    // and do not assume the defaults.
    const Value minLength = editor.SuiteValue("minStitchLength"), tolerance = editor.SuiteValue("tolerance");

    // Good and bad values go out in one store. The inches must be applied even though the other
    // four entries are refused, so one bad entry may not stop the reading of the rest.
    StoreInSuite({{QORConfigureSettingsBase::kRealSizeKey, Value(int64_t(0))},
                  {"QorMinStitchLength", Value("x")},
                  {"QorTolerance", Value(std::numeric_limits<double>::quiet_NaN())},
                  // An archive of objects, not the plain colour record: not read.
                  {QORConfigureSettingsBase::kBackgroundColorKey, Value(std::vector<uint8_t>{0x62, 0x70, 0x6c, 0x69, 0x73, 0x74})},
                  {QORConfigureSettingsBase::kMillimetersKey, Value(int64_t(0))}});
    // Counted just before the post, so redraws from the launch cannot satisfy the check at the
    // end.
    const auto updates = wc->UpdateCount();
    ASSERT_TRUE(Foundation::PostDistributedNotification(QORConfigureSettingsBase::ChangeSignal(), ""));
    // The broadcast arrives through the main loop, so the test waits for the one property that can
    // change. Looking a key up with brackets adds it with a count of 0, which is harmless here
    // because the count has to reach 1 before the maps are compared.
    ASSERT_TRUE(Foundation::RunMainLoopUntil([&] { return told.heard["isMetric"] > 0; }, 10s));
    harness.RunUntilIdle();
    EXPECT_FALSE(settings->IsMetricAsBool());
    EXPECT_EQ(told.heard, (std::map<std::string, int>{{"isMetric", 1}, {"isMetricAsBool", 1}}));
    EXPECT_EQ(settings->RealSize(), realSize);
    EXPECT_EQ(editor.SuiteValue("minStitchLength"), minLength);
    EXPECT_EQ(editor.SuiteValue("tolerance"), tolerance);
    // Both must agree on having a colour before the components may be read; without one there is
    // nothing more to compare.
    ASSERT_EQ(settings->BackgroundColour().has_value(), background.has_value());
    if (background) {
        EXPECT_EQ(settings->BackgroundColour()->red, background->red);
        EXPECT_EQ(settings->BackgroundColour()->blue, background->blue);
    }
    EXPECT_GT(wc->UpdateCount(), updates) << "the window redraws in inches";
}

TEST_F(EditorBroadcastTest, AThousandBroadcastsOverTenThousandKeysApplyAChangeOnceAndRedrawTheWindow)
{
    using namespace std::chrono_literals;
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    auto wc = LaunchWithCopyOf(QOR_SAMPLE_DESIGN);
    ASSERT_NE(wc, nullptr);
    auto settings = SharedData::Shared().configureSettingsObject();
    ValueDictionary many;
    // Keys that belong to no property: they make the store large, yet must cause no announcement.
    for (int i = 0; i < 10000; ++i)
        many["QorUnknown" + std::to_string(i)] = Value(int64_t(i));
    // Only an export value: the window redraws for it too.
    many["QorMinStitchLength"] = Value(int64_t(6));
    StoreInSuite(many);
    Announcements told(settings);
    // Far more posts than changes: the store is written once, so a thousand broadcasts all speak
    // of the same single new value.
    constexpr int kPosts = 1000;
    int received = 0;
    // A separate observer counts the deliveries, since the settings object shows only changes and
    // not how many broadcasts reached it.
    const auto counter = Foundation::AddDistributedNotificationObserver(QORConfigureSettingsBase::ChangeSignal(),
                                                                       [&](const std::string&) { ++received; });
    ASSERT_NE(counter, 0u);
    const auto updates = wc->UpdateCount();
    for (int i = 0; i < kPosts; ++i)
        ASSERT_TRUE(Foundation::PostDistributedNotification(QORConfigureSettingsBase::ChangeSignal(), std::to_string(i)));
    const bool all = Foundation::RunMainLoopUntil([&] { return received == kPosts; }, 60s);
    // Removed before the check that may leave the test, because its callback writes to a local
    // variable of this function.
    Foundation::RemoveDistributedNotificationObserver(counter);
    ASSERT_TRUE(all) << received;
    // The burst is served by reads after it, not by one read each.
    ASSERT_TRUE(Foundation::RunMainLoopUntil([&] { return told.heard["minStitchLength"] > 0; }, 10s));
    harness.RunUntilIdle();
    // The default is 8, so the first reading finds 6 and announces it. Later readings find 6 again
    // and must stay silent, which keeps the count at 1.
    EXPECT_EQ(told.heard, (std::map<std::string, int>{{"minStitchLength", 1}}));
    EXPECT_EQ(settings->SuiteValue("minStitchLength"), Value(int64_t(6)));
    EXPECT_GT(wc->UpdateCount(), updates);
}

TEST_F(EditorBroadcastTest, ABroadcastOfANewBackgroundRedrawsTheWorkAreaInIt)
{
    using namespace std::chrono_literals;
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    auto wc = LaunchWithCopyOf(QOR_SAMPLE_DESIGN);
    ASSERT_NE(wc, nullptr);
    auto window = wc->GetWindow();
    auto view = wc->EditingView();
    // The hoop is needed as well, since the point that is sampled is measured from its edge.
    ASSERT_TRUE(window && view && wc->getHoop());
    // The flat mode: no fabric texture over the background.
    auto& settings = SharedData::Shared().configureSettings();
    settings.setViewMode(2);
    // The view mode is shared beyond this test, so it is put back even when an ASSERT leaves
    // early.
    struct Restore {
        ~Restore() { SharedData::Shared().configureSettings().setViewMode(kDefaultViewMode); }
    } restore;
    view->SetNeedsDisplay(true);
    harness.RunUntilIdle();
    // Inside the margin left of the hoop, at its middle height.
    const auto hoop = wc->getHoop()->hoopSize();
    // Design coordinates start at the hoop's centre, so half the width to the left is its edge and
    // 100 more is just outside it. The point goes from design to view to window, as the snapshot
    // shows the whole window.
    const Foundation::Point inWindow = view->ConvertPointToView(view->ViewPointForDesign({-hoop.width / 2 - 100, 0}), nullptr);
    const double height = window->ContentView()->Bounds().size.height;
    // Draws the window into a file and picks one pixel out of it. Every failure returns 0, whose
    // alpha is 0 as well, so it cannot match either of the opaque colours expected below.
    const auto pixel = [&](const std::string& name) -> uint32_t {
        const std::string png = Temp(name);
        if (!harness.WriteSnapshotPng(*window, png))
            return 0;
        const auto image = QorPlatform::Graphics::LoadPng(png);
        if (!image)
            return 0;
        // The picture may have more pixels than the window has points. With 1600 pixels for 800
        // points the scale is 2, and a point at x 30 is read at pixel 60.
        const double scale = double(image->width) / window->ContentView()->Bounds().size.width;
        // Window coordinates grow upwards and picture rows downwards, so y is turned over first:
        // at a height of 600 and a scale of 2, a point at y 200 lies in row 800.
        const int x = int(inWindow.x * scale), y = int((height - inWindow.y) * scale);
        if (x < 0 || y < 0 || x >= image->width || y >= image->height)
            return 0;
        return image->pixels[size_t(y) * size_t(image->width) + size_t(x)];
    };
    // Bytes R, G, B, A of the engine's picture words.
    const auto channels = [](uint32_t p) {
        return std::vector<int>{int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF), int(p >> 24)};
    };
    // A difference of up to 2 in a channel is let through, which leaves room for rounding on the
    // way through drawing and the PNG.
    const auto near = [](const std::vector<int>& a, const std::vector<int>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i] - b[i]) > 2)
                return false;
        return true;
    };
    // The starting colour is checked too, so a point that missed the background would be noticed
    // before the change and not mistaken for a failed redraw.
    const auto old = channels(pixel("before.png"));
    EXPECT_TRUE(near(old, {211, 233, 255, 255})) << old[0] << " " << old[1] << " " << old[2];

    int heard = 0;
    auto token = Foundation::Observe(wc->configureSettingsBase(), "backgroundColour", 0, [&](const auto&) { ++heard; });
    const QorPlatform::Graphics::Color green{0.2, 0.6, 0.3, 1.0};
    StoreInSuite({{QORConfigureSettingsBase::kBackgroundColorKey, Value(QorPlatform::Graphics::ArchiveColor(green))}});
    const auto updates = wc->UpdateCount();
    ASSERT_TRUE(Foundation::PostDistributedNotification(QORConfigureSettingsBase::ChangeSignal(), ""));
    ASSERT_TRUE(Foundation::RunMainLoopUntil([&] { return heard > 0; }, 10s));
    // The announcement comes before the drawing. The loop must run until idle, or the snapshot
    // could still show the old colour.
    harness.RunUntilIdle();
    EXPECT_GT(wc->UpdateCount(), updates);
    const auto now = channels(pixel("after.png"));
    // The stored components times 255: 0.2 gives 51, 0.6 gives 153 and 0.3 gives 76.5, expected
    // here as 77.
    EXPECT_TRUE(near(now, {51, 153, 77, 255})) << now[0] << " " << now[1] << " " << now[2];
}

} // namespace
