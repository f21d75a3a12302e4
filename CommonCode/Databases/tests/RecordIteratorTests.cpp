/*
 * Checks the iterators that read motifs, threads and user fills out of SQLite files. An iterator
 * builds its statement from optional filters, binds the filter values, and is then walked with
 * First, IsDone, CurrentItem and Next. The factory functions take their paths from the settings,
 * so the tests fill the files and install the settings before asking for an iterator. Motif and
 * thread factories chain the system database and the user database, and each record carries the
 * number of its source: 0 for system, 1 for user. Unreadable databases contribute no rows.
 */
#include "Databases/MotifDatabase.h"
#include "Databases/Sqlite3Scope.h"
#include "Databases/SqliteIterators/MotifIterator.h"
#include "Databases/SqliteIterators/ThreadDataIterator.h"
#include "Databases/SqliteIterators/UserFillsIterator.h"
#include "Databases/StoredTextForm.h"
#include "Fundamentals/tests/ResourceTestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QorSoftware::Data;

namespace {

// Copies the records out, so the result stays usable after the iterator is gone. Callers can pass
// a dereferenced factory result directly, because that temporary lives until the end of the full
// statement.
template <class T>
std::vector<T> All(IRecordIterator<T>& it)
{
    std::vector<T> out;
    for (it.First(); !it.IsDone(); it.Next())
        out.push_back(it.CurrentItem());
    return out;
}

// The thread tables as the thread-colour database makes them.
void MakeThreadTables(sqlite3* db)
{
    ASSERT_TRUE(Execute(db, "CREATE TABLE IF NOT EXISTS Cdb_Manufacturers    ('ManufacturerID' INTEGER PRIMARY KEY, "
                            "    'ManufacturerName' TEXT,     'ManufacturerCollectionID' INTEGER NOT NULL) "));
    ASSERT_TRUE(Execute(db, "CREATE TABLE IF NOT EXISTS Cdb_ThreadData     ('ManufacturerID' INTEGER NOT NULL, "
                            "'SerialNumber' TEXT,      'ThreadName' TEXT, 'MaterialType' INTEGER, 'ThreadWeight' "
                            "INTEGER, 'NumberColours' INTEGER,      'ColourID' INTEGER, 'InsertionID' INTEGER PRIMARY "
                            "KEY NOT NULL,      'VariegationData' TEXT, 'DisplayOrder' INTEGER, 'UUID' TEXT NOT NULL, "
                            "'SysUUID' TEXT,      'NeedleType' INTEGER NOT NULL DEFAULT 0)"));
}

// The insertion id is the primary key, so it must be unique within a file. Serial number and
// colour are derived from it: insertion 1 gives "S1" and 0x00112234. The variegation data is left
// NULL on purpose for the reading test.
void AddThread(sqlite3* db, int manufacturer, const std::string& name, int insertion, int order)
{
    ASSERT_TRUE(Execute(db,
                        "INSERT INTO Cdb_ThreadData (ManufacturerID, SerialNumber, ThreadName, MaterialType, "
                        "ThreadWeight, NumberColours, ColourID, InsertionID, VariegationData, DisplayOrder, UUID) "
                        "VALUES (?, ?, ?, 8, 40, 1, ?, ?, NULL, ?, 'u')",
                        {std::int64_t(manufacturer), "S" + std::to_string(insertion), name,
                         std::int64_t(0x00112233 + insertion), std::int64_t(insertion), std::int64_t(order)}));
}

// Unlike a fixture that installs settings in SetUp, this one leaves it to each test, since the
// keys differ. TearDown clears whatever was installed.
struct IteratorTest : ::testing::Test {
    QorTest::ScratchFolder folder;
    std::wstring system = folder.wpath("system.sqlite");
    std::wstring user = folder.wpath("user.sqlite");
    void TearDown() override { QorTest::InstallSettings({}); }
};

} // namespace

TEST(MotifIterator, StatementTextWithAndWithoutConditions)
{
    const std::string plain =
        "SELECT MotifData.RunMotifID, MotifData.CategoryID, MotifCategories.CategoryString, MotifData.DefaultWidth, "
        "MotifData.DefaultHeight, MotifData.MinWidth, MotifData.MaxWidth, MotifData.MinHeight, MotifData.MaxHeight, "
        "MotifData.DefaultRunLength, MotifData.DataType, MotifData.DataArray, MotifData.DisplayOrder \nFROM "
        "MotifCategories \n  INNER JOIN MotifData ON MotifCategories.CategoryID = MotifData.CategoryID \nORDER BY "
        "MotifData.DisplayOrder, MotifData.RunMotifID";
    // Building the text needs no connection, so a null database is enough here.
    EXPECT_EQ(Motifs::MotifIterator(nullptr, 0, nullptr).GetSQL(), plain);
    // A filter names its column, says whether the value is a number, and then gives the number and
    // the text, of which one is used.
    const Motifs::Filters one{{Motifs::ColumnOrder::CategoryID, true, 5000, {}}};
    std::string filtered = plain;
    // The condition goes between the join and the ordering. The value 5000 does not appear in the
    // text; a placeholder stands in its place.
    filtered.insert(filtered.find("ORDER BY"), "\nWHERE MotifData.CategoryID=? ");
    EXPECT_EQ(Motifs::MotifIterator(nullptr, 0, &one).GetSQL(), filtered);
}

TEST(ThreadDataIterator, ConditionsAreJoinedAndTheirValuesBound)
{
    Sqlite3Scope scope(":memory:");
    MakeThreadTables(scope.Get());
    ASSERT_TRUE(Execute(scope.Get(), "INSERT INTO Cdb_Manufacturers VALUES (3, 'Acme', 0), (4, 'Other', 0)"));
    AddThread(scope.Get(), 3, "Rose's Red", 1, 2);
    AddThread(scope.Get(), 3, "Blue", 2, 1);
    AddThread(scope.Get(), 4, "Rose's Red", 3, 0);
    AddThread(scope.Get(), 9, "No maker", 4, 0); // no manufacturer row: not listed

    // Both conditions must hold. Insertion 2 has the right maker but another name, insertion 3 the
    // right name but another maker, so insertion 1 alone remains.
    const ThreadData::Filters filters{{ThreadData::ColumnOrder::ManufacturerID, true, 3, {}},
                                      {ThreadData::ColumnOrder::ThreadName, false, 0, "Rose's Red"}};
    ThreadData::ThreadDataIterator it(scope.Get(), 0, &filters);
    const std::string sql = it.GetSQL();
    EXPECT_NE(sql.find("ManufacturerID \nWHERE Cdb_ThreadData.ManufacturerID=?  AND Cdb_ThreadData.ThreadName=?  "
                       "ORDER BY Cdb_ThreadData.DisplayOrder "),
              std::string::npos)
        << sql;
    const auto rows = All(it);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ThreadName, "Rose's Red");
    EXPECT_EQ(rows[0].ManufacturerName, "Acme");
    EXPECT_EQ(rows[0].InsertionID, 1);
    EXPECT_EQ(rows[0].VariegationData, ""); // NULL reads as empty
    EXPECT_EQ(rows[0].MaterialType, 8);

    // The last argument is the source number, which the iterator copies into its records.
    auto every = ThreadData::MakeIteratorSqlite(scope.Get(), nullptr, 1);
    const auto all = All(*every);
    // The orders are 0, 1 and 2 for insertions 3, 2 and 1. Insertion 4 would be the fourth row,
    // but the inner join drops it for want of a manufacturer.
    ASSERT_EQ(all.size(), 3u); // by display order
    EXPECT_EQ(all[0].InsertionID, 3);
    EXPECT_EQ(all[1].InsertionID, 2);
    EXPECT_EQ(all[2].Source, 1);
    // Text that would change the statement if it were written into it is only data.
    const ThreadData::Filters hostile{{ThreadData::ColumnOrder::ThreadName, false, 0, "x' OR '1'='1"}};
    ThreadData::ThreadDataIterator none(scope.Get(), 0, &hostile);
    EXPECT_TRUE(All(none).empty());
}

TEST_F(IteratorTest, SourceConditionKeepsOneDatabase)
{
    for (const auto& path : {system, user}) {
        Sqlite3Scope scope(path.c_str());
        MakeThreadTables(scope.Get());
        ASSERT_TRUE(Execute(scope.Get(), "INSERT INTO Cdb_Manufacturers VALUES (1, 'Acme', 0)"));
        // Both files use the same insertion id and display order, so only the thread name and the
        // source number tell the two rows apart.
        AddThread(scope.Get(), 1, path == system ? "System" : "User", 1, 0);
    }
    QorTest::InstallSettings({{"SystemThreadsDb", system}, {"UserThreadsDb", user}});
    auto both = ThreadData::MakeIteratorSqlite(nullptr);
    const auto rows = All(*both);
    ASSERT_EQ(rows.size(), 2u);
    // System rows precede user rows because the databases are read one after the other.
    EXPECT_EQ(rows[0].ThreadName, "System");
    EXPECT_EQ(rows[0].Source, 0);
    EXPECT_EQ(rows[1].Source, 1);
    // The tables have no source column; this condition selects a database instead of comparing a
    // stored value.
    const ThreadData::Filters userOnly{{ThreadData::ColumnOrder::Source, true, 1, {}}};
    const auto mine = All(*ThreadData::MakeIteratorSqliteOverThreadDataTables(system, user, &userOnly));
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].ThreadName, "User");
    // A file that cannot be opened adds no rows; the other database is still read.
    const auto partly = All(*ThreadData::MakeIteratorSqliteOverThreadDataTables(folder.wpath("no/such.sqlite"), user, nullptr));
    ASSERT_EQ(partly.size(), 1u);
    EXPECT_EQ(partly[0].ThreadName, "User");
    // Without paths there is nothing to read.
    QorTest::InstallSettings({});
    EXPECT_TRUE(All(*ThreadData::MakeIteratorSqlite(nullptr)).empty());
}

TEST_F(IteratorTest, MotifsComeFromTheSystemThenTheUserDatabase)
{
    {
        CMotifDBEx db;
        ASSERT_TRUE(db.OpenDb(system.c_str(), "System"));
        // The database opened as "User" is index 1, which is the index the insertions below use.
        // The one opened as "System" stays without motifs.
        ASSERT_TRUE(db.OpenDb(user.c_str(), "User")); // brings the default motif
        MTFDb_Motif m;
        m.RunMotifID = 12;
        m.CategoryString = const_cast<char*>("Mine");
        // No category has this id yet, so adding the motif also creates the category "Mine";
        // without its row the motif would be missing from the listing.
        m.CategoryID = 6000;
        const std::vector<std::uint8_t> bytes(9, 0);
        char* text = Db_ConvertBinaryToText(bytes.data(), 9);
        m.DataArray = text;
        m.DisplayOrder = 3;
        ASSERT_TRUE(db.AddMotif(1, &m));
        // The record merely points at this text, so it is released after AddMotif has finished
        // with it.
        Db_FreeText(text);
        // A motif whose category has no row is not listed.
        ASSERT_TRUE(Execute(db.Connection(1), "INSERT INTO MotifData VALUES (13, 777, 1, 1, 1, 1, 1, 1, 1, 0, 'AA', 9)"));
    }
    QorTest::InstallSettings({{"SystemMotifsDb", system}, {"UserMotifsDb", user}});
    auto it = Motifs::MakeIteratorSqlite(nullptr);
    const auto rows = All(*it);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].RunMotifID, 0);
    EXPECT_EQ(rows[0].CategoryString, "My Motifs");
    EXPECT_EQ(rows[1].RunMotifID, 12);
    EXPECT_EQ(rows[1].CategoryID, 6000);
    for (const auto& r : rows)
        EXPECT_EQ(r.Source, 1);
    EXPECT_EQ(rows[0].Data().size(), 1318u);
    const Motifs::Record copy = rows[1];
    // Equal addresses show that a copied record refers to the same decoded bytes as its source.
    EXPECT_EQ(&copy.Data(), &rows[1].Data()); // decoded once, shared
    EXPECT_EQ(copy.Data(), std::vector<std::uint8_t>(9, 0));

    const Motifs::Filters mine{{Motifs::ColumnOrder::CategoryString, false, 0, "Mine"}};
    const auto filtered = All(*Motifs::MakeIteratorSqlite(&mine));
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered[0].RunMotifID, 12);
    // All has walked this iterator to its end, so there is no current record, and asking for one
    // throws.
    EXPECT_THROW(it->CurrentItem(), std::out_of_range);
}

TEST_F(IteratorTest, UserFillsUseAtMostThreeConditions)
{
    using UserFills::ColumnOrder;
    // The first three conditions are used in the order given and the rest are dropped. The fourth
    // and fifth ask for other ids and would leave no row if they counted.
    const UserFills::Filters five{{ColumnOrder::ID, true, 1, {}},
                                  {ColumnOrder::Width, true, 2, {}},
                                  {ColumnOrder::Height, true, 3, {}},
                                  {ColumnOrder::ID, true, 4, {}},
                                  {ColumnOrder::ID, true, 5, {}}};
    const std::string sql = UserFills::UserFillsIterator(nullptr, &five).GetSQL();
    EXPECT_EQ(sql, "SELECT ID, Width, Height, Data \nFROM 'main'.'UserFillPattern'\n\nWHERE ID=?  AND Width=?  AND "
                   "Height=? \nORDER BY ID");
    // These two values name no column that can be filtered. Their conditions are left out, and
    // with none remaining the WHERE clause disappears too.
    const UserFills::Filters unnamed{{ColumnOrder(3), true, 1, {}}, {ColumnOrder(7), true, 1, {}}};
    EXPECT_EQ(UserFills::UserFillsIterator(nullptr, &unnamed).GetSQL(),
              "SELECT ID, Width, Height, Data \nFROM 'main'.'UserFillPattern'\n\nORDER BY ID");

    {
        Sqlite3Scope scope(user.c_str());
        ASSERT_TRUE(Execute(scope.Get(), "CREATE TABLE UserFillPattern (ID INTEGER PRIMARY KEY NOT NULL, Width "
                                         "INTEGER NOT NULL, Height INTEGER NOT NULL, CompressedDataSize INTEGER NOT "
                                         "NULL, Data TEXT NOT NULL)"));
        // The rows go in with id 2 first, so reading id 1 first proves the ordering. The stored
        // size of 0 has no effect because the statement does not select that column.
        ASSERT_TRUE(Execute(scope.Get(), "INSERT INTO UserFillPattern VALUES (2, 8, 4, 0, '@@'), (1, 3, 3, 0, 'AQID')"));
    }
    QorTest::InstallSettings({{"UserFillsDb", user}});
    const auto rows = All(*UserFills::MakeIteratorSqlite(nullptr));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::get<0>(rows[0]), 1);
    EXPECT_EQ(std::get<3>(rows[0]), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::get<1>(rows[1]), 8);
    // Two markers expand to three zero bytes each.
    EXPECT_EQ(std::get<3>(rows[1]), std::vector<std::uint8_t>(6, 0));
    const UserFills::Filters wide{{ColumnOrder::Width, true, 8, {}}};
    EXPECT_EQ(All(*UserFills::MakeIteratorSqlite(&wide)).size(), 1u);
}

TEST_F(IteratorTest, DatabasesThatCannotBeReadYieldNothing)
{
    folder.write("system.sqlite", std::string(4096, 'x')); // not SQLite
    // The same unreadable file also serves as the fills database, which covers the single-database
    // factory.
    QorTest::InstallSettings({{"SystemMotifsDb", system}, {"UserMotifsDb", user}, {"UserFillsDb", system}});
    auto motifs = Motifs::MakeIteratorSqlite(nullptr);
    motifs->First();
    EXPECT_TRUE(motifs->IsDone()); // the user file is new and has no tables either
    EXPECT_THROW(motifs->CurrentItem(), std::out_of_range);
    EXPECT_TRUE(All(*UserFills::MakeIteratorSqlite(nullptr)).empty());

    // With no iterators to chain, First must cope with an empty list and leave the chain finished.
    MultiIterator<int> empty;
    empty.First();
    EXPECT_TRUE(empty.IsDone());
    // Before First has been called an iterator counts as finished, so a loop that forgets the call
    // reads nothing.
    Motifs::MotifIterator unstarted(nullptr, 0, nullptr);
    EXPECT_TRUE(unstarted.IsDone());
}
