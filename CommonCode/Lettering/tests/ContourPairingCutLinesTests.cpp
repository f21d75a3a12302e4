/*
 * Checks how a contour pairing sorts its corners by angle and finds the cut lines that split a
 * region into simpler pieces. Polygons with known geometry go through a corner filter, whose
 * result feeds the elbow, double-corner and single-corner searches. A cut is stored as two entries
 * at the same index of two parallel lists, one list per end. A position is a contour index, 0 for
 * the outline, plus a value t whose whole part is the section and whose fraction is the way along
 * it.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include "ContourBuilders.h"
#include "PairingBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace BaseMathFns {
namespace {

std::vector<CBaseMathPoint> Scaled(std::vector<CBaseMathPoint> corners, double k)
{
    for (CBaseMathPoint& c : corners)
        c = {c.x * k, c.y * k};
    return corners;
}

// An L, a plus and a T, running the same way round as the square of the pairing tests.
CContourPairing L(double k = 1)
{
    return Region(MakePolygon(Scaled({{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}}, k)));
}
CContourPairing Plus()
{
    return Region(MakePolygon({{10, 0}, {20, 0}, {20, 10}, {30, 10}, {30, 20}, {20, 20}, {20, 30}, {10, 30}, {10, 20},
                               {0, 20}, {0, 10}, {10, 10}}));
}
CContourPairing T(double k = 1)
{
    return Region(MakePolygon(Scaled({{0, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 40}, {10, 40}, {10, 10}, {0, 10}}, k)));
}

// The buffer gets one slot per section, since a contour has one joint per section, and is then cut
// down to the count returned. The max keeps at least one slot even for a region without sections.
std::vector<CPositionDef> Corners(const CContourPairing& p, bool (*criteria)(int))
{
    std::vector<CPositionDef> out(size_t(std::max(1, p.GetTotalSectionCount())));
    out.resize(size_t(p.GetSpecificCornerTypes(out.data(), criteria)));
    return out;
}

TEST(ContourPairingCutLines, CornerClassBounds)
{
    struct Case {
        int angle;
        bool wide, utility, nonWide, nonSmooth;
    };
    // Angles are in whole degrees, and the rows sit on both sides of the limits. Utility corners
    // run from 96 to 169 and from 191 to 224, smooth ones from 170 to 190, and wide ones start at
    // 225. A right angle is therefore neither utility nor wide.
    const Case cases[] = {{95, false, false, true, true},   {96, false, true, true, true},
                          {169, false, true, true, true},   {170, false, false, true, false},
                          {190, false, false, true, false}, {191, false, true, true, true},
                          {224, false, true, true, true},   {225, true, false, false, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(CContourPairing::WideCornerCriteria(c.angle), c.wide) << c.angle;
        EXPECT_EQ(CContourPairing::UtilityCornerCriteria(c.angle), c.utility) << c.angle;
        EXPECT_EQ(CContourPairing::NonWideCornerCriteria(c.angle), c.nonWide) << c.angle;
        EXPECT_EQ(CContourPairing::NonSmoothCornerCriteria(c.angle), c.nonSmooth) << c.angle;
    }
}

TEST(ContourPairingCutLines, CornersOfAnLAreClassifiedInContourOrder)
{
    const CContourPairing l = L();
    const std::vector<CPositionDef> wide = Corners(l, CContourPairing::WideCornerCriteria);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0], CPositionDef(0, 3));
    EXPECT_NEAR(wide[0].inVector.x, -1, 1e-9);
    EXPECT_NEAR(wide[0].outVector.y, 1, 1e-9);
    const std::vector<CPositionDef> square = Corners(l, CContourPairing::NonWideCornerCriteria);
    ASSERT_EQ(square.size(), 5u);
    EXPECT_EQ(square.back(), CPositionDef(0, 0)); // the joint after the last section
    EXPECT_EQ(l.GetSpecificCornerTypes(nullptr, CContourPairing::UtilityCornerCriteria), 0); // right angles
    // The base angles are about 27 degrees and the apex about 127, so only the apex falls in the
    // utility range. A null output pointer asks for the count alone.
    const CContourPairing slanted = Region(MakePolygon({{0, 0}, {40, 0}, {20, 10}}));
    EXPECT_EQ(slanted.GetSpecificCornerTypes(nullptr, CContourPairing::UtilityCornerCriteria), 1);
}

TEST(ContourPairingCutLines, ElbowJoinsTheInnerAndOuterCornerOfABend)
{
    CContourPairing l = L();
    std::vector<CPositionDef> wide = Corners(l, CContourPairing::WideCornerCriteria);
    CPositionDefList first, second;
    // The inside angles are 90 at (0, 0) and 270 at (10, 10), and together they make the 360
    // expected.
    EXPECT_NEAR(l.GetElbowMeasure(CPositionDef(0, 0), wide[0]), 360, 1e-6);
    ASSERT_TRUE(l.FindElbowJoins(wide.data(), int(wide.size()), &first, &second));
    ASSERT_EQ(first.GetCount(), 1);
    EXPECT_EQ(first.items.front(), CPositionDef(0, 0));
    EXPECT_EQ(second.items.front(), CPositionDef(0, 3));

    // The cut splits the L into two pieces covering it.
    CSimplificationPair cut;
    cut.endA = first.items.front();
    cut.endB = second.items.front();
    std::unique_ptr<CContourPairing[]> pieces;
    ASSERT_EQ(l.GetSimplifiedPairings(&cut, 1, pieces), 2);
    // Each piece has an area of 350. fabs drops the sign, so the check does not depend on which
    // way round the pieces run.
    EXPECT_NEAR(std::fabs(pieces[0].GetParent().GetArea()) + std::fabs(pieces[1].GetParent().GetArea()), 700, 1e-9);
}

TEST(ContourPairingCutLines, DoubleWideJoinsUseEachCornerOnce)
{
    struct Case {
        const char* name;
        CContourPairing region;
        int cuts;
    };
    // The T has two reflex corners and the plus has four, so they pair up into one and two cuts.
    // The L has a single one with no partner, and the search must then return false.
    const Case cases[] = {{"T", T(), 1}, {"plus", Plus(), 2}, {"L", L(), 0}};
    for (const Case& c : cases) {
        std::vector<CPositionDef> wide = Corners(c.region, CContourPairing::WideCornerCriteria);
        const std::vector<CPositionDef> before = wide;
        CPositionDefList first, second;
        EXPECT_EQ(c.region.FindDoubleWideCornerJoins(wide.data(), int(wide.size()), &first, &second), c.cuts > 0)
            << c.name;
        ASSERT_EQ(first.GetCount(), c.cuts) << c.name;
        // These regions have one contour each, so t alone identifies a corner, and a failed insert
        // means a corner serves two cuts.
        std::set<double> used;
        for (const CPositionDefList* list : {&first, &second})
            for (const CPositionDef& e : list->items)
                EXPECT_TRUE(used.insert(e.t).second) << c.name << " " << e.t;
        for (size_t i = 0; i < wide.size(); ++i)
            EXPECT_EQ(wide[i], before[i]) << c.name; // matched corners restored
    }

    // Coincident corners on far sections measure 1 and count as inside.
    CContourPairing touching = Region(MakePolygon({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 0}, {30, 0}, {30, 20}, {0, 20}}));
    CPositionDef a(0, 3), b(0, 3);
    bool inside = false;
    EXPECT_EQ(touching.GetDoubleCornerJoinEvaluator(&a, &b, &inside), 1.0);
    EXPECT_TRUE(inside);
}

TEST(ContourPairingCutLines, BestCutFromACornerCarriesAnEdgeAcrossTheStroke)
{
    CContourPairing l = L();
    std::vector<CPositionDef> wide = Corners(l, CContourPairing::WideCornerCriteria);
    CPositionDefList first, second;
    ASSERT_TRUE(l.MatchRemainingWideCorners(wide.data(), int(wide.size()), &first, &second));
    const CBaseMathPoint from = l.GetPoint(first.items.front(), false);
    const CBaseMathPoint to = l.GetPoint(second.items.front(), false);
    EXPECT_EQ(first.items.front(), wide[0]);
    // Carrying either edge on from (10, 10) reaches (0, 10) or (10, 0), both 10 away. The
    // tolerance of 1 rules out the diagonal to (0, 0), which is about 14.1 long.
    EXPECT_NEAR(std::hypot(to.x - from.x, to.y - from.y), 10, 1.0);

    // A far end already used by a cut is not offered again.
    CPositionDef again;
    ASSERT_TRUE(l.GetBestCutLine(again, wide[0], &first, &second, true));
    EXPECT_NE(again, second.items.front());
    CPositionDefList none;
    EXPECT_FALSE(l.MatchRemainingWideCorners(nullptr, 0, &none, &none));
}

TEST(ContourPairingCutLines, HoleCutRunsAcrossTheRingAwayFromOtherCuts)
{
    // The hole lists its corners the opposite way round from the outline and leaves a gap of 15 on
    // all sides. Its contour index is 1 although it is child 0.
    CContourPairing ring = Region(MakePolygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}}),
                                  {MakePolygon({{15, 15}, {15, 25}, {25, 25}, {25, 15}})});
    ring.SetupTempPolygons();
    CPositionDefList first, second;
    CPositionDef holeEnd, outlineEnd;
    ASSERT_TRUE(ring.GetArbitraryHoleCutLine(1, holeEnd, outlineEnd, &first, &second));
    EXPECT_EQ(holeEnd.contourIndex, 1);
    EXPECT_EQ(outlineEnd.contourIndex, 0);
    const CBaseMathPoint a = ring.GetPoint(holeEnd, false), b = ring.GetPoint(outlineEnd, false);
    EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 15, 0.5); // samples a fifth of a section apart
    EXPECT_FALSE(ring.DoesCornerJoinIntersect(holeEnd, outlineEnd, &first, &second));

    // A second cut keeps off the first and does not cross it.
    first.items.push_back(holeEnd);
    second.items.push_back(outlineEnd);
    CPositionDef h2, o2;
    ASSERT_TRUE(ring.GetArbitraryHoleCutLine(1, h2, o2, &first, &second));
    EXPECT_NE(h2, holeEnd);
    EXPECT_FALSE(ring.DoesCornerJoinIntersect(h2, o2, &first, &second));
    ring.FreeTempPolygons();

    // In the copy the hole is emptied, so there is nothing to start a cut from, and index 3 is
    // past the last contour. Both searches must report failure.
    CContourPairing empty = ring;
    empty.GetChild(0).Cleanup();
    EXPECT_FALSE(empty.GetArbitraryHoleCutLine(1, h2, o2, &first, &second));
    EXPECT_FALSE(empty.GetArbitraryHoleCutLine(3, h2, o2, &first, &second));
}

TEST(ContourPairingCutLines, TurnAlongAStretchLeavesOutTheJoints)
{
    const CContourPairing circle = Region(MakeCircle({0, 0}, 50, 8));
    const CContourPairing square = Region(MakePolygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}}));
    struct Case {
        const CContourPairing* region;
        double from, to, turn;
    };
    // A circle section turns 45 degrees. From 7.5 to 0.5 the stretch wraps past the start of the
    // contour and covers two halves, which makes pi / 4. On the square it passes three right
    // angles, yet straight sides do not turn, so the result is 0.
    const Case cases[] = {{&circle, 0, 2, M_PI / 2}, {&circle, 7.5, 0.5, M_PI / 4}, {&circle, 1.25, 1.75, M_PI / 8},
                          {&square, 0.5, 3.5, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(std::fabs(c.region->GetAngleOfTurnOverRange(CPositionDef(0, c.from), CPositionDef(0, c.to))),
                    c.turn, 0.02)
            << c.from << " " << c.to;
}

TEST(ContourPairingCutLines, SkeletonCutOfATIsInsideTheRegion)
{
    CContourPairing t = T(10);
    CPositionDefList first, second;
    ASSERT_TRUE(t.RemoveSkeletonIntersections(nullptr, 0, &first, &second, 1));
    ASSERT_EQ(first.GetCount(), 1);
    EXPECT_TRUE(t.IsCornerJoinInPairing(first.items.front(), second.items.front()));
    const CBaseMathPoint a = t.GetPoint(first.items.front(), false), b = t.GetPoint(second.items.front(), false);
    // Lengths past 70 weigh alike, so the cut across the stem at the junction, which spans
    // the whole bar, beats the shorter ones further out; the length filter drops it later.
    const CBaseMathPoint j = t.skeleton.intersections[0].GetIntersectionPoint();
    EXPECT_NEAR(a.y, j.y, 5);
    EXPECT_NEAR(b.y, j.y, 5);
    // The lists go in still holding the T's cut, so only the return value tells that a plain bar
    // gives no cut.
    CContourPairing bar = Region(MakePolygon({{0, 0}, {400, 0}, {400, 100}, {0, 100}}));
    EXPECT_FALSE(bar.RemoveSkeletonIntersections(nullptr, 0, &first, &second, 1));
}

} // namespace
} // namespace BaseMathFns
