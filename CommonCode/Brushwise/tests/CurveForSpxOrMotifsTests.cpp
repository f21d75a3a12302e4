/*
 * Checks how one curve is taken out of a drawing as integer points with a corner flag for each
 * point. The extraction looks for a selected path first and for an unselected one after that,
 * applies the transforms, may turn the line left to right, and may add a corner point that brings
 * a low end back to the start's height. Its result is either an error or points and flags of equal
 * length. The last tests build such results by hand and check the rotated form, the form closed by
 * a corner, and the stitches Breakup makes from them.
 */
#include "Brushwise/Application/NodeOrDocument.h"

#include "Brushwise/Draw/PathBase.h"
#include "DrawTreeBuilder.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
using CommonTypes::PointF;
using CommonTypes::PointI;
using SpxError = EQorCurveForSpxOrMotifsError;
using Points = std::vector<PointI>;
using Flags = std::vector<std::int32_t>;

namespace {

constexpr auto kSelectedElseFirst = EQorCurveForSpxOrMotifsStrategy::SelectedElseFirst;

// Starts from a bare node with no document. The defaults turn the line left to right and allow an
// end height of up to 10.
QorCurveForSpxOrMotifsResult Extract(const CNode& root, bool leftToRight = true, int maxEndHeight = 10)
{
    return ExtractQorCurveForSpxOrMotifs({&root, nullptr}, kSelectedElseFirst, leftToRight, maxEndHeight);
}

// The count comes from points alone, so corners needs at least as many entries.
std::shared_ptr<CQorCurvePath> CurvePath(const std::vector<PointF>& points, const std::vector<int>& corners)
{
    auto path = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    path->AddCurve(points.data(), corners.data(), points.size());
    return path;
}

} // namespace

TEST(CurveForSpxOrMotifs, SearchesSelectedPathsFirstThenAnyPath)
{
    struct Case {
        const char* what;
        const char* tree;
        // An empty optional means the extraction is expected to succeed.
        optional<SpxError> error;
        Points points;
    };
    // The first line ends at (20, 5). That is within the limit of 10 from its start at y = 0, so
    // (20, 0) is added as a fourth point. In the last row the selected path has no curve, and the
    // search stops there with an error although a usable unselected line follows.
    const Case cases[] = {
        {"an unselected line is found by the second search", "{ G { } c(0,0 10,0 20,5) c(50,50 60,50) }", nullopt,
         {{0, 0}, {10, 0}, {20, 5}, {20, 0}}},
        {"the selected line wins over an earlier one", "{ c(0,0 10,0) G { c*(50,50 60,50) } }", nullopt,
         {{50, 50}, {60, 50}}},
        {"a cardinal path is taken as it is", "{ C(0,0 10,0) }", nullopt, {{0, 0}, {10, 0}}},
        {"a triple path is converted", "{ B(0,0 0,0 0,0 30,0 30,0 30,0) }", nullopt, {{0, 0}, {30, 0}}},
        {"an empty drawing", "{ }", SpxError::NoPath, {}},
        {"groups only", "{ G { G { } } }", SpxError::NoPath, {}},
        {"a selected path without curves", "{ c* c(0,0 10,0) }", SpxError::NotSingleCurve, {}},
    };
    for (const Case& c : cases) {
        const auto root = TestSupport::BuildTree(c.tree);
        const auto result = Extract(*root);
        EXPECT_EQ(result.error, c.error) << c.what;
        EXPECT_EQ(result.points, c.points) << c.what;
        // Holds for the error rows too, where both lists are empty.
        EXPECT_EQ(result.cornerFlags.size(), result.points.size()) << c.what;
    }
}

TEST(CurveForSpxOrMotifs, ASelectedPathOfTwoCurvesIsNotSingleAndNoOtherPathIsTaken)
{
    auto root = TestSupport::BuildTree("{ c*(0,0 10,0) c(0,30 40,30) }");
    auto& twoCurves = static_cast<CQorCurvePath&>(*root->Children()[0]);
    const PointF more[] = {{0, 10}, {10, 10}};
    const int corners[] = {1, 1};
    // The text form gave the selected path one curve; this adds the second one that makes it
    // ambiguous. The usable unselected path in the same drawing must not be taken in its place.
    twoCurves.AddCurve(more, corners, 2);
    const auto result = Extract(*root);
    EXPECT_EQ(result.error, SpxError::NotSingleCurve);
    EXPECT_TRUE(result.points.empty());
    EXPECT_TRUE(result.cornerFlags.empty());
}

TEST(CurveForSpxOrMotifs, NoStartNodeAnotherStrategyOrAnUnboundedLineGiveNoPath)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto root = TestSupport::BuildTree("{ c(0,0 10,0) }");
    EXPECT_EQ(ExtractQorCurveForSpxOrMotifs({}, kSelectedElseFirst, true, 10).error, SpxError::NoPath);
    // The cast makes a strategy value other than the one these tests use; it answers NoPath
    // although the drawing has a usable line.
    EXPECT_EQ(ExtractQorCurveForSpxOrMotifs({root.get(), nullptr}, EQorCurveForSpxOrMotifsStrategy(1), true, 10).error,
              SpxError::NoPath);
    // None of these can be turned into an integer coordinate. Each is tried as a scale in a
    // group's transform and then as a coordinate of the path itself, so both ways of reaching the
    // final points are covered.
    for (const float far : {1e30f, -1e30f, nan}) {
        auto scaled = TestSupport::BuildTree("{ G { c(0,0 10,0 10,10) } }");
        Maths::CMatrix3x3 m;
        m.m[0][0] = far;
        scaled->Children()[0]->SetTransform(m);
        const auto fromScale = Extract(*scaled);
        EXPECT_EQ(fromScale.error, SpxError::NoPath) << far;
        EXPECT_TRUE(fromScale.points.empty()) << far;
        auto root2 = std::make_unique<CRoot>();
        root2->ChildAdd(CurvePath({{0, 0}, {far, 5}}, {1, 1}));
        EXPECT_EQ(Extract(*root2).error, SpxError::NoPath) << far;
    }
}

TEST(CurveForSpxOrMotifs, PointsGoThroughTheCtmAndTheDocumentsRoot)
{
    auto root = TestSupport::BuildTree("{ G { c(0,0 10,0.5 20,-0.5) } }");
    root->Children()[0]->SetTransform(Maths::CMatrix3x3::Translation(100, 50));
    Maths::CMatrix3x3 twice;
    twice.m[0][0] = 2;
    twice.m[1][1] = 2;
    // The inner scale applies before the outer translation: (10, 0.5) becomes (20, 1) and then
    // (120, 51), and (20, -0.5) becomes (140, 49). That end lies 1 away from the start's height of
    // 50, so the corner (140, 50) follows.
    root->Children()[0]->Children()[0]->SetTransform(twice);
    const Points expected = {{100, 50}, {120, 51}, {140, 49}, {140, 50}};
    EXPECT_EQ(Extract(*root).points, expected);
    const auto document = MakeDocument();
    // The tree moves into the document here, so the extraction from the bare root has to come
    // before this line.
    document->RootNode().Set(std::move(root));
    const auto fromDocument = ExtractQorCurveForSpxOrMotifs({nullptr, document.get()}, kSelectedElseFirst, true, 10);
    EXPECT_FALSE(fromDocument.error);
    EXPECT_EQ(fromDocument.points, expected);
    // The drawing keeps its own transforms.
    EXPECT_EQ(document->RootNode().GetAsNode()->Children()[0]->Children()[0]->GetTransform().m[0][0], 2.0f);
}

TEST(CurveForSpxOrMotifs, RightToLeftIsReversedWithItsFlags)
{
    auto root = std::make_unique<CRoot>();
    // The start lies at x = 30 and the end at x = 0, so the line runs right to left. The one
    // flagged point is the start, which shows after the turn whether the flags moved with their
    // points.
    root->ChildAdd(CurvePath({{30, 0}, {20, 5}, {10, 5}, {0, 0}}, {1, 0, 0, 0}));
    const auto turned = Extract(*root);
    EXPECT_EQ(turned.points, (Points{{0, 0}, {10, 5}, {20, 5}, {30, 0}}));
    EXPECT_EQ(turned.cornerFlags, (Flags{0, 0, 0, 1}));
    // With leftToRight off the same path keeps its order.
    const auto kept = Extract(*root, false);
    EXPECT_EQ(kept.points, (Points{{30, 0}, {20, 5}, {10, 5}, {0, 0}}));
    EXPECT_EQ(kept.cornerFlags, (Flags{1, 0, 0, 0}));
}

TEST(CurveForSpxOrMotifs, EndHeightsWithinTheLimitGetACorner)
{
    struct Case {
        float endY;
        Points points;
        Flags flags;
    };
    // The path starts at y = 0. An end at 7 or -7 is within the limit of 10, so (40, 0) is added
    // and both the old end and the new point are flagged. An end at 0 is already level and one at
    // 11 is too high, so those two lines stay as they are.
    const Case cases[] = {
        {7, {{0, 0}, {20, 3}, {40, 7}, {40, 0}}, {1, 0, 1, 1}},
        {-7, {{0, 0}, {20, 3}, {40, -7}, {40, 0}}, {1, 0, 1, 1}},
        {0, {{0, 0}, {20, 3}, {40, 0}}, {1, 0, 0}},
        {11, {{0, 0}, {20, 3}, {40, 11}}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        auto root = std::make_unique<CRoot>();
        root->ChildAdd(CurvePath({{0, 0}, {20, 3}, {40, c.endY}}, {1, 0, 0}));
        const auto result = Extract(*root);
        EXPECT_FALSE(result.error) << c.endY;
        EXPECT_EQ(result.points, c.points) << c.endY;
        EXPECT_EQ(result.cornerFlags, c.flags) << c.endY;
    }
}

TEST(CurveForSpxOrMotifs, RotationAndTheAddedCorner)
{
    QorCurveForSpxOrMotifsResult tilted;
    // The points lie 25 and 50 away from the start along one straight line, so turning the end
    // down to the start's height gives (25, 0) and (50, 0).
    tilted.points = {{0, 0}, {15, 20}, {30, 40}};
    tilted.cornerFlags = {1, 0, 0};
    EXPECT_EQ(tilted.RotatedCurvePointsIfNeeded(), (Points{{0, 0}, {25, 0}, {50, 0}}));
    const auto closed = tilted.StitchAddedCurveCornerPointsIfNeeded();
    ASSERT_TRUE(closed);
    // The corner takes its x from the last point and its y from the first, and the old end becomes
    // a corner as well.
    EXPECT_EQ(closed->first, (Points{{0, 0}, {15, 20}, {30, 40}, {30, 0}}));
    EXPECT_EQ(closed->second, (Flags{1, 0, 1, 1}));

    QorCurveForSpxOrMotifsResult level;
    // Start and end share y = 5, so there is nothing to rotate. A closing corner is still
    // returned, and it falls on the end point (20, 5).
    level.points = {{0, 5}, {10, 0}, {20, 5}};
    level.cornerFlags = {1, 0, 1};
    EXPECT_FALSE(level.RotatedCurvePointsIfNeeded());
    ASSERT_TRUE(level.StitchAddedCurveCornerPointsIfNeeded());
    EXPECT_EQ(level.StitchAddedCurveCornerPointsIfNeeded()->first.back(), (PointI{20, 5}));

    QorCurveForSpxOrMotifsResult single;
    single.points = {{3, 3}};
    single.cornerFlags = {1};
    EXPECT_FALSE(single.RotatedCurvePointsIfNeeded());
    EXPECT_FALSE(single.StitchAddedCurveCornerPointsIfNeeded());
    // One point gives no line to stitch, yet plain is present and empty rather than absent.
    const auto stitches = Breakup(single, 30);
    ASSERT_TRUE(stitches.plain);
    EXPECT_TRUE(stitches.plain->empty());
}

TEST(CurveForSpxOrMotifs, BreakupStitchesTheLevelLinePlainAndATiltedOneBothWays)
{
    QorCurveForSpxOrMotifsResult level;
    level.points = {{0, 0}, {100, 0}};
    level.cornerFlags = {1, 1};
    const auto plain = Breakup(level, 30);
    EXPECT_FALSE(plain.rotated);
    EXPECT_FALSE(plain.cornerAdded);
    ASSERT_TRUE(plain.plain);
    // Stitches fall every 30 units, and the remaining 10 still get a last stitch at the end of the
    // line.
    EXPECT_EQ(*plain.plain, (Points{{0, 0}, {30, 0}, {60, 0}, {90, 0}, {100, 0}}));

    QorCurveForSpxOrMotifsResult tilted;
    // The line is 100 long because 60 and 80 are the sides of a right triangle. Rotated it
    // therefore ends at (100, 0), and closed by a corner it ends at (60, 0).
    tilted.points = {{0, 0}, {60, 80}};
    tilted.cornerFlags = {1, 1};
    // Besides a normal step this tries zero and 2^31, which is one more than a signed 32-bit value
    // can hold.
    for (const std::uint32_t step : {30u, 0u, 2147483648u}) {
        const auto both = Breakup(tilted, step);
        EXPECT_FALSE(both.plain) << step;
        ASSERT_TRUE(both.rotated && both.cornerAdded) << step;
        ASSERT_GE(both.rotated->size(), 2u) << step;
        EXPECT_EQ(both.rotated->front(), (PointI{0, 0})) << step;
        EXPECT_EQ(both.rotated->back(), (PointI{100, 0})) << step;
        for (const PointI p : *both.rotated)
            EXPECT_EQ(p.y, 0) << step;
        ASSERT_GE(both.cornerAdded->size(), 2u) << step;
        EXPECT_EQ(both.cornerAdded->back(), (PointI{60, 0})) << step;
        // The closed line is 100 + 80 = 180 long. The bound also holds for a step of zero, so that
        // step does not yield a flood of points.
        EXPECT_LE(both.cornerAdded->size(), 12u) << step;
    }
}
