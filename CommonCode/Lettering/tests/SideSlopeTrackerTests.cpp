/*
 * Exercises a tracker whose shape is four corners, kept in the order top left, top right, bottom
 * left, bottom right. Style 1 lays out a parallelogram and style 0 a trapezoid, and the style must
 * be set before the bounds, as LaidOut does. A corner drag of the parallelogram takes two calls:
 * GetHitPoint records the side being held, then MoveHandle uses it. Dragged corners belong to the
 * stored form and must survive a reload.
 */
#include "Lettering/Trackers/LLSideSlopeTracker.h"

#include "TrackerBytes.h"

#include <gtest/gtest.h>

using namespace LetterLib;
using TrackerTest::Bytes;

namespace {

LLSideSlopeTracker LaidOut(int32_t style)
{
    LLSideSlopeTracker t;
    t.SetSlopeStyle(style);
    t.InitializeTrackerBounds(RectI{0, 0, 1000, 400});
    return t;
}

// The comparison allows 1e-3 because the slanted corners come from float arithmetic.
void ExpectQuad(const LLSideSlopeTracker& t, const std::array<PointF, 4>& expected, const char* what)
{
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(t.GetQuad()[i].x, expected[i].x, 1e-3) << what << " corner " << i;
        EXPECT_NEAR(t.GetQuad()[i].y, expected[i].y, 1e-3) << what << " corner " << i;
    }
}

} // namespace

TEST(SideSlopeTracker, LaysOutTheParallelogramAndTheTrapezoid)
{
    LLSideSlopeTracker p = LaidOut(1);
    ExpectQuad(p, {{{115.51038f, 0}, {1115.5104f, 0}, {-115.51038f, 400}, {884.4896f, 400}}}, "style 1");
    // The bounding rectangle covers the slant on both sides: 1000 + 2 * 115.51038 = 1231.0208. The
    // x scale is that width over the original 1000, while the height is unchanged and scales by 1.
    const RectF r = p.GetTrackerRect();
    EXPECT_NEAR(r.left, -115.51038, 1e-3);
    EXPECT_NEAR(r.width, 1231.0208, 1e-3);
    EXPECT_EQ(r.height, 400);
    float sx = 0, sy = 0;
    p.GetScale(&sx, &sy);
    EXPECT_NEAR(sx, 1.2310, 1e-4);
    EXPECT_EQ(sy, 1);
    PointI quad[4];
    p.GetPointQuad(quad);
    // Corners are rounded to the nearest integer, on the negative side too: -115.51 becomes -116.
    EXPECT_EQ(quad[0], (PointI{116, 0}));
    EXPECT_EQ(quad[2], (PointI{-116, 400}));

    // The top is drawn in by an eighth of the width on either side, and the bottom is pushed out
    // by a quarter.
    ExpectQuad(LaidOut(0), {{{125, 0}, {875, 0}, {-250, 400}, {1250, 400}}}, "style 0");
}

TEST(SideSlopeTracker, CornerDragsKeepTheSlantOrTheSymmetry)
{
    struct Case {
        const char* what;
        int32_t style;
        uint32_t anchor;
        PointI mouse;
        bool withPartner;
        std::array<PointF, 4> quad;
    } cases[] = {
        {"slant kept", 1, TopLeft, {200, 100}, false, {{{200, 100}, {1057.4896f, 100}, {27, 400}, {884.4896f, 400}}}},
        {"side moved", 1, TopLeft, {200, 100}, true, {{{200, 100}, {1200, 100}, {-115.51038f, 400}, {884.4896f, 400}}}},
        {"symmetric", 0, TopLeft, {100, 50}, false, {{{100, 50}, {900, 50}, {-250, 400}, {1250, 400}}}},
        {"too low", 0, TopLeft, {100, 381}, false, {{{125, 0}, {875, 0}, {-250, 400}, {1250, 400}}}},
        {"bottom", 0, BottomRight, {1300, 500}, false, {{{125, 0}, {875, 0}, {-300, 500}, {1300, 500}}}},
        {"no corner", 0, Inside, {0, 0}, false, {{{125, 0}, {875, 0}, {-250, 400}, {1250, 400}}}},
    };
    // For "slant kept" the height left is 400 - 100 = 300 and the slant over it comes to a whole
    // 173, so bottom left is 200 - 173 = 27 and top right is 884.4896 + 173. With the partner, the
    // top side moves as one and keeps its length of 1000. The trapezoid mirrors about x = 500, so
    // 100 pairs with 900 and 1300 with -300. At y = 381 only 19 of height would remain, and the
    // drag is ignored rather than clamped.
    for (const Case& c : cases) {
        LLSideSlopeTracker t = LaidOut(c.style);
        // Called for its effect, not its result: it records the side that the parallelogram drag
        // depends on.
        t.GetHitPoint(LLAnchor(c.anchor));
        t.MoveHandle(c.mouse.x, c.mouse.y, LLAnchor(c.anchor), c.withPartner, false);
        ExpectQuad(t, c.quad, c.what);
    }
}

TEST(SideSlopeTracker, ParallelogramDragWithoutARecordedSideChangesNothing)
{
    LLSideSlopeTracker t = LaidOut(1);
    const auto before = t.GetQuad();
    // Asking for the rotate handle yields the zero point and records no side, so the drag that
    // follows has nothing to work from.
    EXPECT_EQ(t.GetHitPoint(LLAnchor(RotateHandle)), PointI{});
    t.MoveHandle(200, 100, LLAnchor(TopLeft), false, false);
    EXPECT_EQ(t.GetQuad(), before);
}

TEST(SideSlopeTracker, HitTestAndScaling)
{
    LLSideSlopeTracker t = LaidOut(0);
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{127, 2}, 1, true).Value(), TopLeft);
    // The right side runs from (875, 0) to (1250, 400), so its middle is at x = 1062.5, where the
    // rotate handle is found.
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{1062, 200}, 1, true).Value(), RotateHandle);
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{500, 200}, 1, true).Value(), RotationPoint);
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{500, 100}, 1, true).Value(), Inside);
    // The point lies within the bounding rectangle, but at y = 10 the left side is at about x =
    // 115.6, so the test must follow the slanted sides.
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{0, 10}, 1, true).Value(), Outside);

    const auto before = t.GetQuad();
    t.ScaleOperation(0.1f);
    EXPECT_EQ(t.GetQuad(), before);
    t.ScaleOperation(0.5f);
    // Scaling is about the centre (500, 200): 500 - 375 / 2 = 312.5 and 200 - 100 = 100.
    EXPECT_EQ(t.GetQuad()[0], (PointF{312.5f, 100}));

    LLSideSlopeTracker f = LaidOut(1);
    f.SetRotation(20);
    const PointF fixedPoint = f.GetTransform().Apply(f.GetQuad()[3]);
    f.ScaleOperation(fixedPoint, 2, 2);
    const PointF still = f.GetTransform().Apply(f.GetQuad()[3]);
    EXPECT_NEAR(still.x, fixedPoint.x, 1e-2);
    EXPECT_NEAR(still.y, fixedPoint.y, 1e-2);
}

TEST(SideSlopeTracker, StoredFormReadsBackAndKeepsDraggedCorners)
{
    LLSideSlopeTracker t = LaidOut(1);
    t.GetHitPoint(LLAnchor(TopLeft));
    t.MoveHandle(200, 100, LLAnchor(TopLeft), false, false);
    const Bytes bytes = TrackerTest::Store(t);
    // 36 bytes of base part, 7 of version block, 1 for the style and 32 for four corners of two
    // floats each.
    ASSERT_EQ(bytes.size(), 36u + 7u + 1u + 32u);
    EXPECT_EQ(Bytes(bytes.begin() + 36, bytes.begin() + 44), (Bytes{'%', 'V', 'E', 'R', '%', 0, 0, 1}));

    LLSideSlopeTracker r;
    ASSERT_TRUE(TrackerTest::Load(r, bytes));
    // Laying out new bounds after a load must not rebuild the loaded corners.
    r.InitializeTrackerBounds(RectI{0, 0, 50, 50});
    EXPECT_EQ(r.GetQuad(), t.GetQuad());
    EXPECT_EQ(TrackerTest::Store(r).size(), bytes.size());

    for (size_t n = 0; n < bytes.size(); ++n) {
        LLSideSlopeTracker cut;
        EXPECT_FALSE(TrackerTest::Load(cut, Bytes(bytes.begin(), bytes.begin() + n))) << "cut at " << n;
    }
}
