/*
 * Tests LLCircleTracker, which keeps a circle as a centre and two radius points laid out from a
 * bounding box. The style is set before the layout because it decides where the points go: style 0
 * puts them above and below the centre at a third of the width, while styles 1 and 2 put the first
 * one above or below at half the width and the second on the centre. Drags, uniform scaling and
 * rotation change these points, whereas moving the tracker goes into its transform. A tracker that
 * was moved or read from bytes keeps its points when it is laid out again.
 */
#include "Lettering/Trackers/LLCircleTracker.h"

#include "TrackerBytes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace LetterLib;
using TrackerTest::Bytes;

namespace {

LLCircleTracker LaidOut(uint8_t style, RectI bounds = RectI{0, 0, 900, 300})
{
    LLCircleTracker t;
    t.SetCircleStyle(style);
    t.InitializeTrackerBounds(bounds);
    return t;
}

} // namespace

TEST(CircleTracker, LaysOutEachStyleFromTheWidth)
{
    struct Case {
        uint8_t style;
        PointF r1, r2;
    } cases[] = {
        {0, {450, -150}, {450, 450}},
        {1, {450, -300}, {450, 150}},
        {2, {450, 600}, {450, 150}},
    };
    for (const Case& c : cases) {
        LLCircleTracker t = LaidOut(c.style);
        EXPECT_EQ(t.GetCentrePoint(), (PointF{450, 150})) << int(c.style);
        EXPECT_EQ(t.GetRadiusPoint1(), c.r1) << int(c.style);
        EXPECT_EQ(t.GetRadiusPoint2(), c.r2) << int(c.style);
    }
    // RectF is given as x, y, width and height, unlike the four edges in RectI: a radius of 300
    // about (450, 150) starts at (150, -150) and spans 600 each way.
    EXPECT_EQ(LaidOut(0).GetTrackerRect(), (RectF{150, -150, 600, 600}));
    EXPECT_FALSE(LaidOut(0).IsTrackerDeprecatedForLp2());
}

TEST(CircleTracker, RadiusDragsFollowTheirRules)
{
    struct Case {
        uint8_t style;
        uint32_t anchor;
        PointI mouse;
        bool keepRadius;
        PointF r1, r2;
    } cases[] = {
        // Both radius points take the new radius.
        {0, RadiusPoint1, {450, 50}, false, {450, 50}, {450, 250}},
        // Within the minimum of the centre: ignored.
        {0, RadiusPoint1, {450, 140}, false, {450, -150}, {450, 450}},
        // The radius stays, the point turns to the mouse.
        {0, RadiusPoint1, {750, 150}, true, {750, 150}, {450, 450}},
        // The only handle of the top style moves freely.
        {1, RadiusPoint1, {300, 10}, false, {300, 10}, {450, 150}},
        // A partner on the centre has no direction and stays.
        {2, RadiusPoint1, {450, 400}, false, {450, 400}, {450, 150}},
        // Other anchors change nothing.
        {0, Inside, {0, 0}, false, {450, -150}, {450, 450}},
    };
    for (const Case& c : cases) {
        // Each row starts from a fresh layout, so an ignored drag shows up as unchanged points. In
        // the first row the mouse is 100 above the centre at y = 150, which puts the partner 100
        // below it at y = 250.
        LLCircleTracker t = LaidOut(c.style);
        t.MoveHandle(c.mouse.x, c.mouse.y, LLAnchor(c.anchor), c.keepRadius, false);
        EXPECT_NEAR(t.GetRadiusPoint1().x, c.r1.x, 1e-3) << int(c.style) << " " << c.anchor;
        EXPECT_NEAR(t.GetRadiusPoint1().y, c.r1.y, 1e-3) << int(c.style) << " " << c.anchor;
        EXPECT_NEAR(t.GetRadiusPoint2().x, c.r2.x, 1e-3) << int(c.style) << " " << c.anchor;
        EXPECT_NEAR(t.GetRadiusPoint2().y, c.r2.y, 1e-3) << int(c.style) << " " << c.anchor;
    }
}

TEST(CircleTracker, DragsGoThroughTheTrackerTransform)
{
    LLCircleTracker t = LaidOut(0);
    t.SetPosition(1000, 0);
    // The mouse position is taken back through the transform: 1450 - 1000 = 450. The stored points
    // and GetHitPoint stay in the tracker's own coordinates.
    t.MoveHandle(1450, 50, LLAnchor(RadiusPoint1), false, false);
    EXPECT_EQ(t.GetRadiusPoint1(), (PointF{450, 50}));
    EXPECT_EQ(t.GetHitPoint(LLAnchor(RadiusPoint1)), (PointI{450, 50}));
    // An anchor that is no handle of the circle gives the zero point.
    EXPECT_EQ(t.GetHitPoint(LLAnchor(TopLeft)), (PointI{}));
}

TEST(CircleTracker, HitTestFindsHandlesThenTheDisc)
{
    LLCircleTracker t = LaidOut(0, RectI{0, 0, 1350, 300}); // radius 450
    // The handles lie at (675, -300) and (675, 600). This point is 5 and 4 units off the first
    // one, so a near miss still counts as a hit.
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{680, -296}, 1, true).Value(), RadiusPoint1);
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{675, 600}, 1, true).Value(), RadiusPoint2);
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{675, 500}, 1, false).Value(), Inside);

    LLCircleTracker r = LaidOut(0);
    r.MoveHandle(450, -150, LLAnchor(RadiusPoint1), false, false); // radius 300
    EXPECT_EQ(r.GetTrackerControlPoint(PointI{450 + 299, 150}, 1, false).Value(), Inside);
    // The edge itself is outside: a distance of 299 is still in the disc, and 300, equal to the
    // radius, is not.
    EXPECT_EQ(r.GetTrackerControlPoint(PointI{450 + 300, 150}, 1, false).Value(), Outside);

    for (uint8_t style : {uint8_t(1), uint8_t(2)}) {
        LLCircleTracker s = LaidOut(style);
        // In these styles the second radius point sits on the centre and must not be offered as a
        // handle there.
        EXPECT_NE(s.GetTrackerControlPoint(PointI{450, 150}, 1, true).Value(), RadiusPoint2) << int(style);
    }
}

TEST(CircleTracker, UniformScaleKeepsWholeOffsetsAndAMinimumRadius)
{
    LLCircleTracker t = LaidOut(1, RectI{0, 0, 600, 300}); // radius 300
    // A radius of 300 * 0.01 = 3 is below the minimum, so the whole operation is dropped and the
    // reported scale stays 1.
    t.ScaleOperation(0.01f);
    EXPECT_EQ(t.GetRadiusPoint1(), (PointF{300, -150}));
    float sx = 0, sy = 0;
    t.GetScale(&sx, &sy);
    EXPECT_EQ(sx, 1);
    t.ScaleOperation(0.5f);
    // Half of 300 is 150, which puts the point at y = 150 - 150 = 0.
    EXPECT_EQ(t.GetRadiusPoint1(), (PointF{300, 0}));
    t.GetScale(&sx, &sy);
    EXPECT_EQ(sx, 0.5f);
    EXPECT_EQ(sy, 0.5f);
}

TEST(CircleTracker, MovedOrScaledCircleKeepsItsPointsThroughLayouts)
{
    LLCircleTracker t = LaidOut(0);
    t.Offset(10, 10);
    t.InitializeTrackerBounds(RectI{0, 0, 90, 30});
    // The second layout records the new bounds but leaves the points alone; the offset does not
    // show because they are in the tracker's own coordinates.
    EXPECT_EQ(t.GetRadiusPoint1(), (PointF{450, -150}));
    EXPECT_EQ(t.GetOriginalBounds(), (RectI{0, 0, 90, 30}));

    LLCircleTracker s = LaidOut(0);
    s.ScaleOperation(PointF{450, 150}, 2, 2);
    EXPECT_EQ(s.GetCentrePoint(), (PointF{900, 300}));
    // The scale doubles the stored centre, and the transform brings it back to the fixed point
    // (450, 150).
    EXPECT_EQ(s.GetTransform().Apply(s.GetCentrePoint()), (PointF{450, 150}));
    float sx = 0, sy = 0;
    s.GetScale(&sx, &sy);
    EXPECT_EQ(sx, 2);
}

TEST(CircleTracker, RotationTurnsItsOwnPoints)
{
    LLCircleTracker t = LaidOut(1, RectI{-100, -100, 100, 100}); // centre (0, 0), radius 100
    const PointF centre{0, 0};
    ASSERT_TRUE(t.CalculateRotation(float(M_PI / 2), &centre));
    EXPECT_NEAR(t.GetRadiusPoint1().x, 100, 1e-3);
    EXPECT_NEAR(t.GetRadiusPoint1().y, 0, 1e-3);
    // The turn goes into the points, from (0, -100) to (100, 0), and the rotation matrix stays the
    // identity; otherwise the circle would be turned twice.
    EXPECT_EQ(t.GetRotate(), AffineTransform{});
    EXPECT_FALSE(t.CalculateRotation(0, &centre));
}

TEST(CircleTracker, StyleChangesCarryTheRadiusPointsOver)
{
    // Without a layout the centre is (0, 0). Each style change below keeps the radius of 50 and
    // moves the point to the side that the new style uses.
    LLCircleTracker t;
    t.SetCircleStyle(1);
    t.SetRadiusPoint(0, PointF{0, -50});
    t.SetCircleStyle(0);
    EXPECT_EQ(t.GetRadiusPoint2(), (PointF{0, 50}));
    t.SetCircleStyle(2);
    EXPECT_EQ(t.GetRadiusPoint1(), (PointF{0, 50}));
    t.SetCircleStyle(1);
    EXPECT_EQ(t.GetRadiusPoint1(), (PointF{0, -50}));
    EXPECT_EQ(t.GetCircleStyle(), 1);
}

TEST(CircleTracker, StoredFormIsSixtyEightBytesAndReadsBack)
{
    LLCircleTracker t;
    t.SetCircleStyle(1);
    t.InitializeTrackerBounds(RectI{0, 0, 100, 50});
    const Bytes bytes = TrackerTest::Store(t);
    Bytes expected = TrackerTest::kBasePart;
    // The version block takes 7 bytes, the style 1 and the three points 8 each, so the own part is
    // 32 bytes long and follows a base part of 36.
    const Bytes own = {
        '%', 'V', 'E', 'R', '%', 0x00, 0x00, // version block 0
        0x01,                                 // style 1
        0x00, 0x00, 0x48, 0x42, 0x00, 0x00, 0xC8, 0xC1, // radiusPoint1 (50, -25)
        0x00, 0x00, 0x48, 0x42, 0x00, 0x00, 0xC8, 0x41, // radiusPoint2 (50, 25)
        0x00, 0x00, 0x48, 0x42, 0x00, 0x00, 0xC8, 0x41, // centrePoint (50, 25)
    };
    expected.insert(expected.end(), own.begin(), own.end());
    EXPECT_EQ(bytes.size(), 68u);
    EXPECT_EQ(bytes, expected);

    LLCircleTracker r;
    ASSERT_TRUE(TrackerTest::Load(r, bytes));
    EXPECT_EQ(TrackerTest::Store(r), bytes);
    // Loading clears this flag, so that the next layout does not replace the points just read.
    EXPECT_FALSE(r.reinitHandles);
    // A read circle keeps its points through the next layout.
    r.InitializeTrackerBounds(RectI{0, 0, 900, 300});
    EXPECT_EQ(r.GetRadiusPoint1(), (PointF{50, -25}));
}

TEST(CircleTracker, ShortOrForeignBytesAreRefused)
{
    LLCircleTracker t = LaidOut(0);
    const Bytes bytes = TrackerTest::Store(t);
    // Each proper prefix is tried, including the empty one, so a cut inside any field has to be
    // refused.
    for (size_t n = 0; n < bytes.size(); ++n) {
        LLCircleTracker r;
        EXPECT_FALSE(TrackerTest::Load(r, Bytes(bytes.begin(), bytes.begin() + n))) << "cut at " << n;
    }
    // A later version of the own part reads nothing more but is accepted.
    Bytes later = bytes;
    // Index 41 is the first version byte: 36 bytes of base part and the 5 characters of the marker
    // come before it.
    later[41] = 1;
    LLCircleTracker r;
    EXPECT_TRUE(TrackerTest::Load(r, later));
    EXPECT_EQ(r.GetRadiusPoint1(), (PointF{}));
}
