#include "Maths/CurveHitTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace QorSoftware::Maths;

namespace {
constexpr float kBisection = 9.5367431640625e-07f * 4;
}

TEST(ClosestApproach, EndsAndInteriorPoints)
{
    const PointF line[4] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    auto r = ClosestApproachToCubicBezier(line, PointF{1.5f, 2}, 0, 1);
    EXPECT_NEAR(r.distance, 2.0f, kBisection);
    EXPECT_NEAR(r.t, 0.5f, kBisection);

    const PointF arch[4] = {{0, 0}, {0, 50}, {50, 50}, {50, 0}};
    r = ClosestApproachToCubicBezier(arch, PointF{0, 0}, 0, 1);
    EXPECT_EQ(r.distance, 0.0f);
    EXPECT_EQ(r.t, 0.0f);
    r = ClosestApproachToCubicBezier(arch, PointF{50, 0}, 0, 1);
    EXPECT_EQ(r.distance, 0.0f);
    EXPECT_EQ(r.t, 1.0f);
    // Apex of the symmetric arch at t = 1/2, y = 37.5.
    r = ClosestApproachToCubicBezier(arch, PointF{25, 60}, 0, 1);
    EXPECT_NEAR(r.t, 0.5f, 1e-4f);
    EXPECT_NEAR(r.distance, 22.5f, 1e-3f);
}

TEST(HitTest, NearestSegmentOfAChain)
{
    const std::vector<PointF> chain{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}, {30, 20}, {30, 30}};
    auto get = [&](uint32_t i) { return chain.at(i); };
    auto hit = QorPolyCubicBezierHitTest(get, 7, PointF{28, 25});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->segment, 1u);
    EXPECT_NEAR(hit->distance, 2.0f, 1e-3f);
    // Equally near both: the earlier segment.
    hit = QorPolyCubicBezierHitTest(get, 7, PointF{40, -10});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->segment, 0u);
    // Far away still reports the nearest.
    hit = QorPolyCubicBezierHitTest(get, 7, PointF{1000, 1000});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->segment, 1u);
    EXPECT_FALSE(QorPolyCubicBezierHitTest(get, 3, PointF{0, 0}));
}

TEST(HitTest, CurveThroughItsControlPoints)
{
    const std::vector<PointF> pts{{0, 0}, {100, 0}, {100, 100}};
    auto point = [&](uint32_t i) { return pts.at(i); };
    auto corner = [](uint32_t) { return false; };
    const auto hit = QorCurveHitTest(point, corner, 3, PointF{100, 60});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->segment, 1u);
    EXPECT_NEAR(hit->distance, 0.0f, 1e-3f);
    EXPECT_FALSE(QorCurveHitTest(point, corner, 1, PointF{0, 0}));
}

namespace {

// Segments whose control box lies beyond the best distance are skipped; the answer
// stays the one of trying every segment in order.
TEST(HitTest, SkippingFarSegmentsKeepsTheAnswerOfTryingEach)
{
    using namespace QorSoftware::Maths;
    std::mt19937 random(270);
    std::uniform_real_distribution<float> coordinate(-500.0f, 500.0f);
    for (int chainIndex = 0; chainIndex < 300; ++chainIndex) {
        std::vector<PointF> chain(3 * (1 + chainIndex % 6) + 1);
        for (auto& p : chain)
            p = {coordinate(random), coordinate(random)};
        if (chainIndex % 3 == 0) // a closed ellipse-like chain, where neighbours tie at anchors
            chain.back() = chain.front();
        for (int query = 0; query < 8; ++query) {
            const PointF q = query == 0 ? chain[3] : PointF{coordinate(random), coordinate(random)};
            QorSoftware::optional<CurveHitTestResult> expected;
            for (uint32_t k = 0; 3 * k + 3 < chain.size(); ++k) {
                const auto r = ClosestApproachToCubicBezier(&chain[3 * k], q, 0.0f, 1.0f);
                if (!expected || r.distance < expected->distance)
                    expected = CurveHitTestResult{k, r.distance, r.t};
            }
            const auto got = QorPolyCubicBezierHitTest([&](uint32_t i) { return chain[i]; }, uint32_t(chain.size()), q);
            ASSERT_TRUE(got);
            EXPECT_EQ(got->segment, expected->segment);
            EXPECT_EQ(got->t, expected->t);
            EXPECT_EQ(got->distance, expected->distance);
        }
    }
}

} // namespace

// The search that evaluates a guessed bisection path at once answers bit for bit as the
// plain bisection, on random segments, degenerate ones and queries on the curve itself.
TEST(ClosestApproach, FastSearchAnswersAsThePlainBisection)
{
    std::mt19937 random(2701);
    std::uniform_real_distribution<float> coordinate(-1000.0f, 1000.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int differences = 0;
    for (int i = 0; i < 200000 && differences < 5; ++i) {
        PointF seg[4];
        for (auto& p : seg)
            p = {coordinate(random), coordinate(random)};
        switch (i % 5) {
        case 1: seg[1] = seg[0], seg[2] = seg[3]; break; // a straight line
        case 2: seg[3] = seg[0]; break;                   // a loop
        case 3:
            for (auto& p : seg) // a small one far out
                p = {p.x * 0.01f + 90000.0f, p.y * 0.01f - 40000.0f};
            break;
        default: break;
        }
        PointF q{coordinate(random), coordinate(random)};
        if (i % 7 == 0) { // a point of the curve, where the quintic's roots sit in rounding noise
            const float t = unit(random), u = 1 - t;
            q = {u * u * u * seg[0].x + 3 * u * u * t * seg[1].x + 3 * u * t * t * seg[2].x + t * t * t * seg[3].x,
                 u * u * u * seg[0].y + 3 * u * u * t * seg[1].y + 3 * u * t * t * seg[2].y + t * t * t * seg[3].y};
        }
        const auto fast = ClosestApproachToCubicBezier(seg, q, 0.0f, 1.0f);
        const auto plain = Detail::ClosestApproachToCubicBezierPlain(seg, q, 0.0f, 1.0f);
        if (std::memcmp(&fast.t, &plain.t, sizeof(float)) != 0 ||
            std::memcmp(&fast.distance, &plain.distance, sizeof(float)) != 0) {
            ++differences;
            ADD_FAILURE() << "case " << i << ": t " << fast.t << " vs " << plain.t;
        }
    }
}
