/*
 * Exercises the cutting of paths, from plain curve arithmetic up to edits of a draw tree. The
 * KnifePieces tests pass cut maps made by hand to the functions that split a curve and then merge
 * and shorten the pieces; the point and line tests let a click or a segment find the cuts; the
 * KnifeWalk tests look at what happens to nodes, styles and change ids. Trees are parsed from
 * short texts, cut in place and searched again for their paths. Bezier curves are stored as
 * triples of control, anchor, control, so anchors sit at 1, 4, 7 and so on.
 */
#include "Brushwise/Application/Knife.h"
#include "Brushwise/Draw/DumpStructure.h"
#include "Brushwise/Draw/PathClosing.h"
#include "DrawTreeBuilder.h"
#include "Maths/BezierSubdivision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
using namespace QorSoftware::Brushwise::Knife;

namespace {

std::unique_ptr<CRoot> KnifeTreeOf(const char* text) { return TestSupport::DrawTreeParser(text).Root(); }

// Builds a curve from points already laid out in triples. Each state starts as ControlPoint, then
// every third one from index 1 becomes CornerAnchor: six points get anchors at 1 and 4.
BezierCurveT BezierOf(std::vector<PointF> points)
{
    BezierCurveT c;
    std::vector<StatesBezierPoint> s(points.size(), ControlPoint);
    for (std::size_t i = 1; i < s.size(); i += 3)
        s[i] = CornerAnchor;
    c.points = points;
    c.states = s;
    return c;
}

// The arch (0,0) (0,2) (2,2) (2,0) scaled by f, as one open section of triples.
std::vector<PointF> Arch(float f)
{
    // The first and last points repeat their anchors because the outer controls shape no section.
    // The section itself is made of the points at 1 to 4.
    return {{0, 0}, {0, 0}, {0, 2 * f}, {2 * f, 2 * f}, {2 * f, 0}, {2 * f, 0}};
}

// Collects the paths in the order NodeRange visits them. The pointers own nothing and hold only
// while the tree keeps the nodes, so the tests call this again after a cut to see the new pieces.
std::vector<CQorBezierPath*> BezierPathsOf(CNode& root)
{
    std::vector<CQorBezierPath*> out;
    for (CNode& n : NodeRange(root))
        if (auto* p = dynamic_cast<CQorBezierPath*>(&n))
            out.push_back(p);
    return out;
}

// Looks at the path's first curve only, which must exist and hold at least one triple. Index 0 is
// the outer control, so the first anchor is at 1 and, likewise, the last is one before the end.
PointF FirstAnchor(const CQorBezierPath& p) { return p.curves.front().points[1]; }
PointF LastAnchor(const CQorBezierPath& p)
{
    const auto& pts = p.curves.front().points;
    return pts[pts.size() - 2];
}

void ExpectNear(PointF a, PointF b, float eps, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
}

} // namespace

TEST(KnifePieces, SplittingASectionFollowsDeCasteljauAndRefusesTheEnds)
{
    std::vector<PointF> s{{0, 0}, {0, 2}, {2, 2}, {2, 0}};
    ASSERT_TRUE(Maths::InsertPointInCubicBezierSection(s, 0.5f));
    // At t = 0.5 the side midpoints are (0,1), (1,2) and (2,1), their midpoints (0.5,1.5) and
    // (1.5,1.5), and the midpoint of those (1,1.5). Four points become seven, and the two halves
    // share the middle one.
    const std::vector<PointF> expected{{0, 0}, {0, 1}, {0.5f, 1.5f}, {1, 1.5f}, {1.5f, 1.5f}, {2, 1}, {2, 0}};
    EXPECT_EQ(s, expected);
    // Splitting at an end would give a section of no length, so the call returns false and leaves
    // the points as they were.
    for (float t : {0.0f, 1.0f}) {
        std::vector<PointF> same{{0, 0}, {0, 2}, {2, 2}, {2, 0}};
        EXPECT_FALSE(Maths::InsertPointInCubicBezierSection(same, t)) << t;
        EXPECT_EQ(same.size(), 4u);
    }
}

TEST(KnifePieces, BoundsNeedSixPointsAndAreWidenedByHalfALine)
{
    std::vector<PointF> five = Arch(1);
    five.pop_back();
    EXPECT_FALSE(GetBoundsOfQorBezierCurve(five));
    const optional<RectF> box = GetBoundsOfQorBezierCurve(Arch(1));
    ASSERT_TRUE(box);
    // The arch spans x from 0 to 2, and y from 0 to 1.5, where the curve turns, not to 2, where
    // its controls lie. Adding 2.5 on each side gives the width 2 + 5 and the height 1.5 + 5.
    EXPECT_FLOAT_EQ(box->left, -2.5f);
    EXPECT_FLOAT_EQ(box->top, -2.5f);
    EXPECT_FLOAT_EQ(box->width, 7.0f);
    EXPECT_FLOAT_EQ(box->height, 6.5f);
    EXPECT_TRUE(makeBezierCurveData({}, {}).points.empty());
}

TEST(KnifePieces, AnOpenCurveCutOnceGivesTwoPiecesShortenedOnlyAtTheCut)
{
    const BezierCurveT curve = BezierOf(Arch(1));
    // The key is the index of the triple at which the section starts, so 0 is the first section
    // and 3 the second. Each entry holds the place of the cut and its t within that section.
    const CutPositionMap map{{0, {{PointF{1, 1.5f}, 0.5f}}}};
    std::vector<BezierCurveT> pieces = makeAllCutsOnBezierCurve(curve, curve.points, map);
    ASSERT_EQ(pieces.size(), 2u);
    // Both pieces repeat the whole triple at the cut. This one therefore ends with the control
    // (1.5,1.5), which shapes the other piece, and the triple layout is kept.
    EXPECT_EQ(pieces[0].points, (std::vector<PointF>{{0, 0}, {0, 0}, {0, 1}, {0.5f, 1.5f}, {1, 1.5f}, {1.5f, 1.5f}}));
    EXPECT_EQ(pieces[0].states, (std::vector<StatesBezierPoint>{ControlPoint, CornerAnchor, ControlPoint, ControlPoint, SmoothAnchor, ControlPoint}));
    EXPECT_EQ(pieces[1].points, (std::vector<PointF>{{0.5f, 1.5f}, {1, 1.5f}, {1.5f, 1.5f}, {2, 1}, {2, 0}, {2, 0}}));
    // The first flag says that the curve was closed, the second that it was cut at its first
    // anchor. With both false nothing is joined and the outer ends are left alone.
    MergeShortenBezierCurveCutResults(pieces, false, false);
    // Each cut end steps one unit towards its own control; the curve's ends stay.
    EXPECT_EQ(pieces[0].points[4], (PointF{0, 1.5f}));
    EXPECT_EQ(pieces[0].points[1], (PointF{0, 0}));
    EXPECT_EQ(pieces[1].points[1], (PointF{2, 1.5f}));
    EXPECT_EQ(pieces[1].points[4], (PointF{2, 0}));
}

TEST(KnifePieces, AClosedCurveMergesAtItsSeamUnlessCutThere)
{
    // A closed square of four sections, the first anchor repeated at the end.
    const BezierCurveT square = BezierOf({{0, 0}, {0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 0}, {100, 100},
                                          {100, 100}, {100, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 0}, {0, 0}, {0, 0}});
    ASSERT_TRUE(isQorBezierCurveClosed(square));
    const CutPositionMap once{{3, {{PointF{100, 50}, 0.5f}}}};
    std::vector<BezierCurveT> merged = makeAllCutsOnBezierCurve(square, square.points, once);
    ASSERT_EQ(merged.size(), 2u);
    // The two pieces run from (0,0) to the cut and from the cut back to (0,0). Neither end at
    // (0,0) was cut, so the second piece is joined to the front of the first, leaving one curve
    // from (100,51) round to (100,49).
    MergeShortenBezierCurveCutResults(merged, true, false);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].points[1], (PointF{100, 51}));
    const auto& m = merged[0].points;
    EXPECT_EQ(m[m.size() - 2], (PointF{100, 49}));
    EXPECT_NE(std::find(m.begin(), m.end(), PointF{0, 0}), m.end()) << "runs through the old first anchor";

    const CutPositionMap atSeam{{0, {{PointF{0, 0}, 0.0f}}}, {6, {{PointF{50, 100}, 0.5f}}}};
    std::vector<BezierCurveT> open = makeAllCutsOnBezierCurve(square, square.points, atSeam);
    // Two cuts give only two pieces, because the one at t = 0 lies where the closed curve already
    // begins and ends.
    ASSERT_EQ(open.size(), 2u);
    // The third argument now keeps the pieces apart at the first anchor, and both ends there are
    // shortened like any other cut end.
    MergeShortenBezierCurveCutResults(open, true, true);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].points[1], (PointF{1, 0}));
    EXPECT_EQ(open[1].points[open[1].points.size() - 2], (PointF{0, 1}));
}

TEST(KnifePieces, ShorteningStepsOneUnitAlongTheLargerAxis)
{
    struct Case {
        const char* what;
        std::vector<PointF> points;
        bool back;
        PointF expected;
        std::size_t at;
    };
    // In the first row the step from (13,11) towards (10,10) has the direction (-3,-1). The larger
    // part is scaled to 1, so x drops by 1 to 12 and y by 1/3 to 32/3. Equal points give no
    // direction, and the step must not divide by zero there.
    const Case cases[] = {
        {"back towards the previous point", {{0, 0}, {10, 10}, {13, 11}}, true, {12, 32.0f / 3}, 2},
        {"front towards the next point", {{0, 0}, {0, -4}}, false, {0, -1}, 0},
        {"equal magnitudes step in y", {{5, 5}, {7, 7}}, false, {6, 6}, 0},
        {"two equal points stay", {{3, 3}, {3, 3}}, true, {3, 3}, 1},
        {"a single point stays", {{3, 3}}, true, {3, 3}, 0},
    };
    for (const Case& c : cases) {
        PointCurveT curve;
        curve.points = c.points;
        curve.states = std::vector<StatesCornerNonCorner>(c.points.size(), Corner);
        curve.bounds = RectF{};
        (c.back ? ShortendPointCurveAtBack : ShortendPointCurveAtFront)(curve);
        EXPECT_EQ(curve.points[c.at], c.expected) << c.what;
    }
    // A Bezier end whose control lies on its anchor steps towards the next anchor.
    BezierCurveT b = BezierOf({{0, 0}, {0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 0}});
    ShortendQorBezierCurveAtBack(b);
    EXPECT_EQ(b.points[4], (PointF{9, 0}));
    // The inner control moves along with its anchor. Left at (10,0) it would lie beyond the new
    // end and the curve would double back.
    EXPECT_EQ(b.points[3], (PointF{9, 0}));
    ShortendQorBezierCurveAtFront(b);
    EXPECT_EQ(b.points[1], (PointF{1, 0}));
}

TEST(KnifePieces, PointCurvePiecesKeepOneStatePerAnchorAndMergeAtTheSeam)
{
    // A closed corner square through four points and back.
    const std::vector<PointF> pts{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    const std::vector<StatesCornerNonCorner> states(5, Corner);
    // Each of the five points becomes a triple, 15 points in all. Key 3 in the map below therefore
    // means the side from the second point to the third.
    const BezierCurveT bezier = makeBezierCurveData(pts, states);
    ASSERT_EQ(bezier.points.size(), 15u);
    const CutPositionMap once{{3, {{PointF{100, 50}, 0.5f}}}};
    // The curve is cut in its Bezier form, but the states passed are still one for each original
    // point, and the pieces come back as plain points.
    std::vector<PointCurveT> pieces = makeAllCutsOnPointCurve(bezier.points, states, once);
    ASSERT_EQ(pieces.size(), 2u);
    MergeShortenPointCurveCutResults(pieces, true, false);
    ASSERT_EQ(pieces.size(), 1u);
    // From just after the cut round through the old first point to just before it.
    const std::vector<PointF>& p = pieces[0].points;
    // Six points are the two cut ends and the four corners. The old first point (0,0) belongs to
    // both pieces but must appear once after the merge.
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(std::vector<PointF>(p.begin() + 1, p.end() - 1),
              (std::vector<PointF>{{100, 100}, {0, 100}, {0, 0}, {100, 0}}));
    EXPECT_EQ(p.front().x, 100.0f);
    EXPECT_EQ(p.back().x, 100.0f);
    // Each end has stepped back one unit from (100,50), to y = 51 and y = 49.
    EXPECT_FLOAT_EQ(p.front().y - p.back().y, 2.0f);
    EXPECT_EQ(pieces[0].states.size(), p.size());
}

TEST(KnifePointCut, TheCasesOfAClick)
{
    // Triple paths from the test builder: corner anchors, line on at width 5 (the snap).
    struct Case {
        const char* what;
        const char* tree;
        PointF click;
        float tolerance;
        std::size_t paths; // after the cut
        bool cut;
    };
    // Clicks that snap to an end of an open curve cut nothing, since one side would be left with
    // no curve, while a click that snaps to an inner anchor does cut. In the narrow loop the two
    // strands pass x = 100 at y = -3 and y = 4.5, both within the tolerance of 10, so one click
    // makes two cuts and three pieces.
    const Case cases[] = {
        {"halfway along an open curve", "{ B(0,0 0,0 0,200 200,200 200,0 200,0) }", {100, 150}, 3, 2, true},
        {"a closed curve away from its first anchor",
         "{ B(0,0 0,0 0,0 100,0 100,0 100,0 100,100 100,100 100,100 0,0 0,0 0,0) }", {100, 50}, 3, 1, true},
        {"only at the first anchor of a closed curve",
         "{ B(0,0 0,0 0,0 100,0 100,0 100,0 100,100 100,100 100,100 0,0 0,0 0,0) }", {1, 1}, 3, 1, false},
        {"near the start of an open curve", "{ B(0,0 0,0 0,200 200,200 200,0 200,0) }", {1, 2}, 3, 1, false},
        {"near the end of an open curve", "{ B(0,0 0,0 0,200 200,200 200,0 200,0) }", {199, 2}, 3, 1, false},
        {"an inner anchor at a sharp corner",
         "{ B(0,0 0,0 0,0 100,0 100,0 100,0 100,100 100,100 100,100) }", {99, 1}, 3, 2, true},
        {"a narrow loop passing twice", "{ B(0,0 0,0 0,0 200,-6 200,-6 200,6 0,6 0,6 0,6) }", {100, 0}, 10, 3, true},
        {"a single anchor", "{ B(5,5 5,5 5,5) }", {5, 5}, 3, 1, false},
        {"a click out of reach", "{ B(0,0 0,0 0,200 200,200 200,0 200,0) }", {100, 300}, 3, 1, false},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CRoot> root = KnifeTreeOf(c.tree);
        // The cut edits the tree in place, so the dump and the points are copied first. They are
        // compared only for a click that should change nothing.
        const std::string before = DumpStructure(*root, true, false);
        const std::vector<PointF> points = BezierPathsOf(*root).front()->curves.front().points;
        EXPECT_EQ(CutPathsByPointImpl(*root, c.click, c.tolerance), c.cut) << c.what;
        EXPECT_EQ(BezierPathsOf(*root).size(), c.paths) << c.what;
        if (!c.cut) {
            EXPECT_EQ(DumpStructure(*root, true, false), before) << c.what;
            EXPECT_EQ(BezierPathsOf(*root).front()->curves.front().points, points) << c.what;
        }
    }
}

TEST(KnifePointCut, PiecesMeetAtTheClickAndAClosedCurveOpensThere)
{
    const std::unique_ptr<CRoot> root = KnifeTreeOf("{ B(0,0 0,0 0,200 200,200 200,0 200,0) }");
    ASSERT_TRUE(CutPathsByPointImpl(*root, {100, 150}, 3));
    const std::vector<CQorBezierPath*> paths = BezierPathsOf(*root);
    ASSERT_EQ(paths.size(), 2u);
    // The top of the arch is at 0.75 * 200 = 150 and the curve runs level there, so each end steps
    // back along x, to 99 and 101.
    ExpectNear(LastAnchor(*paths[0]), {99, 150}, 1e-3f, "first piece pulled back");
    ExpectNear(FirstAnchor(*paths[1]), {101, 150}, 1e-3f, "second piece pulled back");
    EXPECT_EQ(FirstAnchor(*paths[0]), (PointF{0, 0}));
    EXPECT_EQ(LastAnchor(*paths[1]), (PointF{200, 0}));

    const std::unique_ptr<CRoot> closed =
        KnifeTreeOf("{ B(0,0 0,0 0,0 100,0 100,0 100,0 100,100 100,100 100,100 0,0 0,0 0,0) }");
    ASSERT_TRUE(CutPathsByPointImpl(*closed, {100, 50}, 3));
    const CQorBezierPath& opened = *BezierPathsOf(*closed).front();
    // One cut opens a closed curve without adding a path. Its ends now lie two units apart, one on
    // each side of the click.
    EXPECT_FALSE(isQorBezierCurveClosed(opened.curves.front()));
    ExpectNear(FirstAnchor(opened), {100, 51}, 1e-3f, "start after the cut");
    ExpectNear(LastAnchor(opened), {100, 49}, 1e-3f, "end before the cut");
}

TEST(KnifePointCut, LocationsAreTheNearestPlacesWithinReach)
{
    const std::array<PointF, 4> arch{PointF{0, 0}, PointF{0, 200}, PointF{200, 200}, PointF{200, 0}};
    const float reach = 3;
    // The zero at t = 1/2 lies on a grid point, so both neighbouring intervals find it.
    const CutPositionList top = CubicBezierLocationsWithinRange(arch, {100, 151}, reach);
    // The number of results is left open because the same place may be listed twice. Each entry
    // has to be right by itself.
    ASSERT_FALSE(top.empty());
    for (const auto& c : top) {
        EXPECT_NEAR(c.t, 0.5f, 1e-5f);
        ExpectNear(c.position, {100, 150}, 1e-3f, "on the curve");
    }
    // At t = 0.1 the curve is at about (5.6,54), well within the reach of 30. A t below 0.5 shows
    // that the left leg was found; the right one is far out of reach.
    const CutPositionList side = CubicBezierLocationsWithinRange(arch, {10, 60}, reach * 10);
    ASSERT_EQ(side.size(), 1u);
    EXPECT_LT(side[0].t, 0.5f);
    // The top of the curve is at y = 150, so this click is 10 away with a reach of 3.
    EXPECT_TRUE(CubicBezierLocationsWithinRange(arch, {100, 160}, reach).empty());
}

TEST(KnifePointCut, BadInputCutsNothingOrStaysBounded)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const char* arch = "{ B(0,0 0,0 0,200 200,200 200,0 200,0) }";
    // The click lies exactly on the curve, so nothing but the tolerance can keep it from being
    // cut.
    for (float tolerance : {0.0f, nan}) {
        const std::unique_ptr<CRoot> root = KnifeTreeOf(arch);
        EXPECT_FALSE(CutPathsByPointImpl(*root, {100, 150}, tolerance)) << tolerance;
    }
    // A comparison with NaN is false whichever way it is written, so a distance test turned the
    // wrong way round would let such a click through.
    for (PointF click : {PointF{nan, 150}, PointF{100, nan}}) {
        const std::unique_ptr<CRoot> root = KnifeTreeOf(arch);
        EXPECT_FALSE(CutPathsByPointImpl(*root, click, 3));
    }
    // Everything is within reach: every local extreme of the distance is a cut.
    const std::unique_ptr<CRoot> root = KnifeTreeOf(arch);
    // The square of 1e30 is beyond the range of a float. The loop below checks that no infinity or
    // NaN reaches the points of the pieces.
    EXPECT_TRUE(CutPathsByPointImpl(*root, {100, 150}, 1e30f));
    for (CQorBezierPath* p : BezierPathsOf(*root))
        for (PointF q : p->curves.front().points)
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
    // Paths under a transform scaled by 0, curves of 0 to 5 points and odd state bytes.
    const std::unique_ptr<CRoot> flat = KnifeTreeOf("{ G { B(0,0 0,0 0,200 200,200 200,0 200,0) } }");
    CMatrix3x3 zero;
    // With a scale of 0 the matrix has no inverse, so there is no way to take the click into the
    // coordinates of the path.
    zero.m[0][0] = zero.m[1][1] = 0;
    flat->GetChild(0)->SetTransform(zero);
    EXPECT_FALSE(CutPathsByPointImpl(*flat, {0, 0}, 3));
    // A section needs two triples, that is six points. With fewer there is nothing to cut, even
    // where the click lies on the first anchor.
    for (std::size_t n = 0; n <= 5; ++n) {
        CRoot r;
        auto path = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
        BezierCurveT c;
        const std::vector<PointF> arch100 = Arch(100);
        c.points = std::vector<PointF>(arch100.begin(), arch100.begin() + static_cast<std::ptrdiff_t>(n));
        c.states = std::vector<StatesBezierPoint>(n, static_cast<StatesBezierPoint>(9));
        path->curves.push_back(c);
        r.ChildAdd(path);
        EXPECT_FALSE(CutPathsByPointImpl(r, {0, 0}, 3)) << n;
    }
    // State bytes a file may hold outside 2 to 5 are carried into the pieces.
    const std::unique_ptr<CRoot> odd = KnifeTreeOf("{ B(0,0 0,0 0,200 200,200 200,0 200,0) }");
    // The cut path keeps its node and takes the first piece, so this reference can still be used
    // after the cut.
    auto& oddPath = static_cast<CQorBezierPath&>(*odd->GetChild(0));
    oddPath.curves.front().states = std::vector<StatesBezierPoint>(6, static_cast<StatesBezierPoint>(200));
    ASSERT_TRUE(CutPathsByPointImpl(*odd, {100, 150}, 3));
    EXPECT_EQ(odd->ChildCount(), 2u);
    EXPECT_EQ(oddPath.curves.front().states[1], static_cast<StatesBezierPoint>(200));
}

TEST(KnifeLineCut, ASegmentCrossesTheArchTwiceOnItsLine)
{
    // 6t(1 - t) = 1, the roots numpy gives (KnifeExpected.py checks these figures).
    const std::array<PointF, 4> arch{PointF{0, 0}, PointF{0, 2}, PointF{2, 2}, PointF{2, 0}};
    const auto crossings = LineIntersectCubicBezierSection({-1, 1}, {3, 1}, arch);
    ASSERT_TRUE(crossings);
    ASSERT_EQ(crossings->size(), 2u);
    // The roots are (1 - 1/sqrt(3)) / 2 and its mirror 1 - t. Checking them by index also fixes
    // their order, by rising t.
    EXPECT_NEAR((*crossings)[0].t, 0.21132487f, 2e-5f);
    EXPECT_NEAR((*crossings)[1].t, 0.78867513f, 2e-5f);
    for (const auto& c : *crossings)
        EXPECT_FLOAT_EQ(c.position.y, 1.0f);
}

TEST(KnifeLineCut, TouchingDegenerateAndEndingSegments)
{
    const std::array<PointF, 4> arch{PointF{0, 0}, PointF{0, 2}, PointF{2, 2}, PointF{2, 0}};
    const std::array<PointF, 4> straight{PointF{0, 0}, PointF{1, 0}, PointF{2, 0}, PointF{3, 0}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        PointF a, b;
        const std::array<PointF, 4>* section;
        std::size_t crossings;
    };
    // At y = 1.5 the segment only touches the arch, which does not change sides, so that is no
    // crossing. The straight section lies on y = 0: a segment that ends on it counts, one that
    // stops at y = 0.1 does not.
    const Case cases[] = {
        {"touches at the turning point", {-1, 1.5f}, {3, 1.5f}, &arch, 0},
        {"a point to itself", {1, 1}, {1, 1}, &arch, 0},
        {"ends exactly on the section (s = 1)", {1.5f, 2}, {1.5f, 0}, &straight, 1},
        {"ends short of it", {1.5f, 2}, {1.5f, 0.1f}, &straight, 0},
        {"NaN end", {nan, 0}, {1, 1}, &arch, 0},
    };
    for (const Case& c : cases) {
        const auto found = LineIntersectCubicBezierSection(c.a, c.b, *c.section);
        // No result and an empty list both count as no crossings, so the table does not depend on
        // which one is returned.
        EXPECT_EQ(found ? found->size() : 0u, c.crossings) << c.what;
    }
}

TEST(KnifeLineCut, CutPositionsOfTheSegment)
{
    // Three anchors along y = 0 with a corner at (100, 0); the closed form returns to (0, 0).
    const std::vector<PointF> open{{0, 0}, {0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 0}, {200, 0}, {200, 0}, {200, 0}};
    const CutPositionMap inner = collectAllLineCutPositions(open, false, {100, -10}, {100, 10}, 5);
    ASSERT_EQ(inner.size(), 1u);
    // The anchor (100,0) ends the first section and starts the second. The cut is listed once,
    // under the later section with t = 0, so the curve is not split there twice.
    ASSERT_EQ(inner.count(3), 1u);
    ASSERT_EQ(inner.at(3).size(), 1u);
    EXPECT_EQ(inner.at(3)[0].position, (PointF{100, 0}));
    EXPECT_EQ(inner.at(3)[0].t, 0.0f);
    // Crossings on both sides of the corner, each within the snap of it: one cut there.
    const std::vector<PointF> bend{{0, 0}, {0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 0}, {100, 100}, {100, 100}, {100, 100}};
    // This segment follows y = x - 98. It meets the first side at (98,0) and the second at
    // (100,2), each 2 units from the corner and so within the snap of 5.
    const CutPositionMap both = collectAllLineCutPositions(bend, false, {90, -8}, {110, 12}, 5);
    ASSERT_EQ(both.size(), 1u);
    ASSERT_EQ(both.at(3).size(), 1u);
    EXPECT_EQ(both.at(3)[0].position, (PointF{100, 0}));
    EXPECT_EQ(both.at(3)[0].t, 0.0f);
    // A cut at either end of an open curve would leave nothing on one side, so none is listed.
    EXPECT_TRUE(collectAllLineCutPositions(open, false, {0, -10}, {0, 10}, 5).empty()) << "the start";
    EXPECT_TRUE(collectAllLineCutPositions(open, false, {200, -10}, {200, 10}, 5).empty()) << "the end";
    std::vector<PointF> five(open.begin(), open.begin() + 5);
    EXPECT_TRUE(collectAllLineCutPositions(five, false, {100, -10}, {100, 10}, 5).empty());

    const std::vector<PointF> square{{0, 0}, {0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 0}, {100, 100}, {100, 100},
                                     {100, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 0}, {0, 0}, {0, 0}};
    // Crossing the last side within the snap of the first anchor, and the second side
    // near its start: both snap to their anchors, the first one round to section 0.
    const CutPositionMap seam = collectAllLineCutPositions(square, true, {-10, 2}, {110, 2}, 5);
    ASSERT_EQ(seam.size(), 2u);
    ASSERT_EQ(seam.at(0).size(), 1u);
    EXPECT_EQ(seam.at(0).front().position, (PointF{0, 0}));
    EXPECT_EQ(seam.at(0).front().t, 0.0f);
    ASSERT_EQ(seam.at(3).size(), 1u);
    EXPECT_EQ(seam.at(3).front().position, (PointF{100, 0}));
    // An anchor exactly on the segment is found by the exact test, not as a crossing.
    const CutPositionMap corner = collectAllLineCutPositions(square, true, {-10, -10}, {110, 110}, 0.5f);
    ASSERT_EQ(corner.count(6), 1u);
    EXPECT_EQ(corner.at(6).front().position, (PointF{100, 100}));
    // The diagonal passes through (0,0) as well, yet no cut is listed there.
    EXPECT_EQ(corner.count(0), 0u) << "the first section has no exact test";
}

TEST(KnifeLineCut, TheCasesOfADraggedLine)
{
    struct Case {
        const char* what;
        const char* tree;
        PointF a, b;
        std::size_t paths;
        bool cut;
    };
    const char* square = "{ B(0,0 0,0 0,0 100,0 100,0 100,0 100,100 100,100 100,100 0,100 0,100 0,100 0,0 0,0 0,0) }";
    // Two cuts make three pieces of an open curve but two of a closed one, whose first and last
    // pieces are joined at the old first anchor. The start and the end are given a NaN in separate
    // rows, so a check of one of them alone would fail here.
    const Case cases[] = {
        {"across the arch", "{ B(0,0 0,0 0,200 200,200 200,0 200,0) }", {-10, 100}, {300, 100}, 3, true},
        {"through an inner anchor", "{ B(0,0 0,0 0,0 100,0 100,0 100,0 200,0 200,0 200,0) }", {100, -10}, {100, 10}, 2,
         true},
        {"across a closed curve twice", square, {50, -10}, {50, 110}, 2, true},
        {"missing every box", square, {300, -10}, {300, 110}, 1, false},
        {"a point to itself", square, {50, 0}, {50, 0}, 1, false},
        {"a start that is not a number", square, {std::nanf(""), -10}, {50, 110}, 1, false},
        {"an end that is not a number", square, {50, -10}, {50, std::nanf("")}, 1, false},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CRoot> root = KnifeTreeOf(c.tree);
        // The fill is set before the cut so that its loss shows. A path that is not cut has to
        // keep it.
        for (CQorBezierPath* p : BezierPathsOf(*root))
            p->fill.kind = 1;
        EXPECT_EQ(CutPathsByLineImpl(*root, c.a, c.b), c.cut) << c.what;
        const std::vector<CQorBezierPath*> paths = BezierPathsOf(*root);
        EXPECT_EQ(paths.size(), c.paths) << c.what;
        // A filled shape that is cut loses its fill, and so do its pieces.
        for (CQorBezierPath* p : paths)
            EXPECT_EQ(p->fill.kind, c.cut ? 0 : 1) << c.what;
    }
}

TEST(KnifeLineCut, EveryCurveOfALargePathIsCutAndAnEmptyConversionIsLeftAlone)
{
    CRoot root;
    auto path = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
    const BezierCurveT arch = BezierOf(Arch(100));
    for (int k = 0; k < 10000; ++k)
        path->curves.push_back(arch);
    root.ChildAdd(path);
    // The path is held by a shared pointer, so its curves can still be counted here after the cut.
    ASSERT_TRUE(CutPathsByLineImpl(root, {-10, 100}, {300, 100}));
    // Each curve in three: the path keeps the first pieces, two new paths per curve.
    EXPECT_EQ(path->curves.size(), 10000u);
    EXPECT_EQ(root.ChildCount(), 1u + 20000u);

    // The line passes through (5,5) and the click is right on it. Only the lack of a section in a
    // path of one point keeps both from cutting.
    const std::unique_ptr<CRoot> lone = KnifeTreeOf("{ C(5,5) }");
    EXPECT_FALSE(CutPathsByLineImpl(*lone, {0, 0}, {10, 10}));
    EXPECT_FALSE(CutPathsByPointImpl(*lone, {5, 5}, 3));
}

TEST(KnifeLineCut, AZigzagCrossedAtEverySectionIsCutBoundedly)
{
    const std::size_t sections = 100000;
    std::vector<PointF> points;
    std::vector<StatesBezierPoint> states;
    // With both controls on their anchor the sections are straight, and each crosses y = 0
    // halfway, about 22 units from its anchors and so well beyond a snap of 5.
    for (std::size_t k = 0; k <= sections; ++k) {
        const PointF p{static_cast<float>(k) * 20.0f, (k % 2 == 0) ? -20.0f : 20.0f};
        points.insert(points.end(), {p, p, p});
        states.insert(states.end(), {ControlPoint, CornerAnchor, ControlPoint});
    }
    CRoot root;
    auto path = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
    path->AddCurveWithPointTriples(points.data(), states.data(), points.size());
    root.ChildAdd(path);
    ASSERT_TRUE(CutPathsByLineImpl(root, {-1, 0}, {sections * 20.0f + 1, 0}));
    // One cut in each of the 100000 sections gives 100001 pieces, each a child of the root.
    EXPECT_EQ(root.ChildCount(), sections + 1);
}

TEST(KnifeWalk, PiecesFollowTheirPathTheSelectionAndTheStylesOfCutting)
{
    // The cut path sits in a moved group; its further pieces go to the root right after
    // the group, in piece order, at the same place in document coordinates.
    const std::unique_ptr<CRoot> root =
        KnifeTreeOf("{ B|Before|(0,0 0,0 0,0) G { B*|Cut|(0,0 0,0 0,200 200,200 200,0 200,0) } B|After|(9,9 9,9 9,9) }");
    CNode& group = *root->GetChild(1);
    // The arch now spans x from 1000 to 1200 in the document while its own points still run from 0
    // to 200. Pieces added to the root must make up for that shift.
    group.SetTransform(CMatrix3x3::Translation(1000, 0));
    auto& cut = static_cast<CQorBezierPath&>(*group.Children()[0]);
    cut.fill.kind = 1;
    // The line is switched off on purpose: without a fill or a line the pieces would not show, so
    // the cut has to switch it on.
    cut.line.enabled = false;
    const std::uint32_t pathChange = cut.GetChangeID(), groupChange = group.GetChangeID();
    // The line y = 100 crosses the moved arch twice: three pieces.
    ASSERT_TRUE(CutPathsByLineImpl(*root, {990, 100}, {1300, 100}));
    // Five children are the three there were and the two further pieces. The first piece stays
    // inside the group.
    ASSERT_EQ(root->ChildCount(), 5u);
    EXPECT_EQ(root->GetChild(0)->GetName(), L"Before");
    EXPECT_EQ(root->GetChild(1).get(), &group);
    EXPECT_EQ(root->GetChild(4)->GetName(), L"After");
    std::vector<CQorBezierPath*> pieces{&cut};
    for (unsigned i : {2u, 3u}) {
        auto* p = dynamic_cast<CQorBezierPath*>(root->GetChild(i).get());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetName(), L"Cut");
        EXPECT_TRUE(p->GetFlags() & kDrawNodeSelected);
        pieces.push_back(p);
    }
    for (CQorBezierPath* p : pieces) {
        EXPECT_EQ(p->fill.kind, 0);
        EXPECT_TRUE(p->line.enabled);
        EXPECT_EQ(p->line.color, 0xFF000000u);
        EXPECT_FLOAT_EQ(p->line.width, 5.0f);
    }
    // The pieces run on from each other in document coordinates.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        // The first piece lies in the moved group and the others in the root, so their points can
        // be compared only after each has gone through its own transform.
        const PointF end = pieces[i]->GetCTM().Transform(LastAnchor(*pieces[i]));
        const PointF start = pieces[i + 1]->GetCTM().Transform(FirstAnchor(*pieces[i + 1]));
        EXPECT_NEAR(end.y, 100, 1.5f);
        EXPECT_NEAR(start.y, 100, 1.5f);
        // Each end has stepped back by about one unit, which leaves a gap of a little over 2.
        EXPECT_LT(std::hypot(end.x - start.x, end.y - start.y), 3.0f);
    }
    EXPECT_GT(cut.GetChangeID(), pathChange);
    // The group has to count as changed too, although the new pieces were added outside it.
    EXPECT_GT(group.GetChangeID(), groupChange);
}

TEST(KnifeWalk, OpeningAClosedCurveRaisesTheChangeIdsOfThePathAndItsGroup)
{
    for (const char* tree : {"{ G { B(0,0 0,0 0,0 100,0 100,0 100,0 100,100 100,100 100,100 0,0 0,0 0,0) } }",
                             "{ G { c(0,0 100,0 100,100 0,100 0,0) } }", "{ G { C(0,0 100,0 100,100 0,100 0,0) } }"}) {
        const std::unique_ptr<CRoot> root = KnifeTreeOf(tree);
        CNode& group = *root->GetChild(0);
        CNode& path = *group.Children()[0];
        const std::uint32_t p0 = path.GetChangeID(), g0 = group.GetChangeID();
        ASSERT_TRUE(CutPathsByPointImpl(*root, {100, 50}, 3)) << tree;
        EXPECT_EQ(root->ChildCount(), 1u) << tree << ": opened, no new node";
        // Opening a curve leaves the number of nodes as it was, so the change ids have to show
        // that the path and its group are different.
        EXPECT_GT(path.GetChangeID(), p0) << tree;
        EXPECT_GT(group.GetChangeID(), g0) << tree;
        EXPECT_FALSE(isClosedPath(static_cast<CPathBase&>(path))) << tree;
    }
}

TEST(KnifeWalk, CurveAndCardinalPathsGivePiecesOfTheirOwnKind)
{
    for (const char* tree : {"{ c(0,0 100,0 200,0) }", "{ C(0,0 100,0 200,0) }"}) {
        const std::unique_ptr<CRoot> root = KnifeTreeOf(tree);
        // The type name is copied before the cut and compared with that of the new node, because
        // the points alone would not show a piece turned into another kind of path.
        const std::string kind = root->GetChild(0)->GetTypeName();
        ASSERT_TRUE(CutPathsByLineImpl(*root, {50, -10}, {50, 10})) << tree;
        ASSERT_EQ(root->ChildCount(), 2u) << tree;
        EXPECT_EQ(std::string(root->GetChild(1)->GetTypeName()), kind) << tree;
        // Both kinds of path use corner and non-corner states, so one base type gives access to
        // the curves of either.
        const auto& first = static_cast<CPathBaseT<StatesCornerNonCorner>&>(*root->GetChild(0)).curves.front();
        const auto& second = static_cast<CPathBaseT<StatesCornerNonCorner>&>(*root->GetChild(1)).curves.front();
        // The line crosses at x = 50, and the ends step back by one unit to about 49 and 51.
        EXPECT_NEAR(first.points.back().x, 49, 0.5f) << tree;
        EXPECT_NEAR(second.points.front().x, 51, 0.5f) << tree;
    }
}
