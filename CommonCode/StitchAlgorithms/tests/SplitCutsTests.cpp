/*
 * Exercises editable cut lines, first one cut at a time and then as a set. Small helpers build the
 * cuts, each with its strip and margin, and the tests compare the resulting points, limit
 * rectangles and captured indices. Editing needs a fixed order: a hit test stores the captured
 * index, and the move, insert or delete call that follows acts on it. Moves show up in the
 * tracking points at once but reach the real points only when committed.
 */
#include "StitchAlgorithms/Splitting/Cuts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace QorSoftware::StitchAlgorithms::Splitting;

namespace {

// A vertical cut from (x, top) to (x, bottom) inside a strip 200 wide around x.
CCut VerticalCut(int x, int top, int bottom, int margin = 0)
{
    CCut c;
    // Top and bottom of the strip coincide with the ends of the cut, so only the sides leave room
    // to move: x - 100 to x + 100, less the margin.
    c.Create(PointI{x, top}, PointI{x, bottom}, RectI{x - 100, top, x + 100, bottom}, margin);
    return c;
}

// Flattens the lines into one point array plus running end indices; lines of 3 and 5 points give
// ends 3 and 8. Only a bare pointer to the strips is passed on, so there must be one rectangle per
// line.
CCuts CutsFrom(const std::vector<std::vector<PointI>>& lines, const std::vector<RectI>& strips, int margin = 0)
{
    std::vector<int> ends;
    std::vector<PointI> all;
    for (const auto& l : lines) {
        all.insert(all.end(), l.begin(), l.end());
        // Taken after the insert, so each entry is one past the last point of its line.
        ends.push_back(int(all.size()));
    }
    CCuts cuts;
    cuts.Create(ends, all, strips.data(), margin);
    return cuts;
}

} // namespace

TEST(SplitCut, StraightCutsAreDividedIntoSteps)
{
    struct Case {
        int length;
        std::vector<int> ys;
    } cases[] = {
        {2000, {0, 200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800, 2000}},
        {99, {99}},
        {250, {0, 250}},
    };
    // A length of 2000 is divided every 200, while 250 keeps just its two ends. At 99 the start is
    // dropped and the end point alone remains.
    for (const Case& c : cases) {
        const CCut cut = VerticalCut(0, 0, c.length);
        std::vector<int> ys;
        for (const PointI& p : cut.Points()) {
            EXPECT_EQ(p.x, 0);
            ys.push_back(p.y);
        }
        EXPECT_EQ(ys, c.ys) << c.length;
        EXPECT_EQ(cut.TrackingPoints(), cut.Points());
        EXPECT_FALSE(cut.IsModified());
    }
}

TEST(SplitCut, NormalMoveKindAndLimitFollowTheDirection)
{
    // Vertical cuts move sideways and are narrowed left and right; horizontal ones
    // move up and down and are narrowed top and bottom.
    const CCut v = VerticalCut(0, -700, 700, 30);
    EXPECT_DOUBLE_EQ(v.NormalX(), 1.0);
    EXPECT_DOUBLE_EQ(v.NormalY(), 0.0);
    EXPECT_EQ(v.GetMoveKind(), CCut::Horizontal);
    EXPECT_EQ(v.GetLimitRect(), (RectI{-70, -700, 70, 700}));

    CCut h;
    h.Create(PointI{-1300, 0}, PointI{1300, 0}, RectI{-1300, -100, 1300, 100}, 30);
    EXPECT_EQ(h.GetMoveKind(), CCut::Vertical);
    EXPECT_EQ(h.GetLimitRect(), (RectI{-1300, -70, 1300, 70}));

    struct Diagonal {
        PointI end;
        CCut::Size kind;
    } diagonals[] = {{{1000, 1000}, CCut::DiagonalUp}, {{1000, -1000}, CCut::DiagonalDown},
                     {{-1000, 0}, CCut::Vertical}, {{0, -1000}, CCut::Horizontal}};
    // Direction along the same axis does not matter: ends at (-1000, 0) and (0, -1000) give the
    // same kinds as the forward cuts above.
    for (const Diagonal& d : diagonals) {
        CCut c;
        c.Create(PointI{0, 0}, d.end, RectI{-2000, -2000, 2000, 2000}, 0);
        EXPECT_EQ(c.GetMoveKind(), d.kind) << d.end.x << "," << d.end.y;
    }
}

TEST(SplitCut, HitTestTolerances)
{
    CCut c = VerticalCut(0, 0, 600); // points at y = 0, 200, 400, 600
    // Tolerance -1 never captures an end point.
    EXPECT_LT(c.PointCaptured({0, 0}, -1), 0);
    EXPECT_EQ(c.GetCapturedIndex(), -1);
    // Point 1 lies at y = 200, so a press at 210 is 10 away, and that distance is the return
    // value.
    EXPECT_DOUBLE_EQ(c.PointCaptured({0, 210}, -1), 10.0);
    EXPECT_EQ(c.GetCapturedIndex(), 1);
    // Tolerance 0 names the start of the segment under the press.
    c.PointCaptured({0, 590}, 0);
    EXPECT_EQ(c.GetCapturedIndex(), 2);
    c.PointCaptured({0, 250}, 0);
    EXPECT_EQ(c.GetCapturedIndex(), 1);
    c.PointCaptured({0, 350}, 0);
    EXPECT_EQ(c.GetCapturedIndex(), 1); // nearest is 400, on the segment 200 ... 400
    // Outside the limit rectangle a zero tolerance finds nothing.
    EXPECT_LT(c.PointCaptured({150, 300}, 0), 0);
    // A positive tolerance needs a point within it.
    EXPECT_LT(c.PointCaptured({0, 100}, 5), 0);
    // From (3, 404) to (0, 400) is a 3-4-5 triangle, so the distance equals the tolerance and
    // still counts.
    EXPECT_DOUBLE_EQ(c.PointCaptured({3, 404}, 5), 5.0);
    EXPECT_EQ(c.GetCapturedIndex(), 2);
    // Seeded with a value neither check expects, so a match proves that IsCapturable wrote it.
    CCut::Size kind = CCut::Vertical;
    ASSERT_TRUE(c.IsCapturable(kind));
    EXPECT_EQ(kind, CCut::Free);
    // An end point may only slide along its edge of the strip, unlike the inner point above, which
    // is free.
    c.PointCaptured({0, 600}, 1);
    ASSERT_TRUE(c.IsCapturable(kind));
    EXPECT_EQ(kind, CCut::Horizontal);
}

TEST(SplitCut, DraggingKeepsEndsOnTheirAxisAndEverythingInTheStrip)
{
    CCut c = VerticalCut(0, 0, 600);
    ASSERT_GE(c.PointCaptured({0, 600}, 1), 0);
    // The end takes over x = 40, but its y stays at 600 although 650 was asked for.
    c.MovePoint({40, 650}, true);
    EXPECT_EQ(c.Points().back(), (PointI{40, 600}));
    EXPECT_TRUE(c.IsModified());

    ASSERT_GE(c.PointCaptured({0, 200}, 1), 0);
    // An inner point follows in both directions: x is clamped from 500 to 100, and y = 230 is
    // accepted.
    c.MovePoint({500, 230}, false);
    EXPECT_EQ(c.TrackingPoints()[1], (PointI{100, 230}));
    EXPECT_EQ(c.Points()[1], (PointI{0, 200})); // not committed
    // The capture survives a move, so no new hit test is needed, and the position given is
    // absolute rather than an offset.
    c.MovePoint({-30, 180}, true);
    EXPECT_EQ(c.Points()[1], (PointI{-30, 180}));
    EXPECT_EQ(c.TrackingPoints(), c.Points());
}

TEST(SplitCut, InsertDeleteAndWholeCutMoves)
{
    CCut c = VerticalCut(0, 0, 600);
    // The press lands on the segment starting at index 1. Inserting puts the pressed position
    // behind that point, as index 2, and captures it.
    c.PointCaptured({5, 300}, 0);
    c.InsertPoint();
    ASSERT_EQ(c.Points().size(), 5u);
    EXPECT_EQ(c.Points()[2], (PointI{5, 300}));
    EXPECT_EQ(c.GetCapturedIndex(), 2);
    // Deleting index 2 hands the capture back to the point before it.
    c.DeletePoint();
    EXPECT_EQ(c.Points().size(), 4u);
    EXPECT_EQ(c.GetCapturedIndex(), 1);

    // The default shift moves every point along the normal only, clamped.
    CCut m = VerticalCut(0, 0, 600);
    m.PointCaptured({0, 200}, 1);
    // Dragging from (0, 200) to (70, 260) asks for 70 across and 60 down, but the normal is
    // horizontal, so only the 70 is used.
    m.MoveCut({70, 260}, true, {});
    for (const PointI& p : m.Points())
        EXPECT_EQ(p.x, 70);
    m.PointCaptured({70, 200}, 1);
    // The distance counts points from the captured one, here index 1, and dx is 270 - 70 = 200.
    // Point 1 would reach 270 and is clamped to 100; point 3 is two steps away and moves by 200 /
    // 9 = 22 to 92.
    m.MoveCut({270, 200}, false, [](PointI& q, int distance, int dx, int) { q.x += dx / (distance * 4 + 1); });
    EXPECT_EQ(m.TrackingPoints()[1].x, 100); // clamped at the strip edge
    EXPECT_EQ(m.TrackingPoints()[3].x, 70 + 200 / 9);
    EXPECT_EQ(m.Points()[1].x, 70);
}

TEST(SplitCut, AlterOverlapNarrowsAndPullsPointsIn)
{
    CCuts cuts = CutsFrom({{{0, 0}, {90, 300}, {0, 600}}}, {{-100, 0, 100, 600}}, 0);
    cuts.AlterOverlaps(0);
    EXPECT_EQ(cuts.Cut(0).GetLimitRect(), (RectI{-100, 0, 100, 600}));
    EXPECT_EQ(cuts.Cut(0).Points()[1], (PointI{90, 300}));
    // The narrowing starts from the original strip, so 100 less 50 gives 50. The middle point at x
    // = 90 is pulled to that edge, while the ends at x = 0 stay put.
    cuts.AlterOverlaps(50);
    EXPECT_EQ(cuts.Cut(0).GetLimitRect(), (RectI{-50, 0, 50, 600}));
    EXPECT_EQ(cuts.Cut(0).Points()[1], (PointI{50, 300}));
    EXPECT_EQ(cuts.Cut(0).Points()[2], (PointI{0, 600}));
    EXPECT_EQ(cuts.Cut(0).TrackingPoints(), cuts.Cut(0).Points());
    EXPECT_EQ(cuts.Margin(), 50);
    PointI p{-80, 700};
    // The return value tells whether the point had to be changed, so the second call on the
    // corrected point gives false.
    EXPECT_TRUE(cuts.Cut(0).SetPointInOverlap(p));
    EXPECT_EQ(p, (PointI{-50, 600}));
    EXPECT_FALSE(cuts.Cut(0).SetPointInOverlap(p));
}

TEST(SplitCuts, ExtendedPointListAndCutEnds)
{
    CCuts cuts = CutsFrom({{{0, 0}, {0, 100}, {0, 200}}, {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}},
                          {{-100, 0, 100, 200}, {0, -100, 400, 100}});
    // Each cut gains one extra point at either end, 10 units further out: 3 + 2 = 5 and 5 + 2 = 7.
    // The ends are running totals, hence 5 and 12.
    int ends[2] = {};
    EXPECT_EQ(cuts.GetNumberCuts(ends), 2);
    EXPECT_EQ(ends[0], 5);
    EXPECT_EQ(ends[1], 12);
    // A null pointer asks for the count alone, which lets the caller size the buffer before the
    // second call.
    ASSERT_EQ(cuts.GetPoints(nullptr), 12);
    std::vector<PointI> out(12);
    cuts.GetPoints(out.data());
    EXPECT_EQ(out[0], (PointI{0, -10}));
    EXPECT_EQ(out[4], (PointI{0, 210}));
    EXPECT_EQ(out[5], (PointI{-10, 0}));
    EXPECT_EQ(out[11], (PointI{410, 0}));
    EXPECT_EQ(cuts.GetFirstPoint(1), (PointI{0, 0}));
    EXPECT_EQ(cuts.GetLastPoint(1), (PointI{400, 0}));
    EXPECT_EQ(CCuts().GetPoints(nullptr), 0);
}

TEST(SplitCuts, ClippingBetweenTwoCrossingCuts)
{
    // Cut 0 vertical, cuts 1 and 2 horizontal at y = 100.4 (rounded) and y = 500.
    CCuts cuts = CutsFrom({{{7, -100}, {7, 300}, {7, 700}}, {{-100, 100}, {100, 101}}, {{-100, 500}, {100, 500}}},
                          {{-100, -100, 100, 700}, {-100, 0, 100, 200}, {-100, 400, 100, 600}});
    std::vector<PointI> out;
    // At x = 7 cut 1 has y = 100 + 107 / 200 = 100.535, which rounds to 101. The inner point at y
    // = 300 lies between both crossings and is kept.
    cuts.GetClippedPoints(out, 0, 1, 2);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out.front(), (PointI{7, 101}));
    EXPECT_EQ(out[1], (PointI{7, 300}));
    EXPECT_EQ(out.back(), (PointI{7, 500}));

    std::vector<PointI> head{{1, 1}};
    // An index of -1 stands for the cut's own end: as the first bound it starts at (7, -100), as
    // the second it runs on to (7, 700).
    cuts.GetClippedPoints(head, 0, -1, 1);
    EXPECT_EQ(head, (std::vector<PointI>{{1, 1}, {7, -100}, {7, 101}})); // appended, never cleared
    std::vector<PointI> tail;
    cuts.GetClippedPoints(tail, 0, 2, -1);
    EXPECT_EQ(tail, (std::vector<PointI>{{7, 500}, {7, 700}}));
    std::vector<PointI> none;
    cuts.GetClippedPoints(none, 1, 2, -1); // the two horizontal cuts never meet
    EXPECT_TRUE(none.empty());
}

TEST(SplitCuts, LineIntersectReportsWhereTheLinesMeet)
{
    double x = -1, y = -1;
    EXPECT_EQ(CCuts::LineIntersect({0, 0}, {10, 10}, {0, 10}, {10, 0}, &x, &y), 1);
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 5);
    // Result 2 means the lines cross at (5, 5), but beyond the first segment, which stops at (1,
    // 1). Result 0 covers parallel lines and a segment of no length.
    EXPECT_EQ(CCuts::LineIntersect({0, 0}, {1, 1}, {0, 10}, {10, 0}, &x, &y), 2);
    EXPECT_EQ(CCuts::LineIntersect({0, 0}, {10, 0}, {0, 5}, {10, 5}, &x, &y), 0);
    EXPECT_EQ(CCuts::LineIntersect({0, 0}, {0, 0}, {0, 5}, {10, 5}, &x, &y), 0);
}

TEST(SplitCuts, ValidityCountsCrossingsOfOverlappingCuts)
{
    // Identical strips make the limit rectangles overlap, which is the condition for counting
    // crossings. One crossing is valid; the weave below meets x = 0 at y = -250, -100 and 100.
    const std::vector<RectI> strips{{-500, -500, 500, 500}, {-500, -500, 500, 500}};
    EXPECT_TRUE(CCuts().AreValid());
    EXPECT_TRUE(CutsFrom({{{0, -400}, {0, 400}}, {{-400, 0}, {400, 0}}}, strips).AreValid());
    // A cut weaving across the other three times.
    EXPECT_FALSE(CutsFrom({{{0, -400}, {0, 400}}, {{-100, -300}, {100, -200}, {-100, 0}, {100, 200}}}, strips)
                     .AreValid());
    // The same weave with limit rectangles that do not overlap is not checked.
    EXPECT_TRUE(CutsFrom({{{0, -400}, {0, 400}}, {{-100, -300}, {100, -200}, {-100, 0}, {100, 200}}},
                         {{-500, -500, 500, 500}, {600, 600, 700, 700}})
                    .AreValid());
}

TEST(SplitCuts, CapturingPicksTheNearestCutAndEditsMakeTheSetCustom)
{
    CCuts cuts = CutsFrom({{{0, -400}, {0, 400}}, {{-400, 0}, {400, 0}}},
                          {{-100, -400, 100, 400}, {-400, -100, 400, 100}});
    EXPECT_FALSE(cuts.IsCustom());
    CCut::Size kind{};
    EXPECT_FALSE(cuts.IsCapturable(kind));
    // The end (400, 0) of cut 1 is about 2.2 away and within the tolerance, while cut 0 has no
    // point near and ends up with no capture.
    EXPECT_EQ(cuts.GetCaptured({399, 2}, 5), 1);
    EXPECT_EQ(cuts.Cut(0).GetCapturedIndex(), -1);
    ASSERT_TRUE(cuts.IsCapturable(kind));
    EXPECT_EQ(kind, CCut::Vertical);
    EXPECT_EQ(cuts.GetCaptured({1000, 1000}, 5), -1);
    // Captures the lower end of cut 0, which the committed move then shifts sideways.
    cuts.GetCaptured({0, 400}, 1);
    cuts.Cut(0).MovePoint({30, 400}, true);
    EXPECT_TRUE(cuts.IsCustom());
}

TEST(SplitCut, NewRectIsFittedToTheLimit)
{
    CCut c;
    c.Create(PointI{50, 0}, PointI{50, 100}, RectI{-50, 0, 150, 100}, 50); // limit (0, 0, 100, 100)
    ASSERT_EQ(c.GetLimitRect(), (RectI{0, 0, 100, 100}));
    const RectI r{50, 0, 150, 100};
    // Left and top come back unchanged in all three cases, even at x = 200 outside the limit. Here
    // the right edge drops from 150 to 100, which halves the width, and the height is halved with
    // it to 50.
    EXPECT_EQ(c.GetNewRect(&r), (RectI{50, 0, 100, 50}));
    const RectI backwards{150, 100, 50, 0};
    EXPECT_EQ(c.GetNewRect(&backwards), (RectI{150, 100, 100, 50}));
    const RectI outside{200, 10, 300, 20};
    EXPECT_EQ(c.GetNewRect(&outside), (RectI{200, 10, 100, 20}));
}
