/*
 * Checks the steps that turn a glyph's pieces into design shapes, each called directly on small
 * hand-built lists. Points are stored rung by rung, side 0 before side 1, and the needle enters a
 * piece at its first point and leaves at its last, so turning a piece changes where its neighbours
 * must meet it. Filtering, joining, merging, widening and conversion work in place on the list
 * they get, which is why the tests build a new one for nearly every call. Conversion then scales
 * the pieces by the holder's rescale factor, moves them to a position and writes shapes behind a
 * colour change.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/LineObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace QorSoftware {
namespace {

using BaseMathFns::CBaseMathPoint;
using BaseMathFns::CSimpleObjArray;
using BaseMathFns::PointI;
using ShapeListObjects::ObjectTypes;
using Obj = BaseMathFns::CSimpleStitchObject;
using Points = std::vector<CBaseMathPoint>;

// Flags, corner mode and swap state keep their defaults; tests that need other values set them on
// the returned object.
Obj Make(uint32_t kind, const Points& points)
{
    Obj o;
    o.kind = kind;
    for (const CBaseMathPoint& p : points)
        o.AddPoint(p);
    return o;
}

// A straight piece from x0 to x1 between y = 0 (side 0) and y = h (side 1).
Obj Straight(double x0, double x1, double h = 10)
{
    // The needle leaves at (x1, h): Straight(0, 50) ends on (50, 10), which is the point the
    // expected values below build on.
    return Make(Obj::kColumnPiece, {{x0, 0}, {x0, h}, {x1, 0}, {x1, h}});
}

// A curved piece with straight sides, its inner points at thirds.
Obj Curved(double x0, double x1, double h = 10)
{
    Points p;
    // Four rungs make eight points. Curved(0, 30) has them at x = 0, 10, 20 and 30.
    for (int k = 0; k < 4; ++k) {
        const double x = x0 + (x1 - x0) * k / 3;
        p.push_back({x, 0});
        p.push_back({x, h});
    }
    return Make(Obj::kCurvedColumnPiece, p);
}

Points PointsOf(const Obj& o) { return {o.points.data, o.points.data + o.GetCount()}; }

// A wrong count ends this helper before a point past the end is read, but the calling test carries
// on, since a fatal assertion leaves only the function it stands in.
void ExpectPoints(const Obj& o, const Points& expected, double tolerance = 1e-9)
{
    ASSERT_EQ(o.GetCount(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(o.points.data[i].x, expected[i].x, tolerance) << i;
        EXPECT_NEAR(o.points.data[i].y, expected[i].y, tolerance) << i;
    }
}

std::vector<uint32_t> Kinds(const CSimpleObjArray& list)
{
    std::vector<uint32_t> kinds;
    for (int i = 0; i < list.GetCount(); ++i)
        kinds.push_back(list[i].kind);
    return kinds;
}

CSimpleObjArray List(const std::vector<Obj>& records)
{
    CSimpleObjArray list;
    for (const Obj& o : records)
        list.Add(o);
    return list;
}

// Each test gets a new holder with no font loaded. Values set on it inside a loop stay for the
// later cases of that test.
class FontDataHolderPieces : public ::testing::Test {
protected:
    CFontDataHolder holder{'A', CFontDataHolder::Stage2RepairCrossingsOrRough};
};

TEST_F(FontDataHolderPieces, FilterDropsEmptyPiecesAndFinalJumpNeedsAnEnd)
{
    // The rungs lie only 0.1 apart, so the piece counts as empty and is dropped.
    CSimpleObjArray list = List({Straight(5.4, 5.3)});
    holder.FilterObjects(list);
    EXPECT_EQ(list.GetCount(), 0);
    // An empty list has no last point to jump from, so nothing is added.
    holder.AddFinalJump(list, {100, 0});
    EXPECT_EQ(list.GetCount(), 0);

    CSimpleObjArray run = List({Make(Obj::kRunningLine, {{0, 0}, {40, 0}})});
    // The run already ends on the target, and a jump of no length is left out.
    holder.AddFinalJump(run, {40, 0});
    EXPECT_EQ(run.GetCount(), 1);
    // The target is now elsewhere, so a jump is added from the run's last point (40, 0).
    holder.AddFinalJump(run, {90, 3});
    ASSERT_EQ(run.GetCount(), 2);
    EXPECT_EQ(run[1].kind, Obj::kJump);
    ExpectPoints(run[1], {{40, 0}, {90, 3}});
}

TEST_F(FontDataHolderPieces, JoinsMakeNeighboursMeet)
{
    // A jump ends where the next record starts; a running line starts where the
    // column before it ends; a tie marker sits on the last point; a swapped piece is
    // put back.
    Obj swapped = Straight(60, 100);
    // This reverses the two sides and marks the piece as swapped; joining has to undo both.
    swapped.SwapSides();
    CSimpleObjArray list = List({Make(Obj::kJump, {{-20, 5}, {-1, -1}}), Straight(0, 50),
                                 Make(Obj::kRunningLine, {{49, 9}, {58, 9}}), swapped,
                                 Make(Obj::kTieMarker, {{0, 0}})});
    holder.EnsureObjectListJoins(&list);
    // The kind numbers are 2 for a jump, 3 for a running line, 10 for a tie marker and 11 for a
    // straight column piece.
    EXPECT_EQ(Kinds(list), (std::vector<uint32_t>{2, 11, 3, 11, 10}));
    ExpectPoints(list[0], {{-20, 5}, {0, 0}});
    // Both ends of the run move: (49, 9) onto the end of the column before it, (58, 9) onto the
    // start of the restored piece after it.
    ExpectPoints(list[2], {{50, 10}, {60, 0}});
    EXPECT_FALSE(list[3].sidesSwapped);
    ExpectPoints(list[3], {{60, 0}, {60, 10}, {100, 0}, {100, 10}});
    ExpectPoints(list[4], {{100, 10}});
}

TEST_F(FontDataHolderPieces, ColumnPiecesComingBackTurnRound)
{
    // The needle ends on this piece's last point, next to the next piece's point 1:
    // that piece is turned, its start moved onto the end and its other start onto the
    // second-last point.
    Obj next = Make(Obj::kColumnPiece, {{50.5, 0.2}, {51, 10}, {90, 0}, {90, 10}});
    // The first piece ends on (50, 10). That is 1 away from (51, 10) but about 9.8 from (50.5,
    // 0.2), so point 1 becomes the start. The far rung only changes its order, and its coordinates
    // stay.
    CSimpleObjArray list = List({Straight(0, 50), next});
    holder.EnsureObjectListJoins(&list);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(list[1].sidesSwapped);
    ExpectPoints(list[1], {{50, 10}, {50, 0}, {90, 10}, {90, 0}});

    // Starting next to the end already: nothing changes.
    const Points ahead{{50.5, 9.8}, {51, 0.2}, {90, 10}, {90, 0}};
    // Here point 0 is about 0.5 from the end and point 1 nearly 10. A piece that need not be
    // turned is not moved either, so the small gap remains.
    CSimpleObjArray straight = List({Straight(0, 50), Make(Obj::kColumnPiece, ahead)});
    holder.EnsureObjectListJoins(&straight);
    ExpectPoints(straight[1], ahead);

    // An even run of pieces that ends a column starts turned; its last piece, turned
    // to follow, gets a run back across its end.
    Obj last = Make(Obj::kColumnPiece, {{50, 10}, {50, 0}, {90, 10}, {90, 0}});
    // The flag marks the second of two pieces as the end of its column, which makes the run of
    // pieces even.
    last.columnFlags = Obj::kLastOfColumn;
    CSimpleObjArray tail =
        List({Make(Obj::kJump, {{-30, 0}, {-1, 0}}), Straight(0, 50), last, Make(Obj::kJump, {{0, 0}, {200, 0}})});
    holder.EnsureObjectListJoins(&tail);
    // The first piece is turned and now ends on (50, 0), so the second has to be turned as well
    // and would end on (90, 10). The added run brings the needle back to (90, 0), where that piece
    // ended before, and the jump leaves from there. Four records become five.
    EXPECT_EQ(Kinds(tail), (std::vector<uint32_t>{2, 11, 11, 3, 2}));
    ExpectPoints(tail[0], {{-30, 0}, {0, 10}});
    ExpectPoints(tail[1], {{0, 10}, {0, 0}, {50, 10}, {50, 0}});
    ExpectPoints(tail[2], {{50, 0}, {50, 10}, {90, 0}, {90, 10}});
    ExpectPoints(tail[3], {{90, 10}, {90, 0}});
    ExpectPoints(tail[4], {{90, 0}, {200, 0}});
}

// Neighbouring pieces merge when they are of the same kind, share a rung and run on in the same
// direction. For curved pieces length counts too.
TEST_F(FontDataHolderPieces, ShortContinuingPiecesMerge)
{
    struct Case {
        const char* name;
        std::vector<Obj> pieces;
        size_t count;
    };
    // This is the slope of a line whose direction has a cosine of 0.998 with the first piece,
    // about 3.6 degrees. Over 40 units it rises about 2.5, which is already too much of a turn to
    // merge.
    const double tilt = std::tan(std::acos(0.998));
    // Straight pieces of 50 and 40 merge, so length does not hold them back here. Curved ones of
    // 30 and 30 stay apart, while 30 and 20 merge because one is short. A running line between two
    // pieces keeps them apart even when it has no length.
    const std::vector<Case> cases = {
        {"straight, parallel", {Straight(0, 50), Straight(50, 90)}, 1},
        {"straight, rungs 0.5 apart", {Straight(0, 50), Straight(50.5, 90)}, 2},
        {"straight, turned",
         {Straight(0, 50), Make(Obj::kColumnPiece, {{50, 0}, {50, 10}, {90, 40 * tilt}, {90, 10 + 40 * tilt}})},
         2},
        {"curved, short", {Curved(0, 20), Curved(20, 40)}, 1},
        {"curved, both long", {Curved(0, 30), Curved(30, 60)}, 2},
        {"curved, one short", {Curved(0, 30), Curved(30, 50)}, 1},
        {"straight and curved", {Straight(0, 20), Curved(20, 40)}, 2},
        {"across a run", {Straight(0, 50), Make(Obj::kRunningLine, {{50, 10}, {50, 10}}), Straight(50, 90)}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSimpleObjArray list = List(c.pieces);
        holder.JoinShortAdjacentSections(&list);
        EXPECT_EQ(size_t(list.GetCount()), c.count);
        const Obj& end = c.pieces.back();
        if (c.count == 1) {
            // A merged piece must still reach the end of the last piece that went into it.
            EXPECT_NEAR(list[0].points.data[list[0].points.lastIndex].x, end.points.data[end.points.lastIndex].x, 1e-9);
        }
    }
    // A piece that starts on the other side is turned to continue.
    Obj turned = Straight(50, 90);
    turned.SwapSides();
    // With the mark cleared the points are reversed and nothing says so, so the join has to see it
    // from the positions alone.
    turned.sidesSwapped = false;
    CSimpleObjArray list = List({Straight(0, 50), turned});
    holder.JoinShortAdjacentSections(&list);
    ASSERT_EQ(list.GetCount(), 1);
    // The shared rung at x = 50 is gone, leaving one straight piece of four points.
    ExpectPoints(list[0], {{0, 0}, {0, 10}, {90, 0}, {90, 10}});
}

TEST_F(FontDataHolderPieces, CompensationWidensColumnsAndLeavesEmptyRungs)
{
    CSimpleObjArray list = List({Make(Obj::kRunningLine, {{-10, 0}, {0, 0}}), Straight(0, 50),
                                 Make(Obj::kJump, {{50, 10}, {80, 10}}), Straight(80, 80.5, 10)});
    // The amount is added on both sides, so a column 10 wide becomes 12 wide.
    holder.CompensateObjects(1, list);
    ExpectPoints(list[1], {{0, -1}, {0, 11}, {50, -1}, {50, 11}});
    // The neighbours follow the widened ends.
    ExpectPoints(list[0], {{-10, 0}, {0, -1}});
    // The jump starts on the widened corner (50, 11) and ends on (80, 0), the start of the last
    // piece, which was not widened: its area is 0.5 * 10 = 5.
    ExpectPoints(list[2], {{50, 11}, {80, 0}});
    // Area 5 or less: not widened.
    ExpectPoints(list[3], {{80, 0}, {80, 10}, {80.5, 0}, {80.5, 10}});

    // The test is made rung by rung on the piece as already widened.
    // Narrowing by 1 takes the area from 6 to 5: the second rung stays.
    CSimpleObjArray thin = List({Straight(0, 1, 6)});
    // The area starts at 1 * 6 = 6, so the first rung shrinks from 6 to 4. The area is then (4 +
    // 6) / 2 = 5, which is no longer above the limit.
    holder.CompensateObjects(-1, thin);
    ExpectPoints(thin[0], {{0, 1}, {0, 5}, {1, 0}, {1, 6}});

    // A straight piece narrowed to a point at one end and a curved piece with an
    // empty first rung: the empty rungs stay, nothing becomes NaN.
    Obj pointed = Make(Obj::kColumnPiece, {{0, 5}, {0, 5}, {40, 0}, {40, 10}});
    Obj curved = Curved(0, 30);
    // The first rung is pressed into one point and so has no direction to widen along.
    curved.points.data[1] = curved.points.data[0];
    CSimpleObjArray empty = List({pointed, curved});
    holder.CompensateObjects(1, empty);
    // Only the second rung grows, from 0 and 10 to -1 and 11.
    ExpectPoints(empty[0], {{0, 5}, {0, 5}, {40, -1}, {40, 11}});
    for (const CBaseMathPoint& p : PointsOf(empty[1]))
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_EQ(empty[1].points.data[0].y, 0);
    EXPECT_EQ(empty[1].points.data[1].y, 0);

    // A curved piece: every point moves out by the amount.
    CSimpleObjArray curve = List({Curved(0, 30)});
    // Points on side 0 go from 0 to -2 and those on side 1 from 10 to 12, at the inner rungs as
    // well as at the ends.
    holder.CompensateObjects(2, curve);
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(curve[0].points.data[k].y, k % 2 == 0 ? -2 : 12, 1e-3) << k;
}

// Both characters are three jumps: up by 10, across by the width times the ratio, and down by 10.
// A space goes to the right, an anti-space to the left.
TEST_F(FontDataHolderPieces, JumpListsOfSpaceAndAntiSpace)
{
    struct Case {
        const char* name;
        int width;
        bool space;
        std::vector<Points> jumps;
    };
    const std::vector<Case> cases = {
        {"anti-space 10", 10, false, {{{0, 0}, {0, 10}}, {{0, 10}, {-2, 10}}, {{-2, 10}, {-2, 0}}}},
        {"anti-space 7", 7, false, {{{0, 0}, {0, 10}}, {{0, 10}, {-1, 10}}, {{-1, 10}, {-1, 0}}}},
        {"space", 100, true, {{{0, 0}, {0, 10}}, {{0, 10}, {25, 10}}, {{25, 10}, {25, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holder.m_RefCharSize = {c.width, 150};
        // The product is cut to a whole number: 10 * 0.25 = 2.5 gives 2 and 7 * 0.25 = 1.75 gives
        // 1. The reference height of 150 has no effect on the jumps, which stay 10 high.
        holder.m_CharData.m_SpaceWidthRatio = 0.25;
        // The list already holds a jump. The new ones are put behind it and still start at (0, 0),
        // not at its end (4, 4).
        CSimpleObjArray list = List({Make(Obj::kJump, {{3, 3}, {4, 4}})});
        if (c.space)
            holder.PrepareSpaceCharacter(list);
        else
            holder.PrepareAntiSpaceChar(list);
        ASSERT_EQ(list.GetCount(), 4);
        for (size_t k = 0; k < c.jumps.size(); ++k) {
            EXPECT_EQ(list[int(k) + 1].kind, Obj::kJump);
            ExpectPoints(list[int(k) + 1], c.jumps[k]);
        }
    }
    CSimpleObjArray list;
    // The middle jump runs between the two given points, both raised by 10: y = 6 becomes 16 and y
    // = 2 becomes 12.
    holder.SaveJumpChar(list, {5, 6}, {50, 2});
    ExpectPoints(list[1], {{5, 16}, {50, 12}});
}

TEST_F(FontDataHolderPieces, FilterNarrowsOnlyTheEndsOfAColumn)
{
    // Both ends pointed: the sides run almost along the end rungs.
    const Obj pointed = Make(Obj::kColumnPiece, {{0, 0}, {0, 10}, {2, -60}, {2, 70}});
    // These two copies are narrowed directly and serve as the expected results. Passing true as
    // the second argument leaves the end of the piece alone.
    Obj both = pointed, startOnly = pointed;
    ASSERT_NE(both.ImprovePointyEndedSatin(false, false), 0u);
    startOnly.ImprovePointyEndedSatin(false, true);
    // Both copies must differ at the end rung, or the comparisons below could not tell the two
    // treatments apart.
    ASSERT_NE(PointsOf(both)[2].y, PointsOf(startOnly)[2].y);
    // Merging is switched off so that the pointed piece and the one following it stay two pieces.
    holder.m_CommonData.m_JoinShortSections = false;
    // A jump before the piece does not make it part of a longer column, so both ends are narrowed.
    CSimpleObjArray alone = List({Make(Obj::kJump, {{-9, 0}, {0, 0}}), pointed});
    holder.FilterObjects(alone);
    ExpectPoints(alone[1], PointsOf(both));
    // Followed by another column piece, its end is left as it is.
    CSimpleObjArray column = List({pointed, Straight(2, 40)});
    holder.FilterObjects(column);
    ExpectPoints(column[0], PointsOf(startOnly));
}

// ---- conversion ------------------------------------------------------------------

std::vector<ObjectTypes> Types(const ShapeListObjects::CShapeList& list)
{
    std::vector<ObjectTypes> types;
    for (const auto& e : list.entries())
        types.push_back(e->object->ObjectName());
    return types;
}

// The list keeps ownership, so the pointer is good only while the entry stays in it. The index
// must be below the size, as it is not checked.
ShapeListObjects::MyObject* At(ShapeListObjects::CShapeList& list, size_t i)
{
    auto it = list.entries().begin();
    std::advance(it, i);
    return (*it)->object.get();
}

// The result is dereferenced at once, so the shape must have a first point, and for the next
// helper a last one.
PointI First(ShapeListObjects::CShapeList& list, size_t i) { return *At(list, i)->GetFirstPoint(nullptr); }
PointI Last(ShapeListObjects::CShapeList& list, size_t i) { return *At(list, i)->GetLastPoint(nullptr); }

TEST_F(FontDataHolderPieces, ConversionScalesPlacesAndJoins)
{
    holder.m_CommonData.m_Rescale = 2;
    struct Case {
        const char* name;
        std::vector<Obj> pieces;
        std::vector<ObjectTypes> types;
    };
    using T = ObjectTypes;
    // Each result starts with a colour change and one jump more than the pieces contain. Tie
    // markers, runs whose points are equal and columns without width produce no shape.
    const std::vector<Case> cases = {
        {"one jump", {Make(Obj::kJump, {{0, 0}, {5, 5}})}, {T::ColourStitch, T::JumpStitch, T::JumpStitch}},
        {"tie marker between columns",
         {Make(Obj::kJump, {{0, 0}, {0, 0}}), Straight(0, 20), Make(Obj::kTieMarker, {{500, 500}}), Straight(20, 40)},
         {T::ColourStitch, T::JumpStitch, T::JumpStitch, T::LegacyColumnStitch, T::LegacyColumnStitch}},
        {"two equal points",
         {Make(Obj::kJump, {{0, 0}, {0, 0}}), Make(Obj::kRunningLine, {{0, 0}, {0, 0}})},
         {T::ColourStitch, T::JumpStitch, T::JumpStitch}},
        {"empty column", {Make(Obj::kJump, {{0, 0}, {0, 0}}), Straight(0, 0.1)},
         {T::ColourStitch, T::JumpStitch, T::JumpStitch}},
        {"curved", {Make(Obj::kJump, {{0, 0}, {0, 0}}), Curved(0, 30)},
         {T::ColourStitch, T::JumpStitch, T::JumpStitch, T::LegacyCurvedColumn}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSimpleObjArray pieces = List(c.pieces);
        ShapeListObjects::CShapeList list;
        holder.ConvertToShapes(&pieces, &list, {1000, 2000}, {0, 0}, false);
        EXPECT_EQ(Types(list), c.types);
        EXPECT_EQ(First(list, 0), (PointI{1000, 2000}));
        // The pieces are left scaled.
        EXPECT_EQ(pieces[0].points.data[1].x, 2 * c.pieces[0].points.data[1].x);
    }

    // The first jump runs from the colour change to the piece's end.
    CSimpleObjArray one = List({Make(Obj::kJump, {{0, 0}, {5, 5}})});
    ShapeListObjects::CShapeList list;
    holder.ConvertToShapes(&one, &list, {1000, 2000}, {3, 4}, false);
    // The offset is scaled and the position is not: 1000 + 2 * 3 = 1006 and 2000 + 2 * 4 = 2008.
    EXPECT_EQ(First(list, 0), (PointI{1006, 2008}));
    EXPECT_EQ(First(list, 1), (PointI{1006, 2008}));
    EXPECT_EQ(Last(list, 1), (PointI{1010, 2010}));
    // The piece's own jump follows and keeps its start (0, 0), which is the position itself once
    // the offset is left out.
    EXPECT_EQ(First(list, 2), (PointI{1000, 2000}));

    // The second column joins the first across the tie marker.
    CSimpleObjArray tied = List({Make(Obj::kJump, {{0, 0}, {0, 10}}), Straight(0, 20),
                                 Make(Obj::kTieMarker, {{500, 500}}),
                                 Make(Obj::kColumnPiece, {{20, 10}, {20, 0}, {40, 10}, {40, 0}})});
    ShapeListObjects::CShapeList joined;
    // The jump ends on (0, 10), side 1 of the first column, so that column is turned and ends on
    // (20, 0), or (40, 0) after scaling. The second column starts with (20, 10) and must be turned
    // too. The marker at (500, 500) is passed over and does not pull the join away.
    holder.ConvertToShapes(&tied, &joined, {0, 0}, {0, 0}, false);
    ASSERT_EQ(joined.size(), 5u);
    auto* second = dynamic_cast<ShapeListObjects::_Legacy_SColumnStitch*>(At(joined, 4));
    ASSERT_NE(second, nullptr);
    // Turned so that its start is the first column's end.
    EXPECT_EQ(Last(joined, 3), (PointI{40, 0}));
    EXPECT_EQ(second->GetPoints()[0], (PointI{40, 0}));
    EXPECT_EQ(second->GetPoints()[1], (PointI{40, 20}));
    // The density comes from the holder's common data, as the pieces carry none.
    EXPECT_EQ(second->density, uint32_t(holder.m_CommonData.m_SatinDensity.baseDensity));
}

TEST_F(FontDataHolderPieces, ColumnsStartOnThePreviousEndOrGetAConnectingStitch)
{
    // With a factor of 1 the distances below are the same before and after scaling.
    holder.m_CommonData.m_Rescale = 1;
    struct Case {
        double dx;
        bool connection;
        PointI start;
    };
    // The first column ends on (20, 10); the next one starts 1, 2 or 3 units away.
    for (const Case& c : {Case{0, false, {20, 10}}, Case{1, false, {20, 10}}, Case{2, false, {20, 10}},
                          Case{3, true, {23, 10}}}) {
        SCOPED_TRACE(c.dx);
        // A gap of up to 2 is closed by moving the column's start onto (20, 10). At 3 the column
        // keeps its own start at (23, 10) and a stitch bridges the gap.
        const Obj next = Make(Obj::kColumnPiece, {{20 + c.dx, 10}, {20 + c.dx, 0}, {40, 10}, {40, 0}});
        CSimpleObjArray pieces = List({Make(Obj::kJump, {{0, 0}, {0, 0}}), Straight(0, 20), next});
        ShapeListObjects::CShapeList list;
        holder.ConvertToShapes(&pieces, &list, {0, 0}, {0, 0}, false);
        ASSERT_EQ(list.size(), c.connection ? 6u : 5u);
        if (c.connection) {
            // The connecting stitch sits between the two columns, after the colour change, two
            // jumps and the first column.
            auto* stitch = dynamic_cast<ShapeListObjects::SNormalStitch*>(At(list, 4));
            ASSERT_NE(stitch, nullptr);
            EXPECT_EQ(stitch->start, (PointI{20, 10}));
            EXPECT_EQ(stitch->end, (PointI{23, 10}));
            EXPECT_EQ(stitch->stitchLength, CFontDataHolder::kConnectionStitchLength);
        }
        EXPECT_EQ(First(list, list.size() - 1), c.start);
    }
}

TEST_F(FontDataHolderPieces, RunningLinesMeetTheColumnsAroundThem)
{
    holder.m_CommonData.m_Rescale = 1;
    Obj run = Make(Obj::kRunningLine, {{5, 5}, {10, 0}, {19, 1}});
    // In mode 2 each point takes its type from its own flag, 1 for a corner and 0 for a curve
    // point, so there must be one flag for each of the three points.
    run.cornerMode = 2;
    run.pointFlags.Add(1);
    run.pointFlags.Add(0);
    run.pointFlags.Add(1);
    // The column's side 1 starts next to the run's end: turned, the run's end moved
    // onto its start.
    const Obj column = Make(Obj::kColumnPiece, {{20, 20}, {20, 0}, {40, 20}, {40, 0}});
    // The run ends on (19, 1), about 1.4 from the column's point (20, 0) and 19 from (20, 20). The
    // column is therefore turned to start on (20, 0), and the run's last point moves there to meet
    // it.
    CSimpleObjArray pieces = List({Make(Obj::kJump, {{0, 0}, {0, 0}}), run, column});
    ShapeListObjects::CShapeList list;
    holder.ConvertToShapes(&pieces, &list, {0, 0}, {0, 0}, false);
    ASSERT_EQ(Types(list), (std::vector<ObjectTypes>{ObjectTypes::ColourStitch, ObjectTypes::JumpStitch,
                                                     ObjectTypes::JumpStitch, ObjectTypes::RunningStitch,
                                                     ObjectTypes::LegacyColumnStitch}));
    auto* line = dynamic_cast<ShapeListObjects::SRunningStitch*>(At(list, 3));
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->GetCount(), 3u);
    // Its first point moved onto the jump's end.
    EXPECT_EQ(line->GetPoints()[0], (PointI{0, 0}));
    EXPECT_EQ(line->GetPoints()[2], (PointI{20, 0}));
    EXPECT_EQ(line->GetCorners()[0], ShapeListObjects::ECurvePointType::CornerPoint);
    // The middle point is the one that shows the flags at work, since its flag differs from those
    // of the two ends.
    EXPECT_EQ(line->GetCorners()[1], ShapeListObjects::ECurvePointType::CurvePoint);
    EXPECT_EQ(line->stitchLength, uint32_t(CFontDataHolder::kRunningStitchLength));
    EXPECT_EQ(First(list, 4), (PointI{20, 0}));

    // Corner modes 0 and 1 give every point one type.
    for (int mode : {0, 1}) {
        Obj plain = Make(Obj::kRunningLine, {{0, 0}, {10, 0}, {20, 0}});
        plain.cornerMode = mode;
        CSimpleObjArray one = List({Make(Obj::kJump, {{0, 0}, {0, 0}}), plain});
        ShapeListObjects::CShapeList out;
        holder.ConvertToShapes(&one, &out, {0, 0}, {0, 0}, false);
        auto* l = dynamic_cast<ShapeListObjects::SRunningStitch*>(At(out, 3));
        ASSERT_NE(l, nullptr);
        // The line's ends are corners whatever their type.
        ASSERT_EQ(l->GetCount(), 3u);
        // Mode 0 gives the type with value 1 and mode 1 the type with value 0, so the two numbers
        // run opposite ways.
        EXPECT_EQ(int(l->GetCorners()[1]), mode == 0 ? 1 : 0);
    }

    ShapeListObjects::CShapeList start;
    // On its own this adds the colour change and no jump, and puts it exactly on the given
    // position.
    holder.AddInitialShapes(&start, {7, 8});
    EXPECT_EQ(Types(start), (std::vector<ObjectTypes>{ObjectTypes::ColourStitch}));
    EXPECT_EQ(First(start, 0), (PointI{7, 8}));
}

} // namespace
} // namespace QorSoftware
