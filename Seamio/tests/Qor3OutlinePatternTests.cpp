/*
 * Checks how an outline pattern is written to and read from its record, alone and inside a pattern
 * design. Byte builders put together record bodies by hand, as settings, a count of object sets,
 * and the sets with their objects, which read() passes to the parser. For the writing direction
 * pattern() makes a pattern through the interfaces and expectSame compares it with the one read
 * back. The fixture initialises the library before each test, because the patterns come from its
 * factories.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "MemoryFile.h"
#include "StitchDataTestSupport.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDOutlinePattern.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternCreate.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternFactory.h"
#include "Seamio/Interfaces/ifcSDPatternDesign.h"
#include "Seamio/Interfaces/ifcSDPatternDesignFactory.h"
#include "Seamio/OutlinePatterns/SDOutlineRecords.h"
#include "Seamio/Qor3/SDF_QOR3ParserC004.h"
#include "Seamio/Qor3/SDF_QOR3ParserC032.h"

namespace {
using Bytes = std::vector<unsigned char>;
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The casts keep the low 16 bits, high byte first. Negative numbers pass through i32 as two's
// complement, so -301 becomes FF FF FE D3.
Bytes be16(unsigned v) { return {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)}; }
Bytes be32(unsigned v) { return be16(v >> 16) + be16(v & 0xFFFF); }
Bytes i32(int v) { return be32(static_cast<unsigned>(v)); }

const Bytes kCommon{0x01, 0x02, 0x03, 0x04};

// The settings stages of an outline record body: one fabric-dependent record
// (fabric, selected set), one fabric-independent record of version 1 with a
// needle start of 3 units, no extra pair, no sew scale.
Bytes settings(unsigned char fabric = 1, unsigned char set = 1)
{
    const Bytes dependent{fabric, 1, set, 5, 100, 100, 3, 2, 4, 0x3C};
    const Bytes thread = Bytes{0, 0, 0, 0} + be16(0) + be16(0) + be16(0);
    const Bytes fields = Bytes{200, 200, 200, 200, 0, 0, 3} + be16(900) + Bytes{1, 0xFE, 0, 7, 0x22, 0} +
                         Bytes{0x02, 0, 0, 0, 0, 0, 0};
    // Each group of records has its count in front. The last two bytes are the flags for the extra
    // pair and the sew scale; one of the bad records below replaces the final one.
    return Bytes{1} + dependent + Bytes{1} + thread + fields + Bytes{0} + Bytes{0};
}

Bytes points(const std::vector<std::pair<int, int>>& list)
{
    // A line is a 16-bit point count followed by x and y of each point as 32-bit numbers.
    Bytes out = be16(static_cast<unsigned>(list.size()));
    for (auto [x, y] : list) out = out + i32(x) + i32(y);
    return out;
}

// An outline object with one point a line, the given sides byte and twixt lines.
Bytes outline(int x, int y, unsigned char sides, const Bytes& twixt = be16(0))
{
    // The order is object kind 1, position, sides byte, left line, right line, then the twixt
    // lines with their count. The default for twixt is a count of 0.
    return i32(1) + i32(x) + i32(y) + Bytes{sides} + points({{-1, 1}}) + points({{40, 2}}) + twixt;
}

Bytes stitchObject(unsigned type, const Bytes& bytes, unsigned char units = 10)
{
    // The size field also counts the two unit bytes and the zero after them, so a chunk of 4 bytes
    // is written with size 7.
    return i32(2) + i32(0) + i32(0) + be16(type) + Bytes{0} + be32(static_cast<unsigned>(bytes.size() + 3)) +
           Bytes{units, units, 0} + bytes;
}

Bytes objectSet(unsigned char units, const std::vector<Bytes>& objects)
{
    // A set starts with its own units and a 16-bit object count. The count follows the list, so a
    // wrong count cannot be built here.
    Bytes out = Bytes{units, units, 0} + be16(static_cast<unsigned>(objects.size()));
    for (const Bytes& o : objects) out = out + o;
    return out;
}

class Qor3OutlinePattern : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(InitializeSDLibrary(), 0); }
    void TearDown() override { TearDownSDLibrary(); }

    // Expects a body without the 7-byte frame and returns null if the parser fails.
    static std::unique_ptr<ifcSDPattern> read(const Bytes& body, std::uint8_t version = 1)
    {
        MemoryFile file(body);
        SDF_QOR3ParserC032 parser;
        SDF_QOR3Parser::PatternList list;
        const bool ok = parser.Deserialize(&file, version, list);
        EXPECT_LE(list.size(), 1u);
        // Takes ownership before the result is looked at, so a pattern left in the list by a
        // failed read is still deleted.
        std::unique_ptr<ifcSDPattern> first(list.empty() ? nullptr : list.front());
        return ok ? std::move(first) : nullptr;
    }
    // The pattern must be an outline pattern, because the interface is used without a null test.
    static std::list<SD_OUTLINE_DATA> objects(ifcSDPattern* p) { return p->GetOutlinePatternIfc()->GetObjectdata(); }

    // Builds one object of each kind. The lines have one or two points and some negative
    // coordinates, so point counts and signs are both tested.
    static std::unique_ptr<ifcSDOutlinePatternCreate> pattern()
    {
        std::unique_ptr<ifcSDOutlinePatternCreate> p(ifcSDOutlinePatternFactory::Instance()->Create());
        SD_SETTING s = p->GetSettings();
        s.needleStartPos = 500;
        p->SetSettings(s);
        p->SetUserSettings(s);
        SD_OUTLINE_OBJECT_DATA o;
        o.position = {1000, -2000};
        o.start = SD_OUTLINE_RIGHT_LINE;
        o.end = SD_OUTLINE_LEFT_LINE;
        o.left = {{0, 0}, {-500, 3000}};
        o.right = {{800, 0}, {900, 3000}};
        o.twixtLines = {{{400, 0}}, {{300, 10}, {350, 3000}}};
        EXPECT_TRUE(p->AddObjectdata(o));
        SD_OUTLINE_STITCH_DATA s2;
        s2.position = {-7, 3000};
        s2.stitchData = MakeStitchData(SD_STITCH_DATA_COMMON, kCommon, 100, 100, 0);
        EXPECT_TRUE(p->AddObjectdata(s2));
        return p;
    }
    // Compares the objects in order, then the needle start. A fatal assertion in here leaves only
    // this function, and the calling test goes on.
    static void expectSame(ifcSDPattern* a, ifcSDPattern* b)
    {
        const std::list<SD_OUTLINE_DATA> x = objects(a);
        const std::list<SD_OUTLINE_DATA> y = objects(b);
        // Both lists are walked in step with j, so different sizes have to stop the comparison
        // first.
        ASSERT_EQ(x.size(), y.size());
        auto j = y.begin();
        for (const SD_OUTLINE_DATA& o : x) {
            ASSERT_EQ(o.type, j->type);
            // Only the part that the type names is compared.
            if (o.type == SD_OUTLINE_OBJECT_OUTLINE) {
                EXPECT_EQ(o.outline.position, j->outline.position);
                EXPECT_EQ(o.outline.start, j->outline.start);
                EXPECT_EQ(o.outline.end, j->outline.end);
                EXPECT_EQ(o.outline.left, j->outline.left);
                EXPECT_EQ(o.outline.right, j->outline.right);
                EXPECT_EQ(o.outline.twixtLines, j->outline.twixtLines);
            } else {
                EXPECT_EQ(o.stitch.position, j->stitch.position);
                const SD_STITCH_DATA& c = o.stitch.stitchData;
                const SD_STITCH_DATA& d = j->stitch.stitchData;
                EXPECT_EQ(c.containerType, d.containerType);
                EXPECT_EQ(c.resolutionX, d.resolutionX);
                // Copies both chunks to compare their bytes; the pointers themselves belong to
                // different patterns.
                EXPECT_EQ(Bytes(c.data, c.data + c.size), Bytes(d.data, d.data + d.size));
            }
            ++j;
        }
        EXPECT_EQ(a->GetSettings().needleStartPos, b->GetSettings().needleStartPos);
    }
};
} // namespace

TEST_F(Qor3OutlinePattern, RecordRoundTripsWithItsObjectSet)
{
    auto p = pattern();
    SDF_QOR3ParserC032 parser;
    MemoryFile file;
    ASSERT_TRUE(parser.Serialize(&file, p.get()));
    const Bytes bytes = file.bytes();
    ASSERT_GT(bytes.size(), 7u);
    // Class id 32 in two bytes, then version 1, which is also the version read() uses by default.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 3), (Bytes{0, 32, 1}));
    std::unique_ptr<ifcSDPattern> back = read(Bytes(bytes.begin() + 7, bytes.end()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetStaticParameters().sdType, SD_TYPE_OUTLINE);
    expectSame(p.get(), back.get());
}

TEST_F(Qor3OutlinePattern, PatternDesignOfAnOutlinePatternReadsBack)
{
    std::unique_ptr<ifcSDDesignCreate> design(ifcSDPatternDesignFactory::Instance()->Create());
    ASSERT_NE(design, nullptr);
    auto p = pattern();
    // The design takes over the pattern in the next step and p becomes null, so this pointer is
    // kept for the comparison. It is good as long as design lives.
    ifcSDPattern* kept = p.get();
    design->GetPatternDesignIfc()->SetPattern(p.release());
    SDF_QOR3ParserC004 parser;
    MemoryFile file;
    ASSERT_TRUE(parser.Serialize(&file, design.get(), nullptr));
    const Bytes bytes = file.bytes();
    MemoryFile in(Bytes(bytes.begin() + 7, bytes.end()));
    ifcSDDesignCreate* slot = nullptr;
    // Byte 2 of the frame is the version. The frame itself was cut off, since Deserialize starts
    // at the body.
    ASSERT_TRUE(parser.Deserialize(&in, bytes[2], slot, nullptr));
    // Owned at once, so a later failed assertion does not leak the design.
    std::unique_ptr<ifcSDDesignCreate> read(slot);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->GetPatternDesignIfc(), nullptr);
    ifcSDPattern* back = read->GetPatternDesignIfc()->GetPatternIfc();
    ASSERT_NE(back, nullptr);
    expectSame(kept, back);
}

// Coordinates in the file are twice those in the pattern, and halving rounds toward zero: 301
// becomes 150, -301 becomes -150, and the left point (-1, 1) becomes (0, 0).
TEST_F(Qor3OutlinePattern, ObjectsReadHalvedWithTheirSides)
{
    // Bit 0 of the sides byte chooses the start and bit 1 the end, 1 when clear and 2 when set.
    // 0xFC has neither bit and gives 1 and 1, so the upper bits do not count.
    const struct {
        unsigned char sides;
        unsigned char start, end;
    } sides[] = {{0x01, 2, 1}, {0x02, 1, 2}, {0xFC, 1, 1}, {0x03, 2, 2}};
    for (const auto& c : sides) {
        std::unique_ptr<ifcSDPattern> p = read(settings() + Bytes{1} + objectSet(10, {outline(301, -301, c.sides)}));
        ASSERT_NE(p, nullptr);
        const std::list<SD_OUTLINE_DATA> got = objects(p.get());
        ASSERT_EQ(got.size(), 1u);
        const SD_OUTLINE_OBJECT_DATA& o = got.front().outline;
        EXPECT_EQ(o.position, (SD_OUTLINE_POINT{150, -150}));
        EXPECT_EQ(o.left.front(), (SD_OUTLINE_POINT{0, 0}));
        EXPECT_EQ(o.right.front(), (SD_OUTLINE_POINT{20, 1}));
        EXPECT_EQ(o.start, c.start) << int(c.sides);
        EXPECT_EQ(o.end, c.end) << int(c.sides);
        EXPECT_TRUE(o.twixtLines.empty());
    }
    // Two twixt lines, each with its own point count, 1 and 3.
    const Bytes twixt = be16(2) + points({{2, 2}}) + points({{4, 4}, {6, 6}, {8, 8}});
    std::unique_ptr<ifcSDPattern> p = read(settings() + Bytes{1} + objectSet(10, {outline(0, 0, 0, twixt)}));
    ASSERT_NE(p, nullptr);
    const std::list<SD_OUTLINE_LINE> lines = objects(p.get()).front().outline.twixtLines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.front().size(), 1u);
    EXPECT_EQ(lines.back().size(), 3u);
}

// The settings record for fabric 1 names the set to use, counted from 1. Without such a record, or
// without sets, the read still succeeds and gives a pattern with no objects.
TEST_F(Qor3OutlinePattern, ReadTakesTheSelectedSetOnly)
{
    const Bytes first = objectSet(10, {outline(0, 0, 0), stitchObject(0, {1, 2})});
    // This set lists three objects but the table expects two, so an object can be left out without
    // failing the read.
    const Bytes second = objectSet(20, {stitchObject(1, {9, 9, 9}, 20), stitchObject(7, {5}), outline(4, 4, 0)});
    // The same needle start of 3 units reads as 300 with the first set's 10 units and as 150 with
    // the second set's 20.
    const struct {
        const char* what;
        Bytes body;
        std::size_t objects;
        int needleStart;
    } cases[] = {
        {"second set", settings(1, 2) + Bytes{2} + first + second, 2, 150},
        {"first set", settings(1, 1) + Bytes{2} + first + second, 2, 300},
        {"no record for fabric 1", settings(3, 1) + Bytes{2} + first + second, 0, 0},
        {"no set", settings() + Bytes{0}, 0, 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ifcSDPattern> p = read(c.body);
        ASSERT_NE(p, nullptr) << c.what;
        EXPECT_EQ(objects(p.get()).size(), c.objects) << c.what;
        // The empty cases have no needle start to compare, so their 0 in the table is not checked.
        if (c.objects) {
            EXPECT_EQ(p->GetSettings().needleStartPos, c.needleStart) << c.what;
        }
    }
}

TEST_F(Qor3OutlinePattern, BadRecordsFail)
{
    const Bytes good = settings() + Bytes{1} + objectSet(10, {outline(2, 2, 1), stitchObject(0, kCommon)});
    // Each shorter beginning of a good body, the empty one included, must give null instead of a
    // partial pattern.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(read(Bytes(good.begin(), good.begin() + static_cast<long>(n))), nullptr) << n;
    // The full body does read, which shows that the failures above come from the cut alone.
    ASSERT_NE(read(good), nullptr);
    const Bytes stages = settings();
    // Each body breaks one rule. A size field of 3 covers just the units and the zero, leaving no
    // chunk data, and 0xFFFFFFFF claims far more than the body holds.
    const struct {
        const char* what;
        Bytes body;
    } cases[] = {
        {"object kind 3", stages + Bytes{1} + objectSet(10, {i32(3) + i32(0) + i32(0)})},
        {"chunk size field of 3", stages + Bytes{1} + objectSet(10, {i32(2) + i32(0) + i32(0) + be16(0) + Bytes{0} + be32(3) + Bytes{10, 10, 0}})},
        {"chunk X units of 0", stages + Bytes{1} + objectSet(10, {stitchObject(0, {1}, 0)})},
        {"chunk of 4 GB", stages + Bytes{1} + objectSet(10, {i32(2) + i32(0) + i32(0) + be16(0) + Bytes{0} + be32(0xFFFFFFFF) + Bytes{10, 10, 0}})},
        {"set X units of 0", stages + Bytes{1} + objectSet(0, {})},
        {"sew-scale flag 2", Bytes(stages.begin(), stages.end() - 1) + Bytes{2, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.body), nullptr) << c.what;
}

TEST_F(Qor3OutlinePattern, SaveRefusesObjectsTheSetCannotCarry)
{
    // Positions are doubled when written: 0x40000000 would become 0x80000000, which is one more
    // than a signed 32-bit number can hold.
    const struct {
        const char* what;
        SD_OUTLINE_POINT position;
        int resolution;
        unsigned type;
    } cases[] = {
        {"position beyond half the field", {0x40000000, 0}, 100, SD_STITCH_DATA_COMMON},
        {"chunk resolution no byte holds", {0, 0}, 2000, SD_STITCH_DATA_COMMON},
        {"SDC001 chunk that does not convert", {0, 0}, 100, SD_STITCH_DATA_SDC001},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ifcSDOutlinePatternCreate> p(ifcSDOutlinePatternFactory::Instance()->Create());
        SD_OUTLINE_STITCH_DATA s;
        s.position = c.position;
        s.stitchData = MakeStitchData(c.type, c.type == SD_STITCH_DATA_SDC001 ? Bytes{0x80} : kCommon, c.resolution, 100, 0);
        // The pattern itself accepts these objects, so the refusal has to come from Serialize.
        ASSERT_TRUE(p->AddObjectdata(s)) << c.what;
        SDF_QOR3ParserC032 parser;
        MemoryFile file;
        EXPECT_FALSE(parser.Serialize(&file, p.get())) << c.what;
    }
}
