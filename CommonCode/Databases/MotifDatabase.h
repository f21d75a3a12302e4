#pragma once
// Read-write access to the system and user motif databases (tables MotifData and
// MotifCategories), and the C interface over it for callers that manage plain records
// and buffers. Every buffer a function here returns is released only by its free
// function.
#include "Databases/Sqlite3DbBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One motif. DataArray holds the data in the stored text form.
struct MTFDb_Motif {
    std::int32_t RunMotifID = 0;   // negative on insert: the database chooses
    std::int32_t CategoryID = 0;   // with a name on insert: the id wanted for a new category
    char* CategoryString = nullptr; // never filled by listings
    std::int32_t DefaultWidth = 0;
    std::int32_t DefaultHeight = 0;
    std::int32_t MinWidth = 0;
    std::int32_t MaxWidth = 0;
    std::int32_t MinHeight = 0;
    std::int32_t MaxHeight = 0;
    std::int32_t DefaultRunLength = 0;
    std::int32_t DataType = 0;
    char* DataArray = nullptr;
    double DisplayOrder = 0.0;
};

class CMotifDBEx : public CSqlite3DbBase {
public:
    static constexpr std::int32_t kMyMotifsCategoryID = 5000;
    static constexpr const char* kMyMotifsCategory = "My Motifs";

    bool OpenSystemDb();
    bool OpenUserDb();

    // Null-terminated array of new records, or null. Without a name only database 0 is
    // listed; with one, the first database that has a category of that name.
    MTFDb_Motif** EnumerateMotifs(const char* categoryName);
    bool AddMotif(std::uint32_t index, const MTFDb_Motif* motif);
    // Reads CategoryID and CategoryString only.
    std::int32_t AddCategory(std::uint32_t index, const MTFDb_Motif* motif);
    // One line "index;id;name\n" per category of every database; new[] text.
    char* EnumerateCategories();
    void EnumerateCategories(std::uint32_t index, std::vector<std::shared_ptr<std::string>>& list, bool withIdentifier);
    bool UpdateMotifData(std::uint32_t index, std::int32_t motifID, const char* text);
    bool DeleteMotif(std::uint32_t index, std::uint32_t motifID);
    // The statement's columns: RunMotifID, CategoryID, the eight sizes, DataArray,
    // DisplayOrder. Always an array (holding only the null end when nothing prepares).
    MTFDb_Motif** CollectMotifEntries(sqlite3* connection, const char* statement,
                                      const std::vector<std::int64_t>& parameters = {});

protected:
    bool TablesExistOrCreate(sqlite3* connection, bool& created) override;
    bool PerformFirstTimeInitialisation(std::uint32_t index, std::string name) override;

private:
    std::int32_t AddCategoryImpl(std::uint32_t index, const MTFDb_Motif* motif);
    bool OpenByKey(const char* key, const char* name);
};

// The default motif record (its texts are built-in and must not be freed).
const MTFDb_Motif& DefaultMotifRecord();

extern "C" {
CMotifDBEx* MTFDb_CreateDBs();
void MTFDb_FreeDBs(CMotifDBEx* db);
bool MTFDb_OpenSystemDb(CMotifDBEx* db);
bool MTFDb_OpenUserDb(CMotifDBEx* db);
bool MTFDb_OpenDb(CMotifDBEx* db, const wchar_t* path, const char* name);
char* MTFDb_EnumerateCategories(CMotifDBEx* db);
void MTFDb_FreeChars(CMotifDBEx* db, char* text);
MTFDb_Motif** MTFDb_EnumerateMotifs(CMotifDBEx* db, const char* categoryName);
void MTFDb_FreeMotifs(CMotifDBEx* db, MTFDb_Motif** motifs);
bool MTFDb_AddMotif(CMotifDBEx* db, std::uint32_t index, const MTFDb_Motif* motif);
bool MTFDb_UpdateMotifData(CMotifDBEx* db, std::uint32_t index, std::int32_t motifID, const char* text);
bool MTFDb_DeleteMotif(CMotifDBEx* db, std::uint32_t index, std::uint32_t motifID);
std::int32_t MTFDb_AddCategory(CMotifDBEx* db, std::uint32_t index, const char* name);
std::int32_t MTFDb_AddCategory2(CMotifDBEx* db, std::uint32_t index, const char* name, std::int32_t wantedID);
}

// Makes sure the user motif database has a category "My Motifs" holding a motif.
void MTFDb_EnsureUserMyMotifsIsAvailableAndNonEmpty();
