/*
 * Checks the stored list of hoop identifiers: its order, its result codes, and which file it lives
 * in. The functions under test take no database argument; they find the file through a mock
 * location if one is set, and otherwise through the settings. Both are shared state, so the
 * fixture sets up the path and clears both afterwards.
 */
#include "Databases/MyHoops.h"
#include "Databases/Sqlite3Scope.h"
#include "Fundamentals/tests/ResourceTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace QorSoftware::Data;
using Orders = std::vector<std::pair<std::string, double>>;

namespace {
struct MyHoopsTest : ::testing::Test {
    QorTest::ScratchFolder folder;
    void SetUp() override { QorTest::InstallSettings({{"UserThreadsDb", folder.wpath("user.sqlite")}}); }
    void TearDown() override
    {
        // The mock location overrides the settings, so one left behind would redirect the next
        // test.
        MyHoops_SetMockLocation(L"");
        QorTest::InstallSettings({});
    }
};
} // namespace

TEST_F(MyHoopsTest, KeepsItsOrderAcrossCallsAndReopening)
{
    EXPECT_TRUE(MyHoops_GetIds().empty());
    EXPECT_EQ(MyHoops_AddId("A"), kMyHoopsDone);
    EXPECT_EQ(MyHoops_AddId("B"), kMyHoopsDone);
    EXPECT_EQ(MyHoops_GetIdsOrders(), (Orders{{"A", 0.0}, {"B", 1.0}}));
    EXPECT_EQ(MyHoops_RemoveId("A"), kMyHoopsDone);
    EXPECT_EQ(MyHoops_AddId("C"), kMyHoopsDone);
    // A new entry takes the highest order plus one, not the number of entries: with only B at 1.0
    // left, a count would give C 1.0 as well and tie them.
    EXPECT_EQ(MyHoops_GetIdsOrders(), (Orders{{"B", 1.0}, {"C", 2.0}}));
    EXPECT_EQ(MyHoops_AddId("C"), kMyHoopsNothingToDo);
    EXPECT_EQ(MyHoops_RemoveId("A"), kMyHoopsNothingToDo);
    EXPECT_EQ(MyHoops_GetIds(), (std::vector<std::string>{"B", "C"}));

    // Equal orders fall back to the row id.
    {
        // The block ends this separate connection before the list is read again.
        Sqlite3Scope scope(folder.path("user.sqlite").c_str());
        ASSERT_TRUE(Execute(scope.Get(), "UPDATE MyHoops SET DisplayOrder = 5.0"));
    }
    EXPECT_EQ(MyHoops_GetIds(), (std::vector<std::string>{"B", "C"}));
}

TEST_F(MyHoopsTest, QuotesInIdentifiersAreData)
{
    // The last name would end a quoted literal and drop the table if it were pasted into the
    // statement. Three entries afterwards show that the table survived.
    for (const std::string id : {"it's", "say \"hi\"", "x'); DROP TABLE MyHoops; --"}) {
        EXPECT_EQ(MyHoops_AddId(id), kMyHoopsDone) << id;
        EXPECT_EQ(MyHoops_AddId(id), kMyHoopsNothingToDo) << id;
    }
    EXPECT_EQ(MyHoops_GetIds().size(), 3u);
    EXPECT_EQ(MyHoops_RemoveId("it's"), kMyHoopsDone);
    EXPECT_EQ(MyHoops_GetIds(), (std::vector<std::string>{"say \"hi\"", "x'); DROP TABLE MyHoops; --"}));
}

TEST_F(MyHoopsTest, MockLocationAndMissingDatabase)
{
    const std::wstring mock = folder.wpath("mock.sqlite");
    MyHoops_SetMockLocation(mock);
    EXPECT_TRUE(MyHoops_GetIds().empty());
    // Reading the list was enough to create the file.
    EXPECT_TRUE(std::filesystem::exists(folder.path("mock.sqlite")));
    EXPECT_EQ(MyHoops_AddId("M"), kMyHoopsDone);
    MyHoops_SetMockLocation(L"");
    EXPECT_TRUE(MyHoops_GetIds().empty()); // back to the user database

    QorTest::InstallSettings({});
    EXPECT_EQ(MyHoops_AddId("A"), kMyHoopsNoDatabase);
    EXPECT_EQ(MyHoops_RemoveId("A"), kMyHoopsNoDatabase);
    EXPECT_TRUE(MyHoops_GetIds().empty());
    EXPECT_TRUE(MyHoops_GetIdsOrders().empty());
    // A file that is not SQLite has no list.
    MyHoops_SetMockLocation(folder.wpath("bad.sqlite"));
    // No call has opened the mock path yet, so the first one to do so meets these bytes.
    folder.write("bad.sqlite", std::string(2048, 'z'));
    EXPECT_EQ(MyHoops_AddId("A"), kMyHoopsNoDatabase);
    EXPECT_TRUE(MyHoops_GetIds().empty());
}
