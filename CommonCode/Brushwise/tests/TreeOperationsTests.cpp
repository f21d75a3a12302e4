// Boxes of the selection and of a group's own paths, mirrors baked into path points,
// and trees cleaned of pointless groups.
#include "Brushwise/Draw/BoundingBoxes.h"
#include "Brushwise/Draw/TreeTransforms.h"
#include "Fundamentals/Simd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

using Points = std::vector<PointF>;

std::shared_ptr<CQorCurvePath> CornerCurve(const Points& points)
{
    auto path = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    const std::vector<int> corners(points.size(), 1);
    path->AddCurve(points.data(), corners.data(), points.size());
    return path;
}

CMatrix3x3 ScaleMove(float sx, float sy, float tx, float ty)
{
    CMatrix3x3 m;
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    m.m[0][2] = tx;
    m.m[1][2] = ty;
    return m;
}

PointF InDocument(const CQorCurvePath& path, std::size_t i)
{
    return path.GetCTM().Transform(path.curves[0].points[i]);
}

void ExpectNear(PointF got, PointF want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
}

// Both boxes of the path (with and without its line, of a random width) under a random
// matrix equal those of its plain form, bit for bit.
template <class Path>
bool BoxesAsPlain(Path& path, std::mt19937& random)
{
    std::uniform_real_distribution<float> coordinate(-1000, 1000);
    path.line.width = float(random() % 9);
    // A y translation of -0 keeps the signs of zero values.
    CMatrix3x3 m = ScaleMove(coordinate(random) / 100, coordinate(random) / 100, coordinate(random), -0.0f);
    m.m[0][1] = coordinate(random) / 500;
    for (bool withLine : {false, true}) {
        const optional<RectF> a = GetBoundBoxT(path, withLine, m), b = GetBoundBoxTPlain(path, withLine, m);
        if (a.has_value() != b.has_value() || (a && std::memcmp(&*a, &*b, sizeof(RectF)) != 0))
            return false;
    }
    return true;
}

} // namespace

TEST(TreeBoxes, TheSelectionBoxIsEngagedByAnySelectedPath)
{
    CRoot root;
    auto group = std::make_shared<CGroup>();
    root.ChildAdd(group);
    group->SetTransform(ScaleMove(2, 2, 0, 0));
    auto a = CornerCurve({{0, 0}, {10, 5}});
    auto b = CornerCurve({{-40, -40}, {-30, -30}});
    group->ChildAdd(a);
    root.ChildAdd(b);
    auto empty = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    root.ChildAdd(empty);

    EXPECT_FALSE(GetBBoxRecurseOfSelecteds(root, false));
    group->SetFlags(kDrawNodeSelected); // groups are no paths
    EXPECT_FALSE(GetBBoxRecurseOfSelecteds(root, false));

    empty->SetFlags(kDrawNodeSelected);
    const optional<RectF> none = GetBBoxRecurseOfSelecteds(root, false);
    ASSERT_TRUE(none);
    EXPECT_LT(none->width, 0);
    EXPECT_LT(none->height, 0);

    a->SetFlags(kDrawNodeSelected);
    const optional<RectF> box = GetBBoxRecurseOfSelecteds(root, false);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->left, 0);
    EXPECT_EQ(box->top, 0);
    EXPECT_EQ(box->width, 20);
    EXPECT_EQ(box->height, 10);
}

TEST(TreeBoxes, AGroupsOwnPathsLeaveOutGrandchildren)
{
    CGroup group;
    group.ChildAdd(CornerCurve({{0, 0}, {4, 2}}));
    auto inner = std::make_shared<CGroup>();
    inner->ChildAdd(CornerCurve({{100, 100}, {200, 200}}));
    group.ChildAdd(inner);
    const optional<RectF> box = GetBoundBoxOfGroupDirectPathNodesOnly(group, false);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->width, 4);
    EXPECT_EQ(box->height, 2);
    EXPECT_FALSE(GetBoundBoxOfGroupDirectPathNodesOnly(*inner->GetChild(0), false));
    CGroup onlyGroups;
    onlyGroups.ChildAdd(std::make_shared<CGroup>());
    EXPECT_FALSE(GetBoundBoxOfGroupDirectPathNodesOnly(onlyGroups, false));
}

TEST(TreeTransforms, FlipsMirrorDocumentPointsAboutTheLine)
{
    CRoot root;
    root.SetTransform(ScaleMove(2, 2, 10, 0));
    auto group = std::make_shared<CGroup>();
    group->SetTransform(ScaleMove(0.5f, 4, -3, 7));
    root.ChildAdd(group);
    // The path point that lies at (3, 4) in document coordinates.
    const CMatrix3x3 inverse = *FiniteAffineInverse(root.GetTransform() * group->GetTransform());
    auto path = CornerCurve({inverse.Transform(PointF{3, 4}), inverse.Transform(PointF{0, 0})});
    group->ChildAdd(path);

    EXPECT_FALSE(FlipAboutLine(root, false, {1, 1}, {1, 1}));
    EXPECT_FALSE(FlipAboutLine(root, false, {1, 1}, {1.0005f, 1}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(FlipAboutLine(root, false, {nan, 0}, {1, 0}));
    ExpectNear(InDocument(*path, 0), {3, 4}, "unchanged");

    const std::uint32_t rootChange = root.GetChangeID();
    EXPECT_TRUE(FlipAboutLine(root, false, {0, 0}, {1, 0}));
    ExpectNear(InDocument(*path, 0), {3, -4}, "about the x axis");
    EXPECT_EQ(root.GetChangeID(), rootChange + 1);
    EXPECT_EQ(group->GetTransform().m[1][1], 4); // baked into the points
    EXPECT_TRUE(FlipAboutLine(root, false, {1, 1}, {2, 2}));
    ExpectNear(InDocument(*path, 0), {-4, 3}, "about y = x");
    EXPECT_TRUE(FlipAboutLine(root, false, {5, -10}, {5, 10}));
    ExpectNear(InDocument(*path, 0), {14, 3}, "about x = 5");
    EXPECT_FALSE(FlipAboutLine(root, true, {0, 0}, {1, 0})); // nothing selected

    group->SetTransform(ScaleMove(0, 1, 0, 0));
    EXPECT_FALSE(FlipAboutLine(root, false, {0, 0}, {1, 0}));
}

TEST(TreeTransforms, CleansingDissolvesSingleChildGroupsPassByPass)
{
    struct Built {
        CRoot root;
        std::shared_ptr<CGroup> g1, g2, emptyGroup;
        std::shared_ptr<CQorCurvePath> path;
    };
    // root -> G1 -> G2 -> path, and an empty group beside G1.
    const auto build = [](Built& t) {
        t.g1 = std::make_shared<CGroup>();
        t.g2 = std::make_shared<CGroup>();
        t.emptyGroup = std::make_shared<CGroup>();
        t.path = CornerCurve({{1, 2}});
        t.root.ChildAdd(t.g1);
        t.root.ChildAdd(t.emptyGroup);
        t.g1->ChildAdd(t.g2);
        t.g2->ChildAdd(t.path);
        t.g1->SetTransform(ScaleMove(2, 2, 0, 0));
        t.g2->SetTransform(ScaleMove(1, 1, 5, 0));
    };
    Built keep;
    build(keep);
    EXPECT_EQ(CleanseGroups(keep.root, ECleanseGroups::KeepEmptyGroups), 2u);
    ASSERT_EQ(keep.root.ChildCount(), 2u);
    EXPECT_EQ(keep.root.GetChild(0), keep.path);
    EXPECT_EQ(keep.root.GetChild(1), keep.emptyGroup);
    ExpectNear(InDocument(*keep.path, 0), {12, 4}, "the path stays in place");

    Built remove;
    build(remove);
    EXPECT_EQ(CleanseGroups(remove.root, ECleanseGroups::RemoveEmptyGroups), 3u);
    ASSERT_EQ(remove.root.ChildCount(), 1u);
    EXPECT_EQ(remove.root.GetChild(0), remove.path);

    // A root with one child is never ungrouped; a group holding two children stays.
    CRoot single;
    auto pair = std::make_shared<CGroup>();
    single.ChildAdd(pair);
    pair->ChildAdd(CornerCurve({{0, 0}}));
    pair->ChildAdd(CornerCurve({{1, 1}}));
    EXPECT_EQ(CleanseGroups(single, ECleanseGroups::RemoveEmptyGroups), 0u);
    EXPECT_EQ(single.ChildCount(), 1u);

    // A detached single-child group cannot be dissolved: one walk, not 10,000.
    CGroup detached;
    detached.ChildAdd(CornerCurve({{0, 0}}));
    EXPECT_EQ(CleanseGroups(detached, ECleanseGroups::KeepEmptyGroups), 0u);
    EXPECT_EQ(detached.ChildCount(), 1u);
}

TEST(TreeBoxes, TheTriplePathBoxEqualsItsPlainFormBitForBit)
{
    // Long curves go four sections at a time through the vector form; curves of small
    // whole values with signed zeros make least values that are zeros of either sign.
    std::mt19937 random(264);
    std::uniform_real_distribution<float> coordinate(-1000, 1000);
    const float inf = std::numeric_limits<float>::infinity();
    const float specials[] = {0.0f, -0.0f, 1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(), 1e-30f,
                              3.4e38f, inf, -inf};
    const float smallX[] = {-0.0f, -1.0f, -2.0f}, smallY[] = {0.0f, -0.0f, 1.0f};
    for (int round = 0; round < 3000; ++round) {
        auto path = MakeQorBezierPath();
        const int curves = int(random() % 4);
        const bool smallValues = round % 3 == 1;
        for (int c = 0; c < curves; ++c) {
            const std::size_t n = 3 * (random() % 4 == 0 ? random() % 40 : random() % 8);
            std::vector<PointF> points(n);
            for (PointF& p : points) {
                p = {coordinate(random), coordinate(random)};
                if (smallValues)
                    p = {smallX[random() % 3], smallY[random() % 3]};
                if (random() % 50 == 0)
                    p.x = specials[random() % 9];
                if (random() % 200 == 0)
                    p.y = specials[random() % 9];
            }
            const std::vector<StatesBezierPoint> states(n, ControlPoint);
            path->AddCurveWithPointTriples(points.data(), states.data(), n);
        }
        if (smallValues) {
            // Translations of -0 all the way keep mapped values of -0.
            CMatrix3x3 own;
            own.m[1][2] = -0.0f;
            path->SetTransform(own);
        }
        ASSERT_TRUE(BoxesAsPlain(*path, random)) << round;
        Simd::PlainKernels plain;
        ASSERT_TRUE(BoxesAsPlain(*path, random)) << round;
    }
}

TEST(TreeBoxes, ATriplePathBoxKeepsTheSignOfTheFirstZeroItMeets)
{
    // Four sections at once, the first two at y = +0 and the last two at y = -0 (or the
    // other way round): the box's top is the zero met first, as the plain form has it.
    // Translations of -0 throughout keep the signs of the mapped values.
    CMatrix3x3 move = ScaleMove(1, 1, -0.0f, -0.0f);
    for (const float first : {0.0f, -0.0f}) {
        std::vector<PointF> points(15, PointF{-1.0f, first});
        for (std::size_t i = 7; i < points.size(); ++i)
            points[i].y = -first;
        const std::vector<StatesBezierPoint> states(points.size(), ControlPoint);
        auto path = MakeQorBezierPath();
        path->AddCurveWithPointTriples(points.data(), states.data(), points.size());
        path->SetTransform(move);
        const optional<RectF> fast = GetBoundBoxT(*path, false, move), plain = GetBoundBoxTPlain(*path, false, move);
        ASSERT_TRUE(fast && plain);
        EXPECT_EQ(std::signbit(fast->top), std::signbit(first));
        EXPECT_EQ(std::memcmp(&*fast, &*plain, sizeof(RectF)), 0);
    }
}

TEST(TreeBoxes, TheCornerBezierPathBoxEqualsItsPlainFormBitForBit)
{
    // Random states (some past the point list, some of no known value) give every mix
    // of straight pieces, cubics and dropped points; boxes grow from piece to piece so
    // that cubics inside the box so far are skipped.
    std::mt19937 random(262);
    std::uniform_real_distribution<float> coordinate(-1000, 1000);
    const float specials[] = {0.0f, -0.0f, 1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(), 3.4e38f};
    for (int round = 0; round < 2000; ++round) {
        auto path = MakeBezierPath();
        const int curves = int(random() % 4);
        for (int c = 0; c < curves; ++c) {
            auto& curve = path->curves.emplace_back();
            const std::size_t n = random() % 30;
            for (std::size_t i = 0; i < n; ++i) {
                PointF p{coordinate(random) / float(1 + random() % 50), coordinate(random)};
                if (random() % 50 == 0)
                    p.x = specials[random() % 6];
                curve.points.push_back(p);
            }
            const std::size_t states = random() % 8 == 0 ? random() % (n + 1) : n;
            for (std::size_t i = 0; i < states; ++i)
                curve.states.push_back(random() % 40 == 0 ? StatesCornerNonCorner(7)
                                       : random() % 3 == 0 ? Corner
                                                           : NonCorner);
        }
        ASSERT_TRUE(BoxesAsPlain(*path, random)) << round;
    }
}

namespace {

// Every node's type, name, change id and transform in walk order.
std::vector<std::string> TreeState(const CNode& top)
{
    std::vector<std::string> state;
    for (const CNode& n : NodeRangeC(top)) {
        std::string line = std::string(n.GetTypeName()) + " " + std::to_string(n.GetChangeID()) + " " +
                           std::to_string(n.ChildCount()) + " " + std::string(n.GetName().begin(), n.GetName().end());
        for (const auto& row : n.GetTransform().m)
            for (float v : row)
                line += " " + std::to_string(v);
        state.push_back(line);
    }
    return state;
}

} // namespace

TEST(TreeTransforms, ResumedCleansingEqualsThePlainPassesOnRandomTrees)
{
    std::mt19937 random(2640);
    for (int round = 0; round < 300; ++round) {
        const auto fill = [&](auto& self, CGroupBase& into, int depth) -> void {
            const int kids = depth > 5 ? 0 : int(random() % 4);
            for (int k = 0; k < kids; ++k) {
                if (random() % 3 == 0) {
                    auto path = CornerCurve({{float(k), float(depth)}});
                    path->SetName(std::to_wstring(round * 100 + k));
                    into.ChildAdd(path);
                } else {
                    auto g = std::make_shared<CGroup>();
                    g->SetTransform(ScaleMove(1 + float(random() % 3), 1, float(random() % 7), 0));
                    into.ChildAdd(g);
                    self(self, *g, depth + 1);
                }
            }
        };
        for (ECleanseGroups mode : {ECleanseGroups::KeepEmptyGroups, ECleanseGroups::RemoveEmptyGroups}) {
            const std::uint32_t seed = random();
            CRoot a, b;
            random.seed(seed);
            fill(fill, a, 0);
            random.seed(seed);
            fill(fill, b, 0);
            ASSERT_EQ(TreeState(a), TreeState(b));
            EXPECT_EQ(CleanseGroups(a, mode), CleanseGroupsPlain(b, mode)) << round;
            EXPECT_EQ(TreeState(a), TreeState(b)) << round;
            // A group as the top, inside a parent: it may dissolve itself.
            CRoot holderA, holderB;
            auto topA = std::make_shared<CGroup>(), topB = std::make_shared<CGroup>();
            holderA.ChildAdd(topA);
            holderB.ChildAdd(topB);
            random.seed(seed);
            fill(fill, *topA, 4);
            random.seed(seed);
            fill(fill, *topB, 4);
            EXPECT_EQ(CleanseGroups(*topA, mode), CleanseGroupsPlain(*topB, mode)) << round;
            EXPECT_EQ(TreeState(holderA), TreeState(holderB)) << round;
            EXPECT_EQ(TreeState(*topA), TreeState(*topB)) << round;
        }
    }
}
