/*
 * Exercises the border shape catalogue by building it in memory, writing it in both record
 * versions and reading it back. Most tests go through the small helpers: one builds shapes, one
 * saves to a byte vector, one loads from such a vector and one writes a bare file header, so a
 * test can compare, cut or patch the exact bytes. Further tests load files written by a Python
 * script, reach the shared catalogue through its lock with paths taken from installed settings,
 * and write sample files to a folder named by an environment variable.
 */
#include "Databases/BorderDatabase.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/Foundation/tests/PythonCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace QorSoftware;
using namespace QorSoftware::Databases;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Returns whatever bytes were written even when saving fails, so a test can see how far the writer
// got. The result code is passed out only if the caller gives a pointer.
Bytes Save(CBorderDatabase& db, std::uint16_t version, int* status = nullptr)
{
    MemoryWriteArchiverT<CBaseArchiver> ar;
    const int s = db.Save(ar, version);
    if (status)
        *status = s;
    return ar.GetBytes();
}

int Load(CBorderDatabase& db, const Bytes& bytes)
{
    MemoryReadArchiverT<CBaseArchiver> ar(bytes);
    return db.Load(ar);
}

// The two lists are stored as given, one corner flag per point in the calls here. Centre, factor
// and extra block keep their defaults until the caller sets them.
std::shared_ptr<CBorderShape> Shape(std::vector<PointI> points, std::vector<std::uint8_t> corners)
{
    auto s = std::make_shared<CBorderShape>();
    s->m_points = std::move(points);
    s->m_corners = std::move(corners);
    return s;
}

// A catalogue of every kind of shape: with centre and extra block, plain, empty with
// a centre and a factor.
void FillRich(CBorderDatabase& db)
{
    auto a = Shape({{0, 0}, {100, 0}, {50, -80}}, {1, 0, 1});
    a->m_centre = PointI{50, -30};
    a->m_stepFactor = 0.75;
    // Four plain values followed by two points. The version 0x0300 layout can hold this block and
    // the 0x0200 layout cannot, which the round trip test relies on.
    a->m_extra = CBorderShapeExtra{{1, -2, 3, 4}, {{7, 8}, {-9, 10}}};
    db.AddShape(a);
    db.AddShape(Shape({{5, 5}, {6, 6}}, {1, 1}));
    // A shape without points that still has a centre and a factor: version 0x0300 keeps both,
    // while version 0x0200 loses them.
    auto empty = Shape({}, {});
    empty->m_centre = PointI{1, 2};
    empty->m_stepFactor = 3.5;
    db.AddShape(empty);
}

// Version and count go out low byte first, so 0x0300 becomes 00 03 and count 1 becomes 01 00 00
// 00. The count is not tied to any records, which lets a test claim more than it supplies.
Bytes Header(std::uint16_t version, std::uint32_t count)
{
    Bytes b(reinterpret_cast<const std::uint8_t*>("QOR_BrdrShps"), reinterpret_cast<const std::uint8_t*>("QOR_BrdrShps") + 13);
    b.push_back(std::uint8_t(version));
    b.push_back(std::uint8_t(version >> 8));
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(count >> (8 * i)));
    return b;
}

} // namespace

TEST(BorderDatabase, TestShapesAndListOperations)
{
    CBorderDatabase db;
    LoadWithTestShapes(db);
    ASSERT_EQ(db.GetCount(), 2u);
    const auto rect = db.GetItem(0);
    EXPECT_EQ(rect->m_points.size(), 6u);
    EXPECT_DOUBLE_EQ(rect->m_stepFactor, 1.2);
    // Bounding sizes count both end pixels, as the single point further down shows: its size is 1
    // by 1, not 0 by 0.
    EXPECT_EQ(rect->GetBoundingSize(), (SizeI{1811, 1814}));
    EXPECT_EQ(db.GetItem(1)->m_points.size(), 36u);
    // Parentheses matter here: this is 36 zero bytes, not a list of the two values 36 and 0. With
    // no corner flag set, this is the shape that RemoveCurvedShapes takes out below.
    EXPECT_EQ(db.GetItem(1)->m_corners, Bytes(36, 0));
    EXPECT_EQ(db.GetObArray()[1], db.GetItem(1));
    // Past the end the two accessors differ: GetItem answers null, while RemoveAt throws.
    EXPECT_EQ(db.GetItem(2), nullptr);
    EXPECT_THROW(db.RemoveAt(2), std::out_of_range);
    EXPECT_EQ(Shape({{4, 4}}, {1})->GetBoundingSize(), (SizeI{1, 1}));
    db.RemoveCurvedShapes();
    ASSERT_EQ(db.GetCount(), 1u);
    // Compares pointers, so the remaining entry must be the very object fetched earlier, not an
    // equal copy.
    EXPECT_EQ(db.GetItem(0), rect);
    db.RemoveAt(0);
    EXPECT_EQ(db.GetCount(), 0u);
}

TEST(BorderDatabase, BothVersionsReadBackWhatTheyHold)
{
    CBorderDatabase db;
    FillRich(db);
    int status = -1;
    const Bytes v3 = Save(db, kBorderVersion0300, &status);
    EXPECT_EQ(status, kBorderOk);
    CBorderDatabase back;
    ASSERT_EQ(Load(back, v3), kBorderOk);
    ASSERT_EQ(back.GetCount(), 3u);
    // The dereferenced items are compared by value, since loading creates new objects.
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(*back.GetItem(i), *db.GetItem(i)) << i;

    const Bytes v2 = Save(db, kBorderVersion0200);
    CBorderDatabase old;
    ASSERT_EQ(Load(old, v2), kBorderOk);
    CBorderShape expected = *db.GetItem(0);
    expected.m_extra.reset(); // the older records have no extra block
    EXPECT_EQ(*old.GetItem(0), expected);
    EXPECT_EQ(*old.GetItem(1), *db.GetItem(1));
    // The older layout repeats centre and factor after each point, so a record with no points has
    // no place for them and the 3.5 and (1, 2) of the third shape come back as defaults.
    EXPECT_EQ(*old.GetItem(2), CBorderShape{}); // no points: no centre, factor 1
    // The serialized default is the newer version.
    MemoryWriteArchiverT<CBaseArchiver> ar;
    EXPECT_EQ(db.Serialize(ar), kBorderOk);
    EXPECT_EQ(ar.GetBytes(), v3);
}

TEST(BorderDatabase, FileBytesAreTheRecordLayout)
{
    CBorderDatabase db;
    auto s = Shape({{1, -1}}, {1});
    s->m_centre = PointI{2, 3};
    db.AddShape(s);
    // mark, version 0x0300, count 1; points 1, centre flag 1, centre (2, 3), factor 1.0,
    // point (1, -1) corner 1, no extra block.
    const Bytes expected = {'Q', 'O', 'R', '_', 'B', 'r', 'd', 'r', 'S', 'h', 'p', 's', 0,
                            0x00, 0x03, 0x01, 0x00, 0x00, 0x00,
                            0x01, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,
                            0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01,
                            0x00};
    // The header takes 19 bytes and the record 31: 4 for the point count, 1 for the centre flag, 8
    // for the centre, 8 for the factor, 9 for the point with its corner and 1 for the extra flag.
    // The -1 is stored as FF FF FF FF, and the factor 1.0 ends in F0 3F because its low byte comes
    // first.
    EXPECT_EQ(Save(db, kBorderVersion0300), expected);
    // Writing an unknown version stops after the mark.
    int status = -1;
    EXPECT_EQ(Save(db, 0x0400, &status).size(), 13u);
    EXPECT_EQ(status, kBorderBadVersion);
    MemoryReadArchiverT<CBaseArchiver> reading(expected);
    // Saving into an archiver that was opened for reading is refused with its own status.
    EXPECT_EQ(db.Save(reading, kBorderVersion0300), kBorderNotOpened);
}

TEST(BorderDatabase, BadFilesGiveTheirStatus)
{
    CBorderDatabase rich;
    FillRich(rich);
    const Bytes good = Save(rich, kBorderVersion0300);
    Bytes empty = Header(kBorderVersion0300, 0);
    Bytes badMark = good;
    // Index 12 is the zero that ends the mark, so this case shows that the comparison covers all
    // 13 bytes and not just the visible letters.
    badMark[12] = 'x';
    // One record of no points whose factor is no number (or an infinite one), in each version.
    const auto badFactor = [](std::uint16_t version, std::uint64_t bits) {
        Bytes b = Header(version, 1);
        if (version == kBorderVersion0300) {
            b.insert(b.end(), {0, 0, 0, 0, 0}); // no points, no centre
        } else {
            // The older layout has a factor only behind a point, so this version needs one point
            // before there is a factor to spoil.
            b.insert(b.end(), {1, 0, 0, 0});     // one point
            b.insert(b.end(), 8, 0);             // at (0, 0)
            b.insert(b.end(), {1, 0});           // a corner, no centre
        }
        // Appends the bit pattern low byte first, the order in which the file stores a double.
        // Passing bits instead of a double keeps the exact pattern.
        for (int i = 0; i < 8; ++i)
            b.push_back(std::uint8_t(bits >> (8 * i)));
        if (version == kBorderVersion0300)
            b.push_back(0); // no extra block
        return b;
    };
    // With all exponent bits set, a double is infinite when the fraction is zero and not a number
    // otherwise. The third pattern is 1.0, which shows that the hand-built record loads when its
    // factor is a usable one.
    constexpr std::uint64_t kNaN = 0x7FF8000000000001ull, kInfinity = 0x7FF0000000000000ull, kOne = 0x3FF0000000000000ull;

    const struct {
        const char* name;
        Bytes bytes;
        int status;
        // True for failures found in the header, meaning mark, version or count, where the
        // database must keep its old contents. False makes no claim: the loop then checks the
        // status alone.
        bool unchanged;
    } cases[] = {
        {"count 0 empties", Header(kBorderVersion0300, 0), kBorderOk, false},
        {"wrong mark", badMark, kBorderBadFile, true},
        {"too short for a mark", Bytes(good.begin(), good.begin() + 5), kBorderBadFile, true},
        {"version 0x0100", Header(0x0100, 1), kBorderBadVersion, true},
        {"unknown version", Header(0x0500, 1), kBorderBadVersion, true},
        {"count beyond the bytes", Header(kBorderVersion0300, 0xFFFFFFFFu), kBorderBadFile, true},
        {"old count beyond the bytes", Header(kBorderVersion0200, 0x40000000u), kBorderBadFile, true},
        {"no extra flag", Bytes(good.begin(), good.end() - 1), kBorderBadFile, false},
        {"factor no number", badFactor(kBorderVersion0300, kNaN), kBorderBadFile, false},
        {"factor infinite", badFactor(kBorderVersion0300, kInfinity), kBorderBadFile, false},
        {"old factor no number", badFactor(kBorderVersion0200, kNaN), kBorderBadFile, false},
        {"factor one", badFactor(kBorderVersion0300, kOne), kBorderOk, false},
        {"old factor one", badFactor(kBorderVersion0200, kOne), kBorderOk, false},
    };
    for (const auto& c : cases) {
        CBorderDatabase db;
        // Starts with two shapes so that a load which touched the database before failing would
        // show up in the count.
        LoadWithTestShapes(db);
        EXPECT_EQ(Load(db, c.bytes), c.status) << c.name;
        if (c.unchanged) {
            EXPECT_EQ(db.GetCount(), 2u) << c.name;
        }
    }
    // Every cut of the file fails (or, at the end, loads), never reads past the bytes.
    for (std::size_t cut = 13; cut < good.size(); ++cut) {
        CBorderDatabase db;
        EXPECT_NE(Load(db, Bytes(good.begin(), good.begin() + std::ptrdiff_t(cut))), kBorderOk) << cut;
    }
    // A huge point count in the extra block is refused before anything is allocated.
    CBorderDatabase one;
    one.AddShape(Shape({}, {}));
    // This file is 33 bytes: the 19 byte header, then point count, centre flag, factor and extra
    // flag. The flag is the last byte, so setting it to 1 announces a block that can be appended
    // by hand.
    Bytes extra = Save(one, kBorderVersion0300);
    extra.back() = 1; // extra flag
    // Fills the four 32-bit values of the extra block. The next loop gives its point count as
    // 0xFFFFFFFF, with no point bytes after it.
    for (int i = 0; i < 16; ++i)
        extra.push_back(0);
    for (int i = 0; i < 4; ++i)
        extra.push_back(0xFF);
    CBorderDatabase db;
    EXPECT_EQ(Load(db, extra), kBorderBadFile);
}

TEST(BorderDatabase, FilesOfAnIndependentWriterLoad)
{
    // An empty module list asks for nothing beyond the interpreter, as the script imports just
    // struct and sys.
    if (!QorTest::Python::HaveModules({}))
        GTEST_SKIP() << "python3 is not installed";
    QorTest::ScratchFolder folder;
    // The raw string keeps the backslash, so Python itself turns \0 into the zero that ends the
    // mark. The '<' formats are low byte first without padding. The first shape takes 85 bytes in
    // the newer layout, and 82 in the older: 4 for the count plus 3 points of 26 bytes, each with
    // its own centre and factor.
    const std::string script = folder.write("write.py", R"(import struct, sys
def v3(f, pts, centre, factor, extra):
    f.write(struct.pack('<IB', len(pts), 1 if centre else 0))
    if centre: f.write(struct.pack('<ii', *centre))
    f.write(struct.pack('<d', factor))
    for x, y, c in pts: f.write(struct.pack('<iiB', x, y, c))
    f.write(struct.pack('<B', 1 if extra else 0))
    if extra:
        vals, epts = extra
        f.write(struct.pack('<iiiiI', *vals, len(epts)))
        for x, y in epts: f.write(struct.pack('<ii', x, y))
def v2(f, pts, centre, factor):
    f.write(struct.pack('<I', len(pts)))
    for x, y, c in pts:
        f.write(struct.pack('<iiBB', x, y, c, 1 if centre else 0))
        if centre: f.write(struct.pack('<ii', *centre))
        f.write(struct.pack('<d', factor))
shapes = [([(0, 0, 1), (300, 0, 0), (150, 200, 1)], (150, 60), 1.5, ((9, 8, 7, 6), [(1, 2), (3, 4)])),
          ([(-5, 7, 1), (5, 7, 1)], None, 1.0, None)]
for version, name in ((0x0300, 'v3.bdr'), (0x0200, 'v2.bdr')):
    with open(sys.argv[1] + '/' + name, 'wb') as f:
        f.write(b'QOR_BrdrShps\0' + struct.pack('<HI', version, len(shapes)))
        for pts, centre, factor, extra in shapes:
            if version == 0x0300: v3(f, pts, centre, factor, extra)
            else: v2(f, pts, centre, factor)
)");
    const auto run = QorTest::Python::RunFile(script, "'" + folder.root().string() + "'");
    ASSERT_TRUE(run.ok()) << run.output;
    for (const char* name : {"v3.bdr", "v2.bdr"}) {
        const bool newer = std::string(name) == "v3.bdr";
        CBorderDatabase db;
        ASSERT_EQ(db.Load(folder.wpath(name)), kBorderOk) << name;
        ASSERT_EQ(db.GetCount(), 2u);
        const auto a = db.GetItem(0);
        EXPECT_EQ(a->m_points, (std::vector<PointI>{{0, 0}, {300, 0}, {150, 200}}));
        EXPECT_EQ(a->m_corners, (Bytes{1, 0, 1}));
        EXPECT_EQ(a->m_centre, optional<PointI>(PointI{150, 60}));
        EXPECT_EQ(a->m_stepFactor, 1.5);
        EXPECT_EQ(a->m_extra.has_value(), newer);
        if (newer) {
            EXPECT_EQ(a->m_extra->points, (std::vector<PointI>{{1, 2}, {3, 4}}));
        }
        EXPECT_FALSE(db.GetItem(1)->m_centre.has_value());
        // Ours writes the same bytes back.
        std::ifstream in(folder.path(name), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(Save(db, newer ? kBorderVersion0300 : kBorderVersion0200), file) << name;
    }
    CBorderDatabase db;
    EXPECT_EQ(db.Load(folder.wpath("missing.bdr")), kBorderNotOpened);
    EXPECT_EQ(db.Load(static_cast<std::FILE*>(nullptr)), kBorderNotOpened);
}

TEST(BorderDatabase, ProcessCatalogueLoadsTheKeyedFileOnce)
{
    QorTest::ScratchFolder folder;
    CBorderDatabase shapes;
    LoadWithTestShapes(shapes);
    const Bytes bytes = Save(shapes, kBorderVersion0300);
    folder.write("BorderShapes.bdr", std::string(bytes.begin(), bytes.end()));
    // Thirty bytes hold the whole header, which promises two shapes, and 11 bytes of the first
    // record, so loading this file must fail.
    folder.write("DireveShapes.bdr", std::string(bytes.begin(), bytes.begin() + 30)); // cut short
    QorTest::InstallSettings({{"BorderShapes", folder.wpath("BorderShapes.bdr")},
                              {"DireveShapes", folder.wpath("DireveShapes.bdr")}});
    {
        // The settings have to be installed before this lock is taken, because the shared
        // catalogue gets its two shapes from the file they name.
        CBorderDatabase::Lock lock;
        // Taken on the same thread while the first is still held, so a lock that is not recursive
        // would hang here.
        CBorderDatabase::Lock nested; // recursive
        EXPECT_EQ(lock.get().GetCount(), 2u);
        EXPECT_EQ(&lock.get(), &nested.get());
    }
    CBorderDatabase repeat;
    EXPECT_EQ(repeat.LoadDireve(), kBorderBadFile);
    CBorderDatabase border;
    EXPECT_EQ(border.Load(), kBorderOk);
    // Without the setting there is no file to open. The failed load leaves the two shapes read
    // before in place.
    QorTest::InstallSettings({});
    EXPECT_EQ(border.Load(), kBorderNotOpened);
    EXPECT_EQ(border.GetCount(), 2u);
}

// QOR_DATABASES_SEED_DIR=<folder> writes small catalogue files and stored texts there
// as fuzz seeds (border_shapes/ and stored_text/).
TEST(BorderDatabase, WritesFuzzSeedsWhenAsked)
{
    const char* dir = std::getenv("QOR_DATABASES_SEED_DIR");
    // An empty value counts as unset, so an ordinary test run writes no files.
    if (dir == nullptr || dir[0] == '\0')
        GTEST_SKIP() << "QOR_DATABASES_SEED_DIR is not set";
    const std::filesystem::path root(dir);
    std::filesystem::create_directories(root / "border_shapes");
    std::filesystem::create_directories(root / "stored_text");
    auto write = [&](const std::string& relative, const Bytes& bytes) {
        // The stream is a temporary that closes at the end of the statement, so each file is
        // complete before the next one is written.
        std::ofstream(root / relative, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                std::streamsize(bytes.size()));
    };
    CBorderDatabase rich;
    FillRich(rich);
    const Bytes v3 = Save(rich, kBorderVersion0300);
    write("border_shapes/rich_v3.bdr", v3);
    write("border_shapes/rich_v2.bdr", Save(rich, kBorderVersion0200));
    CBorderDatabase test;
    LoadWithTestShapes(test);
    write("border_shapes/test_shapes.bdr", Save(test, kBorderVersion0300));
    write("border_shapes/empty.bdr", Header(kBorderVersion0300, 0));
    write("border_shapes/huge_count.bdr", Header(kBorderVersion0300, 0xFFFFFFFFu));
    write("border_shapes/version_0100.bdr", Header(0x0100, 1));
    // The last record ends with the factor and the extra flag, so dropping three bytes removes the
    // flag and the last two bytes of the factor.
    write("border_shapes/cut.bdr", Bytes(v3.begin(), v3.end() - 3));
    const std::string texts[] = {"@@", "**", "AQID", "QUJD\nREVG", "YQ==YQ==", "@*@Zg", "Z", ""};
    // Files are numbered in list order, text0 to text7, so inserting a text in the middle renames
    // those after it.
    int n = 0;
    for (const std::string& t : texts)
        write("stored_text/text" + std::to_string(n++), Bytes(t.begin(), t.end()));
}
