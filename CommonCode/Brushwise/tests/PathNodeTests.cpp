/*
 * Checks path nodes by themselves and inside a drawing tree: how their curves break up into
 * cubics, what a clone and a new path hold, when a path counts as closed, and how scaling, boxes,
 * saving and picture export treat them. Two helpers build the paths, one from point triples and
 * one from points with corner flags, and a root node then owns those appended to it. The tree
 * tests work out expected values through the product of all transforms from the root down. The
 * tests share nothing but constant data, so their order does not matter.
 */
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Draw/Drawing/Export.h"
#include "Brushwise/Draw/PathBase.h"
#include "Brushwise/Draw/PathClosing.h"
#include "Brushwise/Draw/TreeTransforms.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/ColourMap32bit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

using Points = std::vector<PointF>;

// Without states, every index with i % 3 == 1 becomes a corner anchor, so six points have anchors
// at 1 and 4. States that are given must match the points in number, since only the point count is
// passed on.
std::unique_ptr<CQorBezierPath> BezierPathOf(const Points& points, std::vector<StatesBezierPoint> states = {})
{
    if (states.empty())
        for (std::size_t i = 0; i < points.size(); ++i)
            states.push_back(i % 3 == 1 ? CornerAnchor : ControlPoint);
    auto path = MakeQorBezierPath();
    path->AddCurveWithPointTriples(points.data(), states.data(), points.size());
    return path;
}

// Without flags every point is a corner, which makes all pieces straight. Flags that are given use
// 1 for a corner and 0 for a smooth point, one per point.
std::unique_ptr<CQorCurvePath> CurvePathOf(const Points& points, std::vector<int> corners = {})
{
    if (corners.empty())
        corners.assign(points.size(), 1);
    auto path = MakeQorCurvePath();
    path->AddCurve(points.data(), corners.data(), points.size());
    return path;
}

// Maps (x, y) to (s * x + tx, s * y + ty); the offsets sit in the third column.
Maths::CMatrix3x3 ScaleAndMove(float s, float tx, float ty)
{
    Maths::CMatrix3x3 m;
    m.m[0][0] = s;
    m.m[1][1] = s;
    m.m[0][2] = tx;
    m.m[1][2] = ty;
    return m;
}

// A triangle of straight pieces: anchors with handles on them, the first repeated.
const Points kClosedTriangle = {{0, 0},   {0, 0},   {0, 0},   {40, 0},  {40, 0}, {40, 0},
                                {40, 30}, {40, 30}, {40, 30}, {0, 0},   {0, 0},  {0, 0}};

} // namespace

// A piece runs from one anchor to the next with the two handles between them, here points 1 to 4
// of six. The outermost handles belong to no piece, so a single triple gives none and the four
// anchors of the triangle give three.
TEST(PathNodes, BezierPathsBreakUpIntoTheCubicsBetweenAnchors)
{
    const Points six = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    const CurveSections one = BezierPathOf(six)->BreakupCurveAtIndex(0);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].second, PathCurveCubic);
    EXPECT_EQ(one[0].first, (Points{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));

    EXPECT_TRUE(BezierPathOf({{0, 0}, {1, 1}, {2, 2}})->BreakupCurveAtIndex(0).empty());
    EXPECT_TRUE(BezierPathOf({})->BreakupCurveAtIndex(0).empty());
    EXPECT_TRUE(BezierPathOf(six)->BreakupCurveAtIndex(1).empty()); // index = curve count
    EXPECT_EQ(BezierPathOf(kClosedTriangle)->BreakupCurveAtIndex(0).size(), 3u);
}

// There is one cubic less than there are points. A closed curve repeats its first point at the
// end, so its five points give four cubics and the last one leads back to the start.
TEST(PathNodes, CurvePathsBreakUpIntoCubicsThroughTheirPoints)
{
    // Three corners: two straight cubics with handles on their ends.
    const CurveSections open = CurvePathOf({{0, 0}, {10, 0}, {10, 10}})->BreakupCurveAtIndex(0);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].first.front(), (PointF{0, 0}));
    EXPECT_EQ(open[0].first.back(), (PointF{10, 0}));
    EXPECT_EQ(open[1].first.back(), (PointF{10, 10}));
    EXPECT_EQ(open[1].second, PathCurveCubic);

    // Smooth points of a closed curve: a cubic per point pair, round to the start.
    const CurveSections closed =
        CurvePathOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {0, 0, 0, 0, 0})->BreakupCurveAtIndex(0);
    ASSERT_EQ(closed.size(), 4u);
    EXPECT_EQ(closed.back().first.back(), (PointF{0, 0}));
    EXPECT_TRUE(CurvePathOf({{3, 3}})->BreakupCurveAtIndex(0).empty());
}

// The values set here differ from the defaults of a new path, so a clone that skipped a record
// would show. Keep them different if a default changes.
TEST(PathNodes, CloneCopiesRecordsCurvesTransformAndChildren)
{
    auto path = BezierPathOf(kClosedTriangle);
    path->fill.color = 0xFF112233;
    path->fill.kind = 0;
    path->line.width = 7.5f;
    path->line.enabled = false;
    path->SetTransform(ScaleAndMove(2, 3, 4));
    path->ChildAppend(CurvePathOf({{1, 1}, {2, 2}}));

    const std::unique_ptr<CNode> copy = path->Clone();
    const auto& c = dynamic_cast<const CQorBezierPath&>(*copy);
    EXPECT_EQ(c.fill.color, 0xFF112233u);
    EXPECT_EQ(c.fill.kind, 0);
    EXPECT_EQ(c.line.width, 7.5f);
    EXPECT_FALSE(c.line.enabled);
    EXPECT_EQ(c.curves[0].points, kClosedTriangle);
    EXPECT_EQ(c.GetTransform().m[0][2], 3.0f);
    ASSERT_EQ(c.ChildCount(), 1u);
    EXPECT_EQ(dynamic_cast<const CQorCurvePath&>(*c.Children()[0]).curves[0].points, (Points{{1, 1}, {2, 2}}));
    EXPECT_TRUE(c.IsPathNode());
}

TEST(PathNodes, NewPathsHaveTheRecordDefaults)
{
    const auto path = MakeQorCurvePath();
    EXPECT_EQ(path->fill.color, 0xFF0000FFu);
    EXPECT_EQ(path->fill.kind, 1);
    EXPECT_EQ(path->line.color, 0xFF0000FFu);
    EXPECT_TRUE(path->line.enabled);
    EXPECT_EQ(path->line.width, 5.0f);
    EXPECT_EQ(path->GetCurveCount(), 0u);
}

// The first and last anchor of the first curve must agree exactly in position and in state; there
// is no tolerance.
TEST(PathClosing, APathIsClosedWhenItsFirstCurveRepeatsItsStart)
{
    struct Case {
        const char* what;
        std::unique_ptr<CPathBase> path;
        bool closed;
    };
    // Filled one by one because a Case owns its path through a unique_ptr and cannot be copied out
    // of an initializer list.
    std::vector<Case> cases;
    cases.push_back({"bezier closed", BezierPathOf(kClosedTriangle), true});
    Points open = kClosedTriangle;
    // Index 10 is the anchor of the fourth and last triple (10 % 3 == 1).
    open[10] = {0, 0.001f};
    cases.push_back({"bezier last anchor off by 0.001", BezierPathOf(open), false});
    std::vector<StatesBezierPoint> states(12, ControlPoint);
    states[1] = CornerAnchor;
    states[4] = states[7] = CornerAnchor;
    // The last anchor still lies on the first, but it is smooth where the first is a corner, and
    // that alone makes the path open.
    states[10] = SmoothAnchor;
    cases.push_back({"bezier anchors of other states", BezierPathOf(kClosedTriangle, states), false});
    // AddCurveWithPointTriples takes no four points, so this path has no curve at all.
    cases.push_back({"bezier not whole triples",
                     BezierPathOf({{0, 0}, {0, 0}, {1, 1}, {0, 0}}, {ControlPoint, CornerAnchor, ControlPoint,
                                                                     CornerAnchor}),
                     false});
    cases.push_back({"curve closed", CurvePathOf({{0, 0}, {5, 0}, {5, 5}, {0, 0}}), true});
    cases.push_back({"curve open", CurvePathOf({{0, 0}, {5, 0}, {5, 5}}), false});
    // First and last point are the same one here, which must not count as closed.
    cases.push_back({"curve of one point", CurvePathOf({{0, 0}}), false});
    cases.push_back({"no curves", MakeQorCurvePath(), false});
    auto secondClosed = CurvePathOf({{0, 0}, {5, 0}});
    const Points loop = {{0, 0}, {5, 0}, {0, 0}};
    const std::vector<int> corners(3, 1);
    secondClosed->AddCurve(loop.data(), corners.data(), loop.size());
    cases.push_back({"only the second curve closed", std::move(secondClosed), false});
    for (const Case& c : cases)
        EXPECT_EQ(isClosedPath(*c.path), c.closed) << c.what;
}

// The root maps x to 2x + 10 and the path maps x to 0.5x + 4, together x + 18, while y stays as it
// is. Point (1, 1) lies at (19, 1) in the document and must land at (38, 1), so its own x becomes
// 20.
TEST(TreeTransforms, ScaleActsInDocumentCoordinatesWhateverTheTransformsAbove)
{
    CRoot root;
    root.SetTransform(ScaleAndMove(2, 10, 0));
    CNode& path = root.ChildAppend(CurvePathOf({{1, 1}, {3, 2}}));
    path.SetTransform(ScaleAndMove(0.5f, 4, 0));
    // Document point (x + 18, y); scaling doubles its x.
    EXPECT_TRUE(Scale(root, false, 2, 1));
    const auto& p = dynamic_cast<const CQorCurvePath&>(path);
    // Taken once and used again further down, which works because Scale changes the points and
    // leaves the transforms alone.
    const Maths::CMatrix3x3 ctm = p.GetCTM();
    EXPECT_EQ(ctm.Transform(p.curves[0].points[0]), (PointF{38, 1}));
    EXPECT_EQ(ctm.Transform(p.curves[0].points[1]), (PointF{42, 2}));
    EXPECT_EQ(path.GetTransform().m[0][0], 0.5f); // baked into the points

    CRoot noPaths;
    noPaths.ChildAppend(std::make_unique<CCarriedNode>(std::vector<std::uint8_t>{0x10, 0x01, 0, 0, 8, 0, 0, 0}));
    EXPECT_FALSE(Scale(noPaths, false, 2, 1));

    CRoot flat;
    // A scale of 0 has no inverse, so a document position cannot be carried back into the points.
    // Scale then reports false and leaves them untouched.
    flat.SetTransform(ScaleAndMove(0, 0, 0));
    CNode& squashed = flat.ChildAppend(CurvePathOf({{1, 1}}));
    EXPECT_FALSE(Scale(flat, false, 2, 2));
    EXPECT_EQ(dynamic_cast<const CQorCurvePath&>(squashed).curves[0].points[0], (PointF{1, 1}));
    EXPECT_FALSE(Scale(root, true, 2, 2)); // nothing selected

    // Only the selected path moves, and its change id rises with its ancestors'.
    auto& other = root.ChildAppend(CurvePathOf({{1, 1}}));
    path.SetFlags(kDrawNodeSelected);
    // Read right before the scaling, so that the append and the flag change above do not count
    // towards the rise of 1.
    const std::uint32_t rootId = root.GetChangeID(), pathId = path.GetChangeID();
    EXPECT_TRUE(Scale(root, true, 1, 3));
    EXPECT_EQ(ctm.Transform(p.curves[0].points[0]), (PointF{38, 3}));
    EXPECT_EQ(dynamic_cast<const CQorCurvePath&>(other).curves[0].points[0], (PointF{1, 1}));
    EXPECT_EQ(path.GetChangeID(), pathId + 1);
    EXPECT_EQ(root.GetChangeID(), rootId + 1);
}

// The rectangles are x, y, width, height. With lines, the first path grows by 4 / 2 = 2 to start
// at (-2, -2); the second has its line off, so its width of 100 adds nothing and it still ends at
// (40, 35). Together that is 42 wide and 37 high.
TEST(TreeTransforms, BoxesTakeInPathPointsAndHalfTheDrawnLineWidths)
{
    CRoot root;
    auto a = CurvePathOf({{0, 0}, {10, 0}, {10, 20}});
    a->line.width = 4;
    root.ChildAppend(std::move(a));
    root.ChildAppend(std::make_unique<CCarriedNode>(std::vector<std::uint8_t>{0x10, 0x01, 0, 0, 8, 0, 0, 0}));
    auto b = BezierPathOf({{0, 0}, {30, 30}, {0, 0}, {0, 0}, {40, 35}, {0, 0}});
    b->line.enabled = false;
    b->line.width = 100;
    root.ChildAppend(std::move(b));

    EXPECT_EQ(GetBBoxRecurse(root, false, Maths::CMatrix3x3::Identity()), (RectF{0, 0, 40, 35}));
    EXPECT_EQ(GetBBoxRecurse(root, true, Maths::CMatrix3x3::Identity()), (RectF{-2, -2, 42, 37}));
    // The corners (0, 0) and (40, 35) map to (1, 1) and (81, 71), hence a size of 80 by 70.
    EXPECT_EQ(GetBBoxRecurse(root, false, ScaleAndMove(2, 1, 1)), (RectF{1, 1, 80, 70}));

    CRoot carriedOnly;
    carriedOnly.ChildAppend(std::make_unique<CCarriedNode>(std::vector<std::uint8_t>{0x10, 0x01, 0, 0, 8, 0, 0, 0}));
    carriedOnly.ChildAppend(MakeQorBezierPath());
    // No path box: the empty accumulator, negative both ways.
    const RectF none = GetBBoxRecurse(carriedOnly, true, Maths::CMatrix3x3::Identity());
    EXPECT_EQ(none, (RectF{8.5070587e37f, 8.5070587e37f, -1.7014117e38f, -1.7014117e38f}));
}

TEST(PathNodes, ADrawingWithPathNodesIsSavedAndReadBack)
{
    CRoot root;
    auto triangle = BezierPathOf(kClosedTriangle);
    // Copied before the move below, which leaves triangle null.
    const std::vector<PointF> points = triangle->curves[0].points;
    root.ChildAppend(std::move(triangle));
    SavePFFFSource source;
    source.root = &root;
    Archivers::MemoryStreamRW out;
    // A result that tests false means the save succeeded.
    ASSERT_FALSE(SavePFFFV1(out, source));
    Archivers::BufferStreamRO in(out.Bytes().data(), out.Bytes().size());
    const LoadPFFFResult back = LoadPFFF(in, {});
    ASSERT_TRUE(back.root);
    ASSERT_EQ(back.root->ChildCount(), 1u);
    const auto& path = dynamic_cast<const CQorBezierPath&>(*back.root->Children()[0]);
    EXPECT_EQ(path.curves[0].points, points);
}

// The background sets the picture size: 4 by 3, although the triangle reaches to (40, 30).
TEST(PathNodes, PictureExportOfADrawingWithPathsLiesInItsBackground)
{
    CRoot root;
    root.ChildAppend(BezierPathOf(kClosedTriangle));
    const auto background = std::make_unique<Graphics::CColourMap32bit>(4, 3);
    const Maths::CMatrix3x3 identity;
    const optional<ExportAsPNGResult> picture = ExportAsPNG(root, background.get(), &identity, {});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size, (CommonTypes::SizeI{4, 3}));
    // Without a background the drawing alone.
    EXPECT_TRUE(ExportAsPNG(root, nullptr, nullptr, {}));
}
