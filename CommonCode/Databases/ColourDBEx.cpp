/*
 * Lists thread manufacturers and their threads from the open SQLite databases, and wraps this in
 * plain functions over a handle. A database is opened first; each enumeration then walks the
 * connections in index order, skips those the name filter excludes, and runs its statements
 * through a small owning wrapper. A statement that cannot be prepared acts like one without rows,
 * so a damaged database adds nothing instead of stopping the listing. Results are newly allocated
 * arrays that the caller gives back through the matching Free function.
 */
#include "Databases/ColourDBEx.h"

#include "Databases/SettingsPaths.h"
#include "Databases/Sqlite3Scope.h"
#include "Databases/SqliteString.h"
#include "Databases/ThreadData.h"
#include "Databases/ThreadTables.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace QorSoftware::Data {

namespace {

// Fixed texts of the statements; the manufacturer's name goes in through %Q.
constexpr const char* kSelectManufacturers =
    "SELECT ManufacturerID, ManufacturerCollectionID, ManufacturerName \nFROM 'main'.'Cdb_Manufacturers' \nORDER BY "
    "ManufacturerID \n";
// %Q adds the surrounding quotes itself and doubles quotes inside the name, so O'Neil becomes
// 'O''Neil'; the pattern must not add its own.
constexpr const char* kFindManufacturer =
    "SELECT ManufacturerName, ManufacturerID FROM 'main'.'Cdb_Manufacturers' WHERE ManufacturerName = %Q";
// EnumerateThreads reads these columns by position, 0 for InsertionID to 8 for VariegationData, so
// reordering them means changing the reads too.
constexpr const char* kSelectThreads =
    "SELECT InsertionID, ManufacturerID, SerialNumber, ThreadName, MaterialType,   ThreadWeight, NumberColours, "
    "ColourID, VariegationData FROM Cdb_ThreadData as tT WHERE ManufacturerID = %d ORDER BY DisplayOrder;";
constexpr std::int64_t kMaxRecordColours = sizeof(ColourData::colours) / sizeof(ColourData::colours[0]);

// Owns one prepared statement and finalizes it on destruction; copying is barred because two
// owners would finalize it twice. The column readers are valid only after Step has returned true.
class ColourDbStatement {
public:
    ColourDbStatement(sqlite3* connection, const char* sql)
    {
        // A null text, from a failed format, is treated like a failed prepare: m_statement stays
        // null and Step returns false.
        if (sql == nullptr || sqlite3_prepare_v2(connection, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
        }
    }
    ~ColourDbStatement() { sqlite3_finalize(m_statement); }
    ColourDbStatement(const ColourDbStatement&) = delete;
    ColourDbStatement& operator=(const ColourDbStatement&) = delete;
    // The end of the rows and an error both return false, so callers cannot tell a broken read
    // from a finished one.
    bool Step() { return m_statement && sqlite3_step(m_statement) == SQLITE_ROW; }
    std::int64_t Integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    std::string Text(int column) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        // The length is asked for after the text, when SQLite reports the bytes of the UTF-8 form.
        // SQL NULL becomes an empty string.
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column))) : std::string();
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// Copies up to the field's width and zero-fills the rest; a text that fills the field
// keeps no terminating zero, as the record's layout requires.
template <std::size_t N>
void FillColourField(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    // With a 10-byte field, ABC is followed by seven zeros, while a 12-byte text keeps its first
    // 10 bytes and has no zero. Readers must stop at the field's width.
    std::memcpy(field, text.data(), std::min(N, text.size()));
}

bool OpenKeyedColourDb(CColourDBEx& db, const char* key, const char* name)
{
    const std::optional<std::wstring> path = KeyedPath(key);
    return path && db.OpenDb(path->c_str(), name);
}

} // namespace

bool CColourDBEx::OpenSystemDb()
{
    return OpenKeyedColourDb(*this, "SystemThreadsDb", kColourDBSystemName);
}

bool CColourDBEx::OpenUserDb()
{
    return OpenKeyedColourDb(*this, "UserThreadsDb", kColourDBUserName);
}

// Creates only the tables that are missing and sets created if it made at least one. When the
// second creation fails, created may already be true although the result is false.
bool CColourDBEx::TablesExistOrCreate(sqlite3* connection, bool& created)
{
    created = false;
    const std::pair<const char*, const char*> tables[] = {
        {"Cdb_Manufacturers", ThreadTables::kCreateManufacturers},
        {"Cdb_ThreadData", ThreadTables::kCreateThreadData},
    };
    for (const auto& [table, create] : tables) {
        // The name is passed with its single quotes; the temporary string lives until the call
        // returns, so the pointer stays valid.
        if (TableExists(connection, ("'" + std::string(table) + "'").c_str()))
            continue;
        if (!Execute(connection, ThreadTables::ForTable(create, table)))
            return false;
        created = true;
    }
    return true;
}

bool CColourDBEx::PerformFirstTimeInitialisation(std::uint32_t, std::string)
{
    return true;
}

// Without a filter nothing is skipped. With one, a connection that has no recorded name is skipped
// too, and the names must match exactly.
bool CColourDBEx::Skipped(std::uint32_t index, const char* databaseName) const
{
    if (databaseName == nullptr)
        return false;
    const auto name = m_nameByIndex.find(index);
    return name == m_nameByIndex.end() || name->second != databaseName;
}

std::string CColourDBEx::EnumerateManufacturers(const char* databaseName) const
{
    std::string lines;
    for (std::uint32_t i = 0; i < m_connections.size(); ++i) {
        if (Skipped(i, databaseName))
            continue;
        ColourDbStatement rows(m_connections[i], kSelectManufacturers);
        while (rows.Step()) {
            std::string name = rows.Text(2);
            // Semicolons in the name are left alone. The name is the last field, so a reader
            // should split at the first three only: 0;12;3;A;B has the name A;B.
            std::replace_if(name.begin(), name.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
            lines += std::to_string(i) + ";" + std::to_string(rows.Integer(0)) + ";" + std::to_string(rows.Integer(1)) +
                     ";" + name + "\n";
        }
    }
    return lines;
}

// For each database, looks up the manufacturer's id by name and then reads that id's threads,
// because the same name may have different ids in different files. A database without the name is
// passed over.
std::uint32_t CColourDBEx::EnumerateThreads(const char* manufacturerName, ColourData** out,
                                            const char* databaseName) const
{
    std::vector<std::pair<std::int64_t, ColourData>> found;
    const std::string manufacturer = manufacturerName ? manufacturerName : "";
    for (std::uint32_t i = 0; i < m_connections.size(); ++i) {
        if (Skipped(i, databaseName))
            continue;
        SqliteString find;
        ColourDbStatement idRow(m_connections[i], find.format(kFindManufacturer, manufacturer.c_str()));
        if (!idRow.Step())
            continue;
        const std::int64_t id = idRow.Integer(1);
        SqliteString select;
        // %d takes an int from the argument list, so the 64-bit id has to be narrowed first.
        ColourDbStatement rows(m_connections[i], select.format(kSelectThreads, static_cast<int>(id)));
        while (rows.Step()) {
            ColourData record;
            const std::int64_t colours = rows.Integer(6);
            // Limits the count to the size of the colours array, so a reader looping up to
            // colourCount stays inside it; a negative value becomes 0.
            record.colourCount = static_cast<std::uint32_t>(std::clamp<std::int64_t>(colours, 0, kMaxRecordColours));
            record.colours[0] = static_cast<std::uint32_t>(rows.Integer(7));
            record.materialType = static_cast<std::uint32_t>(rows.Integer(4));
            record.weightIndex = static_cast<std::uint32_t>(rows.Integer(5));
            FillColourField(record.code, rows.Text(2));
            FillColourField(record.name, rows.Text(3));
            FillColourField(record.manufacturer, manufacturer);
            const std::string variegation = rows.Text(8);
            // Variegation text is passed on only for threads of more than one colour, judged by
            // the stored count before clamping; otherwise an empty text is passed.
            ThreadData::FillVariegationFromString(record, colours > 1 && !variegation.empty() ? variegation : "");
            found.emplace_back(rows.Integer(0), record);
        }
        // Stable, so equal InsertionIDs keep display order within a database and opening order
        // between databases. Ids 5, 2 from the first and 2, 9 from the second give 2 (first), 2
        // (second), 5, 9.
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // Allocated even for no threads, so the caller receives a pointer it can release in the same
    // way.
    auto* records = new ColourData[found.size()];
    for (std::size_t k = 0; k < found.size(); ++k)
        records[k] = found[k].second;
    if (out)
        *out = records;
    else
        delete[] records;
    return static_cast<std::uint32_t>(found.size());
}

} // namespace QorSoftware::Data

namespace QorSoftware::Data::ColourDBs {

Handle CreateColourDBs()
{
    return new CColourDBEx();
}

bool OpenSystemDb(Handle db)
{
    return db && db->OpenSystemDb();
}

bool OpenUserDb(Handle db)
{
    return db && db->OpenUserDb();
}

bool OpenDb(Handle db, const wchar_t* path, const char* name)
{
    return db && path && name && db->OpenDb(path, name);
}

// A null handle yields an empty text, not a null pointer, so the caller can read and free the
// result without a special case.
char* EnumerateManufacturers(Handle db, const char* databaseName)
{
    const std::string lines = db ? db->EnumerateManufacturers(databaseName) : std::string();
    auto* text = new char[lines.size() + 1];
    std::memcpy(text, lines.c_str(), lines.size() + 1);
    return text;
}

std::uint32_t EnumerateThreads(Handle db, const char* manufacturerName, ColourData** out, const char* databaseName)
{
    // Cleared first so that, if the enumeration throws, the caller holds null and not a stale
    // pointer.
    if (out)
        *out = nullptr;
    if (!db) {
        // A zero-length array matches the result of a search that finds nothing, and FreeThreads
        // takes either.
        if (out)
            *out = new ColourData[0];
        return 0;
    }
    return db->EnumerateThreads(manufacturerName, out, databaseName);
}

void FreeManufacturers(char* text)
{
    delete[] text;
}

// Must be the array form, matching the new[] in EnumerateThreads; a null pointer has no effect.
void FreeThreads(ColourData* threads)
{
    delete[] threads;
}

void FreeColourDBs(Handle db)
{
    delete db;
}

} // namespace QorSoftware::Data::ColourDBs
