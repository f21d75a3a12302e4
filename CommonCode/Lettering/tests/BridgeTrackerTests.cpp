/*
 * Checks the envelope tracker from layout through style changes, outlines and hit tests to its
 * stored form. Most tests lay out a style in a 1000 by 400 box and compare against coordinates
 * worked out from it. Helpers copy the tracker's raw outline arrays into vectors, while the
 * storage tests edit or cut the serialized bytes and load them again. The numeric byte offsets
 * used there depend on the stored layout, so a format change has to be carried into them.
 */
#include "Lettering/Trackers/LLBridgeTracker.h"

#include "TrackerBytes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace LetterLib;
using TrackerTest::Bytes;

namespace {

constexpr RectI kBounds{0, 0, 1000, 400};

LLBridgeTracker LaidOut(uint8_t style, RectI bounds = kBounds)
{
    LLBridgeTracker t;
    t.SetBridgeStyle(style);
    t.InitializeTrackerBounds(bounds);
    return t;
}

// Cuts a line down to the points its style uses; n may not exceed 6, the size of the array.
std::vector<PointF> Used(const std::array<PointF, 6>& line, size_t n) { return {line.begin(), line.begin() + n}; }

struct Lines {
    std::vector<PointI> top, bottom;
    size_t count = 0;
};

// Copies both outlines into vectors before giving the raw arrays back, so a test can leave early
// on a failed assertion without leaking them. A refused outline comes back as empty vectors with
// the reported count kept beside them.
Lines Outlines(LLBridgeTracker& t, double divisor = 1)
{
    PointI* top = nullptr;
    PointI* bottom = nullptr;
    size_t count = 0;
    t.GetTopBtmPoints(&top, &bottom, &count, divisor);
    Lines lines;
    lines.count = count;
    if (top) {
        lines.top.assign(top, top + count);
        lines.bottom.assign(bottom, bottom + count);
    }
    // The arrays are released through the tracker that handed them out, and this also runs when
    // the pointers are null.
    t.Free(top);
    t.Free(bottom);
    return lines;
}

} // namespace

TEST(BridgeTracker, LaysOutTheStylesPoints)
{
    struct Case {
        uint8_t style;
        std::vector<PointF> top, bottom;
    } cases[] = {
        {6, {{0, 0}, {500, -100}, {1000, 0}}, {{0, 400}, {500, 300}, {1000, 400}}},
        {0, {{0, 0}, {500, 100}, {1000, 0}}, {{0, 400}, {500, 300}, {1000, 400}}},
        {2, {{0, 0}, {500, 0}, {1000, 0}}, {{0, 400}, {500, 500}, {1000, 400}}},
        {9, {{0, 100}, {1000, -100}}, {{0, 300}, {1000, 500}}},
        {10, {{0, -100}, {1000, 100}}, {{0, 500}, {1000, 300}}},
        {8,
         {{0, 0}, {200, -100}, {400, 100}, {600, -100}, {800, 100}, {1000, 0}},
         {{0, 400}, {200, 300}, {400, 500}, {600, 300}, {800, 500}, {1000, 400}}},
        {11, {{0, 0}, {1000.0f / 3, 100}, {2000.0f / 3, -100}, {1000, 0}},
         {{0, 400}, {1000.0f / 3, 300}, {2000.0f / 3, 500}, {1000, 400}}},
    };
    // The points are spread evenly in x, so six points lie 200 apart and four lie a third of 1000
    // apart. Their heights are either on the box edge or 100 away from it, a quarter of the 400
    // height.
    for (const Case& c : cases) {
        LLBridgeTracker t = LaidOut(c.style);
        EXPECT_EQ(Used(t.GetTopPoints(), c.top.size()), c.top) << int(c.style);
        EXPECT_EQ(Used(t.GetBottomPoints(), c.bottom.size()), c.bottom) << int(c.style);
        // Unused points stay at the origin.
        for (size_t i = c.top.size(); i < LLBridgeTracker::kMaxLinePoints; ++i)
            EXPECT_EQ(t.GetTopPoints()[i], PointF{}) << int(c.style);
    }
    // The rect takes in the bulge: from -100 at the top middle to 400 at the bottom corners is a
    // height of 500.
    EXPECT_EQ(LaidOut(6).GetTrackerRect(), (RectF{0, -100, 1000, 500}));
    EXPECT_TRUE(LaidOut(6).IsTrackerDeprecatedForLp2());
}

TEST(BridgeTracker, StyleChangesKeepOrMirrorOrRelayTheirPoints)
{
    LLBridgeTracker slant = LaidOut(9);
    // Going from 9 to 10 flips the slant: the top ends at 100 and -100 swap signs, and the bottom
    // ends at 300 and 500 swap heights.
    slant.SetBridgeStyle(10);
    EXPECT_EQ(Used(slant.GetTopPoints(), 2), (std::vector<PointF>{{0, -100}, {1000, 100}}));
    EXPECT_EQ(Used(slant.GetBottomPoints(), 2), (std::vector<PointF>{{0, 500}, {1000, 300}}));
    EXPECT_FALSE(slant.reinitHandles);

    LLBridgeTracker arch = LaidOut(0);
    // Styles 0 and 1 share their points, so the middle stays at 100 although a fresh layout of
    // style 1 would put it at -100.
    arch.SetBridgeStyle(1);
    EXPECT_EQ(arch.GetTopPoints()[1], (PointF{500, 100}));
    EXPECT_EQ(arch.GetBridgeStyle(), 1);

    // Dragged points are given back by a relayout of the same style 3.
    LLBridgeTracker same = LaidOut(3);
    QorSoftware::MemoryWriteArchiverT<QorSoftware::CBaseArchiver> w;
    same.Serialize(w);
    Bytes bytes = w.GetBytes();
    const float moved = 123;
    // The points start at byte 44 and take 8 bytes each, x before y, which puts this value at byte
    // 56.
    std::memcpy(&bytes[44 + 8 * 1 + 4], &moved, 4); // top point 1 y
    ASSERT_TRUE(TrackerTest::Load(same, bytes));
    EXPECT_EQ(same.GetTopPoints()[1].y, 123);
    // A read tracker has no style set yet: its first style lays out again.
    same.SetBridgeStyle(3);
    EXPECT_EQ(same.GetTopPoints()[1].y, 0);
    // Now the style is known, and asking for the same one again must leave reinitHandles set.
    same.SetBridgeStyle(3);
    EXPECT_TRUE(same.reinitHandles);
}

TEST(BridgeTracker, OutlinesRunLeftToRightForEachLineKind)
{
    LLBridgeTracker straightTop = LaidOut(2);
    const Lines lines = Outlines(straightTop);
    // One point per pixel with both ends included gives 1001 points for a width of 1000.
    ASSERT_EQ(lines.count, 1001u);
    for (size_t i = 0; i < lines.count; ++i) {
        EXPECT_EQ(lines.top[i], (PointI{int32_t(i), 0}));
        if (i > 0) {
            ASSERT_GT(lines.bottom[i].x, lines.bottom[i - 1].x);
        }
    }
    EXPECT_EQ(lines.bottom.front(), (PointI{0, 400}));
    EXPECT_EQ(lines.bottom[500].y, 500);

    LLBridgeTracker halved = LaidOut(9);
    // The divisor shrinks both axes: the width of 1000 becomes 500, hence 501 points, and the ends
    // at 100 and -100 become 50 and -50.
    const Lines half = Outlines(halved, 2);
    EXPECT_EQ(half.count, 501u);
    EXPECT_EQ(half.top.front(), (PointI{0, 50}));
    EXPECT_EQ(half.top.back(), (PointI{500, -50}));

    // Two lines bend at the middle point.
    LLBridgeTracker bent = LaidOut(1);
    const Lines two = Outlines(bent);
    EXPECT_EQ(two.top[500], (PointI{500, -100}));
    // Halfway along the first segment, from (0, 0) to (500, -100), the height is -50.
    EXPECT_EQ(two.top[250], (PointI{250, -50}));

    // A curve whose right end lies left of its left end keeps one pixel.
    LLBridgeTracker reversed = LaidOut(0, RectI{1000, 0, 0, 400});
    EXPECT_EQ(Outlines(reversed).count, 1u);
}

TEST(BridgeTracker, StoredUnknownStyleGivesNullOutlinesAndNoHit)
{
    LLBridgeTracker t = LaidOut(6);
    Bytes bytes = TrackerTest::Store(t);
    // The final 96 bytes are two lines of six points at 8 bytes each, so the style is the last
    // byte before them, at index 43.
    ASSERT_EQ(bytes.size(), 36u + 7u + 1u + 96u);
    bytes[43] = 12;
    LLBridgeTracker r;
    ASSERT_TRUE(TrackerTest::Load(r, bytes));
    // The outputs start as non-null pointers and a count of 7, which proves that the call resets
    // them itself.
    PointI sentinel;
    PointI* top = &sentinel;
    PointI* bottom = &sentinel;
    size_t count = 7;
    r.GetTopBtmPoints(&top, &bottom, &count, 1);
    EXPECT_EQ(top, nullptr);
    EXPECT_EQ(bottom, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(r.GetTrackerControlPoint(PointI{500, 200}, 1, true).Value(), Outside);
    std::vector<PointI> outline{{1, 1}};
    std::vector<int> kinds{1};
    PointI handle{5, 5};
    // The outline must be emptied, but the handle keeps its old value because there is no shape to
    // place it on.
    r.GetTrackerPoints(outline, kinds, handle);
    EXPECT_TRUE(outline.empty());
    EXPECT_EQ(handle, (PointI{5, 5}));
}

// A tiny divisor spreads the points over the whole int range, where a line's pixel count
// no longer fits an int: such outlines are refused before anything is allocated.
TEST(BridgeTracker, OutlinesSpreadBeyondTheLimitAreRefused)
{
    // The last two cases straddle the limit. A divisor of 1000 / kMaxEnvelopeSpan stretches the
    // 1000 wide line to exactly the limit, which is allowed and gives one point more than the
    // span; 999 in its place overshoots and is refused.
    const struct {
        uint8_t style;
        double divisor;
        bool refused;
    } cases[] = {{2, 1e-30, true}, {1, 1e-30, true}, {0, 1e-30, true}, {9, 1e-30, true},
                 {2, 1000.0 / double(kMaxEnvelopeSpan), false},
                 {2, 999.0 / double(kMaxEnvelopeSpan), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << ", divisor " << c.divisor);
        LLBridgeTracker t = LaidOut(c.style);
        const Lines lines = Outlines(t, c.divisor);
        if (c.refused) {
            EXPECT_EQ(lines.count, 0u);
            EXPECT_TRUE(lines.top.empty());
        } else {
            EXPECT_EQ(lines.count, size_t(kMaxEnvelopeSpan) + 1);
        }
    }
}

TEST(BridgeTracker, DrawingOutlineAndHitTest)
{
    LLBridgeTracker t = LaidOut(4);
    t.SetPosition(100, 50);
    std::vector<PointI> outline;
    std::vector<int> kinds;
    PointI handle;
    t.GetTrackerPoints(outline, kinds, handle);
    // The outline is a closed walk, with the top from left to right and then the bottom from right
    // to left, each point shifted by the position (100, 50).
    EXPECT_EQ(outline, (std::vector<PointI>{{100, 50}, {600, -50}, {1100, 50}, {1100, 450}, {600, 450}, {100, 450}}));
    // Only the bowed top middle is marked 0; the bottom middle lies on a straight edge and gets 1
    // like the corners.
    EXPECT_EQ(kinds, (std::vector<int>{1, 0, 1, 1, 1, 1}));
    // The handle sits halfway down the right edge, between 50 and 450.
    EXPECT_EQ(handle, (PointI{1100, 250}));

    struct Case {
        PointI mouse;
        bool handles;
        uint32_t anchor;
    } cases[] = {
        {{1100, 450}, true, BottomRight}, {{600, 444}, true, Inside}, // no bottom centre in style 4
        {{600, -48}, true, TopCentre},    {{1103, 247}, true, RotateHandle},
        {{502, 152}, true, RotationPoint}, {{600, 300}, false, Inside},
        {{1200, 300}, true, Outside},     {{50, 300}, false, Outside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.GetTrackerControlPoint(c.mouse, 1, c.handles).Value(), c.anchor) << c.mouse.x << "," << c.mouse.y;

    // With the handles hidden, the same two spots fall back to the plain area test: x 1103 is
    // beyond the right edge at 1100, while (502, 152) lies within the envelope.
    t.SetRotateHandlesHidden(true);
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{1103, 247}, 1, true).Value(), Outside);
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{502, 152}, 1, true).Value(), Inside);
}

TEST(BridgeTracker, HitPointsFollowTheStyle)
{
    // An anchor that the style does not have yields the origin, as for CurveTop1 in style 8 below.
    EXPECT_EQ(LaidOut(9).GetHitPoint(LLAnchor(TopCentre)), PointI{});
    EXPECT_EQ(LaidOut(9).GetHitPoint(LLAnchor(TopRight)), (PointI{1000, -100}));
    EXPECT_EQ(LaidOut(6).GetHitPoint(LLAnchor(TopCentre)), (PointI{500, -100}));
    EXPECT_EQ(LaidOut(11).GetHitPoint(LLAnchor(CurveTop1)), (PointI{333, 100}));
    EXPECT_EQ(LaidOut(8).GetHitPoint(LLAnchor(WaveBottom4)), (PointI{800, 500}));
    EXPECT_EQ(LaidOut(8).GetHitPoint(LLAnchor(CurveTop1)), PointI{});
}

TEST(BridgeTracker, StoredFormReadsBackExactlyAndCentresTheRotationPoint)
{
    LLBridgeTracker t = LaidOut(11);
    t.SetPosition(10, 20);
    const Bytes bytes = TrackerTest::Store(t);
    const Bytes head = {'%', 'V', 'E', 'R', '%', 0x00, 0x00, 0x0B, // version block, style 11
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}; // top point 0 (0, 0)
    // The comparison skips the 36 bytes in front and covers the 8 header bytes plus the first
    // point.
    EXPECT_EQ(Bytes(bytes.begin() + 36, bytes.begin() + 52), head);

    LLBridgeTracker r;
    r.SetPosition(10, 20);
    ASSERT_TRUE(TrackerTest::Load(r, bytes));
    EXPECT_EQ(r.GetTopPoints(), t.GetTopPoints());
    EXPECT_EQ(r.GetBottomPoints(), t.GetBottomPoints());
    // The points span 0 to 1000 and -100 to 500, so their centre is (500, 200), and the position
    // set before loading moves it to (510, 220).
    EXPECT_EQ(r.GetRotatePoint(), (PointF{510, 220}));
    EXPECT_EQ(TrackerTest::Store(r), bytes);

    // Every proper prefix has to fail, from no bytes at all to one byte short, each on a fresh
    // tracker so that no earlier load can influence the result.
    for (size_t n = 0; n < bytes.size(); ++n) {
        LLBridgeTracker cut;
        EXPECT_FALSE(TrackerTest::Load(cut, Bytes(bytes.begin(), bytes.begin() + n))) << "cut at " << n;
    }
}
