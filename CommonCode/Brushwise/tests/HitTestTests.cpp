/*
 * Checks when a path node counts as hit, by a point with a tolerance and by a polygon drawn round
 * it. Small trees come from BuildTree text, and the tests then set line and fill fields directly
 * before asking. The point test exists in two forms, IsPathNodeUnderPoint and
 * IsPathNodeUnderPointPlain, which must agree, so fixed cases and random ones run through both.
 */
#include "Brushwise/Draw/HitTest.h"
#include "Brushwise/Draw/PathBase.h"
#include "DrawTreeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
using namespace QorSoftware::Brushwise::TestSupport;

namespace {

// The cast is to a reference, so a child that is not a path throws std::bad_cast instead of giving
// a null to test for. The result refers into the tree and is usable only while root lives.
CPathBase& HitPathAt(CRoot& root, unsigned i)
{
    return dynamic_cast<CPathBase&>(*root.GetChild(i));
}

} // namespace

TEST(HitTest, LineFillAndToleranceDecideWhatIsUnderAPoint)
{
    // A ring of two closed squares, filled, line 10 wide; an open line; a path shown
    // by neither line nor fill.
    auto root = BuildTree("{ c(0,0 100,0 100,100 0,100 0,0) c(0,0 10,0) c(0,0 10,0 10,10 0,0) }");
    CPathBase& ring = HitPathAt(*root, 0);
    const PointF inner[] = {{30, 30}, {70, 30}, {70, 70}, {30, 70}, {30, 30}};
    const int corners[] = {1, 1, 1, 1, 1};
    dynamic_cast<CQorCurvePath&>(ring).AddCurve(inner, corners, 5);
    ring.line.width = 10;
    HitPathAt(*root, 1).fill.kind = 0;
    HitPathAt(*root, 1).line.width = 10;
    CPathBase& hidden = HitPathAt(*root, 2);
    hidden.fill.kind = 0;
    hidden.line.enabled = false;
    struct Case {
        const char* what;
        unsigned path;
        PointF at;
        float tolerance;
        bool under;
    };
    // The limit is half the line width plus the tolerance, and a distance equal to it still hits:
    // 10 / 2 + 2 = 7 takes (37,50), which is 7 from the inner edge at x = 30. (15,50) is 15 from
    // both edges, so only the fill can make it a hit. (15,5) is the root of 50, about 7.07, from
    // the end at (10,0) and misses.
    const std::vector<Case> cases = {
        {"between the curves", 0, {15, 50}, 0, true},
        {"inside the inner curve", 0, {50, 50}, 0, false},
        {"within the line limit of the inner curve", 0, {37, 50}, 2, true},
        {"7 straight across with width 10 and tolerance 2", 1, {5, 7}, 2, true},
        {"about 7.07 off the end", 1, {15, 5}, 2, false},
        {"beyond the limit", 1, {5, 8}, 2, false},
        {"a negative tolerance shrinks the limit", 1, {5, 3}, -2.5f, false},
        {"a NaN tolerance", 1, {5, 0}, NAN, false},
        {"neither line nor fill", 2, {5, 2}, 5, false},
        {"a NaN point", 0, {NAN, 50}, 0, false},
        {"a point at 1e30", 0, {1e30f, 1e30f}, 1e30f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPathNodeUnderPoint(*root->GetChild(c.path), c.at, c.tolerance), c.under) << c.what;
        EXPECT_EQ(IsPathNodeUnderPointPlain(*root->GetChild(c.path), c.at, c.tolerance), c.under) << c.what;
    }
    // Nodes that are not paths answer false, even with a point and tolerance that would suit a
    // child.
    EXPECT_FALSE(IsPathNodeUnderPoint(*root, {0, 0}, 5));
    EXPECT_FALSE(IsPathNodeUnderPoint(CGroup(), {0, 0}, 5));
}

TEST(HitTest, BoxRejectionAnswersAsTheExactTest)
{
    // The fixed seed repeats the same 200 paths and 10,000 points on each run with a given
    // library, so a mismatch can be reproduced.
    std::mt19937 gen(58209);
    std::uniform_real_distribution<float> coord(-50, 150), tol(-3, 8);
    for (int trial = 0; trial < 200; ++trial) {
        std::string tree = "{ B(";
        for (int i = 0; i < 12; ++i)
            tree += std::to_string(int(coord(gen))) + "," + std::to_string(int(coord(gen))) + " ";
        tree += ") }";
        auto root = BuildTree(tree);
        CPathBase& path = HitPathAt(*root, 0);
        // Fill alternates between off and on while the width runs from 0 to 6. With tolerances
        // down to -3 the limit can drop below zero, which both forms must treat alike.
        path.fill.kind = trial % 2;
        path.line.width = float(trial % 7);
        root->GetChild(0)->SetTransform(Maths::CMatrix3x3::MakeScale(0.5f + trial % 3, 1.5f, 10, 10));
        for (int k = 0; k < 50; ++k) {
            const PointF at{coord(gen), coord(gen)};
            const float t = tol(gen);
            ASSERT_EQ(IsPathNodeUnderPoint(path, at, t), IsPathNodeUnderPointPlain(path, at, t))
                << tree << " at " << at.x << "," << at.y << " tolerance " << t;
        }
    }
}

TEST(HitTest, InsideAPolygonTakesTheFirstCurveWhollyInside)
{
    auto root = BuildTree("{ c(10,10 20,10 20,20 10,20 10,10) c(10,10 30,10 30,20 10,20 10,10) }");
    const PointF second[] = {{100, 100}, {110, 100}, {110, 110}, {100, 100}};
    const int corners[] = {1, 1, 1, 1};
    dynamic_cast<CQorCurvePath&>(HitPathAt(*root, 0)).AddCurve(second, corners, 4);
    // The lasso spans 0 to 25 both ways. The first path's square ends at 20 and fits, while the
    // second path reaches x = 30 and does not.
    const std::vector<PointF> lasso = {{0, 0}, {25, 0}, {25, 25}, {0, 25}};
    EXPECT_TRUE(IsPathNodeInPolygon(*root->GetChild(0), lasso.data(), lasso.size())); // the second curve is not looked at
    EXPECT_FALSE(IsPathNodeInPolygon(*root->GetChild(1), lasso.data(), lasso.size())); // one point across the edge
    // Two points enclose no area, so the count is refused although the array holds four.
    EXPECT_FALSE(IsPathNodeInPolygon(*root->GetChild(0), lasso.data(), 2));
    EXPECT_FALSE(IsPathNodeInPolygon(*root->GetChild(0), nullptr, 4));
    EXPECT_FALSE(IsPathNodeInPolygon(*root, lasso.data(), lasso.size()));
}
