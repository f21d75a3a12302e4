/*
 * Reads thread rows together with their manufacturer's name, from one connection or from a system
 * and a user database in turn. When the base class starts a query it takes the bound values from
 * Where() and the statement from GetSQL(), which calls Where() again, so both calls must give the
 * same conditions in the same order. The row is then read by column position. The factories at the
 * end choose the databases and give each iterator the source number that it stamps on its records.
 */
#include "Databases/SqliteIterators/ThreadDataIterator.h"

#include "Databases/SettingsPaths.h"

#include <array>
#include <optional>

namespace QorSoftware::Data::ThreadData {

namespace {
// Indexed by ColumnOrder, so the order must follow that enumeration. Source has the value 11, one
// past the end, and gets no name here. The table prefix is needed because both joined tables have
// a ManufacturerID.
constexpr std::array<const char*, 11> kColumnNames = {
    "Cdb_ThreadData.ManufacturerID", "Cdb_Manufacturers.ManufacturerName", "Cdb_ThreadData.SerialNumber",
    "Cdb_ThreadData.ThreadName",     "Cdb_ThreadData.NeedleType",          "Cdb_ThreadData.MaterialType",
    "Cdb_ThreadData.ThreadWeight",   "Cdb_ThreadData.NumberColours",       "Cdb_ThreadData.ColourID",
    "Cdb_ThreadData.InsertionID",    "Cdb_ThreadData.VariegationData"};

// The column order fixes the indices 0 to 10 in CurrentItemImpl. The inner join leaves out threads
// whose manufacturer has no row.
constexpr const char* kSelect =
    "SELECT Cdb_ThreadData.ManufacturerID, Cdb_Manufacturers.ManufacturerName, Cdb_ThreadData.SerialNumber, "
    "Cdb_ThreadData.ThreadName, Cdb_ThreadData.NeedleType, Cdb_ThreadData.MaterialType, "
    "Cdb_ThreadData.ThreadWeight, Cdb_ThreadData.NumberColours, Cdb_ThreadData.ColourID, "
    "Cdb_ThreadData.InsertionID, Cdb_ThreadData.VariegationData FROM Cdb_Manufacturers   INNER JOIN "
    "Cdb_ThreadData ON Cdb_Manufacturers.ManufacturerID = Cdb_ThreadData.ManufacturerID ";
constexpr const char* kOrder = " ORDER BY Cdb_ThreadData.DisplayOrder ";
} // namespace

// With source 0, a numeric condition Source = 1 becomes "0=? " with 1 bound, which no row meets;
// with source 1 it becomes "1=? ", which holds for each row.
WhereClause ThreadDataIterator::Where() const
{
    const std::int64_t source = m_source;
    return MakeWhereClause(m_filters, [source](ColumnOrder c) {
        // The source number stands for the column: a comparison of two constants.
        return c == ColumnOrder::Source ? std::optional<std::string>(std::to_string(source))
                                        : ColumnName(kColumnNames, c);
    });
}

std::string ThreadDataIterator::GetSQL() { return kSelect + Where().text + kOrder; }

void ThreadDataIterator::CurrentItemImpl(Record& r)
{
    r.ManufacturerID = Int(0);
    r.ManufacturerName = Text(1);
    r.SerialNumber = Text(2);
    r.ThreadName = Text(3);
    r.NeedleType = Int(4);
    r.MaterialType = Int(5);
    r.ThreadWeight = Int(6);
    r.NumberColours = Int(7);
    r.ColourID = Int(8);
    r.InsertionID = Int(9);
    r.VariegationData = Text(10);
    // Not a column of the result: the number comes from the constructor.
    r.Source = m_source;
}

std::unique_ptr<IRecordIterator<Record>> MakeIteratorSqliteOverThreadDataTables(const std::wstring& systemPath,
                                                                                 const std::wstring& userPath,
                                                                                 const Filters* filters)
{
    auto multi = std::make_unique<MultiIterator<Record>>();
    // The cache keeps opened connections until the program exits.
    multi->Add(std::make_shared<ThreadDataIterator>(Sqlite3ScopeCache::Get(systemPath), 0, filters));
    // DisplayOrder sorts within one database; the chain still gives the system rows before the
    // user rows.
    multi->Add(std::make_shared<ThreadDataIterator>(Sqlite3ScopeCache::Get(userPath), 1, filters));
    return multi;
}

std::unique_ptr<IRecordIterator<Record>> MakeIteratorSqlite(const Filters* filters)
{
    const auto systemPath = KeyedPath("SystemThreadsDb");
    const auto userPath = KeyedPath("UserThreadsDb");
    if (systemPath && userPath)
        return MakeIteratorSqliteOverThreadDataTables(*systemPath, *userPath, filters);
    // A key without a path adds no part for its database.
    auto multi = std::make_unique<MultiIterator<Record>>();
    std::int64_t source = 0;
    for (const auto& path : {systemPath, userPath}) {
        if (path)
            multi->Add(std::make_shared<ThreadDataIterator>(Sqlite3ScopeCache::Get(*path), source, filters));
        // Counts a missing path too: with the user path alone, its part still gets source 1.
        ++source;
    }
    return multi;
}

std::unique_ptr<IRecordIterator<Record>> MakeIteratorSqlite(sqlite3* connection, const Filters* filters,
                                                            std::int64_t source)
{
    return std::make_unique<ThreadDataIterator>(connection, source, filters);
}

} // namespace QorSoftware::Data::ThreadData
