/*
 * Checks a stitch record, which holds a kind and a list of points, and the array that holds such
 * records. In the column kinds the points alternate between the two sides: even indices lie on
 * side 0, odd ones on side 1, and each pair is one cross line. Two helpers build records through
 * AddPoint, so the order of the coordinates in a test decides the side they belong to. Expected
 * values are mostly worked out by hand from those coordinates, and the same points under a
 * non-column kind show where the kind alone changes the result.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/SimpleStitchObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace BaseMathFns {
namespace {

using Obj = CSimpleStitchObject;

Obj Make(uint32_t kind, const std::vector<CBaseMathPoint>& pts)
{
    Obj o;
    o.kind = kind;
    for (const CBaseMathPoint& p : pts)
        o.AddPoint(p);
    return o;
}

// A curved piece whose sides are the straight lines y = 0 and y = 10 from x0 to x1,
// sampled at thirds.
Obj StraightCurvedPiece(double x0, double x1)
{
    std::vector<CBaseMathPoint> pts;
    // For 0 to 30 the samples sit at x = 0, 10, 20 and 30. Side 0 is pushed before side 1, so
    // points 2k and 2k + 1 form sample k, which later tests rely on when they index 2 * k.
    for (int k = 0; k < 4; ++k) {
        const double x = x0 + (x1 - x0) * k / 3;
        pts.push_back({x, 0});
        pts.push_back({x, 10});
    }
    return Make(Obj::kCurvedColumnPiece, pts);
}

TEST(SimpleStitchObject, NewRecordIsEmptyAndCopiesAreDeep)
{
    Obj o;
    EXPECT_EQ(o.kind, 0u);
    EXPECT_EQ(o.GetCount(), 0);
    EXPECT_EQ(o.points.capacity, Obj::kPointRoom);
    EXPECT_EQ(o.pointFlags.capacity, Obj::kFlagRoom);
    EXPECT_EQ(o.columnFlags, 0u);
    EXPECT_FALSE(o.sidesSwapped);
    o.AddPoint({1, 2});
    o.pointFlags.Add(1);
    // The copy must own its buffers: with shared ones the two writes below would show up in the
    // source record as well.
    Obj copy = o;
    copy.points.data[0].x = 9;
    copy.pointFlags.data[0] = 0;
    EXPECT_EQ(o.points.data[0].x, 1);
    EXPECT_EQ(o.pointFlags.data[0], 1);
    std::unique_ptr<PointI[]> none;
    // An empty record gives a count of 0 and leaves the caller's pointer null, so the count must
    // be looked at before the array is used.
    EXPECT_EQ(Obj().GetPoints(none), 0);
    EXPECT_FALSE(none);
}

TEST(SimpleStitchObject, SwapSidesOnlyForColumns)
{
    Obj run = Make(Obj::kRunningLine, {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    run.SwapSides();
    EXPECT_EQ(run.points.data[0].x, 0);
    EXPECT_FALSE(run.sidesSwapped);
    Obj piece = Make(Obj::kColumnPiece, {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    // A marker value: swapping exchanges the points but must leave the per-side start setting
    // where it is.
    piece.sideStart[0] = 5;
    piece.SwapSides();
    // Points are exchanged within each cross pair, (0,1) and (2,3), so the x values 0, 1, 2, 3
    // become 1, 0, 3, 2.
    const double expected[] = {1, 0, 3, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(piece.points.data[i].x, expected[i]);
    EXPECT_TRUE(piece.sidesSwapped);
    EXPECT_EQ(piece.sideStart[0], 5);
    // The flag toggles, so a second swap brings it back to false.
    piece.SwapSides();
    EXPECT_FALSE(piece.sidesSwapped);
}

TEST(SimpleStitchObject, NullObjectsCollapseAfterRounding)
{
    struct Case {
        uint32_t kind;
        std::vector<CBaseMathPoint> pts;
        bool null;
    };
    // A column is null when neither side moves once its points are rounded. In the first case side
    // 0 goes from 0.4 to 0.3, both 0, and side 1 from 10 to 10.2, both 10. In the second, 1.6
    // rounds to 2, and one moving side is enough to keep the object. Two equal points do not make
    // a satin column or a running line null.
    const Case cases[] = {
        {Obj::kColumnPiece, {{0.4, 0}, {10, 0}, {0.3, 0}, {10.2, 0}}, true},
        {Obj::kColumnPiece, {{0.4, 0}, {10, 0}, {1.6, 0}, {10.2, 0}}, false},
        {Obj::kSatinColumn, {{3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}}, true},
        {Obj::kSatinColumn, {{3, 3}, {4, 3}, {3, 3}, {4, 3}, {5, 3}, {4, 3}}, false},
        {Obj::kSatinColumn, {{3, 3}, {3, 3}}, false},
        {Obj::kRunningLine, {{0, 0}, {0, 0}}, false},
        {Obj::kCurvedColumnPiece, {{1, 1}, {2, 2}, {1, 1}, {2, 2}, {1, 1}, {2, 2}, {1.2, 1}, {2, 2.4}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Make(c.kind, c.pts).IsNullObject(), c.null) << c.kind;
}

TEST(SimpleStitchObject, SideLengthsVectorsAndAreas)
{
    // Side 1 ends at 30.4 so that plain and rounded lengths differ: 30.4 without rounding, 30 with
    // it.
    const Obj piece = Make(Obj::kColumnPiece, {{0, 0}, {0, 10}, {30, 0}, {30.4, 10}});
    EXPECT_DOUBLE_EQ(piece.GetSideLength(0, false), 30);
    EXPECT_NEAR(piece.GetSideLength(1, false), 30.4, 1e-12);
    EXPECT_DOUBLE_EQ(piece.GetSideLength(1, true), 30);
    const CBaseMathVector v = piece.GetSideVector(1, false);
    EXPECT_NEAR(v.x, 30.4, 1e-12);
    EXPECT_EQ(v.y, 0);
    // The trapezoid's height times the mean of its sides: 10 * (30 + 30.4) / 2 = 302.
    EXPECT_NEAR(piece.GetApproxArea(), 302, 1e-9);
    EXPECT_TRUE(piece.PointInApproxObject({15, 5}));
    EXPECT_FALSE(piece.PointInApproxObject({15, 15}));

    const Obj curved = StraightCurvedPiece(0, 30);
    EXPECT_NEAR(curved.GetSideLength(0, false), 30, 1e-12);
    // The samples are evenly spaced, so x grows linearly with the curve parameter, and a step of
    // kTangentStep covers that share of the 30 units.
    const CBaseMathVector start = curved.GetSideVector(0, true);
    EXPECT_NEAR(start.x, 30 * Obj::kTangentStep, 1e-9);
    EXPECT_NEAR(curved.GetApproxArea(), 300, 1e-9);
    EXPECT_TRUE(curved.PointInApproxObject({20, 5}));

    // With three points side 1 has a single point. The start direction then comes out as (1, 0),
    // not as the 5 units between side 0's points, and the length as 0.
    const Obj three = Make(Obj::kSatinColumn, {{0, 0}, {0, 10}, {5, 0}});
    EXPECT_EQ(three.GetSideVector(0, true).x, 1);
    EXPECT_EQ(three.GetSideVector(0, true).y, 0);
    EXPECT_EQ(three.GetSideLength(0, false), 0);
    // Side 0 owns points 0, 2 and 4, side 1 owns 1 and 3. The end vector is the last stretch of a
    // side: 12 - 5 = 7 for side 0 and 5 - 0 = 5 for side 1.
    const Obj five = Make(Obj::kSatinColumn, {{0, 0}, {0, 10}, {5, 0}, {5, 10}, {12, 1}});
    EXPECT_EQ(five.GetSideVector(0, false).x, 7);
    EXPECT_EQ(five.GetSideVector(1, false).x, 5);
    EXPECT_DOUBLE_EQ(five.GetSideLength(0, false), 5 + std::hypot(7, 1));

    // Eight points: a flagged corner makes the end tangent a chord.
    Obj column = Make(Obj::kSatinColumn,
                      {{0, 0}, {0, 10}, {10, 0}, {10, 10}, {20, 0}, {20, 10}, {30, 5}, {30, 10}});
    for (int i = 0; i < 8; ++i)
        column.pointFlags.Add(0);
    const CBaseMathVector smooth = column.GetSideVector(0, false);
    // Index 4 is side 0's third point, (20, 0). Flagged as a corner, it makes the end vector the
    // straight step to (30, 5), which is (10, 5).
    column.pointFlags.data[4] = 1;
    const CBaseMathVector chord = column.GetSideVector(0, false);
    EXPECT_EQ(chord.x, 10);
    EXPECT_EQ(chord.y, 5);
    EXPECT_NE(smooth.x, chord.x);

    // The area also tells kinds apart: -1 for a running line, 0 for a jump.
    EXPECT_EQ(Make(Obj::kRunningLine, {{0, 0}, {5, 5}}).GetApproxArea(), -1);
    EXPECT_EQ(Make(Obj::kJump, {{0, 0}, {5, 5}}).GetApproxArea(), 0);
    EXPECT_FALSE(Make(Obj::kJump, {{0, 0}, {5, 5}}).PointInApproxObject({1, 1}));
    // Asking for the other side gives point 1 on a column, while a jump has no sides and still
    // gives point 0.
    EXPECT_EQ(piece.GetFirstPoint(true).y, 10);
    EXPECT_EQ(Make(Obj::kJump, {{0, 0}, {5, 5}}).GetFirstPoint(true).x, 0);
}

TEST(SimpleStitchObject, MovePointsOnColumnNarrowsThePointedEnd)
{
    Obj o = Make(Obj::kColumnPiece, {{0, 4}, {10, 0}, {0, 0}, {0, 0}});
    // Points 1 and 2 began 10 apart and end hypot(0.7071, 0.7071) = 1 apart, each on its own leg;
    // point 0 stays put.
    o.MovePointsOnColumn(7, 0, 1, 2);
    EXPECT_NEAR(o.points.data[1].x, 0.7071, 1e-4);
    EXPECT_NEAR(o.points.data[1].y, 0, 1e-12);
    EXPECT_NEAR(o.points.data[2].x, 0, 1e-12);
    EXPECT_NEAR(o.points.data[2].y, 0.7071, 1e-4);
    EXPECT_EQ(o.points.data[0].y, 4);
    // Legs of one spot: the scale is 1.5 of nothing.
    Obj spot = Make(Obj::kColumnPiece, {{1, 1}, {1, 1}, {1, 1}, {1, 1}});
    // The distances are zero here, and a division by one would turn the coordinates into NaN,
    // which fails the comparison.
    spot.MovePointsOnColumn(0, 0, 1, 2);
    EXPECT_EQ(spot.points.data[1].x, 1);
}

TEST(SimpleStitchObject, PointyStartIsNarrowedAndReported)
{
    // The start line (0,0)-(0,10) continues along side 1 down to (0,20): side 1 runs
    // along the cross line.
    Obj o = Make(Obj::kColumnPiece, {{0, 0}, {0, 10}, {10, 0}, {0, 20}});
    // The return value is the record's kind when the end was narrowed and 0 when nothing was done.
    EXPECT_EQ(o.ImprovePointyEndedSatin(false, true), Obj::kColumnPiece);
    const double line = std::hypot(o.points.data[0].x - o.points.data[1].x, o.points.data[0].y - o.points.data[1].y);
    EXPECT_LT(line, 10);
    Obj square = Make(Obj::kColumnPiece, {{0, 0}, {0, 10}, {10, 0}, {10, 10}});
    EXPECT_EQ(square.ImprovePointyEndedSatin(false, false), 0u);
    // The same pointed shape as a running line is left alone.
    Obj run = Make(Obj::kRunningLine, {{0, 0}, {0, 10}, {10, 0}, {0, 20}});
    EXPECT_EQ(run.ImprovePointyEndedSatin(false, false), 0u);
}

TEST(SimpleStitchObject, CombiningPieces)
{
    Obj a = Make(Obj::kColumnPiece, {{0, 0}, {0, 10}, {10, 0}, {10, 10}});
    Obj b = Make(Obj::kColumnPiece, {{10, 0}, {10, 10}, {25, 0}, {25, 10}});
    a.sideStraight[0] = a.sideStraight[1] = true;
    b.columnFlags = Obj::kLastOfColumn;
    b.columnEndPoint = {25, 10};
    // The result takes its start from a, and its end, column flags and column end point from b.
    // The straight marks set on a do not carry over by themselves.
    const Obj c = Obj::CombineObjects(a, b);
    EXPECT_EQ(c.points.data[2].x, 25);
    EXPECT_EQ(c.points.data[0].x, 0);
    EXPECT_EQ(c.columnFlags, Obj::kLastOfColumn);
    EXPECT_EQ(c.columnEndPoint.x, 25);
    EXPECT_FALSE(c.sideStraight[0]);

    // Curved pieces along one line: the joined cubic stays on it at length shares.
    Obj p = StraightCurvedPiece(0, 10), q = StraightCurvedPiece(10, 40);
    // The parts are 10 and 30 long, so the join is not halfway. Even samples of the whole lie at
    // 0, 13.33, 26.67 and 40, and the second one already falls inside q.
    const Obj joined = Obj::CombineObjects(p, q);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(joined.points.data[2 * k].x, 40.0 * k / 3, 1e-9) << k;
        EXPECT_NEAR(joined.points.data[2 * k].y, 0, 1e-9);
        EXPECT_NEAR(joined.points.data[2 * k + 1].y, 10, 1e-9);
    }
    // Both straight: thirds of the chord, at 0.33 and 0.66.
    p.sideStraight[0] = q.sideStraight[0] = true;
    // 40 * 0.33 = 13.2, which the tolerance keeps apart from the 13.33 of the curved case above.
    EXPECT_NEAR(Obj::CombineObjects(p, q).points.data[2].x, 40 * 0.33, 1e-9);

    // Small curved pieces always merge; large ones that bend apart do not.
    Obj s1 = StraightCurvedPiece(0, 5), s2 = StraightCurvedPiece(5, 7);
    // Lifts side 0's third sample off the line; at this size the bend does not stop the merge.
    s2.points.data[4].y = 3;
    EXPECT_TRUE(s1.CombineWithNext(s2));
    EXPECT_NEAR(s1.points.data[6].x, 7, 1e-9);
    Obj big = StraightCurvedPiece(0, 40);
    Obj bent = StraightCurvedPiece(40, 80);
    // Side 0 climbs to y = 20, 40 and 60 while side 1 stays at y = 10, so the two pieces part in
    // direction at the joint.
    for (int k = 1; k < 4; ++k)
        bent.points.data[2 * k].y = 20.0 * k;
    // A refused merge must leave the receiver as it was, so its state is kept for comparison.
    const Obj before = big;
    EXPECT_FALSE(big.CombineWithNext(bent));
    EXPECT_EQ(big.points.data[6].x, before.points.data[6].x);
}

TEST(SimpleObjArray, SequenceOperationsTouchEveryPoint)
{
    CSimpleObjArray list;
    list.Add(Make(Obj::kRunningLine, {{1, 7}, {3, 2}}));
    list.Add(Make(Obj::kJump, {{-50, 100}, {60, 0}}));
    list.Add(Make(Obj::kColumnPiece, {{2, 2}, {2, 4}, {4, 2}, {4, 4}}));
    // The incoming -1 values must not take part: counted as points, they would hold the minimum at
    // -1 instead of 1 and 2.
    CBaseMathPoint min{-1, -1}, max{-1, -1};
    list.GetBoundingRectangle(min, max, true);
    EXPECT_EQ(min.x, 1);
    EXPECT_EQ(min.y, 2);
    EXPECT_EQ(max.x, 4);
    EXPECT_EQ(max.y, 7);
    // With false the jump counts too and widens the box to -50 and 100.
    list.GetBoundingRectangle(min, max, false);
    EXPECT_EQ(min.x, -50);
    EXPECT_EQ(max.y, 100);
    // Mirrors about y = 5: 2 * 5 - 7 = 3. The scale then makes the point (2, 6), and the offset
    // (3, 5), so these steps depend on their order.
    list.FlipAlongXAxis(5);
    EXPECT_EQ(list[0].points.data[0].y, 3);
    list.ResizeScale(2);
    EXPECT_EQ(list[0].points.data[0].x, 2);
    list.OffsetAll(1, -1);
    EXPECT_EQ(list[0].points.data[0].x, 3);
    EXPECT_EQ(list[0].points.data[0].y, 5);
    list.RemoveAt(1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list[1].kind, Obj::kColumnPiece);
    CSimpleObjArray empty;
    // An empty list has no box, and the caller's values stay untouched.
    CBaseMathPoint keep{9, 9}, keep2{9, 9};
    empty.GetBoundingRectangle(keep, keep2, false);
    EXPECT_EQ(keep.x, 9);
}

} // namespace
} // namespace BaseMathFns
