/*
 * Opens the user thread database, creates its tables and default rows, and attaches the system
 * database to the same connection, so one statement can reach both through their schema names. The
 * ThreadDb helpers run bound statements and turn result rows into threads and stock entries.
 * TryOpen must succeed before the database can be used; until then the change methods return
 * false. Changes through the class also need an open that was not read-only.
 */
#include "Databases/ThreadColourDB.h"
#include "Platform/Foundation/Log.h"

#include "Databases/DefaultUserThreads.h"
#include "Databases/SettingsPaths.h"
#include "Databases/SqliteString.h"
#include "Databases/ThreadColourDBPrivate.h"
#include "Databases/ThreadData.h"
#include "Databases/ThreadTables.h"
#include "Databases/UriEncodePath.h"
#include "Fundamentals/FileSystem.h"
#include "Qh4Values/ThreadWeight.h"

#include <memory>

namespace QorSoftware::Data {

namespace {

using ThreadTables::ForTable;
using ThreadTables::kCreateManufacturers;
using ThreadTables::kCreateThreadData;

// UUID is unique, so a thread key has at most one stock row.
constexpr const char* kCreateThreadStock =
    "CREATE TABLE IF NOT EXISTS ???     ('ID' INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE, 'UUID' TEXT NOT "
    "NULL UNIQUE,      'Starred' INTEGER DEFAULT 0, 'SpoolCount' FLOAT NOT NULL DEFAULT 0, 'SpoolSize' FLOAT NOT "
    "NULL DEFAULT 1000,      'SpoolUnit' INTEGER NOT NULL DEFAULT 0, 'Notes' TEXT) ";
constexpr const char* kCreateMyThreadRanges =
    "CREATE TABLE IF NOT EXISTS ??? ('ID' INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,    'ManufacturerID' INTEGER "
    "NOT NULL, 'WhichDB' INTEGER NOT NULL,    'DisplayOrder' INTEGER NOT NULL DEFAULT 0)";
constexpr const char* kCreateCollections =
    "CREATE TABLE IF NOT EXISTS ???   ('ManufacturerCollectionID' INTEGER NOT NULL UNIQUE,    "
    "'ManufacturerCollectionName' TEXT NOT NULL UNIQUE )";
// Collection 0 is the one that kInsertDefaultCollection adds.
constexpr const char* kInsertDefaultRange =
    "INSERT INTO 'main'.'Cdb_Manufacturers' (ManufacturerID, ManufacturerName, ManufacturerCollectionID) "
    "VALUES(1,'My Threads',0)";
constexpr const char* kInsertDefaultCollection =
    "INSERT into ???     ('ManufacturerCollectionID', 'ManufacturerCollectionName')     VALUES (0, 'My Thread "
    "Databases');";
constexpr const char* kAttachSystem = "ATTACH DATABASE ? AS SysDB";
// Takes effect only in a URI file name, which is why OpenUserDatabase asks for SQLITE_OPEN_URI.
constexpr const char* kReadOnlyQuery = "?mode=ro";

// Tries a second, plain open when the first fails. The caller closes the returned connection; null
// means that both attempts failed.
sqlite3* OpenUserDatabase(const std::string& path)
{
    sqlite3* connection = nullptr;
    constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &connection, flags, nullptr) == SQLITE_OK)
        return connection;
    // SQLite can hand out a connection even when the open fails, and it must still be closed.
    // Closing null does nothing.
    sqlite3_close(connection);
    connection = nullptr;
    if (sqlite3_open(path.c_str(), &connection) == SQLITE_OK)
        return connection;
    sqlite3_close(connection);
    return nullptr;
}

} // namespace

namespace ThreadDb {

// Puts the quoted schema name in place of each "%Q": with the schema main, "FROM %Q.T" becomes
// "FROM 'main'.T". The statement itself does not pass through the formatter, so its other percent
// signs stay as they are.
std::string WithSchema(const char* sql, std::int32_t whichDb)
{
    // Only our own schema name goes through the formatter; it quotes it as a literal.
    SqliteString quoted;
    quoted.format("%Q", SchemaName(whichDb));
    std::string text = sql;
    const std::string name = quoted.get() ? quoted.get() : "";
    // The search goes on behind the inserted name, so the name itself is not searched again.
    for (std::size_t at = text.find("%Q"); at != std::string::npos; at = text.find("%Q", at + name.size()))
        text.replace(at, 2, name);
    return text;
}

// Stops at the first failure and undoes nothing: earlier statements keep their effect unless a
// transaction is open around the call. Texts in the order A, A, B, A are prepared three times,
// since only the previous one is remembered.
bool RunAll(sqlite3* connection, const std::vector<BoundStatement>& statements)
{
    // A run of statements with the same text is prepared once.
    std::unique_ptr<Statement> prepared;
    const std::string* preparedSql = nullptr;
    for (const BoundStatement& s : statements) {
        if (preparedSql == nullptr || *preparedSql != s.sql) {
            prepared = std::make_unique<Statement>(connection, s.sql);
            // Points into the caller's list, which must stay unchanged during the call.
            preparedSql = &s.sql;
        } else {
            // SQLite refuses to bind to a statement that has been stepped and not reset. Clearing
            // the bindings keeps values of the previous run out of this one.
            sqlite3_reset(prepared->Get());
            sqlite3_clear_bindings(prepared->Get());
        }
        if (!prepared->Bind(s.values))
            return false;
        int rc;
        // Result rows are skipped; the statement has to be stepped to its end to finish its work.
        while ((rc = prepared->Step()) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            return false;
    }
    return true;
}

bool RunInTransaction(sqlite3* connection, const std::vector<BoundStatement>& statements)
{
    // SQLite does not nest transactions. Inside an open one this BEGIN fails, and the return
    // leaves the outer transaction alone.
    if (!Execute(connection, "BEGIN TRANSACTION"))
        return false;
    if (RunAll(connection, statements) && Execute(connection, "COMMIT"))
        return true;
    // Also reached when COMMIT fails, which can leave the transaction open and block the next
    // BEGIN.
    Execute(connection, "ROLLBACK");
    return false;
}

// The thread columns must follow one another from serialColumn: serial number, name, effect,
// material, weight, number of colours, colour, variegation, UUID and, if asked for, system UUID.
// With serialColumn 2 the UUID is column 10 and the system UUID 11. A negative nameColumn means
// that the query has no manufacturer name.
ThreadDBTypes::Thread DecodeThreadRow(const Statement& row, int idColumn, int nameColumn, int serialColumn,
                                      bool sysUuidColumn)
{
    const int s = serialColumn;
    ThreadDBTypes::Thread t;
    t.id = static_cast<std::int32_t>(row.Int(idColumn));
    t.uuid = row.Text(s + 8);
    if (sysUuidColumn)
        t.sysUuid = row.Text(s + 9);
    Qh4::CEmbThread& thread = t.thread;
    thread.colours = {{static_cast<std::uint32_t>(row.Int(s + 6)), 1}};
    thread.blend = 0;
    thread.materialType = static_cast<Qh4::MaterialType>(static_cast<std::uint8_t>(row.Int(s + 3)));
    thread.threadWeight = Qh4::ThreadWeightFromIndex(row.Int(s + 4));
    if (nameColumn >= 0)
        thread.manufacturerName = row.Text(nameColumn);
    thread.nickName = row.Text(s + 1);
    thread.serialNumber = row.Text(s);
    // A thread with one colour keeps the single entry set above, and its variegation text is not
    // read.
    if (row.Int(s + 5) > 1)
        ThreadData::FillVariegationFromString(thread, row.Text(s + 7));
    // Called last, so that it receives the thread with its colours filled in.
    UpdateColorEffect(row.Int(s + 2), thread);
    return t;
}

// Tests the text columns that DecodeThreadRow copies, so both must be given the same column
// numbers. An offset changed there has to change here too.
bool ThreadRowFits(const Statement& row, int nameColumn, int serialColumn, bool sysUuidColumn)
{
    const int s = serialColumn;
    for (const int column : {s, s + 1, s + 7, s + 8})
        if (!row.TextFits(column, kMaxNameBytes))
            return false;
    return (nameColumn < 0 || row.TextFits(nameColumn, kMaxNameBytes)) &&
           (!sysUuidColumn || row.TextFits(s + 9, kMaxNameBytes));
}

// Notes, the fifth stock column, have a limit of their own, apart from the one for names.
bool StockRowFits(const Statement& row, int first)
{
    return row.TextFits(first + 4, kMaxNotesBytes);
}

void LogRefusedRows(const char* listing, std::size_t refused)
{
    if (refused > 0)
        QorPlatform::Foundation::Log("thread database: %zu rows of %s refused, their text is longer than %zu bytes\n",
                                     refused, listing, kMaxNameBytes);
}

// Expects five columns in a row from first: Starred, SpoolCount, SpoolSize, SpoolUnit and Notes.
ThreadDBTypes::ThreadStockInfo DecodeStockRow(const Statement& row, int first)
{
    ThreadDBTypes::ThreadStockInfo stock;
    stock.starred = static_cast<std::uint8_t>(row.Int(first)) != 0;
    stock.spoolCount = static_cast<float>(row.Double(first + 1));
    stock.spoolSize = static_cast<float>(row.Double(first + 2));
    stock.spoolUnit = static_cast<std::uint16_t>(row.Int(first + 3));
    stock.notes = row.Text(first + 4);
    return stock;
}

// Returns true only when a row was added; a key that is already there gives false and keeps its
// stored values.
bool AddThreadStockValueIfMissing(sqlite3* connection, const std::string& key,
                                  const ThreadDBTypes::ThreadStockInfo& stock)
{
    Statement existing(connection, "SELECT UUID FROM 'main'.'Cdb_ThreadStock' WHERE UUID=?");
    if (!existing.Bind({key}) || existing.Step() == SQLITE_ROW)
        return false;
    return Execute(connection,
                   "INSERT into 'main'.'Cdb_ThreadStock'\n       (UUID, Starred, SpoolCount, SpoolSize, SpoolUnit, "
                   "Notes)\n       VALUES (?, ?, ?, ?, ?, ?) ",
                   {key, std::int64_t(stock.starred ? 1 : 0), double(stock.spoolCount), double(stock.spoolSize),
                    std::int64_t(stock.spoolUnit), stock.notes});
}

} // namespace ThreadDb

// Makes three tables, without stock and ranges, which TryOpen creates in the user database. The
// first failure skips the rest.
bool CreateSystemThreadTables(sqlite3* connection)
{
    return Execute(connection, ForTable(kCreateManufacturers, "Cdb_Manufacturers")) &&
           Execute(connection, ForTable(kCreateCollections, "Cdb_ManufacturerCollections")) &&
           Execute(connection, ForTable(kCreateThreadData, "Cdb_ThreadData"));
}

CThreadColourDB::CThreadColourDB() : m(std::make_unique<Private>()) {}

// sqlite3_close refuses while statements are unfinalized, so those made on this connection must be
// gone by now.
CThreadColourDB::~CThreadColourDB()
{
    if (m->connection != nullptr)
        sqlite3_close(m->connection);
}

// Can be called again: the old connection is closed first, which makes pointers obtained from
// GetSqlite3DB invalid. The user path is required, the system path is optional.
bool CThreadColourDB::TryOpen(bool readOnly)
{
    if (m->connection != nullptr) {
        sqlite3_close(m->connection);
        m->connection = nullptr;
    }
    m->readOnly = readOnly;

    const auto systemPath = KeyedPath("SystemThreadsDb");
    const auto userPath = KeyedPath("UserThreadsDb");
    if (!userPath)
        return false;
    sqlite3* connection = OpenUserDatabase(WidePathToUtf8(*userPath));
    if (connection == nullptr)
        return false;
    m->connection = connection;

    // Failures here leave the object open: reads of a damaged file come back empty.
    Execute(connection, ForTable(kCreateManufacturers, "Cdb_Manufacturers"));
    Execute(connection, ForTable(kCreateThreadData, "Cdb_ThreadData"));
    Execute(connection, ForTable(kCreateThreadStock, "Cdb_ThreadStock"));
    Execute(connection, ForTable(kCreateMyThreadRanges, "Cdb_MyThreadRanges"));
    Execute(connection, kInsertDefaultRange);
    if (Execute(connection, ForTable(kCreateCollections, "Cdb_ManufacturerCollections"))) {
        // The system database is not attached yet, so the unqualified name means the user's table.
        // The default collection is added only when no row is found.
        Statement any(connection, "SELECT * FROM Cdb_ManufacturerCollections");
        if (!any.Ok() || any.Step() != SQLITE_ROW)
            Execute(connection, ForTable(kInsertDefaultCollection, "Cdb_ManufacturerCollections"));
    }

    if (systemPath) {
        const std::string path = WidePathToUtf8(*systemPath);
        bool attached = false;
        // A read-only open attaches the system database through a URI with mode=ro.
        if (readOnly) {
            if (const auto url = UriEncodePath(path.c_str()))
                attached = Execute(connection, kAttachSystem, {*url + kReadOnlyQuery});
        }
        // Reached with the plain path when the open is not read-only, no URI could be made or
        // attaching through it failed. If this fails too, TryOpen still succeeds, with the user's
        // threads alone.
        if (!attached)
            Execute(connection, kAttachSystem, {path});
    }

    // Gets this object itself, so the connection and the read-only state must be set before.
    InitializeWithDefaultUserThreads(*this, false);
    return true;
}

bool CThreadColourDB::IsOpen() const { return m->connection != nullptr; }

bool CThreadColourDB::IsReadOnly() const { return m->readOnly; }

sqlite3* CThreadColourDB::GetSqlite3DB() const { return m->connection; }

// The user database is opened for writing in either mode, since TryOpen creates its tables. This
// test is what makes the transaction methods and ClearDB respect the read-only state.
bool CThreadColourDB::CanChange() const { return m->connection != nullptr && !m->readOnly; }

// Returns false when a transaction is already open. RunInTransaction issues its own BEGIN and so
// cannot be used between this call and the commit or rollback.
bool CThreadColourDB::BeginTransaction() { return CanChange() && Execute(m->connection, "BEGIN TRANSACTION"); }

bool CThreadColourDB::CommitTransaction() { return CanChange() && Execute(m->connection, "COMMIT"); }

bool CThreadColourDB::RollbackTransaction() { return CanChange() && Execute(m->connection, "ROLLBACK"); }

bool CThreadColourDB::UserThreadsAreEmpty()
{
    if (m->connection == nullptr)
        return true;
    // The function gives one result row per table row; its value is not used, just whether a row
    // comes. A missing connection or a statement that cannot be prepared counts as empty.
    Statement statement(m->connection, "SELECT last_insert_rowid() FROM 'main'.'Cdb_ThreadData'");
    return !statement.Ok() || statement.Step() != SQLITE_ROW;
}

bool CThreadColourDB::ClearDB()
{
    if (!CanChange())
        return false;
    // The main schema keeps the deletes away from the attached system database, and the
    // collections table is left as it is. RunAll opens no transaction, so a caller who wants all
    // four deletes or none must begin one first.
    return ThreadDb::RunAll(m->connection, {{"DELETE FROM 'main'.'Cdb_Manufacturers'", {}},
                                            {"DELETE FROM 'main'.'Cdb_ThreadData'", {}},
                                            {"DELETE FROM 'main'.'Cdb_ThreadStock'", {}},
                                            {"DELETE FROM 'main'.'Cdb_MyThreadRanges'", {}}});
}

} // namespace QorSoftware::Data
