/*
 * Ties SQLite connections and statements to objects whose destructors release them. The cache
 * hands out shared scopes under one lock, while Statement carries a query from prepare through
 * bind and step to finalize. A failed prepare leaves a null statement, which Bind and Step report
 * as failure, so Execute and TableExists need no check of their own.
 */
#include "Databases/Sqlite3Scope.h"

#include "Fundamentals/CriticalSection.h"
#include "Fundamentals/TextEncodings.h"

#include <map>

namespace QorSoftware::Data {

Sqlite3Scope::~Sqlite3Scope()
{
    if (m_connection != nullptr)
        sqlite3_close(m_connection);
}

int Sqlite3Scope::Init(const char* utf8Path)
{
    m_openResult = sqlite3_open(utf8Path, &m_connection);
    return m_openResult;
}

void Sqlite3Scope::Init(const wchar_t* path) { Init(Utf16ToUtf8(path).c_str()); }

namespace {
// Function-local statics: made on first use, destroyed at exit (map first).
CriticalSection& CacheLock()
{
    static CriticalSection lock(nullptr);
    return lock;
}
std::map<std::wstring, std::shared_ptr<Sqlite3Scope>>& CacheMap()
{
    // Finishes building the lock before the map, and statics are destroyed in reverse order, so
    // the lock outlives the map.
    CacheLock();
    static std::map<std::wstring, std::shared_ptr<Sqlite3Scope>> map;
    return map;
}
// Builds the lock and the map during static initialisation instead of at the first Get().
const bool s_cacheBuilt = (CacheMap(), true);

struct Entered {
    explicit Entered(CriticalSection& cs) : m_cs(cs) { m_cs.enter(); }
    ~Entered() { m_cs.leave(); }
    CriticalSection& m_cs;
};
} // namespace

std::shared_ptr<Sqlite3Scope> Sqlite3ScopeCache::Get(std::wstring path)
{
    // Held across the lookup, the open and the insertion, so two threads asking for the same new
    // path cannot both open it.
    Entered entered(CacheLock());
    auto& map = CacheMap();
    const auto found = map.find(path);
    if (found != map.end())
        return found->second;
    auto scope = std::make_shared<Sqlite3Scope>(path.c_str());
    if (scope->OpenResult() == SQLITE_OK)
        map.emplace(std::move(path), scope);
    return scope;
}

Statement::Statement(sqlite3* connection, std::string_view sql)
{
    // The length is passed because a string_view need not end in a null character. Only the first
    // SQL statement in the text is prepared; whatever follows it is ignored.
    if (connection == nullptr ||
        sqlite3_prepare_v2(connection, sql.data(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

Statement::~Statement() { sqlite3_finalize(m_statement); }

// SQLITE_TRANSIENT makes SQLite copy the text. Callers such as Bind({name}) pass a temporary
// vector that is gone before the first step. Parameters beyond the given values stay NULL.
bool BindValues(sqlite3_stmt* statement, const std::vector<SqlValue>& values)
{
    int index = 1;
    for (const SqlValue& v : values) {
        int rc = SQLITE_OK;
        if (const auto* i = std::get_if<std::int64_t>(&v))
            rc = sqlite3_bind_int64(statement, index, *i);
        else if (const auto* d = std::get_if<double>(&v))
            rc = sqlite3_bind_double(statement, index, *d);
        else if (const auto* s = std::get_if<std::string>(&v))
            rc = sqlite3_bind_text(statement, index, s->data(), int(s->size()), SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_null(statement, index);
        if (rc != SQLITE_OK)
            return false;
        ++index;
    }
    return true;
}

bool Statement::Bind(const std::vector<SqlValue>& values) { return Ok() && BindValues(m_statement, values); }

int Statement::Step() { return Ok() ? sqlite3_step(m_statement) : SQLITE_MISUSE; }

std::string Statement::Text(int column) const
{
    // The text is fetched before its size, so that sqlite3_column_bytes counts the UTF-8 form.
    // Using that size also keeps embedded null characters.
    const auto* text = sqlite3_column_text(m_statement, column);
    if (text == nullptr)
        return {};
    return std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(m_statement, column)));
}

bool Execute(sqlite3* connection, std::string_view sql, const std::vector<SqlValue>& values)
{
    Statement statement(connection, sql);
    if (!statement.Bind(values))
        return false;
    int rc;
    while ((rc = statement.Step()) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

bool TableExists(sqlite3* connection, const char* quotedTableName)
{
    // The name is bound, without its literal quotes.
    std::string name = quotedTableName ? quotedTableName : "";
    // Strips the outer quotes and turns each doubled quote into one: 'a''b' becomes a'b. A name
    // without outer quotes is used as it is.
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
        std::string plain;
        for (size_t i = 1; i + 1 < name.size(); ++i) {
            plain += name[i];
            if (name[i] == '\'' && name[i + 1] == '\'')
                ++i;
        }
        name = plain;
    }
    Statement statement(connection, "SELECT Count(*) FROM sqlite_master WHERE type='table' AND name=?");
    if (!statement.Bind({name}))
        return false;
    return statement.Step() == SQLITE_ROW && statement.Int(0) == 1;
}

} // namespace QorSoftware::Data
