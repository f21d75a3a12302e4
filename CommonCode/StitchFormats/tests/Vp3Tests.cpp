/*
 * Checks the VP3 reader and writer with two kinds of input. Designs built in memory go through
 * Write and come back through ReadList or ReadOne; files put together field by field carry faults,
 * other versions and nested records. The hand-built ones nest: MakeFile writes header and root,
 * then runs a Children function that calls PutDesign, PutSequence or the lettering helpers, down
 * to PutBlock. Stitches count tenths of a millimetre with y down, file offsets micrometres with y
 * up. Further tests cover thread records, the adjustments around reading and writing, and the
 * general load and save calls.
 */
#include "Fundamentals/FileSystem.h"
#include "StitchList/DecorationThreads.h"
#include "StitchFormats/LoadSave.h"
#include "StitchFormats/Vp3/Vp3Adjustments.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include "Platform/Foundation/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using namespace QorSoftware;
using namespace QorSoftware::Vp3Lib;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Red is the low byte of rgb: 0x0000FF is red and 0x00FF00 green. Name and maker are the same for
// each thread made here, so threads are told apart by colour and code.
ColourData Thread(std::uint32_t rgb, const char* code = "1000")
{
    ColourData c;
    c.colours[0] = rgb;
    std::strncpy(c.code, code, sizeof c.code - 1);
    std::strncpy(c.name, "Name", sizeof c.name - 1);
    std::strncpy(c.manufacturer, "Maker", sizeof c.manufacturer - 1);
    return c;
}

// Command 0 is a stitch, 1 a jump, 2 a colour change, 3 a stop and 4 a trim. Positions are
// absolute, not steps from the stitch before.
CAbsStitch S(int x, int y, std::uint8_t command = 0)
{
    CAbsStitch s;
    s.position = PointI{x, y};
    s.command = command;
    return s;
}

// Two colour blocks with short and long movements, a jump, a trim and a stop.
CSimpleDesign SampleDesign(int dx = 0, bool withJump = true)
{
    // dx shifts each x, so two designs in one file can be told apart. Without the jump the design
    // survives a write and a read unchanged, because the jump is the one entry here that the file
    // does not store.
    CSimpleDesign d;
    d.AddColourStitch(Thread(0x0000FF), PointI{10 + dx, 20}, false);
    d.AddStitch(S(10 + dx, 20));
    d.AddStitch(S(40 + dx, 25));
    d.AddStitch(S(500 + dx, -300)); // long form
    d.AddStitch(S(500 + dx, -300, 4)); // trims and stops stay where the needle is
    if (withJump)
        d.AddStitch(S(600 + dx, -250, 1));
    // Measured from the trim at (500, -300) this is a step of 110, 60, still short enough for one
    // byte an axis when the jump is left out.
    d.AddStitch(S(610 + dx, -240));
    d.AddStitch(S(610 + dx, -240, 3));
    d.AddColourStitch(Thread(0x00FF00, "2000"), PointI{610 + dx, -240}, false);
    d.AddStitch(S(615 + dx, -200));
    d.AddStitch(S(300 + dx, 100));
    d.SetDesignNotes(L"Rose");
    return d;
}

// Colour changes are part of the list: in a design that begins with AddColourStitch, index 0 is
// the colour change and index 1 the first stitch.
std::vector<CAbsStitch> StitchesOf(const IDesign& d)
{
    std::vector<CAbsStitch> out;
    ReadAllStitches(d, out);
    return out;
}

// An empty version leaves the choice to the writer. The status is checked with EXPECT because
// ASSERT cannot be used in a function that returns a value; after a failure the test goes on with
// whatever bytes there are.
Bytes Write(const DesignList& designs, std::optional<Vp3Version> version = {}, std::vector<HoopSide> sides = {})
{
    CVP3ReadWrite w;
    w.m_version = version;
    w.m_hoopSides = std::move(sides);
    Bytes out;
    EXPECT_EQ(w.WriteToBytes(CDesignHolder(designs), out, PointI{0, 0}, true), Vp3Ok);
    return out;
}

// A caller that passes its own reader can afterwards look at the version and hoop sides the read
// left in it; otherwise a local reader serves and is dropped.
unsigned ReadList(const Bytes& bytes, DesignList& designs, CVP3ReadWrite* reader = nullptr)
{
    CVP3ReadWrite local;
    CVP3ReadWrite& r = reader ? *reader : local;
    return r.ReadFromMemory(CDesignHolder(designs), bytes.data(), bytes.size(), PointI{0, 0}, true);
}

// Gathers the whole file into one design, where ReadList makes separate ones. The cast selects the
// holder of a single writable design.
unsigned ReadOne(const Bytes& bytes, CSimpleDesign& design)
{
    CVP3ReadWrite r;
    return r.ReadFromMemory(CDesignHolder(static_cast<IDesign&>(design)), bytes.data(), bytes.size(), PointI{0, 0},
                            true);
}

// ---- hand-built files ----

struct BlockSpec {
    // Two short moves: 10 steps along x, then 10 along y.
    Bytes stitchBytes = {10, 0, 0, 10};
    // When empty, PutBlock stores the true size; a value makes the record claim a size it does not
    // have.
    std::optional<std::uint32_t> sizeField; // the Stitch data size as stored
    // A resolution of 10 means 0.1 mm a step. The negative y resolution turns the engine's
    // downward y into the file's upward one.
    std::int8_t resX = 10, resY = -10;
    std::uint8_t colourCount = 1;
    // In micrometres, so 1000 is 10 engine units.
    int offsetX = 0, offsetY = 0;
    std::uint8_t containerVersion = 0;
};

void PutBlock(ByteWriter& out, const BlockSpec& b)
{
    CWriteClassInfoBlock block(out, {5, 0, 0, 0});
    out.PutBE(std::int32_t(b.offsetX));
    out.PutBE(std::int32_t(b.offsetY));
    out.Put8(b.colourCount);
    out.Put8(0);
    for (int i = 0; i < b.colourCount; ++i) {
        // A colour takes six bytes: red, green, blue, a resolution byte and a two-byte length. As
        // many are written as colourCount says, so a count of eleven is refused for the count
        // itself and not for missing bytes.
        out.Put8(1), out.Put8(2), out.Put8(3), out.Put8(0), out.PutBE(std::uint16_t(0));
    }
    // The material and weight codes, followed by three empty strings, each no more than its
    // two-byte length.
    out.Put8(5), out.Put8(40);
    for (int i = 0; i < 3; ++i)
        out.PutBE(std::uint16_t(0));
    out.PutBE(std::int32_t(0)), out.PutBE(std::int32_t(0)); // end offset
    out.PutBE(std::uint16_t(1));
    out.Put8(b.containerVersion);
    // The size covers the three resolution bytes as well as the moves, so four bytes of moves give
    // 7. A stored size below 3 therefore cannot be right.
    out.PutBE(b.sizeField.value_or(std::uint32_t(b.stitchBytes.size() + 3)));
    out.PutBE(b.resX), out.PutBE(b.resY), out.PutBE(std::int8_t(0));
    out.Put(b.stitchBytes.data(), b.stitchBytes.size());
    out.Put8(0);
}

using Children = std::function<void(ByteWriter&)>;

// count is written as given and is not compared with what children puts out, so the caller keeps
// the two in step. bits must match the value MakeFile stores in the root, or the matrix is read at
// the wrong scale.
void PutDesign(ByteWriter& out, const CDesignPlacement& p, std::uint8_t bits, int count, const Children& children)
{
    CWriteClassInfoBlock block(out, {3, 0, 0, 0});
    p.Write(out, bits);
    out.Put8(0);
    PutWide(out, L"test");
    out.PutBE(std::uint16_t(count));
    children(out);
}

// The matrix is written with 12 fraction bits whatever the file says, so a sequence belongs only
// in a file made with the default bits.
void PutSequence(ByteWriter& out, const CDesignPlacement& p, int count, const Children& children)
{
    CWriteClassInfoBlock block(out, {4, 0, 0, 0});
    p.Write(out, 12);
    out.PutBE(std::uint16_t(count));
    children(out);
}

Bytes MakeFile(int count, const Children& children, std::uint8_t bits = 12, const char* mark = "%qor%")
{
    ByteWriter out;
    // Copied by length and not as a C string, since a mark may contain a zero byte.
    out.Put(mark, 5);
    out.Put8(0);
    PutWide(out, L"p");
    {
        // The children must be written while this record is open, because its length has to cover
        // them. The braces close it before the bytes are taken.
        CWriteClassInfoBlock root(out, {2, 0, 0, 0});
        PutWide(out, L"");
        for (int i = 0; i < 4; ++i)
            out.PutBE(std::int32_t(0));
        out.PutBE(std::uint32_t(0));
        out.PutBE(std::uint16_t(0));
        // The number of fraction bits in the file's fixed-point matrices: with 12, the value 1.0
        // is stored as 4096.
        out.Put8(bits);
        out.PutBE(std::uint16_t(count));
        children(out);
    }
    return out.Bytes();
}

// The smallest file here that holds stitches: one design with one block. With a default BlockSpec
// it reads as Vp3Ok, so another result comes from the field a test has changed.
Bytes OneBlockFile(const BlockSpec& b, const char* mark = "%qor%")
{
    return MakeFile(
        1, [&](ByteWriter& o) { PutDesign(o, {}, 12, 1, [&](ByteWriter& d) { PutBlock(d, b); }); }, 12, mark);
}

} // namespace

// Two designs on different hoop sides are written, read, compared stitch by stitch and written
// again. Version and hoop sides go back to Write from the reader, because the reader holds them
// and the design list does not.
TEST(Vp3File, RoundTripKeepsStitchesThreadsAndHoopSidesAndWritesTheSameBytesAgain)
{
    DesignList designs{std::make_shared<CSimpleDesign>(SampleDesign()),
                       std::make_shared<CSimpleDesign>(SampleDesign(2000))};
    const Bytes first = Write(designs, Vp3Version::V1, {0, 1});

    CVP3ReadWrite reader;
    DesignList back;
    ASSERT_EQ(ReadList(first, back, &reader), Vp3Ok);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(reader.m_hoopSides, (std::vector<HoopSide>{0, 1}));
    ASSERT_TRUE(reader.m_version.has_value());
    EXPECT_EQ(*reader.m_version, Vp3Version::V1);

    for (std::size_t k = 0; k < 2; ++k) {
        // The jump is not stored: the needle moves straight to the stitch after it.
        std::vector<CAbsStitch> expected;
        for (const CAbsStitch& s : StitchesOf(*designs[k]))
            if (s.command != 1)
                expected.push_back(s);
        const auto got = StitchesOf(*back[k]);
        ASSERT_EQ(got.size(), expected.size()) << k;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].position, expected[i].position) << k << ":" << i;
            EXPECT_EQ(got[i].command, expected[i].command) << k << ":" << i;
        }
        ASSERT_EQ(back[k]->GetColourCount(), 2u);
        EXPECT_EQ(back[k]->GetColour(1).colours[0], 0x00FF00u);
        EXPECT_STREQ(back[k]->GetColour(1).code, "2000");
        EXPECT_EQ(back[k]->GetDesignNotes(), L"Rose");
    }

    const Bytes second = Write(back, reader.m_version, reader.m_hoopSides);
    // The jump is gone from the stitch count; from here on every write is the same.
    DesignList again;
    ASSERT_EQ(ReadList(second, again), Vp3Ok);
    EXPECT_EQ(Write(again, reader.m_version, reader.m_hoopSides), second);
    // Without jumps the first write is already the fixed point.
    DesignList plain{std::make_shared<CSimpleDesign>(SampleDesign(0, false))};
    const Bytes p1 = Write(plain);
    // This read replaces the two designs already in the list; if they stayed, the write after it
    // could not equal p1.
    ASSERT_EQ(ReadList(p1, again), Vp3Ok);
    EXPECT_EQ(Write(again), p1);
}

TEST(Vp3File, HeaderAndProducerBytes)
{
    CSimpleDesign d = SampleDesign();
    CVP3ReadWrite w;
    void* data = nullptr;
    unsigned long size = 0;
    ASSERT_EQ(w.WriteToMemory(CDesignHolder(static_cast<const IDesign&>(d)), data, size, PointI{0, 0}, true), Vp3Ok);
    const auto* b = static_cast<const std::uint8_t*>(data);
    ASSERT_GT(size, 56u);
    // "%qor%", reserved 0, producer byte count 48, then "Produced by Qor Group AB" in UTF-16BE.
    EXPECT_EQ(std::memcmp(b, "%qor%\0\x00\x30\x00P\x00r", 12), 0);
    // Then the root: class id 2, version 0, and a length that runs to the end of the file.
    EXPECT_EQ(b[56], 0x00);
    EXPECT_EQ(b[57], 0x02);
    EXPECT_EQ(b[58], 0x00);
    const std::uint32_t length = (b[59] << 24) | (b[60] << 16) | (b[61] << 8) | b[62];
    // The length counts only what follows it: 56 bytes of header and 7 of record head, two for the
    // id, one for the version and four for the length itself, make 63.
    EXPECT_EQ(length, size - 63);
    // The caller owns the buffer and releases it with free.
    std::free(data);
}

// Moves of up to 127 either way take one signed byte an axis. 0x80 is the escape byte, so -128
// needs the long form just as 128 does: 0x80 0x01, two big-endian 16-bit values, then 0x80 0x02. A
// trim is 0x80 0x03 and a stop 0x80 0x00. The bytes keep the engine's sign of y, so -127 is 0x81.
TEST(Vp3File, EncodesShortAndLongMovementsAndCommands)
{
    struct Case {
        std::vector<CAbsStitch> stitches;
        Bytes expected;
    };
    // Jumps add no bytes of their own: after jumps to (5, 5) and (9, 9), the stitch at (12, 3) is
    // one move from the start, 0x0C 0x03.
    const Case cases[] = {
        {{S(127, -127)}, {0x7F, 0x81}},
        {{S(128, 0)}, {0x80, 0x01, 0x00, 0x80, 0x00, 0x00, 0x80, 0x02}},
        {{S(-128, 0)}, {0x80, 0x01, 0xFF, 0x80, 0x00, 0x00, 0x80, 0x02}},
        // A trim after a jump first moves to the jump's target.
        {{S(5, 5, 1), S(5, 5, 4)}, {0x05, 0x05, 0x80, 0x03}},
        {{S(5, 5, 1), S(9, 9, 1), S(12, 3)}, {0x0C, 0x03}},
        {{S(0, 0, 3)}, {0x80, 0x00}},
    };
    for (const Case& c : cases) {
        CSimpleDesign d;
        // The colour stitch adds no bytes either; it sets the point from which the first move is
        // measured.
        d.AddColourStitch(Thread(0), PointI{0, 0}, false);
        for (const CAbsStitch& s : c.stitches)
            d.AddStitch(s);
        CPatternStitch block(nullptr);
        auto reader = d.GetStitchReader();
        reader->First();
        ASSERT_TRUE(block.Load(d, *reader, d.GetDesignRectangle()));
        EXPECT_EQ(block.m_bytes, c.expected);
    }
}

// Each case changes one byte of a good file. The target already holds a design shifted by 7, so a
// read that cleared or filled it before checking the header would show in the stitch count or in
// the first position, (10 + 7, 20).
TEST(Vp3File, BadHeadersReadAsCriticalAndLeaveTheTargetUntouched)
{
    const Bytes good = Write({std::make_shared<CSimpleDesign>(SampleDesign())});
    struct Case {
        std::size_t at;
        std::uint8_t value;
        unsigned expected;
    };
    // Six bytes of mark and reserved byte, two of length and 48 of producer text put the root at
    // 56. The low byte of its class id is then at 57 and its version at 58.
    const std::size_t rootAt = 6 + 2 + 48;
    const Case cases[] = {
        {0, '#', Vp3NotVp3},
        {5, 1, Vp3StructureError},
        {rootAt + 1, 3, Vp3StructureError}, // the first record is a design, not a root
        {rootAt + 2, 1, Vp3StructureError}, // a root of version 1
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        bad[c.at] = c.value;
        CSimpleDesign target = SampleDesign(7);
        EXPECT_EQ(ReadOne(bad, target), c.expected) << c.at;
        EXPECT_EQ(target.GetStitchCount(), SampleDesign().GetStitchCount());
        EXPECT_EQ(StitchesOf(target)[0].position, (PointI{17, 20}));
    }
}

// Position and command of each stitch, for comparing whole designs.
std::vector<std::tuple<int, int, int>> Sewn(const IDesign& d)
{
    std::vector<std::tuple<int, int, int>> out;
    for (const CAbsStitch& s : StitchesOf(d))
        out.emplace_back(s.position.x, s.position.y, s.command);
    return out;
}

// Only the outer two percent signs of the mark are fixed; the three bytes between them may hold a
// zero or further percent signs. An accepted mark must give exactly the stitches read behind ours.
TEST(Vp3File, AnyProducersMarkReadsAndTheStructureBehindItDecides)
{
    CSimpleDesign ours;
    ASSERT_EQ(ReadOne(OneBlockFile({}), ours), Vp3Ok);
    const auto expected = Sewn(ours);
    ASSERT_FALSE(expected.empty());
    struct Case {
        const char* mark;
        unsigned status;
    };
    const Case cases[] = {{"%vsm%", Vp3Ok},     {"%abc%", Vp3Ok},    {"%\x01\x00\xFF%", Vp3Ok},
                          {"%%%%%", Vp3Ok},     {"#vsm%", Vp3NotVp3}, {"%vsm#", Vp3NotVp3},
                          {"vsm%%", Vp3NotVp3}, {"%vsm ", Vp3NotVp3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        CSimpleDesign other;
        EXPECT_EQ(ReadOne(OneBlockFile({}, c.mark), other), c.status);
        if (c.status == Vp3Ok) {
            EXPECT_EQ(Sewn(other), expected);
        }
    }
    // Behind another mark the structure is checked as behind ours.
    Bytes bad = OneBlockFile({}, "%vsm%");
    bad[5] = 1; // the reserved byte
    CSimpleDesign target;
    EXPECT_EQ(ReadOne(bad, target), Vp3StructureError);
    bad = OneBlockFile({}, "%vsm%");
    // Twelve bytes are six of mark and reserved byte, four of producer string and the root's
    // two-byte class id, with no version or length after it.
    bad.resize(12);
    EXPECT_EQ(ReadOne(bad, target), Vp3StructureError);
}

// The log is captured to tell a version that is read silently from one that is refused with a
// message. Versions 0 and 1 must give the same stitches as the baseline read first.
TEST(Vp3File, StitchContainersOfVersionOneReadAsVersionZeroAndLaterOnesAreRefused)
{
    std::vector<std::string> said;
    QorPlatform::Foundation::SetLogSinkForTesting([&](const std::string& m) { said.push_back(m); });
    CSimpleDesign zero;
    ASSERT_EQ(ReadOne(OneBlockFile({}), zero), Vp3Ok);
    for (const int version : {0, 1, 2, 255}) {
        SCOPED_TRACE(version);
        // Drops what the previous version logged, so the count checked below belongs to this read
        // alone.
        said.clear();
        BlockSpec block;
        block.containerVersion = std::uint8_t(version);
        CSimpleDesign target;
        const unsigned status = ReadOne(OneBlockFile(block), target);
        if (version <= 1) {
            EXPECT_EQ(status, Vp3Ok);
            EXPECT_EQ(Sewn(target), Sewn(zero));
            EXPECT_TRUE(said.empty());
        } else {
            // The only block is refused, so the design is empty and not kept.
            EXPECT_EQ(status, Vp3StructureError);
            EXPECT_EQ(target.GetStitchCount(), 0u);
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0], "VP3: a colour block's stitch data of container version " + std::to_string(version) +
                                   " is not read\n");
        }
    }
    QorPlatform::Foundation::SetLogSinkForTesting({});
}

// An unknown record is stepped over by its stored length, so the design behind it is still found.
// The status then names the unknown class although two designs were read: a result other than
// Vp3Ok does not mean an empty list.
TEST(Vp3File, UnknownAndRefusedChildrenAreSkippedByTheirLength)
{
    const Children design = [](ByteWriter& o) { PutDesign(o, {}, 12, 1, [](ByteWriter& d) { PutBlock(d, {}); }); };
    const Children unknown = [](ByteWriter& o) {
        CWriteClassInfoBlock b(o, {99, 0, 0, 0});
        o.Fill(0xAB, 13);
    };
    DesignList list;
    EXPECT_EQ(ReadList(MakeFile(3, [&](ByteWriter& o) { design(o), unknown(o), design(o); }), list),
              Vp3UnknownClass);
    EXPECT_EQ(list.size(), 2u);

    // A design of version 1 as the only child leaves the root empty.
    const Bytes refused = MakeFile(1, [](ByteWriter& o) {
        // The class is that of a design, but its version is not accepted. The 20 zero bytes only
        // give the record a body to step over.
        CWriteClassInfoBlock b(o, {3, 1, 0, 0});
        o.Fill(0, 20);
    });
    EXPECT_EQ(ReadList(refused, list), Vp3StructureError);
}

// Each case breaks one field of the block. Moves that end too early give Vp3ExtractionFailed; a
// bad size, resolution or colour count costs the whole block, and with it the design.
TEST(Vp3File, StitchDataFaultsNeverReadOutsideTheRecord)
{
    struct Case {
        const char* what;
        BlockSpec block;
        unsigned expected;
    };
    // The last byte starts an escape, but no code follows it.
    BlockSpec trailingEscape;
    trailingEscape.stitchBytes = {10, 0, 0x80};
    // A long move needs four coordinate bytes after 0x80 0x01; here there is one.
    BlockSpec cutLong;
    cutLong.stitchBytes = {0x80, 0x01, 0x00};
    BlockSpec tiny;
    tiny.sizeField = 2;
    BlockSpec beyond;
    beyond.sizeField = 0x7FFFFFF0;
    BlockSpec zeroResolution;
    zeroResolution.resX = 0;
    BlockSpec badColours;
    badColours.colourCount = 11;
    const Case cases[] = {
        {"trailing escape", trailingEscape, Vp3ExtractionFailed},
        {"cut long form", cutLong, Vp3ExtractionFailed},
        {"size below 3", tiny, Vp3StructureError},
        {"size beyond the record", beyond, Vp3StructureError},
        // The only block is unreadable, so the design is empty and not kept.
        {"zero resolution", zeroResolution, Vp3StructureError},
        {"eleven colours", badColours, Vp3StructureError},
    };
    for (const Case& c : cases) {
        CSimpleDesign target;
        EXPECT_EQ(ReadOne(OneBlockFile(c.block), target), c.expected) << c.what;
        // Vp3ExtractionFailed is left out because moves ahead of the fault, such as the 10, 0
        // before the trailing escape, may already be in the design.
        if (Private::IsCriticalError(c.expected) && c.expected != Vp3ExtractionFailed) {
            EXPECT_EQ(target.GetStitchCount(), 0u) << c.what;
        }
    }
}

// No shortened file may read as Vp3Ok, because the root's length runs to the end of the whole file
// and a cut falls short of it. Changed bytes have no expected status, since some of them still
// leave a readable file; for those the test only asks that the read returns.
TEST(Vp3File, EveryCutAndEveryFlippedByteReadsWithoutFault)
{
    const Bytes good = Write({std::make_shared<CSimpleDesign>(SampleDesign())});
    for (std::size_t n = 0; n < good.size(); ++n) {
        // At n = 0 the buffer is empty and its data pointer may be null.
        Bytes cut(good.begin(), good.begin() + n);
        DesignList list;
        EXPECT_NE(ReadList(cut, list), Vp3Ok) << n;
    }
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (std::uint8_t v : {std::uint8_t(0x00), std::uint8_t(0xFF), std::uint8_t(good[i] ^ 0x80)}) {
            Bytes bad = good;
            bad[i] = v;
            DesignList list;
            ReadList(bad, list);
        }
    }
}

// One design lies inside 200 nested sequences. The reader gives up before it gets to the design,
// so nothing is kept and the result is a structure error.
TEST(Vp3File, DeepSequencesAreCapped)
{
    Children nest = [](ByteWriter& o) { PutDesign(o, {}, 12, 1, [](ByteWriter& d) { PutBlock(d, {}); }); };
    // Each layer captures a copy of the function made so far. A reference to nest would make a
    // layer call itself without end.
    for (int i = 0; i < 200; ++i)
        nest = [inner = nest](ByteWriter& o) { PutSequence(o, {}, 1, inner); };
    DesignList list;
    EXPECT_EQ(ReadList(MakeFile(1, nest), list), Vp3StructureError);
}

TEST(Vp3File, MatricesUseTheFilesFractionBitsAndSequencesPlaceTheirChildren)
{
    auto firstStitch = [](const Bytes& file) {
        CSimpleDesign d;
        EXPECT_EQ(ReadOne(file, d), Vp3Ok);
        // Entry 0 is the colour change at the block's offset; entry 1 is the end of the first
        // move, which shows offset and scale together.
        return StitchesOf(d).at(1).position;
    };
    BlockSpec block;
    block.offsetX = 1000; // 10 legacy units right of the centre
    const auto design = [&](std::uint8_t bits, double scale) {
        CDesignPlacement p;
        p.matrix = CMatrix2x2(scale, 0, 0, scale);
        // The returned function outlives this call and its local p, so it captures by value.
        return Children([=](ByteWriter& o) { PutDesign(o, p, bits, 1, [&](ByteWriter& d) { PutBlock(d, block); }); });
    };
    // The reference for the cases below. In the file with 11 bits, 1.0 is stored as 2048; read
    // with a fixed 12 bits it would become 0.5 and the stitch would land at 10.
    const PointI plain = firstStitch(MakeFile(1, design(12, 1.0)));
    EXPECT_EQ(plain, (PointI{20, 0})); // 10 from the offset, 10 steps of 0.1 mm
    // The same identity matrix stored with 11 fraction bits.
    EXPECT_EQ(firstStitch(MakeFile(1, design(11, 1.0), 11)), plain);
    // The matrix scales the block's offset as well as its moves: (10 + 10) * 2 = 40.
    EXPECT_EQ(firstStitch(MakeFile(1, design(12, 2.0))), (PointI{40, 0}));

    // A sequence moved by 100 legacy units and mirrored in x moves and mirrors its design.
    CDesignPlacement seq;
    seq.offsetX = 10000;
    seq.mirrorFlags = 1;
    // The mirror is applied before the sequence's offset is added, giving -20 + 100 = 80; in the
    // other order the result would be -120.
    const Bytes file = MakeFile(1, [&](ByteWriter& o) { PutSequence(o, seq, 1, design(12, 1.0)); });
    EXPECT_EQ(firstStitch(file), (PointI{100 - 20, 0}));
}

// The first flag mirrors y and shows in m11, the second mirrors x and shows in m00.
TEST(Vp3File, TransformationMatrix)
{
    const CMatrix2x2 id;
    const CMatrix2x2 mx = CalculateTMatrix(false, true, 0, id);
    EXPECT_EQ(mx.m00, -1.0);
    EXPECT_EQ(mx.m11, 1.0);
    const CMatrix2x2 my = CalculateTMatrix(true, false, 0, id);
    EXPECT_EQ(my.m11, -1.0);
    // At 90 degrees m01 is minus the sine and m10 the sine. The cosine of a rounded right angle is
    // not exactly 0 in floating point, hence the tolerance.
    const CMatrix2x2 r = CalculateTMatrix(false, false, 90, id);
    EXPECT_NEAR(r.m01, -1.0, 1e-9);
    EXPECT_NEAR(r.m10, 1.0, 1e-9);
    EXPECT_NEAR(r.m00, 0.0, 1e-9);
}

// A design without stitches is answered with Vp3UnknownVersion, and the file already at the path
// keeps its content.
TEST(Vp3File, PathWritesLeaveTheOldFileWhenNothingCanBeWritten)
{
    const QorTest::TempFolder folder("vp3");
    const std::string path = folder.file("keep.vp3").string();
    {
        std::ofstream f(path, std::ios::binary);
        f << "old bytes";
    }
    CSimpleDesign empty;
    CVP3ReadWrite w;
    // Widens byte by byte, which suits plain ASCII paths.
    const std::wstring wide(path.begin(), path.end());
    EXPECT_EQ(w.WriteToFile(CDesignHolder(static_cast<const IDesign&>(empty)), wide.c_str(), PointI{0, 0}, true),
              Vp3UnknownVersion);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old bytes");

    // A good design replaces it and reads back through the C-path convenience pair.
    ASSERT_TRUE(Save(path.c_str(), SampleDesign(), Vp3Version::V0));
    // Load returns a design the caller owns, so a unique_ptr takes it at once.
    std::unique_ptr<CSimpleDesign> back(Load(path.c_str()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetColourCount(), 2u);
    EXPECT_FALSE(Save("/nonexistent-dir/x.vp3", SampleDesign(), Vp3Version::V0));
}

// A holder made from a const design can only be written from. Asking it for a design to fill is a
// mistake in the calling code, so it throws and does not return a Vp3 status.
TEST(Vp3File, HoldersUsedAgainstTheirKindThrow)
{
    CSimpleDesign d = SampleDesign();
    const Bytes file = Write({std::make_shared<CSimpleDesign>(d)});
    CVP3ReadWrite r;
    EXPECT_THROW(r.ReadFromMemory(CDesignHolder(static_cast<const IDesign&>(d)), file.data(), file.size(),
                                  PointI{0, 0}, true),
                 CDesignHolder::BadAccess);
}

// The length prefix is a 16-bit count of bytes. The most whole two-byte units it can express is
// 32767, or 65534 bytes, and that is the 0xFFFE seen in the first two bytes.
TEST(Vp3File, WideStringsAreCutAndOddCountsReadWholeUnits)
{
    ByteWriter out;
    PutWide(out, std::wstring(40000, L'a'));
    EXPECT_EQ(out.Size(), 2u + 2 * 32767);
    EXPECT_EQ(out.Bytes()[0], 0xFF);
    EXPECT_EQ(out.Bytes()[1], 0xFE);

    // A count of 3 bytes covers one unit and half of the next. The reader rounds up to two units,
    // so it takes the B as well and stops at 2 + 4 = 6.
    Bytes odd = {0x00, 0x03, 0x00, 'A', 0x00, 'B'};
    ByteReader reader{std::span<const std::uint8_t>(odd)};
    CVp3Input in(reader);
    EXPECT_EQ(in.GetWide(), L"AB");
    EXPECT_EQ(in.Pos(), 6u);
}

TEST(Vp3Colours, DecorationThreadsAndTables)
{
    auto written = [](const ColourData& c) {
        CPatternColourData record;
        record.m_colour = c;
        ByteWriter out;
        record.SerializeWrite(out);
        return out.Bytes();
    };
    // The top byte, 0xFF, is not part of the colour that gets written.
    ColourData ribbon = Thread(0xFF112233);
    std::strcpy(ribbon.manufacturer, "Embellishment Attachment - Ribbon");
    // A ribbon is written with one colour whatever this count says, as the first byte of the
    // record shows. Its manufacturer text marks it here, since name and code are those of an
    // ordinary thread.
    ribbon.colourCount = 3;
    const Bytes r = written(ribbon);
    // One colour, blend 0, RGB 33 22 11, resolution 0, length 0, material 0 (a decoration).
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 9), (Bytes{1, 0, 0x33, 0x22, 0x11, 0, 0, 0, 0}));
    const ColourData legacy = Qh4::ConvertEmbellishmentThreadForLegacy(ribbon);
    EXPECT_TRUE(Qh4::IsRibbon(legacy));
    EXPECT_STREQ(legacy.code, "Ribbon");

    ColourData beads = Thread(0);
    std::strcpy(beads.manufacturer, "Embellishment Attachment - Beads 4mm");
    std::strcpy(beads.name, "Beads 4mm");
    EXPECT_TRUE(Qh4::IsStringOfBeads(beads));
    EXPECT_EQ(written(beads)[8], 0);

    // Material codes and weights through a read.
    ColourData silk = Thread(0x010203);
    // The file's material code is not the engine's index: 9 is stored as 10 and reads back as 9.
    // Weight index 9 is outside the table, so it is stored as 0 and comes back as 5; such a weight
    // does not survive the round trip.
    silk.materialType = 9;
    silk.weightIndex = 9;
    const Bytes s = written(silk);
    EXPECT_EQ(s[8], 10); // silk
    EXPECT_EQ(s[9], 0);  // a weight outside the table
    ByteReader reader{std::span<const std::uint8_t>(s)};
    CVp3Input in(reader);
    CPatternColourData back;
    ASSERT_EQ(back.SerializeRead(in), Vp3Ok);
    EXPECT_EQ(back.m_colour.materialType, 9u);
    EXPECT_EQ(back.m_colour.weightIndex, 5u);
    EXPECT_EQ(back.m_colour.lengths[0], 1u);
}

// A colour stitch at exactly (0, 0) is moved one unit toward the next stitch. x decides when it is
// not zero, so (100, 50) gives (1, 0); y is used when x is 0; when both are 0 the result is (1,
// 0). The command stays a colour change.
TEST(Vp3Adjustments, FirstStitchAtTheOriginIsMovedIntoTheDesign)
{
    struct Case {
        PointI other;
        PointI expected;
    };
    const Case cases[] = {
        {{100, 50}, {1, 0}}, {{-100, 50}, {-1, 0}}, {{0, 50}, {0, 1}}, {{0, -50}, {0, -1}}, {{0, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        CSimpleDesign d;
        d.AddColourStitch(Thread(0), PointI{0, 0}, false);
        d.AddStitch(S(c.other.x, c.other.y));
        CSimpleDesign out;
        Nudge00SubDesignForWrite(d, out);
        EXPECT_EQ(StitchesOf(out)[0].position, c.expected);
        EXPECT_EQ(StitchesOf(out)[0].command, 2);
    }
}

// The colour stitch does not stay at the origin but takes the position of the block's first
// stitch, which then follows as a stitch of its own: (0, 0), (5, 5), (9, 9) becomes (5, 5), (5,
// 5), (9, 9).
TEST(Vp3Adjustments, ReadCleanupStartsEveryBlockWithAColourStitchAndAStitch)
{
    CSimpleDesign source;
    source.AddColourStitch(Thread(1), PointI{0, 0}, false);
    source.AddStitch(S(5, 5));
    source.AddStitch(S(9, 9));
    CSimpleDesign target;
    Cleanup00SubDesignFromRead(source, target, PointI{0, 0});
    const auto got = StitchesOf(target);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].position, (PointI{5, 5}));
    EXPECT_EQ(got[0].command, 2);
    EXPECT_EQ(got[1].position, (PointI{5, 5}));
    EXPECT_EQ(got[1].command, 0);
    EXPECT_EQ(got[2].position, (PointI{9, 9}));
}

// Sanitize returns true when it has removed something. A block of nothing but jumps goes together
// with its colour change and thread, so of the five entries in the first design the last two are
// dropped and three remain.
TEST(Vp3Adjustments, SanitizeDropsBlocksWithoutRealStitches)
{
    auto d = std::make_shared<CSimpleDesign>();
    d->AddStitch(S(1, 1, 1)); // before any colour change: kept
    d->AddColourStitch(Thread(1), PointI{0, 0}, false);
    d->AddStitch(S(5, 5));
    d->AddColourStitch(Thread(2), PointI{5, 5}, false);
    d->AddStitch(S(7, 7, 1));
    std::shared_ptr<IDesign> one = d;
    EXPECT_TRUE(StitchAlgorithms::Sanitize(one));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->GetColourCount(), 1u);
    EXPECT_EQ(one->GetStitchCount(), 3u);

    // When the only block of a design in a list goes, the design leaves the list with it.
    auto jumpsOnly = std::make_shared<CSimpleDesign>();
    jumpsOnly->AddColourStitch(Thread(1), PointI{0, 0}, false);
    jumpsOnly->AddStitch(S(5, 5, 1));
    DesignList list{jumpsOnly, std::make_shared<CSimpleDesign>(SampleDesign())};
    EXPECT_TRUE(StitchAlgorithms::Sanitize(list));
    EXPECT_EQ(list.size(), 1u);
    // A second pass finds nothing more to remove and returns false.
    EXPECT_FALSE(StitchAlgorithms::Sanitize(list));
}

TEST(Vp3File, ReachableThroughTheStitchFileEntryPoints)
{
    // Written at exactly the path given, whatever the case of its extension.
    const QorTest::TempFolder folder("vp3");
    const std::string path = folder.file("entry.VP3").string();
    const std::wstring wide(path.begin(), path.end());
    // Both designs are built without the jump, so stitch counts can be compared directly after
    // loading.
    auto first = std::make_shared<CSimpleDesign>(SampleDesign(0, false));
    first->SetDesignNotes(L"two\nlines");
    StitchFormats::DesignList designs{first, std::make_shared<CSimpleDesign>(SampleDesign(900, false))};
    ASSERT_TRUE(StitchFormats::Save(wide, designs, nullptr).Succeeded());
    std::ifstream in(path, std::ios::binary);
    const Bytes written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(written, Write(designs)); // the bytes of the VP3 writer itself

    // The stream form through the format table writes the same bytes.
    StitchFormats::CMemoryArchiverRetriever memory;
    EXPECT_EQ(StitchFormats::Save(designs, memory, StitchFormats::Vp3, nullptr, nullptr), 0);
    EXPECT_EQ(memory.Bytes(), written);

    StitchFormats::DesignInfo info;
    // Bytes come without a path, so the name x.vp3 is passed with them to show the format.
    for (bool fromBytes : {false, true}) {
        StitchFormats::DesignList back;
        ASSERT_TRUE((fromBytes ? StitchFormats::Load(written, L"x.vp3", back, 0, info)
                               : StitchFormats::Load(wide, back, 0, info))
                        .Succeeded());
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(StitchesOf(*back[1]).size(), StitchesOf(*designs[1]).size());
        // Notes come back with Windows line breaks; the file holds "\n".
        EXPECT_EQ(back[0]->GetDesignNotes(), L"two\r\nlines");
    }
    CSimpleDesign one;
    ASSERT_TRUE(StitchFormats::Load(wide, one, 0, info).Succeeded());
    // One target for two designs receives their notes joined, the first design's ahead. rfind from
    // position 0 asks only whether the text begins this way.
    EXPECT_EQ(one.GetDesignNotes().rfind(L"two\r\nlines\r\n", 0), 0u); // the file's merged notes

    // Failures keep the VP3 results: nothing to write leaves the old file, a folder
    // that does not exist cannot take the file.
    const StitchFormats::DesignList empty{std::make_shared<CSimpleDesign>()};
    EXPECT_EQ(*StitchFormats::Save(wide, empty, nullptr).error, StitchFormats::ErrVp3SaveUnknown);
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(again), {}), written);
    EXPECT_EQ(*StitchFormats::Save(L"/nonexistent-dir/x.vp3", designs, nullptr).error,
              StitchFormats::ErrVp3SaveCannotOpen);
}

namespace {

// The fields that letters, texts and embedded patterns share: placement, a zero byte and an empty
// string. PutDesign writes the same layout with a text in the string.
void PutBaseFields(ByteWriter& out, const CDesignPlacement& p)
{
    p.Write(out, 12);
    out.Put8(0);
    PutWide(out, L"");
}

// A letter is class 17. Sixteen bytes come before the shared fields, and after them the blocks are
// counted and written as in a design.
void PutFontCharacter(ByteWriter& out, const CDesignPlacement& p, int blocks)
{
    CWriteClassInfoBlock b(out, {17, 0, 0, 0});
    out.Fill(0, 16);
    PutBaseFields(out, p);
    out.PutBE(std::uint16_t(blocks));
    for (int i = 0; i < blocks; ++i)
        PutBlock(out, {});
}

// A text is class 19. Its letters are complete records counted at the end of its own fields, each
// with one block and the same offset, so they lie on top of one another.
void PutText(ByteWriter& out, const CDesignPlacement& p, int letters)
{
    CWriteClassInfoBlock b(out, {19, 0, 0, 0});
    PutBaseFields(out, p);
    out.PutBE(std::int32_t(7));
    PutWide(out, L""); // a narrow string of 0 bytes has the same two bytes
    out.Fill(0, 16);
    out.PutBE(std::uint16_t(0));
    out.PutBE(std::uint16_t(letters));
    CDesignPlacement letter;
    letter.offsetX = 1000;
    letter.offsetY = -500;
    for (int i = 0; i < letters; ++i)
        PutFontCharacter(out, letter, 1);
}

} // namespace

// Offsets add up from the text through the letter to the block: 2000 + 1000 micrometres is 30
// units. Entry 0 is the colour change at the start of the block, so the first move of 10 is not in
// it. Each letter brings one block, so two letters give two colours in one design.
TEST(Vp3Lettering, LettersAndTextsExtractTheirBlocksAtTheirOffsets)
{
    CDesignPlacement letter;
    letter.offsetX = 1000;
    letter.offsetY = -500;
    CSimpleDesign one;
    ASSERT_EQ(ReadOne(MakeFile(1, [&](ByteWriter& o) { PutFontCharacter(o, letter, 1); }), one), Vp3Ok);
    // 10 and -5 legacy units from the offset, y negated on the way out.
    EXPECT_EQ(StitchesOf(one).at(0).position, (PointI{10, 5}));

    CDesignPlacement text;
    text.notes = L"Hello";
    text.offsetX = 2000;
    DesignList list;
    ASSERT_EQ(ReadList(MakeFile(1, [&](ByteWriter& o) { PutText(o, text, 2); }), list), Vp3Ok);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetColourCount(), 2u);
    EXPECT_EQ(StitchesOf(*list[0]).at(0).position, (PointI{30, 5}));
    EXPECT_NE(list[0]->GetDesignNotes().find(L"Hello"), std::wstring::npos);

    // A text without letters is not kept.
    EXPECT_EQ(ReadList(MakeFile(1, [&](ByteWriter& o) { PutText(o, text, 0); }), list), Vp3StructureError);
}

// The result is the status of an unknown class, and the design behind the pattern record is still
// read. This holds only in a process where the stitch-pattern library cannot be found.
TEST(Vp3Lettering, AnEmbeddedPatternWithoutTheLibraryIsAWarningAndReadingGoesOn)
{
    const Bytes file = MakeFile(2, [](ByteWriter& o) {
        {
            CWriteClassInfoBlock b(o, {34, 1, 0, 0});
            PutBaseFields(o, {});
            o.Put8(1); // hoop side
            o.Put8(1), o.Put8(0), o.Put8(9), o.Put8(9), o.Put8(9), o.Put8(0), o.PutBE(std::uint16_t(0));
            o.Put8(5), o.Put8(40);
            for (int i = 0; i < 3; ++i)
                o.PutBE(std::uint16_t(0));
            o.Fill(0x5A, 40); // the pattern, in the library's own form
        }
        PutDesign(o, {}, 12, 1, [](ByteWriter& d) { PutBlock(d, {}); });
    });
    DesignList list;
    EXPECT_EQ(ReadList(file, list), Vp3UnknownClass);
    EXPECT_EQ(list.size(), 1u);
}

TEST(Vp3Lettering, APatternIsPlacedByItsOwnOffsetAndTransformationOnly)
{
    CEmbeddedSPX pattern(nullptr);
    pattern.m_points = {PointI{150, -250}, PointI{300, 0}};
    pattern.m_fields.placement.offsetX = 1000;
    pattern.m_fields.placement.offsetY = -2000;
    pattern.m_transformation = CMatrix2x2(2, 0, 0, 1);
    // The enclosing sequence's offset and mirror are not applied.
    CPlacementContext parent;
    parent.offset = CHiResVector{50000, 70000};
    // Either value would show at once if it were used: the offset alone would add 500 units in x.
    parent.outer = CMatrix2x2(-1, 0, 0, 1);
    CSimpleDesign d;
    ASSERT_TRUE(pattern.ExtractStitchData(d, parent));
    const auto got = StitchesOf(d);
    // The first point opens the design twice, as the colour change and as a stitch, so two points
    // give three entries. In y, 2250 / 100 is cut to 22, not rounded.
    ASSERT_EQ(got.size(), 3u);
    // (1000 + 2 * 150, -2000 - 250) / 100, y negated.
    EXPECT_EQ(got[0].position, (PointI{13, 22}));
    EXPECT_EQ(got[1].position, (PointI{13, 22}));
    // 1000 + 2 * 300 = 1600 gives 16, and -2000 + 0 gives 20.
    EXPECT_EQ(got[2].position, (PointI{16, 20}));
}

// Points whose x is 0x7F00000 or more are commands, not places. Treated as a position, the leading
// one would put the colour change far outside the design.
TEST(Vp3Lettering, APatternStartingWithATrimKeepsItsStitchesInAFreshDesign)
{
    CEmbeddedSPX pattern(nullptr);
    pattern.m_points = {PointI{0x7F00000, 0}, PointI{150, -250}, PointI{0x7F00002, 0}, PointI{300, 0},
                        PointI{0x7F00001, 0}};
    CSimpleDesign d;
    ASSERT_TRUE(pattern.ExtractStitchData(d, CPlacementContext{}));
    const auto got = StitchesOf(d);
    // Five points give four entries: the colour change and a stitch at the first real point, (150,
    // -250) cut to (1, 2), then the stitch at (3, 0) and the stop. The points 0x7F00000 and
    // 0x7F00002 add none; 0x7F00001 becomes command 3 where the needle stands.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].command, 2);
    EXPECT_EQ(got[0].position, (PointI{1, 2}));
    EXPECT_EQ(got[1].position, (PointI{1, 2}));
    EXPECT_EQ(got[2].position, (PointI{3, 0}));
    EXPECT_EQ(got[3].command, 3);
    EXPECT_EQ(got[3].position, (PointI{3, 0}));
}
