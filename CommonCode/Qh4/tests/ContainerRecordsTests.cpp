/*
 * Checks how the container's record types turn into bytes and back, using hand-built chunks as the
 * reference. Some tests write a record and read it back, some compare the written bytes with a
 * literal layout, and others feed the reader damaged, unknown or wrongly versioned chunks. A chunk
 * is a 4-byte tag, a 4-byte version and a 4-byte body size, followed by a body that may hold
 * further chunks. Failures show up either as numeric codes caught by ErrorCode or as a missing
 * result or default-valued part, and the tests fix which of these applies. The tests share no
 * state, so they can run in any order.
 */
#include "Qh4/IO/chunks/AppliqueRecord.h"
#include "Qh4/IO/chunks/InfoRecords.h"
#include "Qh4/IO/chunks/SplittingRecords.h"
#include "Qh4/IO/chunks/SubDesignRecords.h"

#include "ChunkBuilder.h"
#include "Qh4RecordTestUtil.h"

#include <gtest/gtest.h>

using namespace QorSoftware::libQh4;
using Qh4Test::Bytes;
using Qh4Test::ChunkBuilder;
using Qh4Test::ErrorCode;
using Qh4Test::ReadRecordChunk;
using Qh4Test::WriteRecordChunk;

namespace {
// Drops the 12 header bytes (tag 4, version 4, size 4) so a test can compare the payload alone.
// The chunk must hold at least those 12 bytes, since the iterator offset is not checked.
Bytes Body(const Bytes& chunk) { return Bytes(chunk.begin() + 12, chunk.end()); }

// Builds a filled thread whose argument is the number of variegation entries, not a flag.
// SampleThread(3) yields entries with red 0, 10, 20 and lengths 100, 101, 102, so a swapped or
// lost entry breaks equality.
Thread SampleThread(int variegation)
{
    Thread t;
    t.Manufacturer = "Robison-Anton";
    t.Identifier = "2527";
    t.Name = "Soldier Blue";
    t.MaterialType = 8;
    t.Weight = 40;
    t.PrimaryColour = {1, 2, 3};
    // The blend fields are set only together with variegation, because the record does not store
    // them without it. Setting them for a count of 0 would make the round-trip comparisons of such
    // threads fail.
    if (variegation) {
        t.IsBlended = 1;
        t.PrimaryColourLength = 9;
        for (int i = 0; i < variegation; ++i)
            t.variegation.push_back({{uint8_t(10 * i), 20, 30}, uint16_t(100 + i)});
    }
    return t;
}
} // namespace

TEST(InfoRecords, InfoWithEmptyNotationWritesTheExactLayout)
{
    // StitchCount has four different bytes, so the comparison also catches a wrong byte order. The
    // box mixes a negative value with one above 255, which needs both bytes of its 16-bit field.
    Info info;
    info.StitchCount = 0x01020304;
    info.ColourCount = 2;
    info.SubDesignCount = 3;
    info.BoundingBox = {-1, 2, 300, 4};
    // The outer size counts the nested chunk with its own header: 12 + 2 + 4 + 4 + 2 + 8 = 32.
    // Header is used instead of Chunk so the fields can follow one another flat, which means both
    // sizes must be kept right by hand when the layout changes.
    const Bytes expected = ChunkBuilder()
                               .Header("info", 0, 12 + 2 + 4 + 4 + 2 + 8) // tag, version 0, body size
                               .Header("nttn", 0, 2) // nested notation chunk
                               .U16(0) // NumberOfBlocks
                               .U32(0x01020304) // StitchCount
                               .U32(2) // ColourCount
                               .U16(3) // SubDesignCount
                               .U16(0xFFFF)
                               .U16(2)
                               .U16(300)
                               .U16(4); // BoundingBox l, t, r, b
    EXPECT_EQ(WriteRecordChunk(info), expected);
    EXPECT_EQ(ReadRecordChunk<Info>(expected).value(), info);
}

TEST(InfoRecords, NotationKeepsBlockOrderAndDropsUnknownTags)
{
    // The block types run 2, 0, 1, so a reader or writer that sorted or grouped them by type would
    // fail the comparison.
    Notation n;
    n.blocks = {{2, "t"}, {0, "notes\r\nx"}, {1, "s"}};
    EXPECT_EQ(ReadRecordChunk<Notation>(WriteRecordChunk(n)).value(), n);

    // The count of 3 includes the block with the unknown tag. Its text "b" still has to be
    // consumed, or the reader would look for the next tag in the wrong place. The result holds two
    // blocks: "ntes" comes back as type 0 and "tags" as type 2.
    const Bytes unknown = ChunkBuilder().Chunk("nttn", 0,
                                               ChunkBuilder()
                                                   .U16(3)
                                                   .Raw({'n', 't', 'e', 's'})
                                                   .Str("a")
                                                   .Raw({'x', 'x', 'x', 'x'})
                                                   .Str("b")
                                                   .Raw({'t', 'a', 'g', 's'})
                                                   .Str("c"));
    const auto back = ReadRecordChunk<Notation>(unknown).value();
    EXPECT_EQ(back.blocks, (std::vector<NotationTextBlock>{{0, "a"}, {2, "c"}}));
}

TEST(InfoRecords, HoopAndBackgroundRoundTripAndBackgroundFormatZeroIsRefused)
{
    Hoop h;
    EXPECT_EQ(Body(WriteRecordChunk(h)), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0})); // two empty strings, then 1 + 2 + 2 bytes
    h = {"H1", "hint", 1, 1000, 1400};
    EXPECT_EQ(ReadRecordChunk<Hoop>(WriteRecordChunk(h)).value(), h);

    // The values are chosen to differ from one another and to include a negative offset, so the
    // comparison with the value read back covers the sign as well. MaskData stays empty here,
    // which must still produce a size field.
    Background b;
    b.Type = 1;
    b.ImageFormat = 2;
    b.ImageData = {1, 2, 3};
    b.ImageID = "id";
    b.RenderingSize = {10.5f, 20};
    b.IsTiled = 1;
    b.ImageOffset = {-5, 6};
    b.Rotation = 3599;
    b.Thickness = 7;
    b.Alpha = 200;
    // The slice checked next starts after the 12-byte header and is 1 + 1 + 4 + 3 + 4 = 13 bytes
    // long, ending just before ImageID.
    const Bytes bytes = WriteRecordChunk(b);
    // Type, ImageFormat, ImageDataSize 3, the bytes, MaskDataSize 0 and no mask bytes.
    EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.begin() + 12 + 13), (Bytes{1, 2, 3, 0, 0, 0, 1, 2, 3, 0, 0, 0, 0}));
    EXPECT_EQ(ReadRecordChunk<Background>(bytes).value(), b);

    // Format 0 is refused on both sides but with different codes: the writer reports -4, and the
    // reader reports -2 for a stored body that has format 0 and ends after an image size of 0.
    b.ImageFormat = 0;
    EXPECT_EQ(ErrorCode([&] { WriteRecordChunk(b); }), -4);
    const Bytes stored = ChunkBuilder().Chunk("bkgd", 0, ChunkBuilder().U8(1).U8(0).U32(0));
    EXPECT_EQ(ErrorCode([&] { ReadRecordChunk<Background>(stored); }), -2);
}

TEST(InfoRecords, OtherVersionsAreDroppedAndTheStreamStaysInStep)
{
    // Index 4 is the low byte of the little-endian version, right after the 4 tag bytes. Changing
    // it leaves the size field valid, so the reader can step over the body: it returns no record,
    // raises no error, and end lands behind the whole chunk. Whatever follows in a stream could
    // then still be read.
    Bytes bytes = WriteRecordChunk(Info{});
    bytes[4] = 1; // version 1
    size_t end = 0;
    EXPECT_FALSE(ReadRecordChunk<Info>(bytes, &end));
    EXPECT_EQ(end, bytes.size());
}

TEST(InfoRecords, CountsRunningPastTheBodyAreShortReads)
{
    // The chunk's own size is honest here; the count inside the body is what lies. The body holds
    // 6 bytes, yet the image size claims 0xFFFFFFF0 more, and the reader must answer with -2. The
    // notation case does the same with 65535 blocks announced and none present.
    const Bytes lying = ChunkBuilder().Chunk("bkgd", 0, ChunkBuilder().U8(1).U8(1).U32(0xFFFFFFF0));
    EXPECT_EQ(ErrorCode([&] { ReadRecordChunk<Background>(lying); }), -2);
    const Bytes blocks = ChunkBuilder().Chunk("nttn", 0, ChunkBuilder().U16(0xFFFF));
    EXPECT_EQ(ErrorCode([&] { ReadRecordChunk<Notation>(blocks); }), -2);
}

TEST(SubDesignRecords, HoopSideSelectsTheVersion)
{
    // The version is not a field of SubDesign; the writer derives it from HoopSide. A side of 1
    // gives version 1 with one extra byte, and 0 gives version 0 without it, so the reader must
    // use the version to know whether that byte is there.
    SubDesign d;
    d.Type = 1;
    d.GroupID = "00112233445566778899aabbccddeeff";
    d.HoopSide = 1;
    const Bytes v1 = WriteRecordChunk(d);
    EXPECT_EQ(v1[4], 1);
    auto back = ReadRecordChunk<SubDesign>(v1).value();
    EXPECT_EQ(back.HoopSide, 1);
    EXPECT_EQ(back.GroupID, d.GroupID);
    d.HoopSide = 0;
    const Bytes v0 = WriteRecordChunk(d);
    EXPECT_EQ(v0[4], 0);
    // Version 0 takes 12 + 1 + 16 + 14 + 1 + 4 = 48 bytes, where 14 is the empty notation chunk
    // (12 header bytes and a 2-byte count) and 16 is the GroupID packed from 32 hex digits.
    // Version 1 therefore takes 49.
    EXPECT_EQ(v0.size() + 1, v1.size());
    // Type, GroupID, notation chunk, no record, zero colour blocks.
    EXPECT_EQ(v0.size(), 12u + 1 + 16 + 14 + 1 + 4);
}

TEST(SubDesignRecords, ColourBlocksAndThreadsRoundTrip)
{
    SubDesign d;
    d.notation.blocks = {{0, "n"}};
    // Despite its name, this block has a start and a thread; what it lacks is stitch data. Placing
    // it before the full block shows that a zero-length data field does not shift the block after
    // it.
    ColourBlock empty;
    empty.start = {-3, 4};
    empty.thread = SampleThread(0);
    ColourBlock full;
    full.thread = SampleThread(3);
    full.stitchData = {1, 2, 0x80, 3};
    d.colourBlocks = {empty, full};
    auto back = ReadRecordChunk<SubDesign>(WriteRecordChunk(d)).value();
    EXPECT_EQ(back.notation, d.notation);
    EXPECT_EQ(back.colourBlocks, d.colourBlocks);

    // An empty list is just a 2-byte count of zero. For the filled list only the number of designs
    // is compared, since the contents of d were checked above.
    SubDesigns list;
    EXPECT_EQ(Body(WriteRecordChunk(list)), (Bytes{0, 0}));
    list.designs = {d, SubDesign{}};
    EXPECT_EQ(ReadRecordChunk<SubDesigns>(WriteRecordChunk(list)).value().designs.size(), 2u);
}

TEST(ThreadRecords, WithoutVariegationTheFlagsAreNotWritten)
{
    // The blend fields are set on purpose without any variegation, so writing loses them. The body
    // goes straight from the zero count to the effect flag, and reading gives back 0 for both
    // fields instead of 1 and 5.
    Thread t = SampleThread(0);
    t.IsBlended = 1;
    t.PrimaryColourLength = 5;
    const Bytes bytes = WriteRecordChunk(t);
    // ... PrimaryColour (3), NumberOfVariegationColors 0, HasColourEffect 0.
    EXPECT_EQ(Bytes(bytes.end() - 5, bytes.end()), (Bytes{1, 2, 3, 0, 0}));
    auto back = ReadRecordChunk<Thread>(bytes).value();
    EXPECT_EQ(back.IsBlended, 0);
    EXPECT_EQ(back.PrimaryColourLength, 0);
}

TEST(ThreadRecords, EveryColourEffectComesBackAsItsOwnType)
{
    // The effects are held through their base class, so the reader has to pick the concrete type
    // from the stored tag. A new effect type needs an entry here to be covered by the loop below.
    std::vector<std::unique_ptr<ColourEffect>> effects;
    auto pf = std::make_unique<PuffyFoam>();
    pf->Height = 30;
    effects.push_back(std::move(pf));
    auto cr = std::make_unique<CordingAndRibbon>();
    cr->MaterialType = 2;
    cr->Width = 5;
    effects.push_back(std::move(cr));
    auto tn = std::make_unique<TwinNeedle>();
    tn->Width = 25;
    tn->thread = SampleThread(2);
    effects.push_back(std::move(tn));
    auto dn = std::make_unique<DualNeedle>();
    dn->thread = SampleThread(1);
    effects.push_back(std::move(dn));
    auto wn = std::make_unique<WingNeedle>();
    wn->Width = 8;
    effects.push_back(std::move(wn));
    auto fn = std::make_unique<FeltingNeedle>();
    fn->colour = {9, 8, 7};
    effects.push_back(std::move(fn));
    auto cn = std::make_unique<CutworkNeedle>();
    cn->Type = 3;
    effects.push_back(std::move(cn));
    for (auto& e : effects) {
        Thread t = SampleThread(0);
        // The thread takes ownership of its effect, so it gets a clone and e stays available for
        // the comparison.
        t.colourEffect = e->Clone();
        auto back = ReadRecordChunk<Thread>(WriteRecordChunk(t)).value();
        ASSERT_TRUE(back.colourEffect);
        // Applied to base-class references, typeid reports the type of the object behind them.
        // That check catches an effect read back as the wrong class, and comparing the whole
        // threads then covers the field values.
        const auto& read = *back.colourEffect;
        const auto& written = *e;
        EXPECT_EQ(typeid(read), typeid(written));
        EXPECT_TRUE(back == t);
    }
}

TEST(ThreadRecords, UnreadableEffectDropsTheThreadButNotTheBlock)
{
    // The effect has a known tag but version 1. Everything before it is readable, and yet the
    // expected result is a default thread, not one that keeps "M", "I" and "N" and merely lacks
    // its effect.
    const Bytes thread = ChunkBuilder()
                             .Str("M")
                             .Str("I")
                             .Str("N")
                             .U8(8)
                             .U8(40)
                             .U8(1)
                             .U8(2)
                             .U8(3) // texts, material, weight, colour
                             .U8(0) // no variegation
                             .U8(1) // HasColourEffect
                             .Chunk("cePF", 1, ChunkBuilder().U16(5)); // unreadable version
    // The block's start stands before the thread chunk and its stitch data after it. Getting (7,
    // 8) and the bytes 4, 5 back proves that the reader skipped exactly the thread chunk after
    // giving up on it.
    const Bytes sub = ChunkBuilder().Chunk("sbdn", 0,
                                           ChunkBuilder()
                                               .U8(0)
                                               .Raw(Bytes(16, 0))
                                               .Chunk("nttn", 0, ChunkBuilder().U16(0))
                                               .U8(0)
                                               .U32(1)
                                               .U16(7)
                                               .U16(8)
                                               .Chunk("thrd", 0, thread)
                                               .U32(2)
                                               .U8(4)
                                               .U8(5));
    auto back = ReadRecordChunk<SubDesign>(sub).value();
    // This has to be an ASSERT, because the following lines index the first block and would read
    // outside the vector if it were missing.
    ASSERT_EQ(back.colourBlocks.size(), 1u);
    EXPECT_TRUE(back.colourBlocks[0].thread == Thread{});
    EXPECT_EQ(back.colourBlocks[0].start, (Qh4Point{7, 8}));
    EXPECT_EQ(back.colourBlocks[0].stitchData, (Bytes{4, 5}));
}

TEST(ThreadRecords, DualNeedleWithUnreadableThreadKeepsAnEmptyThread)
{
    // Here the unreadable part is the thread inside the effect, not the effect itself. Unlike an
    // effect with an unreadable version, this does not discard the outer thread: the DualNeedle
    // survives and holds a default Thread.
    const Bytes effect = ChunkBuilder().Chunk("thrd", 1, Bytes{1, 2, 3});
    const Bytes thread = ChunkBuilder().Str("").Str("").Str("").U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(1).Chunk(
        "ceDN", 0, effect);
    auto back = ReadRecordChunk<Thread>(ChunkBuilder().Chunk("thrd", 0, thread)).value();
    auto* dn = dynamic_cast<DualNeedle*>(back.colourEffect.get());
    ASSERT_TRUE(dn);
    EXPECT_TRUE(dn->thread == Thread{});
}

TEST(ThreadRecords, NestedThreadsDeeperThanTheCapAreShortReads)
{
    // The innermost thread ends the chain with an effect flag of 0. It takes 12 + 13 = 25 bytes.
    Bytes chunk = ChunkBuilder().Chunk(
        "thrd", 0, ChunkBuilder().Str("").Str("").Str("").U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0));
    // Each pass wraps the chunk in a dual-needle effect and a new thread, adding 12 + 13 + 12 = 37
    // bytes, so the final chunk is 25 + 40 * 37 = 1505 bytes. The frame sizes are all consistent,
    // which leaves the nesting depth as the cause of the -2. Without a cap, input like this would
    // let a recursive reader use up its stack.
    for (int i = 0; i < 40; ++i) {
        const Bytes effect = ChunkBuilder().Chunk("ceDN", 0, chunk);
        chunk = ChunkBuilder().Chunk(
            "thrd", 0, ChunkBuilder().Str("").Str("").Str("").U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(1).Raw(effect));
    }
    EXPECT_EQ(ErrorCode([&] { ReadRecordChunk<Thread>(chunk); }), -2);
}

TEST(ThreadRecords, CloneOfTwinNeedleIsDeep)
{
    TwinNeedle a;
    a.thread = SampleThread(1);
    // Clone returns a base pointer, and the static_cast below relies on the object being a
    // TwinNeedle. Renaming the copy's thread must leave the name in a untouched.
    auto b = a.Clone();
    static_cast<TwinNeedle&>(*b).thread.Name = "changed";
    EXPECT_EQ(a.thread.Name, "Soldier Blue");
}

TEST(AppliqueRecord, SmallestRecordIsSixBytes)
{
    // Type 2 is needed to reach the minimum of 2 + 1 + 2 + 1 = 6 bytes. Type 0 would add a 16-byte
    // UUID, type 3 a texture byte and three colour bytes, and an ImageType other than 0 the
    // picture fields.
    Applique a;
    a.Type = 2;
    const Bytes bytes = WriteRecordChunk(a);
    EXPECT_EQ(Body(bytes), (Bytes{0, 0, 2, 0, 0, 0})); // no shapes; Type 2; Thickness 0; ImageType 0
    EXPECT_EQ(ReadRecordChunk<Applique>(bytes).value(), a);
}

TEST(AppliqueRecord, ShapesAndTypeSpecificFieldsRoundTrip)
{
    for (uint8_t type : {0, 1, 2, 3}) {
        for (uint8_t image : {0, 1, 2}) {
            // Labels a failure with both loop values in one number: 32 stands for type 3 with
            // image type 2.
            SCOPED_TRACE(int(type) * 10 + image);
            Applique a;
            // The two shapes differ in length and content, so mixed-up lists would show. The
            // Bezier counts follow 3n + 1 (4 points give 13, 3 give 10), but the record does not
            // insist on it: the exact-layout test uses one point with one Bezier point.
            a.shapes = {std::vector<QorCurve>(4, {{1.5f, 2}, 1}), std::vector<QorCurve>(3, {{-1, 0}, 0})};
            a.beziers = {std::vector<Qh4PointF>(13, {3, 4}), std::vector<Qh4PointF>(10, {5, 6})};
            a.Type = type;
            a.Thickness = 12;
            a.ImageType = image;
            // Type-specific and picture fields are filled only where the record stores them. A
            // value set for another type would not be written, would come back as its default and
            // would break the equality check.
            if (type == 0)
                a.FabricUUID = "000102030405060708090a0b0c0d0e0f";
            if (type == 3) {
                a.QuickAppliqueTexture = 4;
                a.QuickAppliqueColor = {1, 2, 3};
            }
            if (image) {
                a.ImageData = {9, 9};
                a.RenderingSize = {10, 20};
                a.Position = {1, 2};
                a.Rotation = 900;
            }
            EXPECT_EQ(ReadRecordChunk<Applique>(WriteRecordChunk(a)).value(), a);
        }
    }
}

TEST(AppliqueRecord, MismatchedBezierListsAndImageTypeThreeAreRefused)
{
    // Shapes and Bezier lists are paired by position, so three of one and two of the other cannot
    // be written.
    Applique a;
    a.shapes.resize(3);
    a.beziers.resize(2);
    EXPECT_EQ(ErrorCode([&] { WriteRecordChunk(a); }), -4);
    // Evens out the lists first, so the second refusal can come only from the image type.
    a.beziers.resize(3);
    a.ImageType = 3;
    EXPECT_EQ(ErrorCode([&] { WriteRecordChunk(a); }), -4);
}

TEST(SplittingRecords, SplittingWithCutsRoundTrips)
{
    Splitting s;
    s.Alignment = 1;
    s.Compensation = 2;
    s.Divivirion = 3;
    // The nested braces fill the hoop size, the hoop counts in x and y, the overlap and then the
    // Hoop record itself.
    s.multiHoop = {{1000, 2000}, 2, 3, 50, {"hoop", "ui", 0, 10, 20}};
    Cut c;
    c.RectOverlap = {1, 2, 3, 4};
    c.vxTang = 0.5;
    c.vyPerp = -1;
    c.Captured = -7;
    c.CutSize = 3;
    c.polyPoints = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
    // 100000 does not fit in 16 bits, so this point survives only if the coordinates are stored
    // wider than those of RectOverlap.
    c.tempPoints = {{-1, -2}, {100000, 2}};
    // The default Cut after the filled one covers empty point lists and shows that the first cut
    // was read to its exact end.
    s.cuts = {c, Cut{}};
    EXPECT_EQ(ReadRecordChunk<Splitting>(WriteRecordChunk(s)).value(), s);
    EXPECT_EQ(Body(WriteRecordChunk(std::vector<Cut>{})), (Bytes{0, 0}));
}

TEST(SplittingRecords, OptionalChunksAreSkippedWhereTheHoopIsExpected)
{
    // Three chunks take the hoop's place in turn. "cuts" and a "hoop" of version 1 are passed
    // over, leaving a default hoop while the fields read before it are kept. "cut_" is not
    // tolerated there and gives -3.
    const Bytes cuts = ChunkBuilder().Chunk("cuts", 0, ChunkBuilder().U16(0));
    const Bytes cut = ChunkBuilder().Chunk("cut_", 0, Bytes{});
    // Get returns a reference into a temporary builder, but the lambda's deduced return type is
    // Bytes by value, so the caller receives a copy that outlives the builder.
    auto multi = [](const Bytes& inner) {
        return ChunkBuilder().Chunk("muhp", 0, ChunkBuilder().U32(1).U32(2).U16(3).U16(4).U16(5).Raw(inner)).Get();
    };
    auto back = ReadRecordChunk<MultiHoop>(multi(cuts)).value();
    EXPECT_EQ(back.hoop, Hoop{});
    EXPECT_EQ(back.Overlap, 5);
    EXPECT_EQ(ErrorCode([&] { ReadRecordChunk<MultiHoop>(multi(cut)); }), -3);
    const Bytes oldHoop = ChunkBuilder().Chunk("hoop", 1, Bytes{1, 2});
    EXPECT_EQ(ReadRecordChunk<MultiHoop>(multi(oldHoop)).value().NumHoopsY, 4);
}

TEST(SplittingRecords, LyingPointCountIsAShortRead)
{
    // The 45 zero bytes fill the fixed part of a cut: 8 for RectOverlap, 32 for four doubles, 4
    // for Captured and 1 for CutSize. The next 4 bytes are the count of polygon points, which has
    // no points behind it.
    const Bytes cut = ChunkBuilder().Chunk("cut_", 0, ChunkBuilder().Raw(Bytes(8 + 32 + 4 + 1, 0)).U32(0xFFFFFFFF));
    EXPECT_EQ(ErrorCode([&] { ReadRecordChunk<Cut>(cut); }), -2);
}

// Round trips cannot catch a field order that the writer and the reader share by
// mistake; these pin the bytes.
TEST(ThreadRecords, VariegatedThreadWithEffectHasTheExactLayout)
{
    Thread t;
    t.Manufacturer = "M";
    t.Identifier = "7";
    t.Name = "N";
    t.MaterialType = 9;
    t.Weight = 40;
    t.PrimaryColour = {1, 2, 3};
    t.IsBlended = 1;
    // Multi-byte values in this test have two different bytes, so the expected literals also fix
    // the byte order: 0x0102 is stored as 02 01.
    t.PrimaryColourLength = 0x0102;
    t.variegation = {{{4, 5, 6}, 0x0304}};
    auto twin = std::make_unique<TwinNeedle>();
    twin->Width = 0x0506;
    t.colourEffect = std::move(twin);
    // A default thread is still written in full, as 13 body bytes inside its own chunk. The twin
    // needle below carries one because its thread was never set.
    const Bytes emptyThread = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // three empty strings
                               0x00, 0x00,                         // MaterialType, Weight
                               0x00, 0x00, 0x00,                   // PrimaryColour
                               0x00, 0x00};                        // no variegation, no effect
    const Bytes expected = ChunkBuilder().Chunk(
        "thrd", 0,
        ChunkBuilder()
            .Raw({0x01, 0x00, 'M', 0x01, 0x00, '7', 0x01, 0x00, 'N'}) // Manufacturer, Identifier, Name
            .Raw({0x09, 0x28})                                       // MaterialType, Weight
            .Raw({0x01, 0x02, 0x03})                                 // PrimaryColour r, g, b
            .Raw({0x01})                                             // NumberOfVariegationColors
            .Raw({0x01, 0x02, 0x01})                                 // IsBlended, PrimaryColourLength
            .Raw({0x04, 0x05, 0x06, 0x04, 0x03})                     // colour, length
            .Raw({0x01})                                             // HasColourEffect
            .Chunk("ceTN", 0, ChunkBuilder().Raw({0x06, 0x05}).Chunk("thrd", 0, emptyThread))); // Width, thread
    EXPECT_EQ(WriteRecordChunk(t), expected);
    EXPECT_TRUE(ReadRecordChunk<Thread>(expected).value() == t);

    Thread felt;
    auto fn = std::make_unique<FeltingNeedle>();
    fn->colour = {7, 8, 9};
    felt.colourEffect = std::move(fn);
    const Bytes bytes = WriteRecordChunk(felt);
    // The slice is 1 + 4 + 4 + 4 + 3 = 16 bytes: the flag, the effect's header and its three
    // colour bytes.
    EXPECT_EQ(Bytes(bytes.end() - 16, bytes.end()),
              (Bytes{0x01,                   // HasColourEffect
                     'c', 'e', 'F', 'N',     // tag
                     0x00, 0x00, 0x00, 0x00, // version 0
                     0x03, 0x00, 0x00, 0x00, // body size
                     0x07, 0x08, 0x09}));    // colour r, g, b
}

TEST(SubDesignRecords, VersionOneRecordHasTheExactLayout)
{
    SubDesign d;
    d.Type = 2;
    // The hex digits are packed in reading order, two per byte, so the stored bytes are simply 0
    // to 15. A format that swapped the leading groups of the UUID would not match.
    d.GroupID = "000102030405060708090a0b0c0d0e0f";
    d.HoopSide = 1;
    // The block keeps its default thread, which still appears as a complete chunk with 13 zero
    // bytes. The start of -3 is stored in two's complement as FD FF.
    ColourBlock block;
    block.start = {-3, 4};
    block.stitchData = {0x05, 0xFB};
    d.colourBlocks = {block};
    Bytes groupId(16);
    for (int i = 0; i < 16; ++i)
        groupId[i] = uint8_t(i);
    const Bytes expected =
        ChunkBuilder().Chunk("sbdn", 1,
                             ChunkBuilder()
                                 .U8(2)                                   // Type
                                 .Raw(groupId)                            // GroupID
                                 .U8(1)                                   // HoopSide, version 1 only
                                 .Chunk("nttn", 0, Bytes{0x00, 0x00})     // no text blocks
                                 .U8(0)                                   // HasRecreationParameters
                                 .Raw({0x01, 0x00, 0x00, 0x00})           // NumberOfColourBlocks
                                 .Raw({0xFD, 0xFF, 0x04, 0x00})           // ColourBlock-Start
                                 .Chunk("thrd", 0, Bytes(13, 0x00))       // empty thread
                                 .Raw({0x02, 0x00, 0x00, 0x00, 0x05, 0xFB})); // stitch data size and bytes
    EXPECT_EQ(WriteRecordChunk(d), expected);
    const auto back = ReadRecordChunk<SubDesign>(expected).value();
    EXPECT_EQ(back.HoopSide, 1);
    EXPECT_EQ(back.colourBlocks, d.colourBlocks);
}

TEST(AppliqueRecord, TypeFieldsStandBetweenImageTypeAndPicture)
{
    Applique a;
    a.shapes = {{{{1.5f, -2}, 1}}};
    a.beziers = {{{0.5f, 0}}};
    a.Type = 3;
    a.Thickness = 0x0102;
    a.ImageType = 1;
    a.QuickAppliqueTexture = 4;
    a.QuickAppliqueColor = {7, 8, 9};
    a.ImageData = {0xAA, 0xBB};
    a.RenderingSize = {1, 2};
    a.Position = {0, -1};
    a.Rotation = 900;
    // Floats are stored as 4-byte IEEE values, low byte first: 1.5 is 0x3FC00000 and so ends in C0
    // 3F. The curve points and their Bezier points of a shape follow one another.
    const Bytes shapes = {0x01, 0x00,                                     // NumberOfShapes
                          0x01, 0x00,                                     // NumberOfQorPoints
                          0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0, // (1.5, -2)
                          0x01,                                           // corner
                          0x01, 0x00,                                     // NumberOfBeziersPoints
                          0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00}; // (0.5, 0)
    const Bytes picture = {0x02, 0x00, 0x00, 0x00, 0xAA, 0xBB,             // ImageSize, ImageData
                           0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, // RenderingSize (1, 2)
                           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xBF, // Position (0, -1)
                           0x84, 0x03};                                    // Rotation 900
    const Bytes quick = ChunkBuilder()
                            .Raw(shapes)
                            .Raw({0x03, 0x02, 0x01, 0x01}) // Type, Thickness, ImageType
                            .Raw({0x04, 0x07, 0x08, 0x09}) // QuickAppliqueTexture, QuickAppliqueColor
                            .Raw(picture);
    // Get is needed because comparing vectors uses a template, which would not apply the builder's
    // conversion to Bytes.
    EXPECT_EQ(WriteRecordChunk(a), ChunkBuilder().Chunk("aplq", 0, quick).Get());

    // The quick applique fields keep their values from above, yet the expected bytes for type 0
    // have the UUID in their place, so Type alone decides which group is written.
    a.Type = 0;
    // A UUID with too few digits is padded with zeros on the left: "0f" becomes fifteen zero bytes
    // and 0F. It reads back as 32 digits, which is why only that field is compared and not the
    // whole record.
    a.FabricUUID = "0f";
    Bytes uuid(16, 0x00);
    uuid[15] = 0x0F;
    const Bytes fabric = ChunkBuilder().Raw(shapes).Raw({0x00, 0x02, 0x01, 0x01}).Raw(uuid).Raw(picture);
    const Bytes bytes = ChunkBuilder().Chunk("aplq", 0, fabric);
    EXPECT_EQ(WriteRecordChunk(a), bytes);
    EXPECT_EQ(ReadRecordChunk<Applique>(bytes).value().FabricUUID, "0000000000000000000000000000000f");
}

TEST(SplittingRecords, SplittingHasTheExactLayout)
{
    Splitting s;
    s.Alignment = 1;
    s.Compensation = 2;
    s.Divivirion = 3;
    // The value 0xFFFFFFFF shows that the hoop size uses the full unsigned 32-bit range. The empty
    // strings reduce the hoop body to 2 + 2 + 1 + 2 + 2 = 9 bytes.
    s.multiHoop = {{0x100, 0xFFFFFFFF}, 4, 5, 6, {"", "", 7, 8, 9}};
    Cut c;
    c.RectOverlap = {1, -2, 3, 4};
    c.vxTang = 1;
    c.vyPerp = -0.5;
    c.Captured = -2;
    c.CutSize = 9;
    c.polyPoints = {{1, -1}};
    s.cuts = {c};
    const Bytes hoop = ChunkBuilder().Chunk("hoop", 0, Bytes{0x00, 0x00, 0x00, 0x00, 0x07, 0x08, 0x00, 0x09, 0x00});
    // Doubles take 8 bytes, low byte first, so 1 ends in F0 3F and -0.5 in E0 BF. Both point lists
    // start with a 4-byte count, and a point takes two signed 4-byte coordinates, hence the four
    // FF bytes for -1.
    const Bytes cut = ChunkBuilder().Chunk(
        "cut_", 0,
        ChunkBuilder()
            .Raw({0x01, 0x00, 0xFE, 0xFF, 0x03, 0x00, 0x04, 0x00})             // RectOverlap l, t, r, b
            .Raw({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F})             // vxTang 1
            .Raw(Bytes(16, 0x00))                                              // vyTang, vxPerp
            .Raw({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0xBF})             // vyPerp -0.5
            .Raw({0xFE, 0xFF, 0xFF, 0xFF, 0x09})                               // Captured, CutSize
            .Raw({0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}) // one poly point
            .Raw({0x00, 0x00, 0x00, 0x00}));                                   // no temporary points
    const Bytes expected = ChunkBuilder().Chunk(
        "splt", 0,
        ChunkBuilder()
            .Raw({0x01, 0x00, 0x02, 0x00, 0x03, 0x00}) // Alignment, Compensation, Divivirion
            .Chunk("muhp", 0,
                   ChunkBuilder()
                       .Raw({0x00, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}) // HoopSize cx, cy
                       .Raw({0x04, 0x00, 0x05, 0x00, 0x06, 0x00})             // NumHoopsX, NumHoopsY, Overlap
                       .Raw(hoop))
            .Chunk("cuts", 0, ChunkBuilder().Raw({0x01, 0x00}).Raw(cut))); // NumberOfCuts, the cut
    EXPECT_EQ(WriteRecordChunk(s), expected);
    EXPECT_EQ(ReadRecordChunk<Splitting>(expected).value(), s);
}

TEST(InfoRecords, BackgroundHasTheExactLayout)
{
    // Image and mask each hold one byte with a different value, so swapping the two equally shaped
    // fields would be noticed. Rotation 3599 is 0x0E0F and is stored as 0F 0E.
    Background b;
    b.Type = 1;
    b.ImageFormat = 2;
    b.ImageData = {0xAA};
    b.MaskData = {0xBB};
    b.ImageID = "i";
    b.RenderingSize = {1, 2};
    b.IsTiled = 1;
    b.ImageOffset = {-5, 6};
    b.Rotation = 3599;
    b.Thickness = 0x0102;
    b.Alpha = 200;
    const Bytes expected = ChunkBuilder().Chunk(
        "bkgd", 0,
        Bytes{0x01, 0x02,                                     // Type, ImageFormat
              0x01, 0x00, 0x00, 0x00, 0xAA,                   // ImageDataSize, ImageData
              0x01, 0x00, 0x00, 0x00, 0xBB,                   // MaskDataSize, MaskData
              0x01, 0x00, 'i',                                // ImageID
              0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, // RenderingSize (1, 2)
              0x01,                                           // IsTiled
              0xFB, 0xFF, 0x06, 0x00,                         // ImageOffset (-5, 6)
              0x0F, 0x0E,                                     // Rotation 3599
              0x02, 0x01,                                     // Thickness
              0xC8});                                         // Alpha
    EXPECT_EQ(WriteRecordChunk(b), expected);
    EXPECT_EQ(ReadRecordChunk<Background>(expected).value(), b);
}

TEST(ThreadRecords, CordingAndRibbonWritesMaterialBeforeWidth)
{
    Thread t;
    auto cr = std::make_unique<CordingAndRibbon>();
    // Both fields are 16 bits wide, so a swap would leave the size unchanged; four different bytes
    // make the order visible. The slice below is the flag, the 12-byte effect header and 4 body
    // bytes, 17 in total.
    cr->MaterialType = 0x0102;
    cr->Width = 0x0304;
    t.colourEffect = std::move(cr);
    const Bytes bytes = WriteRecordChunk(t);
    EXPECT_EQ(Bytes(bytes.end() - 17, bytes.end()),
              (Bytes{0x01,                   // HasColourEffect
                     'c', 'e', 'C', 'R',     // tag
                     0x00, 0x00, 0x00, 0x00, // version 0
                     0x04, 0x00, 0x00, 0x00, // body size
                     0x02, 0x01, 0x04, 0x03})); // MaterialType, Width
}
