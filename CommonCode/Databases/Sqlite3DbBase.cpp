/*
 * Opens database files and registers them by index and name, leaving the table check to a virtual
 * hook; connections stay open until the destructor closes them, newest first.
 */
#include "Databases/Sqlite3DbBase.h"

#include "Fundamentals/TextEncodings.h"

CSqlite3DbBase::~CSqlite3DbBase()
{
    while (!m_connections.empty()) {
        sqlite3_close(m_connections.back());
        m_connections.pop_back();
    }
    m_indexByName.clear();
    m_nameByIndex.clear();
}

bool CSqlite3DbBase::OpenDb(const wchar_t* path, std::string name)
{
    const auto utf16 = QorSoftware::MakeUtf16(std::wstring(path ? path : L""));
    sqlite3* connection = nullptr;
    // SQLite can hand back a handle even when the open fails, so it is closed on this path too.
    if (sqlite3_open16(utf16.c_str(), &connection) != SQLITE_OK) {
        sqlite3_close(connection);
        return false;
    }
    // Has no effect on a database that already has content.
    sqlite3_exec(connection, "PRAGMA encoding = \"UTF-8\"", nullptr, nullptr, nullptr);
    bool created = false;
    if (!TablesExistOrCreate(connection, created)) {
        sqlite3_close(connection);
        return false;
    }
    // Registration comes before first-time initialisation, so that an override can reach the
    // connection by its index.
    m_connections.push_back(connection);
    const auto index = std::uint32_t(m_connections.size() - 1);
    m_indexByName[name] = index;
    m_nameByIndex[index] = name;
    if (created)
        PerformFirstTimeInitialisation(index, std::move(name));
    return true;
}

bool CSqlite3DbBase::PerformFirstTimeInitialisation(std::uint32_t, std::string) { return true; }
