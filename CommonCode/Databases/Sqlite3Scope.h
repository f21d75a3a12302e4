#pragma once
// The small SQLite layer under the motif, user-fill, thread-data and hoop-list stores:
// a scope that owns one connection, a process-wide cache of shared connections, a
// prepared statement with bound parameters, and a table check.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace QorSoftware::Data {

// Owns one connection and closes it when it goes. Release() hands the connection to
// another owner.
class Sqlite3Scope {
public:
    Sqlite3Scope() = default;
    explicit Sqlite3Scope(const char* utf8Path) { Init(utf8Path); }
    explicit Sqlite3Scope(const wchar_t* path) { Init(path); }
    // Adopts the handle; the open result is 0 for a handle and 1 for none.
    explicit Sqlite3Scope(sqlite3* connection) : m_connection(connection), m_openResult(connection ? SQLITE_OK : SQLITE_ERROR) {}
    ~Sqlite3Scope();
    Sqlite3Scope(const Sqlite3Scope&) = delete;
    Sqlite3Scope& operator=(const Sqlite3Scope&) = delete;

    // Opens read-write, creating a missing file; call once, on an empty scope.
    int Init(const char* utf8Path);
    void Init(const wchar_t* path);

    sqlite3* Get() const { return m_connection; }
    int OpenResult() const { return m_openResult; }
    // The connection, which the scope no longer closes.
    sqlite3* Release()
    {
        sqlite3* c = m_connection;
        m_connection = nullptr;
        return c;
    }

private:
    sqlite3* m_connection = nullptr;
    int m_openResult = SQLITE_ERROR;
};

// One shared connection per path text (compared unit by unit), for the life of the
// process. The library's default serialized threading mode lets the cache share a
// connection between threads.
class Sqlite3ScopeCache {
public:
    Sqlite3ScopeCache() = delete;
    // Never empty. A failed open is returned (with its result code) but not kept, so a
    // later call can open the file once it can be opened.
    static std::shared_ptr<Sqlite3Scope> Get(std::wstring path);
};

// A value bound to a statement parameter: every outside value enters SQL this way.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

// A prepared statement, finalized when it goes.
class Statement {
public:
    Statement(sqlite3* connection, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return m_statement != nullptr; }
    sqlite3_stmt* Get() const { return m_statement; }
    // Binds the values to the parameters 1, 2, ...; false when one is refused.
    bool Bind(const std::vector<SqlValue>& values);
    // The result of one sqlite3_step (SQLITE_ROW while a row is ready).
    int Step();

    std::int64_t Int(int column) const { return sqlite3_column_int(m_statement, column); }
    double Double(int column) const { return sqlite3_column_double(m_statement, column); }
    // NULL reads as empty text.
    std::string Text(int column) const;
    // Whether the column's text takes at most maxBytes bytes, so that an oversized
    // value is refused before it is copied.
    bool TextFits(int column, std::size_t maxBytes) const
    {
        return static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)) <= maxBytes;
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

bool BindValues(sqlite3_stmt* statement, const std::vector<SqlValue>& values);

// Prepares, binds and steps the statement to its end; true when every step succeeded.
bool Execute(sqlite3* connection, std::string_view sql, const std::vector<SqlValue>& values = {});

// The quoted table name is an SQL string literal of a fixed name ("'MotifData'"). True
// only for a table of that name (not a view or an index).
bool TableExists(sqlite3* connection, const char* quotedTableName);

} // namespace QorSoftware::Data
