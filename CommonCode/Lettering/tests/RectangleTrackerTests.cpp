/*
 * Exercises a rectangle tracker from layout through corner drags, hit tests and scaling to its
 * stored bytes. The tests start from fresh trackers given their bounds first, since the later
 * steps work on the rectangle which that call sets up. The rectangle is kept in local coordinates,
 * and the transform adds rotation and position, so the scaling test compares mapped corners rather
 * than raw ones.
 */
#include "Lettering/Trackers/LLRectangleTracker.h"

#include "TrackerBytes.h"

#include <gtest/gtest.h>

using namespace LetterLib;
using TrackerTest::Bytes;

namespace {

LLRectangleTracker LaidOut()
{
    LLRectangleTracker t;
    t.InitializeTrackerBounds(RectI{0, 0, 1000, 400});
    return t;
}

} // namespace

TEST(RectangleTracker, LaysOutTheBoundsAndCentresTheRotationPoint)
{
    LLRectangleTracker t = LaidOut();
    EXPECT_EQ(t.GetTrackerRect(), (RectF{0, 0, 1000, 400}));
    EXPECT_EQ(t.GetRotatePoint(), (PointF{500, 200}));
    EXPECT_EQ(t.GetHitPoint(LLAnchor(RotateHandle)), PointI{});
    EXPECT_EQ(t.GetHitPoint(LLAnchor(BottomRight)), (PointI{1000, 400}));
    PointI sentinel{7, 7};
    PointI* top = &sentinel;
    size_t count = 3;
    // The sentinel shows that the call leaves the pointers and the count as they were.
    t.GetTopBtmPoints(&top, &top, &count, 1);
    EXPECT_EQ(top, &sentinel);
    EXPECT_EQ(count, 3u);
}

TEST(RectangleTracker, CornerDragsClampKeepAspectAndGrowSymmetrically)
{
    struct Case {
        const char* what;
        uint32_t anchor;
        PointI mouse;
        bool keepAspect, symmetric;
        RectF rect;
    } cases[] = {
        {"clamped", TopLeft, {990, 395}, false, false, {980, 380, 20, 20}},
        {"aspect", BottomRight, {1100, 0}, true, false, {0, 0, 1100, 440}},
        {"symmetric", TopLeft, {100, 50}, false, true, {100, 50, 800, 300}},
        {"free", BottomLeft, {-50, 500}, false, false, {-50, 0, 1050, 500}},
        {"other anchor", Inside, {5, 5}, false, false, {0, 0, 1000, 400}},
    };
    // A dragged corner leaves the opposite one in place. Top left at (990, 395) would leave 10 by
    // 5, so both sides stop at 20, measured back from (1000, 400). With the aspect kept, width
    // 1100 gives height 1100 * 400 / 1000 = 440, and the mouse's y of 0 has no effect. In the
    // symmetric case the opposite corner also moves in by 100 and 50, leaving 800 by 300.
    for (const Case& c : cases) {
        LLRectangleTracker t = LaidOut();
        t.MoveHandle(c.mouse.x, c.mouse.y, LLAnchor(c.anchor), c.keepAspect, c.symmetric);
        EXPECT_EQ(t.GetTrackerRect(), c.rect) << c.what;
    }
}

TEST(RectangleTracker, HitTestFindsCornersEdgesAndRotateHandles)
{
    LLRectangleTracker t = LaidOut();
    struct Case {
        PointI mouse;
        uint32_t anchor;
    } cases[] = {
        {{3, 3}, TopLeft}, {{1000, 205}, RotateHandle}, {{497, 197}, RotationPoint}, {{500, -10}, TopEdge},
        {{-10, 200}, LeftEdge}, {{300, 300}, Inside}, {{500, 10}, Inside}, {{2000, 10}, Outside},
    };
    // (1000, 205) is 5 away from the middle of the right side, where a rotate handle sits. The top
    // edge answers at 10 above the rectangle, while 10 below it is already Inside.
    for (const Case& c : cases)
        EXPECT_EQ(t.GetTrackerControlPoint(c.mouse, 1, true).Value(), c.anchor) << c.mouse.x << "," << c.mouse.y;
    t.SetRotateHandlesHidden(true);
    // Hiding the rotate handles must switch off the rotation point and the edge hits as well.
    for (PointI m : {PointI{1000, 205}, PointI{497, 197}, PointI{500, -10}, PointI{-10, 200}}) {
        const uint32_t a = t.GetTrackerControlPoint(m, 1, true).Value();
        EXPECT_TRUE(a == Inside || a == Outside) << m.x << "," << m.y;
    }
}

TEST(RectangleTracker, ScalingHasAMinimumAndKeepsTheRectangleInPlace)
{
    LLRectangleTracker t = LaidOut();
    // A factor of 0.04 would bring the height down to 16, and the call changes nothing. The 0.5
    // that follows is applied about the centre, so left becomes 500 - 250.
    t.ScaleOperation(0.04f);
    EXPECT_EQ(t.GetTrackerRect(), (RectF{0, 0, 1000, 400}));
    t.ScaleOperation(0.5f);
    EXPECT_EQ(t.GetTrackerRect(), (RectF{250, 100, 500, 200}));

    LLRectangleTracker s = LaidOut();
    s.SetRotation(30);
    s.SetPosition(10, 10);
    // The fixed point is passed in transformed coordinates, so the local corner is mapped before
    // the call.
    const PointF fixedPoint = s.GetTransform().Apply(PointF{0, 0});
    s.ScaleOperation(fixedPoint, 2, 2);
    EXPECT_EQ(s.GetTrackerRect().width, 2000);
    const PointF corner = s.GetTransform().Apply(PointF{s.GetTrackerRect().left, s.GetTrackerRect().top});
    EXPECT_NEAR(corner.x, fixedPoint.x, 1e-2);
    EXPECT_NEAR(corner.y, fixedPoint.y, 1e-2);
    // This must be read before ScaleOperationEnd, which shifts the rectangle so that its centre
    // lies at local x = 0; the transform has to make up for the shift, or the drawn corner would
    // jump.
    const PointF farCorner = s.GetTransform().Apply(PointF{s.GetTrackerRect().left + 2000, s.GetTrackerRect().top});
    s.ScaleOperationEnd();
    const RectF r = s.GetTrackerRect();
    EXPECT_NEAR(r.left + r.width / 2, 0, 1e-3);
    const PointF after = s.GetTransform().Apply(PointF{r.left + r.width, r.top});
    EXPECT_NEAR(after.x, farCorner.x, 1e-2);
    EXPECT_NEAR(after.y, farCorner.y, 1e-2);
}

TEST(RectangleTracker, StoredFormReadsBack)
{
    LLRectangleTracker t;
    t.InitializeTrackerBounds(RectI{0, 0, 100, 50});
    const Bytes bytes = TrackerTest::Store(t);
    // The base part comes first, then the rectangle's own block. Floats are stored low byte first:
    // 00 00 C8 42 is 0x42C80000, which is 100.
    Bytes expected = TrackerTest::kBasePart;
    const Bytes own = {'%', 'V', 'E', 'R', '%', 0x00, 0x00, // version block 0
                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // left 0, top 0
                       0x00, 0x00, 0xC8, 0x42, 0x00, 0x00, 0x48, 0x42}; // width 100, height 50
    expected.insert(expected.end(), own.begin(), own.end());
    EXPECT_EQ(bytes, expected);

    LLRectangleTracker r;
    ASSERT_TRUE(TrackerTest::Load(r, bytes));
    EXPECT_EQ(r.GetTrackerRect(), (RectF{0, 0, 100, 50}));
    EXPECT_EQ(r.GetRotatePoint(), (PointF{50, 25}));
    // Each proper prefix must be refused, from no bytes at all to a single byte missing.
    for (size_t n = 0; n < bytes.size(); ++n) {
        LLRectangleTracker cut;
        EXPECT_FALSE(TrackerTest::Load(cut, Bytes(bytes.begin(), bytes.begin() + n))) << "cut at " << n;
    }
}
