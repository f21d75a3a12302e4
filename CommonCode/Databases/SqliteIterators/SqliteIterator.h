#pragma once
// The iterator over one SELECT on one connection, base of the motif, thread-data and
// user-fill iterators. Filter values are bound to the statement, never written into it.
#include "Databases/Sqlite3Scope.h"
#include "Databases/SqliteIterators/RecordIterator.h"

#include <sqlite3.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Data {

struct SqliteStmtDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// The statement text of the conditions and the values they bind.
struct WhereClause {
    std::string text;
    std::vector<SqlValue> values;
};

// "\nWHERE a=? AND b=? " over at most `limit` filters; a filter whose column has no
// name (nullopt) writes nothing, and without conditions the text is empty.
template <class Filter, class NameOf>
WhereClause MakeWhereClause(const std::vector<Filter>& filters, NameOf nameOf, std::size_t limit = SIZE_MAX)
{
    WhereClause clause;
    std::size_t used = 0;
    for (const Filter& f : filters) {
        if (used++ == limit)
            break;
        const std::optional<std::string> name = nameOf(f.column);
        if (!name)
            continue;
        clause.text += clause.values.empty() ? "\nWHERE " : " AND ";
        clause.text += *name + "=? ";
        clause.values.push_back(f.numeric ? SqlValue(f.number) : SqlValue(f.text));
    }
    return clause;
}

// The name of a column from a table indexed by its enumeration value; none past its end.
template <std::size_t N, class ColumnOrder>
std::optional<std::string> ColumnName(const std::array<const char*, N>& names, ColumnOrder column)
{
    const auto i = std::size_t(column);
    return i < N ? std::optional<std::string>(names[i]) : std::nullopt;
}

template <class Record, class Filter>
class SqliteIteratorT : public IRecordIterator<Record> {
public:
    SqliteIteratorT(sqlite3* connection, bool ownsConnection, std::int64_t source, const std::vector<Filter>* filters)
        : m_connection(connection), m_ownsConnection(ownsConnection), m_source(source),
          m_filters(filters ? *filters : std::vector<Filter>{})
    {
    }
    ~SqliteIteratorT() override
    {
        m_statement.reset();
        if (m_ownsConnection && m_connection != nullptr)
            sqlite3_close(m_connection);
    }
    SqliteIteratorT(const SqliteIteratorT&) = delete;
    SqliteIteratorT& operator=(const SqliteIteratorT&) = delete;

    void First() override
    {
        const WhereClause where = Where();
        const std::string sql = GetSQL();
        sqlite3_stmt* raw = nullptr;
        if (m_connection == nullptr || sqlite3_prepare_v2(m_connection, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
            sqlite3_finalize(raw);
            m_stepResult = SQLITE_ERROR;
            return;
        }
        m_statement.reset(raw, SqliteStmtDeleter());
        m_stepResult = BindValues(raw, where.values) ? sqlite3_step(raw) : SQLITE_ERROR;
    }
    bool IsDone() override { return m_stepResult != SQLITE_ROW; }
    void Next() override
    {
        if (m_stepResult == SQLITE_ROW)
            m_stepResult = sqlite3_step(m_statement.get());
    }
    Record CurrentItem() override
    {
        if (IsDone())
            throw std::out_of_range(kIteratorAtEnd);
        Record record{};
        CurrentItemImpl(record);
        return record;
    }

    // The statement to run, with a parameter for each condition of Where().
    virtual std::string GetSQL() = 0;

protected:
    virtual void CurrentItemImpl(Record& record) = 0;
    virtual WhereClause Where() const = 0;

    sqlite3_stmt* Row() const { return m_statement.get(); }
    // Integer columns are read as 32-bit values and widened; NULL texts read as empty.
    std::int64_t Int(int column) const { return sqlite3_column_int(Row(), column); }
    std::string Text(int column) const
    {
        const auto* text = sqlite3_column_text(Row(), column);
        return text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(Row(), column)))
                    : std::string();
    }

    sqlite3* m_connection;
    bool m_ownsConnection;
    std::int64_t m_source;
    std::vector<Filter> m_filters;
    std::shared_ptr<sqlite3_stmt> m_statement;
    int m_stepResult = SQLITE_DONE;
};

} // namespace QorSoftware::Data
