/*
 * Exercises the state that trackers share: original bounds, scale, position, rotation and the
 * stored byte form. A small concrete tracker supplies a fixed rectangle, and the scale is derived
 * by comparing that rectangle with the original bounds. The first call that sets bounds leaves the
 * scale at 1, and later calls recompute it, so several tests depend on how often bounds were set.
 * The transform tests fix the order of turning and moving, and the archive tests compare with the
 * shared 36-byte sample in both directions.
 */
#include "Lettering/Trackers/LLBaseTracker.h"

#include "Maths/AffineTransformOps.h"
#include "TrackerBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace LetterLib;
using TrackerTest::Bytes;

namespace {

// The least concrete tracker: a settable rectangle and nothing to drag.
class RectTracker : public LLRotateTracker {
public:
    RectF rect{0, 0, 1000, 400};
    PointI GetHitPoint(LLAnchor) override { return {}; }
    LLAnchor GetTrackerControlPoint(PointI, float, bool) override { return LLAnchor(Outside); }
    RectF GetTrackerRect() override { return rect; }
    // Keeps the point so that a test can see the five-argument ScaleOperation arriving here.
    void MoveHandle(int x, int y, LLAnchor, bool, bool) override { moved = PointI{x, y}; }
    // Overriding this one overload hides the base class's other ScaleOperation overloads; the
    // using-declaration after it makes them callable again on this type.
    void ScaleOperation(float) override {}
    using LLBaseTracker::ScaleOperation;
    PointI moved;
};

std::pair<float, float> ScaleOf(LLBaseTracker& t)
{
    float sx = 0, sy = 0;
    t.GetScale(&sx, &sy);
    return {sx, sy};
}

} // namespace

TEST(TrackerBase, FirstLayoutKeepsUnitScaleAndLaterLayoutsFollowTheTrackerRect)
{
    RectTracker t;
    t.SetOriginalBounds(RectI{0, 0, 100, 100});
    EXPECT_EQ(ScaleOf(t), std::make_pair(1.0f, 1.0f));
    // As the second layout, this one does derive a scale from the 1000 by 400 rectangle: 1000 /
    // 500 = 2 across and 400 / 400 = 1 down.
    t.SetOriginalBounds(RectI{0, 0, 500, 400});
    EXPECT_EQ(ScaleOf(t), std::make_pair(2.0f, 1.0f));
    EXPECT_EQ(t.GetOriginalBounds(), (RectI{0, 0, 500, 400}));

    RectTracker e;
    e.SetScale(3, 4);
    // Empty bounds are enough to drop the earlier scale of (3, 4) and return to 1 on both axes.
    e.InitializeTrackerBounds(RectI{});
    EXPECT_EQ(ScaleOf(e), std::make_pair(1.0f, 1.0f));
}

TEST(TrackerBase, UpdateScaleNeverDividesByZero)
{
    // An axis whose bounds are zero borrows the ratio of the other: 500 by 0 gives 1000 / 500 = 2
    // for both. With no usable axis, or a tracker rectangle that is flat in either direction, both
    // scales become 1.
    struct Case {
        RectI bounds;
        RectF rect;
        float sx, sy;
    } cases[] = {
        {{0, 0, 500, 400}, {0, 0, 1000, 400}, 2, 1},
        {{0, 0, 500, 0}, {0, 0, 1000, 400}, 2, 2},
        {{0, 0, 0, 200}, {0, 0, 1000, 400}, 2, 2},
        {{0, 0, 0, 0}, {0, 0, 1000, 400}, 1, 1},
        {{0, 0, 500, 400}, {0, 0, 0, 400}, 1, 1},
        {{0, 0, 500, 400}, {0, 0, 1000, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        RectTracker t;
        t.rect = c.rect;
        // Uses up the first layout, which keeps unit scale, so that the bounds under test take the
        // path that computes one.
        t.SetOriginalBounds(RectI{0, 0, 1, 1});
        t.SetOriginalBounds(c.bounds);
        t.UpdateScale();
        EXPECT_EQ(ScaleOf(t), std::make_pair(c.sx, c.sy)) << c.bounds.right << "x" << c.bounds.bottom;
    }
}

TEST(TrackerBase, PositionOffsetAndScaleOperationsChangeTheirOwnState)
{
    RectTracker t;
    t.SetPosition(10, 20);
    t.Offset(5, -5);
    EXPECT_EQ(t.GetPosition(), (PointF{15, 15}));
    t.ScaleOperation(PointF{3, 3}, 2, 0.5f);
    EXPECT_EQ(ScaleOf(t), std::make_pair(2.0f, 0.5f));
    t.ScaleOperation(7, 8, LLAnchor(TopLeft), false, false);
    EXPECT_EQ(t.moved, (PointI{7, 8}));
    t.SetRotation(30);
    t.ResetTransform();
    EXPECT_EQ(t.GetTransform(), AffineTransform{});
}

TEST(TrackerBase, RotationUsesTheTenDigitPiAndAppliesBeforeTheTranslation)
{
    RectTracker t;
    t.SetRotation(90);
    const AffineTransform r = t.GetRotate();
    // These figures follow from pi taken as 3.141592654, which is about 4.1e-10 too large. At 90
    // degrees half of that remains, and the cosine comes out near -2.05e-10. The tolerance of
    // 1e-11 is tight enough to reject a more exact pi, which would give almost 0.
    EXPECT_NEAR(r.m0, -2.05e-10, 1e-11);
    EXPECT_NEAR(r.m3, -2.05e-10, 1e-11);
    EXPECT_EQ(r.m1, 1.0f);
    EXPECT_EQ(r.m2, -1.0f);

    t.SetPosition(100, 0);
    // Turning first takes (10, 0) to (0, 10), and the move then gives (100, 10). In the opposite
    // order the result would be (0, 110).
    const PointF p = t.GetTransform().Apply(PointF{10, 0});
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 10, 1e-4);
}

TEST(TrackerBase, CalculateRotationTurnsThePositionAboutTheCentre)
{
    RectTracker t;
    t.SetPosition(100, 0);
    const PointF centre{0, 0};
    // The angle is in radians here, while SetRotation takes degrees. A quarter turn about the
    // origin carries the position from (100, 0) to (0, 100).
    ASSERT_TRUE(t.CalculateRotation(float(std::numbers::pi / 2), &centre));
    EXPECT_NEAR(t.GetPosition().x, 0, 1e-3);
    EXPECT_NEAR(t.GetPosition().y, 100, 1e-3);
    EXPECT_NEAR(t.GetRotate().m1, 1, 1e-6);
    EXPECT_NEAR(t.GetRotate().m0, 0, 1e-6);

    const AffineTransform before = t.GetTransform();
    // A negligible angle is answered with false and must leave the transform exactly as it was.
    EXPECT_FALSE(t.CalculateRotation(1e-9f, nullptr));
    EXPECT_EQ(t.GetTransform(), before);

    // Without a centre the rotation point is used; ResetRotationPoint centres it.
    RectTracker u;
    u.rect = RectF{0, 0, 200, 100};
    u.ResetRotationPoint();
    EXPECT_EQ(u.GetRotatePoint(), (PointF{100, 50}));
    // A half turn about (100, 50) sends the starting position (0, 0) to the opposite corner, (200,
    // 100).
    ASSERT_TRUE(u.CalculateRotation(float(std::numbers::pi), nullptr));
    EXPECT_NEAR(u.GetPosition().x, 200, 1e-3);
    EXPECT_NEAR(u.GetPosition().y, 100, 1e-3);
}

TEST(TrackerBase, ScaleObjectPointsKeepsTheFixedPointInPlace)
{
    AffineTransform t;
    std::vector<PointF> points{{10, 10}, {20, 20}};
    // The points themselves are doubled about the origin, and the translation makes up for it:
    // (10, 10) becomes (20, 20), and the shift of -10 brings it back to (10, 10).
    ScaleObjectPoints(PointF{10, 10}, 2, 2, t, AffineTransform{}, points);
    EXPECT_EQ(t.m4, -10);
    EXPECT_EQ(t.m5, -10);
    EXPECT_EQ(points, (std::vector<PointF>{{20, 20}, {40, 40}}));

    // Turned by 90 degrees and placed: the fixed point still stays.
    AffineTransform moved{1, 0, 0, 1, 50, 30};
    const AffineTransform quarter{0, 1, -1, 0, 0, 0};
    const PointF fixedPoint{50, 40};
    // Works back to the object point that lands on the fixed point. The result of Inverse is used
    // without a check because a quarter turn plus a move can be inverted.
    const PointF a = QorSoftware::Maths::Inverse(QorSoftware::Maths::Concat(moved, quarter))->Apply(fixedPoint);
    std::vector<PointF> one{a};
    ScaleObjectPoints(fixedPoint, 3, 3, moved, quarter, one);
    const PointF now = QorSoftware::Maths::Concat(moved, quarter).Apply(one[0]);
    EXPECT_NEAR(now.x, 50, 1e-4);
    EXPECT_NEAR(now.y, 40, 1e-4);
}

TEST(TrackerBase, StoredBasePartIsThirtySixBytes)
{
    RectTracker t;
    t.SetOriginalBounds(RectI{0, 0, 100, 50});
    EXPECT_EQ(TrackerTest::Store(t), TrackerTest::kBasePart);

    RectTracker r;
    ASSERT_TRUE(TrackerTest::Load(r, TrackerTest::kBasePart));
    EXPECT_EQ(r.GetOriginalBounds(), (RectI{0, 0, 100, 50}));
    EXPECT_EQ(ScaleOf(r), std::make_pair(1.0f, 1.0f));
}

TEST(TrackerBase, ReadingRefusesWrongTagsVersionsAndShortBytes)
{
    // Flips the lowest bit of each byte in the two tags and the version in turn. Damage in the
    // first five bytes, the leading tag, must also leave the existing bounds unchanged.
    for (size_t i = 0; i < 12; ++i) {
        Bytes bad = TrackerTest::kBasePart;
        bad[i] ^= 0x01;
        RectTracker r;
        r.SetOriginalBounds(RectI{1, 2, 3, 4});
        EXPECT_FALSE(TrackerTest::Load(r, bad)) << "byte " << i;
        if (i < 5) {
            EXPECT_EQ(r.GetOriginalBounds(), (RectI{1, 2, 3, 4})) << "byte " << i;
        }
    }
    // Tries each length from 0 to 35 bytes, so that a cut inside any field is refused.
    for (size_t n = 0; n < TrackerTest::kBasePart.size(); ++n) {
        RectTracker r;
        EXPECT_FALSE(TrackerTest::Load(r, Bytes(TrackerTest::kBasePart.begin(), TrackerTest::kBasePart.begin() + n)))
            << "cut at " << n;
    }
}
