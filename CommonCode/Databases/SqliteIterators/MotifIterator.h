#pragma once
// Motif records of the system and the user motif databases.
#include "Databases/SqliteIterators/SqliteIterator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Data::Motifs {

enum class ColumnOrder : std::uint32_t {
    RunMotifID = 0,
    CategoryID,
    CategoryString,
    DefaultWidth,
    DefaultHeight,
    MinWidth,
    MaxWidth,
    MinHeight,
    MaxHeight,
    DefaultRunLength,
    DataType,
    DataArray,
    DisplayOrder,
};

struct Record {
    std::int32_t RunMotifID = 0;
    std::int64_t CategoryID = 0;
    std::string CategoryString;
    std::int64_t DefaultWidth = 0;
    std::int64_t DefaultHeight = 0;
    std::int64_t MinWidth = 0;
    std::int64_t MaxWidth = 0;
    std::int64_t MinHeight = 0;
    std::int64_t MaxHeight = 0;
    std::int64_t DefaultRunLength = 0;
    std::int64_t DataType = 0;
    // The motif's bytes, decoded from the stored text on the first call and kept
    // (shared by copies of the record).
    std::function<const std::vector<std::uint8_t>&()> Data;
    std::int64_t DisplayOrder = 0;
    std::int64_t Source = 0; // 0 system, 1 user
};

using Filter = RecordFilter<ColumnOrder>;
using Filters = std::vector<Filter>;

class MotifIterator : public SqliteIteratorT<Record, Filter> {
public:
    // Owns and closes the connection.
    MotifIterator(sqlite3* connection, std::int64_t source, const Filters* filters)
        : SqliteIteratorT(connection, true, source, filters)
    {
    }
    std::string GetSQL() override;

protected:
    void CurrentItemImpl(Record& record) override;
    WhereClause Where() const override;
};

// The system motif database, then the user one, at their settings paths.
std::unique_ptr<IRecordIterator<Record>> MakeIteratorSqlite(const Filters* filters);

} // namespace QorSoftware::Data::Motifs
