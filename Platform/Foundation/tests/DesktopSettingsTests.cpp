// The desktop's colour scheme read from a fake settings portal on the test bus.
#include "Platform/Foundation/DesktopSettings.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/TestSessionBus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace QorPlatform::Foundation;
using namespace std::chrono_literals;

namespace {

// Skips the tests when the shared test bus is not running, so a machine without dbus-daemon
// reports no failures.
class DesktopSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestSessionBus::Shared().IsRunning())
            GTEST_SKIP() << "dbus-daemon could not be started";
    }
};

// No fake portal is created here, so the read has nobody to answer it.
TEST_F(DesktopSettings, NoPortalIsNoAnswer) { EXPECT_FALSE(ReadDesktopColorScheme().has_value()); }

TEST_F(DesktopSettings, TheSchemeIsReadFromNewAndOlderPortals)
{
    struct Case {
        std::uint32_t scheme;
        bool readOne;
        ColorSchemePreference want;
    };
    // The flag chooses whether the portal offers ReadOne or just the older Read. The unknown value
    // 7 must still give an answer, None, as 0 does, and not an empty result.
    const Case cases[] = {
        {1, true, ColorSchemePreference::Dark},  {2, true, ColorSchemePreference::Light},  {0, true, ColorSchemePreference::None},
        {1, false, ColorSchemePreference::Dark}, {2, false, ColorSchemePreference::Light}, {7, true, ColorSchemePreference::None},
    };
    for (const Case& c : cases) {
        // Lives for one round, so the next portal starts after this one is gone.
        FakeSettingsPortal portal(c.scheme, c.readOne);
        ASSERT_TRUE(portal.IsServing());
        const auto got = ReadDesktopColorScheme();
        ASSERT_TRUE(got.has_value()) << c.scheme << (c.readOne ? " ReadOne" : " Read");
        EXPECT_EQ(*got, c.want) << c.scheme << (c.readOne ? " ReadOne" : " Read");
    }
}

TEST_F(DesktopSettings, ChangesReachObserversOnTheMainThread)
{
    // Starts at 2, so the first change, to 1, is a real one.
    FakeSettingsPortal portal(2);
    ASSERT_TRUE(portal.IsServing());
    std::vector<ColorSchemePreference> seen;
    const auto id = ObserveDesktopColorScheme([&](ColorSchemePreference p) {
        EXPECT_TRUE(IsMainThread());
        seen.push_back(p);
    });
    ASSERT_NE(id, 0u);
    RunMainLoopOnce(10ms); // the match is in place
    portal.SetColorScheme(1);
    // Waiting for each change before making the next keeps the two from being merged and fixes
    // their order.
    EXPECT_TRUE(RunMainLoopUntil([&] { return seen.size() == 1; }, 5s));
    portal.SetColorScheme(2);
    EXPECT_TRUE(RunMainLoopUntil([&] { return seen.size() == 2; }, 5s));
    EXPECT_EQ(seen, (std::vector<ColorSchemePreference>{ColorSchemePreference::Dark, ColorSchemePreference::Light}));
    RemoveDesktopColorSchemeObserver(id);
    portal.SetColorScheme(1);
    // Reading the new value back shows that the portal has taken the change, so the pumping below
    // would deliver a notification if the observer were still registered.
    EXPECT_EQ(ReadDesktopColorScheme(), ColorSchemePreference::Dark); // the change went out
    RunMainLoopOnce(50ms);
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
