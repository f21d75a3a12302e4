/*
 * Checks how CMotifRunMaker repeats a motif along a line of pixels and joins the copies with runs.
 * A maker needs a motif, from SetupMotif or set directly, and pixels from one of the line setups
 * before ProcessGeneral fills points, pointTypes and motifEnds. The tests also take the pieces one
 * by one: rounding, the runs between motifs, smoothed gradients and the closing stitches. Straight
 * lines are used widely because the expected positions can then be worked out by hand.
 */
#include "MotifManager/MotifRun.h"
#include "MotifManager/tests/MotifTestSupport.h"

#include "Maths/PolygonMeasures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace MotifRun;

namespace {

// As x equals the index, distances along the line can be read straight from the coordinates.
std::vector<PointI> Line(int n, int y = 0)
{
    std::vector<PointI> line;
    for (int i = 0; i < n; ++i)
        line.push_back({i, y});
    return line;
}

// A maker over a straight line with a copy of the motif (not fitted).
struct Placement {
    // The maker holds a plain pointer to the motif, which the placement owns. The pixel line is
    // local to the constructor, so the maker has to work from its own copy of the pixels.
    Placement(const std::vector<PointI>& motifPoints, int pixels, double spacing, bool overlap = false)
        : motif(MotifTest::Motif(motifPoints))
    {
        const auto line = Line(pixels);
        maker.motif = motif.get();
        maker.spacing = spacing;
        maker.overlapTest = overlap;
        maker.SetupCurve_Pixels(line.data(), line.size(), false);
    }
    std::unique_ptr<CPointRunMotif> motif;
    CMotifRunMaker maker;
};

} // namespace

TEST(MotifRunMaker, MulDivRoundsHalfAwayFromZero)
{
    // 7 / 2 = 3.5 goes to 4 and -3.5 to -4. In the last case the product is 6000000000, beyond 32
    // bits, so it must be formed in a wider type before dividing.
    const int cases[][4] = {{7, 1, 2, 4}, {-7, 1, 2, -4}, {7, 1, -2, -4}, {5, 1, 3, 2}, {2000000000, 3, 4, 1500000000}};
    for (const auto& c : cases)
        EXPECT_EQ(Win32::MulDiv(c[0], c[1], c[2]), c[3]) << c[0] << " " << c[1] << " " << c[2];
}

TEST(MotifRunMaker, RunsBetweenMotifsPlaceANeedleEveryQuarterWithinLimits)
{
    const auto line = Line(200);
    CArray_MFC<PointI> points;
    CArray_MFC<int> types;
    AddRun(line.data(), 0, 10, points, types);
    // A quarter of 10 is below the smallest stride of 4, so needles fall at 4 and 8, and the end
    // is added at 10. The two ends are corners, the needles between them are not.
    EXPECT_EQ(points.vector(), (std::vector<PointI>{{0, 0}, {4, 0}, {8, 0}, {10, 0}}));
    EXPECT_EQ(types.vector(), (std::vector<int>{1, 0, 0, 1}));
    // A run that starts where the output ends marks that point a corner.
    types[types.GetUpperBound()] = 0;
    AddRun(line.data(), 10, 50, points, types);
    EXPECT_EQ(types[3], 1);
    EXPECT_EQ(points.vector().back(), (PointI{50, 0}));
    EXPECT_EQ(points[5], (PointI{30, 0})); // stride 10
    // Pairs of run length and expected stride: a quarter of 19 gives 4, a quarter of 60 gives 15,
    // and 150 is held at the upper limit of 15.
    const int strides[][2] = {{19, 4}, {60, 15}, {150, 15}};
    for (const auto& s : strides) {
        CArray_MFC<PointI> p;
        CArray_MFC<int> t;
        AddRun(line.data(), 0, s[0], p, t);
        EXPECT_EQ(p[1].x, s[1]) << s[0];
    }
    CArray_MFC<PointI> one;
    CArray_MFC<int> oneType;
    AddRun(line.data(), 3, 3, one, oneType);
    // A run of no length still yields its point, but not as a corner.
    EXPECT_EQ(one.vector(), (std::vector<PointI>{{3, 0}}));
    EXPECT_EQ(oneType[0], 0);
}

TEST(MotifRunMaker, GradientsAreSmoothedBetweenKnotsTwelvePixelsApart)
{
    // A staircase: raw tangents jitter.
    auto stairs = [](int n) {
        std::vector<PointI> v;
        for (int i = 0; i < n; ++i)
            v.push_back({i, (i / 2) % 2 == 0 ? i / 3 : i / 3 + 1});
        return v;
    };
    // 12 pixels end at index 11, short of a second knot, so the raw gradients stay. 13 pixels have
    // knots at 0 and 12, and those between are interpolated: index 3 takes a quarter of the
    // change.
    for (int n : {12, 13}) {
        const auto line = stairs(n);
        CMotifRunMaker maker;
        maker.SetupCurve_Pixels(line.data(), line.size(), false);
        std::vector<DPoint> raw(line.size());
        GetFiniteDiffGradients(line.data(), int(line.size()), raw.data());
        for (int i = 0; i < n; ++i) {
            DPoint expected = raw[i];
            if (n == 13 && i > 0 && i < 12)
                expected = {raw[0].x + (i / 12.0) * (raw[12].x - raw[0].x),
                            raw[0].y + (i / 12.0) * (raw[12].y - raw[0].y)};
            EXPECT_DOUBLE_EQ(maker.gradients[i].x, expected.x) << n << " " << i;
            EXPECT_DOUBLE_EQ(maker.gradients[i].y, expected.y) << n << " " << i;
        }
    }
    // Duplicate pixels are dropped; a constant gradient is the chord's direction.
    const std::vector<PointI> doubled{{0, 0}, {0, 0}, {1, 1}, {1, 1}, {2, 2}};
    CMotifRunMaker maker;
    maker.SetupCurve_Pixels(doubled.data(), doubled.size(), true);
    EXPECT_EQ(maker.pixelCount, 3);
    // The start pointer looks into the maker's own vector, so it has to be set again whenever the
    // pixels are replaced.
    EXPECT_EQ(maker.pixelStart, maker.pixels.data());
    EXPECT_NEAR(maker.gradients[1].x, 0.7071067811865476, 1e-15);
    maker.SetupHorizontalLine(5, 2, 7);
    // Going from 5 to 2 the pixels run leftwards with both ends included, hence the gradient of
    // -1.
    EXPECT_EQ(maker.pixels, (std::vector<PointI>{{5, 7}, {4, 7}, {3, 7}, {2, 7}}));
    EXPECT_EQ(maker.gradients[0].x, -1.0);
}

TEST(MotifRunMaker, FractionalSpacingIsSpreadOverTheGaps)
{
    Placement p({{0, 0}, {40, 0}}, 300, 2.5);
    p.maker.ProcessGeneral();
    // An entry is the number of points present once that motif is finished, so it is also the
    // index of the first point after it. The difference between that point and the one before is
    // the gap.
    const auto& ends = p.maker.motifEnds;
    ASSERT_GE(ends.size(), 4u);
    std::vector<int> gaps;
    for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
        const int at = ends[i];
        gaps.push_back(p.maker.points[at].x - p.maker.points[at - 1].x);
    }
    // Whole pixels cannot hold 2.5, so the remainder is carried along: 3 and 2 alternate and two
    // gaps make 5.
    EXPECT_EQ(std::vector<int>(gaps.begin(), gaps.begin() + 4), (std::vector<int>{3, 2, 3, 2}));
    // Every motif ends 40 after it starts; the types follow the points.
    EXPECT_EQ(p.maker.points[0], (PointI{0, 0}));
    EXPECT_EQ(p.maker.points[1], (PointI{40, 0}));
    EXPECT_EQ(p.maker.pointTypes.size(), p.maker.points.size());
    EXPECT_EQ(p.maker.points.vector().back(), (PointI{299, 0}));
}

TEST(MotifRunMaker, AMotifPastTheLineEndIsDrawnButNotCounted)
{
    Placement p(MotifTest::WavePoints(), 100, 0);
    p.maker.ProcessGeneral();
    // Motifs at 0 and 40 are whole; the third runs past pixel 99.
    EXPECT_EQ(p.maker.motifEnds.vector(), (std::vector<int>{5, 9}));
    EXPECT_EQ(p.maker.points.vector().back(), (PointI{99, 0}));
    EXPECT_GT(p.maker.points.size(), 9u);
}

TEST(MotifRunMaker, KerningDropsAMotifThatCrossesThePreviousOne)
{
    // A loop reaching back behind its start crosses its predecessor.
    const std::vector<PointI> loop{{0, 0}, {30, -10}, {-15, -5}, {20, 5}, {20, 0}};
    Placement kerned(loop, 200, 0, true);
    kerned.maker.ProcessGeneral();
    Placement plain(loop, 200, 0, false);
    plain.maker.ProcessGeneral();
    // The two placements differ in the overlap test alone, so the missing motifs are those it
    // dropped.
    EXPECT_LT(kerned.maker.motifEnds.size(), plain.maker.motifEnds.size());
}

TEST(MotifRunMaker, ClosedLinesLeaveTheirClosingRunToTheSpacing)
{
    // A closed square of pixels.
    std::vector<PointI> ring;
    for (int x = 0; x < 100; ++x)
        ring.push_back({x, 0});
    for (int y = 0; y < 100; ++y)
        ring.push_back({100, y});
    for (int x = 100; x > 0; --x)
        ring.push_back({x, 100});
    // Going down to 0 inclusive repeats the first pixel, and equal ends are what makes the line
    // closed. The ring has 401 pixels.
    for (int y = 100; y >= 0; --y)
        ring.push_back({0, y});
    ASSERT_EQ(ring.front(), ring.back());
    auto run = [&](double spacing) {
        Placement p({{0, 0}, {30, 0}}, 1, spacing);
        // Replaces the one-pixel line from the constructor.
        p.maker.SetupCurve_Pixels(ring.data(), ring.size(), false);
        p.maker.ProcessGeneral();
        return p.maker.points.vector();
    };
    // The last pixel used is index 400 - 5 = 395, which is (0, 5): the spacing is left free before
    // the start.
    EXPECT_EQ(run(5).back(), ring[ring.size() - 1 - 5]);
    // A negative spacing never lengthens the line beyond its pixels.
    const auto back = run(-10);
    const auto within = QorSoftware::Maths::GetBoundingRectangle(back.data(), int(back.size()));
    EXPECT_GE(within.left, 0);
    EXPECT_LE(within.right, 100);
}

TEST(MotifRunMaker, APlacementThatStopsAdvancingThrows)
{
    // The spacing cancels the motif's length, 40 - 40 = 0, so each motif would begin where the
    // last one did and the loop would not end.
    Placement p({{0, 0}, {40, 0}}, 300, -40);
    EXPECT_THROW(p.maker.ProcessGeneral(), CMotifRunMaker::ProcessGeneralException);
    // Leading back before the line's start stalls at its first pixel.
    Placement q({{0, 0}, {40, 0}}, 300, -60.5);
    EXPECT_THROW(q.maker.ProcessGeneral(), CMotifRunMaker::ProcessGeneralException);
    // Nothing to place on: outputs untouched.
    CMotifRunMaker empty;
    // The point added beforehand would vanish if the output were cleared before the check for
    // pixels.
    empty.points.Add({1, 1});
    empty.motif = p.motif.get();
    empty.ProcessGeneral();
    EXPECT_EQ(empty.points.size(), 1u);
}

TEST(MotifRunMaker, FinishWithRunCutsTheTailIntoStitchesShorterThanTheLength)
{
    const auto line = Line(101);
    CMotifRunMaker maker;
    maker.SetupCurve_Pixels(line.data(), line.size(), false);
    maker.stitchLength = 50;
    maker.FinishWithRun(&maker.pixels[0]);
    // Two pieces of 100 would be exactly 50, which is not shorter than the length, so three are
    // made, at 33.3, 66.7 and 100, rounded. The starting pixel is not added.
    EXPECT_EQ(maker.points.vector(), (std::vector<PointI>{{33, 0}, {67, 0}, {100, 0}}));
    maker.points.RemoveAll();
    maker.stitchLength = 1;
    maker.FinishWithRun(&maker.pixels[0]);
    EXPECT_EQ(maker.points.size(), 50u); // at most 50 pieces
}

TEST(MotifRunMaker, SetupMotifFetchesResizesAndFlips)
{
    MotifTest::ListSource source;
    source.motifs[3] = MotifTest::Motif(MotifTest::WavePoints(), {}, {80, 40});
    source.motifs[9] = MotifTest::Motif({{0, 0}, {10, 10}, {20, 0}}, {}, {20, 10});
    CMotifRunMaker maker;
    ASSERT_TRUE(maker.SetupMotif(&source, {{true, 9}, {-1, 10}, false, false}, 2.0));
    // A width of -1 is no size, so the motif's own 20 by 10 is used and then doubled.
    EXPECT_EQ(maker.GetMotifSize(), (SizeI{40, 20})); // the default size, scaled
    EXPECT_EQ(static_cast<CPointRunMotif*>(maker.motif)->blendFactor, 0.3);
    ASSERT_TRUE(maker.SetupMotif(&source, {{true, 77}, {100, 50}, true, true}, 1.0)); // the default motif
    EXPECT_EQ(maker.GetMotifSize(), (SizeI{100, 50}));
    const auto& pts = static_cast<CPointRunMotif*>(maker.motif)->points;
    // A wave shaped like WavePoints looks the same after both flips: (10, -10) returns to its
    // place, and 100 / 40 = 2.5 makes it (25, -25).
    EXPECT_EQ(pts[1].x, 25.0); // mirrored left to right, then up to down
    EXPECT_EQ(pts[1].y, -25.0);
    EXPECT_EQ(pts[3].y, 25.0);
    maker.SetFitToCurve(true);
    EXPECT_TRUE(maker.motif->fitToCurve);
    auto copy = maker.CloneMotif();
    EXPECT_TRUE(copy->fitToCurve);

    // A size far beyond any hoop, as a corrupt design may hold, prepares nothing.
    EXPECT_FALSE(maker.SetupMotif(&source, {{true, 3}, {10, 2000000000}, false, false}, 1.0));
    EXPECT_FALSE(maker.SetupMotif(&source, {{true, 3}, {60000, 10}, false, false}, 2.0));
    MotifTest::ListSource none;
    EXPECT_FALSE(maker.SetupMotif(&none, {}, 1.0));
    // A refusal leaves no motif behind, although one was set above, so the result must be checked
    // before the pointer is used.
    EXPECT_EQ(maker.motif, nullptr);
    EXPECT_FALSE(maker.SetupMotif(nullptr, {}, 1.0));
}

TEST(MotifRunMaker, CurvesAndRowsBecomePixelLines)
{
    MotifTest::ListSource source;
    source.motifs[1] = MotifTest::Motif(MotifTest::WavePoints(), {}, {40, 20});
    CMotifRunMaker maker;
    ASSERT_TRUE(maker.SetupMotif(&source, {{true, 1}, {-1, -1}, false, false}, 1.0));
    const std::vector<PointI> pts{{0, 0}, {50, 50}, {100, 0}};
    const std::vector<int> types{1, 0, 1};
    // AllCorners overrides the 0 of the middle point, so the line goes straight to it in 50
    // diagonal steps.
    maker.SetupCurve_QorCurve(pts.data(), 3, CMotifRunMaker::AllCorners, types.data(), EQorCurveHandling::CornerFlagCurve);
    EXPECT_EQ(maker.pixels.front(), (PointI{0, 0}));
    EXPECT_EQ(maker.pixels.back(), (PointI{100, 0}));
    EXPECT_EQ(maker.pixels[50], (PointI{50, 50})); // straight to the corner
    maker.SetupCurve_QorCurve(pts.data(), 3, CMotifRunMaker::UseCurveTypes, types.data(), EQorCurveHandling::OpenSections);
    EXPECT_EQ(maker.pixels.back(), (PointI{100, 0}));
    const auto kept = maker.pixels;
    // A handling value outside the enumeration leaves the earlier pixels in place.
    maker.SetupCurve_QorCurve(pts.data(), 3, CMotifRunMaker::UseCurveTypes, types.data(), EQorCurveHandling(7));
    EXPECT_EQ(maker.pixels, kept);

    maker.ProcessHorizontalLine(0, 100, 4);
    EXPECT_EQ(maker.pixels.back(), (PointI{140, 4})); // lengthened by the motif
    // Motifs starting at 0, 40 and 80 are whole; one at 120 would need pixels up to 160, but the
    // line stops at 140.
    EXPECT_EQ(maker.motifEnds.size(), 3u);
    EXPECT_EQ(maker.points[4], (PointI{40, 4}));
}
