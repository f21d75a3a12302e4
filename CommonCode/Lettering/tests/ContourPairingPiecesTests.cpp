/*
 * Cuts small polygon regions along hand-made lines and checks the pieces that come back. A
 * position is a contour index (0 for the outline, then the holes) and a number whose whole part
 * picks a section and whose fraction is the way along it. The cuts are first traced into build
 * lists, the lists become closed pieces, and neighbouring pieces may then be joined again over a
 * tagged cut. The tests take these stages in turn, with shapes simple enough to work out the
 * expected areas by hand. The last two cover pairing up cut ends and pushing apart an outline that
 * runs over itself.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include "ContourBuilders.h"
#include "PairingBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace BaseMathFns {
namespace {

// A 40 x 10 bar, sections: bottom, right, top, left (y down: clockwise on screen).
CContourPairing Bar() { return Region(MakePolygon({{0, 0}, {40, 0}, {40, 10}, {0, 10}})); }

// A 40 x 40 square around a 10 x 10 hole running the other way.
CContourPairing Ring()
{
    // The hole's four sections are left, top, right and bottom in the order of its points, so
    // position 3.5 on contour 1 is (20, 15) and 1.5 is (20, 25). The area is 1600 - 100 = 1500.
    return Region(MakePolygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}}),
                  {MakePolygon({{15, 15}, {15, 25}, {25, 25}, {25, 15}})});
}

// The outline's consecutive sections meet end to start, and it ends where it began.
void ExpectClosed(const CContour& c)
{
    // A fatal assertion needs a void function and leaves only this helper, so the calling test
    // goes on after a failure here.
    ASSERT_GT(c.sectionCount, 1);
    for (int i = 0; i < c.sectionCount; ++i) {
        const CBaseMathPoint end = c.sections[i].GetPointOnSection(1, false);
        // The modulo pairs the last section with section 0, which checks the closing joint as
        // well.
        const CBaseMathPoint next = c.sections[(i + 1) % c.sectionCount].GetPointOnSection(0, false);
        EXPECT_NEAR(end.x, next.x, 1e-9) << i;
        EXPECT_NEAR(end.y, next.y, 1e-9) << i;
    }
}

double PieceArea(const CContourPairing& p)
{
    // Holes run against the outline, so absolute values are taken before subtracting and the
    // result does not depend on winding.
    double area = std::fabs(p.contours[0].GetArea());
    for (int h = 0; h < p.holeCount; ++h)
        area -= std::fabs(p.contours[size_t(h) + 1].GetArea());
    return area;
}

TEST(ContourPairingPieces, ClosestCutEndRunsForwardAndFallsBackOnItself)
{
    CContourPairing bar = Bar();
    const CSimplificationPair cuts[] = {Cut(0, 0.5, 0, 2.5), Cut(0, 3.2, 0, 1.7)};
    int line = 0, end = 0;
    bar.GetClosestPair(CPositionDef(0, 2.6), cuts, 2, &line, &end);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(end, 0);
    bar.GetClosestPair(CPositionDef(0, 3.5), cuts, 2, &line, &end); // wraps past the start
    EXPECT_EQ(line, 0);
    EXPECT_EQ(end, 0);
    // No cut touches contour 1, and both outputs become -1 instead of keeping the values of the
    // previous call.
    bar.GetClosestPair(CPositionDef(1, 0.5), cuts, 2, &line, &end);
    EXPECT_EQ(line, -1);
    EXPECT_EQ(end, -1);
    // The start is itself a cut end, which is passed over while another end lies on the contour.
    // The line output may be null when only the end is wanted.
    bar.GetClosestPair(CPositionDef(0, 0.5), cuts, 2, nullptr, &end);
    EXPECT_EQ(end, 1); // 1.7 is nearer than the other end of its own line

    CContourPairing ring = Ring();
    // Position 3.5 is the only end on the hole, so the search comes back to the end it started
    // from. The lone-cut trace in a later test depends on this.
    const CSimplificationPair lone[] = {Cut(0, 0.5, 1, 3.5)};
    ring.GetClosestPair(CPositionDef(1, 3.5), lone, 1, &line, &end);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(end, 1);
}

TEST(ContourPairingPieces, OneCutSplitsABarIntoTwoClosedTaggedPieces)
{
    CContourPairing bar = Bar();
    bar.simplifyLevel = 2;
    const CSimplificationPair cuts[] = {Cut(0, 0.5, 0, 2.5, 7)};
    // One cut gives two traces, one starting from each of its ends, so the array needs two lists
    // per cut.
    std::vector<CSectionBuildList> lists(2);
    ASSERT_EQ(bar.ConstructTraversalLists(cuts, 1, lists.data()), 2);
    EXPECT_EQ(lists[0].startPair, 0);
    EXPECT_EQ(lists[0].startEnd, 0);
    EXPECT_EQ(lists[1].startEnd, 1);
    double along = -1;
    // Each half is 20 x 10 with a perimeter of 60. The second result leaves out the 10 long cut,
    // which gives 50.
    EXPECT_NEAR(bar.EstimateSectionBuildListLength(&lists[0], &along), 60, 1e-9);
    EXPECT_NEAR(along, 50, 1e-9);
    CSectionBuildList empty;
    EXPECT_EQ(bar.EstimateSectionBuildListLength(&empty, &along), 0);
    EXPECT_EQ(along, 0);

    std::unique_ptr<CContourPairing[]> pieces;
    ASSERT_EQ(bar.GetSimplifiedPairings(cuts, 1, pieces), 2);
    for (int i = 0; i < 2; ++i) {
        ExpectClosed(pieces[i].contours[0]);
        EXPECT_NEAR(PieceArea(pieces[i]), 200, 1e-9);
        // Pieces are one level deeper than the region they were cut from, here 2 + 1.
        EXPECT_EQ(pieces[i].simplifyLevel, 3);
        int tagged = 0;
        for (int s = 0; s < pieces[i].contours[0].sectionCount; ++s) {
            EXPECT_GE(pieces[i].contours[0].sections[s].tag, 0);
            // The cut becomes one section in each piece and carries the cut's tag there, which is
            // what lets joining find it later.
            tagged += pieces[i].contours[0].sections[s].tag == 7;
        }
        EXPECT_EQ(tagged, 1);
    }
}

TEST(ContourPairingPieces, CutsThroughAHoleTraceAroundIt)
{
    CContourPairing ring = Ring();
    // Both cuts lie on x = 20, one below the hole and one above it. Each piece follows half of the
    // hole's border, so the hole is absorbed into the two outlines and each area is 1500 / 2 =
    // 750.
    const CSimplificationPair cuts[] = {Cut(0, 0.5, 1, 3.5), Cut(1, 1.5, 0, 2.5)};
    std::unique_ptr<CContourPairing[]> pieces;
    ASSERT_EQ(ring.GetSimplifiedPairings(cuts, 2, pieces), 2);
    for (int i = 0; i < 2; ++i) {
        ExpectClosed(pieces[i].contours[0]);
        EXPECT_EQ(pieces[i].holeCount, 0);
        EXPECT_NEAR(PieceArea(pieces[i]), 750, 1e-9);
    }

    // A hole inside a piece goes with it.
    CContourPairing bar = Region(MakePolygon({{0, 0}, {60, 0}, {60, 20}, {0, 20}}),
                                 {MakePolygon({{35, 5}, {35, 15}, {45, 15}, {45, 5}})});
    // The top runs from x = 60 back to 0, so 2 + 40/60 is x = 20, straight above 20/60 on the
    // bottom. The hole starts at x = 35 and so lies wholly in the 40 wide piece.
    const CSimplificationPair split[] = {Cut(0, 20.0 / 60, 0, 2 + 40.0 / 60)};
    ASSERT_EQ(bar.GetSimplifiedPairings(split, 1, pieces), 2);
    EXPECT_EQ(pieces[0].holeCount + pieces[1].holeCount, 1);
    EXPECT_NEAR(PieceArea(pieces[0]) + PieceArea(pieces[1]), 1200 - 100, 1e-9);
}

TEST(ContourPairingPieces, TracesThatCannotStartOrFinishFail)
{
    CContourPairing ring = Ring();
    struct Case {
        const char* name;
        std::vector<CSimplificationPair> cuts;
    };
    const Case cases[] = {
        {"every end on the hole", {Cut(1, 0.5, 1, 2.5)}},
        {"an end on no contour", {Cut(0, 0.5, 5, 1.5)}},
    };
    for (const Case& c : cases) {
        // The pointer starts out non-null to show that a failed call clears it as well as
        // returning 0.
        std::unique_ptr<CContourPairing[]> pieces(new CContourPairing[1]);
        const int n = ring.GetSimplifiedPairings(c.cuts.data(), int(c.cuts.size()), pieces);
        EXPECT_EQ(n, 0) << c.name;
        EXPECT_EQ(pieces, nullptr) << c.name;
    }

    // A hole whose only cut end is the one just reached: the trace crosses straight back.
    const CSimplificationPair lone[] = {Cut(0, 0.5, 1, 3.5)};
    std::vector<CSectionBuildList> lists(2);
    // Only the end on the outline can start a trace, so one cut yields a single list here.
    ASSERT_EQ(ring.ConstructTraversalLists(lone, 1, lists.data()), 1);
    ASSERT_EQ(lists[0].GetCount(), 2);
    EXPECT_EQ(lists[0].data[0].blockType, CSectionBuildBlocks::kCutLine);
    EXPECT_EQ(lists[0].data[1].end, CPositionDef(0, 0.5));
}

TEST(ContourPairingPieces, ALongTraceIsClosedAfterItsStepLimit)
{
    const int n = 1200;
    std::vector<CBaseMathPoint> corners;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        corners.push_back({1000 * std::cos(a), 1000 * std::sin(a)});
    }
    CContourPairing big = Region(MakePolygon(corners));
    // The short way round runs from 1100.5 past the start to 0.5: two half sections and 99 whole
    // ones, plus the cut, make 102 blocks. The long way would need 1102, so it is stopped at the
    // limit and one more block closes it.
    const CSimplificationPair cuts[] = {Cut(0, 0.5, 0, 1100.5)};
    std::vector<CSectionBuildList> lists(2);
    ASSERT_EQ(big.ConstructTraversalLists(cuts, 1, lists.data()), 2);
    EXPECT_EQ(lists[0].GetCount(), CContourPairing::kMaxTraceSteps + 1);
    EXPECT_EQ(lists[1].GetCount(), 100 + 2);
}

TEST(ContourPairingPieces, PiecesJoinOnlyAcrossOneSharedTaggedSection)
{
    struct Case {
        const char* name;
        CContourPairing region;
        std::vector<CSimplificationPair> cuts;
        int pieces;
        int joined;
        double area;
    };
    // 15 / 40 puts the cuts at x = 15 and x = 25, leaving pieces 15, 10 and 15 wide. The middle
    // one touches both others but is used up by its first join, so two pieces remain.
    const double third = 15.0 / 40;
    const Case cases[] = {
        {"untagged cuts", Bar(), {Cut(0, 0.5, 0, 2.5)}, 2, 2, 400},
        {"one tagged cut", Bar(), {Cut(0, 0.5, 0, 2.5, 2)}, 2, 1, 400},
        {"tag 6", Bar(), {Cut(0, 0.5, 0, 2.5, 6)}, 2, 1, 400},
        {"tag 3 does not join", Bar(), {Cut(0, 0.5, 0, 2.5, 3)}, 2, 2, 400},
        {"tag 7 (from a wide corner) does not join", Bar(), {Cut(0, 0.5, 0, 2.5, 7)}, 2, 2, 400},
        {"a piece joins once a pass", Bar(), {Cut(0, third, 0, 3 - third, 2), Cut(0, 1 - third, 0, 2 + third, 2)}, 3,
         2, 400},
        {"two shared sections", Ring(), {Cut(0, 0.5, 1, 3.5, 2), Cut(1, 1.5, 0, 2.5, 2)}, 2, 2, 1500},
    };
    for (const Case& c : cases) {
        CContourPairing region = c.region;
        std::unique_ptr<CContourPairing[]> pieces;
        ASSERT_EQ(region.GetSimplifiedPairings(c.cuts.data(), int(c.cuts.size()), pieces), c.pieces) << c.name;
        std::unique_ptr<CContourPairing[]> joined;
        ASSERT_EQ(CContourPairing::JoinAdjacentCouples(pieces.get(), c.pieces, joined), c.joined) << c.name;
        double area = 0;
        for (int i = 0; i < c.joined; ++i) {
            ExpectClosed(joined[i].contours[0]);
            area += PieceArea(joined[i]);
        }
        EXPECT_NEAR(area, c.area, 1e-9) << c.name;
        if (c.joined == c.pieces) {
            // Pieces that were not joined must come through in the same order and with the same
            // number of sections.
            for (int i = 0; i < c.pieces; ++i)
                EXPECT_EQ(joined[i].contours[0].sectionCount, pieces[i].contours[0].sectionCount) << c.name;
        }
    }
}

TEST(ContourPairingPieces, PairsFormFromTwoEndLists)
{
    CPositionDefList first, second;
    first.items = {CPositionDef(0, 1), CPositionDef(0, 2), CPositionDef(1, 3)};
    second.items = {CPositionDef(0, 4), CPositionDef(1, 5)};
    std::unique_ptr<CPositionDefPair[]> pairs;
    // Ends are matched by index up to the shorter list, so the third entry of the first list is
    // dropped.
    ASSERT_EQ(CContourPairing::FormPairsFromList(pairs, &first, &second), 2);
    EXPECT_EQ(pairs[1].first, CPositionDef(0, 2));
    EXPECT_EQ(pairs[1].second, CPositionDef(1, 5));
}

TEST(ContourPairingPieces, ASlitTraversedTwiceIsPushedApart)
{
    // The outline runs down a cut into a hole, around it and back up the same cut.
    const CContour slit = MakePolygon({{0, 0}, {40, 0}, {40, 40}, {20, 40}, {20, 25}, {25, 25}, {25, 15}, {15, 15},
                                       {15, 25}, {20, 25}, {20, 40}, {0, 40}});
    CContourPairing p = Region(slit);
    const CContourPairing before = p;
    p.SeparateSharedSections(1.0, 12345);
    const CContour& c = p.GetParent();
    ExpectClosed(c);
    const CContourSection& down = c.sections[3];
    const CContourSection& up = c.sections[9];
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(std::fabs(down.controlPoints[k].x - up.controlPoints[1 - k].x), 0.2, 1e-9) << k;
    EXPECT_NEAR(down.controlPoints[0].x + up.controlPoints[1].x, 40, 1e-9); // 0.1 either side of x = 20
    EXPECT_NEAR(down.controlPoints[0].y, 40, 1e-9);
    EXPECT_NEAR(up.controlPoints[0].y, 25, 1e-9);
    for (int s = 0; s < c.sectionCount; ++s) {
        // Sections 3 and 9 are the slit. The other four are their neighbours, whose shared end
        // points have to move too or the outline would open.
        if (s == 2 || s == 3 || s == 4 || s == 8 || s == 9 || s == 10)
            continue;
        EXPECT_TRUE(c.sections[s] == before.contours[0].sections[s]) << s;
    }

    // No shared section, or the same section on two contours: nothing moves.
    CContourPairing ring = Ring();
    CContourPairing twin = Region(MakePolygon({{0, 0}, {10, 0}, {10, 10}}), {MakePolygon({{0, 0}, {10, 0}, {5, 5}})});
    for (CContourPairing* q : {&ring, &twin}) {
        const CContourPairing copy = *q;
        q->SeparateSharedSections(1.0, 0);
        for (int h = 0; h < q->GetContourCount(); ++h)
            for (int s = 0; s < q->contours[size_t(h)].sectionCount; ++s)
                EXPECT_TRUE(q->contours[size_t(h)].sections[s] == copy.contours[size_t(h)].sections[s]);
    }
}

} // namespace
} // namespace BaseMathFns
