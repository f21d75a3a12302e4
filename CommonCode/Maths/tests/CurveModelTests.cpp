/*
 * Checks how typed curve points are cut into line and spline sections, and how those sections
 * become connected pixel lines or sparser polygons. The window tests hand four points straight to
 * MakeCurveSectionsFn, so they see one section without the end handling of a whole curve. The
 * remaining section tests go through CQorCurve2, where the closing mode decides how the ends are
 * treated. The resulting sections are then the input of ToPixelline, ToPixellineAndCornerIndices
 * and ToPolygon, whose outputs are compared with each other or with points worked out by hand.
 */
#include "Maths/CurveModel.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace QorSoftware::Maths;
using Points = std::vector<PointI>;
using Types = std::vector<int32_t>;

namespace {

// The curve only borrows the two arrays, so they must live until the sections are returned;
// temporaries passed by a caller do. The count comes from pts alone, so types needs at least as
// many entries.
CurveSections Sections(const Points& pts, const Types& types, uint32_t closing)
{
    CQorCurve2 c;
    c.integerPoints = pts.data();
    c.pointTypes = types.data();
    c.pointCount = uint32_t(pts.size());
    c.closing = closing;
    return c.ToCurveSections();
}

std::vector<int32_t> Kinds(const CurveSections& s)
{
    std::vector<int32_t> k;
    for (const auto& x : s)
        k.push_back(x.kind);
    return k;
}

// Steps may be diagonal, but none may exceed one pixel per axis or repeat the previous pixel. A
// line of fewer than two pixels passes without a check.
void ExpectConnected(const Points& line)
{
    for (size_t i = 1; i < line.size(); ++i) {
        EXPECT_LE(std::abs(line[i].x - line[i - 1].x), 1) << i;
        EXPECT_LE(std::abs(line[i].y - line[i - 1].y), 1) << i;
        EXPECT_FALSE(line[i] == line[i - 1]) << i;
    }
}

} // namespace

TEST(CurveSectionKind, TableFollowsCornerWindow)
{
    // The section runs from P1 to P2, while P0 and P3 only influence its kind. Two corners at P1
    // and P2 give a line, and so does a lone smooth point between corners, as in {1, 0, 1, 0} or
    // {0, 1, 0, 1}. With two smooth points between corners, {1, 0, 0, 1}, the section stays a
    // spline. The last row shows that 7 and -1 count as corners too.
    struct Case {
        Types t; // P0..P3
        int32_t kind;
    } cases[] = {{{0, 0, 0, 0}, Spline},         {{0, 1, 0, 0}, SplineFromCorner}, {{0, 0, 1, 0}, SplineToCorner},
                 {{1, 0, 1, 0}, Line},           {{0, 1, 0, 1}, Line},            {{1, 0, 0, 1}, Spline},
                 {{0, 1, 1, 0}, Line},           {{1, 1, 0, 0}, SplineFromCorner}, {{0, 0, 1, 1}, SplineToCorner},
                 {{7, -1, 0, 0}, SplineFromCorner}};
    const Points window{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    for (const auto& c : cases) {
        CurveSections out;
        MakeCurveSectionsFn<PointI>(&out)(window.data(), c.t.data(), 0, 1);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, c.kind) << c.t[0] << c.t[1] << c.t[2] << c.t[3];
    }
}

TEST(CurveSectionKind, ControlPointsAtAFifthOfTheNeighbourChord)
{
    // Each inner control point moves a fifth of the chord between the neighbours on either side:
    // 10 + 0.2 * (20 - 0) = 14 and 20 - 0.2 * (30 - 10) = 16.
    const Points window{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    const Types smooth{0, 0, 0, 0};
    CurveSections out;
    MakeCurveSectionsFn<PointI>(&out)(window.data(), smooth.data(), 0, 1);
    EXPECT_EQ(out[0].points[0], (PointF{10, 0}));
    EXPECT_EQ(out[0].points[1], (PointF{14, 0}));
    EXPECT_EQ(out[0].points[2], (PointF{16, 0}));
    EXPECT_EQ(out[0].points[3], (PointF{20, 0}));

    // Start corner: the phantom neighbour lies half a step before P1 on the quadratic.
    const std::vector<PointF> bent{{0, 0}, {10, 0}, {20, 10}, {30, 30}};
    const Types fromCorner{0, 1, 0, 0};
    // Emptied so that index 0 below is the new section and not the smooth one checked above.
    out.clear();
    MakeCurveSectionsFn<PointF>(&out)(bent.data(), fromCorner.data(), 0, 1);
    // The weights are those of the quadratic through P1, P2 and P3 at parameters 0, 1 and 2,
    // evaluated at -0.5. That gives (5, -1.25), so the control point is expected at (13, 2.25); P0
    // plays no part.
    const PointF phantom{1.875f * 10 + 0.375f * 30 - 1.25f * 20, 1.875f * 0 + 0.375f * 30 - 1.25f * 10};
    EXPECT_FLOAT_EQ(out[0].points[1].x, 10 + 0.2f * (20 - phantom.x));
    EXPECT_FLOAT_EQ(out[0].points[1].y, 0 + 0.2f * (10 - phantom.y));
}

// The ends act as corners even when stored as 0. Three smooth points therefore give two lines,
// since the middle one is alone between corners, while four leave two smooth points and give
// splines. In the loop, a corner at index 1 isolates index 2 between it and the end, which turns
// all three sections into lines.
TEST(CurveSections, OpenCurvesHaveCornerEnds)
{
    EXPECT_EQ(Kinds(Sections({{0, 0}, {5, 5}}, {0, 0}, Open)), (std::vector<int32_t>{Line}));
    EXPECT_EQ(Kinds(Sections({{0, 0}, {5, 5}, {10, 0}}, {0, 0, 0}, Open)), (std::vector<int32_t>{Line, Line}));
    EXPECT_EQ(Kinds(Sections({{0, 0}, {5, 5}, {10, 0}, {20, 3}}, {0, 0, 0, 0}, Open)),
              (std::vector<int32_t>{SplineFromCorner, Spline, SplineToCorner}));
    // Every non-zero type is a corner.
    for (int32_t t : {1, 2, 3, 4, 5})
        EXPECT_EQ(Kinds(Sections({{0, 0}, {5, 5}, {10, 0}, {20, 3}}, {0, t, 0, 0}, Open)),
                  (std::vector<int32_t>{Line, Line, Line}))
            << t;
}

TEST(CurveSections, ClosedCurvesWrapAround)
{
    const Points square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-5, 5}};
    const auto s = Sections(square, {0, 0, 0, 0, 0}, Closed);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s.front().points[0], (PointF{0, 0}));
    EXPECT_EQ(s.back().points[3], (PointF{0, 0}));
    EXPECT_EQ(Kinds(s), (std::vector<int32_t>{Spline, Spline, Spline, Spline, Spline}));

    // With two points, both neighbours of an anchor are the other point. The chord between them is
    // zero, so the control points fall on the anchors: 0 + 0.2 * (10 - 10) = 0.
    const auto two = Sections({{0, 0}, {10, 0}}, {0, 0}, Closed);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].kind, Spline);
    EXPECT_EQ(two[0].points[1], (PointF{0, 0}));
    EXPECT_EQ(two[0].points[2], (PointF{10, 0}));
    EXPECT_EQ(two[1].points[0], (PointF{10, 0}));
    EXPECT_EQ(two[1].points[3], (PointF{0, 0}));

    // Seam corners: the central p0 and p(n-1) are corners; the closing section starts at
    // that p(n-1) but sees the trailing p0 with its stored (smooth) type.
    EXPECT_EQ(Kinds(Sections(square, {0, 0, 0, 0, 0}, ClosedSeamCorners)),
              (std::vector<int32_t>{SplineFromCorner, Spline, Spline, SplineToCorner, SplineFromCorner}));
}

TEST(CurveSections, NothingToCut)
{
    EXPECT_TRUE(CQorCurve2{}.ToCurveSections().empty());
    EXPECT_TRUE(Sections({{1, 1}}, {0}, Open).empty());
    // Two points would make a line in an open curve, but a closing value of 3 yields no sections.
    EXPECT_TRUE(Sections({{1, 1}, {2, 2}}, {0, 0}, 3).empty());
    // Float points take precedence over integer points.
    const Points ip{{0, 0}, {10, 0}};
    const std::vector<PointF> fp{{0, 0}, {0.5f, 7}};
    const Types t{0, 0};
    CQorCurve2 c;
    c.integerPoints = ip.data();
    c.floatPoints = fp.data();
    c.pointTypes = t.data();
    c.pointCount = 2;
    // A line keeps its end in points[1]; the integer array would have given (10, 0) here.
    EXPECT_EQ(c.ToCurveSections().at(0).points[1], (PointF{0.5f, 7}));
}

// Zero ends become 1, as does a lone zero between corners, while existing non-zero values keep
// their number. In {1, 0, 1, 0, 0, 1} only index 1 changes, because the pair at 3 and 4 remains
// smooth.
TEST(MarkEffectiveCorners, NormalisesOnlyWhenNeeded)
{
    struct Case {
        Types in;
        Types out;
        bool copied;
    } cases[] = {{{0, 0, 0}, {1, 1, 1}, true},  {{0, 0, 0, 0}, {1, 0, 0, 1}, true}, {{1, 0, 1}, {1, 1, 1}, true},
                 {{1, 0, 0, 1}, {1, 0, 0, 1}, false}, {{1, 2, 1}, {1, 2, 1}, false}, {{2, 3, 4}, {2, 3, 4}, false},
                 {{1, 1, 0}, {1, 1, 1}, true},  {{1, 0, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1}, true}};
    for (const auto& c : cases) {
        std::vector<int32_t> storage;
        const int32_t* r = MarkEffectiveCorners(c.in.data(), c.in.data() + c.in.size(), storage);
        // Compares addresses, not values: input that is already normal must come back as the same
        // pointer, without a copy.
        EXPECT_EQ(r != c.in.data(), c.copied);
        EXPECT_EQ(Types(r, r + c.in.size()), c.out);
    }
    std::vector<int32_t> storage;
    const Types empty;
    // An empty range has no ends to mark and also returns its own pointer.
    EXPECT_EQ(MarkEffectiveCorners(empty.data(), empty.data(), storage), empty.data());
}

TEST(PixelLineStep, ConnectsAndRoundsHalfAway)
{
    Points line;
    AppendPixelLineStep(line, {0, 0});
    // The longer axis sets three steps, and y passes 1/3 and 2/3 on the way, which round to 0 and
    // 1.
    AppendPixelLineStep(line, {3, 1});
    EXPECT_EQ(line, (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    // Rounds to (3, 1), already the last pixel, so nothing is added.
    AppendPixelLineStep(line, {3.4f, 1.2f});
    EXPECT_EQ(line.size(), 4u);

    Points rounding;
    for (PointF p : {PointF{0.5f, -0.5f}, PointF{2.5f, -2.5f}, PointF{-0.4f, 0.4f}}) {
        rounding.clear();
        AppendPixelLineStep(rounding, p);
        EXPECT_EQ(rounding.size(), 1u);
    }
    // Each pass clears the vector, so this is the pixel of the last point, (-0.4, 0.4).
    EXPECT_EQ(rounding[0], (PointI{0, 0}));

    Points poly;
    AppendPolygonStep(poly, {2.5f, -2.5f});
    AppendPolygonStep(poly, {2.5f, -2.5f});
    // The half values round away from zero, and the repeated vertex is dropped.
    EXPECT_EQ(poly, (Points{{3, -3}}));
}

TEST(SectionsToPixelLine, LinesCornersAndSharedPoints)
{
    EXPECT_TRUE(ToPixelline({}).empty());
    EXPECT_TRUE(ToPolygon({}, {}).empty());

    const auto one = Sections({{0, 0}, {3, 1}}, {1, 1}, Open);
    auto [line, corners] = ToPixellineAndCornerIndices(one);
    EXPECT_EQ(line, (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    EXPECT_EQ(corners, (std::vector<int32_t>{0, 3}));

    // Both sections contain (3, 0), yet it appears once in the line and once among the corners, at
    // index 3. Corner values are indices into the pixel line, not point numbers.
    const auto two = Sections({{0, 0}, {3, 0}, {3, 3}}, {1, 1, 1}, Open);
    auto [line2, corners2] = ToPixellineAndCornerIndices(two);
    EXPECT_EQ(line2, (Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}));
    EXPECT_EQ(corners2, (std::vector<int32_t>{0, 3, 6}));
}

TEST(SectionsToPixelLine, CubicSectionsAreConnectedAndOnlyCornerEndsAreMarked)
{
    const Points pts{{0, 0}, {100, 20}, {200, -40}, {300, 90}, {250, 200}};
    const auto closed = Sections(pts, {0, 0, 0, 0, 0}, Closed);
    auto [line, corners] = ToPixellineAndCornerIndices(closed);
    ExpectConnected(line);
    EXPECT_EQ(line.front(), (PointI{0, 0}));
    EXPECT_EQ(line.back(), (PointI{0, 0}));
    EXPECT_TRUE(corners.empty()) << "Spline sections add no corner index";
    EXPECT_EQ(line, ToPixelline(closed));

    const auto open = Sections(pts, {0, 0, 0, 0, 0}, Open);
    auto [oline, ocorners] = ToPixellineAndCornerIndices(open);
    ExpectConnected(oline);
    // Only the open ends are corners, so the indices are those of the first and last pixel.
    EXPECT_EQ(ocorners, (std::vector<int32_t>{0, int32_t(oline.size()) - 1}));

    // A cubic whose ends coincide runs to its midpoint and back.
    CQorCurve2Section loop;
    loop.kind = Spline;
    loop.points[0] = {0, 0};
    loop.points[1] = {40, 0};
    loop.points[2] = {40, 40};
    loop.points[3] = {0, 0};
    const Points l = ToPixelline({loop});
    ExpectConnected(l);
    EXPECT_EQ(l.front(), (PointI{0, 0}));
    EXPECT_EQ(l.back(), (PointI{0, 0}));
    // At t = 1/2 the cubic is at x = (3 * 40 + 3 * 40) / 8 = 30 and y = 3 * 40 / 8 = 15, the
    // turning point in the middle of the line.
    EXPECT_EQ(l[l.size() / 2], (PointI{30, 15}));
}

TEST(SectionsToPolygon, FlattenResampleAndLineEnds)
{
    const Points pts{{0, 0}, {100, 20}, {200, -40}, {300, 90}};
    const auto s = Sections(pts, {0, 0, 0, 0}, Open); // FromCorner, Spline, ToCorner

    // With every option off, spline sections add no vertices, while line sections still add their
    // ends.
    QorCurveToPolygonParam none{false, 0, false, -1};
    EXPECT_TRUE(ToPolygon(s, none).empty());
    const auto lines = Sections({{0, 0}, {10, 0}, {10, 10}}, {1, 1, 1}, Open);
    EXPECT_EQ(ToPolygon(lines, none), (Points{{0, 0}, {10, 0}, {10, 10}}));

    QorCurveToPolygonParam flat{false, 0, true, -1};
    const Points f = ToPolygon(s, flat);
    EXPECT_EQ(f.front(), (PointI{0, 0}));
    EXPECT_EQ(f.back(), (PointI{300, 90}));
    // A larger last value permits a coarser flattening, hence fewer vertices than with -1.
    QorCurveToPolygonParam coarse{false, 0, true, 50.0f};
    EXPECT_LT(ToPolygon(s, coarse).size(), f.size());

    // Each section adds its start only, so the curve's end (300, 90) is absent.
    QorCurveToPolygonParam startsOnly{true, 0, false, -1};
    EXPECT_EQ(ToPolygon(s, startsOnly), (Points{{0, 0}, {100, 20}, {200, -40}}));

    QorCurveToPolygonParam resample{true, 8, false, -1};
    const Points r = ToPolygon(s, resample);
    const Points pixels = ToPixelline(s);
    EXPECT_EQ(r.back(), (PointI{300, 90}));
    // Neighbouring pixels differ by at most one per axis, so vertices no more than 8 pixels apart
    // along the line stay within 8 on both axes.
    for (size_t i = 1; i < r.size(); ++i) {
        EXPECT_LE(std::abs(r[i].x - r[i - 1].x), 8) << i;
        EXPECT_LE(std::abs(r[i].y - r[i - 1].y), 8) << i;
    }

    // A section of one or two pixels adds only its start point.
    CQorCurve2Section tiny;
    tiny.kind = Spline;
    tiny.points[0] = {0, 0};
    tiny.points[1] = {0.2f, 0};
    tiny.points[2] = {0.6f, 0};
    tiny.points[3] = {1, 0};
    // The end pixel (1, 0) is left out, unlike the end of the longer curve above.
    EXPECT_EQ(ToPolygon({tiny}, resample), (Points{{0, 0}}));
}
