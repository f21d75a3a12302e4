/*
 * Checks how handle drags and scaling reshape an envelope made of a top and a bottom line. Each
 * test starts from a tracker laid out in a 1000 by 400 box, edits it and compares the resulting
 * points with worked-out positions. The points live in the tracker's own space and its transform
 * maps them into the design, so an edit may change both and still leave the visible shape where it
 * was.
 */
#include "Lettering/Trackers/LLBridgeTracker.h"

#include <gtest/gtest.h>

using namespace LetterLib;

namespace {

// The style goes in first so that the bounds call lays out that style's points; a later style
// change could keep or mirror the points already there.
LLBridgeTracker LaidOut(uint8_t style)
{
    LLBridgeTracker t;
    t.SetBridgeStyle(style);
    t.InitializeTrackerBounds(RectI{0, 0, 1000, 400});
    return t;
}

} // namespace

TEST(BridgeTrackerEditing, DragsKeepTheLinesApartAndTheStylesCharacter)
{
    struct Case {
        uint8_t style;
        uint32_t anchor;
        PointI mouse;
        // In style 1 the flag picks the partner's direction: dragging the top middle from -100
        // down to 0 sends the bottom middle from 500 to 600 with it, or to 400 without it.
        bool f;
        size_t index;
        bool top;
        PointF expected;
    } cases[] = {
        {6, TopCentre, {500, -200}, false, 1, true, {500, -200}},
        // Style 6's top may not bow downwards: the correction lifts it to the corners.
        {6, TopCentre, {500, 50}, false, 1, true, {500, 0}},
        {6, TopCentre, {500, 350}, false, 1, true, {500, 0}},
        {6, TopLeft, {-100, -50}, false, 0, true, {-100, -50}},
        {6, TopLeft, {-100, -50}, false, 2, true, {1000, -50}},
        {6, TopLeft, {-100, -50}, false, 1, true, {450, -100}},
        {6, TopLeft, {-100, -50}, false, 1, false, {450, 300}},
        // Both middles of style 1 move apart symmetrically, or together with the flag.
        {1, TopCentre, {500, 0}, false, 1, false, {500, 400}},
        {1, TopCentre, {500, 0}, true, 1, false, {500, 600}},
        {9, TopRight, {1100, -200}, false, 1, true, {1100, -200}},
        {9, TopRight, {1100, -200}, false, 1, false, {1100, 600}},
        // Too close to its partner: unchanged.
        {8, WaveTop2, {400, 490}, false, 2, true, {400, 100}},
        {8, WaveBottom1, {200, 450}, false, 1, false, {200, 450}},
        // Pinching the four-point curve moves the partner the other way.
        {11, CurveTop1, {333, 150}, false, 1, false, {1000.0f / 3, 250}},
        {11, CurveTop1, {333, 150}, true, 2, true, {2000.0f / 3, 150}},
        {8, TopCentre, {400, 0}, false, 2, true, {400, 100}},
    };
    for (const Case& c : cases) {
        LLBridgeTracker t = LaidOut(c.style);
        // A corner drag in style 6 also levels the opposite corner and recentres both middles:
        // corners at x -100 and 1000 give 450, while the middles keep their heights. An anchor the
        // style lacks, such as TopCentre in style 8, must change nothing.
        t.MoveHandle(c.mouse.x, c.mouse.y, LLAnchor(c.anchor), c.f, false);
        const PointF got = c.top ? t.GetTopPoints()[c.index] : t.GetBottomPoints()[c.index];
        EXPECT_NEAR(got.x, c.expected.x, 1e-3) << int(c.style) << " anchor " << c.anchor;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3) << int(c.style) << " anchor " << c.anchor;
    }
}

TEST(BridgeTrackerEditing, CornerDragOfTheWaveRespacesItsInnerPoints)
{
    LLBridgeTracker t = LaidOut(8);
    t.SetPosition(100, 0);
    // The position of 100 is added because the mouse is not in local coordinates. Local x 1500
    // leaves five gaps of 300, so point 1 lands at 300 and point 4 at 1200.
    t.MoveHandle(100 + 1500, -10, LLAnchor(WaveTop5), false, false);
    EXPECT_EQ(t.GetTopPoints()[5], (PointF{1500, -10}));
    EXPECT_EQ(t.GetBottomPoints()[5].x, 1500);
    EXPECT_EQ(t.GetTopPoints()[1].x, 300);
    EXPECT_EQ(t.GetBottomPoints()[4].x, 1200);
}

TEST(BridgeTrackerEditing, UniformScaleHasAMinimumSize)
{
    LLBridgeTracker arch = LaidOut(0);
    const auto before = arch.GetTopPoints();
    // The box would become 120 by 48, and the scaling is dropped as a whole, not clamped.
    arch.ScaleOperation(0.12f);
    EXPECT_EQ(arch.GetTopPoints(), before);

    LLBridgeTracker bulge = LaidOut(6);
    // The bulge makes this rect 500 high, so the same factor gives 60 and is accepted.
    bulge.ScaleOperation(0.12f);
    const RectF r = bulge.GetTrackerRect();
    EXPECT_NEAR(r.width, 120, 1e-3);
    EXPECT_NEAR(r.height, 60, 1e-3);
}

TEST(BridgeTrackerEditing, ScalingDragsKeepTheEnvelopeInPlace)
{
    LLBridgeTracker t = LaidOut(11);
    t.SetRotation(30);
    t.SetPosition(40, 70);
    std::vector<PointF> design;
    for (const PointF& p : t.GetTopPoints())
        design.push_back(t.GetTransform().Apply(p));
    // This recentres the eight used points around the origin, and the transform must absorb the
    // shift so that their mapped positions hold.
    t.ScaleOperationEnd();
    PointF sum{};
    for (size_t i = 0; i < 4; ++i) {
        sum.x += t.GetTopPoints()[i].x + t.GetBottomPoints()[i].x;
        sum.y += t.GetTopPoints()[i].y + t.GetBottomPoints()[i].y;
    }
    EXPECT_NEAR(sum.x, 0, 1e-2);
    EXPECT_NEAR(sum.y, 0, 1e-2);
    for (size_t i = 0; i < 4; ++i) {
        const PointF now = t.GetTransform().Apply(t.GetTopPoints()[i]);
        EXPECT_NEAR(now.x, design[i].x, 1e-2);
        EXPECT_NEAR(now.y, design[i].y, 1e-2);
    }

    // Scaling about a design point keeps that point where it is.
    const PointF fixedPoint = t.GetTransform().Apply(t.GetTopPoints()[0]);
    float sx0 = 0, sy0 = 0;
    t.GetScale(&sx0, &sy0);
    t.ScaleOperation(fixedPoint, 2, 3);
    const PointF still = t.GetTransform().Apply(t.GetTopPoints()[0]);
    EXPECT_NEAR(still.x, fixedPoint.x, 1e-2);
    EXPECT_NEAR(still.y, fixedPoint.y, 1e-2);
    float sx = 0, sy = 0;
    t.GetScale(&sx, &sy);
    EXPECT_EQ(sx, sx0 * 2);
    EXPECT_EQ(sy, sy0 * 3);
}
