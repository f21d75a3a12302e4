/*
 * Checks how a satin area keeps its outline as a curve of pixels and how places on it are named. A
 * place is a control point index plus a fraction of the way to the next one, and the tests go from
 * such positions to pixels and back, from a drawn line to its two ends on the outline, and through
 * edits that must carry direction lines along. An outline has to be loaded and its pixel line
 * built before a position can be read. The last tests cover curve conversion, the faster crossing
 * search and Bézier outlines.
 */
#include "CanFileManager/CreateStitches/SatinArea-Impl.h"
#include "Maths/CurveToPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace ShapeListObjects;

namespace {

constexpr int32_t kCorner = 1;

// A 100 x 40 rectangle of corners, clockwise on screen.
struct Rectangle {
    // The sides take 100, 40, 100 and 40 pixel steps, so the corners lie at pixels 0, 100, 140 and
    // 240 of the outline curve. The pixel numbers used in the tests follow from this.
    std::vector<PointI> points{{0, 0}, {100, 0}, {100, 40}, {0, 40}};
    std::vector<int32_t> types = std::vector<int32_t>(4, kCorner);
};

// Takes the count from the points alone, so types must hold at least as many entries. Setting the
// points does not by itself build the pixel line, hence the second call before a test reads
// pixels.
void LoadOutline(CSatinArea_Data& d, const std::vector<PointI>& points, const std::vector<int32_t>& types)
{
    d.SetupFromPoints(points.data(), types.data(), int32_t(points.size()));
    d.RegeneratePixelLineIfNeeded();
}

} // namespace

TEST(SatinAreaOutline, StoresClosedCurveAndLocatesControlPixels)
{
    Rectangle r;
    CSatinArea_Data open, closed;
    LoadOutline(open, r.points, r.types);
    auto repeated = r.points;
    // The same rectangle with its first point given again at the end. Both forms must be stored as
    // one outline of four points, or a closed and an open record of one shape would compare as
    // different.
    repeated.push_back(r.points[0]);
    LoadOutline(closed, repeated, std::vector<int32_t>(5, kCorner));
    EXPECT_TRUE(open.SameOutline(closed));
    EXPECT_EQ(open.PointCount(), 4);
    ASSERT_FALSE(open.IsPixelLineOld());
    const auto& c = open.ControlPixelIndices();
    // One entry more than there are points: the extra one holds the pixel count, so that the last
    // side, too, has an end to measure its fraction against.
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[1], 100);
    EXPECT_EQ(c[2], 140);
    EXPECT_EQ(c[3], 240);
    EXPECT_EQ(c[4], int32_t(open.Pixels().size()));
    // Side 0 covers pixels 0 to 100, so a quarter of the way is pixel 25, at (25, 0). Side 1
    // covers 100 to 140, and half of it is pixel 120, at (100, 20).
    EXPECT_EQ(open.GetEdgePoint(0, 0.25), (PointI{25, 0}));
    EXPECT_EQ(open.GetEdgePoint(1, 0.5), (PointI{100, 20}));
    // The last entry has no segment after it.
    EXPECT_EQ(open.GetEdgePoint(4, 0), (PointI{0, 0}));
    EXPECT_EQ(open.GetEdgePoint(-1, 0.5), (PointI{0, 0}));
}

TEST(SatinAreaOutline, RejectsPositionsFromCorruptRecords)
{
    Rectangle r;
    CSatinArea_Data d;
    LoadOutline(d, r.points, r.types);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int32_t index;
        double fraction;
    };
    // Covers a fraction that is not a number, infinite or far above 1, and an index far outside
    // the list on either side. An infinite or NaN fraction must be caught before it is turned into
    // a pixel number, since that conversion is undefined in C++.
    for (const Case& c : {Case{0, nan}, Case{0, inf}, Case{1, -inf}, Case{2147483647, 0.5}, Case{-2147483647, 0},
                          Case{1, 7.0}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(d.GetEdgePoint(c.index, c.fraction), (PointI{0, 0}));
        // The point (0, 0) is also the rectangle's first corner, so the returned point alone does
        // not tell a refused position from a real one; IsValidPosition does.
        EXPECT_FALSE(d.IsValidPosition(c.index, c.fraction));
    }
    EXPECT_TRUE(d.IsValidPosition(3, 0.5));
}

TEST(SatinAreaOutline, PixelIndexToPosition)
{
    Rectangle r;
    CSatinArea_Data d;
    LoadOutline(d, r.points, r.types);
    // Values that no valid position has, so the checks below show that both were really written.
    int32_t index = -5;
    double fraction = -5;
    ASSERT_TRUE(d.SetupDirectionLineFromPointIndex(100, index, fraction));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(fraction, 0);
    // Pixel 120 lies between the corners at 100 and 140, which gives (120 - 100) / 40 = 0.5 on
    // side 1. Pixel 100 above is the corner itself and belongs to the side that starts there, not
    // to the end of side 0.
    ASSERT_TRUE(d.SetupDirectionLineFromPointIndex(120, index, fraction));
    EXPECT_EQ(index, 1);
    EXPECT_DOUBLE_EQ(fraction, 0.5);
    // A pixel number past the curve is refused and the index from the call before is left as it
    // was.
    EXPECT_FALSE(d.SetupDirectionLineFromPointIndex(100000, index, fraction));
    EXPECT_EQ(index, 1);
}

TEST(SatinAreaOutline, CrossingsAndUserLines)
{
    Rectangle r;
    CSatinArea_Data d;
    LoadOutline(d, r.points, r.types);
    std::vector<PointI> crossings;
    EXPECT_EQ(d.GetPolygonIntersects({50, -10}, {50, 50}, crossings), 2);
    EXPECT_EQ(d.GetPolygonIntersects({500, -10}, {500, 50}, crossings), 0);

    // Crossing twice with the midpoint inside; once from a point inside; no crossing from outside.
    struct Case {
        PointI p1, p2;
        bool found;
        PointI end1, end2;
    };
    for (const Case& c : {Case{{50, -10}, {50, 50}, true, {50, 0}, {50, 40}},
                          Case{{30, 20}, {30, 60}, true, {30, 0}, {30, 40}},
                          Case{{200, 10}, {300, 10}, false, {}, {}}}) {
        SCOPED_TRACE(c.p1.x);
        // The second case starts inside at (30, 20) and meets the outline just once, at (30, 40).
        // The line is carried on backwards to find its other end at (30, 0), so a user may begin
        // or stop a drag within the shape.
        const auto pair = d.GetDirectionLineFromUserLine(c.p1, c.p2);
        ASSERT_EQ(bool(pair), c.found);
        if (!pair)
            continue;
        EXPECT_EQ(d.GetEdgePoint(pair->first.index, pair->first.fraction), c.end1);
        EXPECT_EQ(d.GetEdgePoint(pair->second.index, pair->second.fraction), c.end2);
    }
}

TEST(SatinAreaOutline, DirectionLinesFollowTheOutline)
{
    Rectangle r;
    CSatinArea_Impl state;
    ASSERT_NE(state.PixelLine(), nullptr);
    state.MarkPixelLineAsOld(r.points.data(), r.types.data(), 0, 4);
    // Both drawn lines overshoot the rectangle by 10 at each end; what is stored are the
    // crossings, (30, 0) and (30, 40) for the first.
    ASSERT_TRUE(state.AddDirectionLine(PointI{30, -10}, PointI{30, 50}));
    ASSERT_TRUE(state.AddDirectionLine(PointI{70, -10}, PointI{70, 50}));
    EXPECT_EQ(state.Lines()[0].point1, (PointI{30, 0}));
    EXPECT_EQ(state.Lines()[0].edgePoint2, (PointI{30, 40}));
    EXPECT_TRUE(state.AreDirectionLinesOK());

    // Stretched to 200 wide: the positions now fall at twice the x.
    auto wide = r.points;
    wide[1].x = wide[2].x = 200;
    state.MarkPixelLineAsOld(wide.data(), r.types.data(), 0, 4);
    // The lines keep index and fraction, not coordinates, and their points are worked out again
    // here. The first end at side 0, fraction 0.3, moves from x = 30 to 0.3 * 200 = 60. The second
    // line's lower end is 0.3 along side 2, which now runs back from x = 200, giving 140.
    state.RepositionAllDirectionLines();
    EXPECT_EQ(state.Lines()[0].point1, (PointI{60, 0}));
    EXPECT_EQ(state.Lines()[1].point2, (PointI{140, 40}));

    // A line end moves along the outline curve to the point nearest the target, but
    // never past the neighbouring end of another line.
    EXPECT_TRUE(state.SetOnePoint(PointI{90, 0}, 1, 0));
    EXPECT_EQ(state.Lines()[1].point1, (PointI{90, 0}));
    // The first line ends at x = 60 on this side, so the end is held one pixel short of it, at 61,
    // and the two lines cannot come to cross.
    EXPECT_TRUE(state.SetOnePoint(PointI{20, 0}, 1, 0));
    EXPECT_EQ(state.Lines()[1].point1, (PointI{61, 0}));
    EXPECT_TRUE(state.SetOnePoint(PointI{140, 0}, 1, 0));
    EXPECT_EQ(state.Lines()[1].point1, (PointI{140, 0}));
    // Far off the outline the nearest allowed place is the corner.
    EXPECT_TRUE(state.SetOnePoint(PointI{500, 500}, 1, 0));
    EXPECT_EQ(state.Lines()[1].point1, (PointI{200, 40}));
    EXPECT_TRUE(state.SetOnePoint(PointI{140, 0}, 1, 0));
    // Out of range: nothing moves.
    EXPECT_FALSE(state.SetOnePoint(PointI{90, 0}, 5, 0));
    EXPECT_FALSE(state.SetOnePoint(PointI{90, 0}, 1, 2));
    EXPECT_EQ(state.Lines()[1].point1, (PointI{140, 0}));

    // A position can also be given as one number: the whole part is the index and the rest the
    // fraction, so 2.25 means side 2, fraction 0.25.
    state.AddDirectionLine(0.5, 2.25);
    EXPECT_EQ(state.Lines()[2].index1, 0);
    EXPECT_EQ(state.Lines()[2].fraction2, 0.25);
    state.Lines()[2].fraction1 = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(state.AreDirectionLinesOK());
    state.ClearDirectionLines();
    // An empty list counts as not OK, just like a list with one bad line.
    EXPECT_FALSE(state.AreDirectionLinesOK());
}

TEST(SatinAreaOutline, UnchangedOutlineKeepsItsPixelLine)
{
    Rectangle r;
    CSatinArea_Impl state;
    state.MarkPixelLineAsOld(r.points.data(), r.types.data(), 0, 4);
    // Reading an edge point brings the pixel line up to date. PixelLine() does not, as the last
    // check of this test finds it still old.
    state.GetEdgePoint(0, 0);
    CSatinArea_Data* before = state.PixelLine();
    state.MarkPixelLineAsOld(r.points.data(), r.types.data(), 0, 4);
    EXPECT_EQ(state.PixelLine(), before);
    EXPECT_FALSE(before->IsPixelLineOld());
    // Moving one corner by a single unit is enough to make the pixel line old; the comparison
    // looks at the point values, not at the array's address, which stays the same.
    r.points[2].y = 41;
    state.MarkPixelLineAsOld(r.points.data(), r.types.data(), 0, 4);
    EXPECT_TRUE(state.PixelLine()->IsPixelLineOld());
}

TEST(SatinAreaOutline, HugeOutlineGetsNoPixelLine)
{
    // The width of 4000000000 does not fit a 32-bit integer, and a pixel line of that length would
    // take gigabytes. The outline is left without pixels, and the queries must cope with an empty
    // line.
    const std::vector<PointI> points{{-2000000000, 0}, {2000000000, 0}, {2000000000, 2000000000}};
    CSatinArea_Data d;
    LoadOutline(d, points, std::vector<int32_t>(3, kCorner));
    EXPECT_TRUE(d.Pixels().empty());
    EXPECT_EQ(d.GetEdgePoint(0, 0.5), (PointI{0, 0}));
    EXPECT_FALSE(d.GetDirectionLineFromUserLine(PointI{0, -10}, PointI{0, 10}));
}

TEST(SatinAreaOutline, CurveConversions)
{
    Rectangle r;
    using Close = EVodCurveCloseBehaviour;
    using Output = EVodCurvePixelsOrPolyline;
    EXPECT_FALSE(VodCurveToPixels(r.points.data(), r.types.data(), 0, Close::NoClosing, Output::Pixels));
    EXPECT_FALSE(VodCurveToPixels(r.points.data(), nullptr, 4, Close::NoClosing, Output::Pixels));
    // Type 6 is refused by both conversions, while 1 (corner) and 2 (Bézier) are accepted below.
    const std::vector<int32_t> unsupported(4, 6);
    EXPECT_FALSE(VodCurveToPixels(r.points.data(), unsupported.data(), 4, Close::NoClosing, Output::Pixels));
    EXPECT_FALSE(VodCurveToPolyCubicBezier(r.points.data(), unsupported.data(), 4, Close::NoClosing));

    // A corner-flag outline: its own pixel line, whatever the closing.
    const auto pixels = VodCurveToPixels(r.points.data(), r.types.data(), 4, Close::CloseQorCurve, Output::Polyline);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(*pixels, QorSoftware::Maths::QorCurveToPixels(r.points.data(), r.types.data(), 4));
    // Closing adds the segment back to the first point.
    const auto open = VodCurveToPolyCubicBezier(r.points.data(), r.types.data(), 4, Close::NoClosing);
    const auto closed = VodCurveToPolyCubicBezier(r.points.data(), r.types.data(), 4, Close::CloseQorCurve);
    ASSERT_TRUE(open && closed);
    // A chain of cubic pieces shares its joints, so n pieces take 3n + 1 points: three sides give
    // 10, and the closing side makes it 13.
    EXPECT_EQ(open->size(), 3u * 3 + 1);
    EXPECT_EQ(closed->size(), 3u * 4 + 1);
    EXPECT_EQ(closed->back().x, 0.0f);
    EXPECT_EQ(closed->back().y, 0.0f);

    // A Bézier outline of triples (in, node, out) with straight handles.
    const std::vector<PointI> triples{{0, 0},     {0, 0},     {50, 0},  {50, 0},  {100, 0},
                                      {100, 20},  {100, 20},  {100, 40}, {50, 40}, {50, 40},
                                      {0, 40},    {0, 20}};
    const std::vector<int32_t> bezierTypes(triples.size(), 2);
    const auto chain = VodCurveToPolyCubicBezier(triples.data(), bezierTypes.data(), 12, Close::CloseBezier);
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->size() % 3, 1u);
    EXPECT_EQ(chain->front().x, chain->back().x);
    const auto line = VodCurveToPixels(triples.data(), bezierTypes.data(), 12, Close::CloseBezier, Output::Pixels);
    ASSERT_TRUE(line);
    // Neighbouring pixels differ by at most 1 in x and in y, so the line has no gaps.
    for (size_t i = 1; i < line->size(); ++i)
        EXPECT_LE(std::max(std::abs((*line)[i].x - (*line)[i - 1].x), std::abs((*line)[i].y - (*line)[i - 1].y)), 1);
}

// The block rejection finds exactly the crossings of the plain scan.
TEST(SatinAreaOutline, BlockRejectionKeepsEveryCrossing)
{
    // Forty points on radii 120 and 300 in turn make a jagged outline that a straight line can
    // cross many times.
    std::vector<PointI> star;
    for (int i = 0; i < 40; ++i) {
        const double t = 2 * 3.141592653589793 * i / 40, r = i % 2 ? 300 : 120;
        star.push_back({int32_t(std::lround(r * std::cos(t))), int32_t(std::lround(r * std::sin(t)))});
    }
    CSatinArea_Data d;
    LoadOutline(d, star, std::vector<int32_t>(star.size(), kCorner));
    ASSERT_GT(d.Pixels().size(), 1000u);
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same segments on
    // every run. The values lie in -400 to 400 and so reach beyond the star.
    uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return int32_t((seed >> 8) % 801) - 400;
    };
    int withCrossings = 0;
    for (int i = 0; i < 2000; ++i) {
        // Every seventh segment ends exactly on an outline pixel, the case where a block's bounds
        // are most easily tested one unit too tight.
        const PointI a{next(), next()}, b = i % 7 ? PointI{next(), next()} : d.Pixels()[size_t(i) % d.Pixels().size()];
        std::vector<PointI> fast, plain;
        ASSERT_EQ(d.GetPolygonIntersects(a, b, fast), d.GetPolygonIntersectsPlain(a, b, plain));
        ASSERT_EQ(fast, plain) << a.x << ',' << a.y << ' ' << b.x << ',' << b.y;
        withCrossings += !fast.empty();
    }
    // Guards against a test that passes by comparing empty lists.
    EXPECT_GT(withCrossings, 1000);
}

TEST(SatinAreaOutline, BezierOutlineLocatesItsNodesThreeTimes)
{
    // Triples (in, node, out) of four nodes with straight handles.
    const std::vector<PointI> triples{{0, 0},    {0, 0},    {50, 0},  {50, 0},  {100, 0}, {100, 20},
                                      {100, 20}, {100, 40}, {50, 40}, {50, 40}, {0, 40},  {0, 20}};
    CSatinArea_Data d;
    LoadOutline(d, triples, std::vector<int32_t>(triples.size(), 2));
    ASSERT_FALSE(d.IsPixelLineOld());
    EXPECT_TRUE(d.IsBezier());
    // The chain runs from node 0 to the last node; nothing closes it.
    const auto& pixels = d.Pixels();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.front(), (PointI{0, 0}));
    EXPECT_EQ(pixels.back(), (PointI{0, 40}));
    const auto& c = d.ControlPixelIndices();
    // Twelve points and the closing entry. The three points of a triple share the pixel of their
    // node, so handles have no place of their own on the curve.
    ASSERT_EQ(c.size(), 13u);
    for (size_t node = 0; node < 4; ++node) {
        EXPECT_EQ(c[3 * node], c[3 * node + 1]);
        EXPECT_EQ(c[3 * node], c[3 * node + 2]);
        EXPECT_EQ(pixels[size_t(c[3 * node])], triples[3 * node + 1]);
    }
    EXPECT_EQ(c[12], int32_t(pixels.size()));
}
