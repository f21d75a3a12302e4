/*
 * Checks the copy matrices a Multiply yields for its modes, and the functions that attach, clear
 * and finalise multiplies on a node tree. The matrix tests set mode and options by hand, call
 * GetMatrices and compare the images of a few sample points with a formula. The drawn original is
 * left out of the list, so n positions give n - 1 matrices, and unusable options give an empty
 * list. The tree tests hang Multiply objects on nodes, select them by counter and then look at
 * child order, ids, parents and drawn positions.
 */
#include "Brushwise/Draw/Multiply.h"
#include "Brushwise/Draw/PathBase.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// Where the matrix takes (x, y), to 1e-4.
void MulExpectMaps(const CMatrix3x3& m, PointF from, PointF to, const char* what)
{
    const PointF p = m.Transform(from);
    EXPECT_NEAR(p.x, to.x, 1e-4) << what;
    EXPECT_NEAR(p.y, to.y, 1e-4) << what;
}

// The matrix's images of (1, 0), (0, 1) and (0, 0) against the expected map.
template <class F>
void MulExpectSame(const CMatrix3x3& m, F expected, const char* what)
{
    // Three points that are not on one line fix an affine map. The fourth, (3, 7), has unequal
    // nonzero coordinates, so a swapped axis or a wrong sign shows there too.
    for (const PointF p : {PointF{1, 0}, PointF{0, 1}, PointF{0, 0}, PointF{3, 7}})
        MulExpectMaps(m, p, expected(p), what);
}

Multiply MulMode(std::uint16_t mode)
{
    Multiply m;
    m.mode = mode;
    return m;
}

// Turns p about the origin, taking the x axis towards the y axis: 90 degrees sends (1, 0) to (0,
// 1). The sums are made in double and narrowed to float at the end, well inside the 1e-4
// tolerance.
PointF MulRotate(PointF p, double degrees)
{
    const double r = degrees * M_PI / 180;
    return {float(std::cos(r) * p.x - std::sin(r) * p.y), float(std::sin(r) * p.x + std::cos(r) * p.y)};
}

} // namespace

// The exact values hold only while nothing earlier in the process has drawn a counter. The other
// tests here assign counter by hand, which leaves the shared sequence alone.
TEST(Multiply, CounterCountsFromOneInSteps)
{
    // This process's first multiply counters.
    EXPECT_EQ(Multiply::NextMultiplyCounter(), 1u);
    EXPECT_EQ(Multiply::NextMultiplyCounter(), 2u);
    EXPECT_EQ(Multiply::NextMultiplyCounter(), 3u);
}

// Modes 3, 5 and 7 are plain rotations with 3, 5 and 7 copies, while 2, 4 and 6 are kaleidoscopes
// with the same numbers of copies. Modes 12 and 65535 have no matrices.
TEST(Multiply, MirrorsRotationsAndKaleidoscopes)
{
    EXPECT_EQ(MulMode(0).GetMatrices().size(), 1u);
    MulExpectSame(MulMode(0).GetMatrices()[0], [](PointF p) { return PointF{-p.x, p.y}; }, "mode 0");
    MulExpectSame(MulMode(1).GetMatrices()[0], [](PointF p) { return PointF{p.x, -p.y}; }, "mode 1");
    const auto four = MulMode(3).GetMatrices();
    ASSERT_EQ(four.size(), 3u);
    // The unturned position is not listed, so index 0 is already 90 degrees, followed by 180 and
    // 270.
    for (int i = 0; i < 3; ++i)
        MulExpectSame(four[i], [i](PointF p) { return MulRotate(p, 90.0 * (i + 1)); }, "mode 3");
    EXPECT_EQ(MulMode(5).GetMatrices().size(), 5u);
    EXPECT_EQ(MulMode(7).GetMatrices().size(), 7u);
    // The last of seven copies in steps of 360 / 8 = 45 degrees: 7 * 45 = 315.
    MulExpectSame(MulMode(7).GetMatrices()[6], [](PointF p) { return MulRotate(p, 315); }, "mode 7");
    const auto k4 = MulMode(2).GetMatrices();
    ASSERT_EQ(k4.size(), 3u);
    // The copies alternate between reflection and rotation: first across the line y = -x, then a
    // half turn, then across y = x. The point (1, 0) goes to (0, -1), (-1, 0) and (0, 1).
    MulExpectSame(k4[0], [](PointF p) { return PointF{-p.y, -p.x}; }, "kaleidoscope 1");
    MulExpectSame(k4[1], [](PointF p) { return PointF{-p.x, -p.y}; }, "kaleidoscope 2");
    MulExpectSame(k4[2], [](PointF p) { return PointF{p.y, p.x}; }, "kaleidoscope 3");
    EXPECT_EQ(MulMode(4).GetMatrices().size(), 5u);
    EXPECT_EQ(MulMode(6).GetMatrices().size(), 7u);
    EXPECT_TRUE(MulMode(12).GetMatrices().empty());
    EXPECT_TRUE(MulMode(65535).GetMatrices().empty());
}

TEST(Multiply, CircleCopiesByMethod)
{
    Multiply m = MulMode(8);
    m.circleRepeats = 5;
    m.circleMethod = std::uint8_t(0);
    auto r = m.GetMatrices();
    ASSERT_EQ(r.size(), 4u);
    // Five positions are 360 / 5 = 72 degrees apart, giving turns of 72, 144, 216 and 288.
    for (int i = 0; i < 4; ++i)
        MulExpectSame(r[i], [i](PointF p) { return MulRotate(p, 72.0 * (i + 1)); }, "method 0");

    m.circleRepeats = 4;
    m.circleMethod = std::uint8_t(1);
    r = m.GetMatrices();
    ASSERT_EQ(r.size(), 3u);
    // With method 1 every other position is mirrored. For the first copy (x, y) is reflected to
    // (y, x) and turned by 90 degrees, giving (-x, y); the second is a plain half turn.
    MulExpectSame(r[0], [](PointF p) { return PointF{-p.x, p.y}; }, "method 1, first");
    MulExpectSame(r[1], [](PointF p) { return PointF{-p.x, -p.y}; }, "method 1, second");
    MulExpectSame(r[2], [](PointF p) { return PointF{p.x, -p.y}; }, "method 1, third");

    m.circleMethod = std::uint8_t(2);
    EXPECT_EQ(m.GetMatrices().size(), 3u);
    // One position, none at all, far too many, no method or an unknown one: nothing.
    for (const std::int32_t n : {1, 0, -1, 1000000000}) {
        // Method 2 is still set and gave three copies just above, so the empty list is due to the
        // repeats alone.
        m.circleRepeats = n;
        EXPECT_TRUE(m.GetMatrices().empty()) << n;
    }
    m.circleRepeats = 2;
    EXPECT_EQ(m.GetMatrices().size(), 1u);
    // The limit is on copies, not on repeats: one repeat is the original, so kMaxMultiplyCopies +
    // 1 repeats are still accepted.
    m.circleRepeats = std::int32_t(kMaxMultiplyCopies + 1);
    EXPECT_EQ(m.GetMatrices().size(), kMaxMultiplyCopies);
    m.circleMethod = std::uint8_t(3);
    EXPECT_TRUE(m.GetMatrices().empty());
    m.circleMethod.reset();
    // Back to a usable number of repeats, so that the missing method is the one reason for an
    // empty list.
    m.circleRepeats = 5;
    EXPECT_TRUE(m.GetMatrices().empty());
}

TEST(Multiply, TilesCentreAndMirrorTheirCells)
{
    Multiply m = MulMode(9);
    EXPECT_TRUE(m.GetMatrices().empty()); // no horizontal options
    // The options are repeats, mirroring and spacing. Three tiles lie on both sides of the
    // original, the positive side listed first.
    m.horizontal = MultiplyTileOptions{3, false, 100};
    auto r = m.GetMatrices();
    ASSERT_EQ(r.size(), 2u);
    MulExpectSame(r[0], [](PointF p) { return PointF{p.x + 100, p.y}; }, "3 tiles, first");
    MulExpectSame(r[1], [](PointF p) { return PointF{p.x - 100, p.y}; }, "3 tiles, second");

    m.horizontal = MultiplyTileOptions{4, true, 100};
    r = m.GetMatrices();
    ASSERT_EQ(r.size(), 3u);
    // Four cells of width 100 span -200 to 200, with the original in the one from -100 to 0. A
    // point at x = -50 goes to 50, -150 and 150, one in each other cell.
    MulExpectSame(r[0], [](PointF p) { return PointF{-p.x, p.y}; }, "4 mirrored, first");
    MulExpectSame(r[1], [](PointF p) { return PointF{-p.x - 200, p.y}; }, "4 mirrored, second");
    MulExpectSame(r[2], [](PointF p) { return PointF{p.x + 200, p.y}; }, "4 mirrored, third");

    m.mode = 11;
    m.horizontal = MultiplyTileOptions{2, true, 100};
    EXPECT_TRUE(m.GetMatrices().empty()); // no vertical options
    m.vertical = MultiplyTileOptions{3, true, 50};
    r = m.GetMatrices();
    ASSERT_EQ(r.size(), 5u);
    // Two columns by three rows less the original make five copies. They are listed row by row:
    // the original's own row, then the one at +50, then the one at -50, with the column changing
    // fastest.
    MulExpectSame(r[0], [](PointF p) { return PointF{-p.x, p.y}; }, "grid 1");
    MulExpectSame(r[1], [](PointF p) { return PointF{p.x, -p.y + 50}; }, "grid 2");
    MulExpectSame(r[2], [](PointF p) { return PointF{-p.x, -p.y + 50}; }, "grid 3");
    MulExpectSame(r[3], [](PointF p) { return PointF{p.x, -p.y - 50}; }, "grid 4");
    MulExpectSame(r[4], [](PointF p) { return PointF{-p.x, -p.y - 50}; }, "grid 5");

    m.mode = 10;
    m.vertical = MultiplyTileOptions{2, false, 10};
    // The horizontal options are still set but mode 10 ignores them; a grid of 2 by 2 would have
    // given three copies.
    EXPECT_EQ(m.GetMatrices().size(), 1u);

    // Repeats of 0, -1 or a billion either way: nothing, and no list is made first.
    m.mode = 11;
    for (const std::int32_t n : {0, -1, 1000000000}) {
        m.horizontal = MultiplyTileOptions{n, false, 10};
        m.vertical = MultiplyTileOptions{2, false, 10};
        EXPECT_TRUE(m.GetMatrices().empty()) << n;
        // A bad repeat in one direction empties the whole grid, although the other direction alone
        // would give a copy.
        m.horizontal = MultiplyTileOptions{2, false, 10};
        m.vertical = MultiplyTileOptions{n, false, 10};
        EXPECT_TRUE(m.GetMatrices().empty()) << n;
    }
}

TEST(Multiply, FinalisingInsertsTheCopiesAfterTheNodeAndRemovesTheMultiply)
{
    auto make = [] {
        auto path = MakeQorCurvePath();
        const std::vector<PointF> pts{{0, 0}, {10, 0}};
        const std::vector<int> corners{1, 1};
        path->AddCurve(pts.data(), corners.data(), pts.size());
        return std::shared_ptr<CNode>(std::move(path));
    };
    CRoot root;
    auto group = std::make_shared<CGroup>();
    root.ChildAdd(group);
    CMatrix3x3 moved = CMatrix3x3::Translation(5, 0);
    group->SetTransform(moved);
    auto first = make(), middle = make(), last = make();
    group->ChildAdd(first);
    group->ChildAdd(middle);
    group->ChildAdd(last);
    auto multiply = std::make_shared<Multiply>(MulMode(3));
    multiply->counter = 42;
    middle->SetMultiply(multiply);
    const UUID middleId = middle->GetObjectID();

    FinaliseMultiplyMatchingCounter(root, 42);
    // Three children and three copies. The clones take indexes 2 to 4, so last moves from index 2
    // to 5.
    ASSERT_EQ(group->ChildCount(), 6u);
    EXPECT_EQ(group->GetChild(0), first);
    EXPECT_EQ(group->GetChild(1), middle);
    EXPECT_EQ(group->GetChild(5), last);
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_FALSE(group->GetChild(i)->GetMultiply()) << i;
    // The root has no parent: never copied (nor anything below it), its multiply removed.
    root.SetMultiply(multiply);
    group->GetChild(0)->SetMultiply(multiply);
    FinaliseMultiplyMatchingCounter(root, 42);
    // Had the first child been finalised on its own, mode 3 would have added three more children,
    // making nine.
    EXPECT_EQ(group->ChildCount(), 6u);
    EXPECT_FALSE(root.GetMultiply());
    EXPECT_FALSE(group->GetChild(0)->GetMultiply());
    // Each clone is drawn where its matrix takes the node: R(90 i) in drawing coordinates.
    for (unsigned i = 0; i < 3; ++i) {
        const auto clone = group->GetChild(2 + i);
        EXPECT_NE(clone->GetObjectID(), middleId);
        EXPECT_EQ(clone->GetParent(), group.get());
        // The path's end (10, 0) is drawn at (15, 0) through the group's offset of 5. The first
        // clone must show it at (0, 15); turning it inside the group's own coordinates would give
        // (5, 10) instead.
        MulExpectMaps(clone->GetCTM(), {10, 0}, MulRotate({15, 0}, 90.0 * (i + 1)), "clone");
    }
}

TEST(Multiply, AttachingAndClearingFollowCountersAndSelection)
{
    CRoot root;
    auto a = std::make_shared<CGroup>(), b = std::make_shared<CGroup>();
    root.ChildAdd(a);
    root.ChildAdd(b);
    auto child = std::make_shared<CGroup>();
    a->ChildAdd(child);
    auto one = std::make_shared<Multiply>();
    one->counter = 1;
    auto two = std::make_shared<Multiply>();
    two->counter = 2;
    // Both calls report whether a node took the multiply. At this point no node has one to replace
    // and none is selected.
    EXPECT_FALSE(ApplyMultiplyToMultiplyNodes(root, two));
    EXPECT_FALSE(ApplyMultiplyToSelectedNodes(root, one));
    a->SetFlags(kDrawNodeSelected);
    child->SetFlags(kDrawNodeSelected);
    EXPECT_TRUE(ApplyMultiplyToSelectedNodes(root, one));
    EXPECT_EQ(a->GetMultiply(), one);
    EXPECT_FALSE(child->GetMultiply()); // the selected group stands for its subtree
    EXPECT_TRUE(ApplyMultiplyToMultiplyNodes(root, two));
    EXPECT_EQ(a->GetMultiply(), two);
    b->SetMultiply(one);
    ClearMultiplyNotMatchingCounter(root, 2u);
    EXPECT_EQ(a->GetMultiply(), two);
    EXPECT_FALSE(b->GetMultiply());
    // An empty counter matches no multiply, so even the one with counter 2 is cleared.
    ClearMultiplyNotMatchingCounter(root, {});
    EXPECT_FALSE(a->GetMultiply());
    // Finalising what does not match: a with counter 1 is copied, b with 2 kept.
    auto mirror = std::make_shared<Multiply>(MulMode(0));
    mirror->counter = 1;
    a->SetMultiply(mirror);
    b->SetMultiply(two);
    FinaliseMultiplyNotMatchingCounter(root, 2u);
    // Mode 0 yields one matrix, so a gains one sibling: two children become three.
    EXPECT_EQ(root.ChildCount(), 3u);
    EXPECT_EQ(b->GetMultiply(), two);
}
