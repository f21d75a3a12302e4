/*
 * Checks how the flat point list of a satin column splits into its two sides, and how columns and
 * outlines are reversed in place. Pts numbers each point through its x, so the x values read back
 * by Xs show where every point went. Column offers its points only through EnumPointData, and the
 * reversing functions reach them by group name, edit them through the pointers they are handed,
 * and leave the object dirty when they changed something.
 */
#include "FakeObjects.h"

#include "CanFileManager/DesignObjectsReverse.h"

#include "PointTypeNames.h"

#include <gtest/gtest.h>

using namespace ShapeListObjects;
using namespace PointTypeNames;
using namespace FakeObjects;

namespace {


// An object with one typed group of a chosen name.
struct Column : Plain<ObjectTypes(28)> {
    // The group name decides which reversals apply: "column" here, and "outline" in the last test,
    // where the column reversal is then refused.
    std::string name = "column";
    MyObjPtsWithCorners store;
    void EnumPointData(const EnumCallback& cb, const char* group, const EnumPointParameters&) override
    {
        // A null or empty group asks for whatever there is. Any other name must match, or the
        // callback never runs and the caller sees no change.
        if (group && *group && name != group)
            return;
        EnumData d;
        // These pointers lead straight into the store, so the callback edits it in place. The
        // count comes from the points alone, so types must be just as long.
        d.points = store.points.data();
        d.curveTypes = store.types.data();
        d.count = uint32_t(store.points.size());
        d.type = EnumData::Type::SatinColumn;
        if (cb(name, d, this))
            SetDirty(true);
    }
};

std::vector<PointI> Pts(int n)
{
    std::vector<PointI> v;
    for (int i = 0; i < n; ++i)
        v.push_back({i, 100 * i});
    return v;
}

std::vector<int> Xs(const std::vector<PointI>& v)
{
    std::vector<int> out;
    for (const auto& p : v)
        out.push_back(p.x);
    return out;
}

std::vector<int> Xs(const ColumnSide& side)
{
    std::vector<int> out;
    for (const auto& e : side)
        out.push_back(e.point.x);
    return out;
}

} // namespace

TEST(ColumnSides, SideAssignment)
{
    // With units of one point the sides alternate, so point 4 lands on side 0 at position 2, after
    // points 0 and 2.
    const auto five = AssignColumnSides(5, 1);
    const int sides5[] = {0, 1, 0, 1, 0}, pos5[] = {0, 0, 1, 1, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(five[i].side, sides5[i]);
        EXPECT_EQ(five[i].position, uint64_t(pos5[i]));
    }
    // With units of three, points 0 to 2 go to side 0 and 3 to 5 to side 1. Point 6 returns to
    // side 0 at position 3.
    const auto seven = AssignColumnSides(7, 3);
    const int sides7[] = {0, 0, 0, 1, 1, 1, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(seven[i].side, sides7[i]);
    EXPECT_EQ(seven[6].position, 3u);
}

TEST(ColumnSides, ExtractProgramAndBezierColumns)
{
    MyObjPtsWithCorners program;
    program.points = Pts(6);
    program.types = {K, K, C, C, K, K};
    auto s = ExtractColumnSides(program, true);
    EXPECT_EQ(Xs(s.first), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(Xs(s.second), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(s.curveType, ECurveType::ProgramCurve);
    EXPECT_EQ(s.first[1].type, C);

    MyObjPtsWithCorners bezier;
    bezier.points = Pts(12);
    bezier.types = {H, BC, H, H, BC, H, H, BC, H, H, BC, H};
    s = ExtractColumnSides(bezier, false);
    EXPECT_EQ(Xs(s.first), (std::vector<int>{0, 1, 2, 6, 7, 8}));
    EXPECT_EQ(Xs(s.second), (std::vector<int>{3, 4, 5, 9, 10, 11}));
    EXPECT_EQ(s.curveType, ECurveType::BezierCurve);
    // With true, each Bézier side loses its outermost handles: 0 and 8 from the first side, 3 and
    // 11 from the second. The inner handles stay.
    s = ExtractColumnSides(bezier, true);
    EXPECT_EQ(Xs(s.first), (std::vector<int>{1, 2, 6, 7}));
    EXPECT_EQ(Xs(s.second), (std::vector<int>{4, 5, 9, 10}));

    MyObjPtsWithCorners odd;
    odd.points = Pts(3);
    odd.types = {ECurvePointType(6), K, K};
    EXPECT_TRUE(ExtractColumnSides(odd, false).first.empty());
    EXPECT_TRUE(ExtractColumnSides(MyObjPtsWithCorners{}, false).first.empty());
}

TEST(ColumnSides, ReversingColumns)
{
    Column c;
    c.store.points = Pts(6);
    c.store.types = {K, K, C, C, K, K};
    c.SetDirty(false);
    // The rungs {0,1}, {2,3}, {4,5} change order, but each keeps its left and right point. Side to
    // side does the opposite: the rungs stay put and their two points swap.
    EXPECT_TRUE(ReverseColumnEndToEnd(c));
    EXPECT_EQ(Xs(c.store.points), (std::vector<int>{4, 5, 2, 3, 0, 1}));
    EXPECT_TRUE(c.IsDirty());

    c.store.points = Pts(6);
    EXPECT_TRUE(ReverseColumnSideToSide(c));
    EXPECT_EQ(Xs(c.store.points), (std::vector<int>{1, 0, 3, 2, 5, 4}));

    // Rails of different lengths cannot change places.
    c.store.points = Pts(5);
    c.store.types = {K, K, K, K, K};
    c.SetDirty(false);
    EXPECT_FALSE(ReverseColumnSideToSide(c));
    EXPECT_EQ(Xs(c.store.points), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(c.IsDirty());
    EXPECT_FALSE(ReverseOutline(c)); // no outline group

    // Bézier triples reverse as units, their handles swapped.
    c.store.points = Pts(12);
    c.store.types = {H, BC, H, H, BC, H, H, BC, H, H, BC, H};
    // The first side holds the units 0-2 and 6-8, so its first place now takes 8, 7, 6.
    EXPECT_TRUE(ReverseColumnEndToEnd(c));
    EXPECT_EQ(Xs(c.store.points), (std::vector<int>{8, 7, 6, 11, 10, 9, 2, 1, 0, 5, 4, 3}));
}

TEST(ColumnSides, ReversingOutlines)
{
    Column line;
    line.name = "outline";
    line.store.points = Pts(4);
    line.store.types = {K, C, C, K};
    line.store.types[1] = BC; // types travel with their points
    EXPECT_TRUE(ReverseOutline(line));
    EXPECT_EQ(Xs(line.store.points), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(line.store.types, (std::vector<ECurvePointType>{K, C, BC, K}));
    EXPECT_FALSE(ReverseColumnEndToEnd(line));

    // A single stitch's outline group reverses too: start and end change places.
    PairStitch s({1, 1}, {9, 9}, 60);
    EXPECT_TRUE(ReverseOutline(s));
    EXPECT_EQ(s.outline.points[0], (PointI{9, 9}));
}
