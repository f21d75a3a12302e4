/*
 * Drives the shape, spiral and curved crosshatch fills at three levels: the untrimmed canvas of
 * points with its exact numbers, the stitches after trimming to an outline with holes, and whole
 * design objects that create stitches themselves. Trimmed results must stay within one unit of the
 * shape, respect the longest stitch and come out the same on a second run. The border shapes live
 * in a process-wide catalogue that grows as tests add to it, so a test uses the index it is
 * handed. Comparing coverage needs a Python geometry library, and writing fuzz seeds needs an
 * environment variable; without them those tests are skipped.
 */
#include "CanFileManager/CurvedCrossHatchFill.h"
#include "CanFileManager/RadialFill.h"
#include "CanFileManager/VadadAderFill/WaveFillCreator.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/ShapeFill.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/SpecialityFills.h"
#include "CanFileManager/SpiralFill.h"
#include "Databases/BorderDatabase.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "CanFileManager/tests/RecordHelpers.h"
#include "TrimmedFillHelpers.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace TrimmedFills;
using QorSoftware::CCurvedCrossHatchFill;
using QorSoftware::CShapeFill;
using QorSoftware::CSpiralFill;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::Databases::CBorderDatabase;
using QorSoftware::Databases::CBorderShape;
using ShapeListObjects::Properties::FillDensityData2;
using ShapeListObjects::Properties::FillDensityMarker;

// Adds a border shape to the process-wide catalogue and gives its index.
int32_t AddBorderShape(std::vector<PointI> points, double factor, QorSoftware::optional<PointI> centre = {})
{
    auto shape = std::make_shared<CBorderShape>();
    shape->m_points = std::move(points);
    // The corner list runs parallel to the points, so it is sized after the points have been moved
    // in. Taking the size from the emptied parameter would give no corners.
    shape->m_corners.assign(shape->m_points.size(), 1);
    shape->m_stepFactor = factor;
    shape->m_centre = centre;
    // One lock spans both the adding and the counting. If it were released in between, another
    // user of the catalogue could add a shape and count - 1 would name that one.
    CBorderDatabase::Lock lock;
    lock.get().AddShape(shape);
    return int32_t(lock.get().GetCount() - 1);
}

// A closed outline around the origin: the first point is repeated at the end. The middle of its
// bounds is (0, 0), which serves as the centre when none is stored.
const std::vector<PointI> kDiamond{{0, -100}, {100, 0}, {0, 100}, {-100, 0}, {0, -100}};

// The centre is fixed at the middle of a 600 square. A test with a smaller square has to move it,
// as (300, 300) lies outside a square of side 200.
CShapeFill ShapeFillOver(const Shape& s, int32_t index, double spacing)
{
    CShapeFill g;
    g.shapeIndex = index;
    g.SetShapePoints(s.points, s.types, s.counts, 0, 2, true);
    g.spacing = spacing;
    g.centre = {300, 300};
    return g;
}

TEST(ShapeFill, BorderShapeLookUp)
{
    CShapeFill g;
    std::vector<PointI> pts;
    std::vector<int32_t> types;
    double factor = 0;
    PointI centre{9, 9};
    // An index far past the end and a negative one must both be refused, since the index comes in
    // as a plain signed number.
    g.shapeIndex = 1 << 30;
    EXPECT_FALSE(g.GetShapePoints(pts, types, factor, centre));
    g.shapeIndex = -1;
    EXPECT_FALSE(g.GetShapePoints(pts, types, factor, centre));
    // Without a stored centre: the middle of the bounds, halves truncated (-4 .. 1 gives -1).
    g.shapeIndex = AddBorderShape({{-4, 0}, {1, 0}, {1, 6}, {-4, 6}, {-4, 0}}, 1.5);
    ASSERT_TRUE(g.GetShapePoints(pts, types, factor, centre));
    EXPECT_EQ(centre, (PointI{-1, 3}));
    EXPECT_EQ(factor, 1.5);
    EXPECT_EQ(pts.size(), 5u);
    EXPECT_EQ(types.size(), 5u);
}

TEST(ShapeFill, SegmentMeetsHalfOpenRectangle)
{
    const RectI r{0, 0, 100, 100};
    struct Case {
        PointI a, b;
        bool meets;
    };
    // The last segment runs along x + y = -10 and so passes the corner (0, 0) on the outside. Its
    // bounding box does overlap the rectangle, so a comparison of bounds alone would wrongly
    // accept it.
    const Case cases[] = {
        {{50, 50}, {500, 500}, true},    // one end inside
        {{-10, 50}, {110, 50}, true},    // across
        {{-10, -10}, {-10, 200}, false}, // both left
        {{100, -10}, {100, 200}, false}, // both on the excluded right edge
        {{-50, 40}, {40, -50}, false},   // past the corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(CShapeFill::LineInRect(c.a, c.b, r), c.meets) << c.a.x << "," << c.a.y;
}

TEST(ShapeFill, SpiralOfTheBorderShape)
{
    const Shape s = Square(0, 0, 600);
    const int32_t forward = AddBorderShape(kDiamond, 1.0);
    // The same diamond listed in the opposite direction. Without a common order the spiral would
    // turn the other way and the two canvases would differ.
    std::vector<PointI> backwards(kDiamond.rbegin(), kDiamond.rend());
    const int32_t reversed = AddBorderShape(backwards, 1.0);
    CShapeFill a = ShapeFillOver(s, forward, 40), b = ShapeFillOver(s, reversed, 40);
    std::vector<PointI> ca, cb;
    a.MakeCanvasStitchPoints(ca);
    b.MakeCanvasStitchPoints(cb);
    ASSERT_GT(ca.size(), 20u);
    EXPECT_EQ(ca, cb); // the order is normalised
    // The turns grow until one stays clear of the area: the last points lie outside it.
    EXPECT_GT(QorSoftware::Maths::DistanceBetween2Points(ca.back(), {300, 300}), 300);
    // Neighbouring canvas points keep a distance of at least 5, so slow turns near the centre do
    // not pile up tiny stitches.
    for (size_t i = 1; i < ca.size(); ++i)
        EXPECT_GE(QorSoftware::Maths::DistanceBetween2Points(ca[i - 1], ca[i]), 5) << i;
}

TEST(ShapeFill, BadCatalogueShapesAndSpacingsGiveNoCanvasOrEnd)
{
    const Shape s = Square(0, 0, 200);
    std::vector<PointI> c;
    // Four shapes that cannot give growing turns: an outline of two points, a step factor of zero,
    // a negative one, and a centre that lies on a corner of the outline itself.
    for (int32_t index : {AddBorderShape({{0, 0}, {10, 0}}, 1.0), AddBorderShape(kDiamond, 0.0),
                          AddBorderShape(kDiamond, -2.0), AddBorderShape(kDiamond, 1.0, PointI{0, -100})}) {
        CShapeFill g = ShapeFillOver(s, index, 40);
        g.MakeCanvasStitchPoints(c);
        EXPECT_TRUE(c.empty()) << index;
    }
    // A spacing of 0 or less is taken as 1 and ends.
    CShapeFill g = ShapeFillOver(s, AddBorderShape(kDiamond, 1.0), 0);
    // Moves the centre into the 200 square, so the non-empty result comes from a spiral that
    // starts inside the area.
    g.centre = {100, 100};
    g.MakeCanvasStitchPoints(c);
    EXPECT_FALSE(c.empty());
}

TEST(ShapeFill, StitchesStayInTheShapeAndRepeat)
{
    Shape s = Square(0, 0, 600);
    // The second contour is a hole in the middle, right where the spiral starts, so the first
    // turns have to be trimmed away.
    AddContour(s, {{200, 200}, {400, 200}, {400, 400}, {200, 400}});
    const int32_t index = AddBorderShape(kDiamond, 1.2);
    // Builds a new fill and a new sink for each run. Equal results then mean that nothing left
    // over from an earlier run, in the catalogue or elsewhere, affects the stitches.
    auto run = [&](bool motif) {
        CShapeFill g = ShapeFillOver(s, index, 40);
        Sink sink;
        if (motif)
            g.MakeMotifStitches(*sink.ctx, ShapeListObjects::MotifParameters::MotifLineParams{});
        else
            g.MakeStitches(*sink.ctx);
        return Positions(sink.Stitches());
    };
    const auto pts = run(false);
    // A minimum count comes first, because the loop over the points would also pass on an empty
    // result.
    ASSERT_GT(pts.size(), 200u);
    for (const PointI& p : pts)
        ASSERT_TRUE(InShape(s, p, 1.0)) << p.x << "," << p.y;
    EXPECT_LE(LongestStitch(pts, 0), kLongestTrimmedStitch);
    EXPECT_EQ(run(false), pts);
    EchoMotif motif;
    const auto withMotif = run(true);
    EXPECT_GT(withMotif.size(), 200u);
    for (const PointI& p : withMotif)
        ASSERT_TRUE(InShape(s, p, 1.0)) << p.x << "," << p.y;
}

// Takes markers as pairs of position and density and keeps them in the order given, so a test can
// pass them unsorted on purpose.
FillDensityData2 Density(int32_t base, int32_t mode, std::vector<std::pair<float, float>> markers)
{
    FillDensityData2 d;
    d.baseDensity = base;
    d.mode = mode;
    // Removes any markers a default object may start with; the tests depend on the exact number,
    // for instance on having fewer than two.
    d.markers.clear();
    for (auto [position, density] : markers) {
        FillDensityMarker m;
        m.position = position;
        m.density = density;
        d.markers.push_back(m);
    }
    return d;
}

TEST(SpiralFill, PitchFollowsTheMarkers)
{
    // The markers are handed over back to front. A marker's density is a factor on the base: 30 *
    // 1 at the start, 30 * 2 = 60 at the end and, by linear interpolation, 30 * 1.5 = 45 half way.
    const FillDensityData2 d = Density(30, 1, {{1, 2}, {0, 1}});
    CSpiralFill g;
    g.SetDensity(d);
    EXPECT_EQ(g.density.markers.front().position, 0); // sorted
    EXPECT_DOUBLE_EQ(CSpiralFill::GetDensity(g.density, 0, 100), 30);
    EXPECT_DOUBLE_EQ(CSpiralFill::GetDensity(g.density, 50, 100), 45);
    EXPECT_DOUBLE_EQ(CSpiralFill::GetDensity(g.density, 100, 100), 60);
    // In mode 0 the markers are ignored and the base of 30 holds everywhere, although the factors
    // here are 1 and 2.
    EXPECT_DOUBLE_EQ(CSpiralFill::GetDensity(Density(30, 0, {{0, 1}, {1, 2}}), 50, 100), 30);
}

TEST(SpiralFill, FirstSpokeAndSteps)
{
    CSpiralFill g;
    std::vector<PointI> c;
    g.MakeArchimedeanSpiral(c, {0, 0}, Density(40, 0, {{0, 1}, {1, 1}}), 200, false);
    ASSERT_GT(c.size(), 10u);
    // p0 = 40, h = 45: 5 from the centre at 45 degrees, upwards with direction false.
    EXPECT_EQ(c[0], (PointI{0, 0}));
    // 5 times the cosine of 45 degrees is 3.54, which rounds to 4; y is negative because up is the
    // -y direction. The line then goes back to the centre and out again before the spiral proper
    // begins, which is why the distance check starts at index 4.
    EXPECT_EQ(c[1], (PointI{4, -4}));
    EXPECT_EQ(c[2], (PointI{0, 0}));
    EXPECT_EQ(c[3], c[1]);
    for (size_t i = 4; i < c.size(); ++i) {
        EXPECT_GE(QorSoftware::Maths::DistanceBetween2Points(c[i - 1], c[i]), 5) << i;
        EXPECT_LE(QorSoftware::Maths::DistanceBetween2Points(c[i - 1], c[i]), 40) << i;
    }
    // The spiral may stop up to 5 units short of the requested radius of 200, but not earlier.
    EXPECT_GE(QorSoftware::Maths::DistanceBetween2Points(c.back(), {0, 0}), 195);
    // Fewer than two markers: the canvas is not touched.
    std::vector<PointI> keep{{1, 1}};
    g.MakeArchimedeanSpiral(keep, {0, 0}, Density(40, 0, {{0, 1}}), 200, false);
    EXPECT_EQ(keep, (std::vector<PointI>{{1, 1}}));
    // A pitch of 0 from a file is taken as 1 and ends.
    g.MakeArchimedeanSpiral(c, {0, 0}, Density(0, 0, {{0, 1}, {1, 1}}), 60, false);
    EXPECT_FALSE(c.empty());
}

TEST(SpiralFill, StitchesStayInTheShapeAndRepeat)
{
    Shape s = Square(0, 0, 600);
    AddContour(s, {{350, 350}, {450, 350}, {450, 450}, {350, 450}});
    auto run = [&] {
        CSpiralFill g;
        g.SetShapePoints(s.points, s.types, s.counts, 0, 2, true);
        g.centre = {300, 300};
        // The factors 1 and 2 spread the pitch from 30 to 60, so trimming is checked on turns that
        // are not evenly spaced.
        g.SetDensity(Density(30, 1, {{0, 1}, {1, 2}}));
        g.direction = false;
        Sink sink;
        g.MakeStitches(*sink.ctx);
        return Positions(sink.Stitches());
    };
    const auto pts = run();
    ASSERT_GT(pts.size(), 200u);
    for (const PointI& p : pts)
        ASSERT_TRUE(InShape(s, p, 1.0)) << p.x << "," << p.y;
    EXPECT_LE(LongestStitch(pts, 0), kLongestTrimmedStitch);
    EXPECT_EQ(run(), pts);
}

TEST(CurvedCrossHatchFill, OneArc)
{
    // The output vector is emptied between the groups of calls, so that the count and the deepest
    // point belong to a single arc.
    CCurvedCrossHatchFill g;
    std::vector<PointI> c;
    // Bulge 0: the middle on the chord line, the ends one unit to the -y side.
    g.AddCurvedLine(c, {0, 0}, {200, 0}, 0);
    ASSERT_GE(c.size(), 4u);
    // Products are truncated toward zero, so the first point may sit one unit in.
    EXPECT_EQ(c.front().y, -1);
    EXPECT_LE(std::abs(c.front().x), 1);
    for (const PointI& p : c) {
        EXPECT_GE(p.y, -1);
        EXPECT_LE(p.y, 0);
        EXPECT_LT(p.x, 200); // p2 itself is not appended
    }
    // Chord 200, bulge 50: radius 125, half angle asin(0.8), steps of 0.32 radians.
    c.clear();
    g.AddCurvedLine(c, {0, 0}, {200, 0}, 50);
    // The radius is (100 * 100 + 50 * 50) / (2 * 50) = 125. The half angle asin(100 / 125) is
    // 0.927, and 1.855 / 0.32 = 5.8 rounds up to 6 points.
    EXPECT_EQ(c.size(), size_t(std::ceil(2 * std::asin(0.8) / 0.32)));
    EXPECT_LE(std::abs(c.front().x), 1);
    EXPECT_LE(std::abs(c.front().y), 1);
    int32_t deepest = 0;
    // With steps of 0.32 from -0.927, the fourth point is at 0.033 radians from the middle and
    // loses less than 0.1 of the bulge. The tolerance of 1 is therefore there for the truncated
    // coordinates.
    for (const PointI& p : c)
        deepest = std::max(deepest, p.y);
    EXPECT_NEAR(deepest, 50, 1); // bowed towards +y
    // Neither axis-parallel nor of any length: nothing.
    c.clear();
    g.AddCurvedLine(c, {0, 0}, {100, 100}, 10);
    g.AddCurvedLine(c, {5, 5}, {5, 5}, 10);
    EXPECT_TRUE(c.empty());
}

TEST(CurvedCrossHatchFill, FamiliesLineEndsAndLineTypes)
{
    const Shape s = Square(0, 0, 400);
    CCurvedCrossHatchFill g;
    g.SetShapePoints(s.points, s.types, s.counts, 0, 0, false);
    g.firstAngle = 0;
    // An angle of -1 turns a family off. Zero cannot serve for that, as it is a valid direction,
    // used by the first family here.
    g.secondAngle = -1;
    g.firstStartBulge = 120;
    std::vector<PointI> c;
    g.MakeCanvasStitchPoints(c);
    ASSERT_FALSE(c.empty());
    // ceil(120 / 50) = 3 spacings above the margin.
    EXPECT_EQ(c.front().x, -40);
    // Arcs bow towards +y by up to 120, so the rows have to start that much higher or the strip
    // along the top edge would stay bare. Three rows of 50 above the margin of -40 give -190.
    EXPECT_NEAR(c.front().y, -40 - 150, 1);
    const size_t single = c.size();
    // A line end is the index one past the last point of a line, so the final one equals the size
    // of the canvas.
    EXPECT_EQ(size_t(g.lineEnds.back()), single);
    g.lineType = 1;
    g.MakeCanvasStitchPoints(c);
    // Type 1 puts in every point twice. The count is exact, so the call also replaces the previous
    // canvas rather than adding to it.
    EXPECT_EQ(c.size(), 2 * single);
    g.lineType = 3;
    g.MakeCanvasStitchPoints(c);
    // Going three times over each of the n - 1 segments after the first point gives 3 * (n - 1) +
    // 1 = 3n - 2 points; 5 points would become 13.
    EXPECT_EQ(c.size(), 3 * single - 2);
    // The first family off: the line ends begin with -1 and 0 and there is no travel.
    g.lineType = 0;
    g.firstAngle = -1;
    g.secondAngle = 0;
    g.MakeCanvasStitchPoints(c);
    ASSERT_GE(g.lineEnds.size(), 3u);
    EXPECT_EQ(g.lineEnds[0], -1);
    EXPECT_EQ(g.lineEnds[1], 0);
    // Both off: nothing.
    g.secondAngle = -1;
    g.MakeCanvasStitchPoints(c);
    EXPECT_TRUE(c.empty());
}

TEST(CurvedCrossHatchFill, RecordSizedValuesStayInTheShape)
{
    // Spacings, stitch lengths and bulges as large as a record can hold end quickly with
    // stitches inside the shape, never with rows beyond the coordinate range.
    const Shape s = Square(0, 0, 100);
    struct Case { int32_t spacing, stitchLength, startBulge, endBulge; };
    // The first four cases stretch one kind of setting at a time: the spacing, the stitch length,
    // both at their smallest, and bulges of about a million in opposite directions. The last one
    // combines the extremes, where sums and differences in 32 bits would overflow.
    const Case cases[] = {{INT32_MAX, 0, 32, 0}, {50, INT32_MAX, 0, 0}, {1, 1, 0, 0}, {50, 40, 1 << 20, -(1 << 20)},
                          {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MIN}};
    for (const Case& c : cases) {
        CCurvedCrossHatchFill g;
        g.SetShapePoints(s.points, s.types, s.counts, 0, 0, false);
        g.firstAngle = 0.35;
        g.secondAngle = 5.9;
        g.spacing = c.spacing;
        g.stitchLength = c.stitchLength;
        g.firstStartBulge = g.secondStartBulge = c.startBulge;
        g.firstEndBulge = g.secondEndBulge = c.endBulge;
        Sink sink;
        g.MakeStitches(*sink.ctx);
        // No minimum count is asked for here, since a spacing of INT32_MAX may leave no row inside
        // a square of side 100. What does come out must lie in the shape.
        for (const PointI& p : Positions(sink.Stitches()))
            ASSERT_TRUE(InShape(s, p, 1.0)) << c.spacing << " " << c.stitchLength << ": " << p.x << "," << p.y;
    }
}

TEST(CurvedCrossHatchFill, StitchesStayInTheShapeAndRepeat)
{
    Shape s = Square(0, 0, 600);
    AddContour(s, {{200, 200}, {400, 200}, {400, 400}, {200, 400}});
    // The shape is a parameter because the spacing of 0, taken as 1, is run on a square of side
    // 100. On the 600 square it would need about six times as many rows, each of them longer.
    auto run = [&](int32_t lineType, int32_t spacing, bool motif, const Shape& shape) {
        CCurvedCrossHatchFill g;
        g.SetShapePoints(shape.points, shape.types, shape.counts, 0, 2, false);
        g.firstAngle = 0.3;
        g.secondAngle = 2.0;
        g.firstStartBulge = 60;
        g.firstEndBulge = -40;
        g.secondStartBulge = 30;
        g.lineType = lineType;
        g.spacing = spacing;
        Sink sink;
        if (motif)
            g.MakeMotifStitches(*sink.ctx, ShapeListObjects::MotifParameters::MotifLineParams{});
        else
            g.MakeStitches(*sink.ctx);
        return Positions(sink.Stitches());
    };
    EchoMotif motif;
    // These line types run without a motif; type 4 is run with one further down.
    for (int32_t type : {0, 1, 3}) {
        const auto pts = run(type, 50, false, s);
        ASSERT_GT(pts.size(), 200u) << type;
        for (const PointI& p : pts)
            ASSERT_TRUE(InShape(s, p, 1.0)) << type << ": " << p.x << "," << p.y;
        EXPECT_LE(LongestStitch(pts, 0), kLongestTrimmedStitch);
        EXPECT_EQ(run(type, 50, false, s), pts);
    }
    const auto withMotif = run(4, 50, true, s);
    EXPECT_GT(withMotif.size(), 200u);
    for (const PointI& p : withMotif)
        ASSERT_TRUE(InShape(s, p, 1.0)) << p.x << "," << p.y;
    // A spacing of 0 from a file is taken as 1 and ends.
    EXPECT_FALSE(run(0, 0, false, Square(0, 0, 100)).empty());
}

TEST(SpecialityFillStitching, SpiralAndShapeEndToEnd)
{
    using ShapeListObjects::SSpecialityFill;
    const auto spiral = StitchSpeciality(SSpecialityFill::Spiral);
    EXPECT_GT(spiral.size(), 200u);
    EXPECT_EQ(StitchSpeciality(SSpecialityFill::Spiral), spiral);
    // The design object takes the shape index as an unsigned number, unlike the generator, whose
    // index is signed.
    const uint32_t index = uint32_t(AddBorderShape(kDiamond, 1.0));
    const auto shape = StitchSpeciality(SSpecialityFill::ShapeFill, false, index);
    EXPECT_GT(shape.size(), 200u);
    EXPECT_LE(LongestStitch(shape, 0), kLongestTrimmedStitch);
    EchoMotif motif;
    const auto withMotif = StitchSpeciality(SSpecialityFill::ShapeFill, true, index);
    EXPECT_GT(withMotif.size(), 100u);
    // Guards against a motif setting that is accepted and then lost on the way from the object to
    // the generator: the stitches would be the plain ones.
    EXPECT_NE(withMotif, shape);
    // No shape at that index: only the needle down at the start.
    EXPECT_LE(StitchSpeciality(SSpecialityFill::ShapeFill, false, 1u << 30).size(), 1u);
}

TEST(SpecialityFillStitching, CurvedCrosshatchEndToEnd)
{
    Shape s = Square(0, 0, 600);
    // One corner entry for each point of the closed square: four corners plus the repeated first
    // point.
    const std::vector<int32_t> corners(5, 1);
    ShapeListObjects::SCurvedCrosshatchFill o(s.points.data(), corners.data(), 5);
    o.SetSpacing(40);
    o.SetAngle1(30);
    o.SetAngle2(100);
    o.SetInnerStitchLength(30);
    o.SetStitchType(ShapeListObjects::ECurvedCrosshatchFillType::Triple);
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    o.CreateStitches(*ctx);
    // The stitches end up in the object's own buffer, so it has to be fetched after CreateStitches
    // has run.
    auto b = o.GetStitchBuffer();
    const std::vector<PointI> pts = Positions(std::vector<CEmbStitch>(b->BeginStitch(), b->EndStitch()));
    ASSERT_GT(pts.size(), 200u);
    for (const PointI& p : pts)
        ASSERT_TRUE(InShape(s, p, 1.0)) << p.x << "," << p.y;
}

// Every sub-type's needle points against an independent geometry library: within
// buffer(1) of the shape and covering it at the fill's own spacing.
TEST(SpecialityFillStitching, EverySubTypeCoversItsShapeByAnIndependentGeometry)
{
    if (!QorTest::Python::HaveShapely())
        GTEST_SKIP() << "python3-shapely is not installed";
    Shape s = Square(0, 0, 600);
    AddContour(s, {{200, 200}, {400, 200}, {400, 400}, {200, 400}});
    const QorTest::TempFolder folder("trimmed_cover");
    const std::string path = folder.file("trimmed_cover.txt").string();
    {
        // The stream lives in this inner block. It is closed, and with that flushed, before the
        // Python script opens the same file; without the block the script could read a cut-off
        // last case.
        std::ofstream f(path);
        // Writes one case as text: the name and radius, the outline, the hole closed by a
        // semicolon, and the stitch line. The script depends on this layout, so both have to
        // change together.
        auto write = [&](const char* name, double radius, QorSoftware::CTrimmedShape& g) {
            // Passes on the fill's own reversed flag, so a case has to set that flag before it
            // calls write.
            g.SetShapePoints(s.points, s.types, s.counts, 0, 2, g.reversed);
            Sink sink;
            g.MakeStitches(*sink.ctx);
            f << "case " << name << ' ' << radius << "\noutline";
            // Stops one short of the five points, which leaves out the repeated closing point. The
            // hole's loop does the same with points 5 to 8.
            for (size_t i = 0; i + 1 < 5; ++i)
                f << ' ' << s.points[i].x << ' ' << s.points[i].y;
            f << "\nholes";
            for (size_t i = 5; i + 1 < 10; ++i)
                f << ' ' << s.points[i].x << ' ' << s.points[i].y;
            f << " ;\nline";
            for (const PointI& p : Positions(sink.Stitches()))
                f << ' ' << p.x << ' ' << p.y;
            f << '\n';
        };
        QorSoftware::CRadialFill radial;
        radial.spacing = 20;
        radial.centre = {300, 250};
        // The radius is how far the stitches may lie apart for the shape to count as covered. It
        // equals the spacing in the other cases and is twice the spacing of 20 for the radial
        // fill.
        write("radial", 40, radial);
        QorSoftware::CSpiralFill spiral;
        spiral.reversed = true;
        spiral.centre = {300, 300};
        spiral.SetDensity(Density(30, 0, {{0, 1}, {1, 1}}));
        write("spiral", 30, spiral);
        QorSoftware::CShapeFill shape;
        shape.reversed = true;
        shape.shapeIndex = AddBorderShape(kDiamond, 1.0);
        shape.spacing = 30;
        shape.centre = {300, 300};
        write("shape", 30, shape);
        QorSoftware::CCurvedCrossHatchFill curved;
        curved.firstAngle = 0.4;
        // With the second family off, the first one has to cover the shape alone; crossing rows
        // could otherwise hide a gap.
        curved.secondAngle = -1;
        curved.firstStartBulge = 80;
        curved.spacing = 40;
        write("curved-crosshatch", 40, curved);
        QorSoftware::CWaveFill wave;
        wave.reversed = true;
        // Two guide lines of three points each, with a type list of the same length per line: 1 at
        // the ends and 0 for the point between them.
        wave.SetGuideLines({{{0, 100}, {300, 50}, {600, 100}}, {{0, 500}, {300, 520}, {600, 500}}}, {{1, 0, 1}, {1, 0, 1}});
        wave.density = 30;
        write("multi-wave", 30, wave);
    }
    // The path goes in single quotes, so a temporary folder with a space in its name stays one
    // argument. The stitch limit is the same constant the other tests use.
    EXPECT_EQ(QorTest::Python::Check(QOR_TEST_DATA_DIR, "fill_cover.py",
                               "'" + path + "' 0.9 " + std::to_string(kLongestTrimmedStitch)),
              "");
}

// QOR_FILL_SEED_DIR=<folder> writes speciality, curved crosshatch and multi-wave fills
// with settings that once never ended, and a hole outside the stitches, as fuzz seeds
// (can_object_records/).
TEST(TrimmedFillSeeds, WritesFuzzSeedsWhenAsked)
{
    // A variable that is set but empty counts as not set; otherwise the seeds would land in a
    // folder relative to the root.
    const char* dir = std::getenv("QOR_FILL_SEED_DIR");
    if (dir == nullptr || dir[0] == '\0')
        GTEST_SKIP() << "QOR_FILL_SEED_DIR is not set";
    using ShapeListObjects::SSpecialityFill;
    const std::filesystem::path root = std::filesystem::path(dir) / "can_object_records";
    std::filesystem::create_directories(root);
    auto write = [&](const char* name, const ShapeListObjects::MyObject& o) {
        const auto bytes = RecordHelpers::Record(o);
        // Binary mode keeps bytes that look like line ends unchanged on Windows. The stream is a
        // temporary, so the file is complete when the statement ends.
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    const Shape s = Square(0, 0, 100);
    const std::vector<int32_t> corners(5, 1);
    auto speciality = [&](int32_t subType) {
        auto o = std::make_unique<SSpecialityFill>(s.points.data(), corners.data(), 5);
        o->subType = subType;
        return o;
    };
    auto radial = speciality(SSpecialityFill::Radial);
    radial->singleDensity = 0;
    write("speciality_radial_spacing_zero", *radial);
    // The density goes back to a usable value before the next seed, so that each file differs from
    // a normal fill in one respect. The shape and crosshatch seeds below do the same.
    radial->singleDensity = 20;
    // The hole starts at 5000 while the outline ends at 100, so the two do not touch anywhere. It
    // also has five points and can share the corner list.
    const Shape far = Square(5000, 5000, 50);
    radial->AddHole(far.points.data(), corners.data(), 5, ShapeListObjects::MyObjectWithHoles::VerifyLevel::None);
    write("speciality_radial_hole_outside", *radial);
    auto shape = speciality(SSpecialityFill::ShapeFill);
    shape->shapeNumber = 3;
    shape->singleDensity = 0;
    write("speciality_shape_spacing_zero", *shape);
    shape->singleDensity = 20;
    // Read as a signed 32-bit index this is -1, a value the catalogue look-up refuses.
    shape->shapeNumber = 0xFFFFFFFFu;
    write("speciality_shape_index_out_of_range", *shape);
    auto spiral = speciality(SSpecialityFill::Spiral);
    spiral->spiralDensity = Density(0, 0, {{0, 1}, {1, 1}});
    write("speciality_spiral_pitch_zero", *spiral);
    // With a base of 20 and factors from -1 to 0, the pitch starts at -20 and climbs to 0, so it
    // is positive nowhere along the spiral.
    spiral->spiralDensity = Density(20, 1, {{0, -1}, {1, 0}});
    write("speciality_spiral_pitch_negative", *spiral);
    ShapeListObjects::SCurvedCrosshatchFill curved(s.points.data(), corners.data(), 5);
    curved.SetAngle1(20);
    curved.SetAngle2(70);
    curved.SetSpacing(0);
    write("curved_crosshatch_spacing_zero", curved);
    curved.SetSpacing(30);
    curved.SetInnerStitchLength(0);
    write("curved_crosshatch_stitch_length_zero", curved);
    ShapeListObjects::SVadadAderFill wave(s.points.data(), corners.data(), 5);
    wave.density = 0;
    write("multi_wave_density_zero", wave);
}

} // namespace

// Editing the spiral density goes through a callback that receives the current values, after which
// the result is stored and the object is marked as changed. An empty function is allowed and still
// counts as a change.
TEST(SpiralFill, AdjustingTheDensityDataRebuildsACopyAndMarksTheObject)
{
    ShapeListObjects::SSpecialityFill fill;
    fill.subType = ShapeListObjects::SSpecialityFill::Spiral;
    fill.spiralDensity.mode = 2;
    fill.spiralDensity.baseDensity = 6;
    // Reset so that the flag checked afterwards can only come from the adjustment, not from the
    // construction of the object.
    fill.SetDirty(false);
    // Starts at a value other than the stored 6, so a callback that is never called, or that gets
    // fresh data, is noticed.
    int seenBase = 0;
    fill.AdjustSpiralDensityData([&](ShapeListObjects::Properties::FillDensityData2& data) {
        seenBase = data.baseDensity;
        data.baseDensity = 9;
        data.mode = 1;
        data.markers.resize(1);
        data.markers[0].position = 0.5f;
    });
    EXPECT_EQ(seenBase, 6);
    EXPECT_TRUE(fill.IsDirty());
    EXPECT_EQ(fill.spiralDensity.baseDensity, 9);
    EXPECT_EQ(fill.spiralDensity.mode, 1);
    ASSERT_EQ(fill.spiralDensity.markers.size(), 1u);
    EXPECT_FLOAT_EQ(fill.spiralDensity.markers[0].position, 0.5f);
    // No function stores what was read.
    fill.SetDirty(false);
    // The base stays at the 9 from the first call, yet the object is dirty again: the mark follows
    // the call, not a comparison of old and new values.
    fill.AdjustSpiralDensityData({});
    EXPECT_TRUE(fill.IsDirty());
    EXPECT_EQ(fill.spiralDensity.baseDensity, 9);
}
