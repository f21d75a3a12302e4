#pragma once
// User fill patterns of the user database (table UserFillPattern).
#include "Databases/SqliteIterators/SqliteIterator.h"

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

namespace QorSoftware::Data::UserFills {

// The Data column cannot be filtered.
enum class ColumnOrder : std::uint32_t { ID = 0, Width, Height };

// ID, Width, Height and the pattern's bytes.
using Record = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::vector<std::uint8_t>>;
using Filter = RecordFilter<ColumnOrder>;
using Filters = std::vector<Filter>;

class UserFillsIterator : public SqliteIteratorT<Record, Filter> {
public:
    static constexpr std::size_t kMaxConditions = 3;
    // Owns and closes the connection.
    UserFillsIterator(sqlite3* connection, const Filters* filters) : SqliteIteratorT(connection, true, 1, filters) {}
    std::string GetSQL() override;

protected:
    void CurrentItemImpl(Record& record) override;
    WhereClause Where() const override;
};

// The user database at the path of "UserFillsDb".
std::unique_ptr<IRecordIterator<Record>> MakeIteratorSqlite(const Filters* filters);

} // namespace QorSoftware::Data::UserFills
