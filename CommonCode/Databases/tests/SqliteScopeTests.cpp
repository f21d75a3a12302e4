/*
 * Checks the connection wrapper, the cache that shares wrappers by path, the base class that opens
 * numbered databases, and the table lookup. The base class is driven through a small derived class
 * whose two hooks record what happens: opening a file first asks for its tables, and a newly
 * created table leads to the first-time initialisation. Most tests use real files in a scratch
 * folder, because sharing, reopening and failed opens depend on them.
 */
#include "Databases/Sqlite3DbBase.h"
#include "Databases/Sqlite3Scope.h"
#include "Fundamentals/tests/ResourceTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace QorSoftware::Data;

namespace {

// Makes one table; counts the first-time initialisations; can be told to fail.
class CountingDb : public CSqlite3DbBase {
public:
    int initialisations = 0;
    bool failTables = false;
    std::string seenName;

protected:
    bool TablesExistOrCreate(sqlite3* connection, bool& created) override
    {
        if (failTables)
            return false;
        // The table name is passed as a quoted SQL literal, quotes included.
        if (!TableExists(connection, "'Things'")) {
            if (!Execute(connection, "CREATE TABLE Things (ID INTEGER)"))
                return false;
            // Set only when the table was made just now. Finding it on a later open leaves the
            // flag alone, so the initialisation does not run again.
            created = true;
        }
        return true;
    }
    bool PerformFirstTimeInitialisation(std::uint32_t index, std::string name) override
    {
        ++initialisations;
        // The name is registered before this runs.
        seenName = m_nameByIndex.at(index) == name ? name : "";
        // OpenDb still succeeds, as the test below expects.
        return false; // not reported
    }
};

} // namespace

TEST(Sqlite3ScopeCache, SharesOneConnectionPerPathText)
{
    QorTest::ScratchFolder folder;
    const auto a = Sqlite3ScopeCache::Get(folder.wpath("a.sqlite"));
    const auto b = Sqlite3ScopeCache::Get(folder.wpath("a.sqlite"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->OpenResult(), SQLITE_OK);
    // The cache compares path text, not files: a doubled slash makes a second key and therefore a
    // second connection.
    const auto doubled = Sqlite3ScopeCache::Get(folder.root().wstring() + L"//a.sqlite");
    EXPECT_NE(doubled->Get(), a->Get());
}

TEST(Sqlite3ScopeCache, FailedOpenIsReturnedButNotKept)
{
    QorTest::ScratchFolder folder;
    const std::wstring path = folder.wpath("later/db.sqlite");
    const auto failed = Sqlite3ScopeCache::Get(path);
    EXPECT_NE(failed->OpenResult(), SQLITE_OK);
    // The first scope is still held here, so a new one cannot reuse its address and look equal by
    // chance.
    EXPECT_NE(Sqlite3ScopeCache::Get(path), failed);
    // Once the folder exists the file opens, and that scope is kept.
    folder.mkdir("later");
    const auto opened = Sqlite3ScopeCache::Get(path);
    EXPECT_EQ(opened->OpenResult(), SQLITE_OK);
    EXPECT_EQ(Sqlite3ScopeCache::Get(path), opened);
}

TEST(Sqlite3Scope, ReleaseHandsTheConnectionOver)
{
    QorTest::ScratchFolder folder;
    sqlite3* taken = nullptr;
    {
        Sqlite3Scope scope(folder.path("x.sqlite").c_str());
        ASSERT_EQ(scope.OpenResult(), SQLITE_OK);
        // After this the scope holds nothing, and its destructor leaves the connection open. The
        // caller owns it until the scope below adopts it.
        taken = scope.Release();
        EXPECT_EQ(scope.Get(), nullptr);
    }
    EXPECT_TRUE(Execute(taken, "CREATE TABLE T (A)")); // still open
    Sqlite3Scope adopted(taken);
    EXPECT_EQ(adopted.OpenResult(), SQLITE_OK);
    // The cast picks the constructor that takes a connection; a bare nullptr would fit the path
    // constructor as well.
    EXPECT_EQ(Sqlite3Scope(static_cast<sqlite3*>(nullptr)).OpenResult(), SQLITE_ERROR);
}

TEST(CSqlite3DbBase, FirstTimeInitialisationRunsOnceForANewFile)
{
    QorTest::ScratchFolder folder;
    const std::wstring path = folder.wpath("new.sqlite");
    {
        CountingDb db;
        EXPECT_TRUE(db.OpenDb(path.c_str(), "main"));
        EXPECT_EQ(db.initialisations, 1);
        EXPECT_EQ(db.seenName, "main");
        EXPECT_EQ(db.DatabaseCount(), 1u);
    }
    CountingDb again;
    EXPECT_TRUE(again.OpenDb(path.c_str(), "main"));
    EXPECT_EQ(again.initialisations, 0);

    CountingDb failing;
    failing.failTables = true;
    EXPECT_FALSE(failing.OpenDb(path.c_str(), "main"));
    // A failed table check registers nothing, so there is no index 0 to ask for.
    EXPECT_EQ(failing.DatabaseCount(), 0u);
    EXPECT_EQ(failing.Connection(0), nullptr);
    EXPECT_FALSE(again.OpenDb(folder.wpath("no/such/folder.sqlite").c_str(), "x"));
    // The failed second open leaves the first database registered.
    EXPECT_EQ(again.DatabaseCount(), 1u);
}

TEST(TableExists, AnswersOnlyForTables)
{
    Sqlite3Scope scope(":memory:");
    sqlite3* db = scope.Get();
    // A doubled quote inside a literal stands for one quote, so the table is named It's.
    ASSERT_TRUE(Execute(db, "CREATE TABLE 'It''s' (A)"));
    ASSERT_TRUE(Execute(db, "CREATE VIEW V AS SELECT 1"));
    ASSERT_TRUE(Execute(db, "CREATE INDEX I ON 'It''s' (A)"));
    EXPECT_TRUE(TableExists(db, "'It''s'"));
    // Views and indexes are listed in SQLite's schema table too, so the lookup has to check the
    // kind as well as the name.
    EXPECT_FALSE(TableExists(db, "'V'"));
    EXPECT_FALSE(TableExists(db, "'I'"));
    EXPECT_FALSE(TableExists(db, "'Missing'"));
    EXPECT_FALSE(TableExists(nullptr, "'It''s'"));
}
