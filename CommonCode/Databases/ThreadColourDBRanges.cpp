// Thread ranges ("manufacturers") of both databases, their collections and the user's
// chosen ranges.
#include "Databases/ThreadColourDB.h"
#include "Databases/ThreadColourDBPrivate.h"

namespace QorSoftware::Data {

using namespace ThreadDb;
using ThreadDBTypes::Manufacturer;
using ThreadDBTypes::ManufacturerCollection;
using ThreadDBTypes::MyThreadRange;

namespace {

// Reads and changes ranges through SQL on the single connection held in m, and keeps the ordered
// list of chosen ranges in the user database. The listing methods return an empty vector while the
// connection is null; the changing ones ask CanChange first and answer a refusal with false or
// nullopt. A chosen range is stored as the pair ManufacturerID and WhichDB with a DisplayOrder, so
// its name has to be joined in from the range table of the database it belongs to. Adding,
// deleting and moving chosen ranges find their row by that pair.
constexpr const char* kChosenRanges =
    "\nSELECT B.ManufacturerName, A.ManufacturerID, A.DisplayOrder, 1 as TmpWhichDB\nFROM 'main'.Cdb_MyThreadRanges "
    "as A, 'main'.Cdb_Manufacturers as B\nWHERE A.ManufacturerID=B.ManufacturerID AND "
    "A.WhichDB=TmpWhichDB\nUNION\nSELECT B.ManufacturerName, A.ManufacturerID, A.DisplayOrder, 0 as "
    "TmpWhichDB\nFROM 'main'.Cdb_MyThreadRanges as A, 'SysDB'.Cdb_Manufacturers as B\nWHERE "
    "A.ManufacturerID=B.ManufacturerID AND A.WhichDB=TmpWhichDB\n";
// Appended to kChosenRanges, where it sorts the result of the whole UNION and not its second half
// alone.
constexpr const char* kByOrder = "ORDER BY A.DisplayOrder\n";
// Puts system ranges (0) before user ones (1), each group in its own display order.
constexpr const char* kByDatabaseThenOrder = "ORDER BY TmpWhichDB ASC, A.DisplayOrder\n";

// Whether a range of either database already has exactly this name.
bool NameTaken(sqlite3* connection, const std::string& name)
{
    // Both halves use ?1, so the name is bound once. The statement can be prepared only while
    // SysDB is attached, which is what Ok tells below.
    Statement statement(connection,
                        "SELECT ManufacturerID FROM 'main'.'Cdb_Manufacturers' WHERE ManufacturerName=?1 UNION "
                        "SELECT ManufacturerID FROM 'SysDB'.'Cdb_Manufacturers' WHERE ManufacturerName=?1");
    if (!statement.Ok()) {
        // Without a system database only the user ranges can clash.
        Statement user(connection, "SELECT ManufacturerID FROM 'main'.'Cdb_Manufacturers' WHERE ManufacturerName=?");
        // A failed bind counts as taken, here and below, so the callers refuse the change rather
        // than risk a second range of that name.
        return !user.Bind({name}) || user.Step() == SQLITE_ROW;
    }
    return !statement.Bind({name}) || statement.Step() == SQLITE_ROW;
}

optional<std::int64_t> ChosenRowId(sqlite3* connection, std::int32_t manufacturerId, std::int32_t whichDb)
{
    Statement statement(connection, "SELECT ManufacturerID, ID FROM 'main'.'Cdb_MyThreadRanges'\n       WHERE "
                                    "ManufacturerID=? AND WhichDB=?");
    if (!statement.Bind({std::int64_t(manufacturerId), std::int64_t(whichDb)}) || statement.Step() != SQLITE_ROW)
        return nullopt;
    // Column 1 is the ID of the chosen row itself; column 0 only repeats the manufacturer id that
    // was asked for.
    return statement.Int(1);
}

} // namespace

std::vector<ManufacturerCollection> CThreadColourDB::EnumerateManufacturerCollections()
{
    std::vector<ManufacturerCollection> collections;
    if (m->connection == nullptr)
        return collections;
    // System entries come first. Ids are counted separately in each database, so every entry
    // carries its whichDb.
    for (std::int32_t whichDb : {kSystemDb, kUserDb}) {
        Statement statement(m->connection, WithSchema("SELECT ManufacturerCollectionID, ManufacturerCollectionName\n "
                                                      " FROM %Q.'Cdb_ManufacturerCollections'",
                                                      whichDb));
        std::size_t refused = 0;
        while (statement.Step() == SQLITE_ROW) {
            if (!statement.TextFits(1, kMaxNameBytes)) {
                ++refused;
                continue;
            }
            collections.push_back({statement.Text(1), whichDb, static_cast<std::int32_t>(statement.Int(0))});
        }
        // The count starts again for each database, so refused rows are reported per database.
        LogRefusedRows("the collections", refused);
    }
    return collections;
}

// Makes the same pass as EnumerateManufacturerCollections. One id may occur in both databases, so
// a caller needs id and whichDb together to name a range.
std::vector<Manufacturer> CThreadColourDB::EnumerateManufacturers()
{
    std::vector<Manufacturer> ranges;
    if (m->connection == nullptr)
        return ranges;
    for (std::int32_t whichDb : {kSystemDb, kUserDb}) {
        Statement statement(m->connection,
                            WithSchema("SELECT ManufacturerID, ManufacturerName, ManufacturerCollectionID\n  FROM "
                                       "%Q.'Cdb_Manufacturers'",
                                       whichDb));
        std::size_t refused = 0;
        while (statement.Step() == SQLITE_ROW) {
            if (!statement.TextFits(1, kMaxNameBytes)) {
                ++refused;
                continue;
            }
            ranges.push_back({static_cast<std::int32_t>(statement.Int(0)), statement.Text(1),
                              static_cast<std::int32_t>(statement.Int(2)), whichDb});
        }
        LogRefusedRows("the ranges", refused);
    }
    return ranges;
}

// Unlike in the listings, a name over the cap gives nullopt without a log line, the same answer as
// for an unknown id.
optional<Manufacturer> CThreadColourDB::FindManufacturer(std::int32_t id, std::int32_t whichDb)
{
    if (m->connection == nullptr)
        return nullopt;
    Statement statement(m->connection,
                        WithSchema("SELECT ManufacturerID, ManufacturerName, ManufacturerCollectionID\n              "
                                   "FROM %Q.'Cdb_Manufacturers'\n              WHERE ManufacturerID=?",
                                   whichDb));
    if (!statement.Bind({std::int64_t(id)}) || statement.Step() != SQLITE_ROW || !statement.TextFits(1, kMaxNameBytes))
        return nullopt;
    return Manufacturer{static_cast<std::int32_t>(statement.Int(0)), statement.Text(1),
                        static_cast<std::int32_t>(statement.Int(2)), whichDb};
}

optional<std::int32_t> CThreadColourDB::AddUserManufacturer(const std::string& name)
{
    return AddManufacturer(name, kUserDb, 0);
}

optional<std::int32_t> CThreadColourDB::AddManufacturer(const std::string& name, std::int32_t whichDb,
                                                        std::int32_t collectionId)
{
    // Names are unique across both databases, so a user range cannot take the name of a system
    // one. CanChange is tested first because NameTaken queries the connection.
    if (!CanChange() || NameTaken(m->connection, name))
        return nullopt;
    // Only system ranges belong to a collection: collectionId 5 is stored as 5 with whichDb 0, but
    // as 0 with whichDb 1.
    const std::int64_t collection = whichDb != 0 ? 0 : collectionId;
    if (!Execute(m->connection,
                 WithSchema("INSERT INTO %Q.'Cdb_Manufacturers' (ManufacturerName, ManufacturerCollectionID)\n      "
                            "              VALUES (?, ?)",
                            whichDb),
                 {name, collection}))
        return nullopt;
    // Must directly follow the insert, as SQLite keeps one last row id per connection and a later
    // insert would replace it.
    return static_cast<std::int32_t>(sqlite3_last_insert_rowid(m->connection));
}

bool CThreadColourDB::DeleteUserManufacturer(std::int32_t id)
{
    if (!CanChange())
        return false;
    // The lookup is what makes an unknown id return false, since a DELETE that matches no row
    // still succeeds in SQLite.
    Statement existing(m->connection, "SELECT ManufacturerID FROM 'main'.'Cdb_Manufacturers' WHERE ManufacturerID=?");
    if (!existing.Bind({std::int64_t(id)}) || existing.Step() != SQLITE_ROW || id == kDefaultUserRange)
        return false;
    // Threads and range go in one transaction, so a failure cannot leave a range stripped of its
    // threads.
    return RunInTransaction(m->connection,
                            {{"DELETE FROM 'main'.'Cdb_ThreadData' WHERE ManufacturerID=?", {std::int64_t(id)}},
                             {"DELETE FROM 'main'.'Cdb_Manufacturers' WHERE ManufacturerID=?", {std::int64_t(id)}}});
}

bool CThreadColourDB::RenameUserManufacturer(std::int32_t id, const std::string& name)
{
    // The check covers the range being renamed too, so giving it the name it already has returns
    // false.
    if (!CanChange() || NameTaken(m->connection, name))
        return false;
    return Execute(m->connection, "UPDATE 'main'.'Cdb_Manufacturers' SET ManufacturerName=? WHERE ManufacturerID=?",
                   {name, std::int64_t(id)});
}

// The joins decide what is listed: a chosen entry whose range does not exist in its database
// yields no row. systemFirst changes only the order: with a user range at 1 and a system range at
// 2, true lists the system range first, false the user range.
std::vector<MyThreadRange> CThreadColourDB::EnumerateMyThreadRanges(bool systemFirst)
{
    std::vector<MyThreadRange> ranges;
    if (m->connection == nullptr)
        return ranges;
    Statement statement(m->connection, std::string(kChosenRanges) + (systemFirst ? kByDatabaseThenOrder : kByOrder));
    std::size_t refused = 0;
    while (statement.Step() == SQLITE_ROW) {
        if (!statement.TextFits(0, kMaxNameBytes)) {
            ++refused;
            continue;
        }
        // Column 3 is read before column 2 because the query yields the display order ahead of the
        // database number.
        ranges.push_back({statement.Text(0), static_cast<std::int32_t>(statement.Int(1)),
                          static_cast<std::int32_t>(statement.Int(3)), static_cast<std::int32_t>(statement.Int(2))});
    }
    LogRefusedRows("the chosen ranges", refused);
    return ranges;
}

optional<std::int32_t> CThreadColourDB::AddMyThreadRange(std::int32_t manufacturerId, std::int32_t whichDb)
{
    if (!CanChange())
        return nullopt;
    // A range already chosen keeps its place, and its existing row id is returned.
    if (const auto existing = ChosenRowId(m->connection, manufacturerId, whichDb))
        return static_cast<std::int32_t>(*existing);
    std::int64_t order = 1;
    Statement maximum(m->connection, "SELECT MAX(DisplayOrder) FROM 'main'.'Cdb_MyThreadRanges'");
    if (maximum.Step() == SQLITE_ROW) {
        const std::int64_t largest = maximum.Int(0);
        // MAX gives one row even for an empty table, holding NULL, which SQLite reads as 0, so the
        // first entry gets 1. With 7 as the largest order the new entry gets 8 and stands last.
        order = largest > 0 ? largest + 1 : 1;
    }
    if (!Execute(m->connection,
                 "INSERT INTO 'main'.'Cdb_MyThreadRanges'\n          (ManufacturerID, WhichDB, DisplayOrder)\n      "
                 "    VALUES (?, ?, ?)",
                 {std::int64_t(manufacturerId), std::int64_t(whichDb), order}))
        return nullopt;
    return static_cast<std::int32_t>(sqlite3_last_insert_rowid(m->connection));
}

bool CThreadColourDB::DeleteMyThreadRange(std::int32_t manufacturerId, std::int32_t whichDb)
{
    // Without the lookup, deleting a range that is not chosen would count as success. The orders
    // left behind are not closed up; gaps are fine because only their sequence matters.
    if (!CanChange() || !ChosenRowId(m->connection, manufacturerId, whichDb))
        return false;
    return Execute(m->connection, "DELETE FROM 'main'.'Cdb_MyThreadRanges' WHERE ManufacturerID=? and WhichDB=?",
                   {std::int64_t(manufacturerId), std::int64_t(whichDb)});
}

// Swaps a chosen range with its neighbour: a direction above 0 moves it later in the list, zero or
// less moves it earlier.
bool CThreadColourDB::MoveMyThreadRange(std::int32_t manufacturerId, std::int32_t whichDb, int direction)
{
    if (!CanChange())
        return false;
    // Uses the plain display order, since in the grouped listing the neighbours could be different
    // ones.
    const auto ranges = EnumerateMyThreadRanges(false);
    std::size_t at = 0;
    while (at < ranges.size() && !(ranges[at].manufacturerId == manufacturerId && ranges[at].whichDb == whichDb))
        ++at;
    if (at == ranges.size())
        return false;
    // The last entry cannot move later, nor the first earlier. With three entries, at 2 and
    // direction 1, the test 3 >= 3 gives false.
    if (direction > 0 ? at + 1 >= ranges.size() : at == 0)
        return false;
    const MyThreadRange& entry = ranges[at];
    const MyThreadRange& neighbour = ranges[direction > 0 ? at + 1 : at - 1];
    constexpr const char* kSetOrder =
        "UPDATE 'main'.'Cdb_MyThreadRanges' SET DisplayOrder=? WHERE WhichDB=? AND ManufacturerID=?";
    // Only the two order values change hands: an entry at 4 and a neighbour at 9 end up at 9 and
    // 4, and the other rows stay untouched.
    return RunAll(m->connection,
                  {{kSetOrder,
                    {std::int64_t(neighbour.displayOrder), std::int64_t(entry.whichDb), std::int64_t(entry.manufacturerId)}},
                   {kSetOrder, {std::int64_t(entry.displayOrder), std::int64_t(neighbour.whichDb),
                                std::int64_t(neighbour.manufacturerId)}}});
}

} // namespace QorSoftware::Data
