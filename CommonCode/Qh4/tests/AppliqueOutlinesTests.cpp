/*
 * Checks the two functions that collect applique outlines from a sub-design, one as rounded
 * polylines and one as curve points with a type per point. Both return groups, one for each
 * applique stitch that yields an outline, with one entry per non-empty shape. Both can also close
 * the loops and fill a list of counts. The helpers build stitches with shapes, with empty shapes
 * or with no data.
 */
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/AppliqueOutlines.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using namespace QorSoftware::Qh4::StitchAlgorithms;
using CommonTypes::PointF;

namespace {
using Shape = std::vector<AppliqueData::Point_Corner>;

// The start lies off whole units, so rounding shows: it becomes (0, 1) in a polyline and stays
// (0.4, 0.6) in a curve. The last point is no corner, so both point types occur.
Shape Triangle(float dx)
{
    return {{{dx + 0.4f, 0.6f}, true}, {{dx + 10, 0}, true}, {{dx + 5, 8}, false}};
}

// With withData false the stitch gets no applique data at all and the shapes are ignored.
void AddApplique(CEmbSubDesign& d, std::vector<Shape> shapes, bool withData = true)
{
    CEmbStitch s(CommonTypes::PointI{}, EmbStitchType::Applique, true, true);
    if (withData) {
        auto data = std::make_unique<AppliqueData>();
        data->shapes = std::move(shapes);
        s.stitchData = std::move(data);
    }
    d.AddStitch(std::move(s));
}
} // namespace

TEST(AppliqueOutlines, NoAppliqueStitchesGiveNothing)
{
    CEmbSubDesign d;
    d.AddStitch(CEmbStitch(CommonTypes::PointI{1, 1}, EmbStitchType::Stitch, true, true));
    // The stale 9 shows that the list is emptied even when nothing is found. The last call shows
    // that a null list is accepted.
    std::vector<int> counts = {9};
    EXPECT_TRUE(ExtractAppliquePolylines(d, true, &counts).empty());
    EXPECT_TRUE(counts.empty());
    EXPECT_TRUE(ExtractAppliqueQorCurves(d, true, nullptr).empty());
}

TEST(AppliqueOutlines, GroupsFollowTheStitchesThatYieldOutlines)
{
    CEmbSubDesign d;
    AddApplique(d, {Triangle(0), Triangle(20)});
    AddApplique(d, {});                  // no shapes: no group
    AddApplique(d, {}, false);           // no data: no group
    AddApplique(d, {Shape{}});           // only an empty shape: no group
    d.AddStitch(CEmbStitch(CommonTypes::PointI{}, EmbStitchType::Stitch, true, true));
    AddApplique(d, {Shape{}, Triangle(40)});
    std::vector<int> counts;
    const auto polylines = ExtractAppliquePolylines(d, false, &counts);
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_EQ(polylines[0].size(), 2u);
    EXPECT_EQ(polylines[1].size(), 1u);
    // One count per group, not per outline: the first group has two outlines but a single entry.
    EXPECT_EQ(counts, (std::vector<int>{1, 1}));
    const auto curves = ExtractAppliqueQorCurves(d, false, &counts);
    ASSERT_EQ(curves.size(), 2u);
    // The empty shape takes no place in its group, so the triangle shifted by 40 is entry 0 and
    // starts at 40 + 0.4.
    EXPECT_EQ(curves[1][0].first[0], (PointF{40.4f, 0.6f}));
    EXPECT_EQ(counts, (std::vector<int>{1, 1}));
}

TEST(AppliqueOutlines, PolylinesAreRoundedAndLoopsClosedOnce)
{
    CEmbSubDesign d;
    AddApplique(d, {Triangle(0)});
    const auto open = ExtractAppliquePolylines(d, false, nullptr);
    const auto closed = ExtractAppliquePolylines(d, true, nullptr);
    ASSERT_FALSE(open[0][0].empty());
    for (const auto& p : open[0][0]) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
    }
    EXPECT_EQ(open[0][0].front(), (PointF{0, 1}));
    // Closing adds exactly one point, a repeat of the start.
    ASSERT_EQ(closed[0][0].size(), open[0][0].size() + 1);
    EXPECT_EQ(closed[0][0].back(), closed[0][0].front());

    const auto curves = ExtractAppliqueQorCurves(d, true, nullptr);
    const auto& [points, types] = curves[0][0];
    // Three points plus the repeated start, which also brings its corner type 1 along.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[3], (PointF{0.4f, 0.6f}));
    EXPECT_EQ(types, (std::vector<int>{1, 1, 0, 1}));

    CEmbSubDesign alreadyClosed;
    Shape loop = Triangle(0);
    // This loop already ends where it starts, so closing must leave its four points alone.
    loop.push_back(loop.front());
    AddApplique(alreadyClosed, {loop});
    EXPECT_EQ(ExtractAppliqueQorCurves(alreadyClosed, true, nullptr)[0][0].first.size(), 4u);
    const auto line = ExtractAppliquePolylines(alreadyClosed, true, nullptr)[0][0];
    EXPECT_EQ(line.back(), line.front());
    // The point before the last must differ from it, or the start would have been added twice.
    EXPECT_NE(line[line.size() - 2], line.back());
}
