/*
 * Checks the wavy line tracker from outside: layout from a bounding box, hit testing, handle drags
 * and the stored byte form. LaidOut prepares each freshly laid-out tracker, and the tests compare
 * its control points, start point and step point with worked-out numbers. The start point is tied
 * to a pixel index along the curve, so after a control point moves or a tracker is loaded, it must
 * again match GetPointOnCurve for that index.
 */
#include "Lettering/Trackers/LLWavyLineTracker.h"

#include "TrackerBytes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace LetterLib;
using TrackerTest::Bytes;

namespace {

// Sets the style before the bounds, the order every laid-out tracker here goes through. Style 1 is
// expected to give the five-point wave, style 0 the two-point line.
LLWavyLineTracker LaidOut(uint8_t style, RectI bounds = RectI{0, 0, 1000, 400})
{
    LLWavyLineTracker t;
    t.SetWavyLineStyle(style);
    t.InitializeTrackerBounds(bounds);
    return t;
}

} // namespace

TEST(WavyLineTracker, LaysOutTheWaveAndTheLine)
{
    LLWavyLineTracker wave = LaidOut(1);
    // The wave runs past the 1000-wide box: four steps of 333.25 reach 1333. The points swing
    // 33.325 to either side of the box's middle, y = 200, beginning below it.
    const std::array<PointF, 5> expected{
        {{0, 233.325f}, {333.25f, 166.675f}, {666.5f, 233.325f}, {999.75f, 166.675f}, {1333, 233.325f}}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(wave.GetControlPoints()[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(wave.GetControlPoints()[i].y, expected[i].y, 1e-3) << i;
    }
    EXPECT_EQ(wave.GetStepSize(), 400);
    EXPECT_EQ(wave.GetStartIndex(), 60);
    EXPECT_EQ(wave.GetStartPoint(), GetPointOnCurve(wave.GetControlPoints().data(), 5, 60));
    // The step point lies 1200 to the right of the start, three times the step size of 400.
    EXPECT_EQ(wave.GetStepPoint(), (PointF{wave.GetStartPoint().x + 1200, wave.GetStartPoint().y}));

    LLWavyLineTracker line = LaidOut(0);
    // Both ends sit slightly inside the box on its rising diagonal, y = 400 - 0.4x: x = 7.9073
    // gives y = 396.837.
    EXPECT_NEAR(line.GetControlPoints()[0].x, 7.9073, 1e-3);
    EXPECT_NEAR(line.GetControlPoints()[0].y, 396.8370, 1e-3);
    EXPECT_NEAR(line.GetControlPoints()[1].x, 992.0927, 1e-3);
    EXPECT_NEAR(line.GetControlPoints()[1].y, 3.1629, 1e-3);
    EXPECT_EQ(line.GetStartIndex(), 40);
    EXPECT_EQ(line.GetSplineControlPoints(nullptr), 2);
    EXPECT_EQ(wave.GetSplineControlPoints(nullptr), 5);

    // The step size follows the box height but is 50 for a height of 30. The amplitude fits a
    // tenth of the point spacing held between 10 and 50: width 200 would give 6.665 and is
    // expected as 10, width 2000 would give 66.65 and is expected as 50.
    struct Case {
        RectI bounds;
        int32_t stepSize;
        float amplitude;
    } sizes[] = {{{0, 0, 1000, 30}, 50, 33.325f}, {{0, 0, 200, 400}, 400, 10}, {{0, 0, 2000, 400}, 400, 50}};
    for (const Case& c : sizes) {
        LLWavyLineTracker t = LaidOut(1, c.bounds);
        EXPECT_EQ(t.GetStepSize(), c.stepSize);
        const float cy = float((c.bounds.top + c.bounds.bottom) / 2);
        EXPECT_NEAR(t.GetControlPoints()[0].y - cy, c.amplitude, 1e-3);
    }
}

TEST(WavyLineTracker, HitTestHasNoRotateHandleAndLeavesTheRestToTheOwner)
{
    LLWavyLineTracker t = LaidOut(1);
    const PointF step = t.GetStepPoint();
    const PointI onStep{int32_t(step.x), int32_t(step.y)};
    // The same pixel is tested twice: the step handle may answer only once the tracker is stepped.
    EXPECT_NE(t.GetTrackerControlPoint(onStep, 1, true).Value(), StepPoint);
    t.SetStepped(true);
    EXPECT_EQ(t.GetTrackerControlPoint(onStep, 1, true).Value(), StepPoint);
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{1333, 233}, 1, true).Value(), LastControlPoint);
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{333, 166}, 1, true).Value(), ControlPoint1);
    // The first point is far below the wave. The second is on the edge from (333.25, 166.675) to
    // (666.5, 233.325), which passes y = 200.0 at x = 500.
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{500, 3000}, 1, true).Value(), NotDecided);
    // On an edge of the control polygon.
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{500, 200}, 1, false).Value(), Inside);
}

TEST(WavyLineTracker, DragsMoveTheLineTheStartAndTheStep)
{
    LLWavyLineTracker t = LaidOut(1);
    const PointF start = t.GetStartPoint();
    // Only the direction of the drag counts: ten pixels below the start gives the unit vector (0,
    // 1), and the step point still lands 1200 away.
    t.MoveHandle(int(start.x), int(start.y) + 10, LLAnchor(StepPoint), false, false);
    double dx = 0, dy = 0;
    t.GetStepVector(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 1);
    EXPECT_EQ(t.GetStepPoint(), (PointF{start.x, start.y + 1200}));
    // Onto the start point: no direction, nothing changes.
    t.MoveHandle(int(start.x), int(start.y), LLAnchor(StepPoint), false, false);
    t.GetStepVector(&dx, &dy);
    EXPECT_EQ(dy, 1);

    // Moving an end keeps index 60 and the step direction, while the start and step points are
    // found again on the changed curve.
    t.MoveHandle(-100, 300, LLAnchor(FirstControlPoint), false, false);
    EXPECT_EQ(t.GetControlPoints()[0], (PointF{-100, 300}));
    EXPECT_EQ(t.GetStartIndex(), 60);
    EXPECT_EQ(t.GetStartPoint(), GetPointOnCurve(t.GetControlPoints().data(), 5, 60));
    EXPECT_EQ(t.GetStepPoint(), (PointF{t.GetStartPoint().x, t.GetStartPoint().y + 1200}));

    LLWavyLineTracker line = LaidOut(0);
    // (500, 200) is on the line's diagonal. The handles dragged afterwards must leave that start
    // point where it is.
    line.MoveHandle(500, 200, LLAnchor(StartPoint), false, false);
    EXPECT_EQ(line.GetStartPoint(), (PointF{500, 200}));
    line.MoveHandle(200, 100, LLAnchor(ControlPoint2), false, false);
    line.MoveHandle(200, 100, LLAnchor(RotateHandle), false, false);
    EXPECT_EQ(line.GetStartPoint(), (PointF{500, 200}));

    // An index past the line's end takes its last pixel.
    const PointF two[] = {{0, 0}, {10, 0}};
    EXPECT_EQ(GetPointOnCurve(two, 2, 500), (PointF{10, 0}));
}

TEST(WavyLineTracker, StoredFormIsOneHundredTwentyFiveBytesAndRecomputesTheStart)
{
    LLWavyLineTracker t = LaidOut(1);
    t.SetStepped(true);
    // Turns the step away from its initial horizontal direction, so the round trip has a changed
    // vector to carry.
    t.MoveHandle(0, 0, LLAnchor(StepPoint), false, false);
    const Bytes bytes = TrackerTest::Store(t);
    ASSERT_EQ(bytes.size(), 125u);
    EXPECT_EQ(Bytes(bytes.begin() + 36, bytes.begin() + 49),
              (Bytes{'%', 'V', 'E', 'R', '%', 0, 0, // version block 0
                     0x01, 0x01,                     // wave, stepped
                     0x3C, 0x00, 0x00, 0x00}));      // start index 60

    LLWavyLineTracker r;
    ASSERT_TRUE(TrackerTest::Load(r, bytes));
    EXPECT_EQ(r.GetControlPoints(), t.GetControlPoints());
    EXPECT_EQ(r.GetStartPoint(), t.GetStartPoint());
    EXPECT_EQ(r.GetStepPoint(), t.GetStepPoint());
    EXPECT_TRUE(r.IsSteppedTracker());
    EXPECT_EQ(TrackerTest::Store(r), bytes);

    // A negative start index is read as the first pixel.
    Bytes negative = bytes;
    // Bytes 45 to 48 hold the start index, low byte first; four 0xFF bytes read as -1.
    negative[45] = negative[46] = negative[47] = negative[48] = 0xFF;
    ASSERT_TRUE(TrackerTest::Load(r, negative));
    EXPECT_EQ(r.GetStartIndex(), 0);
    EXPECT_EQ(r.GetStartPoint(), (PointF{0, 233}));

    // Control points far beyond any hoop are refused.
    Bytes far = bytes;
    const float huge = 1e30f;
    std::memcpy(&far[85], &huge, 4);
    LLWavyLineTracker h;
    EXPECT_FALSE(TrackerTest::Load(h, far));

    // Every shorter prefix, from 0 to 124 bytes, must be refused.
    for (size_t n = 0; n < bytes.size(); ++n) {
        LLWavyLineTracker cut;
        EXPECT_FALSE(TrackerTest::Load(cut, Bytes(bytes.begin(), bytes.begin() + n))) << "cut at " << n;
    }
}
