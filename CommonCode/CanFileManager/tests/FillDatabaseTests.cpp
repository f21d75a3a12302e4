/*
 * Exercises the two fill-pattern databases from the outside: a TIFF file of system patterns with
 * an optional icon list, and an SQLite file of user patterns. For the system cases, Open writes
 * TIFF pages built in memory to a scratch folder, installs settings that name the files and makes
 * a new database object. The user cases share one singleton reached through its lock, so they
 * write the file, give it a new modification time and bump the singleton before they query it. The
 * system lock has a case of its own, and the last case writes seed files instead of checking
 * behaviour.
 */
#include "CanFileManager/SystemFills.h"
#include "CanFileManager/TiffDb.h"
#include "CanFileManager/UserFills.h"
#include "CanFileManager/tests/FillDatabaseFixtures.h"
#include "CanFileManager/tests/TiffFixture.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace ShapeListObjects;
using QorSoftware::Graphics::BWMap;
using TiffFixture::Bytes;
using TiffFixture::Page;

namespace {

// Sets the diagonals where x + y is a multiple of period. With period 3, row 0 is set at x = 0, 3,
// 6 and row 1 at x = 2, 5, 8, so a row that is shifted or read from the wrong offset fails a pixel
// comparison.
Page Stripes(uint32_t width, uint32_t height, uint32_t period)
{
    return TiffFixture::Bilevel(width, height, [=](uint32_t x, uint32_t y) { return (x + y) % period == 0; });
}

// GoogleTest makes a new fixture object for each case, so each one starts with its own scratch
// folder.
class SystemFillsFile : public ::testing::Test {
protected:
    QorTest::ScratchFolder folder;

    // The files are written first, then the settings that name them, then the database is made, so
    // it finds them whenever it first looks. Empty icons leave the SysFillsIconify key out
    // altogether. A second call in one case overwrites fills.bin.
    std::unique_ptr<ISystemFills> Open(const Bytes& tiff, const std::string& icons = {})
    {
        FillDatabaseFixtures::WriteFile(folder.path("fills.bin"), tiff);
        std::map<std::string, std::wstring> keys{{"SystemFills", folder.wpath("fills.bin")}};
        if (!icons.empty()) {
            folder.write("icons.txt", icons);
            keys["SysFillsIconify"] = folder.wpath("icons.txt");
        }
        QorTest::InstallSettings(keys);
        return MakeSystemFills();
    }
};

} // namespace

TEST_F(SystemFillsFile, CountsBilevelPagesFromTheFirstAndReadsCategoriesFromPageZero)
{
    std::vector<Page> pages;
    // Three colour pages precede the first bilevel one. They must not count as patterns, so the
    // five stripe pages alone raise the count from 20 to 25.
    for (int i = 0; i < 3; ++i)
        pages.push_back(TiffFixture::Indexed(4, 3, uint8_t(i)));
    // One category per line, as number:name. The text mixes both line endings and holds an escaped
    // comma (\x2C), a line without a number, a zero number, a blank line, a leading space and a
    // second colon. Three categories survive: 1, 2 and 7, the last one cut to "Lines".
    pages[0].description = "1:Geometric\r\n2:Flowers\\x2C Leaves\nnote\n0:Zero\n\n 7:Lines:extra";
    for (uint32_t i = 0; i < 5; ++i)
        pages.push_back(Stripes(10 + i, 6, 3 + i));
    auto fills = Open(TiffFixture::Build(pages));
    EXPECT_TRUE(fills->GetSystemFillsCategories().empty()); // the count query opens the file
    EXPECT_EQ(fills->GetNumberFillPatterns(), 25);
    EXPECT_EQ(fills->GetSystemFillsCategories(), (std::vector<std::string>{"Geometric", "Flowers, Leaves", "Lines"}));
    EXPECT_EQ(fills->GetSystemFillsCategoryValue("Flowers, Leaves"), 2);
    EXPECT_EQ(fills->GetSystemFillsCategoryValue("Lines"), 7);
    // The line with number 0 is not listed as a category, and asking for its name gives 0.
    EXPECT_EQ(fills->GetSystemFillsCategoryValue("Zero"), 0);

    // Pattern 21 is page 3: a set bit of the page is a set pixel of the pattern.
    for (int index = 20; index < 25; ++index) {
        // Index 20 is the first bilevel page, so i = index - 20 recovers the arguments given to
        // Stripes: index 22 has i = 2, a width of 12 and a period of 5.
        const auto map = fills->GetBitmap(index);
        ASSERT_TRUE(map) << index;
        const uint32_t i = uint32_t(index - 20);
        // Asserted rather than expected, because the loops below read pixels up to this size.
        ASSERT_EQ(map->GetSize(), (QorSoftware::CommonTypes::SizeI{int(10 + i), 6}));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < int(10 + i); ++x)
                ASSERT_EQ(map->GetPixel(x, y), (uint32_t(x + y) % (3 + i)) == 0) << index << " " << x << "," << y;
        EXPECT_EQ(*fills->GetBitmap(index), *map); // from the cache
    }
    // Indices 0 to 19 belong to the built-in patterns, which have no bitmap here. 25 is the first
    // index past the end.
    for (int index : {-1, 0, 19, 25, 1000})
        EXPECT_FALSE(fills->GetBitmap(index)) << index;
}

// The fixtures are TIFF files as libtiff reads them.
TEST_F(SystemFillsFile, FixturesAreValidTiffFiles)
{
    if (!QorTest::HaveTool("tiffinfo"))
        GTEST_SKIP() << "tiffinfo is not installed";
    Page described = TiffFixture::Indexed(3, 2, 1);
    described.description = "1:Geometric";
    // Five rows at two per strip make strips of 2, 2 and 1 rows, so the short last strip is
    // covered too.
    Page strips = Stripes(9, 5, 2);
    strips.rowsPerStrip = 2;
    FillDatabaseFixtures::WriteFile(folder.path("check.tif"), TiffFixture::Build({described, strips, Stripes(17, 3, 3)}));
    // Output and errors go to separate files because libtiff can complain about a file while
    // tiffinfo still returns 0. The empty error file is what proves that there were no complaints.
    const std::string command = "tiffinfo -d " + folder.path("check.tif") + " > " + folder.path("out.txt") + " 2> " +
                                folder.path("err.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(std::filesystem::file_size(folder.path("err.txt")), 0u);
    std::ifstream out(folder.path("out.txt"));
    const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("1:Geometric"), std::string::npos);
    // Only the third page is 17 wide, so finding this shows that the chain of directories was
    // followed to its end.
    EXPECT_NE(text.find("Image Width: 17"), std::string::npos);
}

// Reads through CTiffDb directly, since the pattern database gives no bitmap for colour pages. The
// sink records what the reader reports for each pixel.
TEST_F(SystemFillsFile, ColourPagesGivePixelsWhereRedIsFull)
{
    Page indexed = TiffFixture::Indexed(3, 2);
    indexed.pixels = {255, 0, 255, 0, 255, 7};
    Page rgb;
    rgb.bits = 8;
    rgb.samples = 3;
    rgb.width = 2;
    rgb.height = 1;
    rgb.pixels = {255, 0, 0, 254, 255, 255};
    const Bytes bytes = TiffFixture::Build({indexed, rgb});
    // The stream reads straight from the memory of bytes, so bytes must outlive every read through
    // tiff. The cast is harmless because the stream is opened for reading only.
    FILE* file = fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
    QorSoftware::CTiffDb tiff;
    ASSERT_TRUE(tiff.Open(file));
    ASSERT_EQ(tiff.GetPageCount(), 2u);
    EXPECT_EQ(tiff.GetImageBpp(0), 8);
    // Page 2 is one past the last page and answers 0 bits instead of failing.
    EXPECT_EQ(tiff.GetImageBpp(2), 0);
    // Keeps x, y, red, green and blue in the order of the calls, which lets the checks below test
    // the row order as well as the colours. The unnamed fourth argument is dropped.
    struct Sink : QorSoftware::CTiffDb::IReadImage {
        std::vector<std::array<unsigned, 5>> pixels;
        void SetSize(unsigned, unsigned) override {}
        void SetPixel(unsigned x, unsigned y, unsigned char, unsigned char r, unsigned char g, unsigned char b) override
        {
            pixels.push_back({x, y, r, g, b});
        }
    } a, b;
    ASSERT_TRUE(tiff.ReadImage(0, a));
    ASSERT_EQ(a.pixels.size(), 6u);
    EXPECT_EQ(a.pixels[0], (std::array<unsigned, 5>{0, 0, 255, 255, 255}));
    // Entry 5 is the last of a 3 by 2 page, x = 2 and y = 1, because pixels arrive row by row. Its
    // index 7 comes out as grey 7 through the colour map.
    EXPECT_EQ(a.pixels[5], (std::array<unsigned, 5>{2, 1, 7, 7, 7}));
    ASSERT_TRUE(tiff.ReadImage(1, b));
    EXPECT_EQ(b.pixels[1], (std::array<unsigned, 5>{1, 0, 254, 255, 255}));
}

// Without a bilevel page there is no first pattern page, so the count stays at 20 and index 20 has
// no bitmap.
TEST_F(SystemFillsFile, OnlyColourPagesGiveTheBuiltInCount)
{
    auto fills = Open(TiffFixture::Build({TiffFixture::Indexed(2, 2), TiffFixture::Indexed(2, 2)}));
    EXPECT_EQ(fills->GetNumberFillPatterns(), 20);
    EXPECT_FALSE(fills->GetBitmap(20));
}

// Files the database cannot use leave it without file for good: 20 patterns, no
// bitmaps, no categories.
TEST_F(SystemFillsFile, UnusableFilesLeaveTheBuiltInPatternsOnly)
{
    Page described = Stripes(8, 8, 2);
    described.description = "1:One";
    const Bytes good = TiffFixture::Build({described, Stripes(8, 8, 3)});
    Bytes bigEndian = good;
    // The first two bytes of a TIFF file give its byte order, and 0x4D twice is "MM", big-endian.
    // The rest stays little-endian, but the mark alone has to be enough for refusal.
    bigEndian[0] = bigEndian[1] = 0x4D;
    // The last directory links back to the first one. A reader that follows links without a check
    // for repeats would never finish here.
    Bytes cyclic = TiffFixture::Build({described, Stripes(8, 8, 3)}, TiffFixture::FirstDirectory(good));
    // The link after the only page points to four times the size of the good file, well past the
    // end of this smaller one.
    Bytes beyond = TiffFixture::Build({described}, uint32_t(good.size() * 4));
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"big-endian", bigEndian},
        {"truncated", Bytes(good.begin(), good.end() - 5)},
        {"cyclic chain", cyclic},
        {"directory beyond the file", beyond},
        {"header only", Bytes(good.begin(), good.begin() + 6)},
        {"empty", {}},
    };
    for (const auto& [name, bytes] : cases) {
        auto fills = Open(bytes);
        EXPECT_EQ(fills->GetNumberFillPatterns(), 20) << name;
        EXPECT_FALSE(fills->GetBitmap(20)) << name;
        EXPECT_TRUE(fills->GetSystemFillsCategories().empty()) << name;
    }
    // A named file that does not exist, and below it no setting at all, must end in the same state
    // as a damaged file.
    QorTest::InstallSettings({{"SystemFills", folder.wpath("missing.bin")}});
    EXPECT_EQ(MakeSystemFills()->GetNumberFillPatterns(), 20);
    QorTest::InstallSettings({});
    EXPECT_EQ(MakeSystemFills()->GetNumberFillPatterns(), 20);
}

// A page that cannot be read gives no bitmap; the pages around it still do.
TEST_F(SystemFillsFile, DamagedPagesGiveNoBitmap)
{
    // Each page from here to huge has a single defect that leaves its directory readable. The
    // chain therefore stays intact and the damage shows only when that page's bitmap is asked for.
    Page shortStrips = Stripes(8, 4, 2);
    shortStrips.rowsPerStrip = 1;
    shortStrips.stripCount = 2; // four rows, two strips
    Page compressed = Stripes(8, 4, 2);
    compressed.compression = 5;
    Page noRows = Stripes(8, 4, 2);
    noRows.zeroRowsPerStrip = true;
    Page huge = Stripes(8, 4, 2);
    huge.width = 1u << 30; // pixels far beyond the file
    // This page is not part of the pages list, because colour pages give no patterns. It is read
    // through CTiffDb at the end of the case: its pixels use index 200 while the map holds 100
    // entries per channel.
    Page map = TiffFixture::Indexed(2, 2, 200);
    map.colourMap.resize(3 * 100); // the index lies beyond the map
    Page fine = Stripes(8, 4, 2);
    std::vector<Page> pages = {Stripes(8, 4, 2), shortStrips, compressed, noRows, huge, fine};
    auto fills = Open(TiffFixture::Build(pages));
    // Six pages on top of the 20 built-in patterns. Damaged pages keep their numbers, otherwise
    // the fine page at index 25 would move.
    EXPECT_EQ(fills->GetNumberFillPatterns(), 26); // every page after the first bilevel one counts
    EXPECT_TRUE(fills->GetBitmap(20));
    for (int index = 21; index <= 24; ++index)
        EXPECT_FALSE(fills->GetBitmap(index)) << index;
    EXPECT_TRUE(fills->GetBitmap(25));

    const Bytes bytes = TiffFixture::Build({map});
    FILE* file = fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
    QorSoftware::CTiffDb tiff;
    ASSERT_TRUE(tiff.Open(file));
    // Ignores everything it is given, since only the return value of ReadImage matters here.
    struct Sink : QorSoftware::CTiffDb::IReadImage {
        void SetSize(unsigned, unsigned) override {}
        void SetPixel(unsigned, unsigned, unsigned char, unsigned char, unsigned char, unsigned char) override {}
    } sink;
    EXPECT_FALSE(tiff.ReadImage(0, sink));
}

// The mock is called for counts and for bitmaps, and requests records what it was told each time.
// The order of the queries below matters, because the entries are checked by position.
TEST_F(SystemFillsFile, MockAnswersCountsAndReplacesBitmaps)
{
    auto fills = Open(TiffFixture::Build({Stripes(8, 2, 2)}));
    std::vector<std::tuple<bool, int, bool>> requests;
    fills->SetMock([&](const FillMock::Data& d) {
        requests.emplace_back(d.bitmapRequest, d.index, d.bitmap != nullptr);
        FillMock::Result r;
        r.count = 7;
        if (d.index == 30)
            r.bitmap = std::make_unique<BWMap>(3, 3);
        return r;
    });
    // The mock's 7 takes the place of the file's single page: 20 + 7 = 27.
    EXPECT_EQ(fills->GetNumberFillPatterns(), 27);
    // The mock returns no bitmap for index 20, so the one from the file stands. For index 30 the
    // file has none, the mock is handed null and its 3 by 3 map is returned.
    EXPECT_TRUE(fills->GetBitmap(20));
    ASSERT_TRUE(fills->GetBitmap(30));
    EXPECT_EQ(fills->GetBitmap(30)->GetSize().width, 3);
    EXPECT_EQ(requests[0], std::make_tuple(false, 0, false));
    EXPECT_EQ(requests[1], std::make_tuple(true, 20, true));
    EXPECT_EQ(requests[2], std::make_tuple(true, 30, false));
    // Removing the mock brings back the count from the file, 20 + 1.
    fills->SetMock(nullptr);
    EXPECT_EQ(fills->GetNumberFillPatterns(), 21);
}

TEST_F(SystemFillsFile, IconListGivesTheFirstRecordOfAKey)
{
    // Key 22 appears twice to show that the first record wins. Key 24 has three values and key 25
    // has eight, too few and too many for a record.
    auto fills = Open(TiffFixture::Build({Stripes(8, 2, 2)}), "# key,width,height,scale,angle,x,y\n"
                                                             "21,39,-1,80\n"
                                                             "22,-1,-1,50.5,44.6,10.5,20\n"
                                                             "22,1,1,1\n"
                                                             "23,40,48,60,0\n"
                                                             "24,1,2\n"
                                                             "25,1,2,3,4,5,6,7\n"
                                                             "-2.5,,, 1 ,2,3,4\n");
    // The record for 21 holds width 39 and height -1. A query of the same width with another
    // height is refused, while a query of width 40 finds the record.
    EXPECT_FALSE(fills->LookupIconify(21, 39, 48));
    const auto a = fills->LookupIconify(21, 40, 48);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->scale, 80.0f);
    // The record ends after the scale, and the missing angle reads as -1.
    EXPECT_EQ(a->angle, -1);
    const auto b = fills->LookupIconify(22, 5, 5);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->scale, 50.5f);
    // The angle is rounded to a whole number, 44.6 to 45, while the scale and the tile offsets
    // keep their fractions.
    EXPECT_EQ(b->angle, 45);
    EXPECT_EQ(b->tileXPercent, 10.5f);
    EXPECT_EQ(b->tileYPercent, 20.0f);
    EXPECT_TRUE(fills->LookupIconify(23, 40, 48)); // the expected height matches
    EXPECT_FALSE(fills->LookupIconify(23, 40, 47));
    EXPECT_FALSE(fills->LookupIconify(24, 0, 0));
    EXPECT_FALSE(fills->LookupIconify(25, 0, 0));
    // Empty pieces vanish: -2.5 (key -3), 1, 2, 3, 4.
    const auto c = fills->LookupIconify(-3, 0, 0);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->scale, 3.0f);

    // The same pages opened without icon text, so the lookup that succeeded above now finds
    // nothing.
    auto none = Open(TiffFixture::Build({Stripes(8, 2, 2)}));
    EXPECT_FALSE(none->LookupIconify(21, 40, 48));
}

// The same thread may take the lock again and gets the same database. The check for exclusion
// needs a second thread, because the holder itself is allowed in; join makes the result in free
// ready to read.
TEST(SystemFillsLock, GivesOneDatabaseAndNests)
{
    ISystemFills* first = nullptr;
    {
        ISystemFills::Lock lock;
        first = lock.get();
        ISystemFills::Lock nested;
        EXPECT_EQ(nested.get(), first);
        bool free = true;
        std::thread([&] { free = ISystemFills::Lock::CanEnterNow(); }).join();
        EXPECT_FALSE(free);
    }
    // Both locks are gone with the end of the block, so the lock can be taken again.
    EXPECT_TRUE(ISystemFills::Lock::CanEnterNow());
    ASSERT_NE(first, nullptr);
}

namespace {

class UserFillsDatabase : public ::testing::Test {
protected:
    QorTest::ScratchFolder folder;
    // Initialised from folder, so it has to stay declared after it.
    std::string path = folder.path("user.sqlite");

    void SetUp() override { QorTest::InstallSettings({{"UserFillsDb", folder.wpath("user.sqlite")}}); }

    // The singleton, bumped after the file was given a modification time of its own.
    IUserFills* Reloaded(IUserFills::Lock& lock)
    {
        // The singleton outlives the single cases and may still hold rows of an earlier one. A
        // time not used before makes the bump reload, so the database has to be written before
        // this call.
        FillDatabaseFixtures::SetModificationTime(path, FillDatabaseFixtures::NextModificationTime());
        lock.get()->BumpForPossibleFillDbChange();
        return lock.get();
    }
};

} // namespace

TEST_F(UserFillsDatabase, NumbersFollowTheIdOrder)
{
    // Written out of order on purpose. In ID order 3, 7, 9 the fills get the positions 1, 2, 3,
    // and with true a number is a position, with false an ID, each added to the base of 500.
    FillDatabaseFixtures::WriteUserFills(path, {{9, BWMap(5, 2)}, {3, BWMap(8, 8)}, {7, BWMap(12, 3)}});
    IUserFills::Lock lock;
    IUserFills* fills = Reloaded(lock);
    EXPECT_EQ(fills->GetNumberFillPatterns(), 3);
    EXPECT_EQ(fills->GetUserFillNumbers(true, 500), (std::vector<int>{501, 502, 503}));
    EXPECT_EQ(fills->GetUserFillNumbers(false, 500), (std::vector<int>{503, 507, 509}));
    // Position 2 is ID 7, the fill that is 12 wide.
    const auto second = fills->GetBitmap(2, true);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetSize().width, 12);
    EXPECT_EQ(fills->GetBitmap(9, false)->GetSize().width, 5);
    // There are three positions, so 4 is out of range, and no fill has the ID 2.
    EXPECT_FALSE(fills->GetBitmap(4, true));
    EXPECT_FALSE(fills->GetBitmap(2, false));
}

// A fill deleted before the last leaves its row empty: the later fills keep their numbers.
TEST_F(UserFillsDatabase, AnEmptiedRowKeepsItsPlaceButIsNotListed)
{
    FillDatabaseFixtures::WriteUserFillRows(path, {{1, 5, 2, "AA=="}, {2, 0, 0, ""}, {4, 12, 3, "AA=="}});
    IUserFills::Lock lock;
    IUserFills* fills = Reloaded(lock);
    // The empty row still takes position 2, so ID 4 stays at 503 instead of moving up to 502.
    EXPECT_EQ(fills->GetUserFillNumbers(true, 500), (std::vector<int>{501, 503}));
    EXPECT_EQ(fills->GetUserFillNumbers(false, 500), (std::vector<int>{501, 504}));
    EXPECT_FALSE(fills->GetBitmap(2, true));
}

TEST_F(UserFillsDatabase, PatternsDecompressAsStored)
{
    // Sets one pixel per column, in rows 0, 3, 2, 1 and round again. The compressed text made by
    // the fixture must give back exactly this map.
    BWMap map(11, 4);
    for (int i = 0; i < 11; ++i)
        map.SetPixel(i, (i * 3) % 4);
    FillDatabaseFixtures::WriteUserFills(path, {{1, map}});
    IUserFills::Lock lock;
    const auto read = Reloaded(lock)->GetBitmap(1, true);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, map);
}

TEST_F(UserFillsDatabase, ReloadsWhenTheFileChanged)
{
    FillDatabaseFixtures::WriteUserFills(path, {{1, BWMap(4, 4)}});
    IUserFills::Lock lock;
    EXPECT_EQ(Reloaded(lock)->GetNumberFillPatterns(), 1);
    // Not bumped: the copy stays.
    FillDatabaseFixtures::WriteUserFills(path, {{1, BWMap(4, 4)}, {2, BWMap(4, 4)}});
    // The file already holds two fills, but queries answer from the loaded copy until the next
    // bump.
    EXPECT_EQ(lock.get()->GetNumberFillPatterns(), 1);
    EXPECT_EQ(Reloaded(lock)->GetNumberFillPatterns(), 2);
    // A change within the same second (the time set back) is seen by SQLite's change counter.
    const int64_t time = FillDatabaseFixtures::ModificationTime(path);
    FillDatabaseFixtures::WriteUserFills(path, {{1, BWMap(4, 4)}, {2, BWMap(4, 4)}, {3, BWMap(4, 4)}});
    FillDatabaseFixtures::SetModificationTime(path, time);
    lock.get()->BumpForPossibleFillDbChange();
    EXPECT_EQ(lock.get()->GetNumberFillPatterns(), 3);

    std::filesystem::remove(path);
    // The folder is missing as well as the file, so opening cannot create an empty database there.
    // The bump must then drop the three loaded fills instead of keeping them.
    QorTest::InstallSettings({{"UserFillsDb", folder.wpath("no/such/folder/user.sqlite")}});
    lock.get()->BumpForPossibleFillDbChange();
    EXPECT_EQ(lock.get()->GetNumberFillPatterns(), 0);
    EXPECT_TRUE(lock.get()->GetUserFillNumbers(true, 500).empty());
    EXPECT_FALSE(lock.get()->GetBitmap(1, true));
}

// A damaged or foreign database can hold any size: none of these makes a bitmap.
TEST_F(UserFillsDatabase, SizesOutsideTheLimitsGiveNoBitmap)
{
    // In order: zero width, negative height, a width of 9000, a height of 1 << 30, and last a
    // width of 8192, which is still accepted.
    FillDatabaseFixtures::WriteUserFillRows(path, {{1, 0, 4, ""}, {2, 4, -1, ""}, {3, 9000, 2, ""},
                                                   {4, 2, 1 << 30, ""}, {5, 8192, 1, "AA=="}});
    IUserFills::Lock lock;
    IUserFills* fills = Reloaded(lock);
    // Rows with unusable sizes are still counted and keep their positions, so the loop can ask for
    // each by number.
    ASSERT_EQ(fills->GetNumberFillPatterns(), 5);
    for (int n = 1; n <= 4; ++n)
        EXPECT_FALSE(fills->GetBitmap(n, true)) << n;
    EXPECT_TRUE(fills->GetBitmap(5, true));
}

// QOR_FILL_SEED_DIR=<folder> writes small fill-pattern files there as fuzz seeds
// (system_fills_tiff/ and fill_icon_list/).
TEST(FillDatabaseSeeds, WritesFuzzSeedsWhenAsked)
{
    // Skipped unless the variable names a folder, so an ordinary run writes nothing outside its
    // scratch folders.
    const char* dir = std::getenv("QOR_FILL_SEED_DIR");
    if (dir == nullptr || dir[0] == '\0')
        GTEST_SKIP() << "QOR_FILL_SEED_DIR is not set";
    const std::filesystem::path root(dir);
    std::filesystem::create_directories(root / "system_fills_tiff");
    std::filesystem::create_directories(root / "fill_icon_list");
    auto write = [&](const std::string& name, const Bytes& bytes) {
        FillDatabaseFixtures::WriteFile((root / "system_fills_tiff" / name).string(), bytes);
    };
    Page described = TiffFixture::Indexed(3, 2, 1);
    described.description = "1:Geometric\r\n2:Flowers\\x2C Leaves\nnote\n0:Zero";
    const Bytes mixed = TiffFixture::Build({described, Stripes(9, 4, 3), Stripes(17, 3, 2)});
    write("mixed_pages.tif", mixed);
    Page strips = Stripes(8, 6, 2);
    strips.rowsPerStrip = 2;
    // Four pixels of three samples each: red, green, blue and white.
    Page rgb;
    rgb.bits = 8;
    rgb.samples = 3;
    rgb.width = 2;
    rgb.height = 2;
    rgb.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    write("strips_and_rgb.tif", TiffFixture::Build({strips, rgb}));
    Bytes bigEndian = mixed;
    bigEndian[0] = bigEndian[1] = 0x4D;
    write("big_endian.tif", bigEndian);
    write("truncated.tif", Bytes(mixed.begin(), mixed.begin() + ptrdiff_t(mixed.size() / 2)));
    write("cyclic.tif", TiffFixture::Build({described, Stripes(9, 4, 3)}, TiffFixture::FirstDirectory(mixed)));
    // Much the same records as in the icon list case, plus a last line with a key beyond the range
    // of float and with nan and -inf as sizes, to start the fuzzer near the number conversions.
    std::ofstream(root / "fill_icon_list" / "icons.txt") << "# key,width,height,scale,angle,x,y\n21,39,-1,80\n"
                                                            "22,-1,-1,50.5,44.6,10.5,20\n22,1,1,1\n23,40,48,60,0\n"
                                                            "24,1,2\n-2.5,,, 1 ,2,3,4\n1e40,nan,-inf,3\n";
}
