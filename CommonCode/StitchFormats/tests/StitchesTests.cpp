#include "StitchFormats/Stitches.h"

#include "StitchFormats/Export/OldColourRules.h"
#include "StitchFormats/ReadWriteBase.h"
#include "StitchFormats/LongMoves.h"
#include "StitchFormats/RelativeStitchEncoder.h"
#include "StitchFormats/StitchBuildingArray.h"

#include "StitchFormatsTestSupport.h"

#include <gtest/gtest.h>

#include "Maths/Rounding.h"

#include <cmath>
#include <memory>
#include <random>

using namespace StitchFormatsTest;

TEST(StitchStore, LongMovesSplitIntoEightMillimetreJumps)
{
    std::vector<CStitch> out;
    CStitches::StitchOutPut(0, 0, 163, 0, kStitchJump, kStitchNormal, 80.0, out);
    // Two jumps of 80; the remainder 3 folds into the second, which becomes a stitch.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], (CStitch{kStitchJump, 80, 0}));
    EXPECT_EQ(out[1], (CStitch{kStitchNormal, 83, 0}));
    out.clear();
    // With only one jump in the vector the remainder is a record of its own.
    CStitches::StitchOutPut(0, 0, 83, 0, kStitchJump, kStitchNormal, 80.0, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1], (CStitch{kStitchNormal, 3, 0}));
    // After a record the one jump takes the remainder.
    CStitches::StitchOutPut(0, 0, 83, 0, kStitchJump, kStitchNormal, 80.0, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2], (CStitch{kStitchNormal, 83, 0}));
}

// The store, the encoder and the building array split through one splitter; only when a
// remainder may fold differs: the building array folds into any piece.
TEST(StitchStore, OneSplitterServesTheStoreTheEncoderAndTheBuildingArray)
{
    const struct {
        int dx, dy;
        bool recordBefore;
    } cases[] = {{83, 0, false}, {83, 0, true}, {163, -2, false}, {-250, 170, false}, {86, 0, true},
                 {0, 81, false}, {400, 3, true},  {-81, -1, false}, {79, 0, false}};
    for (const auto& c : cases) {
        std::vector<CStitch> store(c.recordBefore ? 1 : 0, CStitch{kStitchNormal, 1, 1});
        CStitches::StitchOutPut(0, 0, c.dx, c.dy, kStitchJump, kStitchNormal, kMaxMoveLength, store);
        std::vector<CStitch> split(store.begin(), store.begin() + (c.recordBefore ? 1 : 0));
        PutLongMove(SplitLongMove(c.dx, c.dy, kMaxMoveLength, StoreFoldMinimum(c.recordBefore)), kStitchJump,
                    kStitchNormal, [&split](std::uint8_t t, int x, int y) {
                        split.push_back(CStitch{t, static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)});
                    });
        EXPECT_EQ(store, split) << c.dx << ", " << c.dy;
        // Every split lands where the move ends, each piece within the limit.
        long long x = 0, y = 0;
        for (size_t i = c.recordBefore ? 1 : 0; i < store.size(); ++i) {
            x += store[i].dx;
            y += store[i].dy;
            EXPECT_LE(store[i].dx * store[i].dx + store[i].dy * store[i].dy,
                      (kMaxShortMove + kMaxFoldedRemainder) * (kMaxShortMove + kMaxFoldedRemainder));
        }
        EXPECT_EQ(x, c.dx);
        EXPECT_EQ(y, c.dy);
        // The building array's pieces are the same but for the fold of a single piece.
        CStitchBuildingArray array;
        if (c.recordBefore)
            array.Add(CStitch{kStitchNormal, 1, 1});
        array.AddLongStitch(0, 0, c.dx, c.dy, kMaxMoveLength, kStitchNormal, false);
        std::vector<CStitch> alone;
        CStitches::StitchOutPut(0, 0, c.dx, c.dy, kStitchJump, kStitchNormal, kMaxMoveLength, alone);
        if (c.recordBefore || alone.size() != 2 || alone[0].type != kStitchJump ||
            std::abs(alone[1].dx) > kMaxFoldedRemainder || std::abs(alone[1].dy) > kMaxFoldedRemainder) {
            EXPECT_EQ(array.Records(), store) << c.dx << ", " << c.dy;
        } else {
            EXPECT_EQ(array.Records().size(), 1u) << c.dx << ", " << c.dy;
        }
    }
}

TEST(StitchStore, PiecesOfAMoveAreHypotsAtAndAwayFromRoundingEdges)
{
    const auto reference = [](double dx, double dy, double maxLength) {
        const double length = std::hypot(dx, dy);
        MovePieces p;
        p.stepX = Maths::RoundHalfAwayFromZero(dx * maxLength / length);
        p.stepY = Maths::RoundHalfAwayFromZero(dy * maxLength / length);
        p.count = static_cast<int>(length / maxLength);
        return p;
    };
    const auto expectSame = [&](double dx, double dy, double maxLength) {
        const MovePieces a = PiecesOf(dx, dy, maxLength), b = reference(dx, dy, maxLength);
        EXPECT_TRUE(a.stepX == b.stepX && a.stepY == b.stepY && a.count == b.count)
            << dx << ", " << dy << " by " << maxLength;
    };
    // Lengths that are whole multiples of a piece and steps that end in exactly a half
    // sit on the edges the square root must not decide alone.
    for (int k = 1; k <= 2000; ++k) {
        expectSame(48.0 * k, 64.0 * k, 80.0);
        expectSame(-64.0 * k, 48.0 * k, 80.0);
        expectSame(80.0 * k, 0.0, 80.0);
        expectSame(3.0 * k, 4.0 * k, 1.0);
    }
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        const int scale = 1 << (i % 31);
        std::uniform_int_distribution<int> d(-scale, scale);
        const double dx = d(random), dy = d(random);
        if (dx * dx + dy * dy < 6400.0)
            continue;
        for (const double maxLength : {80.0, 70.0, 127.0})
            expectSame(dx, dy, maxLength);
    }
}

TEST(StitchStore, ConvertsFromTheLegacyListStartingAtTheFirstColourStitch)
{
    CSimpleDesign d;
    d.AddColourStitch(Colour(0x0000FF), PointI{10, 10}, false);
    d.AddStitch(Stitch(210, 10));
    CStitches store(1);
    store.ConvertFromAbsolute(d, false);
    // 20 mm to the right: two jumps of 80 and a normal stitch of 40, then the end.
    const std::vector<CStitch> expected{{kStitchJump, 80, 0}, {kStitchJump, 80, 0}, {kStitchNormal, 40, 0}, {kStitchEnd, 0, 0}};
    EXPECT_EQ(Records(store), expected);
    EXPECT_EQ(store.GetNumberColours(), 1);
}

TEST(StitchStore, ConvertToAbsoluteKeepsTheMovesOfDroppedJumps)
{
    CStitches store(3);
    Fill(store, {{kStitchNormal, 10, 5}, {kStitchJump, 50, 0}, {kStitchNormal, 1, -2}, {kStitchColour, 0, 0},
                 {kStitchTrim, 0, 0}, {kStitchNormal, 3, 3}, {kStitchEnd, 0, 0}},
         {0x0000FF, 0x00FF00});
    CSimpleDesign d;
    EXPECT_EQ(store.ConvertToAbsolute(d, PointI{0, 0}, false, false), 2);
    const auto s = Stitches(d);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].command, 2);
    EXPECT_EQ(s[1].position, (PointI{10, -5}));
    EXPECT_EQ(s[2].position, (PointI{61, -3})); // the jump itself is not kept
    EXPECT_EQ(s[3].command, 2);
    EXPECT_EQ(s[3].colourIndex, 1u);
    EXPECT_EQ(s[4].command, 4);
    EXPECT_EQ(s[5].position, (PointI{64, -6}));
    EXPECT_EQ(d.GetColourCount(), 2u);
}

TEST(StitchStore, AccessorsAnswerOutOfRangeWithFixedValues)
{
    CStitches store(1);
    EXPECT_EQ(*store.GetStitch(-1), (CStitch{0xFF, -1, -1}));
    EXPECT_EQ(store.GetColour(4), 0u);
    EXPECT_EQ(store.GetManufacturer(4), 1);
    EXPECT_EQ(store.PutStitch(0, CStitch{}), 1);
    EXPECT_EQ(store.PutStitchRealloc(0, CStitch{kStitchNormal, 1, 1}, 100), 0);
    EXPECT_EQ(store.GetCount(), 100);
    EXPECT_EQ(store.AllocStorage(5), 1); // the store is filled once
    CStitches right(1);
    Fill(right, {{kStitchNormal, 10, 10}}, {0});
    EXPECT_EQ(right.GetMinX(), 0); // extents always include the origin
    EXPECT_EQ(right.GetMaxX(), 10);
}

TEST(StitchStore, SaveOfAnEmptyStoreWritesNothing)
{
    CStitches store(1);
    MemoryRetriever r;
    EXPECT_EQ(store.Save(r, Tajima, nullptr, nullptr), SaveNothingToSave);
    EXPECT_TRUE(r.streams.empty());
    Fill(store, {{kStitchNormal, 1, 1}}, {0});
    EXPECT_EQ(store.Save(r, Dxw, nullptr, nullptr), SaveUnsupportedFormat);
}

TEST(StitchStore, MolnePaletteKeepsTheFirstFifteenDistinctColours)
{
    CStitches store(1);
    std::vector<unsigned> colours;
    for (unsigned i = 0; i < 16; ++i)
        colours.push_back(i * 0x101010);
    Fill(store, {{kStitchNormal, 1, 1}}, colours);
    std::vector<unsigned> out;
    CStitches::ReduceMolnePalette(store, out);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(out[i], colours[i]);
    EXPECT_EQ(out[15], colours[14]); // nearest of the first fifteen
}

TEST(StitchStore, MeasuringManyRecordsAtOnceGivesTheWalkOfEachInTurn)
{
    // Random moves, runs of the largest moves either way (the extremes of a long
    // straight line), colour changes and other types, over counts around the steps of
    // eight and groups of 256, from a walk already under way.
    std::mt19937 rng(17);
    const std::uint8_t types[] = {kStitchNormal, kStitchJump, kStitchColour, kStitchTrim, kStitchStop, 0x00};
    for (const size_t count : {size_t{0}, size_t{7}, size_t{8}, size_t{255}, size_t{256}, size_t{257}, size_t{1031},
                               size_t{5000}}) {
        std::vector<CStitch> records(count);
        for (size_t i = 0; i < count; ++i) {
            const int kind = static_cast<int>(i / 300 % 4);
            const auto m = [&] {
                return kind == 1 ? std::int8_t{127}
                                 : kind == 2 ? std::int8_t{-128} : static_cast<std::int8_t>(rng() % 256);
            };
            const std::int8_t dx = m(), dy = kind == 3 ? std::int8_t{-128} : m();
            records[i] = CStitch{types[rng() % 6], dx, dy};
        }
        CStitches::RecordWalk one, all;
        one.Move(-40, 90);
        one.colourChanges = 2;
        all = one;
        for (const CStitch& r : records)
            one.Add(r);
        all.AddAll(records.data(), records.size());
        SCOPED_TRACE(count);
        EXPECT_EQ(std::vector<long long>({all.x, all.y, all.minX, all.maxX, all.minY, all.maxY, all.colourChanges}),
                  std::vector<long long>({one.x, one.y, one.minX, one.maxX, one.minY, one.maxY, one.colourChanges}));
    }
}

TEST(StitchStore, ColumnsHoldEachRecordsFields)
{
    // Lengths around the sixteen records split at a time.
    std::mt19937 rng(23);
    for (const size_t count : {size_t{1}, size_t{15}, size_t{16}, size_t{33}, size_t{200}}) {
        std::vector<CStitch> records(count);
        for (CStitch& r : records)
            r = CStitch{static_cast<std::uint8_t>(rng()), static_cast<std::int8_t>(rng()), static_cast<std::int8_t>(rng())};
        CStitches store(1);
        store.AssignRecords(records);
        const std::uint8_t* types = store.Types();
        const std::int8_t* dx = store.Dx();
        const std::int8_t* dy = store.Dy();
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ((CStitch{types[i], dx[i], dy[i]}), records[i]) << count << " " << i;
    }
}

TEST(StitchStore, ConvertingIntoAFilledStoreReplacesItsRecords)
{
    CSimpleDesign first, second;
    first.AddColourStitch(Colour(0x0000FF), PointI{0, 0}, false);
    first.AddStitch(Stitch(30, 0));
    second.AddColourStitch(Colour(0x00FF00), PointI{0, 0}, false);
    second.AddStitch(Stitch(0, 20));
    CStitches store(1);
    store.ConvertFromAbsolute(first, false);
    store.ConvertFromAbsolute(second, false);
    // The second design's move (y up in the store), not the first one's records.
    const std::vector<CStitch> expected{{kStitchNormal, 0, -20}, {kStitchEnd, 0, 0}};
    EXPECT_EQ(Records(store), expected);
    CStitches fresh(1);
    fresh.ConvertFromAbsolute(second, false);
    EXPECT_EQ(store.GetColour(0), fresh.GetColour(0));
    EXPECT_EQ(store.GetNumberColours(), 1);
}

TEST(RelativeForms, StoreAndClassWritersDifferOnlyWhereTheirMachinesDo)
{
    // A first colour away from the origin, and a stop.
    CSimpleDesign d;
    d.AddColourStitch(Colour(0x0000FF), PointI{100, 0}, false);
    d.AddStitch(Stitch(110, 0));
    d.AddStitch(Stitch(110, 0, 3));
    d.AddStitch(Stitch(120, 0));
    CStitches store(1);
    store.ConvertFromAbsolute(d, false);
    CRelativeStitches relative(d, false);
    // The store begins at the first colour's point (its writers move that point to
    // the origin first); the relative form begins at the origin and jumps there.
    const std::vector<CStitch> fromStore{{kStitchNormal, 10, 0}, {kStitchStop, 0, 0}, {kStitchNormal, 10, 0},
                                         {kStitchEnd, 0, 0}};
    EXPECT_EQ(Records(store), fromStore);
    // The relative form reaches 110 from the origin in one move, and turns the stop into
    // a colour change of a second block.
    const std::vector<CStitch> fromRelative{
        {kStitchJump, 80, 0}, {kStitchNormal, 30, 0}, {kStitchColour, 0, 0}, {kStitchNormal, 10, 0}, {kStitchEnd, 0, 0}};
    EXPECT_EQ(std::vector<CStitch>(relative.Records().begin(), relative.Records().end()), fromRelative);
    EXPECT_EQ(relative.GetColorCount(), 2);
}

namespace {

// The list under the old colour rules through the encoder, plain runs in one call or
// stitch by stitch, with room for about room records at first.
std::unique_ptr<RelativeStitchEncoder> EncodeUnderOldRules(const std::vector<CAbsStitch>& list, const PointI& firstChange,
                                                           bool runs, size_t room, std::vector<EncodedColour>& blocks)
{
    RelativeEncoding options;
    options.startAtFirstColour = true;
    auto encoder = std::make_unique<RelativeStitchEncoder>(options, room, blocks);
    const auto colourOf = [](unsigned long index) { return EncodedColour{static_cast<unsigned>(index), 1}; };
    StitchAlgorithms::ForEachStitchUnderOldColourRules(
        list.data(), list.data() + list.size(), &firstChange, [&](const CAbsStitch& s) { encoder->Add(s, colourOf); },
        [&](const CAbsStitch* p, const CAbsStitch* last) { return runs ? encoder->AddPlainRun(p, last) : p; });
    encoder->Finish();
    return encoder;
}

std::vector<CStitch> RecordsOf(const RelativeStitchEncoder& encoder)
{
    return std::vector<CStitch>(encoder.Records(), encoder.Records() + encoder.RecordCount());
}

std::vector<long long> MeasureFields(const CStitches::Measures& m)
{
    return {m.minX, m.maxX, m.minY, m.maxY, m.endX, m.endY, m.colourChanges};
}

} // namespace

TEST(RelativeEncoder, PlainRunsEncodeAsSingleStitchesAndMeasureAsTheRecordWalk)
{
    // Short, repeated, long and very long moves (whose last piece does not fit a byte),
    // between jumps, stops, trims, colour changes and an unknown command.
    std::vector<CAbsStitch> list{Stitch(5, 7, 2)};
    std::mt19937 rng(3);
    PointI at{5, 7};
    for (int i = 0; i < 3000; ++i) {
        const int r = static_cast<int>(rng() % 100);
        if (r < 2)
            at.x += 300;
        else if (r == 2)
            at = PointI{at.x + 100000, at.y + 1000};
        else if (r > 3)
            at = PointI{at.x + static_cast<int>(rng() % 61) - 30, at.y + static_cast<int>(rng() % 61) - 30};
        const std::uint8_t command = r == 10 ? 1 : r == 11 ? 3 : r == 12 ? 4 : r == 13 ? 2 : r == 14 ? 7 : 0;
        list.push_back(Stitch(at.x, at.y, command));
    }
    const PointI origin{0, 0};
    std::vector<EncodedColour> singleBlocks, runBlocks;
    const auto single = EncodeUnderOldRules(list, origin, false, list.size(), singleBlocks);
    const auto run = EncodeUnderOldRules(list, origin, true, list.size(), runBlocks);
    const std::vector<CStitch> expected(single->Records(), single->Records() + single->RecordCount());
    ASSERT_EQ(std::vector<CStitch>(run->Records(), run->Records() + run->RecordCount()), expected);
    EXPECT_EQ(runBlocks.size(), singleBlocks.size());
    const CStitches::Measures walked = CStitches::MeasureRecords(expected.data(), expected.size());
    for (const auto* encoder : {single.get(), run.get()}) {
        const CStitches::Measures m = encoder->Measures();
        EXPECT_EQ(std::vector<long long>({m.minX, m.maxX, m.minY, m.maxY, m.endX, m.endY, m.colourChanges}),
                  std::vector<long long>({walked.minX, walked.maxX, walked.minY, walked.maxY, walked.endX, walked.endY,
                                          walked.colourChanges}));
    }
    // The very long moves leave records that do not add up to the design's moves.
    EXPECT_NE(walked.endX, list.back().position.x - 5);
}

TEST(RelativeEncoder, PlainRunsFarFromTheOriginOrShortOfRoomEncodeAsSingleStitches)
{
    // Long runs of short moves, now and then a long one or a jump, drifting over
    // +-2^24 (where the runs stop going four at a time) and far beyond it.
    const PointI bases[] = {{-(1 << 24) - 100000, (1 << 24) - 3000}, {1 << 30, -(1 << 24) - 200}, {-7, 3}};
    for (const PointI base : bases) {
        SCOPED_TRACE(testing::Message() << base.x << "," << base.y);
        std::vector<CAbsStitch> list{Stitch(base.x, base.y, 2)};
        std::mt19937 rng(7);
        PointI at = base;
        for (int i = 0; i < 5000; ++i) {
            const int r = static_cast<int>(rng() % 400);
            if (r == 0)
                at.x += 20000;
            else if (r == 1)
                at.y += 90;
            else
                at = PointI{at.x + static_cast<int>(rng() % 79) - 30, at.y + static_cast<int>(rng() % 79) - 36};
            list.push_back(Stitch(at.x, at.y, r == 2 ? 1 : 0));
        }
        std::vector<EncodedColour> singleBlocks, runBlocks, smallBlocks;
        const auto single = EncodeUnderOldRules(list, base, false, list.size(), singleBlocks);
        const auto run = EncodeUnderOldRules(list, base, true, list.size(), runBlocks);
        // Room that runs out in the middle of runs, again and again.
        const auto small = EncodeUnderOldRules(list, base, true, 0, smallBlocks);
        const std::vector<CStitch> expected = RecordsOf(*single);
        ASSERT_EQ(RecordsOf(*run), expected);
        ASSERT_EQ(RecordsOf(*small), expected);
        const CStitches::Measures walked = CStitches::MeasureRecords(expected.data(), expected.size());
        EXPECT_EQ(MeasureFields(run->Measures()), MeasureFields(walked));
        EXPECT_EQ(MeasureFields(small->Measures()), MeasureFields(walked));
    }
}
