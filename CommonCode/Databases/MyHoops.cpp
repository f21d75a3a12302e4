/*
 * Adds, removes and lists hoop identifiers through a short-lived Db object, whose constructor
 * opens the database and creates the table if it is missing. The public functions test its
 * connection for null, or pass it to a helper that does, and then run statements with bound
 * values. Adding first reads the sorted list to place the new hoop after the last one. The mock
 * location is the only state that outlives a call.
 */
#include "Databases/MyHoops.h"

#include "Databases/SettingsPaths.h"
#include "Databases/Sqlite3DbBase.h"
#include "Databases/Sqlite3Scope.h"

namespace QorSoftware::Data {

namespace {

constexpr const char* kCreate =
    "CREATE TABLE \"main\".\"MyHoops\"\n"
    "  (  \"ID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE,\n"
    "     \"HoopID\" TEXT NOT NULL UNIQUE,\n"
    "     \"DisplayOrder\" DOUBLE DEFAULT 0.0);";
constexpr const char* kCount = "SELECT Count(*) FROM MyHoops WHERE HoopID=?;";
constexpr const char* kListWithOrders = "SELECT HoopID, DisplayOrder From MyHoops ORDER BY DisplayOrder ASC, ID ASC;";
constexpr const char* kList = "SELECT HoopID From MyHoops ORDER BY DisplayOrder ASC, ID ASC;";
constexpr const char* kInsert = "INSERT INTO MyHoops (HoopID, DisplayOrder) VALUES (?, ?);";
constexpr const char* kDelete = "DELETE FROM MyHoops WHERE HoopID=?;";
constexpr double kOrderStep = 1.0;

std::wstring& MockLocation()
{
    static std::wstring location;
    return location;
}

// The constructor can rely on OpenDb calling this class's TablesExistOrCreate, because the base
// part is already built by then. When no path is known or the open fails, nothing is registered
// and Get() returns null.
class Db : public CSqlite3DbBase {
public:
    Db()
    {
        if (!MockLocation().empty())
            OpenDb(MockLocation().c_str(), "db");
        else if (const auto path = KeyedPath("UserThreadsDb"))
            OpenDb(path->c_str(), "db");
    }
    sqlite3* Get() const { return Connection(0); }

protected:
    bool TablesExistOrCreate(sqlite3* connection, bool& created) override
    {
        if (!TableExists(connection, "'MyHoops'")) {
            if (sqlite3_exec(connection, kCreate, nullptr, nullptr, nullptr) != SQLITE_OK)
                return false;
            created = true;
        }
        return true;
    }
};

std::int64_t Count(sqlite3* connection, const std::string& hoopId)
{
    Statement statement(connection, kCount);
    if (!statement.Bind({hoopId}))
        return 0;
    std::int64_t count = 0;
    while (statement.Step() == SQLITE_ROW)
        count = statement.Int(0);
    return count;
}

std::vector<std::pair<std::string, double>> MyHoops_GetIdsOrders_Impl(sqlite3* connection)
{
    std::vector<std::pair<std::string, double>> list;
    if (connection == nullptr)
        return list;
    Statement statement(connection, kListWithOrders);
    while (statement.Step() == SQLITE_ROW)
        list.emplace_back(statement.Text(0), statement.Double(1));
    return list;
}

} // namespace

void MyHoops_SetMockLocation(const std::wstring& path) { MockLocation() = path; }

int MyHoops_AddId(const std::string& hoopId)
{
    Db db;
    if (db.Get() == nullptr)
        return kMyHoopsNoDatabase;
    if (Count(db.Get(), hoopId) != 0)
        return kMyHoopsNothingToDo;
    const auto list = MyHoops_GetIdsOrders_Impl(db.Get());
    // The list is sorted ascending, so back() holds the highest order. Orders 0, 1 and 2 give 3
    // for the next hoop; removing the middle one leaves 0 and 2, and the next is still 3.
    const double order = list.empty() ? 0.0 : list.back().second + kOrderStep;
    return Execute(db.Get(), kInsert, {hoopId, order}) ? kMyHoopsDone : kMyHoopsStatementFailed;
}

int MyHoops_RemoveId(const std::string& hoopId)
{
    Db db;
    if (db.Get() == nullptr)
        return kMyHoopsNoDatabase;
    if (Count(db.Get(), hoopId) == 0)
        return kMyHoopsNothingToDo;
    return Execute(db.Get(), kDelete, {hoopId}) ? kMyHoopsDone : kMyHoopsStatementFailed;
}

std::vector<std::string> MyHoops_GetIds()
{
    Db db;
    std::vector<std::string> ids;
    if (db.Get() == nullptr)
        return ids;
    // Declared after db, so it is finalized before the connection closes; SQLite refuses to close
    // a connection that still has unfinalized statements.
    Statement statement(db.Get(), kList);
    while (statement.Step() == SQLITE_ROW)
        ids.push_back(statement.Text(0));
    return ids;
}

std::vector<std::pair<std::string, double>> MyHoops_GetIdsOrders()
{
    Db db;
    return MyHoops_GetIdsOrders_Impl(db.Get());
}

} // namespace QorSoftware::Data
