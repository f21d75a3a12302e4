/*
 * Checks how a tracker lays out its handles around a rectangle and how those parts answer hit
 * tests, invalidation and repeated setup. Setup asks a callback for the rectangle, then builds the
 * parts in a fixed order: corners, rotation handle and origin, skew, flip, and the Move outline
 * last. The expected lists and the hit-test indices rely on that order. Handle sizes are in pixels
 * and get divided by the view scale, while the rectangle stays in document units, so the expected
 * bounds can be worked out by hand.
 */
#include "VodApp/Utility/TrackerPartManager.h"

#include "TrackerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace QorSoftware::VodApp::Trackers::Testing {

namespace {

// Height of an equilateral triangle: half of its 18-unit base times tan 60.
constexpr double kFlipHeight1 = 15.5884572; // 9 * tan60
const RectF kSquare{10, 20, 200, 200};      // left 10, top 20, right 210, bottom 220

struct ExpectedPart {
    T type;
    RectF bounds;
    // For a corner, anchor is the opposite corner, centre the rectangle's middle and handle the
    // corner itself. The rotation handle is anchored at the middle too. Skew and flip parts fill
    // in handle alone; the origin and Move leave all three at their defaults.
    PointD anchor, centre, handle;
};

void ExpectParts(const TrackerParts& parts, const std::vector<ExpectedPart>& expected, const std::string& name)
{
    ASSERT_EQ(TypesOf(parts).size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        const TrackerPart& p = *parts[i];
        const ExpectedPart& e = expected[i];
        const std::string where = name + " part " + std::to_string(i);
        EXPECT_EQ(p.type, e.type) << where;
        EXPECT_NEAR(p.bounds.x, e.bounds.x, 1e-5) << where;
        EXPECT_NEAR(p.bounds.y, e.bounds.y, 1e-5) << where;
        EXPECT_NEAR(p.bounds.width, e.bounds.width, 1e-5) << where;
        EXPECT_NEAR(p.bounds.height, e.bounds.height, 1e-5) << where;
        EXPECT_EQ(p.anchor, e.anchor) << where;
        EXPECT_EQ(p.centre, e.centre) << where;
        EXPECT_EQ(p.handle, e.handle) << where;
    }
}


} // namespace

TEST(TrackerParts, GroupsAndTheFarPointAreTheFixedTables)
{
    EXPECT_EQ(skewGroup, (TrackerGroup{T::SkewHorizontal, T::SkewVertical}));
    EXPECT_EQ(flipGroup, (TrackerGroup{T::FlipVertical, T::FlipHorizontal}));
    EXPECT_EQ(scaleGroup, (TrackerGroup{T::TopLeft, T::TopRight, T::BottomLeft, T::BottomRight}));
    EXPECT_EQ(rotateGroup, (TrackerGroup{T::Rotate, T::RotateOrigin}));
    // Ten entries: 2 skew, 2 flip, 4 scale and 2 rotate types. Move and None belong to no group.
    EXPECT_EQ(trackerToGroup.size(), 10u);
    EXPECT_EQ(trackerToGroup.count(T::Move) + trackerToGroup.count(T::None), 0u);
    EXPECT_EQ(trackerToGroup.at(T::RotateOrigin), &rotateGroup);
    EXPECT_EQ(sillyPoint.x, double(std::numeric_limits<float>::max() / 4));
    EXPECT_EQ(sillyPoint.y, 0);
}

TEST(TrackerParts, ShapesAreShearedSquaresAndTriangles)
{
    // A 4-unit square around (5, 5), sheared so that its edges shift by 2 either way: x runs from
    // 5 - 2 - 2 = 1 to 9 while y keeps its 4 units. Passing false shears along y instead.
    const RectF h = SkewXY({5, 5}, 4, true).Bounds(), v = SkewXY({5, 5}, 4, false).Bounds();
    EXPECT_NEAR(h.x, 1, 1e-12);
    EXPECT_NEAR(h.width, 8, 1e-12);
    EXPECT_NEAR(h.height, 4, 1e-12);
    EXPECT_NEAR(v.y, 1, 1e-12);
    EXPECT_NEAR(v.width, 4, 1e-12);
    EXPECT_NEAR(v.height, 8, 1e-12);
    // Up from its base, as the top flip handle.
    const BezierPath up = Triangle({0, 0}, 9, 0);
    ASSERT_EQ(up.ElementCount(), 4u);
    EXPECT_EQ(up.Elements()[0].points[0], (PointD{9, 0}));
    EXPECT_EQ(up.Elements()[1].points[0], (PointD{0, -9 * tan60}));
    EXPECT_EQ(up.Elements()[2].points[0], (PointD{-9, 0}));
    EXPECT_EQ(up.Elements()[3].kind, QorPlatform::Graphics::PathElementKind::ClosePath);
    // Factors apply from left to right and an empty one is skipped: (1, 0) is scaled to (2, 0),
    // moved to (3, 0) and sheared by y += x to (3, 3).
    const AffineMatrix m = TransformHelpers::Multiply(AffineMatrix::Scaling(2, 1), AffineMatrix::Translation(1, 0),
                                                      std::nullopt, TransformHelpers::SkewY(1));
    EXPECT_EQ(m.Apply({1, 0}), (PointD{3, 3})); // scaled, moved, then sheared
    EXPECT_EQ(TransformHelpers::Inverted(m).Apply({3, 3}), (PointD{1, 0}));
}

TEST(TrackerParts, PartsAtViewScalesOneAndTwo)
{
    const PointD none{}, mid{110, 120};
    // Corner, rotation and origin handles are centred on their points: the 12-unit square at (10,
    // 20) starts at (4, 14), the 14-unit rotation handle at (210, 120) starts at (203, 113). The
    // flip triangles stand outside, with their bases on the top and left edges.
    ExpectParts(TrackerAround(kSquare, 1).parts,
                {
                    {T::TopLeft, {4, 14, 12, 12}, {210, 220}, mid, {10, 20}},
                    {T::TopRight, {204, 14, 12, 12}, {10, 220}, mid, {210, 20}},
                    {T::BottomLeft, {4, 214, 12, 12}, {210, 20}, mid, {10, 220}},
                    {T::BottomRight, {204, 214, 12, 12}, {10, 20}, mid, {210, 220}},
                    {T::Rotate, {203, 113, 14, 14}, mid, mid, {210, 120}},
                    {T::RotateOrigin, {104.5, 114.5, 11, 11}, none, none, none},
                    {T::SkewHorizontal, {174, 214, 24, 12}, none, none, {186, 220}},
                    {T::SkewVertical, {204, 184, 12, 24}, none, none, {210, 196}},
                    {T::FlipVertical, {101, 20 - kFlipHeight1, 18, kFlipHeight1}, none, none, {110, 20}},
                    {T::FlipHorizontal, {10 - kFlipHeight1, 111, kFlipHeight1, 18}, none, none, {10, 120}},
                    {T::Move, {10, 20, 200, 200}, none, none, none},
                },
                "scale 1");
    // At twice the zoom the handles take half the units, 12 becoming 6 and 14 becoming 7, while
    // the Move bounds stay. The gap between a skew handle and the corner square also stays at 6
    // units: 198 to 204 before, 201 to 207 here.
    ExpectParts(TrackerAround(kSquare, 2).parts,
                {
                    {T::TopLeft, {7, 17, 6, 6}, {210, 220}, mid, {10, 20}},
                    {T::TopRight, {207, 17, 6, 6}, {10, 220}, mid, {210, 20}},
                    {T::BottomLeft, {7, 217, 6, 6}, {210, 20}, mid, {10, 220}},
                    {T::BottomRight, {207, 217, 6, 6}, {10, 20}, mid, {210, 220}},
                    {T::Rotate, {206.5, 116.5, 7, 7}, mid, mid, {210, 120}},
                    {T::RotateOrigin, {107.25, 117.25, 5.5, 5.5}, none, none, none},
                    // 6 units and 3 pixels from the corner: the 6 is not divided by the view scale
                    {T::SkewHorizontal, {189, 217, 12, 6}, none, none, {195, 220}},
                    {T::SkewVertical, {207, 199, 6, 12}, none, none, {210, 205}},
                    {T::FlipVertical, {105.5, 20 - kFlipHeight1 / 2, 9, kFlipHeight1 / 2}, none, none, {110, 20}},
                    {T::FlipHorizontal, {10 - kFlipHeight1 / 2, 115.5, kFlipHeight1 / 2, 9}, none, none, {10, 120}},
                    {T::Move, {10, 20, 200, 200}, none, none, none},
                },
                "scale 2");
}

TEST(TrackerParts, TurnedTrackerTurnsItsHandlesWithoutScalingThem)
{
    TrackerPartManager::Ops ops;
    ops.angle = float(std::acos(-1.0) / 6);
    const TrackerPartManager m = TrackerAround(kSquare, 1, {}, ops);
    // No skew handles on a turned tracker.
    EXPECT_EQ(TypesOf(m.parts), (std::vector<T>{T::TopLeft, T::TopRight, T::BottomLeft, T::BottomRight, T::Rotate,
                                                T::RotateOrigin, T::FlipVertical, T::FlipHorizontal, T::Move}));
    // The top-left corner shows the turn: x = 10 cos 30 - 20 sin 30 = -1.34 and y = 10 sin 30 + 20
    // cos 30 = 22.32. A turned square of 12 needs bounds of 12 (cos 30 + sin 30) = 16.39, while
    // the round rotation handle keeps its 14.
    struct {
        T type;
        PointD centre; // the handle turned by 30 degrees about (0, 0)
        double side;
    } turned[] = {
        {T::TopLeft, {-1.339746, 22.320508}, 16.392305},    {T::TopRight, {171.865335, 122.320508}, 16.392305},
        {T::BottomLeft, {-101.339746, 195.525589}, 16.392305}, {T::BottomRight, {71.865335, 295.525589}, 16.392305},
        {T::Rotate, {121.865335, 208.923048}, 14},
    };
    for (const auto& t : turned) {
        const RectF& b = PartOf(m, t.type)->bounds;
        EXPECT_NEAR(b.x + b.width / 2, t.centre.x, 1e-4) << int(t.type);
        EXPECT_NEAR(b.y + b.height / 2, t.centre.y, 1e-4) << int(t.type);
        EXPECT_NEAR(b.width, t.side, 1e-2) << int(t.type);
        EXPECT_NEAR(b.height, t.side, 1e-2) << int(t.type);
    }
    const RectF& move = PartOf(m, T::Move)->bounds;
    EXPECT_NEAR(move.x, -101.339746, 1e-4);
    EXPECT_NEAR(move.y, 22.320508, 1e-4);
    EXPECT_NEAR(move.width, 273.205081, 1e-4);
    EXPECT_NEAR(move.height, 273.205081, 1e-4);
    // The origin is already in document coordinates: the rectangle's centre, untouched.
    EXPECT_NEAR(PartOf(m, T::RotateOrigin)->bounds.x, 104.5, 1e-9);
}

TEST(TrackerParts, LineSelectionGetsOnlyAGrownMovePart)
{
    // A rectangle without width or height gets no handles, only its outline grown on each side by
    // ceil(10 / scale) units, which gives a thin line an area to hit. Scale 2 adds 5: x = 10 - 5
    // and a width of 0 + 2 * 5.
    struct {
        RectF rect;
        float scale;
        RectF move;
    } cases[] = {
        {{10, 20, 0, 50}, 2, {5, 15, 10, 60}},     // 5 units at scale 2
        {{10, 20, 50, 0}, 1, {0, 10, 70, 20}},     // 10 units at scale 1
        {{10, 20, 0, 0}, 100, {9, 19, 2, 2}},      // never below 1 unit
        {{10, 20, 0, 50}, 3, {6, 16, 8, 58}},      // ceil(10 / 3) = 4
    };
    for (const auto& c : cases) {
        const TrackerPartManager m = TrackerAround(c.rect, c.scale);
        ASSERT_EQ(TypesOf(m.parts), std::vector<T>{T::Move});
        const RectF& b = m.parts[0]->bounds;
        EXPECT_NEAR(b.x, c.move.x, 1e-9);
        EXPECT_NEAR(b.y, c.move.y, 1e-9);
        EXPECT_NEAR(b.width, c.move.width, 1e-9);
        EXPECT_NEAR(b.height, c.move.height, 1e-9);
    }
}

TEST(TrackerParts, SkewHandlesOnlyOnUnturnedTrackersWiderAndHigherThanOne)
{
    auto skews = [](const TrackerParts& parts) {
        int n = 0;
        for (const TrackerPartPtr& p : parts)
            n += skewGroup.count(p->type) ? 1 : 0;
        return n;
    };
    // Two tiny angles on either side of the limit: 0.0009 still counts as unturned, 0.002 does
    // not.
    TrackerPartManager::Ops slightly, barely;
    slightly.angle = 0.002f;
    barely.angle = 0.0009f;
    // Fine handles, so that nothing crowds.
    EXPECT_EQ(skews(TrackerAround({0, 0, 2, 2}, 1000).parts), 2);
    EXPECT_EQ(skews(TrackerAround({0, 0, 1, 2}, 1000).parts), 0);
    EXPECT_EQ(skews(TrackerAround({0, 0, 2, 1}, 1000).parts), 0);
    EXPECT_EQ(skews(TrackerAround(kSquare, 1, {}, barely).parts), 2);
    EXPECT_EQ(skews(TrackerAround(kSquare, 1, {}, slightly).parts), 0);
    // As the digitizer's selection tool asks.
    EXPECT_EQ(TypesOf(TrackerAround(kSquare, 1, {T::SkewHorizontal, T::SkewVertical}).parts),
              (std::vector<T>{T::TopLeft, T::TopRight, T::BottomLeft, T::BottomRight, T::Rotate, T::RotateOrigin,
                              T::FlipVertical, T::FlipHorizontal, T::Move}));
}

TEST(TrackerParts, SkewedTrackerKeepsMoveAndItsSkewHandleUnsheared)
{
    struct {
        float skewX, skewY;
        T kept;
    } cases[] = {{0.5f, 0, T::SkewHorizontal}, {0, -0.25f, T::SkewVertical}, {0, 0.0005f, T::Move}};
    for (const auto& c : cases) {
        TrackerPartManager::Ops ops;
        ops.skewX = c.skewX, ops.skewY = c.skewY;
        const TrackerPartManager m = TrackerAround(kSquare, 1, {}, ops);
        // A skewed tracker keeps only the handle for its own axis, with Move after it. A skew of
        // 0.0005 is too small to keep that handle yet still drops the others, which leaves Move
        // alone, and it must not be listed twice.
        std::vector<T> expected{c.kept};
        if (c.kept != T::Move)
            expected.push_back(T::Move);
        EXPECT_EQ(TypesOf(m.parts), expected) << c.skewX << " " << c.skewY;
        if (c.kept == T::SkewHorizontal) {
            // The handle keeps its own shape; the outline is sheared by x += 0.5 y.
            EXPECT_NEAR(m.parts[0]->bounds.width, 24, 1e-9);
            EXPECT_NEAR(m.parts[0]->bounds.height, 12, 1e-9);
            // The handle's centre follows the sheared bottom edge to 186 + 110 = 296, and the
            // shear over a height of 200 widens the outline by 100.
            EXPECT_NEAR(m.parts[0]->bounds.x + 12, 186 + 0.5 * 220, 1e-9);
            EXPECT_NEAR(m.parts[1]->bounds.x, 10 + 0.5 * 20, 1e-9);
            EXPECT_NEAR(m.parts[1]->bounds.width, 200 + 0.5 * 200, 1e-9);
        }
    }
}

TEST(TrackerParts, CrowdedGroupsGiveWayButNotTheDraggedOne)
{
    const std::vector<T> corners{T::TopLeft, T::TopRight, T::BottomLeft, T::BottomRight};
    auto with = [&](std::initializer_list<T> extra) {
        std::vector<T> v = corners;
        v.insert(v.end(), extra);
        v.push_back(T::Move);
        return v;
    };
    // Overlapping handles cost a whole group its place, but the active part's group stays. The
    // limits follow from the handle sizes for a side s. The vertical skew handle starts at s - 24
    // - 12 and the rotation handle ends at s / 2 + 7, so they overlap while s < 86. The left flip
    // handle starts at s / 2 - 9 and the corner ends at 6, hence s < 30; the rotation handle
    // starts at s / 2 - 7, hence s < 26.
    struct {
        double side;
        T active;
        std::vector<T> types;
    } cases[] = {
        {100, T::None, kAllHandles},
        // The vertical skew handle meets the rotation handle below 86 units.
        {80, T::None, with({T::Rotate, T::RotateOrigin, T::FlipVertical, T::FlipHorizontal})},
        // A kept skew group still crowds out the rotation handle it meets.
        {80, T::SkewHorizontal, with({T::SkewHorizontal, T::SkewVertical, T::FlipVertical, T::FlipHorizontal})},
        // The left flip handle meets the top-left corner below 30 units.
        {28, T::None, with({T::Rotate, T::RotateOrigin})},
        // The rotation handle meets the right corners below 26 units.
        {20, T::None, with({})},
        {20, T::FlipHorizontal, {T::FlipVertical, T::FlipHorizontal, T::Move}},
        // A kept group crowds out the corners it meets.
        {20, T::Rotate, {T::Rotate, T::RotateOrigin, T::Move}},
        // The corners meet each other below 12 units.
        {10, T::None, {T::Move}},
        {10, T::BottomRight, with({})},
    };
    for (const auto& c : cases) {
        TrackerPartManager m;
        // Has to be set before setup, which reads it to decide which group stays. TrackerAround
        // has no parameter for it, so setup is called directly.
        m.activePart = c.active;
        m.SetupTrackerParts({}, false, 1, [&](RectF& r) {
            r = {0, 0, c.side, c.side};
            return true;
        });
        EXPECT_EQ(TypesOf(m.parts), c.types) << c.side << " units, active " << int(c.active);
    }
}

TEST(TrackerParts, HitTestGrowsPartsByTheLineWidthAndTheFirstPartWins)
{
    const TrackerPartManager m = TrackerAround(kSquare, 1);
    // The tolerance is a full line width, so half of it, 2 units, is added on each side. The
    // corner's right edge at 10 + 6 = 16 thus reaches 18, the origin's radius of 5.5 reaches 7.5,
    // and the outline starts to respond at x = 8.
    const double tolerance = 4; // 4 / viewScale at scale 1
    struct {
        PointD point;
        // Position in the parts list, -1 for no hit: 0 to 3 corners, 4 rotation, 5 origin, 6 and 7
        // skew, 8 and 9 flip, 10 Move. Move covers the whole inside and comes last, so a handle
        // lying over it wins.
        int index;
    } cases[] = {
        {{10, 20}, 0},       // the top-left corner lies over the outline
        {{17.9, 20}, 0},     // within 2 pixels of its 12-pixel square
        {{18.1, 20}, 10},    // beside it: the outline
        {{8.1, 60}, 10},     // 2 pixels out of the outline
        {{7.9, 60}, -1},
        {{117.4, 120}, 5},   // the origin's circle of 11 pixels, grown to 15
        {{117.6, 120}, 10},  // inside the outline, past the origin
        {{210, 120}, 4},     // the rotation handle
        {{186, 220}, 6},     // the skew handle over the bottom edge
        {{std::numeric_limits<double>::quiet_NaN(), 20}, -1},
        {{1e30, -1e30}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m.HitTest(c.point, tolerance), c.index) << c.point.x << ", " << c.point.y;
    // At scale 2 the corner is 6 units wide and grows by 4 / 2.
    const TrackerPartManager fine = TrackerAround(kSquare, 2);
    EXPECT_TRUE(HitTest(*fine.parts[0], {13.9, 20}, 2.0));
    EXPECT_FALSE(HitTest(*fine.parts[0], {14.1, 20}, 2.0));
}

TEST(TrackerParts, InvalidationGrowsTheAreasByTwoPixels)
{
    const TrackerPartManager m = TrackerAround(kSquare, 2);
    std::vector<RectF> rects;
    auto collect = [&](const RectF& r) { rects.push_back(r); };
    InvalidateTrackerPart(*PartOf(m, T::TopLeft), 2, collect);
    InvalidateTrackerPart(*PartOf(m, T::RotateOrigin), 2, collect);
    ASSERT_EQ(rects.size(), 3u);
    // Two pixels at scale 2 are 1 unit on each side: the corner goes from 7 to 6 and from 6 wide
    // to 8, the origin from 107.25 to 106.25 and from 5.5 wide to 7.5.
    const RectF expected[] = {
        {6, 16, 8, 8},                 // the corner's 6-unit square and 1 unit around it
        {106.25, 116.25, 7.5, 7.5},    // the origin's circle
        {106.25, 116.25, 7.5, 7.5},    // its cross, 5.5 units long
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(rects[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(rects[i].y, expected[i].y, 1e-9) << i;
        EXPECT_NEAR(rects[i].width, expected[i].width, 1e-9) << i;
        EXPECT_NEAR(rects[i].height, expected[i].height, 1e-9) << i;
    }
}

TEST(TrackerParts, ResetAndSetupKeepTheStateThePartsDescribe)
{
    TrackerPartManager m = TrackerAround(kSquare, 1);
    EXPECT_FALSE(m.needsSetup);
    EXPECT_EQ(m.viewScale, 1);
    EXPECT_EQ(m.rotateOrigin, (QorSoftware::CommonTypes::PointF{110, 120}));
    // Copies the pointers, not the parts, so the comparisons below also fail when equal parts have
    // been built anew.
    const TrackerParts before = m.parts;

    // Declined: nothing changes.
    m.needsSetup = true;
    EXPECT_FALSE(m.SetupTrackerParts({}, false, 4, [](RectF&) { return false; }));
    EXPECT_TRUE(m.needsSetup);
    EXPECT_EQ(m.viewScale, 1);
    EXPECT_EQ(m.parts, before);

    // A rectangle of negative size keeps the old parts.
    EXPECT_TRUE(m.SetupTrackerParts({}, false, 1, [](RectF& r) {
        r = {10, 20, -5, 30};
        return true;
    }));
    // Unlike a declined setup, this one returns true and clears needsSetup.
    EXPECT_EQ(m.parts, before);
    EXPECT_FALSE(m.needsSetup);

    m.activePart = T::Move;
    m.originMoved = true;
    m.ops.scaleX = 3;
    m.lastPoint = {1, 2};
    // Reset drops the drag state and the pending scaling along with the parts, and sets the view
    // scale to -1, which no usable view can have.
    m.reset();
    EXPECT_TRUE(m.parts.empty());
    EXPECT_TRUE(m.needsSetup);
    EXPECT_EQ(m.activePart, T::None);
    EXPECT_EQ(m.viewScale, -1);
    EXPECT_FALSE(m.originMoved);
    EXPECT_EQ(m.lastPoint, (PointD{}));
    EXPECT_EQ(m.rect.width, 0);
    EXPECT_EQ(m.ops.scaleX, 1);
    EXPECT_EQ(m.ops.scaleY, 1);
    EXPECT_EQ(m.ops.angle, 0);
}

// A window without a size reports a zoom of 0, a broken one NaN: every handle size
// would divide by it.
TEST(TrackerParts, UnusableViewScaleKeepsTheParts)
{
    TrackerPartManager m = TrackerAround(kSquare, 1);
    const TrackerParts before = m.parts;
    // Setup still returns true, since the callback accepted, but neither the parts nor the stored
    // scale change. Infinity is refused as well, although dividing by it would give a finite size
    // of 0.
    for (float scale : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_TRUE(m.SetupTrackerParts({}, false, scale, [](RectF&) { return true; })) << scale;
        EXPECT_EQ(m.parts, before) << scale;
        EXPECT_EQ(m.viewScale, 1) << scale;
    }
    // A fresh tracker in such a view stays empty until the view has a zoom.
    TrackerPartManager fresh = TrackerAround(kSquare, 0);
    EXPECT_TRUE(fresh.parts.empty());
    EXPECT_FALSE(fresh.needsSetup);
    // This callback leaves its argument alone, so the 11 parts come from the rectangle passed in,
    // which setup kept from the first call although a scale of 0 built nothing.
    fresh.SetupTrackerParts({}, false, 1, [](RectF&) { return true; });
    EXPECT_EQ(fresh.parts.size(), 11u);
}

TEST(TrackerParts, DegenerateRectanglesAndExclusionsBuildFiniteParts)
{
    const double big = double(1 << 30);
    struct {
        RectF rect;
        std::vector<T> exclude;
        // 11 is the full set, 1 is Move alone as for a line, and 0 is what NaN and infinite sizes
        // get. In the last row Move and TopLeft go, 11 - 2 = 9; the repeats and None remove
        // nothing more.
        size_t count;
    } cases[] = {
        {{0, 0, 0, 0}, {}, 1},
        {{-big, -big, 2 * big, 2 * big}, {}, 11},
        {{-big, -big, 2 * big, 0}, {}, 1},
        {{1e30, -1e30, 1e30, 1e30}, {}, 1},  // saturated to the integer range: zero height there
        {{0, 0, std::numeric_limits<double>::quiet_NaN(), 10}, {}, 0},
        {{0, 0, 100, std::numeric_limits<double>::infinity()}, {}, 0},
        {kSquare, kAllHandles, 0},
        {kSquare, {T::Move, T::Move, T::None, T::TopLeft, T::TopLeft}, 9},
    };
    for (const auto& c : cases) {
        const TrackerPartManager m = TrackerAround(c.rect, 1, c.exclude);
        EXPECT_EQ(m.parts.size(), c.count) << c.rect.x << " " << c.rect.width;
        EXPECT_TRUE(PartsAreFinite(m.parts));
    }
}

TEST(TrackerParts, CornerBoundsAreTheCornerHandlesCentres)
{
    const TrackerCornerBounds b = TrackerAround(kSquare, 1).GetBoundsOfTrackerCorners();
    EXPECT_TRUE(b.found);
    // The bounds join the corner points themselves, so minX is 10 and not 4, the edge of the
    // handle's square.
    EXPECT_EQ(b.minX, 10);
    EXPECT_EQ(b.minY, 20);
    EXPECT_EQ(b.maxX, 210);
    EXPECT_EQ(b.maxY, 220);
    // Without corner handles the minimum stays far positive and the maximum far negative. That box
    // is inside out, so callers have to look at found before using it.
    const float far = std::numeric_limits<float>::max() / 4;
    const TrackerCornerBounds none =
        TrackerAround(kSquare, 1, {T::TopLeft, T::TopRight, T::BottomLeft, T::BottomRight}).GetBoundsOfTrackerCorners();
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.minX, far);
    EXPECT_EQ(none.minY, far);
    EXPECT_EQ(none.maxX, -far);
    EXPECT_EQ(none.maxY, -far);
}

} // namespace QorSoftware::VodApp::Trackers::Testing
