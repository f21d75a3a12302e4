/*
 * Exercises CContourPairing, an outline with its holes, from plain geometry up to stroke widths
 * and skeletons. Small polygons whose answers can be worked out by hand go in, and results are
 * compared exactly where the arithmetic allows, or within bounds where a bitmap or a curve is
 * involved. Positions travel as CPositionDef: a contour index, 0 for the outline and 1 for the
 * first hole, and a t whose whole part picks the section and whose fraction the place along it.
 * Where a width or an end range comes from the skeleton, its points and paths are set up first.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include "ContourBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace BaseMathFns {
namespace {

// A 40 x 40 square outline with a 10 x 10 square hole, clockwise and anticlockwise on
// the screen (y down).
CContourPairing SquareWithHole()
{
    CContourPairing p;
    p.AllocateChildren(1);
    p.GetParent() = MakePolygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
    p.GetChild(0) = MakePolygon({{15, 15}, {15, 25}, {25, 25}, {25, 15}});
    return p;
}

TEST(ContourPairing, ContainmentOfPointsAndSegments)
{
    CContourPairing p = SquareWithHole();
    struct Case {
        CBaseMathPoint at;
        bool inside;
    };
    // (20, 20) is within the outline but in the hole, so it counts as outside; (30, 20) is level
    // with the hole and still in the solid part.
    const Case points[] = {{{5, 5}, true}, {{20, 20}, false}, {{45, 5}, false}, {{30, 20}, true}};
    // The quick bounding rect must not change an answer, so the same points are asked before and
    // after it is set up. The second pass leaves the bounds in place for the checks below the
    // loop.
    for (const bool quick : {false, true}) {
        if (quick)
            p.SetupQuickBoundingRect();
        for (const Case& c : points)
            EXPECT_EQ(p.PtInContourPairing(c.at), c.inside) << c.at.x << "," << c.at.y << " " << quick;
    }
    EXPECT_TRUE(p.HasQuickBounds());
    EXPECT_EQ(p.quickBounds[2], 40);
    // A segment needs its whole length in the solid part: y = 5 passes above the hole, which spans
    // 15 to 25, while y = 20 runs into it.
    EXPECT_TRUE(p.LineInContourPairing({5, 5}, {35, 5}, false));
    EXPECT_FALSE(p.LineInContourPairing({5, 20}, {35, 20}, false)); // through the hole
    EXPECT_FALSE(p.LineInContourPairing({20, 20}, {22, 22}, false)); // starts in the hole
    EXPECT_FALSE(p.LineInContourPairing({5, 5}, {45, 5}, true));
    // The temporary polygons serve the queries up to the matching free; setups are counted per
    // contour, so each one needs its own free.
    p.SetupTempPolygons();
    EXPECT_FALSE(p.LineInContourPairing({5, 20}, {35, 20}, true));
    EXPECT_TRUE(p.LineInContourPairing({5, 5}, {5, 35}, true));
    p.FreeTempPolygons();

    CContourPairing solid;
    solid.AllocateChildren(0);
    solid.GetParent() = MakePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_TRUE(solid.PtInContourPairing({5, 5}));
    EXPECT_EQ(solid.holeCount, 0);
}

TEST(ContourPairing, MeasuresAnglesAndDistances)
{
    CContourPairing p = SquareWithHole();
    // Hole area is taken off the outline's, but hole sides add to the perimeter.
    EXPECT_NEAR(p.GetArea(), 1600 - 100, 1e-6);
    EXPECT_NEAR(p.GetPerimeterLength(), 160 + 40, 1e-6);
    CBaseMathPoint min, max;
    p.GetContourPairingBounds(min, max);
    EXPECT_EQ(min.x, 0);
    EXPECT_EQ(max.y, 40);
    // Contour index 1 is GetChild(0). The solid part lies on the other side of a hole's edge, so
    // its angle there is the full turn less the hole's own angle.
    const CPositionDef onHole(1, 1.0);
    EXPECT_NEAR(p.GetInternalPointAngle(onHole),
                2 * CBaseMathClass::BASE_PI - p.GetChild(0).GetInternalPointAngle(1.0), 1e-12);
    EXPECT_EQ(p.GetInternalPointAngle(CPositionDef(0, 1.0)), p.GetParent().GetInternalPointAngle(1.0));
    // The corner that ends section 3 is the one that starts section 0, so both calls measure the
    // same place.
    EXPECT_EQ(p.GetInternalSectionAngle(0, 3), p.GetInternalPointAngle(CPositionDef(0, 0)));
    // Distance runs forward along the contour: half of section 0 (20), all of section 1 (40) and a
    // quarter of section 2 (10). From 3.5 to 0.5 it wraps past the start, 20 + 20. Positions on
    // different contours have no such path and give -1.
    EXPECT_NEAR(p.GetBetweenContourDistance(CPositionDef(0, 0.5), CPositionDef(0, 2.25)), 20 + 40 + 10, 1e-9);
    EXPECT_NEAR(p.GetBetweenContourDistance(CPositionDef(0, 3.5), CPositionDef(0, 0.5)), 40, 1e-9);
    EXPECT_EQ(p.GetBetweenContourDistance(CPositionDef(0, 0.5), CPositionDef(1, 0.5)), -1);
    // A start above the end means the range wraps: 3.5 to 0.5 on four sections covers 0.2. The
    // last argument, when false, turns the answer round.
    EXPECT_TRUE(CContourPairing::IsInTRange(3.5, 0.5, 0.2, 4, true));
    EXPECT_FALSE(CContourPairing::IsInTRange(3.5, 0.5, 0.2, 4, false));
    const double a = 1, b = 2;
    EXPECT_EQ(CContourPairing::doubleArrayComparer(&a, &b), -1);
    EXPECT_EQ(CContourPairing::doubleArrayComparer(&b, &a), 1);
    EXPECT_EQ(CContourPairing::doubleArrayComparer(&a, &a), 0);
}

TEST(ContourPairing, PointsDirectionsAndLineCuts)
{
    CContourPairing p = SquareWithHole();
    const CBaseMathPoint at = p.GetPoint(CPositionDef(0, 1.5), false);
    EXPECT_NEAR(at.x, 40, 1e-12);
    EXPECT_NEAR(at.y, 20, 1e-12);
    // At t = 1.0 section 0 arrives heading right and section 1 leaves heading down the screen; the
    // call stores both directions in the position itself.
    CPositionDef corner(0, 1.0);
    p.FillInOutVector(&corner);
    EXPECT_NEAR(corner.inVector.x, 1, 1e-9);
    EXPECT_NEAR(corner.outVector.y, 1, 1e-9);
    EXPECT_EQ(p.GetSectionConvexity(0, 2), 2);

    // (20, 18) lies in the hole, 3 from its top side and 18 from the outline's, so the answer must
    // name the hole.
    const CPositionDef closest = p.GetClosestToPoint({20, 18});
    EXPECT_EQ(closest.contourIndex, 1);
    CBaseMathPoint hit{-1, -1};
    double d2 = -1;
    // The second argument is a vector, not an end point: the cut runs from x = 5 to 35 and meets
    // the hole's left side at 15. The distance comes back squared, 10 * 10.
    ASSERT_TRUE(p.GetFirstLineCut({5, 20}, {30, 0}, &hit, &d2));
    EXPECT_NEAR(hit.x, 15, 1e-9);
    EXPECT_NEAR(d2, 100, 1e-9);
    // The vector's length limits the search: this one ends at (6, 5), short of every side. On a
    // miss d2 keeps its earlier value.
    EXPECT_FALSE(p.GetFirstLineCut({5, 5}, {1, 0}, &hit, &d2));
    EXPECT_NEAR(d2, 100, 1e-9);

    // From inside a convex region: one crossing on each side.
    CContourPairing disc;
    disc.AllocateChildren(0);
    disc.GetParent() = MakeCircle({50, 50}, 30, 8);
    CPositionDef forward(-1, -1), backward(-1, -1);
    // The result is 3 when a crossing is found on both sides. The start values of -1 are no valid
    // position, so a side left unwritten would show up.
    EXPECT_EQ(disc.GetIntersectPointsAlongDirection({50, 50}, {1, 0}, forward, backward), 3);
    EXPECT_NEAR(disc.GetPoint(forward, false).x, 80, 0.01);
    EXPECT_NEAR(disc.GetPoint(backward, false).x, 20, 0.01);
    // Beside the hole the probe stops at the hole's edge.
    EXPECT_EQ(p.GetIntersectPointsAlongDirection({5, 20}, {1, 0}, forward, backward), 3);
    // Forward from x = 5 the nearest edge is the hole's at 15; backward it is the outline's at 0.
    EXPECT_EQ(forward.contourIndex, 1);
    EXPECT_EQ(backward.contourIndex, 0);
}

TEST(ContourPairing, CopiesKeepGeometryAndWidthsButNotCrossPoints)
{
    CContourPairing p = SquareWithHole();
    // Values that can't come from the geometry, so finding them in the copy proves they were
    // carried over and not worked out again.
    p.medianWidth = 12;
    p.widthPercentiles[0] = 4;
    p.simplifyLevel = 2;
    p.crossPointsA.positions.Add(CPositionDef(0, 1));
    const PointI pts[] = {{1, 1}, {2, 1}};
    p.skeleton.SetupPoints(pts, 2, 2);
    const CContourPairing copy = p;
    EXPECT_EQ(copy.holeCount, 1);
    EXPECT_EQ(copy.GetContourCount(), 2);
    EXPECT_NEAR(copy.GetArea(), p.GetArea(), 1e-9);
    EXPECT_EQ(copy.medianWidth, 12);
    EXPECT_EQ(copy.widthPercentiles[0], 4);
    EXPECT_EQ(copy.simplifyLevel, 2);
    EXPECT_EQ(copy.skeleton.pointCount, 2);
    EXPECT_EQ(copy.crossPointsA.positions.GetCount(), 0);
    // Cleanup drops the outline as well as the holes, so the count of 2 falls to 0.
    p.Cleanup();
    EXPECT_EQ(p.GetContourCount(), 0);
}

// Builds a pairing without holes from the first outline in the list, which must therefore not be
// empty.
CContourPairing Bars(const std::vector<std::vector<CBaseMathPoint>>& outlines)
{
    CContourPairing p;
    p.AllocateChildren(0);
    p.GetParent() = MakePolygon(outlines[0]);
    return p;
}

TEST(ContourPairing, WidthPercentilesOfDrawnBars)
{
    // A bar 120 long and 12 across: most scan runs cross it, the longest runs along it.
    CContourPairing bar = Bars({{{0, 0}, {120, 0}, {120, 12}, {0, 12}}});
    bar.CalculateMediansFromBitmap();
    // Widths are counted in bitmap pixels, so a stroke of 12 may come out slightly wider. The
    // entries rise with the index, and entry 5 must reach the run along the whole bar.
    EXPECT_GE(bar.widthPercentiles[3], 12);
    EXPECT_LE(bar.widthPercentiles[3], 14);
    EXPECT_GE(bar.widthPercentiles[5], 120);
    EXPECT_LE(bar.widthPercentiles[0], bar.widthPercentiles[1]);
    for (int i = 0; i < CContourPairing::kPercentiles; ++i)
        EXPECT_EQ(bar.gapPercentiles[i], CContourPairing::kNoGapWidth); // one stroke, no gaps
    // Computed once: a second call keeps the values.
    bar.widthPercentiles[3] = 77;
    // 77 could not result from this bar, so its survival shows that nothing was calculated again.
    bar.CalculateMediansFromBitmap();
    EXPECT_EQ(bar.widthPercentiles[3], 77);

    // A U of two uprights 8 wide with a gap of 20 between them.
    CContourPairing u = Bars({{{0, 0}, {8, 0}, {8, 60}, {28, 60}, {28, 0}, {36, 0}, {36, 68}, {0, 68}}});
    u.CalculateMediansFromBitmap();
    // The gap is open at the top, but a horizontal run between the uprights still has ink on both
    // sides and measures about 20.
    EXPECT_GE(u.gapPercentiles[2], 18);
    EXPECT_LE(u.gapPercentiles[2], 21);
    EXPECT_GE(u.widthPercentiles[2], 8);
    EXPECT_LE(u.widthPercentiles[2], 11);

    // The accurate width from lines across a straight skeleton.
    std::vector<PointI> mid;
    for (int x = 10; x <= 110; ++x)
        mid.push_back({x, 6});
    CContourPairing accurate = Bars({{{0, 0}, {120, 0}, {120, 12}, {0, 12}}});
    // The third argument matches the number of columns the points span in each call here: 101 for
    // x = 10 to 110, and 1 for a vertical run. CalculatePaths must follow before the widths are
    // asked for.
    accurate.skeleton.SetupPoints(mid.data(), int(mid.size()), int(mid.size()));
    ASSERT_TRUE(accurate.skeleton.CalculatePaths());
    accurate.CalculateMedianWidth();
    EXPECT_NEAR(accurate.medianWidth, 12, 1e-6);
    EXPECT_NEAR(accurate.wideWidth, 12, 1e-6);
    // The longest allowed cut is 1.6 median widths, 19.2 here. The two join tests below fall on
    // either side of it.
    EXPECT_NEAR(accurate.GetMaxCutLength(), 12 * 1.6, 1e-6);
    EXPECT_GE(accurate.GetMinCutLength(), 1.0);
    EXPECT_LT(accurate.GetMinCutLength(), 16);
    // From (48, 0) to (60, 12) is about 16.97, under the 19.2 limit.
    EXPECT_TRUE(accurate.JoinLengthOK(CPositionDef(0, 0.4), CPositionDef(0, 2.5))); // 17 across, slanted
    EXPECT_FALSE(accurate.JoinLengthOK(CPositionDef(0, 1.5), CPositionDef(0, 3.5))); // 120 across is too long
    // Without skeleton points there is nothing to measure across, and the width ends up 0.
    CContourPairing none = Bars({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
    none.CalculateMedianWidthAccurate();
    EXPECT_EQ(none.medianWidth, 0);
}


TEST(ContourPairing, SkeletonSetUpAndItsFallback)
{
    CContourPairing bar = Bars({{{0, 0}, {120, 0}, {120, 16}, {0, 16}}});
    ASSERT_TRUE(bar.SetupSkeletonData(nullptr));
    EXPECT_TRUE(bar.skeletonReady);
    ASSERT_GE(bar.skeleton.pathCount, 1);
    EXPECT_GT(bar.skeleton.pointCount, 80);
    // A skeleton point outside the solid part would spoil any width measured from it, so each one
    // is tested.
    for (int i = 0; i < bar.skeleton.pointCount; ++i)
        EXPECT_TRUE(bar.PtInContourPairing({double(bar.skeleton.points[size_t(i)].x), double(bar.skeleton.points[size_t(i)].y)}));
    EXPECT_TRUE(bar.SetupSkeletonData(nullptr)); // once only

    // Three points or fewer become a horizontal line at mid height.
    CContourPairing box = Bars({{{0, 0}, {30, 0}, {30, 10}, {0, 10}}});
    // Two points are too few to give the skeleton a direction; the 30 x 10 box then gets a line at
    // y = 5.
    const PointI few[] = {{5, 5}, {6, 5}};
    box.skeleton.SetupPoints(few, 2, 2);
    box.BeefUpSkeleton();
    ASSERT_GT(box.skeleton.pointCount, 20);
    for (int i = 0; i < box.skeleton.pointCount; ++i)
        EXPECT_EQ(box.skeleton.points[size_t(i)].y, 5);
    EXPECT_EQ(box.skeleton.pathCount, 1);
    EXPECT_FALSE(box.CreateBetterSkeletonFromParent(nullptr));

    // A piece of a longer bar borrows the parent's skeleton when its own runs across.
    CContourPairing piece = Bars({{{40, 0}, {80, 0}, {80, 16}, {40, 16}}});
    // A vertical run at x = 60 crosses the bar instead of following it. The parent `bar` already
    // has its skeleton from the checks above, which the borrowing depends on.
    std::vector<PointI> across;
    for (int y = 1; y < 15; ++y)
        across.push_back({60, y});
    piece.skeleton.SetupPoints(across.data(), int(across.size()), 1);
    ASSERT_TRUE(piece.skeleton.CalculatePaths());
    EXPECT_TRUE(piece.CreateBetterSkeletonFromParent(&bar));
    const PointI a = piece.skeleton.points[size_t(piece.skeleton.paths[0].pointIndices.front())];
    const PointI b = piece.skeleton.points[size_t(piece.skeleton.paths[0].pointIndices.back())];
    // The old run had a single x, so ends more than 20 apart in x can only come from the
    // replacement.
    EXPECT_GT(std::abs(a.x - b.x), 20);
}

TEST(ContourPairing, EndRangesOfABar)
{
    CContourPairing bar = Bars({{{0, 0}, {120, 0}, {120, 16}, {0, 16}}});
    ASSERT_TRUE(bar.SetupSkeletonData(nullptr));
    bar.CalculateMedianWidth();
    CPositionDef s1, e1, s2, e2;
    bar.GetRangesForEnds(bar.skeleton.GetLongestPath(), s1, e1, s2, e2);
    // The range ends are whole t values from 0 to 3, so they sit on corners and not part way along
    // a side.
    for (const CPositionDef* p : {&s1, &e1, &s2, &e2}) {
        EXPECT_EQ(p->contourIndex, 0);
        EXPECT_EQ(p->t, std::floor(p->t));
        EXPECT_GE(p->t, 0);
        EXPECT_LT(p->t, 4);
    }
    // With path -1 the range becomes nearly the whole contour, 0 to 3.99. The contour index passed
    // in, 3, is left alone.
    CPositionDef n1(3, 1), n2, n3, n4;
    bar.GetRangesForEnds(-1, n1, n2, n3, n4);
    EXPECT_EQ(n1.t, 0);
    EXPECT_EQ(n1.contourIndex, 3);
    EXPECT_NEAR(n2.t, 4 - 0.01, 1e-12);
}

TEST(ContourPairing, SharpTurnsOfCrossPoints)
{
    // A 200 x 200 square: side a runs along section 0, side b along section 2.
    CContourPairing p = Bars({{{0, 0}, {200, 0}, {200, 200}, {0, 200}}});
    struct Case {
        double stepA, stepB;
        int left;
    };
    // Steps are distances along sides of 200, so 10 becomes t = 0.05. Steps of 10 and 31 differ by
    // more than three times and the middle pair goes; 10 and 30 sit on the limit and stay. 16 and
    // 60 stay although their ratio is 3.75, so the ratio alone doesn't decide.
    const Case cases[] = {{10, 31, 2}, {10, 30, 3}, {16, 60, 3}};
    for (const Case& c : cases) {
        CCrossPointArray a, b;
        for (const double t : {0.0, c.stepA / 200, 0.5})
            a.positions.Add(CPositionDef(0, t));
        for (const double t : {2.0, 2 + c.stepB / 200, 2.5})
            b.positions.Add(CPositionDef(0, t));
        p.RemoveCrossPointSharpTurns(&a, &b);
        EXPECT_EQ(a.positions.GetCount(), c.left) << c.stepA << " " << c.stepB;
        // Points are removed in pairs, so the two arrays keep equal lengths.
        EXPECT_EQ(b.positions.GetCount(), c.left);
        EXPECT_EQ(a.positions.data[a.positions.lastIndex].t, 0.5); // the ends stay
    }
}

TEST(ContourPairing, SerifTestOnSkeletonJunctions)
{
    struct Case {
        int stem; // points below the bar
        bool expected;
    };
    // Both stems meet the same 101 point bar at its middle; only their length decides the answer.
    const Case cases[] = {{12, false}, {30, true}};
    for (const Case& c : cases) {
        CContourPairing t = Bars({{{-5, -5}, {105, -5}, {105, 40}, {-5, 40}}});
        std::vector<PointI> pts;
        for (int x = 0; x <= 100; ++x)
            pts.push_back({x, 0});
        for (int y = 1; y <= c.stem; ++y)
            pts.push_back({50, y});
        t.skeleton.SetupPoints(pts.data(), int(pts.size()), 101);
        ASSERT_TRUE(t.skeleton.CalculatePaths());
        ASSERT_EQ(t.skeleton.intersectionCount, 1);
        EXPECT_EQ(t.CheckSerifCondition2(&t.skeleton.intersections[0], false), c.expected) << c.stem;
    }
    // An intersection without branches, on a pairing without a skeleton, must give false.
    CSkeletonIntersections two;
    CContourPairing none;
    EXPECT_FALSE(none.CheckSerifCondition2(&two, false));
}


TEST(ContourPairing, OddPairingsGiveResultsWithoutFailing)
{
    // A hole touching the outline, a contour of one section, and no contours at all.
    CContourPairing touching;
    touching.AllocateChildren(1);
    touching.GetParent() = MakePolygon({{0, 0}, {60, 0}, {60, 30}, {0, 30}});
    touching.GetChild(0) = MakePolygon({{0, 10}, {0, 20}, {20, 20}, {20, 10}});
    CContourPairing single;
    single.AllocateChildren(0);
    // The single curve returns to its own start along the same line, so it encloses no area.
    single.GetParent() = MakeContour({MakeCurve({0, 0}, {20, 40}, {0, 0})});
    CContourPairing empty;
    // Runs the preparation steps in sequence on each odd shape. The bounds are loose because
    // finishing with usable values is the point, not the values themselves.
    for (CContourPairing* p : {&touching, &single, &empty}) {
        p->SetupSkeletonData(nullptr);
        p->CalculateMedianWidth();
        CPositionDef s1, e1, s2, e2;
        p->GetRangesForEnds(p->skeleton.GetLongestPath(), s1, e1, s2, e2);
        p->SetupSkeletonForObjCreation(nullptr);
        EXPECT_GE(p->medianWidth, -1);
        EXPECT_EQ(p->PtInContourPairing({1e9, 1e9}), false);
    }
    EXPECT_TRUE(touching.skeletonReady);
    EXPECT_GT(touching.skeleton.pointCount, 0);
}

TEST(ContourPairing, ScanIteratorsVisitEveryPixelOncePerDirection)
{
    const int w = 5, h = 3;
    std::vector<std::unique_ptr<CContourPairing::MedianIt>> its;
    its.push_back(std::make_unique<CContourPairing::MyHIterator>(w, h));
    its.push_back(std::make_unique<CContourPairing::MyVIterator>(w, h));
    its.push_back(std::make_unique<CContourPairing::MyURIterator>(w, h));
    its.push_back(std::make_unique<CContourPairing::MyDRIterator>(w, h));
    // Each iterator covers the grid by start positions: set a start, then step until the end.
    // Together the runs must touch all 15 pixels once, or runs would be missed or counted twice in
    // the widths.
    for (auto& it : its) {
        std::vector<int> visits(w * h, 0);
        for (int s = 0; s < it->HowManyStartPositions(); ++s) {
            it->SetStart(s);
            for (; !it->AtEnd(); ++*it)
                ++visits[size_t(it->ArrayPos())];
        }
        for (int v : visits)
            EXPECT_EQ(v, 1);
    }
    // Start 0 is the bottom left pixel, (0, 2) on this grid; after one step GetPrev still returns
    // it.
    CContourPairing::MyDRIterator dr(w, h);
    dr.SetStart(0);
    ++dr;
    int px = -1, py = -1;
    dr.GetPrev(px, py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, h - 1);
    EXPECT_EQ(dr.steps, 1);
}

} // namespace
} // namespace BaseMathFns
