#include "CanFileManager/LineObjects.h"
#include "CanFileManager/RadialFill.h"
#include "CanFileManager/SpecialityFills.h"
#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"
#include "TrimmedFillHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace TrimmedFills;
using QorSoftware::CRadialFill;
using QorSoftware::CTrimmedShape;
using QorSoftware::Maths::DistanceBetween2Points;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;
using ShapeListObjects::MotifParameters::MotifLineParams;

// A fill whose canvas is given: rows of horizontal zigzag across a box.
class CanvasFill : public CTrimmedShape {
public:
    void MakeCanvasStitchPoints(std::vector<PointI>& canvas) override { canvas = points; }
    std::vector<PointI> points;
};

std::vector<PointI> Zigzag(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t step)
{
    std::vector<PointI> out{{left, top}};
    bool forward = true;
    for (int32_t y = top; y <= bottom; y += step, forward = !forward) {
        out.push_back({forward ? left : right, y});
        out.push_back({forward ? right : left, y});
    }
    return out;
}

void SetShape(CTrimmedShape& g, const Shape& s, int32_t start, int32_t end, bool reversed)
{
    g.SetShapePoints(s.points, s.types, s.counts, start, end, reversed);
}

TEST(TrimmedShape, RandomizedSteps)
{
    CanvasFill g;
    std::vector<PointI> out;
    g.GetRandomizedSteps({0, 0}, {50, 0}, 50, &out);
    EXPECT_EQ(out, (std::vector<PointI>{{50, 0}}));
    EXPECT_EQ(g.randomState, 0u); // no draw for a short segment
    g.randomState = 1000;
    g.GetRandomizedSteps({0, 0}, {100, 0}, 100, &out);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out.back(), (PointI{100, 0}));
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        EXPECT_GT(DistanceBetween2Points(out[i], {100, 0}), 12) << i;
        if (i > 0) {
            EXPECT_GT(out[i].x, out[i - 1].x);
        }
    }
    EXPECT_LE(DistanceBetween2Points(out[out.size() - 2], {100, 0}), 50);
    const std::vector<PointI> first = out;
    g.randomState = 1000;
    g.GetRandomizedSteps({0, 0}, {100, 0}, 100, &out);
    EXPECT_EQ(out, first);
    g.GetRandomizedSteps({0, 0}, {100, 0}, 100, &out); // the sequence goes on
    EXPECT_NE(out, first);
}

TEST(TrimmedShape, SetShapeKeepsStartAndEndAndFlattensClosedRuns)
{
    Shape s = Square(0, 0, 300);
    AddContour(s, {{100, 100}, {200, 100}, {200, 200}, {100, 200}});
    CanvasFill g;
    SetShape(g, s, 1, 2, false);
    EXPECT_EQ(g.startPoint, (PointI{300, 0}));
    EXPECT_EQ(g.endPoint, (PointI{300, 300}));
    ASSERT_EQ(g.runSizes.size(), 2u);
    EXPECT_EQ(g.runPoints.front(), g.runPoints[size_t(g.runSizes[0]) - 1]);
    EXPECT_EQ(g.GetShapeBoundingRect(), (QorSoftware::CommonTypes::RectI{0, 0, 300, 300}));
    EXPECT_DOUBLE_EQ(g.GetMaxRadius({0, 0}), std::hypot(300, 300));
    SetShape(g, s, 1, 2, true);
    EXPECT_EQ(g.startPoint, (PointI{300, 300}));
    EXPECT_EQ(g.endPoint, (PointI{300, 0}));
    // Sizes that overrun the points end the shape there.
    g.SetShapePoints(s.points, s.types, {5, 99}, 0, 0, false);
    EXPECT_EQ(g.runSizes.size(), 1u);
}

TEST(TrimmedShape, TrimmedStitchesStayInTheShapeAndOutOfItsHoles)
{
    Shape s = Square(0, 0, 400);
    AddContour(s, {{150, 150}, {250, 150}, {250, 250}, {150, 250}});
    CanvasFill g;
    g.points = Zigzag(-100, -60, 500, 460, 40);
    SetShape(g, s, 0, 2, false);
    Sink sink;
    g.MakeStitches(*sink.ctx);
    const auto pts = Positions(sink.Stitches());
    ASSERT_GT(pts.size(), 50u);
    for (const PointI& p : pts)
        ASSERT_TRUE(InShape(s, p, 1.0)) << p.x << "," << p.y;
    EXPECT_LE(LongestStitch(pts, 0), kLongestTrimmedStitch);
    // A hole that lies wholly outside the stitches changes nothing.
    Shape far = Square(0, 0, 400);
    AddContour(far, {{150, 150}, {250, 150}, {250, 250}, {150, 250}});
    AddContour(far, {{900, 900}, {950, 900}, {950, 950}});
    CanvasFill h;
    h.points = g.points;
    SetShape(h, far, 0, 2, false);
    Sink sink2;
    h.MakeStitches(*sink2.ctx);
    EXPECT_EQ(Positions(sink2.Stitches()), pts);
    // Too short a canvas gives no design.
    h.points.resize(2);
    Sink sink3;
    h.MakeStitches(*sink3.ctx);
    EXPECT_TRUE(sink3.Stitches().empty());
}

TEST(TrimmedShape, OutputOfATrimmedDesign)
{
    CEmbSubDesign d;
    d.AddColourStitch(QorSoftware::Qh4::CEmbThread(), {10, 10}, true, true);
    d.AddStitch(CEmbStitch({20, 10}, EmbStitchType::Stitch, true, true));
    d.AddStitch(CEmbStitch({30, 10}, EmbStitchType::Stitch, true, true));
    struct Case {
        bool reversed;
        PointI reference;
        std::vector<PointI> expected;
    };
    const Case cases[] = {
        // First stitch on the start point: nothing for it.
        {false, {10, 10}, {{20, 10}, {30, 10}}},
        // A colour change away from the start point: one stitch at its place.
        {false, {0, 0}, {{10, 10}, {20, 10}, {30, 10}}},
        // Reversed: backwards; the travel from the reference comes in 2 mm pieces, and the
        // colour change that ends up last is written as a stitch.
        {true, {-16, 10}, {{4, 10}, {24, 10}, {30, 10}, {20, 10}, {10, 10}}},
    };
    for (const Case& c : cases) {
        CanvasFill g;
        g.reversed = c.reversed;
        (c.reversed ? g.endPoint : g.startPoint) = c.reference;
        Sink sink;
        g.CreateStitches(*sink.ctx, d);
        const auto written = sink.Stitches();
        EXPECT_EQ(Positions(written), c.expected) << c.reversed;
        for (const auto& st : written)
            EXPECT_EQ(st.stitchType, EmbStitchType::Stitch);
    }
}

TEST(TrimmedShape, ApplyMotifSewsTripleRunsForwardBackForward)
{
    const std::vector<PointI> abc{{0, 0}, {10, 0}, {20, 0}};
    std::vector<PointI> path = abc;
    MotifLineParams params;
    params.motifStitchType = 1;
    {
        EchoMotif motif;
        CTrimmedShape::ApplyMotif(path, params);
        EXPECT_EQ(path, (std::vector<PointI>{{0, 0}, {10, 0}, {0, 0}, {10, 0}, {20, 0}, {10, 0}, {20, 0}}));
        path = abc;
        params.motifStitchType = 0;
        CTrimmedShape::ApplyMotif(path, params);
        EXPECT_EQ(path, abc);
    }
    // Without a motif generator the path is empty.
    CTrimmedShape::ApplyMotif(path, params);
    EXPECT_TRUE(path.empty());
}

TEST(RadialFill, RadiusLayers)
{
    CRadialFill g;
    g.GetRadiusLayers(4, 100);
    ASSERT_EQ(g.radiusLayers.size(), 6u);
    const double steps[] = {90, 45, 22.5, 11.25, 5.625, 2.8125};
    const double radii[] = {2, 4.83, 10.05, 20.31, 40.71, 81.47};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(g.radiusLayers[i].layer, int32_t(i + 1));
        EXPECT_DOUBLE_EQ(g.radiusLayers[i].angleStep, steps[i]);
        EXPECT_NEAR(g.radiusLayers[i].startRadius, radii[i], 0.01);
    }
    g.GetRadiusLayers(4, 0);
    EXPECT_TRUE(g.radiusLayers.empty());
}

TEST(RadialFill, SpokesOfTheLayers)
{
    CRadialFill g;
    g.GetRadiusLayers(4, 100);
    bool toggle = false;
    std::vector<PointI> c;
    g.AddStitchPointAtAngle(0, toggle, c, 0, {0, 0}, 100);
    // Index 0 runs from the rim through the centre to 6 + r(0) beyond it.
    EXPECT_EQ(c, (std::vector<PointI>{{100, 0}, {-8, 0}}));
    EXPECT_TRUE(toggle);
    c.clear();
    g.AddStitchPointAtAngle(90, toggle, c, 3, {0, 0}, 100); // odd: the finest layer, inner end first
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1], (PointI{0, -100}));
    const double r5 = g.radiusLayers[5].startRadius, r4 = g.radiusLayers[4].startRadius;
    // o = 3: e = 3 * 1 + 0 - 2 = 1.
    EXPECT_EQ(c[0], (PointI{0, -QorSoftware::Maths::RoundHalfAwayFromZero(r5 + (r4 - r5) / 3)}));
}

TEST(RadialFill, StartEqualToEndSweepsAllSpokesBackwards)
{
    Shape s = Square(-100, -100, 200);
    CRadialFill g;
    g.SetShapePoints(s.points, s.types, s.counts, 1, 1, false);
    g.centre = {0, 0};
    g.spacing = 40;
    std::vector<PointI> canvas;
    g.MakeCanvasStitchPoints(canvas);
    const double f = g.radiusLayers.back().angleStep;
    const size_t spokes = size_t(360 / f);
    ASSERT_EQ(canvas.size() % 2, 1u);
    // The entry point, two points per spoke and, after an odd count, the rim at the end angle.
    EXPECT_EQ(canvas.size(), 1 + 2 * spokes + (spokes % 2));
    EXPECT_EQ(canvas[0], (PointI{100, -100}));
    // The first spoke is at the start angle (45 degrees), the next one f less.
    const double a1 = std::atan2(-double(canvas[1].y), double(canvas[1].x)) * 180 / 3.14159265358979;
    const double a3 = std::atan2(-double(canvas[3].y), double(canvas[3].x)) * 180 / 3.14159265358979;
    EXPECT_NEAR(a1, 45, 0.5);
    EXPECT_NEAR(a3, 45 - f, 0.5);
}

TEST(RadialFill, LongSpokeStitchesBreakIntoRandomSteps)
{
    CRadialFill g;
    std::vector<PointI> canvas{{0, 0}, {0, 0}, {50, 0}, {101, 0}};
    auto d = g.CreateDesignFromStitchPoints(canvas);
    ASSERT_NE(d, nullptr);
    // Colour change, the first point unsplit, 50 as one stitch, 51 in random steps.
    ASSERT_GT(d->GetStitchCount(), 4u);
    EXPECT_EQ(d->GetStitchAt(0).stitchType, EmbStitchType::ColourChange);
    EXPECT_EQ(d->GetStitchAt(2).pt, (PointI{50, 0}));
    EXPECT_EQ(d->GetStitchAt(unsigned(d->GetStitchCount() - 1)).pt, (PointI{101, 0}));
    std::vector<PointI> empty;
    EXPECT_EQ(g.CreateDesignFromStitchPoints(empty), nullptr);
}

TEST(RadialFill, StitchesStayInTheShapeAndRepeat)
{
    // A 200 mm square with a hole, centre off the middle.
    Shape s = Square(-1000, -1000, 2000);
    AddContour(s, {{200, 200}, {600, 200}, {600, 600}, {200, 600}});
    auto run = [&](double spacing, const Shape& shape) {
        CRadialFill g;
        g.SetShapePoints(shape.points, shape.types, shape.counts, 0, 2, false);
        g.centre = {100, -50};
        g.spacing = spacing;
        Sink sink;
        g.MakeStitches(*sink.ctx);
        return Positions(sink.Stitches());
    };
    const auto pts = run(40, s);
    ASSERT_GT(pts.size(), 500u);
    for (const PointI& p : pts)
        ASSERT_TRUE(InShape(s, p, 1.0)) << p.x << "," << p.y;
    EXPECT_LE(LongestStitch(pts, 0), kLongestTrimmedStitch);
    EXPECT_EQ(run(40, s), pts);
    // A spacing of 0 or less from a file is taken as 1 and ends.
    const Shape small = Square(50, -100, 100);
    EXPECT_FALSE(run(0, small).empty());
    EXPECT_EQ(run(-5, small), run(1, small));
}

} // namespace

namespace {

using ShapeListObjects::SSpecialityFill;

TEST(SpecialityFillStitching, RadialEndToEnd)
{
    const auto pts = StitchSpeciality(SSpecialityFill::Radial);
    EXPECT_GT(pts.size(), 100u);
    EXPECT_LE(LongestStitch(pts, 0), kLongestTrimmedStitch);
    EXPECT_EQ(StitchSpeciality(SSpecialityFill::Radial), pts);
}

} // namespace
