// Expected corner and skew results come from TrackerExpected.py (single precision).
#include "VodApp/Utility/TrackerPartManager.h"

#include "TrackerTestSupport.h"

#include "Platform/AppKit/Event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace QorSoftware::VodApp::Trackers::Testing {

using QorPlatform::AppKit::kAlternateKeyMask;
using QorPlatform::AppKit::kShiftKeyMask;
using CommonTypes::PointF;

namespace {

// acos(-1) is pi, so this is pi / 2 radians, narrowed to float because it is both passed as an
// angle and compared with the angle in Ops.
const float kQuarterTurn = float(std::acos(-1.0) / 2);
// Left 10, top 20, right 110, bottom 80; centre (60, 50). Its skew handles crowd the
// rotation handle and give way.
const RectF kBox{10, 20, 100, 60};
// Left 10, top 20, right 210, bottom 120, with skew handles at (186, 120) and (210, 96).
const RectF kWide{10, 20, 200, 100};

// A tracker driven as the selection tools drive it: rebuild sets the parts up again,
// invalidate invalidates every part, and each call is logged.
struct TrackerHarness {
    TrackerPartManager m;
    // The untransformed rectangle. Drags never change it: their effect builds up in m.ops, and
    // each Setup hands the same rectangle over again.
    RectF rect;
    // Calls in the order they arrive. Tests compare the whole list, so an extra, missing or
    // reordered callback fails them.
    std::vector<std::string> log;

    // Setting up in the constructor gives the first mouse-down parts to hit.
    explicit TrackerHarness(RectF r) : rect(r) { Setup(); }
    // Also has to be called by hand after a test writes to m.ops directly, because the parts are
    // laid out from the transform as it stands at set-up.
    void Setup()
    {
        m.SetupTrackerParts({}, false, 1, [this](RectF& r) {
            r = rect;
            return true;
        });
    }
    // Logs one entry per call, however many parts there are. The callbacks made here and below
    // capture this, so they must not outlive the harness.
    TrackerPartManager::Invalidate Invalidate()
    {
        return [this] {
            log.push_back("invalidate");
            for (const TrackerPartPtr& p : m.parts)
                InvalidateTrackerPart(*p, 1, [](const RectF&) {});
        };
    }
    // The flag is logged because it tells drags apart: corner drags and scalings pass true, while
    // moves, rotations, skews and origin drags pass false. Setup then really runs, so the
    // invalidate that follows a rebuild works on the new parts.
    TrackerPartManager::Rebuild Rebuild()
    {
        return [this](bool corner) {
            log.push_back(corner ? "rebuild(1)" : "rebuild(0)");
            Setup();
        };
    }
    // Logs the enumerator's number, which is what the expected logs spell out: 3 for a corner drag
    // or doScale, 4 for a rotation, 8 for a move, 9 and 10 for the horizontal and vertical skews.
    // Renumbering T breaks those expectations.
    TrackerPartManager::Commit Commit()
    {
        return [this](T type) { log.push_back("commit(" + std::to_string(int(type)) + ")"); };
    }
    // Returns whether a part was grabbed. The flip callback only logs, so a flip leaves the
    // transform as it was in these tests.
    bool Down(PointD p)
    {
        return m.TrackerMouseDown(p, [this](bool vertical) { log.push_back(vertical ? "flip(1)" : "flip(0)"); },
                                  4);
    }
    void Drag(PointD p, uint64_t flags = 0) { m.TrackerMouseDragged(1, p, flags, Invalidate(), Rebuild(), Commit()); }
};

// The tables fill this by position, so the field order matters: {1, 1, 0, 0, 0, 0, 0} is the
// identity, with both scales first.
struct OpsValues {
    float scaleX, scaleY, angle, translateX, translateY, skewX, skewY;
};

// Translations get a wider tolerance than the other values because they run to tens or hundreds,
// where a float carries fewer decimals. The name identifies the failing case in a table.
void ExpectOps(const TrackerPartManager::Ops& o, const OpsValues& e, const std::string& name)
{
    EXPECT_NEAR(o.scaleX, e.scaleX, 1e-5) << name;
    EXPECT_NEAR(o.scaleY, e.scaleY, 1e-5) << name;
    EXPECT_NEAR(o.angle, e.angle, 1e-5) << name;
    EXPECT_NEAR(o.translateX, e.translateX, 1e-4) << name;
    EXPECT_NEAR(o.translateY, e.translateY, 1e-4) << name;
    EXPECT_NEAR(o.skewX, e.skewX, 1e-6) << name;
    EXPECT_NEAR(o.skewY, e.skewY, 1e-6) << name;
}


using Log = std::vector<std::string>;
// A step that redraws but commits nothing, as when the rotation origin is dragged.
const Log kStep0{"invalidate", "rebuild(0)", "invalidate"};
// Joins the logs of several steps into one, since the harness keeps a single log across all drags
// of a case.
Log Steps(std::initializer_list<Log> parts)
{
    Log all;
    for (const Log& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
// The log of one completed step: invalidate the parts where they were, rebuild, invalidate them
// where they are now, and only then commit.
Log Committed(const char* rebuild, int type)
{
    return {"invalidate", rebuild, "invalidate", "commit(" + std::to_string(type) + ")"};
}

} // namespace

// Worked example, "identity free": with (10, 20) fixed, the handle at (110, 80) must reach (130,
// 95). The scales are 120 / 100 = 1.2 and 75 / 60 = 1.25, and the translation that holds the
// anchor is 10 - 1.2 * 10 = -2 and 20 - 1.25 * 20 = -5. The proportional case gives both axes
// 1.225, halfway between the two.
TEST(TrackerDrags, CornerDragMathSolvesForTheHandleOnTheMouse)
{
    struct {
        std::string name;
        // The current transform, in the order the rows list it: angle, translation, then scales.
        // In the turned proportional rows both scales grow by one common factor, so 1.5 : 0.8
        // keeps its ratio.
        float angle, tx, ty, sx, sy;
        PointD fixed, handle, mouse;
        bool proportional;
        // Empty where no usable scale exists: the handle has no distance from the anchor along an
        // axis, or the mouse would squash the width to 0.
        std::optional<CornerDragResult> expected;
    } cases[] = {
        {"identity free", 0, 0, 0, 1, 1, {10, 20}, {110, 80}, {130, 95}, false,
         CornerDragResult{-2.00000048f, -5, 1.20000005f, 1.25f}},
        {"identity about the centre", 0, 0, 0, 1, 1, {60, 50}, {110, 80}, {130, 95}, false,
         CornerDragResult{-23.9999981f, -25, 1.39999998f, 1.5f}},
        {"identity proportional", 0, 0, 0, 1, 1, {10, 20}, {110, 80}, {130, 95}, true,
         CornerDragResult{-2.25000024f, -4.50000048f, 1.22500002f, 1.22500002f}},
        {"turned free", 0.5f, 3, -4, 1.5f, 0.8f, {10, 20}, {110, 80}, {150, 120}, false,
         CornerDragResult{-3.15816808f, 2.38047123f, 1.73453403f, 0.37241134f}},
        {"turned proportional", 0.5f, 3, -4, 1.5f, 0.8f, {10, 20}, {110, 80}, {150, 120}, true,
         CornerDragResult{3.46105862f, -2.21779466f, 1.37409484f, 0.732850552f}},
        {"turned back, proportional", -1.1f, -7, 2, 0.7f, 2.5f, {60, 50}, {10, 20}, {-30, 40}, true,
         CornerDragResult{-121.20018f, -14.8682823f, 1.31279361f, 4.68854856f}},
        {"no width", 0, 0, 0, 1, 1, {10, 20}, {10, 80}, {130, 95}, false, std::nullopt},
        {"no height", 0, 0, 0, 1, 1, {10, 20}, {110, 20}, {130, 95}, false, std::nullopt},
        {"mouse on the anchor's line", 0, 0, 0, 1, 1, {10, 20}, {110, 80}, {10, 95}, false, std::nullopt},
        {"far point", 0, 0, 0, 1, 1, sillyPoint, sillyPoint, {10, 95}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto r = CornerDragMath(c.angle, c.tx, c.ty, c.sx, c.sy, c.fixed, c.handle, c.mouse, c.proportional);
        // ASSERT rather than EXPECT: it leaves the test on a mismatch, so the lines below never
        // dereference an empty optional.
        ASSERT_EQ(r.has_value(), c.expected.has_value()) << c.name;
        if (!r)
            continue;
        // EXPECT_FLOAT_EQ allows only 4 units in the last place, which is why the expected values
        // carry up to nine digits.
        EXPECT_FLOAT_EQ(r->translateX, c.expected->translateX) << c.name;
        EXPECT_FLOAT_EQ(r->translateY, c.expected->translateY) << c.name;
        EXPECT_FLOAT_EQ(r->scaleX, c.expected->scaleX) << c.name;
        EXPECT_FLOAT_EQ(r->scaleY, c.expected->scaleY) << c.name;
    }
}

TEST(TrackerDrags, DragsChangeTheTransformAndReportEachStep)
{
    // A mouse-down or a drag to a point. The flags matter for drags only; the loop doesn't pass
    // them on for a mouse-down.
    struct Step {
        bool down;
        PointD point;
        uint64_t flags = 0;
    };
    struct {
        std::string name;
        RectF rect;
        std::vector<Step> steps;
        // The transform after the last step. For the horizontal skew the mouse ends 20 to the
        // right, over half the height of 50, so skewX is 0.4; holding the centre line y = 70 takes
        // a translateX of -0.4 * 70 = -28. The mouse's vertical movement plays no part.
        OpsValues ops;
        // Until the user drags it, the origin follows the transformed centre. In the first case
        // that is 1.2 * 60 - 2 = 70 and 1.25 * 50 - 5 = 57.5.
        PointF origin;
        // Once true, the origin stays where it was put. In the move case it is dropped at (80,
        // 60), and neither the second move nor the corner drag shifts it.
        bool originMoved;
        // A refused corner drag still logs its first "invalidate", so the case that passes its
        // anchor starts with two lone entries, one for each ignored drag.
        Log log;
    } cases[] = {
        {"corner about the opposite corner", kBox, {{true, {110, 80}}, {false, {130, 95}}},
         {1.2f, 1.25f, 0, -2.00000048f, -5, 0, 0}, {70, 57.5f}, false, Committed("rebuild(1)", 3)},
        {"corner with Option about the centre", kBox, {{true, {110, 80}}, {false, {130, 95}, kAlternateKeyMask}},
         {1.4f, 1.5f, 0, -24, -25, 0, 0}, {60, 50}, false, Committed("rebuild(1)", 3)},
        {"corner with Shift keeps the proportions", kBox, {{true, {110, 80}}, {false, {130, 95}, kShiftKeyMask}},
         {1.225f, 1.225f, 0, -2.25f, -4.5f, 0, 0}, {71.25f, 56.75f}, false, Committed("rebuild(1)", 3)},
        {"corner past its anchor is ignored until it comes back", kBox,
         {{true, {110, 80}}, {false, {5, 95}}, {false, {-50, 95}}, {false, {60, 80}}},
         {0.5f, 1, 0, 5, 0, 0, 0}, {35, 50}, false,
         Steps({{"invalidate", "invalidate"}, Committed("rebuild(1)", 3)})},
        {"move carries the origin until the origin is dragged", kBox,
         {{true, {40, 40}}, {false, {50, 45}},     // move by (10, 5)
          {true, {70, 55}}, {false, {80, 60}},     // the origin, now at (70, 55)
          {true, {40, 40}}, {false, {45, 40}},     // move by (5, 0)
          {true, {125, 85}}, {false, {135, 85}}},  // the moved bottom-right corner
         {1.1f, 1, 0, 14, 5, 0, 0}, {80, 60}, true,
         Steps({Committed("rebuild(0)", 8), kStep0, Committed("rebuild(0)", 8), Committed("rebuild(1)", 3)})},
        {"flip handles flip at mouse-down and drag nothing", kBox,
         {{true, {60, 15}}, {false, {60, 50}}, {true, {5, 50}}, {false, {0, 0}}},
         {1, 1, 0, 0, 0, 0, 0}, {60, 50}, false, {"flip(1)", "flip(0)"}},
        {"rotation about the origin, and back on the origin itself", kBox,
         {{true, {110, 50}}, {false, {60, 100}}, {false, {60, 50}}},
         {1, 1, 0, 0, 0, 0, 0}, {60, 50}, false, Steps({Committed("rebuild(0)", 4), Committed("rebuild(0)", 4)})},
        {"horizontal skew keeps the centre line", kWide, {{true, {186, 120}}, {false, {196, 125}}, {false, {206, 125}}},
         {1, 1, 0, -28, 0, 0.400000006f, 0}, {110, 70}, false,
         Steps({Committed("rebuild(0)", 9), Committed("rebuild(0)", 9)})},
        {"vertical skew keeps the centre line", kWide, {{true, {210, 96}}, {false, {215, 100}}},
         {1, 1, 0, 0, -4.4000001f, 0, 0.0399999991f}, {110, 70}, false, Committed("rebuild(0)", 10)},
        {"a drag that grabbed nothing", kBox, {{true, {500, 500}}, {false, {10, 10}}}, {1, 1, 0, 0, 0, 0, 0},
         {60, 50}, false, {}},
    };
    for (const auto& c : cases) {
        // A fresh harness per case, but one for all of its steps, so later steps build on the
        // transform and origin left by earlier ones.
        TrackerHarness h(c.rect);
        for (const Step& s : c.steps) {
            if (s.down)
                h.Down(s.point);
            else
                h.Drag(s.point, s.flags);
        }
        ExpectOps(h.m.ops, c.ops, c.name);
        EXPECT_NEAR(h.m.rotateOrigin.x, c.origin.x, 1e-4) << c.name;
        EXPECT_NEAR(h.m.rotateOrigin.y, c.origin.y, 1e-4) << c.name;
        EXPECT_EQ(h.m.originMoved, c.originMoved) << c.name;
        EXPECT_EQ(h.log, c.log) << c.name;
        EXPECT_TRUE(PartsAreFinite(h.m.parts)) << c.name;
    }
}

TEST(TrackerDrags, MouseDownGrabsTheFirstPartAndNotesTheCornerOffset)
{
    TrackerHarness h(kBox);
    EXPECT_TRUE(h.Down({110, 80}));
    EXPECT_EQ(h.m.activePart, T::BottomRight);
    EXPECT_EQ(h.m.lastPoint, (PointD{110, 80}));
    EXPECT_EQ(h.m.cornerOffset, (PointF{0, 0}));
    EXPECT_TRUE(h.Down({100, 70}));
    EXPECT_EQ(h.m.activePart, T::Move);
    // The offset runs from the pressed point to the bottom-right corner, (110, 80) - (100, 70),
    // and is noted for a move as well as for a corner.
    EXPECT_EQ(h.m.cornerOffset, (PointF{10, 10}));
    EXPECT_FALSE(h.Down({300, 300}));
    EXPECT_EQ(h.m.activePart, T::None);
    EXPECT_EQ(h.m.lastPoint, (PointD{100, 70})); // a miss leaves the last drag's point
}

TEST(TrackerDrags, RotationTurnsAboutTheGivenPointAndLeavesTheOrigin)
{
    TrackerHarness h(kBox);
    h.Drag({0, 0}); // nothing grabbed yet: nothing happens
    // A quarter turn takes (x, y) to (-y, x), so (100, 0) lands on (0, 100). Bringing it back
    // needs the translation (100, -100) expected below.
    h.m.doRotateWithAngle2(kQuarterTurn, 100, 0, 0, h.Invalidate(), h.Rebuild(), h.Commit());
    ExpectOps(h.m.ops, {1, 1, kQuarterTurn, 100, -100, 0, 0}, "quarter turn about (100, 0)");
    const PointD fixed = h.m.ops.Make().Apply({100, 0});
    EXPECT_NEAR(fixed.x, 100, 1e-4);
    EXPECT_NEAR(fixed.y, 0, 1e-4);
    // The origin stays at (60, 50) although the turn carries the centre to (50, -40).
    EXPECT_EQ(h.m.rotateOrigin, (PointF{60, 50}));
    EXPECT_EQ(h.log, Committed("rebuild(0)", 4));

    // A rotation drag turns about the origin the user placed.
    TrackerHarness d(kBox);
    // The press is 50 to the right of the origin and the drag ends 50 below it. With y growing
    // downwards that is a positive quarter turn.
    d.Down({110, 50});
    d.Drag({60, 100});
    ExpectOps(d.m.ops, {1, 1, kQuarterTurn, 110, -10, 0, 0}, "quarter turn dragged about (60, 50)");
}

TEST(TrackerDrags, ScalingsKeepTheTransformedCentre)
{
    TrackerHarness h(kBox);
    h.m.doScale(2, 0, h.Invalidate(), h.Rebuild(), h.Commit());
    ExpectOps(h.m.ops, {2, 2, 0, -60, -50, 0, 0}, "doScale by 2");
    EXPECT_EQ(h.log, Committed("rebuild(1)", 3));

    // On a moved and scaled tracker, about its transformed centre.
    TrackerPartManager::Ops moved;
    // This transform puts the centre (60, 50) at 1.5 * 60 + 10 = 100 and 1.5 * 50 + 5 = 80, the
    // point both scalings have to hold. Scaling by 2 multiplies the existing 1.5, giving 3.
    moved.translateX = 10, moved.translateY = 5, moved.scaleX = moved.scaleY = 1.5f;
    for (int delta = 0; delta < 2; ++delta) {
        TrackerHarness t(kBox);
        t.m.ops = moved;
        t.Setup();
        // Grabbing Move makes the two commits differ: doScaleDelta reports 8 and doScale still
        // reports 3.
        t.m.activePart = T::Move;
        if (delta)
            t.m.doScaleDelta(2, t.Invalidate(), t.Rebuild(), t.Commit());
        else
            t.m.doScale(2, 0, t.Invalidate(), t.Rebuild(), t.Commit());
        const PointD centre = t.m.ops.Make().Apply({60, 50});
        EXPECT_NEAR(centre.x, 100, 1e-4) << delta;
        EXPECT_NEAR(centre.y, 80, 1e-4) << delta;
        EXPECT_FLOAT_EQ(t.m.ops.scaleX, 3) << delta;
        EXPECT_FLOAT_EQ(t.m.ops.scaleY, 3) << delta;
        EXPECT_EQ(t.log, Committed("rebuild(1)", delta ? 8 : 3)) << delta; // doScaleDelta names the active part
    }

    // Without a bottom-right corner doScale has nothing to scale by.
    TrackerHarness line({10, 20, 0, 50});
    line.m.doScale(2, 0, line.Invalidate(), line.Rebuild(), line.Commit());
    ExpectOps(line.m.ops, {1, 1, 0, 0, 0, 0, 0}, "doScale without corners");
    EXPECT_EQ(line.log, Log{"invalidate"});
}

// A pinch could bring a factor to 0, and the next set-up divides every handle by it.
TEST(TrackerDrags, PinchingStopsAtTheSmallestScale)
{
    TrackerHarness h(kBox);
    int commits = 0;
    for (int i = 0; i < 100; ++i)
        h.m.doScaleDelta(0.5f, h.Invalidate(), h.Rebuild(), [&](T) { ++commits; });
    // Six halvings reach 1 / 64 = 0.015625. The seventh would give 1 / 128 and is refused, as are
    // the rest, and a refused pinch commits nothing.
    EXPECT_EQ(commits, 6);
    EXPECT_FLOAT_EQ(h.m.ops.scaleX, 0.015625f);
    EXPECT_FLOAT_EQ(h.m.ops.scaleY, 0.015625f);
    EXPECT_TRUE(PartsAreFinite(h.m.parts));
    const PointD centre = h.m.ops.Make().Apply({60, 50});
    EXPECT_NEAR(centre.x, 60, 1e-3);
    EXPECT_NEAR(centre.y, 50, 1e-3);
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // Compared exactly, since a rejected factor must leave the transform untouched. A NaN that
        // slipped through would fail too, as it equals nothing.
        const TrackerPartManager::Ops before = h.m.ops;
        h.m.doScaleDelta(bad, h.Invalidate(), h.Rebuild(), [&](T) { ++commits; });
        h.m.doScale(bad, 0, h.Invalidate(), h.Rebuild(), [&](T) { ++commits; });
        EXPECT_EQ(h.m.ops.scaleX, before.scaleX) << bad;
        EXPECT_EQ(h.m.ops.translateX, before.translateX) << bad;
    }
    EXPECT_EQ(commits, 6);
}

TEST(TrackerDrags, BadPointsAndDegenerateRectanglesChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct {
        RectF rect;
        T active;
        PointD point;
    } cases[] = {
        {kBox, T::BottomRight, {nan, 50}},     {kBox, T::Rotate, {50, nan}},
        {kBox, T::RotateOrigin, {inf, 0}},     {kBox, T::Move, {1e300, 0}},
        {kWide, T::SkewHorizontal, {-inf, 0}}, {kWide, T::SkewVertical, {0, nan}},
        {kBox, T::Move, {1e39, 1e39}},         // beyond single precision
        {{10, 20, 0, 50}, T::TopLeft, {40, 40}},      // no corner part: the far point fails
        {{10, 20, 0, 50}, T::SkewVertical, {40, 40}}, // no width to shear over
        {{10, 20, 50, 0}, T::SkewHorizontal, {40, 40}},
        {kBox, T::None, {40, 40}},
        {kBox, T::FlipVertical, {40, 40}},
    };
    for (const auto& c : cases) {
        TrackerHarness h(c.rect);
        // Set directly instead of through a mouse-down, so that a part can be dragged even where
        // the rectangle is too thin to have that handle.
        h.m.activePart = c.active;
        // Differs from every point in the table, so a case can't pass merely because the drag had
        // no length.
        h.m.lastPoint = {20, 30};
        const TrackerParts before = h.m.parts;
        h.Drag(c.point);
        ExpectOps(h.m.ops, {1, 1, 0, 0, 0, 0, 0}, std::to_string(int(c.active)));
        // Only rebuilds are ruled out. A lone "invalidate" is allowed, because a drag may redraw
        // before it finds that it can't go on.
        EXPECT_TRUE(std::find(h.log.begin(), h.log.end(), "rebuild(0)") == h.log.end()) << int(c.active);
        EXPECT_TRUE(std::find(h.log.begin(), h.log.end(), "rebuild(1)") == h.log.end()) << int(c.active);
        EXPECT_EQ(h.m.parts, before) << int(c.active);
        EXPECT_FALSE(h.m.originMoved) << int(c.active);
    }
    // Far but finite points still work and leave finite parts; a rotation drag on the
    // origin itself turns by a finite angle.
    for (T active : {T::Move, T::Rotate, T::BottomRight}) {
        TrackerHarness h(kBox);
        h.m.activePart = active;
        h.m.lastPoint = {110, 80};
        // 1e30 still fits a float, whose limit is about 3.4e38, so unlike 1e39 above this point is
        // not out of range.
        h.Drag({1e30, -1e30});
        h.Drag({60, 50});
        h.Drag({60, 50}); // a drag of zero length
        EXPECT_TRUE(PartsAreFinite(h.m.parts)) << int(active);
        EXPECT_TRUE(std::isfinite(h.m.ops.angle) && std::isfinite(h.m.ops.translateX)) << int(active);
    }
}

} // namespace QorSoftware::VodApp::Trackers::Testing
