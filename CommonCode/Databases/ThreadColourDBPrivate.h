#pragma once
// What the thread-colour database's source files share: the connection record, the
// schema names and the statement runners. Outside values are always bound.
#include "Databases/Sqlite3Scope.h"
#include "Databases/ThreadColourDB.h"

#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Data {

struct CThreadColourDB::Private {
    sqlite3* connection = nullptr;
    bool readOnly = false;
};

namespace ThreadDb {

inline constexpr std::int32_t kUserDb = 1;
inline constexpr std::int32_t kSystemDb = 0;
// Range 1 of the user database, "My Threads", is never deleted.
inline constexpr std::int32_t kDefaultUserRange = 1;

inline std::int32_t StoredWhichDb(std::int32_t whichDb) { return whichDb != 0 ? kUserDb : kSystemDb; }
inline const char* SchemaName(std::int32_t whichDb) { return whichDb != 0 ? "main" : "SysDB"; }

// The statement with every "%Q" replaced by the quoted schema name of whichDb.
std::string WithSchema(const char* sql, std::int32_t whichDb);

struct BoundStatement {
    std::string sql;
    std::vector<SqlValue> values;
};

// Runs the statements in order and stops at the first that fails.
bool RunAll(sqlite3* connection, const std::vector<BoundStatement>& statements);
// Runs them inside a transaction of their own: a failure rolls everything back and
// gives false. Fails, changing nothing, while another transaction is open.
bool RunInTransaction(sqlite3* connection, const std::vector<BoundStatement>& statements);

// Text read from a thread database is capped: a range's or a thread's name, code,
// identifier or colour list of more bytes, or stock notes of more, refuse their row
// (with one log line for a listing) while the rest is still used.
inline constexpr std::size_t kMaxNameBytes = 64u << 10;
inline constexpr std::size_t kMaxNotesBytes = 1u << 20;

// Whether the texts of a thread row (the columns DecodeThreadRow reads; nameColumn -1
// for none) and of a stock row fit the caps.
bool ThreadRowFits(const Statement& row, int nameColumn, int serialColumn, bool sysUuidColumn);
bool StockRowFits(const Statement& row, int first);
// The one log line of a listing that refused rows.
void LogRefusedRows(const char* listing, std::size_t refused);

// The columns of a thread row, from SerialNumber on: SerialNumber, ThreadName,
// NeedleType, MaterialType, ThreadWeight, NumberColours, ColourID, VariegationData,
// UUID and, when sysUuidColumn, SysUUID. nameColumn -1 leaves the range name empty.
ThreadDBTypes::Thread DecodeThreadRow(const Statement& row, int idColumn, int nameColumn, int serialColumn,
                                      bool sysUuidColumn);

// The stock columns Starred, SpoolCount, SpoolSize, SpoolUnit, Notes from `first` on.
ThreadDBTypes::ThreadStockInfo DecodeStockRow(const Statement& row, int first);

// Inserts a stock row under the key unless one exists; true when it inserted one.
bool AddThreadStockValueIfMissing(sqlite3* connection, const std::string& key,
                                  const ThreadDBTypes::ThreadStockInfo& stock);

} // namespace ThreadDb

} // namespace QorSoftware::Data
