/*
 * Checks the wave fill from its geometric helpers up to finished stitches. Most tests build a
 * shape, pass it with guide lines through one helper that returns a configured fill, then call one
 * stage and compare its output with hand-computed coordinates. The earlier tests look at bounding
 * boxes, parallel curves, repeats, copy ranges and guide line storage. The later ones generate
 * stitches into a sink or a stitch buffer and check that the positions stay in the shape, and in
 * two cases that a second run gives the same result.
 */
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/SpecialityFills.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "CanFileManager/VadadAderFill/WaveFillCreator.h"
#include "TrimmedFillHelpers.h"

#include <gtest/gtest.h>

namespace {

using namespace TrimmedFills;
using QorSoftware::CWaveFill;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::Qh4::EmbStitchType;

using Lines = std::deque<std::vector<PointI>>;
using Types = std::deque<std::vector<int32_t>>;

// Returns a fill by value that is ready to generate. Callers may still change public switches such
// as mirror and flip afterwards.
CWaveFill Wave(const Shape& s, const Lines& lines, double density)
{
    CWaveFill g;
    g.SetShapePoints(s.points, s.types, s.counts, 0, 2, true);
    Types types;
    // The types must run parallel to the lines: one inner vector per line and one entry per point,
    // all 1, so a 5-point line gets five ones.
    for (const auto& l : lines)
        types.emplace_back(l.size(), 1);
    g.SetGuideLines(lines, types);
    g.density = density;
    return g;
}

TEST(WaveFill, UnionRectangleOfLines)
{
    // The first line is horizontal, so its box has no height and adds nothing to the union. That
    // is why the result starts at 10,10 and ends at 20 rather than reaching 0 and 100. No lines at
    // all give the zero rectangle.
    const Lines lines{{{0, 0}, {100, 0}}, {{10, 10}, {20, 20}}};
    EXPECT_EQ(QorSoftware::GetBoundingRectangle(lines), (RectI{10, 10, 20, 20}));
    EXPECT_EQ(QorSoftware::GetBoundingRectangle(Lines{}), (RectI{0, 0, 0, 0}));
}

TEST(WaveFill, OneStraightGuideLineGivesAlternatingParallelCopies)
{
    const Shape s = Square(0, 0, 400);
    // The guide line overhangs the square by 50 on both sides. With a spacing of 40 around y =
    // 200, the copies fall on 0, 40, ... 400, which is 11 curves and satisfies the minimum of 10
    // below.
    CWaveFill g = Wave(s, {{{-50, 200}, {450, 200}}}, 40);
    Lines curves;
    Types types;
    ASSERT_TRUE(g.MakeShapeWave(curves, types));
    ASSERT_GE(curves.size(), 10u);
    for (size_t i = 0; i < curves.size(); ++i) {
        const auto& c = curves[i];
        for (const PointI& p : c)
            EXPECT_EQ(p.y, c.front().y) << i;
        if (i > 0) {
            // The absolute difference lets the curves run up or down the shape, as long as
            // neighbours are exactly one density apart.
            EXPECT_EQ(std::abs(c.front().y - curves[i - 1].front().y), 40) << i;
            // Each side of the comparison is true for a curve running left to right, so neighbours
            // must run in opposite directions.
            EXPECT_NE(c.front().x < c.back().x, curves[i - 1].front().x < curves[i - 1].back().x) << i;
        }
    }
    // From the first copy beyond the rectangle on one side to the first beyond it on the other.
    int32_t top = 1 << 30, bottom = -(1 << 30);
    // Both extremes start far outside the coordinates used, so the first curve replaces them. The
    // four checks that follow allow top from -40 to 0 and bottom from 400 to 440, meaning the
    // square is covered with less than one surplus copy past the first that reaches the edge.
    for (const auto& c : curves)
        top = std::min(top, c.front().y), bottom = std::max(bottom, c.front().y);
    EXPECT_LE(top, 0);
    EXPECT_GE(bottom, 400);
    EXPECT_GT(top, -40 - 1);
    EXPECT_LT(bottom, 440 + 1);
}

TEST(WaveFill, RepeatsAlongTheChord)
{
    const Shape s = Square(0, 0, 400);
    // The chord runs from (150, 200) to (250, 200), so one repeat is 100 long and its
    // perpendicular bisector is x = 200. The points at y = 180 and y = 220 differ, which makes
    // plain, mirrored and flipped repeats distinguishable.
    const std::vector<PointI> wave{{150, 200}, {175, 180}, {200, 200}, {225, 220}, {250, 200}};
    const std::vector<int32_t> smooth{1, 0, 0, 0, 1};
    CWaveFill g = Wave(s, {wave}, 40);
    std::vector<PointI> pts;
    std::vector<int32_t> ts;
    g.mirror = g.flip = false;
    ASSERT_TRUE(g.PrepareFillingCurve(wave, smooth, pts, ts, {200, 200}, 300));
    // Plain repeats: the line moved by whole chords, seams not doubled.
    ASSERT_GT(pts.size(), wave.size());
    // Captures pts by reference, so after each later call it searches the newly generated curve.
    auto contains = [&](PointI p) { return std::find(pts.begin(), pts.end(), p) != pts.end(); };
    EXPECT_TRUE(contains({175 + 100, 180}));
    EXPECT_TRUE(contains({175 - 100, 180}));
    // The end of one repeat coincides with the start of the next, for example at (250, 200). Equal
    // neighbours would mean that this shared point was kept twice.
    EXPECT_EQ(std::adjacent_find(pts.begin(), pts.end()), pts.end());
    EXPECT_EQ(pts.size(), ts.size());
    // Mirror alone: every second repeat mirrored across the chord's perpendicular bisector.
    g.mirror = true;
    ASSERT_TRUE(g.PrepareFillingCurve(wave, smooth, pts, ts, {200, 200}, 300));
    EXPECT_TRUE(contains({225 + 100, 180}));  // the mirror of (175, 180) in the first repeat
    EXPECT_TRUE(contains({175 + 200, 180}));  // the second repeat plain again
    // Flip alone: reflected across the chord.
    g.mirror = false;
    // Reflection across y = 200 turns 180 into 220, so (175, 180) becomes (175, 220) and then
    // (275, 220) one repeat on. A plain repeat has y = 180 at that x.
    g.flip = true;
    ASSERT_TRUE(g.PrepareFillingCurve(wave, smooth, pts, ts, {200, 200}, 300));
    EXPECT_TRUE(contains({175 + 100, 220}));
    // Coinciding end points give a chord of length zero, which has no direction to repeat along,
    // so the call must report failure.
    EXPECT_FALSE(g.PrepareFillingCurve({{1, 1}, {1, 1}}, {1, 1}, pts, ts, {0, 0}, 10));
}

TEST(WaveFill, CopyRangesOfCurvesInsideBeyondAndAcrossTheRectangle)
{
    const RectI rect{0, 0, 100, 100};
    struct Case {
        std::vector<PointI> curve;
        int32_t low, high;
    };
    // The expected bounds follow from steps of 10. In the first case 120 - 12 * 10 = 0 still
    // touches the rectangle, and the 13th step is the first clear of it. In the last case 300 - 20
    // * 10 = 100 reaches the edge, and 320 - 23 * 10 = 90 is the first value with the whole curve
    // past it.
    const Case cases[] = {
        // Across the rectangle: copies -k cross while the moved rectangle still meets it.
        {{{50, -20}, {50, 120}}, -13, 13},
        // Wholly inside: from the first copy that meets the rectangle's lower edge, and not on.
        {{{50, 40}, {50, 60}}, -6, -3},
        // Far beyond: the copies that reach it, searched towards the rectangle.
        {{{50, 300}, {50, 320}}, 20, 23},
    };
    for (const Case& c : cases) {
        int32_t low = 0, high = 0;
        // The range comes back through the last two arguments. The curve's first y labels a
        // failure, since it differs in each case.
        CWaveFill::DecideFillRange(c.curve, 0, 10, rect, low, high);
        EXPECT_EQ(std::make_pair(low, high), std::make_pair(c.low, c.high)) << c.curve[0].y;
    }
}

TEST(WaveFill, GuideLinesAreStoredInOneDirection)
{
    CWaveFill g;
    Types t{{1, 1}, {1, 1}};
    // A second line drawn the other way round is stored reversed.
    EXPECT_TRUE(g.SetGuideLines({{{0, 0}, {100, 0}}, {{100, 50}, {0, 50}}}, t));
    // Stops the test here on a wrong count, because the next check indexes the second line.
    ASSERT_EQ(g.guideLines.size(), 2u);
    EXPECT_EQ(g.guideLines[1].front(), (PointI{0, 50}));
    // One whose chord crosses the first is left out.
    EXPECT_FALSE(g.SetGuideLines({{{0, 0}, {100, 0}}, {{50, -50}, {50, 50}}}, t));
    EXPECT_EQ(g.guideLines.size(), 1u);
}

// The guide lines at 150 and 250 split the square into two outer bands and a gap. Curves are
// sorted by whether all their points lie in one outer band, with a guide line's own y counting as
// outside the gap.
TEST(WaveFill, TwoGuideLinesCopyOutwardsAndMorphBetween)
{
    const Shape s = Square(0, 0, 400);
    CWaveFill g = Wave(s, {{{-50, 150}, {450, 150}}, {{-50, 250}, {450, 250}}}, 30);
    Lines curves;
    Types types;
    ASSERT_TRUE(g.MakeShapeWave(curves, types));
    size_t above = 0, below = 0, between = 0;
    for (const auto& c : curves) {
        bool allAbove = true, allBelow = true;
        for (const PointI& p : c)
            allAbove &= p.y <= 150, allBelow &= p.y >= 250;
        // Adding a bool counts one for true. A curve that fits neither band, because it enters the
        // gap or spans it, counts as between.
        above += allAbove, below += allBelow;
        between += !allAbove && !allBelow;
    }
    EXPECT_GE(above, 5u);
    EXPECT_GE(below, 5u);
    EXPECT_EQ(between, 1u); // the one transition
}

TEST(WaveFill, TemporaryDesignRandomisesLongSegments)
{
    CWaveFill g;
    // A segment of 40 stays whole, so the design holds a leading colour change plus the two
    // points. The 60 long segment further down gains at least one stitch in between, yet must
    // still end exactly on its last point.
    std::vector<PointI> near{{0, 0}, {40, 0}};
    auto d = g.CreateDesignFromStitchPoints(near);
    ASSERT_EQ(d->GetStitchCount(), 3u);
    EXPECT_EQ(d->GetStitchAt(0).stitchType, EmbStitchType::ColourChange);
    EXPECT_FALSE(d->GetStitchAt(0).selected);
    EXPECT_EQ(d->GetStitchAt(1).pt, (PointI{0, 0}));
    EXPECT_EQ(d->GetStitchAt(2).pt, (PointI{40, 0}));
    std::vector<PointI> far{{0, 0}, {60, 0}};
    d = g.CreateDesignFromStitchPoints(far);
    EXPECT_GT(d->GetStitchCount(), 3u);
    EXPECT_EQ(d->GetStitchAt(unsigned(d->GetStitchCount() - 1)).pt, (PointI{60, 0}));
    std::vector<PointI> none;
    // Without points there is no design at all, rather than one holding only the colour change.
    EXPECT_EQ(g.CreateDesignFromStitchPoints(none), nullptr);
}

TEST(WaveFill, StitchesStayInTheShapeAndRepeat)
{
    Shape s = Square(0, 0, 600);
    // The second contour lies inside the first and acts as a hole, so the containment check also
    // covers the 200 to 400 square in the middle.
    AddContour(s, {{200, 200}, {400, 200}, {400, 400}, {200, 400}});
    // Builds a new fill and sink on each call, so no state carries over and two runs can be
    // compared point by point.
    auto run = [&](const Lines& lines, double density) {
        CWaveFill g = Wave(s, lines, density);
        Sink sink;
        g.MakeStitches(*sink.ctx);
        return Positions(sink.Stitches());
    };
    const Lines two{{{0, 100}, {150, 60}, {300, 100}, {450, 140}, {600, 100}}, {{0, 500}, {300, 450}, {600, 500}}};
    const auto pts = run(two, 30);
    ASSERT_GT(pts.size(), 200u);
    for (const PointI& p : pts)
        ASSERT_TRUE(InShape(s, p, 1.0)) << p.x << "," << p.y;
    EXPECT_LE(LongestStitch(pts, 0), kLongestTrimmedStitch);
    // Exact equality requires any randomised splitting of long segments to be repeatable from run
    // to run.
    EXPECT_EQ(run(two, 30), pts);
    // A density of 0 from a file is taken as 1 and ends.
    const Shape small = Square(0, 0, 100);
    CWaveFill z;
    z.SetShapePoints(small.points, small.types, small.counts, 0, 0, true);
    z.SetGuideLines({{{0, 50}, {100, 50}}}, {{1, 1}});
    z.density = 0;
    Sink sink;
    z.MakeStitches(*sink.ctx);
    EXPECT_FALSE(sink.Stitches().empty());
}

TEST(WaveFill, MotifCurvesAlternateTheirSwitchesAndRestoreThem)
{
    const Shape s = Square(0, 0, 400);
    CWaveFill g = Wave(s, {{{-50, 200}, {450, 200}}}, 60);
    // The motif is never passed to the fill, yet its switches list is read after the canvas is
    // made. It therefore has to be alive before that call.
    EchoMotif motif;
    ShapeListObjects::MotifParameters::MotifLineParams params;
    params.reverse = true;
    params.mirror = false;
    std::vector<PointI> canvas;
    g.MakeMotifCanvas(canvas, params);
    EXPECT_GT(canvas.size(), 100u);
    // The parameters go in as a modifiable object and the switches vary per curve, so the caller's
    // values must be back in place afterwards.
    EXPECT_TRUE(params.reverse);
    EXPECT_FALSE(params.mirror);
    // Even curves with both switches off, odd ones with the negated switches.
    ASSERT_GE(motif.switches.size(), 4u);
    // The pairs hold reverse first, then mirror. Negating the given true and false yields false
    // and true for the odd curves.
    for (size_t i = 0; i < motif.switches.size(); ++i)
        EXPECT_EQ(motif.switches[i], i % 2 == 0 ? std::make_pair(false, false) : std::make_pair(false, true)) << i;
    Sink sink;
    g.MakeMotifStitches(*sink.ctx, params);
    const auto pts = Positions(sink.Stitches());
    ASSERT_GT(pts.size(), 50u);
    for (const PointI& p : pts)
        ASSERT_TRUE(InShape(s, p, 1.0)) << p.x << "," << p.y;
}

TEST(WaveFill, MultiWaveObjectStitchesEndToEnd)
{
    const std::vector<PointI> rect = {{0, 0}, {1000, 0}, {1000, 600}, {0, 600}};
    const std::vector<int32_t> corners(4, 1);
    // This shape serves only the containment check; the fill object gets the same rectangle
    // through the raw point and type arrays with their count of 4.
    Shape s;
    AddContour(s, rect);
    // Each call makes its own object and context and copies the positions out before both are
    // destroyed, so the final comparison is between two independent runs.
    auto stitch = [&] {
        ShapeListObjects::SVadadAderFill o(rect.data(), corners.data(), 4);
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        o.CreateStitches(*ctx);
        auto b = o.GetStitchBuffer();
        return Positions(std::vector<CEmbStitch>(b->BeginStitch(), b->EndStitch()));
    };
    const auto pts = stitch();
    ASSERT_GT(pts.size(), 200u);
    for (const PointI& p : pts)
        ASSERT_TRUE(InShape(s, p, 1.0)) << p.x << "," << p.y;
    EXPECT_LE(LongestStitch(pts, 0), kLongestTrimmedStitch);
    EXPECT_EQ(stitch(), pts);
}

} // namespace
