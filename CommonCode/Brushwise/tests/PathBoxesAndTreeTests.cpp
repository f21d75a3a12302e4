// Exact boxes of path nodes and subtrees, adding paths to a tree, moving nodes in
// document coordinates, and the cardinal-to-curve load option.
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Draw/AddPath.h"
#include "Brushwise/Draw/BoundingBoxes.h"
#include "Brushwise/Draw/TreeTransforms.h"
#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// Builds on a default matrix, which is the identity, and maps (x, y) to (sx * x + tx, sy * y +
// ty). A zero scale gives the matrix without an inverse that some tests need.
CMatrix3x3 ScaleMove(float sx, float sy, float tx, float ty)
{
    CMatrix3x3 m;
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    m.m[0][2] = tx;
    m.m[1][2] = ty;
    return m;
}

// Fills the curve's lists directly instead of going through AddCurve, so the caller must pass one
// state for each point. It serves the path kinds whose states are corner or non-corner.
template <class Path>
std::shared_ptr<Path> CornerPath(std::vector<PointF> points, std::vector<StatesCornerNonCorner> states)
{
    auto path = std::make_shared<Path>();
    auto& c = path->curves.emplace_back();
    c.points = std::move(points);
    c.states = std::move(states);
    return path;
}

// Left and top are a quarter of the largest float, and the negative sizes put right and bottom at
// minus that quarter. With left beyond right, a union by minimum and maximum takes on the other
// box unchanged.
const RectF kNoBox{8.5070587e37f, 8.5070587e37f, -1.7014117e38f, -1.7014117e38f};

void ExpectBox(const optional<RectF>& got, RectF want)
{
    // A failed ASSERT leaves this helper only, which is enough to keep the lines below from
    // reading an empty optional.
    ASSERT_TRUE(got);
    EXPECT_NEAR(got->left, want.left, 1e-4);
    EXPECT_NEAR(got->top, want.top, 1e-4);
    EXPECT_NEAR(got->width, want.width, 1e-4);
    EXPECT_NEAR(got->height, want.height, 1e-4);
}

} // namespace

TEST(PathBoxes, CubicSegmentsGiveTheirExactBoxNotTheControlPointBox)
{
    // From StoreIIExpected.py.
    struct Case {
        float x[4], y[4];
        RectF box;
    };
    // In the first case y is 30t(1 - t), so the top is 7.5 at t = 0.5 although the control points
    // reach 10. In the third the control points span -10 to 30, yet the curve stays between its
    // ends 0 and 20. In the last x is 3t, whose derivative is constant and has no root to solve
    // for.
    const std::vector<Case> cases = {
        {{0, 0, 10, 10}, {0, 10, 10, 0}, {0, 0, 10, 7.5f}},
        {{0, 10, 20, 30}, {0, 30, -30, 0}, {0, -8.660254f, 30, 17.320508f}},
        {{0, 30, -10, 20}, {0, 0, 0, 0}, {0, 0, 20, 0}},        // a straight overshoot: one root per end
        {{5, 5, 5, 5}, {1, 1, 1, 1}, {5, 1, 0, 0}},              // a point
        {{0, 1, 2, 3}, {0, 40, 40, 0}, {0, 0, 3, 30}},           // a = 0 in x
    };
    for (const Case& c : cases) {
        RectLTRB out;
        GetCubicBezierBound(c.x, c.y, out);
        ExpectBox(out.ToRectF(), c.box);
    }
    // The empty value is the quarter of the largest float both ways.
    EXPECT_EQ(RectLTRB{}.ToRectF(), kNoBox);
}

TEST(PathBoxes, EachKindTakesInItsPiecesAndHalfItsLineAfterMapping)
{
    const CMatrix3x3 id;
    auto line = CornerPath<CBezierPath>({{0, 0}, {10, 0}}, {Corner, Corner});
    // Half the width is added on each side: a line from 0 to 10 with width 4 spans -2 to 12, which
    // is the 14 expected below.
    line->line.width = 4;
    // A path without any curve has no box at all, unlike the path with one empty curve further
    // down.
    EXPECT_FALSE(GetBoundBox(*MakeBezierPath(), true, id));
    ExpectBox(GetBoundBox(*line, true, id), {-2, -2, 14, 4});
    ExpectBox(GetBoundBox(*line, false, id), {0, 0, 10, 0});
    // The matrix acts first, the outset is not scaled.
    ExpectBox(GetBoundBox(*line, true, ScaleMove(2, 2, 0, 0)), {-2, -2, 24, 4});
    line->SetTransform(ScaleMove(1, 1, 100, 0));
    // The matrix passed in acts before the node's own transform: x = 10 is doubled to 20 and then
    // moved to 120. The other order would put the left edge at 200 instead of 100.
    ExpectBox(GetBoundBox(*line, false, ScaleMove(2, 2, 0, 0)), {100, 0, 20, 0});
    // A disabled line adds no outset even when the caller asks for the line to be included.
    line->line.enabled = false;
    ExpectBox(GetBoundBox(*line, true, id), {100, 0, 10, 0});

    auto cubic = CornerPath<CBezierPath>({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {Corner, NonCorner, NonCorner, Corner});
    ExpectBox(GetBoundBox(*cubic, false, id), {0, 0, 10, 7.5f});
    auto qor = std::make_shared<CQorBezierPath>();
    // Each triple is a control point, its anchor and a second control point. The segment runs from
    // the first anchor through the two inner controls to the second anchor, so it is the same
    // cubic as above and must have the same box.
    const PointF triples[] = {{0, 0}, {0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, 0}};
    const StatesBezierPoint states[] = {ControlPoint, CornerAnchor, ControlPoint,
                                        ControlPoint, CornerAnchor, ControlPoint};
    qor->AddCurveWithPointTriples(triples, states, 6);
    ExpectBox(GetBoundBox(*qor, false, id), {0, 0, 10, 7.5f});

    // A curve without points adds nothing: the empty box.
    auto empty = std::make_shared<CCardinalPath>();
    empty->curves.emplace_back();
    EXPECT_EQ(GetBoundBox(*empty, true, id), optional<RectF>(kNoBox));
    // A group has no geometry of its own and answers with no box, not with the empty one.
    EXPECT_EQ(GetBoundBox(CGroup(), true, id), optional<RectF>());
}

TEST(PathBoxes, CardinalEndsStayOpenWhereCurvePathsCloseAcrossTheSeam)
{
    // The first and last points are equal, which makes the ring closed; all the states are
    // non-corner, so any difference between the two boxes comes from how the kinds treat the seam.
    const std::vector<PointF> ring = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const std::vector<StatesCornerNonCorner> smooth(5, NonCorner);
    auto cardinal = CornerPath<CCardinalPath>(ring, smooth);
    auto curve = CornerPath<CQorCurvePath>(ring, smooth);
    const optional<RectF> open = GetBoundBox(*cardinal, false, CMatrix3x3{});
    const optional<RectF> closed = GetBoundBox(*curve, false, CMatrix3x3{});
    ASSERT_TRUE(open && closed);
    EXPECT_NE(*open, *closed);
    // Closed and symmetric about (5, 5).
    EXPECT_NEAR(closed->left + closed->width / 2, 5, 1e-4);
    EXPECT_NEAR(closed->top + closed->height / 2, 5, 1e-4);

    // Style 5 takes the extension's width (0 for the generic one); a type-4 extension
    // fill's margin (0) leaves the box as it is.
    cardinal->line.style = 5;
    cardinal->line.extension = std::make_shared<GenericDUveLine>(1, std::vector<std::uint8_t>{});
    cardinal->fill.kind = 3;
    cardinal->fill.extension = std::make_shared<GenericDUveFill>(4, std::vector<std::uint8_t>{});
    // This box includes the line and fill, yet must equal the one taken without them, since both
    // extensions contribute 0.
    EXPECT_EQ(GetBoundBox(*cardinal, true, CMatrix3x3{}), open);
}

TEST(PathBoxes, TheSubtreeBoxIsTheUnionOrNegativeWithoutPaths)
{
    CRoot root;
    auto group = std::make_shared<CGroup>();
    // Nested groups without a path check that the recursion ends in the empty box and not in a box
    // at the origin.
    group->ChildAdd(std::make_shared<CGroup>());
    root.ChildAdd(group);
    EXPECT_EQ(GetBBoxRecurse(root, true, CMatrix3x3{}), kNoBox);
    group->ChildAdd(std::shared_ptr<CNode>(MakeCardinalPath())); // no curves
    EXPECT_EQ(GetBBoxRecurse(root, true, CMatrix3x3{}), kNoBox);

    auto a = CornerPath<CBezierPath>({{0, 0}, {10, 0}}, {Corner, Corner});
    a->line.enabled = false;
    auto b = CornerPath<CQorCurvePath>({{20, 5}, {30, 25}}, {Corner, Corner});
    b->line.width = 2;
    // The group's move applies to the paths below it, so the line of path a lies at y = 100 in the
    // result, while b hangs from the root and is not moved.
    group->SetTransform(ScaleMove(1, 1, 0, 100));
    group->ChildAdd(a);
    root.ChildAdd(b);
    // Path b reaches from (20, 5) to (30, 25) and half its width of 2 widens that to (19, 4) and
    // (31, 26). Joined with a, from (0, 100) to (10, 100), the box runs from (0, 4) to (31, 100),
    // a height of 96.
    EXPECT_EQ(GetBBoxRecurse(root, true, CMatrix3x3{}), (RectF{0, 4, 31, 96}));
    EXPECT_EQ(GetBBoxRecurse(root, false, CMatrix3x3{}), (RectF{0, 5, 30, 95}));
    // A path of NaN points or of an empty curve answers the empty box, which adds nothing
    // (its corners would span the float range).
    root.ChildAdd(CornerPath<CBezierPath>({{std::nanf(""), 1}, {2, std::nanf("")}}, {Corner, Corner}));
    auto emptyCurve = std::make_shared<CQorBezierPath>();
    emptyCurve->curves.emplace_back();
    root.ChildAdd(emptyCurve);
    EXPECT_EQ(GetBBoxRecurse(root, false, CMatrix3x3{}), (RectF{0, 5, 30, 95}));
}

TEST(TreeTransforms, ApplyMatrixMovesANodeInDocumentCoordinates)
{
    CRoot root;
    auto group = std::make_shared<CGroup>();
    group->SetTransform(ScaleMove(2, 2, 7, 0));
    auto path = CornerPath<CBezierPath>({{1, 1}}, {Corner});
    group->ChildAdd(path);
    root.ChildAdd(group);
    // The ids are taken before the call because a change must count on both the node and the root
    // above it.
    const std::uint32_t rootId = root.GetChangeID(), pathId = path->GetChangeID();
    ApplyMatrix(*path, ScaleMove(1, 1, 5, 0));
    // A move of 5 in the document is 2.5 in the coordinates of a parent that scales by 2. Through
    // the parent it comes back as 2 * 2.5 + 7 = 12, which is 5 more than the 7 before.
    EXPECT_EQ(path->GetTransform().m[0][2], 2.5f);
    EXPECT_EQ(path->GetCTM().m[0][2], 12.0f);
    EXPECT_EQ(path->GetChangeID(), pathId + 1);
    EXPECT_EQ(root.GetChangeID(), rootId + 1);

    // Under a parent that cannot be inverted the node stays.
    group->SetTransform(ScaleMove(0, 2, 0, 0));
    const CMatrix3x3 before = path->GetTransform();
    ApplyMatrix(*path, ScaleMove(1, 1, 5, 0));
    EXPECT_EQ(path->GetTransform().m[0][2], before.m[0][2]);
}

TEST(AddPaths, AChildKeepsItsPlaceOnTheCanvasAtTheIndexAsked)
{
    CRoot root;
    auto parent = std::make_shared<CGroup>();
    parent->SetTransform(ScaleMove(2, 2, 100, 50));
    root.ChildAdd(parent);
    auto child = CornerPath<CBezierPath>({{0, 0}}, {Corner});
    // Before it has a parent, the child's transform already places it in canvas coordinates, here
    // at (10, 20). Adding it must rewrite the transform to cancel the parent's.
    child->SetTransform(ScaleMove(1, 1, 10, 20));
    const std::uint32_t rootId = root.GetChangeID();
    ASSERT_TRUE(AddPath(child, *parent, {}));
    EXPECT_EQ(child->GetParent(), parent.get());
    const CMatrix3x3& t = child->GetTransform();
    // The new transform is the parent's inverse times the old one: the scale is 1 / 2 and the move
    // is (10 - 100) / 2 = -45 and (20 - 50) / 2 = -15.
    EXPECT_EQ(t.m[0][0], 0.5f);
    EXPECT_EQ(t.m[1][1], 0.5f);
    EXPECT_EQ(t.m[0][2], -45.0f);
    EXPECT_EQ(t.m[1][2], -15.0f);
    EXPECT_EQ(child->GetCTM().Transform({0, 0}), (PointF{10, 20}));
    // The whole addition counts as one change at the root, even though both the transform and the
    // child list are altered.
    EXPECT_EQ(root.GetChangeID(), rootId + 1);

    struct Case {
        optional<unsigned int> index;
        std::size_t at;
    };
    // The group starts with three children. Index 3 is the end, 4 lies past it and is brought back
    // to the end, and no index also appends.
    for (const Case& c : std::vector<Case>{{0u, 0}, {1u, 1}, {3u, 3}, {4u, 3}, {{}, 3}}) {
        CGroup g;
        for (int i = 0; i < 3; ++i)
            g.ChildAdd(std::make_shared<CGroup>());
        auto added = MakeBezierPath();
        // The raw pointer is taken first, because the owning pointer is given away in the call.
        CNode* p = added.get();
        ASSERT_TRUE(AddPath(std::move(added), g, c.index));
        EXPECT_EQ(g.Children()[c.at].get(), p) << c.at;
        EXPECT_EQ(g.ChildCount(), 4u);
    }
}

TEST(AddPaths, AParentThatCannotBeInvertedTakesNoChild)
{
    // A zero scale has no inverse, and infinite or NaN entries give no usable one; each must be
    // refused in the same way.
    for (const CMatrix3x3& m : {ScaleMove(0, 2, 0, 0), ScaleMove(std::numeric_limits<float>::infinity(), 1, 0, 0),
                                ScaleMove(1, 1, std::nanf(""), 0)}) {
        CGroup parent;
        parent.SetTransform(m);
        const std::uint32_t id = parent.GetChangeID();
        EXPECT_FALSE(AddPath(MakeBezierPath(), parent, {}));
        // Points and states match in number here, so the refusal can only come from the parent's
        // matrix.
        EXPECT_FALSE(AddCardinalPath({{1, 1}, {2, 2}}, {1, 1}, parent, L"x", {}));
        EXPECT_EQ(parent.ChildCount(), 0u);
        // A refused path leaves no trace: neither a child nor a raised change id.
        EXPECT_EQ(parent.GetChangeID(), id);
    }
}

TEST(AddPaths, PathsFromPointsAreCheckedNamedAndGetPlainStyles)
{
    CGroup parent;
    // Point and state counts must agree, and an empty list is refused as well.
    EXPECT_FALSE(AddCardinalPath({{0, 0}, {1, 1}, {2, 2}}, {1, 0}, parent, L"a", {}));
    EXPECT_FALSE(AddCardinalPath({}, {}, parent, L"a", {}));
    EXPECT_FALSE(AddQorCurvePath({{0, 0}}, {}, parent, L"a", {}));
    const std::vector<StatesBezierPoint> six = {ControlPoint, CornerAnchor, ControlPoint,
                                                ControlPoint, SmoothAnchor, ControlPoint};
    // Four points with four states agree in number but do not make whole triples. Six points with
    // five states fail on the number instead.
    EXPECT_FALSE(AddQorBezierPath(std::vector<PointF>(4), {six.begin(), six.begin() + 4}, parent, L"b", {}));
    EXPECT_FALSE(AddQorBezierPath(std::vector<PointF>(6), {six.begin(), six.begin() + 5}, parent, L"b", {}));
    EXPECT_EQ(parent.ChildCount(), 0u);

    CQorBezierPath* bezier = AddQorBezierPath(std::vector<PointF>(6, PointF{1, 2}), six, parent, L"b", {});
    ASSERT_TRUE(bezier);
    ASSERT_EQ(bezier->GetCurveCount(), 1u);
    EXPECT_EQ(bezier->curves[0].points.size(), 6u);
    // Index 0 puts the curve path in front of the bezier path added before it, which is why it is
    // the first child below.
    CQorCurvePath* curve = AddQorCurvePath({{0, 0}, {5, 5}}, {1, 0}, parent, L"c", 0u);
    ASSERT_TRUE(curve);
    EXPECT_EQ(parent.Children()[0].get(), curve);
    // The integer list becomes states: 1 gives a corner and 0 a non-corner.
    EXPECT_EQ(curve->curves[0].states, (std::vector<StatesCornerNonCorner>{Corner, NonCorner}));
    EXPECT_EQ(curve->GetName(), L"c");
    EXPECT_EQ(curve->fill.kind, 0);
    EXPECT_EQ(curve->line.width, 5.0f);
    EXPECT_EQ(curve->line.color, 0xFF0000FFu);
    EXPECT_TRUE(curve->line.enabled);

    // Clones keep their styles and take the new name.
    auto source = std::make_shared<CCardinalPath>();
    // Both vectors are temporaries that end with this statement, so the path has to keep its own
    // copy of their contents.
    source->AddCurve(std::vector<PointF>{{1, 1}}.data(), std::vector<int>{1}.data(), 1);
    source->fill.kind = 2;
    source->line.width = 9;
    source->SetName(L"old");
    CCardinalPath* clone = AddCardinalPath(source, parent, L"new", {});
    ASSERT_TRUE(clone);
    // The tree gets a separate path, so renaming the added one must leave the source with its old
    // name.
    EXPECT_NE(clone, source.get());
    EXPECT_EQ(clone->GetName(), L"new");
    EXPECT_EQ(source->GetName(), L"old");
    EXPECT_EQ(clone->fill.kind, 2);
    EXPECT_EQ(clone->line.width, 9.0f);
    // A null source is refused and adds nothing, which leaves the bezier path, the curve path and
    // the clone as the three children.
    EXPECT_FALSE(AddQorCurvePath(std::shared_ptr<CQorCurvePath>(), parent, L"n", {}));
    EXPECT_EQ(parent.ChildCount(), 3u);
}

TEST(AddPaths, APixelLineBecomesACardinalPathThroughFittedControlPoints)
{
    CGroup parent;
    EXPECT_FALSE(AddCardinalPathFromPixelPoints({}, parent, L"p", {}));
    // The pixels form an L: 40 along the top and then 39 down the right side. The second loop
    // starts at y = 1 so that the bend at (39, 0) is not entered twice.
    std::vector<PointI> pixels;
    for (int x = 0; x < 40; ++x)
        pixels.push_back({x, 0});
    for (int y = 1; y < 40; ++y)
        pixels.push_back({39, y});
    CCardinalPath* path = AddCardinalPathFromPixelPoints(pixels, parent, L"p", {});
    ASSERT_TRUE(path);
    const auto& c = path->curves[0];
    // Two points could only give a straight line, so the bend needs at least a third. The number
    // and place of the inner points are left open, while both ends must match the pixels exactly.
    ASSERT_GE(c.points.size(), 3u);
    EXPECT_EQ(c.points.front(), (PointF{0, 0}));
    EXPECT_EQ(c.points.back(), (PointF{39, 39}));
    EXPECT_EQ(path->fill.kind, 0);
}

TEST(BwdFormat, TheCardinalToCurveOptionTurnsAClosedCardinalLineIntoAClosedCurvePath)
{
    CRoot root;
    auto group = std::make_shared<CGroup>();
    auto cardinal = CornerPath<CCardinalPath>({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, std::vector(4, NonCorner));
    // The flag is set so that the check for zero flags on the converted path means something.
    cardinal->SetFlags(0x10);
    group->ChildAdd(cardinal);
    root.ChildAdd(group);
    SavePFFFSource source;
    source.root = &root;
    Archivers::MemoryStreamRW out;
    ASSERT_FALSE(SavePFFFV1(out, source));
    // The same saved bytes are loaded with and without the option, which shows that the conversion
    // happens on loading and that the file holds a cardinal path.
    for (bool convert : {false, true}) {
        Archivers::BufferStreamRO in(out.Bytes().data(), out.Bytes().size());
        LoadPFFFParams params;
        params.cardinalToCurve = convert;
        const LoadPFFFResult r = LoadPFFF(in, params);
        ASSERT_FALSE(r.error);
        const CNode& node = *r.root->Children()[0]->Children()[0];
        EXPECT_STREQ(node.GetTypeName(), convert ? "QorCurvePath" : "CardinalPath");
        if (!convert)
            continue;
        // A cast to a reference throws on the wrong type, so the lines below are not run on
        // another kind of node.
        const auto& curve = dynamic_cast<const CQorCurvePath&>(node);
        // The new path takes the old one's place in the tree and must point back to the loaded
        // group.
        EXPECT_EQ(curve.GetParent(), r.root->Children()[0].get());
        EXPECT_EQ(curve.GetFlags(), 0u);
        const auto& c = curve.curves[0];
        EXPECT_EQ(c.points.front(), c.points.back()); // still closed
        // A curve path is smooth across the seam of a closed curve, while a cardinal line stays
        // open at its ends. Corners at the first and last point keep that shape, and the inner
        // points remain non-corner.
        EXPECT_EQ(c.states, (std::vector<StatesCornerNonCorner>{Corner, NonCorner, NonCorner, Corner}));
    }
}
