// The editor's own preferences in its defaults (registered values, read and written on
// every access, stored values of the wrong kind), the start folder of the open and save
// panels, and the colour distance.
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Platform/AppKit/Application.h"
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

class EditorSettingsTest : public Studio::Testing::EditorTest {
protected:
    Foundation::UserDefaults& Defaults() { return *AppKit::Application::Shared()->Defaults(); }
};

TEST_F(EditorSettingsTest, TheEditorsValuesStartAtTheirRegisteredDefaultsAndAreReadAndWrittenOnEveryAccess)
{
    Launch({});
    ConfigureSettings settings;
    EXPECT_EQ(settings.gridSize(), 100);
    EXPECT_TRUE(settings.removeOverlapForMerge());
    EXPECT_FALSE(settings.resizeNotRescale());
    EXPECT_EQ(settings.appliquePieceMarginSize(), 10);
    EXPECT_FALSE(settings.appliqueOverridePieceMargin());
    EXPECT_FALSE(settings.appliqueOverrideMatchPlacementLine());
    EXPECT_EQ(Defaults().ObjectForKey(kGridSizeKey).AsInteger(), 100) << "registered";
    EXPECT_EQ(Defaults().ObjectForKey(kViewModeKey).AsInteger(), kDefaultViewMode);

    settings.setGridSize(250);
    settings.setRemoveOverlapForMerge(false);
    settings.setResizeNotRescale(true);
    settings.setAppliquePieceMarginSize(35);
    settings.setAppliqueOverridePieceMargin(true);
    settings.setAppliqueOverrideMatchPlacementLine(true);
    EXPECT_EQ(Defaults().ObjectForKey(kGridSizeKey).AsInteger(), 250);
    EXPECT_FALSE(Defaults().ObjectForKey(kRemoveOverlapForMergeKey).AsBool());
    EXPECT_TRUE(Defaults().ObjectForKey(kResizeNotRescaleKey).AsBool());
    EXPECT_EQ(Defaults().ObjectForKey(kPieceMarginSizeKey).AsInteger(), 35);
    EXPECT_TRUE(Defaults().ObjectForKey(kOverridePieceMarginKey).AsBool());
    EXPECT_TRUE(Defaults().ObjectForKey(kOverrideMatchPlacementLineKey).AsBool());
    // Written elsewhere: the next read sees it.
    Defaults().SetObject(kGridSizeKey, Value(int64_t(40)));
    Defaults().SetObject(kPieceMarginSizeKey, Value(int64_t(0)));
    EXPECT_EQ(settings.gridSize(), 40);
    EXPECT_EQ(settings.appliquePieceMarginSize(), 0);
    // Out of range: refused, the stored value stays.
    settings.setGridSize(0);
    settings.setAppliquePieceMarginSize(-5);
    EXPECT_EQ(settings.gridSize(), 40);
    EXPECT_EQ(settings.appliquePieceMarginSize(), 0);
}

TEST_F(EditorSettingsTest, StoredValuesOfTheWrongKindReadAsTheirDefaults)
{
    Launch({});
    struct Case {
        const char* key;
        Value stored;
        std::function<int64_t(ConfigureSettings&)> read;
        int64_t expected;
    };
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
        ConfigureSettings settings;
        EXPECT_EQ(c.read(settings), c.expected) << c.key;
        Defaults().RemoveValue(c.key);
    }
}

TEST_F(EditorSettingsTest, TheOpenAndSavePanelsStartInTheSkeinhubFolderUnlessOneWasChosen)
{
    Launch({});
    EXPECT_EQ(Defaults().ObjectForKey(ObjC::kNavLastRootDirectoryKey).AsString(), Home("/Skeinhub/"));
}

TEST(EditorColourDistance, WeighsTheChannelsOfTheEnginesColourWords)
{
    struct Case {
        uint32_t a, b;
        double expected;
    };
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

class EditorBroadcastTest : public EditorSettingsTest {
protected:
    static void StoreInSuite(const ValueDictionary& values)
    {
        Foundation::UserDefaults suite(QORConfigureSettingsBase::kSuiteName);
        for (const auto& [key, value] : values)
            suite.SetObject(key, value);
        ASSERT_TRUE(suite.Synchronize());
    }
};

TEST_F(EditorBroadcastTest, ABroadcastOfInchesRedrawsTheWindowWhileUnusableValuesChangeNothing)
{
    using namespace std::chrono_literals;
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    auto wc = LaunchWithCopyOf(QOR_SAMPLE_DESIGN);
    ASSERT_NE(wc, nullptr);
    const auto& settings = wc->configureSettingsBase();
    std::map<std::string, int> heard;
    std::vector<Foundation::ObservationToken> tokens;
    for (const char* key : {"backgroundColour", "gridColour", "realSize", "textureName", "isMetric", "isMetricAsBool"})
        tokens.push_back(Foundation::Observe(settings, key, 0, [&heard, key](const auto&) { ++heard[key]; }));
    const auto background = settings->BackgroundColour();
    const Value realSize = settings->RealSize();

    StoreInSuite({{QORConfigureSettingsBase::kRealSizeKey, Value(int64_t(0))},
                  {QORConfigureSettingsBase::kBackgroundColorKey, Value(std::vector<uint8_t>{0x62, 0x70, 0x6c, 0x69, 0x73, 0x74})},
                  {QORConfigureSettingsBase::kMillimetersKey, Value(int64_t(0))}});
    const auto updates = wc->UpdateCount();
    ASSERT_TRUE(Foundation::PostDistributedNotification(QORConfigureSettingsBase::ChangeSignal(), ""));
    ASSERT_TRUE(Foundation::RunMainLoopUntil([&] { return heard["isMetric"] > 0; }, 10s));
    harness.RunUntilIdle();
    EXPECT_FALSE(settings->IsMetricAsBool());
    EXPECT_EQ(heard["isMetric"], 1);
    EXPECT_EQ(heard["isMetricAsBool"], 1);
    EXPECT_EQ(heard["realSize"], 0);
    EXPECT_EQ(heard["backgroundColour"], 0);
    EXPECT_EQ(settings->RealSize(), realSize);
    ASSERT_EQ(settings->BackgroundColour().has_value(), background.has_value());
    if (background) {
        EXPECT_EQ(settings->BackgroundColour()->red, background->red);
        EXPECT_EQ(settings->BackgroundColour()->blue, background->blue);
    }
    EXPECT_GT(wc->UpdateCount(), updates) << "the window redraws in inches";
}

} // namespace
