/*
 * Feeds creation chunks of packed moves to an outline pattern and checks the outlines, stitch runs
 * and twixt lines it builds, along with its refusals and their messages. Further tests cover the
 * angle helper and the SD003 record, whose written bytes are compared with hand-built ones, read
 * back, and then damaged to show that a bad record leaves the target empty. In an outline's start
 * and end, 1 stands for the left line and 2 for the right.
 */
#include <gtest/gtest.h>

#include "OutlineTestSupport.h"
#include "PatternTestSupport.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/Spx/SDF_SD003Record.h"
#include "Seamio/OutlinePatterns/SDS_OutlinePattern.h"
#include "SeamioTestLibrary.h"

namespace {
struct Move {
    unsigned char type;
    short x, y;
    signed char z;
    unsigned char command;
};

// An outline creation chunk of the moves, resolutions 1.
SD_STITCH_DATA CreationChunk(const std::vector<Move>& moves, int resX = 1, int resY = 1, int resZ = 1)
{
    std::vector<unsigned char> bytes;
    for (const Move& m : moves) {
        // A move takes seven bytes: type, x and y with the high byte first, z and command. The
        // cast to unsigned short gives a negative value a proper high byte: -1000 is 0xFC18 and
        // becomes 0xFC, 0x18.
        bytes.insert(bytes.end(), {m.type, static_cast<unsigned char>(static_cast<unsigned short>(m.x) >> 8),
                                      static_cast<unsigned char>(m.x & 0xFF),
                                      static_cast<unsigned char>(static_cast<unsigned short>(m.y) >> 8),
                                      static_cast<unsigned char>(m.y & 0xFF), static_cast<unsigned char>(m.z), m.command});
    }
    return MakeStitchData(SDS_OutlinePattern::kCreationChunkType, bytes, resX, resY, resZ);
}

using Points = std::vector<SD_OUTLINE_POINT>;
Points points(const SD_OUTLINE_LINE& line) { return Points(line.begin(), line.end()); }

class OutlineChunk : public ::testing::Test {
protected:
    void SetUp() override { gErrorLog = &log; }
    void TearDown() override { gErrorLog = nullptr; }
    // Reads the chunk into a new pattern; the buffer is released here when the reader kept it.
    int read(SD_STITCH_DATA chunk)
    {
        pattern = std::make_unique<SDS_OutlinePattern>();
        int ok = pattern->AddStitchdata(chunk);
        // After a zero result the buffer is still the caller's and is freed here, so a refused
        // chunk must not be read a second time.
        if (!ok) delete[] chunk.data;
        return ok;
    }
    SeamioTestLibrary library;
    RecordingErrorLog log;
    std::unique_ptr<SDS_OutlinePattern> pattern;
};
} // namespace

TEST_F(OutlineChunk, ZigzagBecomesLeftAndRightLines)
{
    // The needle visits (0, 0), (1000, 500), (0, 1000), (1000, 1500) and (0, 2000). The points at
    // x 0 form the left line. The right line is extended to y 0 and 2000, where the left one ends,
    // and of its own points 1500 remains.
    ASSERT_EQ(read(CreationChunk({{1, 1000, 500, 0, 0}, {1, -1000, 500, 0, 0}, {1, 1000, 500, 0, 0}, {1, -1000, 500, 0, 0}})), 1);
    std::list<SD_OUTLINE_DATA> objects = pattern->GetObjectdata();
    ASSERT_EQ(objects.size(), 1u);
    const SD_OUTLINE_OBJECT_DATA& o = objects.front().outline;
    EXPECT_EQ(objects.front().type, SD_OUTLINE_OBJECT_OUTLINE);
    EXPECT_EQ(points(o.left), (Points {{0, 0}, {0, 1000}, {0, 2000}}));
    EXPECT_EQ(points(o.right), (Points {{1000, 0}, {1000, 1500}, {1000, 2000}}));
    EXPECT_EQ(o.start, 1);
    EXPECT_EQ(o.end, 1);
    EXPECT_EQ(o.position, (SD_OUTLINE_POINT {0, 0}));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(OutlineChunk, AChangeOfTurnEndsTheOutlineEarly)
{
    // Two moves of -1000 in a row break the zigzag, so a second outline begins at (0, 1000).
    // Counted from there, the needle touches the right side at y 0 and 1000 and the left at 500
    // and 1500; both lines are then extended to span 0 to 1500.
    ASSERT_EQ(read(CreationChunk({{1, 1000, 500, 0, 0}, {1, -1000, 500, 0, 0}, {1, -1000, 500, 0, 0}, {1, 1000, 500, 0, 0},
                  {1, -1000, 500, 0, 0}})),
        1);
    std::list<SD_OUTLINE_DATA> objects = pattern->GetObjectdata();
    ASSERT_EQ(objects.size(), 2u);
    const SD_OUTLINE_OBJECT_DATA& second = objects.back().outline;
    EXPECT_EQ(points(second.left), (Points {{0, 0}, {0, 500}, {0, 1500}}));
    EXPECT_EQ(points(second.right), (Points {{1000, 0}, {1000, 1000}, {1000, 1500}}));
    EXPECT_EQ(second.start, 2);
    EXPECT_EQ(second.end, 1);
    // At (0, 1000) plus its x offset of -1000, then everything moved so the leftmost x is 0.
    EXPECT_EQ(second.position.y, 1000);
    int minX, maxX, minY, maxY;
    pattern->currentOutlineData()->GetBoundary(minX, maxX, minY, maxY);
    EXPECT_EQ(minX, 0);
}

TEST_F(OutlineChunk, StitchRunsAreReEncodedAndTheLastGroupIsKept)
{
    // A run of two moves, an outline, and a final one-move run of a new type.
    ASSERT_EQ(read(CreationChunk({{2, 100, -50, 0, 0}, {2, 200, 0, 0, 0}, {1, 1000, 500, 0, 0}, {1, -1000, 500, 0, 0},
                  {1, 1000, 500, 0, 0}, {1, -1000, 500, 0, 0}, {2, 5, 5, 0, 3}})),
        1);
    std::list<SD_OUTLINE_DATA> objects = pattern->GetObjectdata();
    ASSERT_EQ(objects.size(), 3u);
    const SD_OUTLINE_DATA& run = objects.front();
    EXPECT_EQ(run.type, SD_OUTLINE_OBJECT_STITCH);
    EXPECT_EQ(run.stitch.stitchData.containerType, static_cast<unsigned int>(SD_STITCH_DATA_COMMON));
    std::vector<unsigned char> bytes(run.stitch.stitchData.data, run.stitch.stitchData.data + run.stitch.stitchData.size);
    // 100 and -50 fit signed bytes and become 0x64, 0xCE. 200 does not, so the second move takes a
    // longer record with the 16-bit values 0x00C8 and 0x0000.
    EXPECT_EQ(bytes, (std::vector<unsigned char> {0x64, 0xCE, 0x80, 0xD0, 0x00, 0xC8, 0x00, 0x00, 0x80, 0xC0}));
    const SD_OUTLINE_DATA& last = objects.back();
    EXPECT_EQ(last.type, SD_OUTLINE_OBJECT_STITCH);
    bytes.assign(last.stitch.stitchData.data, last.stitch.stitchData.data + last.stitch.stitchData.size);
    // The move has a command and takes the longer record although 5 would fit a byte; the 3 shows
    // in both 0xD3 and 0xC3. No group follows, so this one has to be stored when the moves run
    // out.
    EXPECT_EQ(bytes, (std::vector<unsigned char> {0x80, 0xD3, 0x00, 0x05, 0x00, 0x05, 0x80, 0xC3}));
    // Placed at the sum of the moves before it.
    EXPECT_EQ(last.stitch.position.y, 1950);
    EXPECT_EQ(objects.front().stitch.position.x, 0);
}

TEST_F(OutlineChunk, BadChunksAreReportedAndRefused)
{
    struct Case {
        const char* name;
        SD_STITCH_DATA chunk;
        std::vector<std::string> lines;
        // Objects finished before the error stay in the pattern although the chunk is refused.
        std::size_t objectsLeft;
    };
    SD_STITCH_DATA wrongType = CreationChunk({{1, 0, 0, 0, 0}});
    wrongType.containerType = 2;
    SD_STITCH_DATA noBuffer = CreationChunk({});
    SD_STITCH_DATA odd = CreationChunk({{1, 0, 0, 0, 0}});
    // Only the stated size changes: 6 is not a multiple of the seven bytes of a move.
    odd.size = 6;
    SD_STITCH_DATA zeroRes = CreationChunk({{2, 1, 1, 0, 0}}, 0, 1, 1);
    const std::vector<Move> zigzag {{1, 1000, 500, 0, 0}, {1, -1000, 500, 0, 0}, {1, 1000, 500, 0, 0}};
    // Puts the tail after a valid zigzag, so the reader has outline points in hand when it meets
    // the faulty move.
    auto with = [&](std::vector<Move> tail) {
        std::vector<Move> m = zigzag;
        m.insert(m.end(), tail.begin(), tail.end());
        return m;
    };
    // The log must match exactly, so an empty list means a refusal without a message. In the twixt
    // rows a command whose last hex digit is 1, 2 or 3 starts, continues or ends a twixt line. In
    // the row for the unknown group the zigzag is stored before type 3 is met, which leaves one
    // object.
    std::vector<Case> table = {
        {"type", wrongType, {"SDS_OutlinePattern:143:Illegal format for creating outline pattern"}, 0},
        {"buffer", noBuffer, {"SDS_OutlinePattern:144:Illegal chunk for creating outline pattern"}, 0},
        {"odd size", odd, {"SDS_OutlinePattern:145:Illegal chunksize for creating outline pattern"}, 0},
        {"resolution", zeroRes, {"SDS_OutlinePattern:146:Illegal resolution for creating outline pattern"}, 0},
        {"unknown group", CreationChunk(with({{3, 0, 0, 0, 0}})), {"SDS_OutlinePattern:269:Unknown outline type."}, 1},
        {"twixt twice", CreationChunk({{1, 1000, 500, 0, 0}, {1, 0, 0, 0, 0x51}, {1, 0, 0, 0, 0x51}}),
            {"SDS_OutlinePattern:1313:EXP:CMD_TWIXT_START encounered before end of last twixtline"}, 0},
        {"twixt point", CreationChunk({{1, 1000, 500, 0, 0}, {1, 0, 0, 0, 0x22}}),
            {"SDS_OutlinePattern:1320:EXP_CMD_TWIXT_POINT encounered before CMD_TWIXT_START in stitch data"}, 0},
        {"twixt end", CreationChunk({{1, 1000, 500, 0, 0}, {1, 0, 0, 0, 0x03}}),
            {"SDS_OutlinePattern:1325:EXP_CMD_TWIXT_END encounered before CMD_TWIXT_START in stitch data"}, 0},
        {"command", CreationChunk({{1, 1000, 500, 0, 0}, {1, 0, 0, 0, 0x07}}),
            {"SDS_OutlinePattern:1333:Unknowned command encountered"}, 0},
        {"open twixt", CreationChunk(with({{1, 0, 0, 0, 0x11}, {1, -1000, 500, 0, 0}})), {}, 0},
        {"backwards", CreationChunk(with({{1, -1000, -500, 0, 0}})), {}, 0},
        {"one point", CreationChunk({{1, 1000, 500, 0, 0}}), {}, 0},
    };
    for (Case& c : table) {
        log.lines.clear();
        EXPECT_EQ(read(c.chunk), 0) << c.name;
        EXPECT_EQ(log.lines, c.lines) << c.name;
        EXPECT_EQ(pattern->GetObjectdata().size(), c.objectsLeft) << c.name;
    }
}

TEST_F(OutlineChunk, TwixtLinesAreCollectedAndMinimized)
{
    // A twixt point lies where its move ends. From (1000, 500) the steps of -500, -200 and -200
    // reach x 500, 300 and 100 at y 500, and the next move completes the crossing to (0, 1000).
    ASSERT_EQ(read(CreationChunk({{1, 1000, 500, 0, 0}, {1, -500, 0, 0, 0x21}, {1, -200, 0, 0, 0x22}, {1, -200, 0, 0, 0x23},
                  {1, -100, 500, 0, 0}, {1, 1000, 500, 0, 0}, {1, -1000, 500, 0, 0}})),
        1);
    std::list<SD_OUTLINE_DATA> objects = pattern->GetObjectdata();
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_EQ(objects.front().outline.twixtLines.size(), 1u);
    // Collinear, yet kept: a line keeps its first two points and its last.
    EXPECT_EQ(points(objects.front().outline.twixtLines.front()), (Points {{500, 500}, {300, 500}, {100, 500}}));
}

TEST(OutlineAngles, HundredthsOfADegreeWithoutSense)
{
    // Opposite moves share an angle: (1000, 500) and (-1000, -500) both give 2657, which is 26.565
    // degrees rounded. Horizontal moves are the exception, with 0 and 18000, and a move of no
    // length gives 0.
    const std::tuple<int, int, int> table[] = {{1000, 0, 0}, {-1000, 0, 18000}, {0, 1000, 9000}, {1000, 500, 2657},
        {-1000, 500, 15343}, {1000, -500, 15343}, {-1000, -500, 2657}, {0, 0, 0}};
    for (auto [dx, dy, a] : table) EXPECT_EQ(SDS_OutlinePattern::getAngle(dx, dy), a) << dx << "," << dy;
}

namespace {
std::vector<unsigned char> Hex(std::initializer_list<int> v) { return std::vector<unsigned char>(v.begin(), v.end()); }
std::vector<unsigned char> Be32(int v)
{
    // Going through unsigned gives a negative value well-defined bytes: -750 becomes 0xFF, 0xFF,
    // 0xFD, 0x12.
    auto u = static_cast<unsigned int>(v);
    return Hex({static_cast<int>(u >> 24), static_cast<int>((u >> 16) & 0xFF), static_cast<int>((u >> 8) & 0xFF),
        static_cast<int>(u & 0xFF)});
}
std::vector<unsigned char> Cat(std::initializer_list<std::vector<unsigned char>> parts)
{
    std::vector<unsigned char> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
} // namespace

TEST_F(OutlineChunk, SD003StoresOutlinesAndRunsAndReadsThemBack)
{
    SDS_OutlinePattern source;
    source.AddObjectdata(Outline(Line({{0, 0}, {0, 3000}}), Line({{2000, 0}, {2000, 3000}}), 1, 2, {10, 20}));
    // A run in the common encoding is stored in SDC001.
    SD_OUTLINE_STITCH_DATA run;
    run.position = {2000, 3000};
    run.stitchData = MakeStitchData(SD_STITCH_DATA_COMMON, {10, 0, 0x80, 0xC0, 0x01, 0x00, 0x02, 0x00, 0x80, 0xC0}, 1, 1, 1000);
    ASSERT_EQ(source.AddObjectdata(run), 1);
    SD_SETTING s = source.GetSettings();
    s.needleStartPos = -750;
    source.SetSettings(s);

    std::vector<unsigned char> record;
    ASSERT_TRUE(SDF_SerializeSD003(&source, record));
    // The 40 bytes are 2 for start and end, 2 + 16 for each of the two lines (a count and two
    // points) and 2 for the number of twixt lines, here 0. Start and end are stored one lower, so
    // 1 and 2 become 0x00 and 0x01.
    const std::vector<unsigned char> outline = Cat({Be32(1), Be32(1), Be32(1), Be32(10), Be32(20),
        // SDC003 header: 40 bytes follow.
        Hex({0x02, 0x03, 0x01}), Be32(40), Hex({0x00, 0x01}), Hex({0x00, 0x02}), Be32(0), Be32(0), Be32(0), Be32(3000),
        Hex({0x00, 0x02}), Be32(2000), Be32(0), Be32(2000), Be32(3000), Hex({0x00, 0x00})});
    // The coordinates keep their bytes and only the record markers change: 0xC0 becomes 0x2D at
    // the opening and 0x0D at the close.
    const std::vector<unsigned char> stitches = Cat({Be32(1), Be32(1), Be32(1000), Be32(2000), Be32(3000),
        Hex({0x02, 0x01, 0x01}), Be32(10), Hex({10, 0, 0x80, 0x2D, 0x01, 0x00, 0x02, 0x00, 0x80, 0x0D})});
    // The stated length counts what follows it: 4 bytes of needle start, 2 of object count and the
    // objects.
    const std::vector<unsigned char> expected = Cat({Hex({0x03, 0x03, 0x01}),
        Be32(static_cast<int>(4 + 2 + outline.size() + stitches.size())), Be32(-750), Hex({0x00, 0x02}), outline, stitches});
    EXPECT_EQ(record, expected);

    SDS_OutlinePattern copy;
    // The reader takes the body alone, so the 3 header bytes and 4 length bytes are skipped.
    ASSERT_TRUE(SDF_DeserializeSD003(record.data() + 7, record.size() - 7, 1, &copy));
    std::list<SD_OUTLINE_DATA> objects = copy.GetObjectdata();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects.front().outline.start, 1);
    EXPECT_EQ(objects.front().outline.end, 2);
    EXPECT_EQ(objects.front().outline.position, (SD_OUTLINE_POINT {10, 20}));
    EXPECT_EQ(points(objects.front().outline.right), (Points {{2000, 0}, {2000, 3000}}));
    EXPECT_EQ(objects.back().stitch.stitchData.containerType, static_cast<unsigned int>(SD_STITCH_DATA_SDC001));
    EXPECT_EQ(objects.back().stitch.stitchData.resolutionZ, 1000);
    EXPECT_EQ(copy.GetSettings().needleStartPos, -750);

    // The run decodes to the same steps in either encoding.
    SD_OUTLINE_POINT endSource, endCopy;
    source.currentOutlineData()->GetEndPos(endSource);
    copy.currentOutlineData()->GetEndPos(endCopy);
    EXPECT_EQ(endSource, endCopy);
}

TEST_F(OutlineChunk, SD003ReaderRefusesBadRecords)
{
    // Two lines of one point and no twixt line: 2 + 10 + 10 + 2 = 24 bytes. The start byte is 0x05
    // to show that it need not be 1.
    const std::vector<unsigned char> outlineObject = Cat({Be32(1), Be32(1), Be32(1), Be32(0), Be32(0), Hex({0x02, 0x03, 0x01}),
        Be32(24), Hex({0x05, 0x00}), Hex({0x00, 0x01}), Be32(0), Be32(0), Hex({0x00, 0x01}), Be32(9), Be32(0), Hex({0, 0})});
    auto body = [&](int count, std::vector<unsigned char> objects) {
        return Cat({Be32(0), Hex({count >> 8, count & 0xFF}), objects});
    };
    std::vector<unsigned char> good = body(1, outlineObject);
    SDS_OutlinePattern p;
    ASSERT_TRUE(SDF_DeserializeSD003(good.data(), good.size(), 1, &p));
    // Any non-zero start byte is the right line.
    EXPECT_EQ(p.GetObjectdata().front().outline.start, 2);

    std::vector<unsigned char> wrongClass = outlineObject;
    // Five 32-bit values fill bytes 0 to 19 and the header follows, so 21 is its second byte. The
    // length takes 23 to 26, start and end 27 and 28, and the left line's point count 29 and 30,
    // which is raised below to 65535.
    wrongClass[21] = 0x02;
    std::vector<unsigned char> hugeLine = outlineObject;
    hugeLine[29] = 0xFF;
    hugeLine[30] = 0xFF;
    const std::vector<unsigned char> emptyRun = Cat({Be32(1), Be32(1), Be32(1), Be32(0), Be32(0), Hex({0x02, 0x01, 0x01}), Be32(0)});
    // The stated 5000 bytes are followed by only 2.
    const std::vector<unsigned char> longRun
        = Cat({Be32(1), Be32(1), Be32(1), Be32(0), Be32(0), Hex({0x02, 0x01, 0x01}), Be32(5000), Hex({1, 2})});
    const std::pair<const char*, std::vector<unsigned char>> table[] = {
        {"no objects", body(0, {})},
        {"second of another class", body(2, Cat({outlineObject, wrongClass}))},
        {"line beyond the record", body(1, hugeLine)},
        {"empty run", body(1, emptyRun)},
        {"run beyond the record", body(1, longRun)},
        {"cut short", std::vector<unsigned char>(good.begin(), good.end() - 3)},
        {"count beyond the objects", body(3, outlineObject)},
    };
    for (auto& [name, bytes] : table) {
        SDS_OutlinePattern target;
        EXPECT_FALSE(SDF_DeserializeSD003(bytes.data(), bytes.size(), 1, &target)) << name;
        // Some rows hold a valid outline ahead of the fault, such as the one with a second object
        // of another class, and that outline must not remain either.
        EXPECT_TRUE(target.GetObjectdata().empty()) << name;
    }
    SDS_OutlinePattern empty;
    std::vector<unsigned char> out;
    // A pattern without objects yields no record, in line with the reader, which refuses an object
    // count of 0.
    EXPECT_FALSE(SDF_SerializeSD003(&empty, out));
    EXPECT_TRUE(out.empty());
}
