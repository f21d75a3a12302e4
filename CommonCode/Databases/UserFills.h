#pragma once
// The user's fill patterns in the table "UserFillPattern" of the user database: listed,
// added and deleted, and turned back into pictures.
#include "Graphics/ColourMap32bit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace QorSoftware::Data {

struct UserFillData {
    int ID = 0;
    int Width = 0;
    int Height = 0;
    int CompressedDataSize = 0;
    std::string Data; // Base64 of the compressed pattern
};

class CUserFills {
public:
    CUserFills() = default;
    ~CUserFills();
    CUserFills(const CUserFills&) = delete;
    CUserFills& operator=(const CUserFills&) = delete;

    // The file of the settings key "UserFillsDb", created when missing; read-only only
    // makes adding and deleting refuse.
    bool TryOpen(bool readOnly);
    bool IsOpen() const { return m_connection != nullptr; }
    std::vector<UserFillData> EnumerateUserFills();
    bool AddUserFill(int width, int height, const std::vector<uint8_t>& bytes);
    // Empties the row of the index-th fill (so later fills keep their places) and drops
    // the empty rows at the end; false for a row already empty.
    bool DeleteUserFillByIndex(unsigned index);

private:
    void Close();

    sqlite3* m_connection = nullptr;
    bool m_readOnly = false;
};

// The stored pattern as a picture; none for a row without data, of no size, larger than
// the import takes, or whose runs do not fill exactly its size.
std::unique_ptr<Graphics::CColourMap32bit> GetBitmap(const UserFillData& row);

} // namespace QorSoftware::Data
