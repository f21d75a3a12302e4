// Bead places and angles along bead elements.
#include "Qh4/Emb/RecreationParams/BeadPlacement.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace QorSoftware;
using Qh4::RecreationParams::BeadsElement;
using Qh4::RecreationParams::CEmbBeadParam;
using StitchCreation::Beads::PerformOpForEachBead;
using StitchCreation::Beads::PlacementAndAngle;
namespace Detail = StitchCreation::Beads::Detail;

namespace {

struct Call {
    PlacementAndAngle bead;
    unsigned index, count;
};

std::vector<Call> Beads(const BeadsElement& e)
{
    std::vector<Call> calls;
    PerformOpForEachBead(e, [&](const PlacementAndAngle& p, unsigned i, unsigned n) { calls.push_back({p, i, n}); });
    return calls;
}

BeadsElement Row(std::vector<std::pair<float, float>> points, uint16_t size, uint16_t spacing, bool corners = false)
{
    BeadsElement e;
    e.ElemType = 1;
    for (auto [x, y] : points)
        e.points.push_back({{x, y}, uint8_t(corners ? 1 : 0)});
    e.Size = size;
    e.Spacing = spacing;
    return e;
}

// Every call carries its own index in order and the same final count.
void ExpectConsistentCalls(const std::vector<Call>& calls)
{
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].index, i);
        EXPECT_EQ(calls[i].count, calls.size());
    }
}

Detail::SampledPath StraightSamples(int n)
{
    Detail::SampledPath path;
    for (int i = 0; i < n; ++i)
        path.push_back({{float(i), 0}, {1, 0}});
    return path;
}

} // namespace

TEST(BeadPlacement, SingleBeadIsOneCallWithItsAngleRoundedAndReducedToACircle)
{
    struct Case {
        uint16_t rotation;
        int32_t angle;
    } cases[] = {{0, 0}, {455, 46}, {454, 45}, {3594, 359}, {3595, 0}, {3600, 0}, {7205, 1}};
    for (const auto& c : cases) {
        BeadsElement e;
        e.ElemType = 0;
        e.PtIndividual = {12.5f, -3};
        e.Size = 25;
        e.Rotation = c.rotation;
        const auto calls = Beads(e);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].index, 0u);
        EXPECT_EQ(calls[0].count, 1u);
        EXPECT_EQ(calls[0].bead.angle, c.angle) << c.rotation;
        EXPECT_EQ(calls[0].bead.size, 25);
        EXPECT_EQ(calls[0].bead.position.x, 12.5f);
        EXPECT_EQ(calls[0].bead.position.y, -3.0f);
    }
}

TEST(BeadPlacement, OtherElementTypesAndDegenerateRowsPlaceNothing)
{
    BeadsElement other = Row({{0, 0}, {100, 0}}, 20, 25);
    other.ElemType = 2;
    EXPECT_TRUE(Beads(other).empty());
    EXPECT_TRUE(Beads(Row({}, 20, 25)).empty());
    EXPECT_TRUE(Beads(Row({{5, 5}}, 20, 25)).empty()); // a chain of one control point
}

TEST(BeadPlacement, StraightRowIsTrimmedByHalfABeadAndEvenedOut)
{
    // 80 units between the trimmed ends hold four beads; the first fit (10, 35, 65, 90)
    // is widened until the gaps are equal.
    auto e = Row({{0, 0}, {100, 0}}, 20, 25, true);
    e.FollowLine = true;
    e.Rotation = 900;
    const auto calls = Beads(e);
    ASSERT_EQ(calls.size(), 4u);
    ExpectConsistentCalls(calls);
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_NEAR(calls[i].bead.position.x, 10 + 80.0 / 3 * double(i), 0.1) << i;
        EXPECT_NEAR(calls[i].bead.position.y, 0, 1e-3);
        EXPECT_EQ(calls[i].bead.angle, 90); // along +x plus the offset
        EXPECT_EQ(calls[i].bead.size, 20);
    }
}

TEST(BeadPlacement, RowTooShortForTwoBeadsKeepsTheFirstFit)
{
    const auto calls = Beads(Row({{0, 0}, {10, 0}}, 4, 50, true));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].count, 1u);
    EXPECT_NEAR(calls[0].bead.position.x, 8, 0.05); // the backward end of the trimmed row
}

TEST(BeadPlacement, EndsAreNotTrimmedWhenNoSampleIsHalfABeadAway)
{
    // Half of size 40 is 20, but the row is 6 long: both ends stay.
    const auto calls = Beads(Row({{0, 0}, {6, 0}}, 40, 4, true));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls.front().bead.position.x, 0, 1e-3);
    EXPECT_NEAR(calls.back().bead.position.x, 6, 1e-3);
}

TEST(BeadPlacement, WithoutFollowPathEveryBeadTakesTheOffsetUnreduced)
{
    std::vector<std::pair<float, float>> arc;
    for (int i = 0; i <= 8; ++i)
        arc.push_back({float(100 * std::cos(i * 0.3)), float(100 * std::sin(i * 0.3))});
    auto e = Row(arc, 10, 20);
    e.Rotation = 3600;
    auto calls = Beads(e);
    ASSERT_GT(calls.size(), 5u);
    for (const auto& c : calls)
        EXPECT_EQ(c.bead.angle, 360);
    e.FollowLine = true;
    e.Rotation = 0;
    calls = Beads(e);
    // Following the arc the angle turns by about 138 degrees from the first bead to the last.
    EXPECT_NEAR(calls.back().bead.angle - calls.front().bead.angle, 137, 8);
}

TEST(BeadPlacement, ClosedRowMergesItsCoincidingEndsIntoOneBisectingBead)
{
    std::vector<std::pair<float, float>> circle;
    for (int i = 0; i <= 12; ++i) {
        const double a = i * 2 * 3.14159265358979 / 12;
        circle.push_back({float(200 * std::cos(a)), float(200 * std::sin(a))});
    }
    circle.back() = circle.front();
    auto e = Row(circle, 30, 40);
    e.FollowLine = true;
    const auto calls = Beads(e);
    ASSERT_GT(calls.size(), 20u);
    ExpectConsistentCalls(calls); // the count is the one after the merge
    // Not trimmed: the first bead sits on the path's start, heading up the circle.
    EXPECT_NEAR(calls.front().bead.position.x, 200, 0.05);
    EXPECT_NEAR(calls.front().bead.position.y, 0, 0.05);
    EXPECT_TRUE(calls.front().bead.angle >= 88 && calls.front().bead.angle <= 92) << calls.front().bead.angle;
    // No other bead lies on top of the first.
    for (size_t i = 1; i < calls.size(); ++i)
        EXPECT_GT(std::hypot(calls[i].bead.position.x - 200, calls[i].bead.position.y), 1.0);
}

TEST(BeadPlacement, TrimCutsTheStartAtTheStraightLineDistance)
{
    auto path = StraightSamples(30);
    Detail::TrimSubDivBeginning(path, 10.5f);
    ASSERT_FALSE(path.empty());
    EXPECT_NEAR(path.front().point.x, 10.5, 0.1); // a point between vertices 10 and 11
    EXPECT_EQ(path[1].point.x, 12.0f);            // vertex 11 itself is dropped
    path = StraightSamples(30);
    Detail::TrimSubDivBeginning(path, 7.0f);
    EXPECT_EQ(path.front().point.x, 7.0f); // exactly on a vertex
    EXPECT_EQ(path.size(), 23u);
    path = StraightSamples(30);
    Detail::TrimSubDivBeginning(path, 0.005f);
    EXPECT_EQ(path.size(), 30u);
}

TEST(BeadPlacement, TryFitFillsFromBothEnds)
{
    const auto path = StraightSamples(101); // 0 ... 100
    const auto fit = Detail::TryFit(path, 30, 10);
    std::vector<float> xs;
    for (const auto& b : fit)
        xs.push_back(b.position.x);
    // Forward 0, 30; backward 100, 70; forward 60 is within 30 of 70 and goes.
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_NEAR(xs[0], 0, 1e-4);
    EXPECT_NEAR(xs[1], 30, 0.1);
    EXPECT_NEAR(xs[2], 70, 0.1);
    EXPECT_NEAR(xs[3], 100, 1e-4);
    EXPECT_TRUE(Detail::TryFit({}, 30, 10).empty());
}

TEST(BeadPlacement, DirectionsAndCircleReduction)
{
    struct Case {
        float dx, dy;
        int32_t degrees;
    } cases[] = {{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, -0.0001f, 360}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Detail::DegreesOfDirection(c.dx, c.dy), c.degrees) << c.dx << "," << c.dy;
    EXPECT_EQ(Detail::DegreesOfDirection(NAN, 1), 0);
    EXPECT_EQ(Detail::Norm360(-360), 360);
    EXPECT_EQ(Detail::Norm360(-1), 359);
    EXPECT_EQ(Detail::Norm360(720), 0);
    EXPECT_EQ(Detail::Norm360(359), 359);
}

TEST(BeadPlacement, SingleBeadConversionKeepsTheRowsCountAndPlaces)
{
    auto e = Row({{0, 0}, {300, 40}, {600, 0}}, 25, 30);
    e.FollowLine = true;
    const auto calls = Beads(e);
    CEmbBeadParam rec;
    rec.elements = {e};
    rec.ConvertToSingleBeads();
    ASSERT_EQ(rec.elements.size(), calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(rec.elements[i].PtIndividual.x, calls[i].bead.position.x);
        EXPECT_EQ(rec.elements[i].Rotation, calls[i].bead.angle * 10);
    }
}

// Records from users' files: any path, size and spacing gives beads or none, in order,
// without a crash, a hang or a huge allocation.
TEST(BeadPlacement, RandomRowsGiveConsistentCalls)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> coord(-500, 500);
    std::uniform_int_distribution<int> small(0, 6);
    for (int round = 0; round < 300; ++round) {
        BeadsElement e;
        e.ElemType = 1;
        const int n = small(rng);
        for (int i = 0; i < n; ++i) {
            const bool repeat = i > 0 && small(rng) == 0;
            const auto p = repeat ? e.points.back().first : libQh4::Qh4PointF{coord(rng), coord(rng)};
            e.points.push_back({p, uint8_t(small(rng) & 1)});
        }
        if (n >= 3 && small(rng) < 2)
            e.points.back() = e.points.front();
        e.Size = uint16_t(small(rng) * 10);
        e.Spacing = uint16_t(small(rng) * small(rng) * 5);
        e.Rotation = uint16_t(rng() % 65536);
        e.FollowLine = (rng() & 1) != 0;
        const auto calls = Beads(e);
        ExpectConsistentCalls(calls);
        for (const auto& c : calls)
            EXPECT_TRUE(std::isfinite(c.bead.position.x) && std::isfinite(c.bead.position.y));
    }
}

TEST(BeadPlacement, AbsurdlyLongOrNonFiniteRowsPlaceNothing)
{
    EXPECT_TRUE(Beads(Row({{-1e9f, 0}, {1e9f, 0}}, 20, 25)).empty());
    EXPECT_TRUE(Beads(Row({{0, 0}, {NAN, 5}}, 20, 25)).empty());
    EXPECT_TRUE(Beads(Row({{0, 0}, {INFINITY, 5}}, 20, 25)).empty());
}

// Without a spacing a row holds one bead at its start, so nothing lays a bead at
// every sample of the path.
TEST(BeadPlacement, RowWithoutSpacingIsOneBead)
{
    for (uint16_t size : {uint16_t(0), uint16_t(20)}) {
        auto row = Row({{0, 0}, {300, 0}}, size, 0, true);
        row.Rotation = 450;
        const auto calls = Beads(row);
        ASSERT_EQ(calls.size(), 1u) << size;
        ExpectConsistentCalls(calls);
        EXPECT_NEAR(calls[0].bead.position.x, float(size / 2), 1.0f);
        EXPECT_EQ(calls[0].bead.angle, 45);
    }
}
