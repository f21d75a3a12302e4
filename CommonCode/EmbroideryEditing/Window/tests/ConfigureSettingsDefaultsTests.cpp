/*
 * Checks settings that are read from stored user defaults, with the application's own domain
 * looked at before the suite's and built-in values used when neither has a usable one. Each test
 * opens a Fixture first, which gives it a scoped configuration folder and puts the program-wide
 * settings object back afterwards. Values are then written through UserDefaults or the setters and
 * read back through the same live settings object, so changes must show without a reload. The last
 * tests load the export processing settings and follow how stored numbers are limited, cut or
 * replaced.
 */
#include "EmbroideryEditing/Window/ConfigureSettingsDefaults.h"

#include "Platform/Foundation/tests/ScopedConfigFolder.h"
#include "StitchFormatsExport/ExportSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace QorSoftware::EmbroideryEditing {
namespace {

using QorPlatform::Foundation::UserDefaults;
using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueArray;
using namespace ConfigureKeys;

constexpr const char* kAppDomain = "com.skeinhub.dirozarida1.embroidery.test";

// The order matters: the folder is set up before the current settings are fetched, and the
// destructor body puts those settings back before the folder member is destroyed. A test that
// installs its own settings therefore leaves nothing behind for the next one.
struct Fixture {
    QorTest::ScopedConfigFolder folder;
    std::shared_ptr<ConfigureSettings> old = ConfigureSettings::get();
    ~Fixture() { ConfigureSettings::set(old); }
};

TEST(ConfigureSettingsDefaults, WithoutStoredValuesGivesTheCoreDefaults)
{
    Fixture f;
    const auto settings = InstallConfigureSettings(kAppDomain);
    // Installing also makes the new object the program-wide one, which is the change the fixture
    // undoes.
    EXPECT_EQ(ConfigureSettings::get(), settings);
    EXPECT_TRUE(settings->isMetric());
    EXPECT_EQ(settings->importThread(), 0);
    EXPECT_FALSE(settings->removeOverlap());
    EXPECT_FALSE(settings->resizeNotRescale());
    EXPECT_EQ(settings->appliquePieceMarginSize(), 10);
    EXPECT_FALSE(settings->appliqueOverridePieceMargin());
    EXPECT_FALSE(settings->appliqueOverrideMatchPlacementLine());
}

TEST(ConfigureSettingsDefaults, ReadsTheSuiteDomainUnderTheApplicationsOwnValues)
{
    Fixture f;
    UserDefaults suite(kSuiteDefaultsDomain);
    ASSERT_TRUE(suite.SetObject(kMillimeters, Value(false)));
    ASSERT_TRUE(suite.SetObject(kThreadManufacturerForImport, Value(7)));
    ASSERT_TRUE(suite.SetObject(kRemoveOverlap, Value(true)));
    // Written out before the settings object is made, since that object reaches the suite domain
    // through defaults of its own.
    ASSERT_TRUE(suite.Synchronize());
    ConfigureSettingsDefaults settings(std::make_shared<UserDefaults>(kAppDomain));
    EXPECT_FALSE(settings.isMetric());
    EXPECT_EQ(settings.importThread(), 7);
    EXPECT_TRUE(settings.removeOverlap());
    // The setter stores in the application's domain, which then hides the suite's false. Both
    // values exist from here on.
    settings.setIsMetric(true);
    settings.setAppliquePieceMarginSize(25);
    settings.setResizeNotRescale(true);
    EXPECT_TRUE(settings.isMetric());
    EXPECT_EQ(settings.appliquePieceMarginSize(), 25);
    EXPECT_TRUE(settings.resizeNotRescale());
    EXPECT_FALSE(UserDefaults(kSuiteDefaultsDomain).BoolForKey(kMillimeters)); // the suite is only read
}

TEST(ConfigureSettingsDefaults, ValuesOfTheWrongKindReadAsDefaults)
{
    Fixture f;
    auto defaults = std::make_shared<UserDefaults>(kAppDomain);
    ConfigureSettingsDefaults settings(defaults);
    // A string, bytes, a list, a fraction and a number too large for 32 bits. None is usable as a
    // flag or a whole number, so even 1.5 must leave isMetric at true and the margin at 10 instead
    // of being rounded.
    const std::vector<Value> wrong{Value("yes"), Value(std::vector<uint8_t>{1}), Value(ValueArray{Value(1)}),
                                   Value(1.5), Value(1e12)};
    for (const Value& bad : wrong) {
        for (const char* key : {kMillimeters, kThreadManufacturerForImport, kRemoveOverlap, kResizeNotRescale,
                                kPieceMarginSize, kOverridePieceMargin, kOverrideMatchPlacementLine})
            ASSERT_TRUE(defaults->SetObject(key, bad)) << key;
        EXPECT_TRUE(settings.isMetric());
        EXPECT_EQ(settings.importThread(), 0);
        EXPECT_FALSE(settings.removeOverlap());
        EXPECT_FALSE(settings.resizeNotRescale());
        EXPECT_EQ(settings.appliquePieceMarginSize(), 10);
        EXPECT_FALSE(settings.appliqueOverridePieceMargin());
        EXPECT_FALSE(settings.appliqueOverrideMatchPlacementLine());
    }
    // Numbers stand for flags, as the preferences program may store them.
    ASSERT_TRUE(defaults->SetObject(kOverridePieceMargin, Value(1)));
    EXPECT_TRUE(settings.appliqueOverridePieceMargin());
}

TEST(ConfigureSettingsDefaults, ChangesThroughTheDefaultsReachTheListeners)
{
    Fixture f;
    auto defaults = std::make_shared<UserDefaults>(kAppDomain);
    ConfigureSettingsDefaults settings(defaults);
    std::vector<std::pair<EConfigureSettingsChangeType, int32_t>> seen;
    auto* notifier = ConfigureSettings::GetNotificationObject();
    // The observer captures locals by reference, so it has to be removed before the test returns.
    // It reads the margin during the call, which shows whether the notice came before or after the
    // store.
    const auto token = notifier->AddObserver([&](ConfigureSettings* from, EConfigureSettingsChangeType type) {
        EXPECT_EQ(from, &settings);
        seen.emplace_back(type, from->appliquePieceMarginSize());
    });
    settings.setAppliquePieceMarginSize(30);
    // Writing past the setter gives no notice beforehand, just the one after the change. The
    // setter gives both: 10 is still read in the first and 30 in the second. The unrelated key
    // gives none.
    defaults->SetObject(kPieceMarginSize, Value(40));
    defaults->SetObject("unrelated", Value(1));
    notifier->RemoveObserver(token);
    const std::vector<std::pair<EConfigureSettingsChangeType, int32_t>> expected{
        {ConfigureSettingsWillChange, 10}, {ConfigureSettingsDidChange, 30}, {ConfigureSettingsDidChange, 40}};
    EXPECT_EQ(seen, expected);
}

TEST(ConfigureSettingsDefaults, StoredMinimumStitchLengthLoadsAsAValidLength)
{
    Fixture f;
    auto defaults = std::make_shared<UserDefaults>(kAppDomain);
    ConfigureSettingsDefaults settings(defaults);
    // Whole numbers below 6 are raised to 6, so 3 and -4 both load as 6, while 7 is kept. A value
    // that is no 32-bit whole number counts as missing and gives the default 8: the string "12",
    // 5.5, and 2147483648, which is one past the largest.
    const std::pair<Value, int32_t> cases[] = {
        {Value(3), 6},  {Value(6), 6}, {Value(7), 7}, {Value(-4), 6}, {Value("12"), 8},
        {Value(2147483648.0), 8}, {Value(5.5), 8},
    };
    for (const auto& [stored, loaded] : cases) {
        defaults->SetObject("QorMinStitchLength", stored);
        Export::ProcessingSettings processing;
        settings.LoadExportProcessingSettings(processing);
        EXPECT_EQ(processing.optimizerOptions.minLength, loaded) << loaded;
    }
}

TEST(ConfigureSettingsDefaults, ExportProcessingSettingsFollowTheSuitePreferences)
{
    Fixture f;
    Export::ProcessingSettings untouched;
    untouched.combine = false;
    ConfigureSettings().LoadExportProcessingSettings(untouched);
    EXPECT_FALSE(untouched.combine); // the core has no preferences to load

    auto defaults = std::make_shared<UserDefaults>(kAppDomain);
    ConfigureSettingsDefaults settings(defaults);
    Export::ProcessingSettings empty;
    // Set against the default on purpose, so that finding it true afterwards proves the load wrote
    // it.
    empty.combine = false;
    empty.flipDesign = true;
    settings.LoadExportProcessingSettings(empty);
    EXPECT_TRUE(empty.combine && empty.removeOverlap && empty.colorSort && empty.optimizeStitchLength);
    EXPECT_EQ(empty.optimizerOptions.removalSensChoice, Export::ProcessingSettings::removalSens0);
    EXPECT_EQ(empty.optimizerOptions.minLength, 8);
    EXPECT_EQ(empty.splitOptions.intelligentTolerance, 1);
    EXPECT_TRUE(empty.flipDesign); // not a preference

    defaults->SetObject("QorCombine", Value("no")); // the wrong kind counts as missing
    defaults->SetObject("QorRemoveOverlap", Value(false));
    defaults->SetObject("QorStLengthSensitivity", Value(120));
    // Here a fraction is accepted and cut to 2, unlike the minimum stitch length, where 5.5 falls
    // back to the default.
    defaults->SetObject("QorTolerance", Value(2.5));
    defaults->SetObject("QorSplitMethod", Value(1));
    defaults->SetObject("QorCompensation", Value(9));
    defaults->SetObject("QorExportDecorationOption", Value(2));
    Export::ProcessingSettings stored;
    settings.LoadExportProcessingSettings(stored);
    EXPECT_TRUE(stored.combine);
    EXPECT_FALSE(stored.removeOverlap);
    EXPECT_EQ(stored.RemovalSensitivity(), 120);
    EXPECT_EQ(stored.splitOptions.intelligentTolerance, 2);
    EXPECT_EQ(stored.splitMethod, Export::ProcessingSettings::splitMethodStraightLine);
    EXPECT_EQ(stored.splitOptions.straightLineCompensation, Export::ProcessingSettings::SplitOptions::none);
    EXPECT_EQ(stored.decoration, Export::ProcessingSettings::removeAllDecorations);
}

} // namespace
} // namespace QorSoftware::EmbroideryEditing
