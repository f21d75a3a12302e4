// The catalogue file store over SQLite files written here and the built-in one, and the
// process-wide and test catalogues.
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Databases/HoopTypes.h"
#include "Hoops/HoopDatabase.h"
#include "Hoops/HoopDatabaseOSX.h"
#include "Hoops/hoops-sqlite/HoopsInSqliteDB.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Hoops;
using namespace QorSoftware::Hoops::Sqlite;

namespace {

const std::string kBuiltInFile = std::string(QOR_HOOP_DATA_DIR) + "/desktop_hoops_01_0001.db";

// A catalogue file with the given rows; a size of -1 stores the text's own length.
void WriteCatalogue(const std::string& path, const std::map<std::string, std::string>& rows,
                    long long oversize = 0)
{
    sqlite3* db = nullptr;
    // A failed assertion returns from this helper only; the calling test carries on and fails
    // later, when it reads the catalogue.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE files (filename TEXT, size INTEGER, file BLOB)", nullptr, nullptr, nullptr);
    for (const auto& [name, text] : rows) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO files VALUES (?, ?, ?)", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        // The extra size is added to the true length. The default of 0 stores the exact size,
        // while 1000000 with the two bytes of {} stores 1000002 beside a blob of two bytes.
        sqlite3_bind_int64(s, 2, (long long)text.size() + oversize);
        // An empty text still has a non-null pointer, so SQLite stores a blob of length zero and
        // not NULL.
        sqlite3_bind_blob(s, 3, text.data(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_step(s);
        // Each statement must be finalized before the close below, because sqlite3_close refuses
        // to close a connection that still has open statements.
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
}

std::string Json(IHoopsInSqliteDB& store, const char* name)
{
    // The text starts out filled so that a store which never calls back cannot pass for one that
    // answered with an empty text. The check on the next line also holds each read made through
    // this helper to returning true, even for a name the store does not know.
    std::string text = "previous";
    EXPECT_TRUE(store.GetJson(name, &text, HoopDataCallback));
    return text;
}

// A file that cannot be opened gives an empty result and no error, so callers that depend on the
// bytes check the size themselves.
std::vector<unsigned char> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(HoopStore, CatalogueFileNamesAndTheirOrder)
{
    for (const char* name : {"desktop_hoops_01_0001.db", "desktop_hoops_99_9999.db"})
        EXPECT_TRUE(IsHoopCatalogueFileName(name)) << name;
    // The whole name must fit, with two digits, an underscore, four digits and nothing after .db,
    // and upper case counts as different. The names here each break one of these rules, and the
    // last one is empty.
    for (const char* name : {"desktop_hoops_1_0001.db", "desktop_hoops_01_0001.db.bak", "Desktop_hoops_01_0001.db",
                             "desktop_hoops_01_001.db", "desktop_hoops_0a_0001.db", "desktop_hoops_01-0001.db", ""})
        EXPECT_FALSE(IsHoopCatalogueFileName(name)) << name;
    // The first number outweighs the second, so 02_0001 is newer than 01_0012, and a name is not
    // newer than itself. The fixed digit counts let plain text order agree with number order, and
    // the last pair shows that names outside the pattern are compared as well.
    EXPECT_TRUE(IsNewerCatalogueName("desktop_hoops_01_0012.db", "desktop_hoops_01_0001.db"));
    EXPECT_TRUE(IsNewerCatalogueName("desktop_hoops_02_0001.db", "desktop_hoops_01_0012.db"));
    EXPECT_FALSE(IsNewerCatalogueName("desktop_hoops_01_0001.db", "desktop_hoops_01_0001.db"));
    EXPECT_TRUE(IsNewerCatalogueName("abc", "ab"));
}

TEST(HoopStore, ReadsRowsByLowerCaseNameAndFallsBack)
{
    QorTest::ScratchFolder folder;
    CHoopsInSqliteDB store;
    EXPECT_EQ(Json(store, "hoops"), GetFallback("hoops.json")); // nothing open yet
    EXPECT_FALSE(GetFallback("hoops.json").empty());
    EXPECT_EQ(Json(store, "nothing"), ""); // no fallback: an empty text, still true

    WriteCatalogue(folder.path("desktop_hoops_01_0001.db"),
                   {{"hoops.json", "{\"mine\": {}}"}, {"g_abc.xaml.txt", "Path:M 0,0"}, {"empty.json", ""}});
    ASSERT_TRUE(store.SetDatabaseFilepath(makeWString(folder.path("desktop_hoops_01_0001.db"))));
    // The name is lower-cased and given its ending before the lookup: Hoops finds the row
    // hoops.json, and further down G_ABC finds g_abc.xaml.txt. Rows must therefore be stored in
    // lower case.
    EXPECT_EQ(Json(store, "Hoops"), "{\"mine\": {}}");
    EXPECT_EQ(Json(store, "graphics"), GetFallback("graphics.json")); // the file lacks it
    EXPECT_EQ(Json(store, "empty"), "");
    std::string outline;
    EXPECT_TRUE(store.GetXamlTxt("G_ABC", &outline, HoopDataCallback));
    EXPECT_EQ(outline, "Path:M 0,0");

    // A size beyond the stored bytes hands out only the bytes there are.
    WriteCatalogue(folder.path("long.db"), {{"hoops.json", "{}"}}, 1000000);
    ASSERT_TRUE(store.SetDatabaseFilepath(makeWString(folder.path("long.db"))));
    EXPECT_EQ(Json(store, "hoops"), "{}");
    // A missing file keeps the open one; a file that is no database answers with fallbacks.
    EXPECT_FALSE(store.SetDatabaseFilepath(makeWString(folder.path("missing.db"))));
    EXPECT_EQ(Json(store, "hoops"), "{}");
    folder.write("garbage.db", std::string(2048, 'g'));
    // The result is left unchecked because SQLite reads a file's header only when it is first
    // used, so opening garbage may well succeed. What counts is the next read, which must give the
    // fallback and no longer the {} of the file that was open before.
    store.SetDatabaseFilepath(makeWString(folder.path("garbage.db")));
    EXPECT_EQ(Json(store, "hoops"), GetFallback("hoops.json"));
}

TEST(HoopStore, InitializeInstallsTheBuiltInFileAndOpensTheNewest)
{
    QorTest::ScratchFolder folder;
    const auto builtIn = FileBytes(kBuiltInFile);
    // With no bytes the installs below would have nothing to write, and comparing the installed
    // file with the built-in one would prove nothing.
    ASSERT_GT(builtIn.size(), 0u);
    {
        CHoopsInSqliteDB store;
        // Three failures are told apart: an empty folder path, a path that is already a plain
        // file, and a usable folder with neither a catalogue in it nor bytes to install. After the
        // last one the store still answers with its fallbacks.
        EXPECT_EQ(store.Initialize(L"", 1, builtIn.data(), builtIn.size(), ""), kHoopsNoFolder);
        folder.write("plain-file", "x");
        EXPECT_EQ(store.Initialize(makeWString(folder.path("plain-file")), 1, nullptr, 0, ""), kHoopsNoFolder);
        EXPECT_EQ(store.Initialize(makeWString(folder.path("empty")), 1, nullptr, 0, ""), kHoopsNoCatalogue);
        EXPECT_EQ(Json(store, "hoops"), GetFallback("hoops.json"));
    }
    // A folder path with a blank, a hyphen and a non-ASCII letter.
    const std::string hoops = folder.path("with blank-and \xC3\xA9/Hoops");
    CHoopsInSqliteDB store;
    ASSERT_EQ(store.Initialize(makeWString(hoops), 1, builtIn.data(), builtIn.size(), ""), kHoopsOpen);
    const std::string installed = hoops + "/desktop_hoops_01_0001.db";
    struct stat info {};
    ASSERT_EQ(stat(installed.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: the owner may read the file
    // and nobody may write it.
    EXPECT_EQ(info.st_mode & 0777, 0400u);
    EXPECT_EQ(FileBytes(installed), builtIn);
    EXPECT_NE(Json(store, "hoops").find("UNIVERSAL_200X260"), std::string::npos);
    const std::vector<unsigned char> other = {'x'};
    // These bytes are no database. Had they replaced the installed file, the comparison below
    // would find a single x.
    ASSERT_EQ(store.Initialize(makeWString(hoops), 1, other.data(), other.size(), ""), kHoopsOpen);
    EXPECT_EQ(FileBytes(installed), builtIn); // an existing file is kept

    WriteCatalogue(hoops + "/desktop_hoops_01_0012.db", {{"hoops.json", "{\"v12\": {}}"}});
    // Each of these names carries 0099, above the valid 0012, but breaks the pattern. If the name
    // check let one through, the store would answer with the wrong document.
    for (const char* ignored : {"desktop_hoops_1_0099.db", "desktop_hoops_01_0099.db.bak", "Desktop_hoops_01_0099.db"})
        WriteCatalogue(hoops + "/" + ignored, {{"hoops.json", "{\"wrong\": {}}"}});
    ASSERT_EQ(store.Initialize(makeWString(hoops), 1, nullptr, 0, ""), kHoopsOpen);
    EXPECT_EQ(Json(store, "hoops"), "{\"v12\": {}}");
    WriteCatalogue(hoops + "/desktop_hoops_02_0001.db", {{"hoops.json", "{\"v2\": {}}"}});
    ASSERT_EQ(store.Initialize(makeWString(hoops), 1, nullptr, 0, ""), kHoopsOpen);
    EXPECT_EQ(Json(store, "hoops"), "{\"v2\": {}}");
}

TEST(HoopStore, BuiltInCatalogueFileServesACompleteCatalogue)
{
    CHoopsInSqliteDB store;
    ASSERT_TRUE(store.SetDatabaseFilepath(makeWString(kBuiltInFile)));
    std::string outline;
    store.GetXamlTxt("G_UNIVERSAL_SQUARE_100", &outline, HoopDataCallback);
    EXPECT_EQ(outline.size(), 6384u);
    // The outline in the file and the one built into the program must stay the same; changing one
    // means changing the other, along with the size above.
    EXPECT_EQ(outline, GetFallback("g_universal_square_100.xaml.txt"));
    // The documents go in as hoops, manufacturers, machines and graphics. The outline source holds
    // the store by reference, so the store is declared before the catalogue and is destroyed after
    // it.
    std::shared_ptr<const IDatabase> db =
        MakeHoopsDb(Json(store, "hoops"), Json(store, "manufacturers"), Json(store, "machines"),
                    Json(store, "graphics"), [&store](const std::string& id) {
                        std::string text;
                        store.GetXamlTxt(id.c_str(), &text, HoopDataCallback);
                        return text;
                    });
    const HoopRef ref = db->GetDefaultHoop(db);
    EXPECT_EQ(ref.id, "UNIVERSAL_200X260");
    EXPECT_EQ(ref.orientation, HoopOrientation::Rotated);
    // The maker's turnable hoop carries the special turnable type and its two positions.
    const std::vector<Hoop> turnable = db->GetHoops({"BCMolne_460x450_Turnable_Hoop"});
    ASSERT_EQ(turnable.size(), 1u);
    EXPECT_EQ(turnable[0].type, kTurnSpecialHoopType);
    EXPECT_EQ(turnable[0].naturalWidth, 4600.0f);
    EXPECT_EQ(turnable[0].naturalHeight, 4500.0f);
    ASSERT_EQ(turnable[0].multiparts.size(), 2u);
    // Each part is 2400 wide and covers the full height from -2250 to 2250. They share the strip
    // from -100 to 100, which is the one overlap area, so together they span 2400 + 2400 - 200 =
    // 4600, the natural width.
    EXPECT_EQ(turnable[0].multiparts[0].area, (CommonTypes::RectI{-2300, -2250, 100, 2250}));
    EXPECT_EQ(turnable[0].multiparts[1].area, (CommonTypes::RectI{-100, -2250, 2300, 2250}));
    EXPECT_EQ(turnable[0].overlapAreas, (std::vector<CommonTypes::RectI>{{-100, -2250, 100, 2250}}));
    const auto machineHoops = db->GetHoopListForMachine("zovudezar");
    // Counting instead of searching also catches a hoop listed twice for the machine.
    EXPECT_EQ(std::count(machineHoops.begin(), machineHoops.end(), "BCMolne_460x450_Turnable_Hoop"), 1);
    for (const Hoop& hoop : db->GetHoops()) {
        // A hoop without a graphic id is drawn under its own id. Whichever applies must have both
        // an outline and a graphic entry, so a hoop added to the file without them fails here
        // under its id.
        const std::string graphic = hoop.graphicId.empty() ? hoop.id : hoop.graphicId;
        EXPECT_FALSE(db->GetXamlTxt(graphic).empty()) << hoop.id;
        EXPECT_NE(db->GetGraphic(graphic).id, "") << hoop.id;
    }
    // The fallback documents parse into a catalogue of their own.
    const auto fallback = MakeHoopsDb(GetFallback("hoops.json"), GetFallback("manufacturers.json"),
                                      GetFallback("machines.json"), GetFallback("graphics.json"), OutlineSource());
    EXPECT_EQ(fallback->GetHoops().size(), 2u);
    EXPECT_EQ(fallback->GetHoopListForMachine("zovudezar").size(), 1u);
    // The dereference needs the value to be present: this hoop must carry the number 0, which is
    // not the same as carrying none.
    EXPECT_EQ(*fallback->GetHoops({"ENTER_SIZE_HOOP"}).front().hoopIdZoru, 0);
}

TEST(HoopStore, CallbackCopiesExactlyTheBytes)
{
    std::string text = "old";
    // Null with a length of 0 is a valid answer and must clear the old text, not leave it
    // standing.
    HoopDataCallback(nullptr, 0, &text);
    EXPECT_EQ(text, "");
    const unsigned char bytes[] = {'a', 0, 'b'};
    HoopDataCallback(bytes, 3, &text);
    // The length comes from the count and not from a terminator. The expected text needs its
    // explicit 3 too, since a plain literal would end after the a.
    EXPECT_EQ(text, std::string("a\0b", 3));
}

TEST(HoopStore, TestCatalogueStandsInAndCannotDraw)
{
    // Nothing is set until Setup runs, so this check needs every earlier test in the same process
    // to have left the catalogue alone.
    EXPECT_FALSE(MockHoopDatabaseForPlatform::Get());
    MockHoopDatabaseForPlatform::Setup();
    const auto db = MockHoopDatabaseForPlatform::Get();
    ASSERT_TRUE(db);
    const auto makers = db->GetManufacturers();
    ASSERT_EQ(makers.size(), 2u);
    EXPECT_EQ(makers[0].id, "zovudezar");
    EXPECT_EQ(db->GetHoops().size(), 13u);
    EXPECT_EQ(db->GetHoopListForMachine("zovudezar").size(), 11u);
    const Hoop enter = db->GetHoops({"ENTER_SIZE_HOOP"}).front();
    EXPECT_EQ(enter.type, "EnterSize");
    EXPECT_EQ(enter.naturalWidth, 1000.f);
    EXPECT_EQ(enter.naturalHeight, 1000.f);
    EXPECT_THROW(db->GetXamlTxt("anything"), std::runtime_error);
    // This only gives the draw call an address to take; the call is expected to throw.
    int target = 0;
    EXPECT_THROW(db->Draw("ENTER_SIZE_HOOP", 1000, 1000, DrawTarget::GivenGraphics, QORHoopDrawType::Markers, {},
                          &target, nullptr, HoopOrientation::Natural),
                 std::runtime_error);
    MockHoopDatabaseForPlatform::Set(nullptr);
    // After the catalogue has been set to null by hand, a further Setup does not bring it back.
    // Tests that run later in this process therefore find none unless they call Set themselves.
    MockHoopDatabaseForPlatform::Setup();
    EXPECT_FALSE(MockHoopDatabaseForPlatform::Get());
}

TEST(HoopStore, ProcessCatalogueIsMadeOnceFromTheStore)
{
    static QorTest::ScratchFolder data; // the store of the process keeps this folder
    // The data folder must be set before the first call for the process catalogue, which is made
    // once and then handed out again.
    setenv("XDG_DATA_HOME", data.root().c_str(), 1);
    const auto a = HoopDatabaseOSXSingleton();
    const auto b = HoopDatabaseOSXSingleton();
    ASSERT_TRUE(a);
    // Comparing the pointers shows that both calls give the same object, not two equal catalogues.
    EXPECT_EQ(a, b);
    EXPECT_EQ(makeWString(data.path("Skeinhub/Dirozarida1/Hoops")), GetBaseFolderForMacOS());
    EXPECT_EQ(a->GetHoops().size(), 2u); // the fallback documents: no catalogue file yet
    EXPECT_EQ(a->GetXamlTxt("G_UNIVERSAL_SQUARE_100").size(), 6384u);
}
