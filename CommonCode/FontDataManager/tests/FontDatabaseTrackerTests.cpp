#include "FontFixtures.h"

#include "FontDataManager/FontDatabaseTracker.h"
#include "Fundamentals/FileSystem.h"

#include <gtest/gtest.h>

#include <thread>

using namespace FontFixtures;
using QorSoftware::CFontDatabaseTracker;
using QorSoftware::EFontValidity;
using QorSoftware::theFontDbTracker;
using QorSoftware::FontDataManager::TryOpenUnencryptedFontDatabase;

namespace {
std::wstring W(const std::filesystem::path& p) { return QorSoftware::Utf8PathToWide(p.string()); }

EFontValidity MarkOf(CFontDatabaseTracker& tracker, const std::shared_ptr<CFontDatabase>& db)
{
    std::lock_guard<std::mutex> lock(tracker.mutex);
    return tracker.entries.at(db);
}
} // namespace

TEST(FontTracking, PlainOpeningGivesAReadOnlyFontOrNothing)
{
    TempFolder folder;
    const auto good = MakeFont({{65, 1}});
    auto badMap = good;
    PutLe32(badMap, 300, uint32_t(good.size()) + 1);
    WriteFile(folder.File("good.efnt"), good);
    WriteFile(folder.File("text.efnt"), {'h', 'e', 'l', 'l', 'o'});
    WriteFile(folder.File("badmap.efnt"), badMap);
    for (bool longLived : {false, true}) {
        auto db = TryOpenUnencryptedFontDatabase(W(folder.File("good.efnt")), longLived);
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(db->GetStorage()->readOnly);
        EXPECT_TRUE(db->IsLetterAvailable(65));
        for (const char* bad : {"missing.efnt", "text.efnt", "badmap.efnt"})
            EXPECT_EQ(TryOpenUnencryptedFontDatabase(W(folder.File(bad)), longLived), nullptr) << bad;
    }
}

TEST(FontTracking, TrackerIsSharedWhileHeldAndFreshAfterwards)
{
    auto first = theFontDbTracker(nullptr);
    EXPECT_EQ(theFontDbTracker(nullptr), first);
    std::weak_ptr<CFontDatabaseTracker> watch = first;
    auto db = std::make_shared<CFontDatabase>();
    first->Add(db);
    first.reset();
    EXPECT_TRUE(watch.expired());
    auto second = theFontDbTracker(nullptr);
    std::lock_guard<std::mutex> lock(second->mutex);
    EXPECT_TRUE(second->entries.empty());
}

TEST(FontTracking, AddingKeepsTheFirstMarkAndDropsGoneFonts)
{
    CFontDatabaseTracker tracker(nullptr);
    auto a = std::make_shared<CFontDatabase>();
    tracker.Add(a);
    {
        std::lock_guard<std::mutex> lock(tracker.mutex);
        tracker.entries.at(a) = EFontValidity::Invalid;
    }
    tracker.Add(a);
    EXPECT_EQ(MarkOf(tracker, a), EFontValidity::Invalid);
    auto b = std::make_shared<CFontDatabase>();
    tracker.Add(b);
    b.reset();
    {
        std::lock_guard<std::mutex> lock(tracker.mutex);
        EXPECT_EQ(tracker.entries.size(), 2u); // the gone font stays until the next addition
    }
    tracker.Add(std::make_shared<CFontDatabase>()); // gone at once too, but entered
    std::lock_guard<std::mutex> lock(tracker.mutex);
    EXPECT_EQ(tracker.entries.size(), 2u);
}

TEST(FontTracking, NotificationMarksEveryFontInvalidUntilTheTrackerGoes)
{
    CFontDatabaseTracker::Centre centre;
    auto a = std::make_shared<CFontDatabase>(), b = std::make_shared<CFontDatabase>();
    {
        CFontDatabaseTracker tracker(&centre);
        EXPECT_EQ(centre.ObserverCount(), 1u);
        tracker.Add(a);
        tracker.Add(b);
        centre.Notify();
        EXPECT_EQ(MarkOf(tracker, a), EFontValidity::Invalid);
        EXPECT_EQ(MarkOf(tracker, b), EFontValidity::Invalid);
    }
    EXPECT_EQ(centre.ObserverCount(), 0u);
    centre.Notify(); // nothing left to call
}

TEST(FontTracking, TrackerIsReachedFromSeveralThreads)
{
    auto held = theFontDbTracker(nullptr);
    std::vector<std::thread> threads;
    std::vector<std::shared_ptr<CFontDatabaseTracker>> seen(4);
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&seen, i] {
            seen[i] = theFontDbTracker(nullptr);
            seen[i]->Add(std::make_shared<CFontDatabase>());
        });
    for (auto& t : threads)
        t.join();
    for (const auto& t : seen)
        EXPECT_EQ(t, held);
}
