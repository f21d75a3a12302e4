#pragma once
// The digitizer's read of the suite's thread databases: the system and the user file,
// their manufacturers as text lines and a manufacturer's threads as colour records.
#include "Databases/Sqlite3DbBase.h"
#include "StitchList/ColourData.h"

#include <cstdint>
#include <string>

namespace QorSoftware::Data {

inline constexpr const char* kColourDBSystemName = "QorEm2SysDb";
inline constexpr const char* kColourDBUserName = "QorEm2UsrDb";

class CColourDBEx : public CSqlite3DbBase {
public:
    // False when the settings provider has no path for the file or it cannot be opened.
    bool OpenSystemDb();
    bool OpenUserDb();

    // Lines "index;id;collection;name\n" of every open database (only the one named
    // by the filter when there is one), in opening order. A line feed or carriage return
    // in a name is written as a space, so every manufacturer stays one line.
    std::string EnumerateManufacturers(const char* databaseName) const;
    // The manufacturer's threads by InsertionID over all databases; out is a new array
    // (delete[]) of the count returned.
    std::uint32_t EnumerateThreads(const char* manufacturerName, ColourData** out, const char* databaseName) const;

protected:
    bool TablesExistOrCreate(sqlite3* connection, bool& created) override;
    bool PerformFirstTimeInitialisation(std::uint32_t index, std::string name) override;

private:
    bool Skipped(std::uint32_t index, const char* databaseName) const;
};

} // namespace QorSoftware::Data

// The plain function layer over an opaque handle.
namespace QorSoftware::Data::ColourDBs {
using Handle = CColourDBEx*;
Handle CreateColourDBs();
bool OpenSystemDb(Handle db);
bool OpenUserDb(Handle db);
bool OpenDb(Handle db, const wchar_t* path, const char* name);
// A new zero-terminated text (FreeManufacturers).
char* EnumerateManufacturers(Handle db, const char* databaseName);
std::uint32_t EnumerateThreads(Handle db, const char* manufacturerName, ColourData** out, const char* databaseName);
void FreeManufacturers(char* text);
void FreeThreads(ColourData* threads);
void FreeColourDBs(Handle db);
} // namespace QorSoftware::Data::ColourDBs
