/*
 * Checks the shared preferences object and its change notices. The first test clears the installed
 * object, lets get() make a default one, then installs another and expects it back. The second
 * watches a local object through the shared notifier and records the value visible at each notice,
 * which proves the order of notice and write.
 */
#include "EmbroideryEditing/ConfigureSettings.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace QorSoftware::EmbroideryEditing {
namespace {

// Puts the installed preferences back after a test.
struct KeepInstalled {
    std::shared_ptr<ConfigureSettings> old = ConfigureSettings::get();
    ~KeepInstalled() { ConfigureSettings::set(old); }
};

TEST(ConfigureSettings, GetWithoutSetMakesTheDefaultsOnceAndSetReplacesThem)
{
    // Must come before set(nullptr): it has to capture the installed object first, and its
    // destructor restores it on every exit from the test.
    KeepInstalled keep;
    ConfigureSettings::set(nullptr);
    const auto made = ConfigureSettings::get();
    EXPECT_TRUE(made->isMetric());
    EXPECT_EQ(made->appliquePieceMarginSize(), 10);
    EXPECT_EQ(made->importThread(), 0);
    EXPECT_FALSE(made->removeOverlap() || made->resizeNotRescale() || made->getLastIndividualMode() ||
                 made->appliqueOverridePieceMargin() || made->appliqueOverrideMatchPlacementLine());
    EXPECT_EQ(made->selectionMode(), ConfigureSettings::Replace);
    // Compares pointers, so a get() that built a fresh default object on each call would fail
    // here.
    EXPECT_EQ(ConfigureSettings::get(), made);
    const auto mine = std::make_shared<ConfigureSettings>();
    ConfigureSettings::set(mine);
    EXPECT_EQ(ConfigureSettings::get(), mine);
}

TEST(ConfigureSettings, SettersNotifyBeforeAndAfterEvenForAnEqualValue)
{
    ConfigureSettings settings;
    std::vector<std::pair<EConfigureSettingsChangeType, int32_t>> seen;
    auto* notifier = ConfigureSettings::GetNotificationObject();
    ASSERT_EQ(notifier, ConfigureSettings::GetNotificationObject());
    const auto token = notifier->AddObserver([&](ConfigureSettings* from, EConfigureSettingsChangeType type) {
        EXPECT_EQ(from, &settings);
        // Reading the mode inside the callback shows whether the new value is already stored when
        // the notice arrives.
        seen.emplace_back(type, from->selectionMode());
    });
    settings.setSelectionMode(ConfigureSettings::Remove);
    settings.setSelectionMode(ConfigureSettings::Remove);
    // The callback refers to locals of this test while the notifier is shared, so it must be
    // removed before they go out of scope.
    notifier->RemoveObserver(token);
    const std::vector<std::pair<EConfigureSettingsChangeType, int32_t>> expected{
        {ConfigureSettingsWillChange, 0}, {ConfigureSettingsDidChange, 2},
        {ConfigureSettingsWillChange, 2}, {ConfigureSettingsDidChange, 2}};
    EXPECT_EQ(seen, expected);
}

} // namespace
} // namespace QorSoftware::EmbroideryEditing
