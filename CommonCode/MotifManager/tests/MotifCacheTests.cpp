/*
 * Checks the motif cache from single lookups to sharing between threads, and then the mock list
 * that can serve motifs without a database. A test on the MotifDatabases fixture first writes its
 * rows, then publishes the paths with UsePaths, and only then constructs CMultiMotifCachedDb,
 * because construction already loads from the paths in the settings. Results are recognised by
 * their width, which Wave makes different for each motif. The settings are shared state that
 * TearDown empties again, while an installed mock list cannot be taken back and is therefore tried
 * in a child process.
 */
#include "MotifManager/MultiMotifCachedDb.h"
#include "MotifManager/tests/MotifDatabaseFixture.h"

#include "Databases/DefaultMotif.h"
#include "Fundamentals/Base64.h"
#include "Fundamentals/TextConversions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace MotifRun;
using MotifTest::MotifDatabases;
using MotifTest::Row;
using MotifTest::Width;

namespace {

// Distinct widths tell the motifs apart: a wave n long.
Row Wave(int id, int length, int category = 7, double order = 0)
{
    Row r;
    r.id = id;
    r.category = category;
    r.categoryName = "Cat" + std::to_string(category); // categories are found by name
    // Integer division may move the inner points but not the ends: length 50 gives x = 0, 12, 25,
    // 37, 50, so the width is still exactly 50.
    r.points = {{0, 0}, {length / 4, -10}, {length / 2, 0}, {3 * length / 4, 10}, {length, 0}};
    r.order = order;
    return r;
}

} // namespace

TEST_F(MotifDatabases, NumbersSelectSystemAndUserMotifs)
{
    // Motif 3 gets order 1 and motif 5 keeps order 0, so the default is motif 5 although its
    // number is higher.
    MotifTest::AddRows(systemPath(), "System", {Wave(5, 50), Wave(3, 30, 7, 1)});
    // The user motif reuses number 5 on purpose: user numbers are looked up with 10000 added, so 5
    // and 10005 must give different widths.
    MotifTest::AddRows(userPath(), "User", {Wave(5, 150)});
    UsePaths();
    CMultiMotifCachedDb db;
    EXPECT_EQ(db.GetStatus(), CMultiMotifCachedDb::Loaded);
    EXPECT_EQ(Width(db.GetMotifByID({true, 5}, false).get()), 50);
    EXPECT_EQ(Width(db.GetMotifByID({true, 10005}, false).get()), 150);
    EXPECT_EQ(Width(db.GetMotifByID({true, 3}, false).get()), 30);
    // Out of range, unknown or not a database motif: the default only when asked.
    for (const MotifIdentifier& id : {MotifIdentifier{true, 20000}, MotifIdentifier{true, 4},
                                      MotifIdentifier{true, -1}, MotifIdentifier{false, 5}}) {
        // {false, 5} carries a number that does exist, so it is the false flag alone that turns it
        // away.
        EXPECT_EQ(db.GetMotifByID(id, false), nullptr) << id.id;
        EXPECT_EQ(Width(db.GetMotifByID(id, true).get()), 50) << id.id; // the lowest DisplayOrder first
    }
    auto motif = db.MakeMotifByID({true, 10005}, false);
    ASSERT_NE(motif, nullptr);
    EXPECT_EQ(motif->defaultRunLength, 20);
    // The default size is separate from the drawn points: this motif is 150 wide in its points and
    // still reports 40 by 20.
    EXPECT_EQ(motif->defaultSize, (SizeI{40, 20}));
    EXPECT_EQ(db.GetSystemMotifs().size(), 2u);
}

TEST_F(MotifDatabases, UnusableRecordsGiveTheDefaultMotifWhenAsked)
{
    // Each bad row differs from a plain Wave in one field only, so each one is refused for its own
    // reason. The good motif is 20 wide and the others are built 60 wide, which shows that the
    // fallback was returned and not the row itself.
    Row zeroWidth = Wave(8, 60);
    zeroWidth.width = 0;
    Row inverted = Wave(9, 60);
    inverted.minHeight = 600;
    Row otherType = Wave(10, 60);
    otherType.dataType = 1;
    Row noPoints = Wave(11, 60);
    noPoints.points.clear();
    MotifTest::AddRows(systemPath(), "System", {Wave(1, 20), zeroWidth, inverted, otherType, noPoints});
    UsePaths(true, false);
    CMultiMotifCachedDb db;
    for (int id : {8, 9, 10, 11}) {
        EXPECT_EQ(db.GetMotifByID({true, id}, false), nullptr) << id;
        EXPECT_EQ(Width(db.GetMotifByID({true, id}, true).get()), 20) << id;
    }
}

TEST_F(MotifDatabases, MissingDatabasesAreSkipped)
{
    MotifTest::AddRows(systemPath(), "System", {Wave(2, 20)});
    UsePaths(true, false); // no user path
    CMultiMotifCachedDb systemOnly;
    EXPECT_EQ(systemOnly.GetStatus(), CMultiMotifCachedDb::Loaded);
    EXPECT_NE(systemOnly.GetMotifByID({true, 2}, false), nullptr);
    // 10000 is user motif 0, which AddRows puts into a user database. Null here shows that no user
    // records came from anywhere else.
    EXPECT_EQ(systemOnly.GetMotifByID({true, 10000}, false), nullptr);

    // Neither: nothing loaded, the records in memory stay.
    QorTest::InstallSettings({{"SystemMotifsDb", folder.wpath("none.sqlite")}});
    systemOnly.ForceRefresh();
    // The status describes the latest load, not the contents: after NothingLoaded a lookup can
    // still succeed from the earlier records.
    EXPECT_EQ(systemOnly.GetStatus(), CMultiMotifCachedDb::NothingLoaded);
    EXPECT_NE(systemOnly.GetMotifByID({true, 2}, false), nullptr);
    CMultiMotifCachedDb none;
    EXPECT_EQ(none.GetStatus(), CMultiMotifCachedDb::NothingLoaded);
    // Asking for the default is no guarantee of a result. With no records at all there is nothing
    // to fall back on, so callers have to test for null.
    EXPECT_EQ(none.GetMotifByID({true, 2}, true), nullptr);
    EXPECT_EQ(none.GetDefaultPattern(), nullptr);

    // A file that is no database reads as none.
    folder.write("user.sqlite", std::string(4096, 'x'));
    UsePaths(true, true);
    CMultiMotifCachedDb withBadUser;
    // One readable database is enough for Loaded.
    EXPECT_EQ(withBadUser.GetStatus(), CMultiMotifCachedDb::Loaded);
    EXPECT_NE(withBadUser.GetMotifByID({true, 2}, false), nullptr);
}

TEST_F(MotifDatabases, ANewModificationSecondReloadsBothDatabases)
{
    MotifTest::AddRows(systemPath(), "System", {Wave(1, 20)});
    // An empty row list still creates the file, which must exist before its modification time can
    // be set.
    MotifTest::AddRows(userPath(), "User", {});
    const std::string user = folder.path("user.sqlite");
    MotifTest::SetModificationSecond(user, 1000000);
    UsePaths();
    CMultiMotifCachedDb db;
    // Writing moves the file's modification time, so the old second is put back before the next
    // lookup to hide the change.
    MotifTest::AddRows(userPath(), "User", {Wave(4, 44)});
    // Changed within the same second as the last check: not noticed.
    MotifTest::SetModificationSecond(user, 1000000);
    EXPECT_EQ(db.GetMotifByID({true, 10004}, false), nullptr);
    // One second later is enough, and the lookup notices it by itself: no refresh is called in
    // between.
    MotifTest::SetModificationSecond(user, 1000001);
    EXPECT_EQ(Width(db.GetMotifByID({true, 10004}, false).get()), 44);
    // ForceRefresh reloads whatever the times say.
    MotifTest::AddRows(userPath(), "User", {Wave(6, 66)});
    MotifTest::SetModificationSecond(user, 1000001);
    EXPECT_EQ(db.GetMotifByID({true, 10006}, false), nullptr);
    db.ForceRefresh();
    EXPECT_EQ(Width(db.GetMotifByID({true, 10006}, false).get()), 66);
}

TEST_F(MotifDatabases, CategoriesListsAndPositions)
{
    MotifTest::AddRows(systemPath(), "System",
                       {Wave(1, 20, 7, 1), Wave(2, 20, 1200, 2), Wave(3, 20, 7, 3), Wave(4, 20, 7, 4)});
    MotifTest::AddRows(userPath(), "User", {Wave(1, 20, 7, 1), Wave(2, 20, 7, 2)});
    UsePaths();
    CMultiMotifCachedDb db;
    const CMultiMotifCachedDb::MotifCategory* categories = nullptr;
    // Category 7 occurs in both databases and counts twice, once for each source, which makes four
    // entries with 1200 and 5000.
    ASSERT_EQ(db.GetMotifCategories(&categories), 4);
    EXPECT_EQ(categories[0].source, 0);
    EXPECT_EQ(categories[0].categoryId, 7);
    EXPECT_EQ(categories[1].categoryId, 1200);
    EXPECT_EQ(categories[2].source, 1);
    EXPECT_EQ(categories[2].categoryId, 5000); // the user database's own default motif
    EXPECT_EQ(categories[2].name, "My Motifs");
    EXPECT_EQ(categories[3].categoryId, 7);

    const int* numbers = nullptr;
    ASSERT_EQ(db.GetMotifsForCategory(&numbers, 7), 5);
    // Unlike the category list, this one merges both sources: user motifs first with 10000 added,
    // then the system motifs in display order. System motif 2 is absent because it belongs to
    // category 1200.
    EXPECT_EQ(std::vector<int>(numbers, numbers + 5), (std::vector<int>{10001, 10002, 1, 3, 4}));
    EXPECT_EQ(db.GetMotifsForCategory(&numbers, 99), 0);
    // The pointer still held the previous list, so an unknown category has to reset it.
    EXPECT_EQ(numbers, nullptr);

    Record record;
    unsigned position = 0;
    ASSERT_TRUE(db.GetMotifStatsByID(4, record, position));
    // Positions start at 1 and stay within one database: motif 4 is fifth in the merged list above
    // but third here.
    EXPECT_EQ(position, 3u); // third of category 7 in the system database
    EXPECT_EQ(record.RunMotifID, 4);
    ASSERT_TRUE(db.GetMotifStatsByID(10002, record, position));
    EXPECT_EQ(position, 2u);
    EXPECT_FALSE(db.GetMotifStatsByID(55, record, position));

    // 9 is none of the expected groups, so a call that left the variable alone would be noticed.
    unsigned group = 9;
    std::wstring name;
    ASSERT_TRUE(db.GetMotifExtraInfo(2, group, name, position));
    EXPECT_EQ(group, 2u);
    EXPECT_EQ(name, L"Cat1200");
    EXPECT_TRUE(db.GetMotifExtraInfo(10001, group, name, position));
    EXPECT_EQ(group, 0u);
    EXPECT_FALSE(db.GetMotifExtraInfo(30000, group, name, position));
    const std::pair<int64_t, unsigned> groups[] = {{480, 0}, {500, 1}, {999, 1}, {1200, 2}, {5000, 3}};
    for (const auto& [id, g] : groups)
        EXPECT_EQ(CMultiMotifCachedDb::GroupOfCategory(id), g) << id;
}

TEST_F(MotifDatabases, TheShippedSystemDatabaseGivesItsDefaultMotif)
{
    QorTest::InstallSettings({{"SystemMotifsDb", QorSoftware::makeWString(QOR_SYSTEM_DATA_DIR "/system_mtf.sqlite")}});
    CMultiMotifCachedDb db;
    ASSERT_EQ(db.GetStatus(), CMultiMotifCachedDb::Loaded);
    auto motif = db.GetDefaultPattern();
    ASSERT_NE(motif, nullptr);
    EXPECT_EQ(motif->defaultSize, (SizeI{QorSoftware::Data::kDefaultMotifWidth, QorSoftware::Data::kDefaultMotifHeight}));
    // The static cast relies on the default motif being a point motif; the null check above must
    // come first.
    EXPECT_EQ(static_cast<CPointRunMotif&>(*motif).pointCount, QorSoftware::Data::kDefaultMotifPointCount);
    EXPECT_NE(db.GetMotifByID({true, 12345}, true), nullptr);
}

TEST_F(MotifDatabases, TheProcessWideCacheIsReachedUnderItsRecursiveLock)
{
    MotifTest::AddRows(systemPath(), "System", {Wave(1, 20)});
    UsePaths(true, false);
    // The optional lets the lock be released before the end of the scope, which the join below
    // depends on.
    std::optional<CMultiMotifDbLock> outer(std::in_place);
    // The shared cache may already hold records loaded under other settings, so it is reloaded
    // from the paths just installed.
    outer->get()->ForceRefresh();
    {
        CMultiMotifDbLock inner; // the same thread may lock again
        EXPECT_EQ(inner.get(), outer->get());
        EXPECT_EQ(Width(inner.get()->GetMotifByID({true, 1}, false).get()), 20);
    }
    // Another thread waits for the lock.
    std::atomic<bool> done{false};
    std::thread other([&] {
        CMultiMotifDbLock lock;
        done = true;
    });
    // The pause gives the other thread time to reach the lock. A slow start cannot make the next
    // check fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(done);
    // The release must come before the join, or both threads would wait for each other for ever.
    outer.reset();
    other.join();
    EXPECT_TRUE(done);
}

namespace {

MotifMockData Mock(const std::string& id, const std::vector<PointI>& points)
{
    const auto bytes = MotifTest::Stored(points);
    // The values are filled in by position and are all text, with the points as Base64 of their
    // stored bytes.
    return {id, "7", "40", "20", "1", "500", "1", "500", "20", "0",
            QorSoftware::Data::base64_encode(bytes.data(), uint32_t(bytes.size())), "1"};
}

} // namespace

// The installed source lasts for the process: checked in a child process of its own.
TEST(MotifMock, TheFirstInstalledListServesTheWholeProcess)
{
    // A fresh process, not a fork: forking beside the sanitizers' threads may hang.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Test failures recorded in the child would not reach the parent, so the checks are gathered
    // in ok and reported through the exit code.
    EXPECT_EXIT(
        {
            bool ok = true;
            auto check = [&](bool b) { ok = ok && b; };
            check(!GetTheMockMotifGetter().function);
            // The first list is installed as it is, a number that is not a number with it.
            InstallMock({Mock("12", {{0, 0}, {12, 0}}), Mock("40", {{0, 0}, {40, 0}}), Mock("twelve", {{0, 0}, {5, 0}})});
            InstallMock({Mock("99", {{0, 0}, {99, 0}})}); // ignored
            check(bool(GetTheMockMotifGetter().function));
            CSimpleGetMotif source;
            check(Width(source.GetMotifByID({true, 40}, false).get()) == 40);
            check(Width(source.GetMotifByID({false, 40}, true).get()) == 12);
            check(source.GetMotifByID({false, 40}, false) == nullptr);
            // A lookup that walks past the bad number fails there.
            bool threw = false;
            try {
                // Motif 40 was found before "twelve" had to be converted. 99 matches neither 12
                // nor 40, so the search reaches the bad entry, and asking for the default does not
                // prevent the exception.
                source.GetMotifByID({true, 99}, true);
            } catch (const std::invalid_argument&) {
                threw = true;
            }
            check(threw);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
