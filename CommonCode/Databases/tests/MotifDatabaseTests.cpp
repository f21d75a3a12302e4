/*
 * Exercises the motif database through its C++ object and its C-style functions, together with the
 * built-in default motif and the text form in which motif bytes are stored. The database tests
 * share a fixture that points the settings at two files in a scratch folder. The order of opening
 * fixes the index used by later calls: the system file opened first is database 0, the user file
 * after it is database 1. Motifs go in by index and come back as arrays that a small helper wraps
 * and frees. The text form test needs no database and converts in both directions.
 */
#include "Databases/DefaultMotif.h"
#include "Databases/MotifDatabase.h"
#include "Databases/Sqlite3Scope.h"
#include "Databases/StoredTextForm.h"
#include "Fundamentals/Base64.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace QorSoftware::Data;

namespace {

// The folder is declared first because members are initialised in declaration order and both paths
// are built from it. SetUp publishes the paths before a test body opens anything, and TearDown
// clears them so that they do not reach the next test.
struct MotifDbTest : ::testing::Test {
    QorTest::ScratchFolder folder;
    std::wstring system = folder.wpath("system_mtf.sqlite");
    std::wstring user = folder.wpath("user.sqlite");
    void SetUp() override { QorTest::InstallSettings({{"SystemMotifsDb", system}, {"UserMotifsDb", user}}); }
    void TearDown() override { QorTest::InstallSettings({}); }
};

// Owns the array returned by an enumerate call and frees it at the end of its scope. The array
// ends with a null entry, which stops the walk in Ids; a null array gives no ids. Freeing passes
// no database object, so a Listing can outlive the one that produced it.
struct Listing {
    MTFDb_Motif** motifs;
    explicit Listing(MTFDb_Motif** m) : motifs(m) {}
    ~Listing() { MTFDb_FreeMotifs(nullptr, motifs); }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (MTFDb_Motif** m = motifs; m && *m; ++m)
            ids.push_back((*m)->RunMotifID);
        return ids;
    }
};

// Borrows both strings: only the pointers are stored, so the text must live as long as the record.
// The casts are needed because the record's fields are not const.
MTFDb_Motif Motif(int id, const char* category, int categoryId, const char* data, double order = 0)
{
    MTFDb_Motif m;
    m.RunMotifID = id;
    m.CategoryID = categoryId;
    m.CategoryString = const_cast<char*>(category);
    m.DefaultWidth = 100;
    m.DefaultHeight = 50;
    m.DataArray = const_cast<char*>(data);
    m.DisplayOrder = order;
    return m;
}

// The address of a temporary record, for the calls that take a pointer.
const MTFDb_Motif* ptr(const MTFDb_Motif& m) { return &m; }

// The text belongs to the database code, so it is copied before being handed back. Each line holds
// database index, category id and name, as in "1;5000;My Motifs".
std::string Categories(CMotifDBEx& db)
{
    char* text = db.EnumerateCategories();
    std::string out = text;
    MTFDb_FreeChars(&db, text);
    return out;
}

} // namespace

TEST_F(MotifDbTest, NewUserDatabaseGetsMyMotifsAndTheDefaultMotif)
{
    {
        CMotifDBEx db;
        ASSERT_TRUE(db.OpenSystemDb());
        EXPECT_EQ(Categories(db), "");
        ASSERT_TRUE(db.OpenUserDb());
        EXPECT_EQ(Categories(db), "1;5000;My Motifs\n");
        Listing mine(db.EnumerateMotifs("My Motifs"));
        ASSERT_EQ(mine.Ids(), std::vector<int>{0});
        const MTFDb_Motif& m = *mine.motifs[0];
        EXPECT_EQ(m.CategoryID, 5000);
        EXPECT_EQ(m.CategoryString, nullptr);
        // The 1318 bytes are a 4-byte count and 146 points of 9 bytes. Base64 turns each started
        // group of three bytes into four characters: 440 groups give 1760.
        EXPECT_EQ(std::string(m.DataArray).size(), 1760u);
        EXPECT_EQ(base64_decode(m.DataArray).size(), 1318u);
        EXPECT_EQ(m.DefaultWidth, 318);
        EXPECT_EQ(m.MaxHeight, 2000);
    }
    // Reopening finds them and adds nothing.
    MTFDb_EnsureUserMyMotifsIsAvailableAndNonEmpty();
    CMotifDBEx db;
    ASSERT_TRUE(db.OpenUserDb());
    Listing all(db.EnumerateMotifs(nullptr));
    EXPECT_EQ(all.Ids(), std::vector<int>{0});
}

TEST_F(MotifDbTest, DefaultMotifIsAValidPointRun)
{
    const auto bytes = MakeDefaultMotifData();
    // A point takes nine bytes: two 32-bit little-endian coordinates and one further byte. The
    // count in front is little-endian too.
    ASSERT_EQ(bytes.size(), 4u + 9u * kDefaultMotifPointCount);
    EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, kDefaultMotifPointCount);
    EXPECT_EQ(base64_decode(DefaultMotifText()), bytes);
    // In stored text these two characters stand for runs of 0x00 and 0xFF bytes. Without them the
    // text is plain Base64, which is why base64_decode can read it directly above.
    EXPECT_EQ(DefaultMotifText().find_first_of("@*"), std::string::npos);
    // Starts at the origin and ends on the axis at the motif's width.
    auto s32 = [&](size_t at) { return std::int32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24); };
    // Offset of the last point: skip the count and all points but one. With 146 points this is 4 +
    // 9 * 145 = 1309, so its ninth byte, at 1317, ends the data.
    const size_t last = 4 + 9 * (kDefaultMotifPointCount - 1);
    EXPECT_EQ(s32(4), 0);
    EXPECT_EQ(s32(8), 0);
    EXPECT_EQ(s32(last), kDefaultMotifWidth);
    EXPECT_EQ(s32(last + 4), 0);
    EXPECT_EQ(bytes[12], 1);
    EXPECT_EQ(bytes[last + 8], 1);
}

TEST_F(MotifDbTest, AddListUpdateAndDelete)
{
    CMotifDBEx db;
    ASSERT_TRUE(db.OpenSystemDb());
    ASSERT_TRUE(db.OpenUserDb());
    // The temporary record lives until the end of the full statement, so the pointer from ptr
    // stays valid for the whole call.
    ASSERT_TRUE(db.AddMotif(0, ptr(Motif(7, "Hearts", 1, "AAAA", 2))));
    ASSERT_TRUE(db.AddMotif(0, ptr(Motif(3, "Hearts", 1, "BBBB", 2))));
    ASSERT_TRUE(db.AddMotif(0, ptr(Motif(-1, "Stars", 2, "CCCC", 1)))); // id chosen: 8
    EXPECT_FALSE(db.AddMotif(0, ptr(Motif(7, "Hearts", 1, "DDDD")))); // id taken
    EXPECT_FALSE(db.AddMotif(0, ptr(Motif(9, "Hearts", 1, nullptr)))); // no data
    EXPECT_FALSE(db.AddMotif(5, ptr(Motif(1, "Hearts", 1, "AAAA")))); // not open
    EXPECT_EQ(Categories(db), "0;1;Hearts\n0;2;Stars\n1;5000;My Motifs\n");

    // Display order comes first, then id: 8 has order 1, while 3 and 7 share order 2. The user
    // database's motif 0 is not in this list although that database is open.
    EXPECT_EQ(Listing(db.EnumerateMotifs(nullptr)).Ids(), (std::vector<int>{8, 3, 7}));
    EXPECT_EQ(Listing(db.EnumerateMotifs("Hearts")).Ids(), (std::vector<int>{3, 7}));
    EXPECT_EQ(db.EnumerateMotifs("Nothing"), nullptr);
    // A negative category id asks for a free one; Hearts has 1 and Stars has 2, so the answer is
    // 3.
    EXPECT_EQ(db.AddCategory(0, ptr(Motif(0, "Empty", -1, ""))), 3);
    EXPECT_EQ(db.AddCategory(0, ptr(Motif(0, "Empty", 40, ""))), 3); // found by name
    EXPECT_EQ(db.AddCategory(0, ptr(Motif(0, "Other", 1, ""))), 0);  // id taken: 0
    Listing empty(db.EnumerateMotifs("Empty"));
    // A category without motifs gives an array holding just the terminator, whereas the unknown
    // name above gave a null pointer.
    ASSERT_NE(empty.motifs, nullptr);
    EXPECT_EQ(empty.motifs[0], nullptr);

    EXPECT_TRUE(db.UpdateMotifData(0, 7, "EEEE"));
    // An update that matches no motif still succeeds; it fails for a database index that is not
    // open. Deleting is stricter and returns false when the motif is already gone.
    EXPECT_TRUE(db.UpdateMotifData(0, 99, "EEEE"));
    EXPECT_TRUE(db.UpdateMotifData(0, -1, "EEEE"));
    EXPECT_FALSE(db.UpdateMotifData(4, 7, "EEEE"));
    Listing hearts(db.EnumerateMotifs("Hearts"));
    EXPECT_STREQ(hearts.motifs[1]->DataArray, "EEEE");
    EXPECT_TRUE(db.DeleteMotif(0, 7));
    EXPECT_FALSE(db.DeleteMotif(0, 7));
    EXPECT_FALSE(db.DeleteMotif(3, 3));
}

TEST_F(MotifDbTest, NamesWithQuotesAreData)
{
    CMotifDBEx* db = MTFDb_CreateDBs();
    ASSERT_TRUE(MTFDb_OpenDb(db, system.c_str(), "System"));
    const char* name = "Bob's \"best\"'); DROP TABLE MotifData; --";
    const int id = MTFDb_AddCategory(db, 0, name);
    EXPECT_GT(id, 0);
    // The name already exists, so its id comes back and the requested 77 is not used.
    EXPECT_EQ(MTFDb_AddCategory2(db, 0, name, 77), id);
    // With category id -1 the motif is filed under the category of that name, which the listing
    // below confirms.
    EXPECT_TRUE(MTFDb_AddMotif(db, 0, ptr(Motif(1, name, -1, "QUJD"))));
    Listing listed(MTFDb_EnumerateMotifs(db, name));
    EXPECT_EQ(listed.Ids(), std::vector<int>{1});
    EXPECT_TRUE(MTFDb_UpdateMotifData(db, 0, 1, "it's"));
    EXPECT_TRUE(MTFDb_DeleteMotif(db, 0, 1));
    MTFDb_FreeDBs(db);
    MTFDb_FreeDBs(nullptr);
    // The file is one the SQLite tool reads, with both tables.
    if (QorTest::HaveTool("sqlite3")) {
        // The motif was deleted above but its category row remains, so the tool still prints the
        // name. It holds no line break, so one getline reads it whole.
        const std::string cmd = "sqlite3 '" + folder.path("system_mtf.sqlite") +
                                "' \"SELECT CategoryString FROM MotifCategories\" > '" + folder.path("out.txt") + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(folder.path("out.txt"));
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, name);
    }
}

TEST_F(MotifDbTest, EnsureMyMotifsRefillsAnEmptyCategory)
{
    {
        CMotifDBEx db;
        ASSERT_TRUE(db.OpenUserDb());
        // Here the user file is the first one opened, so it is database 0. Removing its default
        // motif leaves the category in place but empty.
        ASSERT_TRUE(db.DeleteMotif(0, 0));
    }
    MTFDb_EnsureUserMyMotifsIsAvailableAndNonEmpty();
    CMotifDBEx db;
    ASSERT_TRUE(db.OpenUserDb());
    EXPECT_EQ(Listing(db.EnumerateMotifs("My Motifs")).Ids(), std::vector<int>{0});
    // Without a path nothing opens.
    QorTest::InstallSettings({});
    CMotifDBEx none;
    EXPECT_FALSE(none.OpenUserDb());
    EXPECT_EQ(none.EnumerateMotifs(nullptr), nullptr);
    MTFDb_EnsureUserMyMotifsIsAvailableAndNonEmpty();
}

TEST(StoredTextForm, RunsBecomeMarkersAndReadBack)
{
    const std::vector<std::uint8_t> zeros(6, 0), ones(6, 0xFF);
    char* z = Db_ConvertBinaryToText(zeros.data(), 6);
    char* o = Db_ConvertBinaryToText(ones.data(), 6);
    // Three zero bytes are "AAAA" in Base64 and three 0xFF bytes are "////"; one marker replaces
    // such a group, so six bytes become two markers.
    EXPECT_STREQ(z, "@@");
    EXPECT_STREQ(o, "**");
    for (const char* text : {z, o}) {
        // Starts at a wrong value so that the check proves the call wrote the length.
        std::uint64_t length = 99;
        unsigned char* back = Db_ConvertTextToBinary(text, &length);
        EXPECT_EQ(length, 6u);
        EXPECT_EQ(std::vector<std::uint8_t>(back, back + 6), text == z ? zeros : ones);
        Db_FreeBinary(back);
    }
    Db_FreeText(z);
    Db_FreeText(o);
    std::uint64_t length = 99;
    unsigned char* empty = Db_ConvertTextToBinary("", &length);
    EXPECT_EQ(length, 0u);
    Db_FreeBinary(empty);
    // Mixed runs, plain Base64 and every length read back.
    for (size_t n = 0; n < 40; ++n) {
        // Runs of five do not line up with groups of three, so markers and ordinary Base64 mix.
        // Bytes 6 to 8 are all 0xFF and fill a group, while bytes 3 to 5 are 0, 0, 0xFF and do
        // not.
        std::vector<std::uint8_t> bytes(n);
        for (size_t i = 0; i < n; ++i)
            bytes[i] = (i / 5) % 2 ? 0xFF : (i % 7 == 0 ? 0x41 : 0);
        const std::string text = ConvertBinaryToStoredText(bytes.data(), bytes.size());
        EXPECT_EQ(ConvertStoredTextToBinary(text), bytes) << text;
        // The reader must also accept Base64 written without markers.
        EXPECT_EQ(ConvertStoredTextToBinary(QorPlatform::Foundation::Base64Encode(bytes)), bytes);
    }
}
