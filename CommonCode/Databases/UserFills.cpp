/*
 * Keeps each fill as one row of Base64 text in SQLite, over a connection that TryOpen gets and
 * Close gives up. Without a connection, listing gives no rows and changes are refused. A row with
 * empty Data stands for a deleted fill, and adding, deleting and GetBitmap all rely on that mark.
 */
#include "Databases/UserFills.h"

#include "Databases/SettingsPaths.h"
#include "Databases/Sqlite3Scope.h"
#include "Databases/UserFillBitmap/FillBitmapFilter.h"
#include "Fundamentals/Base64.h"
#include "Graphics/BWMapStorage.h"

#include <sqlite3.h>

namespace QorSoftware::Data {

namespace {
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS UserFillPattern (ID INTEGER PRIMARY KEY NOT NULL, "
                                     "Width INTEGER NOT NULL, Height INTEGER NOT NULL, "
                                     "CompressedDataSize INTEGER NOT NULL, Data TEXT NOT NULL)";
constexpr const char* kSelectAll = "SELECT ID, Width, Height, CompressedDataSize, Data FROM UserFillPattern ORDER BY ID";
constexpr const char* kInsert =
    "INSERT INTO UserFillPattern (Width, Height, CompressedDataSize, Data) VALUES (?1, ?2, ?3, ?4)";
// A fill's number is its place in ID order, so a deleted fill leaves its row, emptied,
// for every later fill to keep its number; empty rows at the end name nothing and go.
constexpr const char* kEmpty =
    "UPDATE UserFillPattern SET Width = 0, Height = 0, CompressedDataSize = 0, Data = '' WHERE ID = ?1";
// If rows 1 and 3 hold data and rows 2 and 4 are empty, only row 4 goes. With no data left, MAX
// gives NULL and no comparison with it would hold, so COALESCE turns it into 0 and all the rows
// go.
constexpr const char* kDropTrailingEmpty =
    "DELETE FROM UserFillPattern WHERE ID > COALESCE((SELECT MAX(ID) FROM UserFillPattern WHERE Data <> ''), 0)";
} // namespace

CUserFills::~CUserFills() { Close(); }

void CUserFills::Close()
{
    if (m_connection)
        sqlite3_close(m_connection);
    m_connection = nullptr;
}

bool CUserFills::TryOpen(bool readOnly)
{
    // Opening again first closes the earlier connection, which would otherwise be lost.
    Close();
    m_readOnly = readOnly;
    const auto path = KeyedPath("UserFillsDb");
    if (!path)
        return false;
    Sqlite3Scope scope(path->c_str());
    if (scope.OpenResult() != SQLITE_OK || !scope.Get())
        return false;
    m_connection = scope.Release();
    Execute(m_connection, kCreateTable);
    return true;
}

std::vector<UserFillData> CUserFills::EnumerateUserFills()
{
    std::vector<UserFillData> rows;
    if (!m_connection)
        return rows;
    Statement select(m_connection, kSelectAll);
    if (!select.Ok())
        return rows;
    // Emptied rows are listed too, so a position here is the index DeleteUserFillByIndex takes. An
    // error while stepping ends the list early with the rows read so far.
    while (select.Step() == SQLITE_ROW)
        rows.push_back(UserFillData{int(select.Int(0)), int(select.Int(1)), int(select.Int(2)), int(select.Int(3)),
                                    select.Text(4)});
    return rows;
}

bool CUserFills::AddUserFill(int width, int height, const std::vector<uint8_t>& bytes)
{
    // Empty bytes are refused because their row would look like a deleted fill.
    if (!m_connection || m_readOnly || width <= 0 || height <= 0 || bytes.empty())
        return false;
    const std::string text = base64_encode(bytes.data(), uint32_t(bytes.size()));
    // The stored size counts the bytes before encoding: 10 bytes are stored as 10, though their
    // text has 16 characters.
    return Execute(m_connection, kInsert,
                   {int64_t(width), int64_t(height), int64_t(bytes.size()), text});
}

bool CUserFills::DeleteUserFillByIndex(unsigned index)
{
    if (!m_connection || m_readOnly)
        return false;
    const std::vector<UserFillData> rows = EnumerateUserFills();
    if (index >= rows.size() || rows[index].Data.empty())
        return false;
    if (!Execute(m_connection, "BEGIN IMMEDIATE"))
        return false;
    // Both changes take effect together or not at all, and a failed COMMIT is rolled back too. Of
    // three fills, deleting index 1 leaves an empty row 2; deleting index 2 after that removes
    // rows 2 and 3.
    if (Execute(m_connection, kEmpty, {int64_t(rows[index].ID)}) && Execute(m_connection, kDropTrailingEmpty) &&
        Execute(m_connection, "COMMIT"))
        return true;
    Execute(m_connection, "ROLLBACK");
    return false;
}

std::unique_ptr<Graphics::CColourMap32bit> GetBitmap(const UserFillData& row)
{
    // The size is checked before any decoding, which bounds the picture a damaged row can ask for.
    if (row.Data.empty() || row.Width <= 0 || row.Height <= 0 || row.Width > Graphics::kMaxUserFillPictureSide ||
        row.Height > Graphics::kMaxUserFillPictureSide)
        return nullptr;
    const std::vector<uint8_t> bytes = base64_decode(row.Data);
    // A damaged row must not decode into a picture it does not describe.
    if (!Graphics::RLEFillsExactly(unsigned(row.Width), unsigned(row.Height), bytes))
        return nullptr;
    Graphics::BWMap map;
    Graphics::DecompressRLE(map, unsigned(row.Width), unsigned(row.Height), bytes);
    auto picture = std::make_unique<Graphics::CColourMap32bit>();
    Graphics::ConvertToCm32(map, *picture);
    return picture;
}

} // namespace QorSoftware::Data
