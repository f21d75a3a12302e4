/*
 * Tests how a region is cut into simpler pieces, first filter by filter and then as a whole.
 * Proposed cuts are held in two parallel lists, where entry i of each gives the two ends of cut i,
 * so a filter has to remove from both together. The filters drop cuts that are too long, too close
 * to the outline, leave too little of it, or cross an earlier cut, and another step adds cuts for
 * holes reached only once. The later tests run complete passes and compare the areas of the pieces
 * with that of the region, at the end with the help of Python's shapely.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include "ContourBuilders.h"
#include "GeometryCheck.h"
#include "PairingBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace BaseMathFns {
namespace {

CContourPairing Square(double size, const std::vector<CContour>& holes = {})
{
    return Region(MakePolygon({{0, 0}, {size, 0}, {size, size}, {0, size}}), holes);
}

// Replaces whatever an earlier case left in the lists, so one pair of lists can serve several
// cases.
void SetCuts(CPositionDefList& first, CPositionDefList& second, const std::vector<std::pair<CPositionDef, CPositionDef>>& cuts)
{
    first.items.clear();
    second.items.clear();
    for (const auto& c : cuts) {
        first.items.push_back(c.first);
        second.items.push_back(c.second);
    }
}

// The t values of the first ends are enough to tell which cuts survived, as the cases give their
// cuts different ones.
std::vector<double> FirstEnds(const CPositionDefList& first)
{
    std::vector<double> t;
    for (const CPositionDef& p : first.items)
        t.push_back(p.t);
    return t;
}

double PiecesArea(const CContourPairing* pieces, int n)
{
    double area = 0;
    for (int i = 0; i < n; ++i) {
        area += std::fabs(pieces[i].contours[0].GetArea());
        for (int h = 0; h < pieces[i].holeCount; ++h)
            area -= std::fabs(pieces[i].contours[size_t(h) + 1].GetArea());
    }
    return area;
}

TEST(ContourPairingSimplify, LengthAndClearanceFilters)
{
    CContourPairing square = Square(16);
    square.wideWidth = 10; // cuts up to 16 long
    CPositionDefList first, second;
    // The first cut is the whole bottom edge, exactly 16 long, and stays, so the limit is
    // inclusive. The second ends at (16, 0.16), about 16.0008 away, and goes.
    SetCuts(first, second, {{CPositionDef(0, 0), CPositionDef(0, 1)}, {CPositionDef(0, 0), CPositionDef(0, 1.01)}});
    EXPECT_TRUE(square.CheckJoinPairLengths(&first, &second));
    EXPECT_EQ(FirstEnds(first), std::vector<double>{0});
    EXPECT_EQ(second.items.front(), CPositionDef(0, 1));

    const CContourPairing big = Square(40);
    struct Case {
        const char* name;
        CPositionDef a, b;
        bool stays;
    };
    // In coordinates the cuts are x = 10 from bottom to top, x = 2 from bottom to top, and (2, 0)
    // to (0, 6.7). The second runs 40 long only 2 from the left edge and is dropped, while the
    // third is about 7 long and is kept though it is just as near.
    const Case cases[] = {
        {"across the middle", CPositionDef(0, 0.25), CPositionDef(0, 2.75), true},
        {"along the left edge", CPositionDef(0, 0.05), CPositionDef(0, 2.95), false},
        {"short, however near", CPositionDef(0, 0.05), CPositionDef(0, 3.8325), true},
    };
    for (const Case& c : cases) {
        SetCuts(first, second, {{c.a, c.b}});
        big.RemovePairsTooCloseToContours(&first, &second);
        EXPECT_EQ(first.GetCount(), c.stays ? 1 : 0) << c.name;
    }
}

TEST(ContourPairingSimplify, CutsLeavingTooLittleOutlineAreRemoved)
{
    const CContourPairing square = Square(40);
    const CContourPairing ring = Square(40, {MakePolygon({{15, 15}, {15, 25}, {25, 25}, {25, 15}})});
    const CContourPairing bar = Region(MakePolygon({{0, 0}, {100, 0}, {100, 10}, {0, 10}}));
    struct Case {
        const char* name;
        const CContourPairing* region;
        std::vector<std::pair<CPositionDef, CPositionDef>> cuts;
        std::vector<double> left;
    };
    // What counts is the outline left between the two ends, in either direction. The thin end
    // piece keeps only 5 + 10 + 5 = 20 of it and goes, while the cut across the square leaves 80
    // on both sides. A cut to a hole has its ends on different contours, so it does not split the
    // outline by itself and stays.
    const Case cases[] = {
        {"none", &square, {}, {}},
        {"ends 20 apart", &square, {{CPositionDef(0, 0.25), CPositionDef(0, 0.75)}}, {}},
        {"ends 20 apart the other way", &square, {{CPositionDef(0, 0.75), CPositionDef(0, 0.25)}}, {}},
        {"across", &square, {{CPositionDef(0, 0.5), CPositionDef(0, 2.5)}}, {0.5}},
        {"to a hole", &ring, {{CPositionDef(0, 0.5), CPositionDef(1, 3.5)}}, {0.5}},
        {"a thin end piece", &bar, {{CPositionDef(0, 0.05), CPositionDef(0, 2.95)}, {CPositionDef(0, 0.5), CPositionDef(0, 2.5)}}, {0.5}},
    };
    for (const Case& c : cases) {
        CPositionDefList first, second;
        SetCuts(first, second, c.cuts);
        c.region->RemovePairsCausingShortSections(&first, &second);
        EXPECT_EQ(FirstEnds(first), c.left) << c.name;
        EXPECT_EQ(second.GetCount(), first.GetCount()) << c.name;
    }
}

TEST(ContourPairingSimplify, OfCrossingCutsTheLaterGoes)
{
    const CContourPairing square = Square(40);
    CPositionDefList first, second;
    // All three cuts pass through the centre (20, 20). The first in the list wins and both later
    // ones go, so the order of the list decides the result.
    SetCuts(first, second, {{CPositionDef(0, 0), CPositionDef(0, 2)}, {CPositionDef(0, 1), CPositionDef(0, 3)},
                            {CPositionDef(0, 0.5), CPositionDef(0, 2.5)}});
    EXPECT_TRUE(square.VerifyNotCrossing(&first, &second));
    EXPECT_EQ(FirstEnds(first), std::vector<double>{0});
    // The first two are parallel, at x = 10 and x = 20, and the third crosses both at y = 20.
    SetCuts(first, second, {{CPositionDef(0, 0.25), CPositionDef(0, 2.75)}, {CPositionDef(0, 0.5), CPositionDef(0, 2.5)},
                            {CPositionDef(0, 1.5), CPositionDef(0, 3.5)}});
    EXPECT_TRUE(square.VerifyNotCrossing(&first, &second));
    EXPECT_EQ(FirstEnds(first), (std::vector<double>{0.25, 0.5}));
    // The result tells whether something was removed, so a second call on the cleaned lists
    // returns false.
    EXPECT_FALSE(square.VerifyNotCrossing(&first, &second));
}

TEST(ContourPairingSimplify, AHoleReachedByOneCutGetsASecond)
{
    CContourPairing ring = Square(40, {MakePolygon({{15, 15}, {15, 25}, {25, 25}, {25, 15}})});
    // The hole check on a region with holes is run between this call and FreeTempPolygons.
    ring.SetupTempPolygons();
    CPositionDefList first, second;
    SetCuts(first, second, {{CPositionDef(0, 0.5), CPositionDef(1, 3.5)}});
    // A hole reached by one cut would make the trace cross straight back, so a second cut is added
    // from the outline to the hole. The result is 2 when the lists were changed and 1 when they
    // could stay as they were.
    EXPECT_EQ(ring.VerifyCornerJoinsForHoles(&first, &second), 2);
    ASSERT_EQ(first.GetCount(), 2);
    EXPECT_EQ(first.items.back().contourIndex, 0);
    EXPECT_EQ(second.items.back().contourIndex, 1);
    EXPECT_EQ(ring.VerifyCornerJoinsForHoles(&first, &second), 1); // now cut free

    SetCuts(first, second, {});
    EXPECT_EQ(ring.VerifyCornerJoinsForHoles(&first, &second), 1); // the hole stays a hole

    CContourPairing two = Square(60, {MakePolygon({{10, 10}, {10, 20}, {20, 20}, {20, 10}}),
                                      MakePolygon({{40, 40}, {40, 50}, {50, 50}, {50, 40}})});
    two.SetupTempPolygons();
    // Both cuts join the two holes to each other and neither reaches the outline. Afterwards just
    // one hole-to-hole cut may be left, with the outline reached by other cuts.
    SetCuts(first, second, {{CPositionDef(1, 1.5), CPositionDef(2, 3.5)}, {CPositionDef(1, 2.5), CPositionDef(2, 0.5)}});
    EXPECT_EQ(two.VerifyCornerJoinsForHoles(&first, &second), 2);
    int holeToHole = 0;
    for (auto a = first.items.begin(), b = second.items.begin(); a != first.items.end(); ++a, ++b)
        holeToHole += a->contourIndex > 0 && b->contourIndex > 0;
    EXPECT_EQ(holeToHole, 1);
    two.FreeTempPolygons();
    ring.FreeTempPolygons();

    const CContourPairing solid = Square(40);
    // Without holes there is nothing to do, even though the lists still hold ends on contours 1
    // and 2 from the region before. No temporary polygons are set up for this call.
    EXPECT_EQ(solid.VerifyCornerJoinsForHoles(&first, &second), 1);
}

TEST(ContourPairingSimplify, PassesCutAnLIntoTwoPiecesAndStopAtTheLevelLimit)
{
    CContourPairing l = Region(MakePolygon({{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}}));
    l.wideWidth = 20;
    std::unique_ptr<CContourPairing[]> pieces;
    // A limit of 0 allows no cutting, so the one result is a copy with all 6 sections. The region
    // is still recorded as its own root.
    ASSERT_EQ(l.SimplifyNR2(pieces, 0), 1);
    EXPECT_EQ(pieces[0].GetParent().sectionCount, 6);
    EXPECT_EQ(l.rootPairing, &l);

    ASSERT_EQ(l.SimplifyNR2(pieces, 9), 2);
    // The L covers 40 x 10 + 10 x 30 = 700.
    EXPECT_NEAR(PiecesArea(pieces.get(), 2), 700, 1e-6);
    for (int i = 0; i < 2; ++i) {
        // The limit was 9, but one cut leaves nothing more to divide, so the pieces stay at level
        // 1.
        EXPECT_EQ(pieces[i].simplifyLevel, 1);
        // The pieces point back to the region they came from, so it has to outlive them while this
        // pointer is in use.
        EXPECT_EQ(pieces[i].rootPairing, &l);
    }

    // Nothing to cut: one copy.
    CContourPairing bar = Region(MakePolygon({{0, 0}, {100, 0}, {100, 20}, {0, 20}}));
    bar.wideWidth = 20;
    ASSERT_EQ(bar.SimplifyNR2(pieces, 9), 1);
    EXPECT_NEAR(PiecesArea(pieces.get(), 1), 2000, 1e-9);
    int count = -1;
    std::unique_ptr<CContourPairing[]> once;
    // A single pass with nothing to cut reports false, sets the count to 0 and makes no array. The
    // copy seen above is therefore supplied by SimplifyNR2 and not by the pass.
    EXPECT_FALSE(bar.SimplifyOnce(once, count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(once, nullptr);
}

TEST(ContourPairingSimplify, RingIsCutIntoPiecesCoveringIt)
{
    CContourPairing ring = Square(40, {MakePolygon({{15, 15}, {15, 25}, {25, 25}, {25, 15}})});
    ring.wideWidth = 20;
    std::unique_ptr<CContourPairing[]> pieces;
    const int n = ring.SimplifyNR2(pieces, 9);
    ASSERT_GE(n, 2);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(pieces[i].holeCount, 0) << i;
    EXPECT_NEAR(PiecesArea(pieces.get(), n), 1500, 1.0);
}

// A contour as a python list of its section start points (straight sections only).
std::string PythonRing(const CContour& c)
{
    // Only start points are written, because each section's end is the next one's start. The
    // trailing commas are valid in Python.
    std::string out = "[";
    for (int s = 0; s < c.sectionCount; ++s) {
        const CBaseMathPoint p = c.sections[s].GetPointOnSection(0, false);
        out += "(" + Num(p.x) + "," + Num(p.y) + "),";
    }
    return out + "]";
}

std::string PythonPolygon(const CContourPairing& p)
{
    std::string holes = "[";
    for (int h = 0; h < p.holeCount; ++h)
        holes += PythonRing(p.contours[size_t(h) + 1]) + ",";
    // buffer(0) is the usual shapely way to rebuild a polygon whose ring touches itself, which
    // area and union operations could otherwise reject.
    return "Polygon(" + PythonRing(p.contours[0]) + "," + holes + "]).buffer(0)";
}

TEST(ContourPairingSimplify, PiecesOfSyntheticRegionsAreClosedAndCoverTheRegion)
{
    if (!PythonHas("shapely"))
        GTEST_SKIP() << "python3-shapely is not installed";
    // Holes list their corners in the opposite order, so that they run against the outline.
    auto square = [](double x, double y, double w, double h, bool hole) {
        return hole ? MakePolygon({{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}})
                    : MakePolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    };
    struct Case {
        const char* name;
        CContourPairing region;
        int minPieces;
    };
    // The piece counts are lower bounds, so a different choice of cuts still passes as long as the
    // areas agree.
    const Case cases[] = {
        {"bar", Region(square(0, 0, 200, 20, false)), 1},
        {"ring", Region(square(0, 0, 100, 100, false), {square(20, 20, 60, 60, true)}), 2},
        {"L", Region(MakePolygon({{0, 0}, {100, 0}, {100, 20}, {20, 20}, {20, 100}, {0, 100}})), 2},
        {"T", Region(MakePolygon({{0, 0}, {100, 0}, {100, 20}, {60, 20}, {60, 100}, {40, 100}, {40, 20}, {0, 20}})), 2},
        {"H", Region(MakePolygon({{0, 0}, {20, 0}, {20, 40}, {80, 40}, {80, 0}, {100, 0}, {100, 100}, {80, 100},
                                  {80, 60}, {20, 60}, {20, 100}, {0, 100}})), 3},
        {"figure eight", Region(square(0, 0, 60, 110, false), {square(20, 20, 20, 30, true), square(20, 70, 20, 20, true)}), 2},
        {"dot", Region(square(40, 40, 20, 20, false)), 1},
    };
    for (const Case& c : cases) {
        // SimplifyNR2 writes to the region it is called on, so it works on a copy, and the script
        // below describes the unchanged original.
        CContourPairing region = c.region;
        region.wideWidth = 20;
        std::unique_ptr<CContourPairing[]> pieces;
        const int n = region.SimplifyNR2(pieces, 9);
        ASSERT_GE(n, 1) << c.name;
        EXPECT_GE(n, c.minPieces) << c.name;
        std::string script = "from shapely.geometry import Polygon\nfrom shapely.ops import unary_union\n"
                             "region = " + PythonPolygon(c.region) + "\npieces = [";
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < pieces[i].GetContourCount(); ++k) {
                const CContour& contour = pieces[i].contours[size_t(k)];
                ASSERT_GT(contour.sectionCount, 2) << c.name;
                for (int s = 0; s < contour.sectionCount; ++s) {
                    const CBaseMathPoint end = contour.sections[s].GetPointOnSection(1, false);
                    const CBaseMathPoint next = contour.sections[(s + 1) % contour.sectionCount].GetPointOnSection(0, false);
                    EXPECT_NEAR(end.x, next.x, 1e-6) << c.name << " piece " << i;
                    EXPECT_NEAR(end.y, next.y, 1e-6) << c.name << " piece " << i;
                }
            }
            script += PythonPolygon(pieces[i]) + ",";
        }
        // Two areas are compared, each within 1 percent. The plain sum shows missing or doubled
        // parts, and the union shows an overlap that makes up for a gap: if one half of a bar came
        // back twice, the sum would be right but the union only half.
        script += "]\ntotal = sum(p.area for p in pieces)\n"
                  "ok = abs(total - region.area) <= 0.01 * region.area and "
                  "abs(unary_union(pieces).area - region.area) <= 0.01 * region.area\n"
                  "print('ok' if ok else 'bad %f %f' % (total, region.area))\n";
        // The script prints one line in either case, so on failure the message shows the summed
        // area beside the expected one.
        EXPECT_EQ(RunPython(script), "ok\n") << c.name << " in " << n << " pieces";
    }
}

} // namespace
} // namespace BaseMathFns
