/*
 * Checks point mappings with integer points whose images can be worked out by hand. An envelope is
 * built from curves, a curve size and a target rectangle, then called with points; slants and
 * shifts are built from plain numbers. Sampling, lookup and upscaling of curves are tested apart
 * from the envelopes. Curves only point at their samples, so the vectors behind them stay in scope
 * while they are in use. In these cases y grows downwards and angles are in tenths of a degree.
 */
#include "Monogramming/Transforms/PointTransforms.h"

#include <gtest/gtest.h>

using namespace MonoTransforms;
using Points = std::vector<PointI>;

namespace {
// The curve borrows p's buffer, so p has to outlive it. A braced list passed straight in lasts
// only to the end of the full expression, which is enough for a single call. Kind 0 is taken as a
// polyline, kind 1 as a Bézier chain.
YTCurve Line(const Points& p, int kind = 0) { return YTCurve{kind, p.data(), int32_t(p.size())}; }
} // namespace

TEST(PointTransforms, StraightEnvelopeLeavesPointsWhereTheyAre)
{
    // The curves lie on y 0 and y 128 of a 128 high box, so the envelope is the box itself and has
    // nothing to bend.
    const Points top{{0, 0}, {128, 0}}, bottom{{0, 128}, {128, 128}};
    const RectI rect{100, 200, 1380, 1480};
    const auto t = MakeY2Transform(Line(top), Line(bottom), SizeI{128, 128}, rect);
    // The rectangle is 1280 wide, ten units per curve unit. The last point is 23 from the left
    // edge, or 2.3 curve units, so a position between whole curve units must also come back
    // exactly.
    for (const PointI p : {PointI{100, 200}, PointI{740, 840}, PointI{1380, 1480}, PointI{123, 1400}})
        EXPECT_EQ((*t)(p), p);
    int baseline = 7;
    RectI r = rect;
    t->AdjustForBaseline(baseline, r);
    EXPECT_EQ(baseline, 7);
    EXPECT_EQ(r, rect);
}

TEST(PointTransforms, BulgingTopLineMovesTheTopEdgeAtTheSides)
{
    // The top curve is 24 down at both sides and 0 in the middle. Halfway down the left edge, a
    // point lands midway between the bent top at 240 and the bottom at 1280, which is 760.
    const Points top{{0, 24}, {64, 0}, {128, 24}}, bottom{{0, 128}, {128, 128}};
    const RectI rect{0, 0, 1280, 1280};
    const auto t = MakeY2Transform(Line(top), Line(bottom), SizeI{128, 128}, rect);
    EXPECT_EQ((*t)(PointI{0, 0}), (PointI{0, 240}));       // 24/128 of the height
    EXPECT_EQ((*t)(PointI{1280, 0}), (PointI{1280, 240}));
    EXPECT_EQ((*t)(PointI{640, 0}), (PointI{640, 0}));     // not at the centre
    EXPECT_EQ((*t)(PointI{0, 1280}), (PointI{0, 1280}));   // the bottom stays
    EXPECT_EQ((*t)(PointI{0, 640}), (PointI{0, 760}));     // halfway blends
    // Zero width or height: every x on the left edge, every y on the top edge.
    const auto thin = MakeY2Transform(Line(top), Line(bottom), SizeI{128, 128}, RectI{50, 0, 50, 1280});
    EXPECT_EQ((*thin)(PointI{90, 1280}).x, 50);
    const auto flat = MakeY2Transform(Line(top), Line(bottom), SizeI{128, 128}, RectI{0, 30, 1280, 30});
    EXPECT_EQ((*flat)(PointI{640, 99}).y, 30);
    // A size of 0 (never from a parsed script) changes nothing.
    EXPECT_EQ((*MakeY2Transform(Line(top), Line(bottom), SizeI{0, 128}, rect))(PointI{3, 4}), (PointI{3, 4}));
}

TEST(PointTransforms, SampleTablesKeepOneSamplePerXAndExtendFlat)
{
    // The samples are out of order and x 10 occurs twice, so four points give three table entries
    // sorted by x.
    const Points p{{10, 5}, {0, 1}, {10, 7}, {20, 9}};
    std::vector<Maths::CPointT<float>> table;
    SetupCurve<float>(Line(p), table);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].x, 0.0f);
    EXPECT_EQ(table[1].x, 10.0f);
    EXPECT_EQ(table[2].x, 20.0f);
    // Left of the first sample the lookup returns that sample's y, 1, and right of the last one it
    // returns 9, with no extrapolation.
    EXPECT_EQ(LookupCurve(table, -5.0f), 1.0f);
    EXPECT_EQ(LookupCurve(table, 99.0f), 9.0f);
    // x 15 is midway between 10 and 20, so the result is the mean of both heights. Reading
    // table[1].y leaves open which of the two samples at x 10 was kept.
    EXPECT_EQ(LookupCurve(table, 15.0f), (table[1].y + 9.0f) / 2);
    EXPECT_EQ(LookupCurve({}, 1.0f), 0.0f);
    // A Bézier chain is flattened first; fewer than four points give no samples.
    const Points bez{{0, 32}, {42, 0}, {86, 0}, {128, 32}};
    std::vector<Maths::CPointT<float>> curve;
    SetupCurve<float>(Line(bez, 1), curve);
    EXPECT_GE(curve.size(), 4u);
    std::vector<Maths::CPointT<float>> none;
    SetupCurve<float>(Line({{0, 0}, {1, 1}}, 1), none);
    EXPECT_TRUE(none.empty());
}

TEST(PointTransforms, UpscaleFactorFollowsTheRectangle)
{
    struct Case {
        RectI rect;
        SizeI size;
        int k;
    };
    // The factor is the rectangle's extent over the curve size, kept within 1 to 1024: 1280/128
    // gives 10, 10/128 is raised to 1, and 2000000/128 = 15625 is cut to 1024. The last rectangle
    // runs from 1280 back to 0 and still gives 10, so the sign of the width does not matter.
    const Case cases[] = {{{0, 0, 1280, 640}, {128, 128}, 10}, {{0, 0, 10, 10}, {128, 128}, 1},
                          {{0, 0, 2000000, 10}, {128, 128}, 1024}, {{1280, 0, 0, 0}, {128, 128}, 10}};
    for (const Case& c : cases) {
        const Points p{{1, 2}, {3, 4}};
        YTCurve out;
        // The scaled curve only points at its samples, so this storage must stay alive while out
        // is read.
        std::vector<PointI> storage;
        EXPECT_EQ(UpscaleForBetterResolution(Line(p), out, storage, c.size, c.rect), c.k);
        ASSERT_EQ(out.count, 2);
        EXPECT_EQ(out.points[1], (PointI{3 * c.k, 4 * c.k}));
    }
}

TEST(PointTransforms, ThreeCurveEnvelopeUsesTheBandOfThePoint)
{
    // The three curves are 128 apart, so the two bands are equally high in curve units.
    const Points top{{0, 0}, {128, 0}}, middle{{0, 128}, {128, 128}}, bottom{{0, 256}, {128, 256}};
    const RectI rect{0, 0, 1000, 1000};
    // Baseline at the top: the upper band reaches as far above as the lower below.
    const auto t = MakeY3Transform(Line(top), Line(middle), Line(bottom), SizeI{128, 128}, rect, 0);
    EXPECT_EQ((*t)(PointI{500, 500}), (PointI{500, 500}));
    EXPECT_EQ((*t)(PointI{500, -300}), (PointI{500, -300}));
    // A lowered baseline curve pulls points of the upper band down.
    const Points low{{0, 192}, {128, 192}};
    // The baseline now splits the rectangle at 500, and 256 curve units span its 1000. The lowered
    // curve at 192 therefore puts a baseline point at 192/256 of 1000, which is 750, while the
    // outer edges keep their place.
    const auto s = MakeY3Transform(Line(top), Line(low), Line(bottom), SizeI{128, 128}, rect, 500);
    EXPECT_EQ((*s)(PointI{10, 500}).y, 750);
    EXPECT_EQ((*s)(PointI{10, 0}).y, 0);
    EXPECT_EQ((*s)(PointI{10, 1000}).y, 1000);
}

TEST(PointTransforms, SlantsAndShifts)
{
    // The first argument is the row that stays put, the second the angle. At 45 degrees the
    // sideways shift equals the distance from the row: 100 above row 0 moves x from 7 to 107, and
    // 100 below row 50 moves it to -93.
    EXPECT_EQ((*MakeItalicTransform(0, 0))(PointI{7, -100}), (PointI{7, -100}));
    EXPECT_EQ((*MakeItalicTransform(0, 450))(PointI{7, -100}), (PointI{107, -100}));
    EXPECT_EQ((*MakeItalicTransform(50, 450))(PointI{7, 150}), (PointI{-93, 150}));
    // Both angles are given at x 5, which leaves no span to interpolate over, so the point stays
    // where it is.
    EXPECT_EQ((*MakeVariSkewTransform(0, 5, 300, 5, 900))(PointI{1, -100}), (PointI{1, -100}));
    // Angle 0 at x 0 and 900 at x 100: 450 at x 50.
    EXPECT_EQ((*MakeVariSkewTransform(0, 0, 0, 100, 900))(PointI{50, -10}), (PointI{60, -10}));
    EXPECT_EQ((*MakeVariSkewTransform(0, 0, 0, 100, 900))(PointI{0, -10}), (PointI{0, -10}));

    // mapped is the image of (1, 2); baseline and rect are what 0 and r turn into.
    struct Case {
        std::unique_ptr<ITransform> t;
        PointI mapped;
        int baseline;
        RectI rect;
    };
    const RectI r{0, 10, 20, 30};
    // Alignment moves the second rectangle onto the first: tops differ by 100 - 10 = 90, centres
    // by 150 - 20 = 130, bottoms by 200 - 30 = 170. AlignHalfTop takes half the way from top 10 to
    // 0, hence -5. A type outside the enumerated ones shifts nothing.
    Case cases[] = {
        {MakeYShiftTransform(5), {1, 7}, 5, {0, 15, 20, 35}},
        {MakeYShiftTransform(0), {1, 2}, 0, r},
        {MakeXShiftTransform(-4), {-3, 2}, 0, {-4, 10, 16, 30}},
        {MakeAlignmentTransform(AlignTops, RectI{0, 100, 0, 200}, r), {1, 92}, 90, {0, 100, 20, 120}},
        {MakeAlignmentTransform(AlignCentres, RectI{0, 100, 0, 200}, r), {1, 132}, 130, {0, 140, 20, 160}},
        {MakeAlignmentTransform(AlignBottoms, RectI{0, 100, 0, 200}, r), {1, 172}, 170, {0, 180, 20, 200}},
        {MakeAlignmentTransform(AlignHalfTop, RectI{}, r), {1, -3}, -5, {0, 5, 20, 25}},
        {MakeAlignmentTransform(AlignmentType(9), RectI{0, 100, 0, 200}, r), {1, 2}, 0, r},
    };
    for (Case& c : cases) {
        EXPECT_EQ((*c.t)(PointI{1, 2}), c.mapped);
        // AdjustForBaseline writes through both references, so every case starts from fresh
        // copies.
        int baseline = 0;
        RectI rect = r;
        c.t->AdjustForBaseline(baseline, rect);
        EXPECT_EQ(baseline, c.baseline);
        EXPECT_EQ(rect, c.rect);
    }
}
