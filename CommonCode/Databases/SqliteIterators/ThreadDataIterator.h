#pragma once
// Thread records of the system and the user thread databases.
#include "Databases/SqliteIterators/SqliteIterator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Data::ThreadData {

enum class ColumnOrder : std::uint32_t {
    ManufacturerID = 0,
    ManufacturerName,
    SerialNumber,
    ThreadName,
    NeedleType,
    MaterialType,
    ThreadWeight,
    NumberColours,
    ColourID,
    InsertionID,
    VariegationData,
    // The iterator's own source number: a condition on it keeps one database's rows.
    Source,
};

struct Record {
    std::int64_t ManufacturerID = 0;
    std::string ManufacturerName;
    std::string SerialNumber;
    std::string ThreadName;
    std::int64_t NeedleType = 0;
    std::int64_t MaterialType = 0;
    std::int64_t ThreadWeight = 0;
    std::int64_t NumberColours = 0;
    std::int64_t ColourID = 0;
    std::int64_t InsertionID = 0;
    std::string VariegationData;
    std::int64_t Source = 0; // 0 system, 1 user
};

using Filter = RecordFilter<ColumnOrder>;
using Filters = std::vector<Filter>;

class ThreadDataIterator : public SqliteIteratorT<Record, Filter> {
public:
    // The caller keeps the connection open and closes it.
    ThreadDataIterator(sqlite3* connection, std::int64_t source, const Filters* filters)
        : SqliteIteratorT(connection, false, source, filters)
    {
    }
    // Over a shared connection of the scope cache, which the iterator keeps alive (a
    // failed open is not kept by the cache).
    ThreadDataIterator(std::shared_ptr<Sqlite3Scope> scope, std::int64_t source, const Filters* filters)
        : SqliteIteratorT(scope->Get(), false, source, filters), m_scope(std::move(scope))
    {
    }
    std::string GetSQL() override;

protected:
    void CurrentItemImpl(Record& record) override;
    WhereClause Where() const override;

private:
    std::shared_ptr<Sqlite3Scope> m_scope;
};

// The system thread database, then the user one, at their settings paths.
std::unique_ptr<IRecordIterator<Record>> MakeIteratorSqlite(const Filters* filters);
// The same over two given files, through the shared connections of the scope cache.
std::unique_ptr<IRecordIterator<Record>> MakeIteratorSqliteOverThreadDataTables(const std::wstring& systemPath,
                                                                                 const std::wstring& userPath,
                                                                                 const Filters* filters);
// One iterator over a connection the caller keeps.
std::unique_ptr<IRecordIterator<Record>> MakeIteratorSqlite(sqlite3* connection, const Filters* filters,
                                                            std::int64_t source);

} // namespace QorSoftware::Data::ThreadData
