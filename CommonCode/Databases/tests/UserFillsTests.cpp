#include "Databases/UserFills.h"

#include "Fundamentals/Base64.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Graphics/BWMapStorage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace QorSoftware::Data;
using QorSoftware::Graphics::BWMap;

namespace {

struct UserFillsTest : ::testing::Test {
    QorTest::ScratchFolder folder;
    std::wstring path = folder.wpath("user.sqlite");
    void SetUp() override { QorTest::InstallSettings({{"UserFillsDb", path}}); }
    void TearDown() override { QorTest::InstallSettings({}); }
};

std::vector<uint8_t> Pattern(int width, int height, int every)
{
    BWMap map(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = (y * 3) % every; x < width; x += every)
            map.SetPixel(x, y);
    std::vector<uint8_t> out;
    QorSoftware::Graphics::CompressRLE(map, out);
    return out;
}

std::vector<int> Ids(CUserFills& fills)
{
    std::vector<int> ids;
    for (const auto& row : fills.EnumerateUserFills())
        ids.push_back(row.ID);
    return ids;
}

TEST_F(UserFillsTest, PatternsAreAddedListedAndDeletedByPosition)
{
    CUserFills fills;
    EXPECT_FALSE(fills.IsOpen());
    EXPECT_FALSE(fills.AddUserFill(10, 10, Pattern(10, 10, 4)));
    EXPECT_TRUE(fills.EnumerateUserFills().empty());
    ASSERT_TRUE(fills.TryOpen(false));
    EXPECT_TRUE(fills.IsOpen());
    const auto bytes = Pattern(40, 20, 7);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(fills.AddUserFill(40, 20, bytes));
    EXPECT_FALSE(fills.AddUserFill(0, 20, bytes));
    EXPECT_FALSE(fills.AddUserFill(40, -1, bytes));
    EXPECT_FALSE(fills.AddUserFill(40, 20, {}));
    const auto rows = fills.EnumerateUserFills();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Width, 40);
    EXPECT_EQ(rows[0].Height, 20);
    EXPECT_EQ(rows[0].CompressedDataSize, int(bytes.size()));
    EXPECT_EQ(base64_decode(rows[0].Data), bytes);
    EXPECT_EQ(Ids(fills), (std::vector<int>{1, 2, 3}));

    // A fill deleted before the last leaves its row empty, so ID 3 stays the third fill;
    // an empty row and an index past the end are refused.
    EXPECT_TRUE(fills.DeleteUserFillByIndex(1));
    EXPECT_EQ(Ids(fills), (std::vector<int>{1, 2, 3}));
    const auto emptied = fills.EnumerateUserFills()[1];
    EXPECT_EQ(emptied.Width, 0);
    EXPECT_TRUE(emptied.Data.empty());
    EXPECT_FALSE(GetBitmap(emptied));
    EXPECT_FALSE(fills.DeleteUserFillByIndex(1));
    EXPECT_FALSE(fills.DeleteUserFillByIndex(3));
    // Deleting the last takes the empty rows before it too; a new fill comes next.
    EXPECT_TRUE(fills.DeleteUserFillByIndex(2));
    EXPECT_EQ(Ids(fills), (std::vector<int>{1}));
    EXPECT_TRUE(fills.AddUserFill(40, 20, bytes));
    EXPECT_TRUE(fills.AddUserFill(40, 20, bytes));
    EXPECT_TRUE(fills.DeleteUserFillByIndex(0));
    EXPECT_EQ(Ids(fills), (std::vector<int>{1, 2, 3}));

    // Read-only refuses changes but lists.
    CUserFills reader;
    ASSERT_TRUE(reader.TryOpen(true));
    EXPECT_FALSE(reader.AddUserFill(40, 20, bytes));
    EXPECT_FALSE(reader.DeleteUserFillByIndex(2));
    EXPECT_EQ(Ids(reader), (std::vector<int>{1, 2, 3}));
}

// Another program holding the database's write lock: changes refuse, nothing half-done.
TEST_F(UserFillsTest, ALockedDatabaseRefusesChanges)
{
    CUserFills fills;
    ASSERT_TRUE(fills.TryOpen(false));
    const auto bytes = Pattern(40, 20, 7);
    ASSERT_TRUE(fills.AddUserFill(40, 20, bytes));
    ASSERT_TRUE(fills.AddUserFill(40, 20, bytes));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(folder.path("user.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(fills.DeleteUserFillByIndex(0));
    EXPECT_FALSE(fills.AddUserFill(40, 20, bytes));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const auto rows = fills.EnumerateUserFills();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].Data.empty());
    // The lock gone, the delete goes through.
    EXPECT_TRUE(fills.DeleteUserFillByIndex(0));
}

TEST_F(UserFillsTest, StoredPatternsBecomePicturesUnlessDamaged)
{
    const auto bytes = Pattern(40, 20, 7);
    const std::string text = base64_encode(bytes.data(), uint32_t(bytes.size()));
    const auto picture = GetBitmap(UserFillData{1, 40, 20, int(bytes.size()), text});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetSize().width, 40);
    EXPECT_EQ(picture->GetSize().height, 20);
    // Set pixels are white, the others black.
    EXPECT_EQ(picture->GetData()[0] & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(picture->GetData()[1] & 0xFFFFFFu, 0u);

    const std::string twelve = "QUJDREVGR0hJ"; // 12 characters, 9 bytes
    EXPECT_EQ(base64_decode(twelve).size(), 9u);
    const struct {
        const char* what;
        UserFillData row;
    } refused[] = {
        {"no height", {1, 40, 0, int(bytes.size()), text}},
        {"no width", {1, 0, 20, int(bytes.size()), text}},
        {"no data", {1, 40, 20, 0, ""}},
        {"larger than the import", {1, 701, 20, int(bytes.size()), text}},
        {"huge", {1, 2000000000, 2000000000, int(bytes.size()), text}},
        {"runs short of the size", {1, 40, 21, int(bytes.size()), text}},
        {"runs past the size", {1, 40, 19, int(bytes.size()), text}},
        {"not a pattern", {1, 40, 20, 9, twelve}},
        {"garbage text", {1, 40, 20, 9, "@@@@***"}},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(GetBitmap(c.row)) << c.what;
}

TEST_F(UserFillsTest, AFileThatCannotBeOpenedIsRefused)
{
    QorTest::InstallSettings({{"UserFillsDb", folder.wpath("missing/dir/user.sqlite")}});
    CUserFills fills;
    EXPECT_FALSE(fills.TryOpen(false));
    EXPECT_FALSE(fills.IsOpen());
    QorTest::InstallSettings({});
    EXPECT_FALSE(fills.TryOpen(false));
}

} // namespace
