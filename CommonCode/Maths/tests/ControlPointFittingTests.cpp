/*
 * Checks how a dense line of pixels is reduced to a few control points whose curve stays close to
 * it. Corner flags split the line: flagged pixels are kept, and the sections between them are
 * fitted with as few points as the error limit allows. The tests cover the optimiser with its
 * measuring helpers, then the functions that find corners, apply a precision and accept fixed
 * points. Results are judged by drawing the curve of the control points back into pixels and
 * measuring its distance from the line.
 */
#include "Maths/ControlPointFitting.h"
#include "Maths/CurveToPixels.h"
#include "Maths/FastPixelLookup.h"
#include "Maths/OptimizeControlPoint.h"
#include "Maths/PixelLines.h"

#include "PolygonTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware::Maths;
using QorSoftware::CommonTypes::PointI;

namespace {

std::vector<PointI> HorizontalLine(int n)
{
    std::vector<PointI> line;
    for (int x = 0; x < n; ++x)
        line.push_back({x, 3});
    return line;
}

// A closed 8-connected pixel line around a circle.
std::vector<PointI> CircleLine(int radius)
{
    std::vector<PointI> vertices;
    // The 64 rounded vertices are joined by straight pixel lines; points rounded on their own
    // would leave gaps for large radii.
    for (int i = 0; i < 64; ++i) {
        const double a = 2 * 3.141592653589793 * i / 64;
        vertices.push_back({int(std::lround(100 + radius * std::cos(a))), int(std::lround(100 + radius * std::sin(a)))});
    }
    vertices.push_back(vertices.front());
    std::vector<PointI> line;
    for (size_t i = 0; i + 1 < vertices.size(); ++i)
        LineToPointsArray(&line, vertices[i], vertices[i + 1]);
    // The start pixel is added at the end, so the first and last entries are equal, as in a traced
    // border.
    line.push_back(vertices.front());
    return line;
}

// Largest distance from any pixel of the line to the curve of the control points.
double LargestDeviation(const std::vector<PointI>& line, const std::vector<PointI>& points,
                        const std::vector<int>& types)
{
    const std::vector<int32_t> t(types.begin(), types.end());
    const std::vector<PointI> curve = QorCurveToPixels(points.data(), t.data(), int(points.size()));
    CFastPixelLookup lookup;
    // The lookup must be given the curve before it is asked. It returns an index into that array,
    // not a point.
    lookup.SetPoints(curve.data(), int(curve.size()));
    double worst = 0;
    // The distance is measured only from the line to the curve. A curve that covers the line but
    // also strays elsewhere would not show up here.
    for (const PointI& p : line) {
        const PointI q = curve[size_t(lookup.GetNearestPoint(p))];
        worst = std::max(worst, std::hypot(double(q.x - p.x), double(q.y - p.y)));
    }
    return worst;
}

} // namespace

TEST(OptimizeControlPoint, StraightLineBecomesItsEnds)
{
    const auto line = HorizontalLine(50);
    std::vector<int> flags(50, 0);
    // Both ends are flagged as corners, which makes the whole line one section.
    flags[0] = flags[49] = 1;
    COptimizeControlPoint opt;
    opt.m_numberOfPoints = 50;
    opt.m_pixelLine = line.data();
    opt.m_cornerFlags = flags.data();
    std::vector<PointI> out(50);
    std::vector<int> types(50);
    // The two buffers have room for each input pixel, but only the returned number of entries is
    // filled with results.
    ASSERT_EQ(opt.GetOptimizedControlPoints(out.data(), types.data()), 2);
    EXPECT_EQ(out[0], line[0]);
    EXPECT_EQ(out[1], line[49]);
    EXPECT_EQ(types[0], 1);
    EXPECT_EQ(types[1], 1);
}

TEST(OptimizeControlPoint, AllCornersAreKeptAndOutputMayAliasInput)
{
    auto line = CircleLine(12);
    const int n = int(line.size());
    std::vector<int> flags(size_t(n), 1);
    COptimizeControlPoint opt;
    opt.m_numberOfPoints = n;
    opt.m_pixelLine = line.data();
    opt.m_cornerFlags = flags.data();
    std::vector<PointI> out{size_t(n), PointI{}};
    std::vector<int> types(line.size(), 0);
    // A flagged pixel may not be dropped, so with all of them flagged the output equals the input,
    // flags included.
    ASSERT_EQ(opt.GetOptimizedControlPoints(out.data(), types.data()), n);
    EXPECT_EQ(out, line);
    EXPECT_EQ(types, flags);

    // In place on a curved line: the same result as separate arrays.
    auto big = CircleLine(40);
    std::vector<int> bigFlags(big.size(), 0);
    bigFlags.front() = bigFlags.back() = 1;
    COptimizeControlPoint a;
    a.m_numberOfPoints = int(big.size());
    a.m_pixelLine = big.data();
    a.m_cornerFlags = bigFlags.data();
    std::vector<PointI> sep(big.size());
    std::vector<int> sepTypes(big.size());
    // The run with separate arrays has to come first, because the next call overwrites the line
    // and the flags that it reads.
    const int k = a.GetOptimizedControlPoints(sep.data(), sepTypes.data());
    EXPECT_EQ(a.GetOptimizedControlPoints(big.data(), bigFlags.data()), k);
    EXPECT_TRUE(std::equal(sep.begin(), sep.begin() + k, big.begin()));
    EXPECT_TRUE(std::equal(sepTypes.begin(), sepTypes.begin() + k, bigFlags.begin()));
}

TEST(OptimizeControlPoint, EmptyAndSinglePixel)
{
    COptimizeControlPoint opt;
    PointI p{4, 5};
    int flag = 0;
    PointI out{};
    int type = 7;
    // An optimiser without a line returns 0 and does not need the pointers to be set.
    EXPECT_EQ(opt.GetOptimizedControlPoints(&out, &type), 0);
    opt.m_numberOfPoints = 1;
    opt.m_pixelLine = &p;
    opt.m_cornerFlags = &flag;
    ASSERT_EQ(opt.GetOptimizedControlPoints(&out, &type), 1);
    EXPECT_EQ(out, p);
    // A single pixel is both ends of its line and comes out as a corner although its flag is 0.
    EXPECT_EQ(type, 1);
}

TEST(OptimizeControlPoint, FourPointsInOneLine)
{
    COptimizeControlPoint opt; // tolerance min(3.0, 2 * 1.2) = 2.4
    // The inner points lie 1 and 2 pixels from the chord, within 2.4. In the next case 3 is too
    // far.
    EXPECT_TRUE(opt.FourPointsInOneLine({0, 0}, {3, 1}, {6, -2}, {10, 0}));
    EXPECT_FALSE(opt.FourPointsInOneLine({0, 0}, {3, 3}, {6, 0}, {10, 0}));
    EXPECT_FALSE(opt.FourPointsInOneLine({0, 0}, {-1, 0}, {6, 0}, {10, 0})); // projects before p0
    EXPECT_TRUE(opt.FourPointsInOneLine({0, 0}, {0, 0}, {5, 5}, {5, 5}));   // inner points on the ends
    // The ends coincide, so there is no chord to measure against, and an inner point away from
    // them gives false.
    EXPECT_FALSE(opt.FourPointsInOneLine({2, 2}, {3, 3}, {2, 2}, {2, 2}));
}

TEST(OptimizeControlPoint, MeasuringHelpers)
{
    double fx = 0, fy = 0;
    bool on = false;
    // The two doubles receive the foot of the perpendicular, and the flag tells whether that foot
    // lies between the ends.
    EXPECT_DOUBLE_EQ(COptimizeControlPoint::GetSmallestDistanceToLine({0, 0}, {10, 0}, {5, 3}, &fx, &fy, &on), 3.0);
    EXPECT_EQ(fx, 5.0);
    EXPECT_EQ(fy, 0.0);
    EXPECT_TRUE(on);
    // The distance is to the endless line, hence 3 and not the roughly 5.83 to the end at (10, 0).
    // The flag tells the cases apart, and the foot may be left out with null pointers.
    EXPECT_DOUBLE_EQ(COptimizeControlPoint::GetSmallestDistanceToLine({0, 0}, {10, 0}, {15, 3}, nullptr, nullptr, &on),
                     3.0);
    EXPECT_FALSE(on);
    // A line without length is measured as a point: offsets 3 and 4 give 5, and the flag is false.
    EXPECT_DOUBLE_EQ(COptimizeControlPoint::GetSmallestDistanceToLine({1, 1}, {1, 1}, {4, 5}, nullptr, nullptr, &on),
                     5.0);
    EXPECT_FALSE(on);

    COptimizeControlPoint opt;
    // The starting values of 9 show that both outputs are written even when there is no error to
    // report.
    double largest = 9;
    int position = 9;
    const PointI one[] = {{0, 0}};
    EXPECT_EQ(opt.GetAverageError(one, {{0, 0}}, 1, largest, position), 0.0);
    EXPECT_EQ(largest, 0.0);
    EXPECT_EQ(position, 0);
    const PointI three[] = {{0, 0}, {1, 2}, {2, 0}};
    // The errors are 0, 2 and 0, so the average is 2 / 3. The worst pixel has index 1 but is
    // reported as position 2.
    EXPECT_DOUBLE_EQ(opt.GetAverageError(three, {{0, 0}, {1, 0}, {2, 0}}, 3, largest, position), 2.0 / 3.0);
    EXPECT_EQ(largest, 2.0);
    EXPECT_EQ(position, 2);

    std::vector<PointI> test{{0, 0}, {1, 0}};
    CFastPixelLookup lookup;
    EXPECT_FALSE(opt.IsNewLineCausingSelfIntersection(test, {{5, 5}}, lookup));

    // The earlier two pixels in test are replaced, not extended: x from 0 to 9 gives 10.
    COptimizeControlPoint::Get4PointTestCurve(test, {0, 0}, {3, 0}, {6, 0}, {9, 0});
    EXPECT_EQ(test.size(), 10u);
}

TEST(OptimizeControlPoint, SelfIntersectionAgainstTheWholeLine)
{
    // The whole line is a U; a test line across its mouth runs over the other arm.
    std::vector<PointI> u;
    for (int y = 0; y <= 10; ++y)
        u.push_back({0, y});
    for (int x = 1; x <= 10; ++x)
        u.push_back({x, 10});
    for (int y = 9; y >= 0; --y)
        u.push_back({10, y});
    std::vector<int> flags(u.size(), 0);
    COptimizeControlPoint opt;
    opt.m_numberOfPoints = int(u.size());
    opt.m_pixelLine = u.data();
    opt.m_cornerFlags = flags.data();
    std::vector<PointI> out(u.size());
    std::vector<int> types(u.size());
    // The returned points are not used. The call takes the whole U through the optimiser before
    // the helper is asked about a part of it.
    opt.GetOptimizedControlPoints(out.data(), types.data());

    const std::vector<PointI> section(u.begin(), u.begin() + 11); // the left arm
    CFastPixelLookup lookup;
    lookup.SetPoints(section.data(), int(section.size()));
    std::vector<PointI> across;
    // The test line at y = 5 meets the right arm at (10, 5). That pixel is not in the section, so
    // the hit can only come from the whole line.
    COptimizeControlPoint::Get4PointTestCurve(across, {0, 5}, {4, 5}, {8, 5}, {12, 5});
    EXPECT_TRUE(opt.IsNewLineCausingSelfIntersection(across, section, lookup));
    std::vector<PointI> along;
    // This one runs along the section it would replace, and touching that section does not count
    // as an intersection.
    COptimizeControlPoint::Get4PointTestCurve(along, {0, 0}, {0, 3}, {0, 6}, {0, 9});
    EXPECT_FALSE(opt.IsNewLineCausingSelfIntersection(along, section, lookup));
}

TEST(OptimizeControlPoint, AlternativeSectionFitters)
{
    COptimizeControlPoint opt;
    const auto line = CircleLine(40);
    opt.m_numberOfPoints = int(line.size());
    opt.m_pixelLine = line.data();
    std::vector<int> flags(line.size(), 0);
    opt.m_cornerFlags = flags.data();
    std::vector<PointI> scratch(line.size());
    std::vector<int> scratchTypes(line.size());
    opt.GetOptimizedControlPoints(scratch.data(), scratchTypes.data());

    std::vector<PointI> five(line.begin(), line.begin() + 5);
    std::vector<PointI> pts;
    std::vector<int> types;
    // The section is used up by the call and comes back empty. Its last pixel ends the output as a
    // corner point.
    opt.ProcessOneCurvedSection(five, pts, types);
    EXPECT_TRUE(five.empty());
    ASSERT_FALSE(pts.empty());
    EXPECT_EQ(pts.back(), line[4]);
    EXPECT_EQ(types.back(), 1);

    const std::vector<PointI> half(line.begin(), line.begin() + ptrdiff_t(line.size() / 2));
    pts.clear();
    types.clear();
    // A copy is handed over because the call empties its input, and half is needed again below.
    std::vector<PointI> consumed = half;
    opt.ProcessOneCurvedSection(consumed, pts, types);
    EXPECT_LT(pts.size(), half.size());

    pts.clear();
    types.clear();
    // This variant leaves its input alone and puts the section's first pixel at the front of the
    // output.
    opt.ProcessOneCurvedSection2(half, pts, types);
    ASSERT_FALSE(pts.empty());
    EXPECT_EQ(pts.front(), half.front());
    EXPECT_LT(pts.size(), half.size() / 2);
}

TEST(ControlPointFitting, CornerFlagsOnAPixelLine)
{
    const auto l = PolygonTestShapes::OpenLPixelLine();
    // The flags start at 7, so an entry the call failed to write would show up as neither 0 nor 1.
    std::vector<int> flags(l.size(), 7);
    FindCornersOnPixelLine(l.data(), int(l.size()), flags.data());
    std::vector<int> set;
    for (size_t i = 0; i < flags.size(); ++i) {
        EXPECT_TRUE(flags[i] == 0 || flags[i] == 1);
        if (flags[i])
            set.push_back(int(i));
    }
    EXPECT_EQ(set, (std::vector<int>{0, 20, 40}));
}

TEST(ControlPointFitting, PrecisionChoosesTheAverageError)
{
    // A larger allowed error means fewer control points. A value outside the known precisions,
    // such as 9, falls back to the strictest limit, 0.3.
    EXPECT_EQ(AverageErrorForPrecision(ReduceControlPointsPrecision(2)), 0.75);
    EXPECT_EQ(AverageErrorForPrecision(ReduceControlPointsPrecision(3)), 1.2);
    EXPECT_EQ(AverageErrorForPrecision(ReduceControlPointsPrecision(0)), 0.3);
    EXPECT_EQ(AverageErrorForPrecision(ReduceControlPointsPrecision(9)), 0.3);
}

TEST(ControlPointFitting, CircleIsFittedWithinTheErrorLimit)
{
    const auto line = CircleLine(40);
    // These two values stand for average errors of 0.3 and 1.2, the smallest and largest limits
    // checked above.
    for (auto precision : {ReduceControlPointsPrecision(0), ReduceControlPointsPrecision(3)}) {
        std::vector<PointI> pts;
        std::vector<int> types;
        GetControlPointsFromPixelLine(line.data(), int(line.size()), pts, types, precision, nullptr);
        ASSERT_EQ(pts.size(), types.size());
        EXPECT_LT(pts.size(), line.size() / 4);
        EXPECT_EQ(pts.front(), line.front());
        EXPECT_EQ(types.front(), 1);
        // The precision limits the average error of a fit, so single pixels may lie farther away
        // than 1.2; 3.5 caps the worst of them.
        EXPECT_LE(LargestDeviation(line, pts, types), 3.5);
    }
}

TEST(ControlPointFitting, FixedIndicesStayControlPoints)
{
    const auto line = HorizontalLine(60);
    std::vector<PointI> pts;
    std::vector<int> types;
    // Index 25 lies inside a straight line that would otherwise shrink to its two ends. Index 1000
    // is past the 60 pixels and must be ignored, not read.
    const std::vector<uint64_t> fixed{25, 1000};
    GetControlPointsFromPixelLine(line.data(), 60, pts, types, ReduceControlPointsPrecision(3), &fixed);
    EXPECT_EQ(pts, (std::vector<PointI>{{0, 3}, {25, 3}, {59, 3}}));
    EXPECT_EQ(types, (std::vector<int>{1, 1, 1}));
}

TEST(ControlPointFitting, PolylineAndSparseInput)
{
    // A sparse square outline is rasterised with straight spans first.
    const std::vector<PointI> square{{0, 0}, {50, 0}, {50, 50}, {0, 50}, {0, 0}};
    std::vector<PointI> a, b;
    std::vector<int> ta, tb;
    GetControlPointsFromPolyline(square.data(), 5, a, ta, ReduceControlPointsPrecision(3));
    GetControlPointsFromPixelLine(square.data(), 5, b, tb, ReduceControlPointsPrecision(3), nullptr);
    // Both entry points must agree on corner points given far apart, and the rasterised square
    // shrinks back to just the five points that went in.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, square);
    EXPECT_EQ(ta, (std::vector<int>{1, 1, 1, 1, 1}));

    std::vector<PointI> keep{{9, 9}};
    std::vector<int> keepTypes{4};
    // With no input pixels the call leaves the output vectors as they were, instead of clearing
    // them.
    GetControlPointsFromPixelLine(square.data(), 0, keep, keepTypes, ReduceControlPointsPrecision(3), nullptr);
    EXPECT_EQ(keep.size(), 1u);
    EXPECT_EQ(keepTypes[0], 4);
}

TEST(OptimizeControlPoint, FittingEndsOnPointsAtTheCoordinateLimits)
{
    // Test curves through such points are billions of pixels long (the last one, once
    // wrapped, ran from one end of the int range to the other): the fitting stops
    // refining, keeps the section's ends and returns.
    for (const bool jumping : {false, true}) {
        // In the jumping line y swings by 4000000000 between neighbours, more than a 32-bit int
        // can hold. In the other line y is already the largest int, so even one more would
        // overflow.
        std::vector<PointI> line;
        for (int i = 0; i < 300; ++i)
            line.push_back(jumping ? PointI{i, (i % 2) ? 2000000000 : -2000000000} : PointI{98 + i, INT32_MAX});
        std::vector<int> flags(line.size(), 0);
        flags.front() = flags.back() = 1;
        COptimizeControlPoint opt;
        opt.m_numberOfPoints = int(line.size());
        opt.m_pixelLine = line.data();
        opt.m_cornerFlags = flags.data();
        std::vector<PointI> out(line.size());
        std::vector<int> types(line.size());
        const int n = opt.GetOptimizedControlPoints(out.data(), types.data());
        // How many points remain is left open; the checks are that the call returns and that both
        // ends of the line survive.
        ASSERT_GE(n, 2) << jumping;
        EXPECT_EQ(out[0], line.front());
        EXPECT_EQ(out[size_t(n) - 1], line.back());
    }
}

TEST(CurveToPixels, PixelCountMatchesTheDrawnLine)
{
    const std::vector<PointI> wave{{0, 0}, {40, 30}, {80, -20}, {120, 10}, {200, 0}};
    // The counts from 2 to 5 points cover a single segment, three points and longer splines. The
    // count has to match the drawn line exactly, not just bound it.
    for (int n = 2; n <= 5; ++n) {
        std::vector<PointI> line;
        CardinalCurveToPixelLine(line, wave.data(), n, false);
        EXPECT_EQ(CardinalCurvePixelCount(wave.data(), n, false), int64_t(line.size())) << n;
    }
}
