#pragma once
// Base of the database wrappers: opens files, lets the derived class check and create
// its tables, fills a database whose tables were just made, and keeps the connections
// in opening order with a name for each.
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CSqlite3DbBase {
public:
    CSqlite3DbBase() = default;
    virtual ~CSqlite3DbBase();
    CSqlite3DbBase(const CSqlite3DbBase&) = delete;
    CSqlite3DbBase& operator=(const CSqlite3DbBase&) = delete;

    // Opens (creating a missing file) and registers the database under the next index.
    // False, with nothing registered, when the file cannot be opened or its tables can
    // neither be found nor made.
    bool OpenDb(const wchar_t* path, std::string name);

    // The connection at the index, or null when no database was opened there.
    sqlite3* Connection(std::uint32_t index) const
    {
        return index < m_connections.size() ? m_connections[index] : nullptr;
    }
    std::size_t DatabaseCount() const { return m_connections.size(); }

protected:
    // Sets created when at least one table was made; false when one is missing and
    // cannot be made.
    virtual bool TablesExistOrCreate(sqlite3* connection, bool& created) = 0;
    // Runs once for a database whose tables were just made; its result is not reported.
    virtual bool PerformFirstTimeInitialisation(std::uint32_t index, std::string name);

    std::vector<sqlite3*> m_connections;
    std::map<std::string, std::uint32_t> m_indexByName;
    std::map<std::uint32_t, std::string> m_nameByIndex;
};
