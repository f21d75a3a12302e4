/*
 * Tests CContour, a closed ring of line and curve sections, on its own: sampling, lengths, area
 * and winding, containment, crossings, closest points, ranges of t, and regrouping of sections.
 * Most cases use a square of side 10, where one unit of t equals a distance of 10 and results can
 * be read off directly. Positions run forward and wrap after the last section, and many cases aim
 * at that seam. Containment and area on irregular rings are also compared with shapely through a
 * generated Python script, a test that is skipped when shapely is not installed.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/Contour.h"

#include "ContourBuilders.h"
#include "GeometryCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace BaseMathFns {
namespace {

// `at` is the corner with the smallest coordinates. Section 0 runs right along y = at.y, 1 runs
// down the screen, 2 back and 3 up, so t = 1.5 is the middle of the right side.
CContour Square(double side = 10, CBaseMathPoint at = {0, 0})
{
    return MakePolygon({at, {at.x + side, at.y}, {at.x + side, at.y + side}, {at.x, at.y + side}});
}

TEST(Contour, SamplesIntoPolygons)
{
    const CContour square = Square();
    CBaseMathPolygon polygon;
    // A straight side needs no inner samples, so there are four corners and the closing point.
    // With the last argument true the lines are sampled as well: 4 * 10 pieces and the closing
    // point make 41.
    square.CreatePolygonFromContour(polygon, 1, 0, 0, false);
    EXPECT_EQ(polygon.count, 5);
    EXPECT_EQ(polygon.points[4].x, 0); // the first corner again
    EXPECT_EQ(polygon.points[4].y, 0);
    square.CreatePolygonFromContour(polygon, 1, 0, 0, true);
    EXPECT_EQ(polygon.count, 41);
    // The two middle numbers shift the sampled points; the contour itself stays where it is.
    square.CreatePolygonFromContour(polygon, 0, 2, 3, true);
    EXPECT_EQ(polygon.count, 5); // a step of 0 takes one piece per section
    EXPECT_EQ(polygon.points[0].x, 2);
    EXPECT_EQ(polygon.points[0].y, 3);
    const CContour circle = MakeCircle({0, 0}, 50, 8);
    // An eighth of the ring is about 39 long, which gives at least 15 pieces of 2.5 for each
    // section.
    circle.CreatePolygonFromContour(polygon, 2.5, 0, 0, false);
    EXPECT_GT(polygon.count, 8 * 15);
    CContour withNone = Square();
    withNone.sections[1] = CContourSection();
    withNone.CreatePolygonFromContour(polygon, 1, 0, 0, false);
    EXPECT_EQ(polygon.count, 5); // its samples are left out, its neighbours' stay
    EXPECT_EQ(polygon.points[2].y, 10);
}

TEST(Contour, DistancesRunForwardAndWrap)
{
    const CContour square = Square();
    const struct {
        // From 2.5 to 1.25 is 5 + 10 + 10 + 2.5. Equal positions part way along a section, 2.5 and
        // 2.5, mean the whole way round, but equal positions at a section's start, 2 and 2, give
        // 0.
        double from, to, length;
    } cases[] = {{2.5, 1.25, 27.5}, {2.5, 2.5, 40}, {2, 2, 0}, {0.25, 0.75, 5}, {3, 0, 10}, {0, 3.5, 35}, {1, 3, 20}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(square.GetContourDistance(CPositionDef(0, c.from), CPositionDef(0, c.to)), c.length)
            << c.from << " -> " << c.to;
    EXPECT_DOUBLE_EQ(square.GetContourLength(), 40);
    EXPECT_DOUBLE_EQ(square.GetSectionLengthRatio(2), 0.25);
}

TEST(Contour, AreaOrientationAndCorners)
{
    CContour square = Square();
    EXPECT_DOUBLE_EQ(square.GetArea(), 100);
    EXPECT_TRUE(square.IsDirectionClockwise()); // anticlockwise with y up: clockwise on screen
    EXPECT_NEAR(square.GetInternalPointAngle(1), CBaseMathClass::BASE_PI / 2, 1e-9);
    // A place within a straight side has no corner, so its angle is half a turn.
    EXPECT_NEAR(square.GetInternalPointAngle(0.5), CBaseMathClass::BASE_PI, 1e-9);
    EXPECT_NEAR(square.GetInternalPointAngle(0), CBaseMathClass::BASE_PI / 2, 1e-9); // wraps to section 3
    EXPECT_NEAR(square.GetInternalVectorAngle({1, 0}, {0, 1}), CBaseMathClass::BASE_PI / 2, 1e-9);
    // Reversing changes the order and direction of the sections and the outline flag too, so the
    // ring now counts as a hole.
    square.Reverse();
    EXPECT_FALSE(square.isOutline);
    EXPECT_FALSE(square.IsDirectionClockwise());
    EXPECT_EQ(square.sections[0].controlPoints[0].y, 0); // the last side, run backwards
    EXPECT_EQ(square.sections[0].controlPoints[1].y, 10);
    // The same pair of directions that gave a quarter turn now gives the other three quarters,
    // because the inside has changed sides.
    EXPECT_NEAR(square.GetInternalVectorAngle({1, 0}, {0, 1}), 3 * CBaseMathClass::BASE_PI / 2, 1e-9);
    // Mirroring turns the winding round once more without touching the order of the sections.
    square.FlipYCoords();
    EXPECT_TRUE(square.IsDirectionClockwise());
    EXPECT_EQ(square.sections[0].sectionRect[1], -10); // the box follows the points
    // A figure eight: the loops cancel in the net area.
    const CContour eight = MakePolygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    EXPECT_NEAR(eight.GetArea(), 0, 1e-12);
}

TEST(Contour, AreasAndContainmentAgreeWithShapely)
{
    if (!PythonHas("shapely"))
        GTEST_SKIP() << "python3-shapely is not installed";
    // The fixed seed repeats the same rings and points on every run.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> unit(0, 1);
    std::string script = "from shapely.geometry import Polygon, Point\nbad = 0\n";
    for (int k = 0; k < 10; ++k) {
        // A wobbly ring of curves; shapely gets a fine sampling of the same curves.
        const int n = 5 + k;
        std::vector<CContourSection> s;
        std::vector<CBaseMathPoint> ends, controls;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            // Radii stay between 40 and 60 around (100, 100), with angles in rising order.
            const double r = 40 + 20 * unit(rng);
            ends.push_back({100 + r * std::cos(a), 100 + r * std::sin(a)});
        }
        for (int i = 0; i < n; ++i) {
            const CBaseMathPoint& a = ends[size_t(i)];
            const CBaseMathPoint& b = ends[size_t((i + 1) % n)];
            const double bulge = 0.3 * unit(rng);
            // The control point is moved from mid chord at right angles to it, by up to 0.3 of the
            // chord's length and towards the ring's centre.
            controls.push_back({(a.x + b.x) / 2 + bulge * (b.y - a.y) * -1, (a.y + b.y) / 2 + bulge * (b.x - a.x)});
            s.push_back(MakeCurve(a, controls.back(), b));
        }
        CContour contour = MakeContour(s);
        script += "pts = []\n";
        for (int i = 0; i < n; ++i) {
            const CBaseMathPoint& a = ends[size_t(i)];
            const CBaseMathPoint& c = controls[size_t(i)];
            const CBaseMathPoint& b = ends[size_t((i + 1) % n)];
            // Evaluates the quadratic curve at 400 steps and leaves out t = 1, since the next
            // section supplies that point as its own start.
            script += "for j in range(400):\n  t = j / 400\n  pts.append(((1-t)**2*" + Num(a.x) + "+2*t*(1-t)*" +
                      Num(c.x) + "+t*t*" + Num(b.x) + ", (1-t)**2*" + Num(a.y) + "+2*t*(1-t)*" + Num(c.y) +
                      "+t*t*" + Num(b.y) + "))\n";
        }
        script += "P = Polygon(pts)\n";
        // The allowance of 0.2 percent covers shapely seeing a many-sided polygon where the
        // contour has curves.
        script += "if abs(P.area - " + Num(contour.GetArea()) + ") > 0.002 * P.area: bad += 1; print('area', P.area)\n";
        for (int q = 0; q < 30; ++q) {
            const CBaseMathPoint p{200 * unit(rng), 200 * unit(rng)};
            // Points within a sampling step of the outline are left out: either answer is right.
            script += "pt = Point(" + Num(p.x) + "," + Num(p.y) + ")\n";
            script += "if P.exterior.distance(pt) > 1 and P.contains(pt) != " +
                      std::string(contour.PtInContour(p, 1) ? "True" : "False") + ": bad += 1; print('pt')\n";
        }
        // A small circle inside or outside.
        const CBaseMathPoint centre{100 + 60 * (unit(rng) - 0.5), 100 + 60 * (unit(rng) - 0.5)};
        CContour small = MakeCircle(centre, 8, 6);
        const bool inside = contour.IsContourInsideContour(small);
        // The circle's radius is 8. If even 8.5 fits, the answer must be inside; if 7.5 doesn't
        // fit, it must be outside. Anything between is too close to judge and is let through.
        script += "C = Point(" + Num(centre.x) + "," + Num(centre.y) + ").buffer(8.5)\n";
        script += "E = Point(" + Num(centre.x) + "," + Num(centre.y) + ").buffer(7.5)\n";
        script += "if P.contains(C) and not " + std::string(inside ? "True" : "False") +
                  ": bad += 1; print('in')\n";
        script += "if not P.contains(E) and " + std::string(inside ? "True" : "False") + ": bad += 1; print('out')\n";
    }
    script += "print('bad', bad)\n";
    // Each mismatch also prints its kind before the total, so a failing run shows what went wrong
    // as well as how often.
    EXPECT_EQ(RunPython(script), "bad 0\n");
}

TEST(Contour, InsideNeedsTheSmallerArea)
{
    CContour big = Square(100);
    CContour small = Square(10, {20, 20});
    // The test is one way: the larger contour can't lie inside the smaller one.
    EXPECT_TRUE(big.IsContourInsideContour(small));
    EXPECT_FALSE(small.IsContourInsideContour(big));
    CContour farAway = Square(10, {500, 500});
    EXPECT_FALSE(big.IsContourInsideContour(farAway));
    // The containment calls leave no temporary polygon behind; a count of -1 marks that there is
    // none.
    EXPECT_EQ(big.tempPolygonUses, 0);
    EXPECT_EQ(big.tempPolygon.count, -1);
    big.SetupTempPolygon();
    big.SetupTempPolygon();
    EXPECT_EQ(big.tempPolygonUses, 2);
    // Uses are counted. The first free only lowers the count from 2 to 1, so the polygon must
    // still have its 5 points for the query that follows; the second releases it.
    big.FreeTempPolygon();
    EXPECT_EQ(big.tempPolygon.count, 5);
    EXPECT_TRUE(big.PtInContour({50, 50}, 1));
    big.FreeTempPolygon();
    EXPECT_EQ(big.tempPolygon.count, -1);
}

TEST(Contour, BoundsExactAndQuick)
{
    CContour arch = MakeContour({MakeCurve({0, 0}, {5, 10}, {10, 0}), MakeLine({10, 0}, {0, 0})});
    CBaseMathPoint min, max;
    // The exact bounds follow the curve to its peak of 5. The quick rect takes in the control
    // point at 10, so it may be too large.
    arch.GetContourBounds(min, max);
    EXPECT_DOUBLE_EQ(max.y, 5);
    arch.GetQuickBoundingRect(min, max);
    EXPECT_DOUBLE_EQ(max.y, 10);
    const CContour pair[] = {arch, Square(3, {-5, -7}), CContour()};
    CContour::GetBoundsOfMultipleContours(pair, 3, min, max);
    EXPECT_EQ(min.x, -5);
    EXPECT_EQ(min.y, -7);
    EXPECT_DOUBLE_EQ(max.y, 5);
    // Contours without sections are passed over, first or not.
    const CContour none[] = {CContour(), Square(2, {4, 4})};
    CContour::GetBoundsOfMultipleContours(none, 2, min, max);
    EXPECT_EQ(min.x, 4);
    CBaseMathPoint keep{1, 1};
    // A contour without sections leaves the caller's points unwritten.
    CContour().GetContourBounds(keep, keep);
    EXPECT_EQ(keep.x, 1);
}

TEST(Contour, CrossingsOfSectionsLinesAndContours)
{
    const CContour eight = MakePolygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    int first = -1, second = -1;
    // Sections 0 and 2 are the diagonals and cross at (5, 5). Neighbouring sections share an end
    // without counting as a crossing, otherwise the plain square below would fail.
    EXPECT_TRUE(eight.DoesContourLoopOverItself(&first, &second, true, 0));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
    EXPECT_FALSE(Square().DoesContourLoopOverItself(nullptr, nullptr, true, 0));
    EXPECT_FALSE(MakeCircle({0, 0}, 10, 12).DoesContourLoopOverItself(nullptr, nullptr, true, 0));
    EXPECT_TRUE(Square().DoesContourIntersectContour(Square(10, {5, 5}), true, 0));
    // A square wholly inside another crosses none of its sides; only meeting outlines count, not
    // containment.
    EXPECT_FALSE(Square().DoesContourIntersectContour(Square(2, {4, 4}), true, 0));
    CContour square = Square();
    EXPECT_TRUE(square.DoesLineIntersectContour({5, 5}, {5, 20}));
    // Both ends lie inside, so no side is crossed.
    EXPECT_FALSE(square.DoesLineIntersectContour({2, 2}, {8, 8}));
}

TEST(Contour, ClosestPoints)
{
    const CContour square = Square();
    // The search looks at tenths of a section: x = 3.04 would be t = 0.304 and comes back as 0.3.
    // Callers get a nearby position, not the exact closest one.
    const double t = square.GetClosestToPoint({3.04, -2});
    EXPECT_DOUBLE_EQ(t, 0.3);
    EXPECT_EQ(CContour().GetClosestToPoint({0, 0}), -1);
    for (double x = -5; x < 15; x += 0.37) {
        const double p = square.GetClosestToPoint({x, 0.5 * x});
        // Multiplying the fraction by 10 has to give a whole number wherever the point lies.
        const double tenths = (p - std::floor(p)) * 10;
        EXPECT_NEAR(tenths, std::round(tenths), 1e-9);
    }
    CBaseMathPoint onLine, onContour;
    // The line stops at y = 13 and the square's side is at 10, so the closest pair is the line's
    // end and (3, 10).
    EXPECT_NEAR(square.GetClosestPointToLine({3, 20}, {3, 13}, 1, &onLine, &onContour), 3, 1e-9);
    EXPECT_DOUBLE_EQ(onContour.x, 3);
    EXPECT_DOUBLE_EQ(onContour.y, 10);
    // Connections nearly perpendicular to the line only.
    const double d = square.GetClosestPointToLine({-3, 2}, {-3, 8}, 0.1, &onLine, &onContour);
    EXPECT_NEAR(d, 3, 1e-9);
    EXPECT_NEAR(onLine.y, onContour.y, 0.6);
    // A line of no length has no direction to be perpendicular to, so the call reports no
    // distance. Null output pointers are accepted.
    EXPECT_EQ(square.GetClosestPointToLine({1, 1}, {1, 1}, 1, nullptr, nullptr), CContour::kNoDistance);
}

TEST(Contour, RangesOfPositions)
{
    const CContour square = Square();
    const struct {
        double start, end, t;
        bool inside;
    } cases[] = {{1, 2, 1.5, true}, {3, 1, 0.5, true}, {3, 1, 2, false}, {3, 1, 3.5, true}, {1, 2, 2, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(square.IsInTRange(c.start, c.end, c.t, true), c.inside) << c.start << c.end << c.t;
        EXPECT_EQ(square.IsInTRange(c.start, c.end, c.t, false), !c.inside);
    }
    const CContour mixed = MakeContour({MakeLine({0, 0}, {10, 0}), MakeCurve({10, 0}, {15, 5}, {10, 10}),
                                        MakeLine({10, 10}, {0, 10}), MakeLine({0, 10}, {0, 0})});
    // Section 1 is the only curve, so each answer depends on whether the range enters 1 to 2.
    EXPECT_TRUE(mixed.AnySectionsCurvesInRange(0.5, 1.2));
    EXPECT_FALSE(mixed.AnySectionsCurvesInRange(2, 4));
    EXPECT_FALSE(mixed.AnySectionsCurvesInRange(0, 1)); // the end 1 itself is left out
    // The range wraps from 3.5 through 0 and reaches the curve at 1.
    EXPECT_TRUE(mixed.AnySectionsCurvesInRange(3.5, 1.5));
    // Negative positions count back from the seam: with four sections these are 1.5 and 1.8.
    EXPECT_TRUE(mixed.AnySectionsCurvesInRange(-2.5, -2.2));
}

TEST(Contour, EqualLengthDivision)
{
    const CContour square = Square();
    // Dividing into n pieces writes n + 1 positions, so the array must have room for both ends.
    double positions[5];
    // Here an equal start and end mean no distance at all, unlike in GetContourDistance, where 0.5
    // to 0.5 would be the full length.
    square.SubdivideTimeGapByDistance(0.5, 0.5, positions, 4);
    for (double p : positions)
        EXPECT_EQ(p, 0.5);
    // The way from 3.5 to 1.5 is 20, so each of the 4 pieces is 5 long, or half a side. The cut on
    // the seam is given as 0 and not as 4.
    square.SubdivideTimeGapByDistance(3.5, 1.5, positions, 4);
    const double expected[] = {3.5, 0, 0.5, 1, 1.5};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(positions[i], expected[i], 1e-9) << i;
    // Zero pieces: the start only.
    double one[2] = {-1, -1};
    // With no pieces the second entry must keep its -1.
    square.SubdivideTimeGapByDistance(1.25, 2, one, 0);
    EXPECT_EQ(one[0], 1.25);
    EXPECT_EQ(one[1], -1);
    // Pieces of equal length across section ends (straight sections run at even speed).
    const CContour pentagon = MakePolygon({{0, 0}, {10, 0}, {15, 8}, {5, 14}, {-5, 8}});
    double cuts[8];
    // The sides differ in length, so equal distances are unequal steps in t. The total of about
    // 40.7 gives pieces of about 5.8.
    pentagon.SubdivideTimeGapByDistance(0.3, 4.1, cuts, 7);
    const double total = pentagon.GetContourDistance(CPositionDef(0, 0.3), CPositionDef(0, 4.1));
    for (int i = 1; i < 8; ++i) {
        const double l = pentagon.GetContourDistance(CPositionDef(0, cuts[i - 1]), CPositionDef(0, cuts[i]));
        EXPECT_NEAR(l, total / 7, 1e-9) << i;
    }
    EXPECT_NEAR(cuts[7], 4.1, 1e-12);
}

TEST(Contour, JoinsColinearStraightRuns)
{
    CContour rect = MakePolygon({{0, 0}, {5, 0}, {10, 0}, {10, 3}, {10, 6}, {5, 6}, {0, 6}, {0, 3}});
    rect.JoinColinearStraightSections();
    // Each side was given as two sections in line; four remain, and the first now reaches from (0,
    // 0) to (10, 0).
    ASSERT_EQ(rect.sectionCount, 4);
    EXPECT_EQ(rect.sections[0].controlPoints[1].x, 10);
    EXPECT_EQ(rect.sections[0].sectionRect[2], 10); // the box grows with the section
    // The last section is never joined to the first.
    CContour open = MakePolygon({{0, 3}, {0, 0}, {10, 0}, {10, 6}, {0, 6}});
    // The contour starts in the middle of its left side, so the two halves of that side meet at
    // the seam and remain separate.
    open.JoinColinearStraightSections();
    EXPECT_EQ(open.sectionCount, 5);
}

TEST(Contour, SmoothingAndSharedEdges)
{
    std::vector<CBaseMathPoint> twelve, many;
    for (int i = 0; i < 12; ++i)
        twelve.push_back({10 * std::cos(i * M_PI / 6), 10 * std::sin(i * M_PI / 6)});
    for (int i = 0; i < 64; ++i)
        many.push_back({10 * std::cos(i * M_PI / 32), 10 * std::sin(i * M_PI / 32)});
    // Each of twelve sides is a twelfth of the length, about 8.3 percent, and is taken as a
    // deliberate corner.
    EXPECT_FALSE(MakePolygon(twelve).CouldDoWithSmoothing()); // sides above 5 % of the length
    std::vector<CBaseMathPoint> jagged;
    for (int i = 0; i < 48; ++i) {
        const double r = i % 2 ? 9 : 10;
        jagged.push_back({r * std::cos(i * M_PI / 24), r * std::sin(i * M_PI / 24)});
    }
    EXPECT_TRUE(MakePolygon(jagged).CouldDoWithSmoothing());
    // These sides are also short, about 1.6 percent, but the ring already turns evenly, so short
    // sides alone don't call for smoothing.
    EXPECT_FALSE(MakePolygon(many).CouldDoWithSmoothing());

    CBaseMathPoint e1, e2;
    // The squares touch along x = 10. One covers y from 0 to 10 and the other from 2 to 12, so the
    // shared piece runs from 2 to 10, a length of 8.
    EXPECT_TRUE(Square(10).IsDiviviredTo(Square(10, {10, 2}), &e1, &e2));
    EXPECT_DOUBLE_EQ(e1.x, 10);
    EXPECT_DOUBLE_EQ(e2.x, 10);
    EXPECT_NEAR(std::fabs(e1.y - e2.y), 8, 1e-9);
    // A gap of 1 between the squares is enough to refuse; the output pointers may be null.
    EXPECT_FALSE(Square(10).IsDiviviredTo(Square(10, {11, 0}), nullptr, nullptr));
}

TEST(Contour, GroupsBySmoothness)
{
    // One smooth ring of curves: one group; a limit outside 1..359 keeps it whole.
    CContour circle = MakeCircle({0, 0}, 50, 8);
    double b[64];
    EXPECT_EQ(circle.GroupSectionsBySmoothness(b, 360), 2);
    EXPECT_EQ(b[0], b[1]); // the whole ring: its stop is its start
    // A limit never reached within a group: its start and stop.
    CContour arcs = MakeContour({MakeCurve({0, 0}, {5, 1}, {10, 0}), MakeLine({10, 0}, {0, 0})});
    // The curve turns only about 23 degrees, so 90 never splits it. The sharp corners where it
    // meets the line do, giving the bounds 0, 1 and back to 0.
    EXPECT_EQ(arcs.GroupSectionsBySmoothness(b, 90), 3);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(b[2], 0);
    // A limit of 100 degrees cuts the full turn of the circle into four or five pieces,
    // each turning less than the limit.
    const int count = circle.GroupSectionsBySmoothness(b, 100);
    EXPECT_GE(count, 5);
    EXPECT_LE(count, 6);
    // A null array asks for the count only, which lets a caller find the size before storing.
    EXPECT_EQ(circle.GroupSectionsBySmoothness(nullptr, 100), count);
    for (int i = 1; i < count; ++i) {
        // A stop at or before its start has passed the seam, so one round of 8 sections is added
        // before the turn is worked out at 45 degrees for each section.
        double from = b[i - 1], to = b[i];
        if (to <= from)
            to += 8;
        const double turn = (to - from) / 8 * 360;
        EXPECT_LT(turn, 100.5) << i;
        EXPECT_GT(turn, 40) << i;
    }
    CContour broken = MakeCircle({0, 0}, 50, 8);
    broken.sections[3] = CContourSection();
    // One empty section is enough to make the grouping give up with 0, like a contour without
    // sections.
    EXPECT_EQ(broken.GroupSectionsBySmoothness(b, 90), 0);
    EXPECT_EQ(CContour().GroupSectionsBySmoothness(b, 90), 0);
    bool same = false;
    EXPECT_NEAR(circle.SectionDivivirionSmoothness(0, &same), 1, 1e-3);
    EXPECT_TRUE(same);
}

TEST(Contour, CopiesKeepSectionsAndOutlineFlag)
{
    CContour a = Square();
    a.isOutline = false;
    a.glyphContourIndex = 7;
    CContour b(a);
    EXPECT_EQ(b.sectionCount, 4);
    EXPECT_FALSE(b.isOutline);
    // The outline flag travels with a copy but the glyph index doesn't; it goes back to -1.
    EXPECT_EQ(b.glyphContourIndex, -1);
    // The copy owns its own array, so changing or freeing one contour's sections can't affect the
    // other.
    EXPECT_NE(b.sections, a.sections);
    b = CContour();
    EXPECT_EQ(b.sectionCount, 0);
    EXPECT_EQ(b.sections, nullptr);
    b.AllocateSections(3);
    EXPECT_EQ(b.sections[2].sectionType, CContourSection::kNone);
    // A count of 0 clears the array even though the source pointer is valid.
    b.SetSections(a.sections, 0);
    EXPECT_EQ(b.sections, nullptr);
}

} // namespace
} // namespace BaseMathFns
