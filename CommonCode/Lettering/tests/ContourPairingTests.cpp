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
    const Case points[] = {{{5, 5}, true}, {{20, 20}, false}, {{45, 5}, false}, {{30, 20}, true}};
    for (const bool quick : {false, true}) {
        if (quick)
            p.SetupQuickBoundingRect();
        for (const Case& c : points)
            EXPECT_EQ(p.PtInContourPairing(c.at), c.inside) << c.at.x << "," << c.at.y << " " << quick;
    }
    EXPECT_TRUE(p.HasQuickBounds());
    EXPECT_EQ(p.quickBounds[2], 40);
    EXPECT_TRUE(p.LineInContourPairing({5, 5}, {35, 5}, false));
    EXPECT_FALSE(p.LineInContourPairing({5, 20}, {35, 20}, false)); // through the hole
    EXPECT_FALSE(p.LineInContourPairing({20, 20}, {22, 22}, false)); // starts in the hole
    EXPECT_FALSE(p.LineInContourPairing({5, 5}, {45, 5}, true));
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
    EXPECT_NEAR(p.GetArea(), 1600 - 100, 1e-6);
    EXPECT_NEAR(p.GetPerimeterLength(), 160 + 40, 1e-6);
    CBaseMathPoint min, max;
    p.GetContourPairingBounds(min, max);
    EXPECT_EQ(min.x, 0);
    EXPECT_EQ(max.y, 40);
    const CPositionDef onHole(1, 1.0);
    EXPECT_NEAR(p.GetInternalPointAngle(onHole),
                2 * CBaseMathClass::BASE_PI - p.GetChild(0).GetInternalPointAngle(1.0), 1e-12);
    EXPECT_EQ(p.GetInternalPointAngle(CPositionDef(0, 1.0)), p.GetParent().GetInternalPointAngle(1.0));
    EXPECT_EQ(p.GetInternalSectionAngle(0, 3), p.GetInternalPointAngle(CPositionDef(0, 0)));
    EXPECT_NEAR(p.GetBetweenContourDistance(CPositionDef(0, 0.5), CPositionDef(0, 2.25)), 20 + 40 + 10, 1e-9);
    EXPECT_NEAR(p.GetBetweenContourDistance(CPositionDef(0, 3.5), CPositionDef(0, 0.5)), 40, 1e-9);
    EXPECT_EQ(p.GetBetweenContourDistance(CPositionDef(0, 0.5), CPositionDef(1, 0.5)), -1);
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
    CPositionDef corner(0, 1.0);
    p.FillInOutVector(&corner);
    EXPECT_NEAR(corner.inVector.x, 1, 1e-9);
    EXPECT_NEAR(corner.outVector.y, 1, 1e-9);
    EXPECT_EQ(p.GetSectionConvexity(0, 2), 2);

    const CPositionDef closest = p.GetClosestToPoint({20, 18});
    EXPECT_EQ(closest.contourIndex, 1);
    CBaseMathPoint hit{-1, -1};
    double d2 = -1;
    ASSERT_TRUE(p.GetFirstLineCut({5, 20}, {30, 0}, &hit, &d2));
    EXPECT_NEAR(hit.x, 15, 1e-9);
    EXPECT_NEAR(d2, 100, 1e-9);
    EXPECT_FALSE(p.GetFirstLineCut({5, 5}, {1, 0}, &hit, &d2));
    EXPECT_NEAR(d2, 100, 1e-9);

    // From inside a convex region: one crossing on each side.
    CContourPairing disc;
    disc.AllocateChildren(0);
    disc.GetParent() = MakeCircle({50, 50}, 30, 8);
    CPositionDef forward(-1, -1), backward(-1, -1);
    EXPECT_EQ(disc.GetIntersectPointsAlongDirection({50, 50}, {1, 0}, forward, backward), 3);
    EXPECT_NEAR(disc.GetPoint(forward, false).x, 80, 0.01);
    EXPECT_NEAR(disc.GetPoint(backward, false).x, 20, 0.01);
    // Beside the hole the probe stops at the hole's edge.
    EXPECT_EQ(p.GetIntersectPointsAlongDirection({5, 20}, {1, 0}, forward, backward), 3);
    EXPECT_EQ(forward.contourIndex, 1);
    EXPECT_EQ(backward.contourIndex, 0);
}

TEST(ContourPairing, CopiesKeepGeometryAndWidthsButNotCrossPoints)
{
    CContourPairing p = SquareWithHole();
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
    p.Cleanup();
    EXPECT_EQ(p.GetContourCount(), 0);
}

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
    EXPECT_GE(bar.widthPercentiles[3], 12);
    EXPECT_LE(bar.widthPercentiles[3], 14);
    EXPECT_GE(bar.widthPercentiles[5], 120);
    EXPECT_LE(bar.widthPercentiles[0], bar.widthPercentiles[1]);
    for (int i = 0; i < CContourPairing::kPercentiles; ++i)
        EXPECT_EQ(bar.gapPercentiles[i], CContourPairing::kNoGapWidth); // one stroke, no gaps
    // Computed once: a second call keeps the values.
    bar.widthPercentiles[3] = 77;
    bar.CalculateMediansFromBitmap();
    EXPECT_EQ(bar.widthPercentiles[3], 77);

    // A U of two uprights 8 wide with a gap of 20 between them.
    CContourPairing u = Bars({{{0, 0}, {8, 0}, {8, 60}, {28, 60}, {28, 0}, {36, 0}, {36, 68}, {0, 68}}});
    u.CalculateMediansFromBitmap();
    EXPECT_GE(u.gapPercentiles[2], 18);
    EXPECT_LE(u.gapPercentiles[2], 21);
    EXPECT_GE(u.widthPercentiles[2], 8);
    EXPECT_LE(u.widthPercentiles[2], 11);

    // The accurate width from lines across a straight skeleton.
    std::vector<PointI> mid;
    for (int x = 10; x <= 110; ++x)
        mid.push_back({x, 6});
    CContourPairing accurate = Bars({{{0, 0}, {120, 0}, {120, 12}, {0, 12}}});
    accurate.skeleton.SetupPoints(mid.data(), int(mid.size()), int(mid.size()));
    ASSERT_TRUE(accurate.skeleton.CalculatePaths());
    accurate.CalculateMedianWidth();
    EXPECT_NEAR(accurate.medianWidth, 12, 1e-6);
    EXPECT_NEAR(accurate.wideWidth, 12, 1e-6);
    EXPECT_NEAR(accurate.GetMaxCutLength(), 12 * 1.6, 1e-6);
    EXPECT_GE(accurate.GetMinCutLength(), 1.0);
    EXPECT_LT(accurate.GetMinCutLength(), 16);
    EXPECT_TRUE(accurate.JoinLengthOK(CPositionDef(0, 0.4), CPositionDef(0, 2.5))); // 17 across, slanted
    EXPECT_FALSE(accurate.JoinLengthOK(CPositionDef(0, 1.5), CPositionDef(0, 3.5))); // 120 across is too long
    CContourPairing none = Bars({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
    none.CalculateMedianWidthAccurate();
    EXPECT_EQ(none.medianWidth, 0);
}

TEST(ContourPairing, ScanIteratorsVisitEveryPixelOncePerDirection)
{
    const int w = 5, h = 3;
    std::vector<std::unique_ptr<CContourPairing::MedianIt>> its;
    its.push_back(std::make_unique<CContourPairing::MyHIterator>(w, h));
    its.push_back(std::make_unique<CContourPairing::MyVIterator>(w, h));
    its.push_back(std::make_unique<CContourPairing::MyURIterator>(w, h));
    its.push_back(std::make_unique<CContourPairing::MyDRIterator>(w, h));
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
