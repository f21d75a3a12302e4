/*
 * Checks how designs with absolute positions become relative stitch records, and how
 * CBaseReadWrite presents several designs as one. CRelativeStitches is compared with literal
 * records and then, on a long pseudo-random design, with its own result for the same stitches seen
 * through a forwarding wrapper. The last test covers CStitchBuildingArray, which collects records
 * and splits or folds long moves.
 */
#include "StitchFormats/ReadWriteBase.h"

#include "StitchFormatsTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace StitchFormatsTest;

namespace {
// Save and Load do nothing and return 0, so only the inherited queries over the designs are
// exercised.
class TestReadWrite : public CBaseReadWrite {
public:
    using CBaseReadWrite::CBaseReadWrite;
    int Save(IArchiverRetriever&, const ISaveInformation*, const IHusVipCodec*) override { return 0; }
    int Load(IArchiverStream&, const DesignDecodingSupport&, DesignInfo&) override { return 0; }
};
} // namespace

TEST(RelativeStitches, StartAtTheDesignOriginAndTurnStopsIntoColourChanges)
{
    CSimpleDesign d;
    // The colour stitch at 100 gets no record of its own. The first move runs from 0 to 110 and is
    // split into a jump of 80 and a stitch of 30.
    d.AddColourStitch(Colour(0x0000FF), {100, 0}, false);
    d.AddStitch(Stitch(110, 0));
    d.AddStitch(Stitch(110, 0, 3));
    d.AddStitch(Stitch(120, 0));
    CRelativeStitches rel(d, true);
    // The first needle point is reached from (0, 0); the stop becomes a colour change
    // that repeats the colour.
    EXPECT_EQ(rel.Records(), (StitchRecords{{kStitchJump, 80, 0}, {kStitchNormal, 30, 0}, {kStitchColour, 0, 0},
                                                   {kStitchNormal, 10, 0}, {kStitchEnd, 0, 0}}));
    EXPECT_EQ(rel.GetColorCount(), 2);
    EXPECT_EQ(rel.GetColorRGB(1), rel.GetColorRGB(0));
    // The move of 30 shows up as 0x1E above a low byte of 0x80. An index past the end gives 0
    // instead of failing.
    EXPECT_EQ(rel.GetStitch(1), 0x00001E80u);
    EXPECT_EQ(rel.GetStitch(99), 0u);
    // The store starts the same design at its first colour stitch instead.
    CStitches store(1);
    store.ConvertFromAbsolute(d, true);
    // Measured from the colour stitch, the first move is 110 - 100 = 10, with no jump from the
    // origin.
    EXPECT_EQ(Records(store).front(), (CStitch{kStitchNormal, 10, 0}));
}

TEST(RelativeStitches, PlainDesignsEncodeAndMeasureAsAnyOtherDesign)
{
    // Short, repeated, exactly 8 mm and long moves, between jumps, stops, trims and colour
    // changes; with very long moves (whose pieces do not add up to the move) or without,
    // so that the extremes lie in rows of short stitches.
    for (const bool veryLong : {false, true}) {
        // The wrapper and its inner CSimpleDesign hold the same stitches, so any difference in the
        // results comes from the conversion path.
        ForwardingDesign other;
        CSimpleDesign& d = other.d;
        // The fixed seed makes each run produce the same stitches, so a failure can be repeated.
        std::mt19937 rng(5);
        PointI at{-82, 1}; // one piece and a little from the origin
        d.AddColourStitch(Colour(0x102030), at, false);
        d.AddStitch(Stitch(at.x, at.y));
        for (int i = 0; i < 4000; ++i) {
            const int r = static_cast<int>(rng() % 100);
            // Values 6 and 7, and 3 without very long moves, leave the position alone and so
            // repeat a point. The move (48, 64) is exactly 80 long, since 48² + 64² = 80². Values
            // above 7 move at most 30 along each axis, well below the 80 limit.
            if (r < 3)
                at.x += i % 2 ? -300 : 300;
            else if (r == 3 && veryLong)
                at = PointI{at.x + 100000, at.y - 6300};
            else if (r == 4)
                at = PointI{at.x + 80, at.y};
            else if (r == 5)
                at = PointI{at.x + 48, at.y + (i % 2 ? -64 : 64)};
            else if (r > 7)
                at = PointI{at.x + static_cast<int>(rng() % 61) - 30, at.y + static_cast<int>(rng() % 61) - 30};
            // These values lie above 7, so colour changes and special stitches also carry a short
            // move.
            if (r == 20)
                d.AddColourStitch(Colour(static_cast<unsigned>(i)), at, false);
            else
                d.AddStitch(Stitch(at.x, at.y, r == 10 ? 1 : r == 11 ? 3 : r == 12 ? 4 : 0));
        }
        for (const bool noTrailingJump : {false, true}) {
            SCOPED_TRACE(testing::Message() << veryLong << noTrailingJump);
            CRelativeStitches generic(other, noTrailingJump);
            CRelativeStitches plain;
            StitchBounds bounds;
            bool inOrder = false;
            plain.ConvertFromAbsolute(d, noTrailingJump, true, &bounds, &inOrder);
            // Stops here on a mismatch, because the counts and rectangles below mean little once
            // the records differ.
            ASSERT_EQ(plain.Records(), generic.Records());
            EXPECT_EQ(plain.GetColorCount(), generic.GetColorCount());
            EXPECT_TRUE(inOrder);
            // The bounds cover the absolute points of the design, while GetRect covers the path
            // walked by the records. The two may part when the pieces of a very long move do not
            // add up to it.
            EXPECT_EQ(bounds.DesignRectangle(), d.GetDesignRectangle());
            const auto& records = plain.Records();
            // Walks all the records afresh as an independent reference for both rectangles.
            const CStitches::Measures walked = CStitches::MeasureRecords(records.data(), records.size());
            const RectI walkedRect{static_cast<int>(walked.minX), static_cast<int>(walked.minY),
                                   static_cast<int>(walked.maxX), static_cast<int>(walked.maxY)};
            EXPECT_EQ(plain.GetRect(), walkedRect);
            EXPECT_EQ(generic.GetRect(), walkedRect);
        }
    }
}

TEST(ReadWriteBase, RectangleAndRecordsAcrossDesigns)
{
    auto empty = std::make_shared<CSimpleDesign>();
    auto square = std::make_shared<CSimpleDesign>();
    square->AddColourStitch(Colour(1), {0, 0}, false);
    square->AddStitch(Stitch(100, 100));
    // The empty design comes first and must add nothing: no records, no colour and no change to
    // the rectangle.
    TestReadWrite rw(std::vector<std::shared_ptr<IDesign>>{empty, square});
    EXPECT_EQ(rw.GetDesignRectangle(), (RectI{0, 0, 100, 100}));
    EXPECT_EQ(rw.GetStitch(rw.GetStitchCount()), 0u);
    EXPECT_EQ(rw.GetColorCount(), 1);
    CSimpleDesign merged;
    rw.GetDesign(merged);
    EXPECT_EQ(merged.GetStitchCount(), 2u);
}

TEST(StitchBuildingArray, LongStitchesFoldAndZeroMovesAreKeptOnRequest)
{
    CStitchBuildingArray a;
    // The last argument decides whether a move of zero length is kept.
    a.AddLongStitch(0, 0, 0, 0, 80.0, kStitchNormal, true);
    // 83 exceeds the limit of 80 by only 3, so it stays one record and is not split into 80 and 3.
    a.AddLongStitch(0, 0, 83, 0, 80.0, kStitchNormal, false);
    EXPECT_EQ(a.Records(), (std::vector<CStitch>{{kStitchNormal, 0, 0}, {kStitchNormal, 83, 0}}));
    a.Add(CStitch{kStitchColour, 0, 0});
    // A record of a kind that is not a known move must not shift the needle, so x remains 0 + 83.
    a.Add(CStitch{0x55, 7, 7});
    int x = 0, y = 0;
    a.GetNeedlePosition(x, y);
    EXPECT_EQ(x, 83);
    CStitchBuildingArray jumps;
    jumps.Add(CStitch{kStitchJump, 1, 1});
    // An array of nothing but jumps ends up empty.
    jumps.RemoveInitialJumpStitches();
    EXPECT_EQ(jumps.GetCount(), 0);
}
