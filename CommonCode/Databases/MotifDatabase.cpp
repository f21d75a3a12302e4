/*
 * Stores run motifs and their categories in SQLite databases, several of which can be open in one
 * CMotifDBEx and are addressed by their index in its connections. Categories are matched by name,
 * and adding a motif that names a category finds or creates that category first. Results leave as
 * raw arrays and texts that the caller owns and hands back to the matching free function. The C
 * functions at the end wrap the class and turn a null handle into a failure value, while the last
 * function makes sure the user database has a motif to offer.
 */
#include "Databases/MotifDatabase.h"

#include "Databases/DefaultMotif.h"
#include "Databases/SettingsPaths.h"
#include "Databases/Sqlite3Scope.h"

#include <charconv>
#include <cstring>

using namespace QorSoftware::Data;

namespace {

constexpr const char* kCreateMotifData =
    "\nCREATE TABLE 'MotifData'\n"
    "  ('RunMotifID' INTEGER PRIMARY KEY NOT NULL, 'CategoryID' INTEGER NOT NULL,\n"
    "   'DefaultWidth' INTEGER NOT NULL ,'DefaultHeight' INTEGER NOT NULL ,'MinWidth' INTEGER NOT NULL,\n"
    "   'MaxWidth' INTEGER NOT NULL ,'MinHeight' INTEGER NOT NULL ,'MaxHeight' INTEGER NOT NULL,\n"
    "   'DefaultRunLength' INTEGER NOT NULL ,'DataType' INTEGER NOT NULL ,'DataArray' TEXT NOT NULL,\n"
    "   'DisplayOrder' INTEGER NOT NULL)\n ";
constexpr const char* kCreateMotifCategories =
    "CREATE TABLE 'MotifCategories' ('CategoryID' INTEGER PRIMARY KEY NOT NULL, \n  'CategoryString' TEXT NOT NULL )";
constexpr const char* kListCategories =
    "SELECT CategoryID, CategoryString \nFROM 'main'.'MotifCategories' \nORDER BY CategoryID \n";
// CollectMotifEntries reads the columns of this query and the next by position, so both must list
// the same twelve columns in the same order.
constexpr const char* kListAllMotifs =
    "SELECT RunMotifID, CategoryID, DefaultWidth, DefaultHeight, MinWidth, MaxWidth, \n"
    "   MinHeight, MaxHeight, DefaultRunLength, DataType, DataArray, DisplayOrder FROM 'main'.'MotifData' \n"
    "ORDER BY DisplayOrder, RunMotifID \n";
constexpr const char* kListCategoryMotifs =
    "SELECT RunMotifID, CategoryID, DefaultWidth, DefaultHeight, MinWidth, MaxWidth, \n "
    "MinHeight, MaxHeight, DefaultRunLength, DataType, DataArray, DisplayOrder "
    "FROM 'main'.'MotifData' \n"
    "WHERE CategoryID = ? \n"
    "ORDER BY RunMotifID \n";
constexpr const char* kInsertCategoryWithID =
    "INSERT into MotifCategories (CategoryID, CategoryString) \nVALUES (?, ?) \n";
constexpr const char* kInsertCategory = "INSERT into MotifCategories (CategoryString) \nVALUES (?) \n";
constexpr const char* kInsertMotifWithID =
    "INSERT into MotifData (RunMotifID, CategoryID, DefaultWidth, DefaultHeight, \n"
    "  MinWidth, MaxWidth, MinHeight, MaxHeight, DefaultRunLength, DataType, DataArray, DisplayOrder) \n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// Without RunMotifID in the list, SQLite assigns the key itself, as the column is an INTEGER
// PRIMARY KEY. The placeholders of both motif inserts follow the order in which AddMotif pushes
// its values.
constexpr const char* kInsertMotif =
    "INSERT into MotifData (CategoryID, DefaultWidth, DefaultHeight, \n"
    "  MinWidth, MaxWidth, MinHeight, MaxHeight, DefaultRunLength, DataType, DataArray, DisplayOrder) \n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kUpdateMotifData = "UPDATE MotifData\n        SET DataArray = ?\n        WHERE RunMotifID = ?;";
constexpr const char* kDeleteMotif = "DELETE FROM MotifData\nWHERE RunMotifID=?\n";

// The copy belongs to the caller and must be released with delete[], as MTFDb_FreeChars and
// MTFDb_FreeMotifs do. The extra byte carries the terminating zero.
char* CopyText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The leading number of "id;name".
std::int32_t LeadingNumber(const std::string& text)
{
    // Parsing stops at the first character that is not part of the number, so "12;Borders" gives
    // 12. Text without a leading number leaves the 0.
    std::int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Only the first semicolon separates, so a category name may contain more of them: "3;A;B" gives
// "A;B". Without a semicolon the result is empty.
std::string AfterFirstSemicolon(const std::string& text)
{
    const auto pos = text.find(';');
    return pos == std::string::npos ? std::string() : text.substr(pos + 1);
}

} // namespace

// Each table is checked by itself, so a database holding just one of them gets the other added.
// The created flag is set when at least one was made, and may already be set when a failure on the
// second returns false.
bool CMotifDBEx::TablesExistOrCreate(sqlite3* connection, bool& created)
{
    created = false;
    if (!TableExists(connection, "'MotifData'")) {
        if (sqlite3_exec(connection, kCreateMotifData, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        created = true;
    }
    if (!TableExists(connection, "'MotifCategories'")) {
        if (sqlite3_exec(connection, kCreateMotifCategories, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        created = true;
    }
    return true;
}

bool CMotifDBEx::PerformFirstTimeInitialisation(std::uint32_t index, std::string name)
{
    // Only the database opened under the name "User" is seeded; for others there is nothing to do,
    // which counts as success.
    if (name != "User")
        return true;
    MTFDb_Motif category;
    category.CategoryID = kMyMotifsCategoryID;
    category.CategoryString = const_cast<char*>(kMyMotifsCategory);
    // The category gets its fixed id here. AddMotif then finds it by name and uses that id, and
    // its result alone decides whether the initialisation succeeded.
    AddCategoryImpl(index, &category);
    return AddMotif(index, &DefaultMotifRecord());
}

bool CMotifDBEx::OpenByKey(const char* key, const char* name)
{
    const auto path = KeyedPath(key);
    return path && OpenDb(path->c_str(), name);
}

bool CMotifDBEx::OpenSystemDb() { return OpenByKey("SystemMotifsDb", "System"); }

bool CMotifDBEx::OpenUserDb() { return OpenByKey("UserMotifsDb", "User"); }

// Appends to the list without clearing it. With identifiers each entry reads "id;name", the form
// that LeadingNumber and AfterFirstSemicolon take apart again.
void CMotifDBEx::EnumerateCategories(std::uint32_t index, std::vector<std::shared_ptr<std::string>>& list,
                                     bool withIdentifier)
{
    Statement statement(Connection(index), kListCategories);
    while (statement.Step() == SQLITE_ROW) {
        std::string text = statement.Text(1);
        if (withIdentifier)
            text = std::to_string(statement.Int(0)) + ";" + text;
        list.push_back(std::make_shared<std::string>(std::move(text)));
    }
}

// Gives one line per category over all connections as index, id and name, such as "0;3;Borders".
// The index is the one the other methods expect; the caller owns the text.
char* CMotifDBEx::EnumerateCategories()
{
    std::string text;
    for (std::uint32_t index = 0; index < m_connections.size(); ++index) {
        std::vector<std::shared_ptr<std::string>> list;
        EnumerateCategories(index, list, true);
        for (const auto& line : list)
            text += std::to_string(index) + ";" + *line + "\n";
    }
    return CopyText(text);
}

// Returns the id of the category with this name, adding it if needed, and -1 when the connection,
// the record or the name is missing. An existing name wins over the id in the record: asking for
// "Borders" with id 7 when it is stored as 3 returns 3 and adds nothing. A failed insert returns
// 0.
std::int32_t CMotifDBEx::AddCategoryImpl(std::uint32_t index, const MTFDb_Motif* motif)
{
    sqlite3* connection = Connection(index);
    if (connection == nullptr || motif == nullptr || motif->CategoryString == nullptr)
        return -1;
    std::vector<std::shared_ptr<std::string>> list;
    EnumerateCategories(index, list, true);
    for (const auto& line : list)
        if (AfterFirstSemicolon(*line) == motif->CategoryString)
            return LeadingNumber(*line);
    // A negative id means that SQLite is to choose one.
    const bool ok = motif->CategoryID >= 0
                        ? Execute(connection, kInsertCategoryWithID,
                                  {std::int64_t(motif->CategoryID), std::string(motif->CategoryString)})
                        : Execute(connection, kInsertCategory, {std::string(motif->CategoryString)});
    // CategoryID is an INTEGER PRIMARY KEY and so the row id itself, which makes this call return
    // the new category's id in both cases.
    return ok ? std::int32_t(sqlite3_last_insert_rowid(connection)) : 0;
}

std::int32_t CMotifDBEx::AddCategory(std::uint32_t index, const MTFDb_Motif* motif) { return AddCategoryImpl(index, motif); }

bool CMotifDBEx::AddMotif(std::uint32_t index, const MTFDb_Motif* motif)
{
    sqlite3* connection = Connection(index);
    if (connection == nullptr || motif == nullptr)
        return false;
    // A category name takes precedence over CategoryID, which then serves only as the wanted id if
    // the category must be created.
    const std::int32_t category = motif->CategoryString != nullptr ? AddCategoryImpl(index, motif) : motif->CategoryID;
    if (category < 0)
        return false;
    // The number of values must fit the statement chosen at the end: eleven without a motif id,
    // twelve with one in front. Both places test for a negative RunMotifID and must change
    // together.
    std::vector<SqlValue> values;
    if (motif->RunMotifID >= 0)
        values.push_back(std::int64_t(motif->RunMotifID));
    for (const std::int32_t v : {category, motif->DefaultWidth, motif->DefaultHeight, motif->MinWidth, motif->MaxWidth,
                                 motif->MinHeight, motif->MaxHeight, motif->DefaultRunLength, motif->DataType})
        values.push_back(std::int64_t(v));
    // A null text binds NULL, which the NOT NULL column refuses.
    values.push_back(motif->DataArray != nullptr ? SqlValue(std::string(motif->DataArray)) : SqlValue(nullptr));
    values.push_back(motif->DisplayOrder);
    return Execute(connection, motif->RunMotifID >= 0 ? kInsertMotifWithID : kInsertMotif, values);
}

// Returns a new array of new records, closed by a null pointer, for MTFDb_FreeMotifs to release.
// No rows, or parameters that cannot be bound, give an array holding just the terminator, never a
// null pointer.
MTFDb_Motif** CMotifDBEx::CollectMotifEntries(sqlite3* connection, const char* statementText,
                                              const std::vector<std::int64_t>& parameters)
{
    std::vector<MTFDb_Motif*> records;
    Statement statement(connection, statementText);
    std::vector<SqlValue> values(parameters.begin(), parameters.end());
    if (statement.Bind(values)) {
        while (statement.Step() == SQLITE_ROW) {
            auto* m = new MTFDb_Motif();
            m->RunMotifID = std::int32_t(statement.Int(0));
            m->CategoryID = std::int32_t(statement.Int(1));
            std::int32_t* sizes[] = {&m->DefaultWidth, &m->DefaultHeight, &m->MinWidth, &m->MaxWidth,
                                     &m->MinHeight, &m->MaxHeight, &m->DefaultRunLength, &m->DataType};
            // Columns 2 to 9 go into the fields in the order of the array above: column 2 is
            // DefaultWidth, column 9 is DataType.
            for (int i = 0; i < 8; ++i)
                *sizes[i] = std::int32_t(statement.Int(2 + i));
            m->DataArray = CopyText(statement.Text(10));
            m->DisplayOrder = statement.Double(11);
            records.push_back(m);
        }
    }
    // The additional slot holds the terminator, which is how readers find the end, as no count is
    // returned.
    auto** array = new MTFDb_Motif*[records.size() + 1];
    for (size_t i = 0; i < records.size(); ++i)
        array[i] = records[i];
    array[records.size()] = nullptr;
    return array;
}

// Without a name, only the motifs of the first connection are listed. With one, the connections
// are searched in order and the first that has the category supplies the motifs; later ones with
// the same name are not looked at. Null means no connection or an unknown category, whereas a
// known category without motifs gives an empty array.
MTFDb_Motif** CMotifDBEx::EnumerateMotifs(const char* categoryName)
{
    if (m_connections.empty())
        return nullptr;
    if (categoryName == nullptr)
        return CollectMotifEntries(m_connections[0], kListAllMotifs);
    for (std::uint32_t index = 0; index < m_connections.size(); ++index) {
        std::vector<std::shared_ptr<std::string>> list;
        EnumerateCategories(index, list, true);
        for (const auto& line : list)
            if (AfterFirstSemicolon(*line) == categoryName)
                return CollectMotifEntries(m_connections[index], kListCategoryMotifs, {LeadingNumber(*line)});
    }
    return nullptr;
}

bool CMotifDBEx::UpdateMotifData(std::uint32_t index, std::int32_t motifID, const char* text)
{
    sqlite3* connection = Connection(index);
    if (connection == nullptr)
        return false;
    // A negative id stands for a motif without a stored row, so there is nothing to write and the
    // call succeeds.
    if (motifID < 0)
        return true;
    return Execute(connection, kUpdateMotifData,
                   {text != nullptr ? SqlValue(std::string(text)) : SqlValue(nullptr), std::int64_t(motifID)});
}

bool CMotifDBEx::DeleteMotif(std::uint32_t index, std::uint32_t motifID)
{
    sqlite3* connection = Connection(index);
    if (connection == nullptr)
        return false;
    // The change count turns the deletion of an id that does not exist into false, since SQLite
    // itself reports that as success.
    return Execute(connection, kDeleteMotif, {std::int64_t(motifID)}) && sqlite3_changes(connection) == 1;
}

// The record is built on first use and shared afterwards. Its texts point into constants and the
// static string of DefaultMotifText, so they must never be passed to delete[]; the casts are there
// only because the fields are plain char pointers.
const MTFDb_Motif& DefaultMotifRecord()
{
    static const MTFDb_Motif record = [] {
        MTFDb_Motif m;
        // Zero is a real id, not a request for a new one: AddMotif inserts it as the key, and a
        // database that already has a motif 0 refuses it.
        m.RunMotifID = 0;
        m.CategoryID = CMotifDBEx::kMyMotifsCategoryID;
        m.CategoryString = const_cast<char*>(CMotifDBEx::kMyMotifsCategory);
        m.DefaultWidth = kDefaultMotifWidth;
        m.DefaultHeight = kDefaultMotifHeight;
        m.MinWidth = 10;
        m.MaxWidth = 2000;
        m.MinHeight = 10;
        m.MaxHeight = 2000;
        m.DefaultRunLength = 30;
        m.DataType = 0;
        m.DataArray = const_cast<char*>(DefaultMotifText().c_str());
        m.DisplayOrder = 0.0;
        return m;
    }();
    return record;
}

extern "C" {

// The handle must go back to MTFDb_FreeDBs, which deletes it and also accepts null.
CMotifDBEx* MTFDb_CreateDBs() { return new CMotifDBEx(); }

void MTFDb_FreeDBs(CMotifDBEx* db) { delete db; }

bool MTFDb_OpenSystemDb(CMotifDBEx* db) { return db != nullptr && db->OpenSystemDb(); }

bool MTFDb_OpenUserDb(CMotifDBEx* db) { return db != nullptr && db->OpenUserDb(); }

bool MTFDb_OpenDb(CMotifDBEx* db, const wchar_t* path, const char* name)
{
    return db != nullptr && db->OpenDb(path, name != nullptr ? name : "");
}

char* MTFDb_EnumerateCategories(CMotifDBEx* db) { return db != nullptr ? db->EnumerateCategories() : nullptr; }

// Must match the new[] in CopyText. The handle is not used, and a null text is accepted.
void MTFDb_FreeChars(CMotifDBEx*, char* text) { delete[] text; }

MTFDb_Motif** MTFDb_EnumerateMotifs(CMotifDBEx* db, const char* categoryName)
{
    return db != nullptr ? db->EnumerateMotifs(categoryName) : nullptr;
}

// Takes only arrays made by CollectMotifEntries or null. Each record's texts are deleted before
// the record, because the pointers to them are lost with it.
void MTFDb_FreeMotifs(CMotifDBEx*, MTFDb_Motif** motifs)
{
    if (motifs == nullptr)
        return;
    for (MTFDb_Motif** m = motifs; *m != nullptr; ++m) {
        delete[] (*m)->DataArray;
        delete[] (*m)->CategoryString;
        delete *m;
    }
    delete[] motifs;
}

bool MTFDb_AddMotif(CMotifDBEx* db, std::uint32_t index, const MTFDb_Motif* motif)
{
    return db != nullptr && db->AddMotif(index, motif);
}

bool MTFDb_UpdateMotifData(CMotifDBEx* db, std::uint32_t index, std::int32_t motifID, const char* text)
{
    return db != nullptr && db->UpdateMotifData(index, motifID, text);
}

bool MTFDb_DeleteMotif(CMotifDBEx* db, std::uint32_t index, std::uint32_t motifID)
{
    return db != nullptr && db->DeleteMotif(index, motifID);
}

// The -1 leaves the choice of id to SQLite.
std::int32_t MTFDb_AddCategory(CMotifDBEx* db, std::uint32_t index, const char* name)
{
    return MTFDb_AddCategory2(db, index, name, -1);
}

// The name is only read during the call, so the cast does not let it be changed and it stays the
// caller's. A null name returns -1, as a null handle does.
std::int32_t MTFDb_AddCategory2(CMotifDBEx* db, std::uint32_t index, const char* name, std::int32_t wantedID)
{
    if (db == nullptr)
        return -1;
    MTFDb_Motif motif;
    motif.CategoryID = wantedID;
    motif.CategoryString = const_cast<char*>(name);
    return db->AddCategory(index, &motif);
}
}

// Adds the default motif when the user database has no category of the expected name or has it
// without motifs. EnumerateMotifs reports these as null and as an empty array, so both are tested.
void MTFDb_EnsureUserMyMotifsIsAvailableAndNonEmpty()
{
    CMotifDBEx db;
    if (!db.OpenUserDb())
        return;
    MTFDb_Motif** motifs = db.EnumerateMotifs(CMotifDBEx::kMyMotifsCategory);
    const bool hasOne = motifs != nullptr && motifs[0] != nullptr;
    // Index 0 is the user database, the only one opened in this local object. The record names its
    // category, so a missing one is created along with the motif.
    if (!hasOne)
        db.AddMotif(0, &DefaultMotifRecord());
    MTFDb_FreeMotifs(&db, motifs);
}
