/*
 * Checks how a polyline becomes a QorCurve, a list of points paired with a list of flags in which
 * 1 marks a corner and 0 a curve point. The refinement step works in place and adds curve points
 * along stretches that run from corner to corner. The fitting tests tie the two steps together:
 * asking for refinement must equal the plain fit passed through that same step.
 */
#include "Lettering/GlyphonCreation/PolylineToQorCurve.h"

#include <gtest/gtest.h>

namespace QorSoftware::Lettering::GlyphonCreation {
namespace {

using Details::RefineCornerStretches;

TEST(PolylineRefine, CornerStretchesGetCurvePointsByLength)
{
    struct Case {
        int length;
        size_t inserted;
    };
    // n = length / 100 rounded, at least 4; n - 1 points go in.
    for (const Case c : {Case{40, 0}, Case{41, 3}, Case{449, 3}, Case{460, 4}}) {
        // Both ends are corners, so the one stretch qualifies. 449 / 100 rounds to 4 parts and 460
        // / 100 to 5; length 41 would round to 0 and is lifted to 4 parts, while 40 is still too
        // short to split.
        QorCurve curve{{{0, 0}, {c.length, 0}}, {1, 1}};
        RefineCornerStretches(curve);
        ASSERT_EQ(curve.first.size(), 2 + c.inserted) << c.length;
        ASSERT_EQ(curve.second.size(), curve.first.size());
        EXPECT_EQ(curve.first.front(), (PointI{0, 0}));
        EXPECT_EQ(curve.first.back(), (PointI{c.length, 0}));
        for (size_t i = 1; i + 1 < curve.first.size(); ++i) {
            EXPECT_EQ(curve.second[i], 0) << c.length;
            EXPECT_GT(curve.first[i].x, curve.first[i - 1].x);
        }
    }
}

TEST(PolylineRefine, InsertedPointsAreEvenAndRoundedHalfAway)
{
    // 460 in five parts of 92; -41 in four parts of -10.25.
    QorCurve curve{{{0, 0}, {460, 0}, {460, -41}}, {1, 1, 1}};
    RefineCornerStretches(curve);
    // The exact y values are -10.25, -20.5 and -30.75. The middle one must become -21, which tells
    // rounding away from zero from rounding up to -20.
    const std::vector<PointI> expected{{0, 0},     {92, 0},    {184, 0},   {276, 0},  {368, 0},
                                       {460, 0},   {460, -10}, {460, -21}, {460, -31}, {460, -41}};
    EXPECT_EQ(curve.first, expected);
    EXPECT_EQ(curve.second, (std::vector<int>{1, 0, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(PolylineRefine, LeavesCurveStretchesAndMismatchedCurvesAlone)
{
    // The middle point has flag 0, so neither stretch joins two corners and both stay whole
    // despite their length.
    const QorCurve toCurvePoint{{{0, 0}, {900, 0}, {900, 900}}, {1, 0, 1}};
    QorCurve curve = toCurvePoint;
    RefineCornerStretches(curve);
    EXPECT_EQ(curve, toCurvePoint);

    // Two points with one flag: the lists cannot be read in step, so the curve must come back
    // unchanged.
    const QorCurve mismatched{{{0, 0}, {900, 0}}, {1}};
    curve = mismatched;
    RefineCornerStretches(curve);
    EXPECT_EQ(curve, mismatched);

    const QorCurve single{{{5, 5}}, {1}};
    curve = single;
    RefineCornerStretches(curve);
    EXPECT_EQ(curve, single);
}

TEST(PolylineToQorCurve, RefineAddsToTheFittedCurveOnly)
{
    const std::vector<PointI> rectangle{{0, 0}, {460, 0}, {460, 300}, {0, 300}, {0, 0}};
    const QorCurve fitted = PolylineToQorCurve(rectangle, false);
    ASSERT_FALSE(fitted.first.empty());
    ASSERT_EQ(fitted.first.size(), fitted.second.size());
    // A rectangle's corners stay corners of the fit.
    for (const PointI corner : rectangle) {
        bool found = false;
        for (size_t i = 0; i < fitted.first.size(); ++i)
            found |= fitted.first[i] == corner && fitted.second[i] == 1;
        EXPECT_TRUE(found) << corner.x << "," << corner.y;
    }
    QorCurve refined = fitted;
    RefineCornerStretches(refined);
    // Without this check the comparison below would also pass if refinement added nothing.
    EXPECT_GT(refined.first.size(), fitted.first.size());
    EXPECT_EQ(PolylineToQorCurve(rectangle, true), refined);
}

TEST(PolylineToQorCurve, TinyPolylinesGiveNoExtraPoints)
{
    EXPECT_TRUE(PolylineToQorCurve({}, true).first.empty());
    const QorCurve one = PolylineToQorCurve({{7, 9}}, true);
    // The lone point may be kept or dropped, but points and flags must still agree in number.
    EXPECT_LE(one.first.size(), 1u);
    EXPECT_EQ(one.first.size(), one.second.size());
}

TEST(PolylineToQorCurve, JustCornersMarksEveryPoint)
{
    const std::vector<PointI> line{{0, 0}, {10, 5}, {20, 0}};
    const QorCurve curve = PolylineToQorCurve_JustCorners(line);
    EXPECT_EQ(curve.first, line);
    EXPECT_EQ(curve.second, (std::vector<int>{1, 1, 1}));
    const QorCurve empty = PolylineToQorCurve_JustCorners({});
    EXPECT_TRUE(empty.first.empty());
    EXPECT_TRUE(empty.second.empty());
}

} // namespace
} // namespace QorSoftware::Lettering::GlyphonCreation
