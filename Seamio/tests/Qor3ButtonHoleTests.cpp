/*
 * Checks that four-part and six-part buttonhole patterns survive being saved as QOR3 records and
 * read back, and that malformed input is refused in both directions. The records are put together
 * from small big-endian byte helpers, so a test can spoil one chosen field. write() yields a
 * record with its seven-byte frame while read() takes the body alone, so a round trip cuts the
 * frame off in between. Lengths are micrometres in the pattern and whole units in the record; the
 * units-per-millimetre bytes of each stitch-data set convert between the two.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "MemoryFile.h"
#include "StitchDataTestSupport.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDButtonHolePatternCreate.h"
#include "Seamio/Interfaces/ifcSDPartPattern.h"
#include "Seamio/PatternModel/SDC_ChunkConverter.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"
#include "Seamio/Qor3/SDF_QOR3ParserButtonHole.h"

namespace {
using Bytes = std::vector<unsigned char>;
// The left operand is taken by value, so a chain of + extends a copy and leaves the named
// constants such as kCommon unchanged.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// High byte first: 300 becomes 01 2C. Bits above the sixteenth are dropped without notice.
Bytes be16(unsigned v) { return {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)}; }
Bytes be32(unsigned v) { return be16(v >> 16) + be16(v & 0xFFFF); }

// Two stitches in the SDC001 encoding and in the common one.
const Bytes kSdc001{0x05, 0xFB, 0x80, 0x06};
const Bytes kCommon{0x01, 0x02, 0x03, 0x04};

// The start is in micrometres. An associated part of -1 means the part stands alone; otherwise it
// is the one-based position of the part this one follows.
SD_PART_DATA part(unsigned number, int start, unsigned repetitions, unsigned notRepeatable, int associated,
                  unsigned char position = 0, unsigned scaleX = 0, unsigned scaleY = 0)
{
    SD_PART_DATA p;
    p.stitchDataNumber = number;
    p.startPositionX = start;
    p.scaleXDisabled = scaleX;
    p.scaleYDisabled = scaleY;
    p.numberOfRepetitions = repetitions;
    p.notRepeatable = notRepeatable;
    p.associatedPart = associated;
    p.positionAndDirection = position;
    return p;
}

// The resolution is in micrometres per unit, so the default of 100 corresponds to 10 units per
// millimetre in the written set header.
SD_PART_STITCH_DATA chunk(unsigned number, unsigned type, const Bytes& bytes, int resolution = 100)
{
    SD_PART_STITCH_DATA c;
    c.stitchDataNumber = number;
    c.stitchData = MakeStitchData(type, bytes, resolution, resolution, 0);
    return c;
}

// The settings stages of a buttonhole record body: one fabric-dependent record
// (fabric, selected indexes), one fabric-independent record of version 1 with a
// needle start of 3 units and its reserved bytes, no extra pair, no sew scale.
Bytes settings(unsigned char fabric = 1, unsigned char independent = 1, unsigned char set = 1)
{
    // The second and third bytes are one-based selections: the fabric-independent record to use
    // and the stitch-data set to use.
    const Bytes dependent{fabric, independent, set, 5, 100, 100, 3, 2, 4, 0x3C};
    const Bytes thread = Bytes{0, 0, 0, 0} + be16(0) + be16(0) + be16(0);
    // The 3 closing the first group is the needle start in units, so its length in micrometres
    // depends on the selected set: 300 at 10 units per millimetre, 150 at 20. The seven bytes that
    // begin with 0x02 are the version-1 tail, which a version 0 record lacks.
    const Bytes fields = Bytes{200, 200, 200, 200, 0, 0, 3} + be16(900) + Bytes{1, 0xFE, 0, 7, 0x22, 0} +
                         Bytes{0x02, 0, 0, 0, 0, 0, 0};
    // The order matters to tests that cut from the end: the last byte is the sew-scale flag, the
    // one before it the extra-pair flag, and the four zeros before those follow the version-1
    // tail.
    return Bytes{1} + dependent + Bytes{1} + thread + fields + Bytes{0, 0, 0, 0} + Bytes{0} + Bytes{0};
}

// One stitch-data set: header at the given units per millimetre, the parts as
// 7-byte records and the chunks with their sizes.
Bytes set(unsigned char units, const std::vector<Bytes>& parts, const std::vector<Bytes>& chunks)
{
    Bytes body = be16(static_cast<unsigned>(parts.size()));
    for (const Bytes& p : parts) body = body + p;
    body = body + be16(static_cast<unsigned>(chunks.size()));
    for (const Bytes& c : chunks) body = body + be32(static_cast<unsigned>(c.size())) + c;
    // The size counts the six unit and reserved bytes plus the body, but not the type, the version
    // or itself. One part and one chunk of two bytes make a body of 2 + 7 + 2 + 4 + 2 = 17 and a
    // size of 23.
    return be16(0) + Bytes{0} + be32(static_cast<unsigned>(body.size() + 6)) + Bytes{units, units, 0, 0, 0, 0} + body;
}

// The flags decide what the last field means. With 0x04 (not repeated) or 0x08 (repeated) it is a
// repetition count; with neither it is the one-based number of the part that this one follows. The
// start is a signed byte of units, so 0xFD is -3.
Bytes partBytes(unsigned number, unsigned char start, unsigned char flags, unsigned value)
{
    return be16(number) + Bytes{start, 0x11, flags} + be16(value);
}

class Qor3ButtonHole : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test works on a library that
    // did not start.
    void SetUp() override { ASSERT_EQ(InitializeSDLibrary(), 0); }
    void TearDown() override { TearDownSDLibrary(); }

    // Any class other than the four-part one gets a six-part pattern. The caller owns the result.
    static std::unique_ptr<ifcSDButtonHolePatternCreate> make(std::uint16_t classId)
    {
        if (classId == SD_TYPE_BUTTONHOLE4) return std::unique_ptr<ifcSDButtonHolePatternCreate>(ifcSDButtonHole4PatternFactory::Instance()->Create());
        return std::unique_ptr<ifcSDButtonHolePatternCreate>(ifcSDButtonHole6PatternFactory::Instance()->Create());
    }
    // The record body read by the class's parser; null when the read fails.
    static std::unique_ptr<ifcSDPattern> read(const Bytes& body, std::uint16_t classId = SD_TYPE_BUTTONHOLE4,
                                              std::uint8_t version = 1)
    {
        // The body must come without its seven-byte frame, because class and version are handed
        // over as arguments instead.
        MemoryFile file(body);
        std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(classId));
        SDF_QOR3Parser::PatternList list;
        const bool ok = parser && parser->Deserialize(&file, version, list);
        EXPECT_LE(list.size(), 1u);
        // Ownership is taken before the result is looked at, so a pattern left in the list by a
        // failed read is still freed.
        std::unique_ptr<ifcSDPattern> first(list.empty() ? nullptr : list.front());
        return ok ? std::move(first) : nullptr;
    }
    // The whole record as the class writes it, or nothing when the save fails.
    static bool write(ifcSDPattern* pattern, Bytes& out)
    {
        // The pattern's own type picks the parser, so callers cannot pair a pattern with the wrong
        // class.
        std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(pattern->GetStaticParameters().sdType));
        MemoryFile file;
        const bool ok = parser && parser->Serialize(&file, pattern);
        out = file.bytes();
        return ok;
    }
};
} // namespace

TEST_F(Qor3ButtonHole, FourAndSixPartButtonholesRoundTripWithPartsAndChunks)
{
    for (std::uint16_t classId : {SD_TYPE_BUTTONHOLE4, SD_TYPE_BUTTONHOLE6}) {
        auto p = make(classId);
        SD_SETTING s = p->GetSettings();
        // 300 micrometres is three whole units at the 100-micrometre resolution of the chunks
        // added below, so the value comes back without rounding.
        s.needleStartPos = 300;
        s.density = 7;
        p->SetSettings(s);
        p->SetUserSettings(s);
        // 12700 micrometres is 127 units of 100, the largest value a signed byte holds.
        // Stitch-data number 300 has no chunk here, which neither the save nor the read objects
        // to.
        const std::vector<SD_PART_DATA> parts = {
            part(1, -300, 2, 1, -1, 0x21, 1, 0), // not repeated
            part(2, 1200, 5, 0, -1, 0x04, 0, 1), // repeated five times
            part(1, 0, 2, 0, 1, 0x80),           // follows part 1 and is sewn twice with it
            part(300, 12700, 0, 1, -1),          // a number above 255, the widest start
            part(2, 0, 0, 0, 3, 0x40),           // follows part 3, which follows part 1
        };
        for (const SD_PART_DATA& d : parts) ASSERT_TRUE(p->AddPartdata(d));
        // The chunks go in as SDC001 but have to come back in the common encoding, because the
        // save converts them.
        ASSERT_TRUE(p->AddPartStitchdata(chunk(1, SD_STITCH_DATA_SDC001, kSdc001)));
        ASSERT_TRUE(p->AddPartStitchdata(chunk(2, SD_STITCH_DATA_SDC001, kSdc001)));

        Bytes bytes;
        ASSERT_TRUE(write(p.get(), bytes)) << classId;
        ASSERT_GE(bytes.size(), 7u);
        EXPECT_EQ(bytes[0] << 8 | bytes[1], classId);
        EXPECT_EQ(bytes[2], 1); // current version
        // Skips the frame: two bytes of class, one of version and four of size.
        std::unique_ptr<ifcSDPattern> back = read(Bytes(bytes.begin() + 7, bytes.end()), classId);
        ASSERT_NE(back, nullptr) << classId;
        EXPECT_EQ(back->GetStaticParameters().sdType, classId);
        EXPECT_EQ(back->GetSettings().needleStartPos, 300);
        EXPECT_EQ(back->GetSettings().density, 7);

        ifcSDPartPattern* readParts = back->GetPartPatternIfc();
        ASSERT_NE(readParts, nullptr);
        const std::list<SD_PART_DATA> got = readParts->GetPartdata();
        ASSERT_EQ(got.size(), parts.size());
        std::size_t i = 0;
        for (const SD_PART_DATA& d : got) {
            // The index moves on here, so the failure message below gives the one-based part
            // number.
            SD_PART_DATA expected = parts[i++];
            // a part that follows another one keeps no flag of its own, and
            // takes the repetitions of the part it is sewn with
            if (expected.associatedPart != -1) {
                expected.notRepeatable = 0;
                // Both followers lead to part 1, which has 2 repetitions. The last part goes in
                // with 0 and comes back with 2, by way of part 3.
                expected.numberOfRepetitions = 2;
            }
            EXPECT_EQ(d, expected) << "part " << i;
        }

        SD_STITCH_DATA in = MakeStitchData(SD_STITCH_DATA_SDC001, kSdc001);
        std::unique_ptr<unsigned char[]> own(in.data);
        SD_STITCH_DATA common;
        // The expected bytes come from the library's own converter, so this test shows that the
        // save converts, not that the conversion itself is right.
        ASSERT_TRUE(SDC_ChunkConverter().copySDC001ToCommon(in, common));
        std::unique_ptr<unsigned char[]> converted(common.data);
        const std::list<SD_PART_STITCH_DATA> chunks = readParts->GetPartStitchdata();
        ASSERT_EQ(chunks.size(), 2u);
        unsigned number = 1;
        for (const SD_PART_STITCH_DATA& c : chunks) {
            // A stored chunk carries only its size and bytes, so the numbers are given again by
            // position, starting at 1.
            EXPECT_EQ(c.stitchDataNumber, number++);
            EXPECT_EQ(c.stitchData.containerType, static_cast<unsigned>(SD_STITCH_DATA_COMMON));
            EXPECT_EQ(c.stitchData.resolutionX, 100);
            // The sizes must agree before the bytes are compared, and a mismatch ends the test
            // here.
            ASSERT_EQ(c.stitchData.size, common.size);
            EXPECT_EQ(Bytes(c.stitchData.data, c.stitchData.data + c.stitchData.size),
                      Bytes(common.data, common.data + common.size));
        }
    }
}

TEST_F(Qor3ButtonHole, WrittenSetHoldsHeaderPartsAndChunks)
{
    auto p = make(SD_TYPE_BUTTONHOLE4);
    ASSERT_TRUE(p->AddPartdata(part(2, -300, 3, 0, -1, 0x21, 1, 1)));
    ASSERT_TRUE(p->AddPartStitchdata(chunk(1, SD_STITCH_DATA_COMMON, kCommon)));
    Bytes bytes;
    ASSERT_TRUE(write(p.get(), bytes));
    // The set size is 25: 6 unit and reserved bytes, 2 for the part count, 7 for the part, 2 for
    // the chunk count, 4 for the chunk size and 4 data bytes. In the flags, 0x0B is the two scale
    // bits (0x01 and 0x02) plus 0x08 for repeated.
    const Bytes expected = Bytes{1} +                                // one set
                           be16(0) + Bytes{0} + be32(6 + 2 + 7 + 2 + 4 + 4) + // common chunks, set size
                           Bytes{10, 10, 0, 0, 0, 0} +               // 10 units per millimetre, z, reserved
                           be16(1) +                                 // one part:
                           be16(2) + Bytes{0xFD, 0x21, 0x0B} + be16(3) + // number, -3 units, place, both scales off and repeated, 3 times
                           be16(1) + be32(4) + kCommon;              // one chunk of four bytes
    // Keeps the subtraction from the end inside the buffer. Only the tail is compared, since the
    // settings stages in front of it are not under test here.
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(expected.size()), bytes.end()), expected);
    // the record size counts everything after the frame
    EXPECT_EQ(be32(static_cast<unsigned>(bytes.size() - 7)), Bytes(bytes.begin() + 3, bytes.begin() + 7));
}

TEST_F(Qor3ButtonHole, SaveRefusesWhatTheRecordCannotCarry)
{
    // The limits are tested just outside the range: at 100 micrometres per unit, 12800 is 128
    // units and -12900 is -129, while a signed byte runs from -128 to 127. Those rows carry a
    // valid chunk, so the missing chunk of the first row cannot be what refuses them.
    const struct {
        const char* what;
        std::vector<SD_PART_DATA> parts;
        std::vector<SD_PART_STITCH_DATA> chunks;
    } cases[] = {
        {"no part chunk", {part(1, 0, 1, 0, -1)}, {}},
        {"start beyond a signed byte of units", {part(1, 12800, 1, 0, -1)}, {chunk(1, SD_STITCH_DATA_COMMON, kCommon)}},
        {"start below a signed byte of units", {part(1, -12900, 1, 0, -1)}, {chunk(1, SD_STITCH_DATA_COMMON, kCommon)}},
        {"associated part below -1", {part(1, 0, 0, 0, -2)}, {chunk(1, SD_STITCH_DATA_COMMON, kCommon)}},
        {"stitch-data number beyond 16 bits", {part(70000, 0, 1, 0, -1)}, {chunk(1, SD_STITCH_DATA_COMMON, kCommon)}},
        {"repetitions beyond 16 bits", {part(1, 0, 70000, 0, -1)}, {chunk(1, SD_STITCH_DATA_COMMON, kCommon)}},
        {"SDC001 chunk that does not convert", {}, {chunk(1, SD_STITCH_DATA_SDC001, {})}},
        {"chunks of two resolutions", {}, {chunk(1, SD_STITCH_DATA_COMMON, kCommon), chunk(2, SD_STITCH_DATA_COMMON, kCommon, 50)}},
        {"chunks of two encodings", {}, {chunk(1, SD_STITCH_DATA_COMMON, kCommon), chunk(2, SD_STITCH_DATA_DESIGN, kCommon)}},
    };
    for (const auto& c : cases) {
        auto p = make(SD_TYPE_BUTTONHOLE6);
        // The pattern itself accepts these values; the refusal has to come from the save.
        for (const SD_PART_DATA& d : c.parts) ASSERT_TRUE(p->AddPartdata(d));
        for (const SD_PART_STITCH_DATA& d : c.chunks) ASSERT_TRUE(p->AddPartStitchdata(d));
        Bytes bytes;
        EXPECT_FALSE(write(p.get(), bytes)) << c.what;
    }
}

TEST_F(Qor3ButtonHole, ReadTakesTheSelectedSetOnly)
{
    // The two sets differ in units, part count and chunk count, so each expected number shows
    // which set was read. In the second, a start of 0xFD is -3 units of 50 micrometres, hence
    // -150, and its empty chunk still counts as a chunk.
    const Bytes first = set(10, {partBytes(1, 0x01, 0x04, 2)}, {Bytes{1, 2}});
    const Bytes second = set(20, {partBytes(1, 0xFD, 0x08, 4), partBytes(2, 0x02, 0x00, 1)}, {Bytes{9, 9, 9}, Bytes{}});
    const struct {
        const char* what;
        Bytes body;
        std::size_t parts;
        std::size_t chunks;
        int needleStart;
        int firstStart;
    } cases[] = {
        {"second set selected", settings(1, 1, 2) + Bytes{2} + first + second, 2, 2, 150, -150},
        {"first set selected", settings(1, 1, 1) + Bytes{2} + first + second, 1, 1, 300, 100},
        {"no record for fabric 1", settings(2, 1, 1) + Bytes{2} + first + second, 0, 0, 0, 0},
        {"no set at all", settings() + Bytes{0}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ifcSDPattern> p = read(c.body);
        // A record without a matching fabric or without any set is still valid: it gives a pattern
        // that has no parts or chunks.
        ASSERT_NE(p, nullptr) << c.what;
        EXPECT_EQ(p->GetStaticParameters().sdType, SD_TYPE_BUTTONHOLE4);
        const std::list<SD_PART_DATA> parts = p->GetPartPatternIfc()->GetPartdata();
        const std::list<SD_PART_STITCH_DATA> chunks = p->GetPartPatternIfc()->GetPartStitchdata();
        EXPECT_EQ(parts.size(), c.parts) << c.what;
        EXPECT_EQ(chunks.size(), c.chunks) << c.what;
        // The checks below use front(), which must not be called on an empty list.
        if (c.parts == 0) continue;
        EXPECT_EQ(p->GetSettings().needleStartPos, c.needleStart) << c.what;
        EXPECT_EQ(parts.front().startPositionX, c.firstStart) << c.what;
        // The chunk count tells the sets apart: two chunks mean the set with 20 units per
        // millimetre, so 50 micrometres per unit, and one chunk means 100.
        EXPECT_EQ(chunks.front().stitchData.resolutionX, 1000 / (c.chunks == 2 ? 20 : 10));
    }
}

TEST_F(Qor3ButtonHole, BadRecordsFailWithoutReadingPastThem)
{
    const Bytes good = settings() + Bytes{1} + set(10, {partBytes(1, 0, 0x04, 1)}, {Bytes{1, 2, 3, 4}});
    // every cut of a good record fails
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(read(Bytes(good.begin(), good.begin() + static_cast<long>(n))), nullptr) << n;
    // Shows that the uncut record is readable, so the failures above come from the missing bytes
    // alone.
    ASSERT_NE(read(good), nullptr);

    const Bytes stages = settings();
    // Ends just before the set size, so each case below can supply a size that disagrees with what
    // follows it.
    const Bytes header = stages + Bytes{1} + be16(0) + Bytes{0};
    const Bytes units{10, 10, 0, 0, 0, 0};
    // The size cases cover different limits. A size of 1000 runs past the file; a chunk of 100
    // bytes sits in a set that has room for 2; a count of 0xFFFFFFFF would wrap if added to a
    // position in 32 bits; and a size of 8 ends right after the part count, leaving the part
    // outside the set.
    const struct {
        const char* what;
        Bytes body;
    } cases[] = {
        {"both repetition bits", settings() + Bytes{1} + set(10, {partBytes(1, 0, 0x0C, 1)}, {Bytes{1}})},
        {"extra pair flag 2", Bytes(stages.begin(), stages.end() - 2) + Bytes{2, 0, 0}},
        {"sew-scale flag 2", Bytes(stages.begin(), stages.end() - 1) + Bytes{2, 0}},
        {"container type 2", settings() + Bytes{1} + be16(2) + Bytes{0} + be32(8) + units + be16(0)},
        {"set size below 7", settings() + Bytes{1} + be16(0) + Bytes{0} + be32(6) + units},
        {"X units of 0", settings() + Bytes{1} + be16(0) + Bytes{0} + be32(10) + Bytes{0, 10, 0, 0, 0, 0} + be16(0) + be16(0)},
        {"set larger than the file", header + be32(1000) + units + be16(0) + be16(0)},
        {"chunk larger than its set", header + be32(6 + 2 + 2 + 4 + 2) + units + be16(0) + be16(1) + be32(100) + Bytes{1, 2}},
        {"chunk of 4 GB", header + be32(6 + 2 + 2 + 4) + units + be16(0) + be16(1) + be32(0xFFFFFFFF)},
        {"parts past the set's end", header + be32(6 + 2) + units + be16(1) + partBytes(1, 0, 0x04, 1) + be16(0)},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.body), nullptr) << c.what;
}

TEST_F(Qor3ButtonHole, VersionZeroRecordsAndUnitsOfThePattern)
{
    // without the version-1 tail of the fabric-independent record
    Bytes body = settings();
    // Removes the seven tail bytes by counting back over the two flags and the four zeros behind
    // the tail. A change to the end of settings() has to be matched here.
    body.erase(body.end() - 2 - 4 - 7, body.end() - 2 - 4);
    body = body + Bytes{1} + set(10, {partBytes(1, 0x02, 0x08, 1)}, {Bytes{5}});
    std::unique_ptr<ifcSDPattern> p = read(body, SD_TYPE_BUTTONHOLE6, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetStaticParameters().sdType, SD_TYPE_BUTTONHOLE6);
    EXPECT_EQ(p->GetPartPatternIfc()->GetPartdata().front().startPositionX, 200);

    SDF_QOR3ParserC008 parser;
    // 10 units per millimetre make 100 micrometres per unit. Without chunks, or without a pattern,
    // the answer is 1.
    EXPECT_EQ(parser.getUmPerXUnit(p.get()), 100);
    auto empty = make(SD_TYPE_BUTTONHOLE4);
    EXPECT_EQ(parser.getUmPerXUnit(empty.get()), 1);
    EXPECT_EQ(parser.getUmPerXUnit(nullptr), 1);
}

TEST_F(Qor3ButtonHole, PartsThatFollowAnotherTakeItsRepetitions)
{
    // Covers a direct link, a chain, a link to part 9 of only six, and a loop between parts 5 and
    // 6 that the reader has to leave instead of following it forever.
    const std::vector<Bytes> parts = {
        partBytes(1, 0, 0x08, 4), // sewn four times
        partBytes(1, 0, 0x00, 1), // follows part 1
        partBytes(1, 0, 0x00, 2), // follows part 2, which follows part 1
        partBytes(1, 0, 0x00, 9), // follows a part there is not
        partBytes(1, 0, 0x00, 6), // these two follow each other
        partBytes(1, 0, 0x00, 5),
    };
    std::unique_ptr<ifcSDPattern> p = read(settings() + Bytes{1} + set(10, parts, {Bytes{1}}));
    ASSERT_NE(p, nullptr);
    std::vector<unsigned> repetitions;
    std::vector<int> associated;
    for (const SD_PART_DATA& d : p->GetPartPatternIfc()->GetPartdata()) {
        repetitions.push_back(d.numberOfRepetitions);
        associated.push_back(d.associatedPart);
    }
    // The 4 of part 1 passes down the chain. Parts whose links never reach a part with its own
    // count get 0, and their stored last field is not taken for a count.
    EXPECT_EQ(repetitions, (std::vector<unsigned>{4, 4, 4, 0, 0, 0}));
    // The links are kept as stored, even the one to the part that does not exist.
    EXPECT_EQ(associated, (std::vector<int>{-1, 1, 2, 9, 6, 5}));
}
