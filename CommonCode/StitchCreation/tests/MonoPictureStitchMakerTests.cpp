/*
 * Tests the photo stitch maker from its line and size helpers up to whole designs made by
 * CreateMonoZiziduzavevRest. The small tests walk a maker along a straight curve over a synthetic
 * picture, so the expected stitches can be worked out by hand; the larger ones run the pipeline on
 * fixed input and compare stitch hashes. The final cut to the hoop goes through a replaceable
 * function shared by the whole process. A test that sets it has to put the earlier one back,
 * because another test relies on the default still being installed.
 */
#include "StitchCreation/LinearZizidUzavev/CutToHoop.h"
#include "StitchCreation/LinearZizidUzavev/MonoPictureStitchMaker.h"
#include "StitchCreation/MCPSParam.h"

#include "Maths/PolygonMeasures.h"
#include "StitchListHash.h"

#include <gtest/gtest.h>

namespace QorSoftware::StitchCreation {
namespace {

using Testing::Stitches;

// Stands in for the design cutter: keeps the stitches inside the polygon's bounding
// rectangle (the hoop outline is a rectangle), the first of them starting the colour.
std::unique_ptr<IDesign> RectangleClip(const IDesign* design, const PointI* polygon, int count, bool inside, bool,
                                       bool, bool, const PointI*, const PointI*)
{
    // Only cutting to the inside is handled. A request for the outside gets nullptr, the same
    // answer as no design or an empty one.
    if (!design || !inside || design->GetStitchCount() == 0)
        return nullptr;
    // The edges count as inside on all four sides: for x 30..70 a stitch at x = 70 is kept.
    const RectI r = Maths::GetBoundingRectangle(polygon, count);
    auto out = std::make_unique<CSimpleDesign>();
    for (CAbsStitch s : Stitches(*design)) {
        if (s.position.x < r.left || s.position.x > r.right || s.position.y < r.top || s.position.y > r.bottom)
            continue;
        // The first stitch kept may come from the middle of the source, so it is made the colour
        // stitch here. Otherwise the result would have no colour and would not open with the
        // command 2 that the tests look for.
        if (out->GetStitchCount() == 0)
            out->AddColourStitch(design->GetColour(0), s.position, false);
        else {
            // The result holds just the one colour added above, so a later stitch must not bring
            // along a command or a colour index from the source.
            s.command = 0;
            s.colourIndex = 0;
            out->AddStitch(s);
        }
    }
    // Nothing kept is reported as nullptr instead of an empty design; the last check on CutToHoop
    // below depends on that.
    if (out->GetStitchCount() == 0)
        return nullptr;
    return out;
}

// Makes the results depend on a plain rectangle test instead of the real cutter. A test may
// install yet another function without restoring it, because TearDown puts back the one that SetUp
// found.
class WithCutter : public ::testing::Test {
protected:
    // The setter hands back the function it replaces, and m_previous is where that is kept until
    // TearDown.
    void SetUp() override { m_previous = SetCutOutDesignWithPolygon(&RectangleClip); }
    void TearDown() override { SetCutOutDesignWithPolygon(m_previous); }
    CutOutDesignWithPolygonFunction m_previous = nullptr;
};

// A straight curve along y = row from x = 0 to length - 1, scanning 3 pixels each side.
struct LineCurve : CMonoPictureStitchMaker::CCurve {
    int row = 10;
    int length = 50;
    double GetGoodAngle() override { return 0.5; }
    // The direction (1, 0) makes the scan run across the curve in y, from row 7 to row 13 for the
    // default row 10. The outputs are filled in past the end too; only the return value, 1 from t
    // = 50 on, says that the curve is over.
    int GetCurvePoint(int t, PointI& p, double& dx, double& dy, double& from, double& to) override
    {
        p = PointI{t, row};
        dx = 1;
        dy = 0;
        from = -3;
        to = 3;
        return t < length ? 0 : 1;
    }
};

// Owns the design and a plain list of its positions, so that a test can compare a whole walk with
// points written by hand.
struct Made {
    std::unique_ptr<CSimpleDesign> design = std::make_unique<CSimpleDesign>();
    std::vector<PointI> points;
};

// Runs one maker over the picture and collects what it stitched. The interval is the number of
// curve steps between forced stitches; a value beyond the curve's length leaves only the one at t
// = 0, so the other stitches come from dark pixels.
Made Walk(const CColourMap32bit& picture, CMonoPictureStitchMaker::CCurve& curve, int interval)
{
    Made m;
    ColourData thread;
    CMonoPictureStitchMaker maker;
    maker.threadColour = &thread;
    maker.contrastStrength = 20;
    maker.stitchInterval = interval;
    // With a pitch of 1 and equal picture and design sizes, one map pixel is one design unit, so
    // expected points can be written in picture coordinates. The sizes are set up before Process
    // runs.
    maker.mapPitch = 1;
    // A borrowed pointer: the design keeps its address when m is returned, and the maker does not
    // outlive this function.
    maker.design = m.design.get();
    maker.SetupWorkingSizes(picture.GetSize(), picture.GetSize());
    // EXPECT and not ASSERT, because the ASSERT macros return no value and so cannot be used in a
    // function that returns Made.
    EXPECT_TRUE(maker.Process(&picture, &curve));
    for (const CAbsStitch& s : Stitches(*m.design))
        m.points.push_back(s.position);
    return m;
}

TEST(ScannedPhotoStitch, WhiteMapGivesOnlyTheForcedStitches)
{
    auto white = Testing::MakePicture(50, 30, [](int, int) { return Testing::Grey(255); });
    LineCurve line;
    const Made m = Walk(*white, line, 5);
    std::vector<PointI> expected;
    // An interval of 5 over 50 points forces t = 0, 5, ... 45, ten stitches on the curve itself,
    // since white gives no reason to leave it.
    for (int t = 0; t < 50; t += 5)
        expected.push_back(PointI{t, 10});
    EXPECT_EQ(m.points, expected);
    EXPECT_EQ(Stitches(*m.design).front().command, 2);
}

TEST(ScannedPhotoStitch, ADarkPixelIsStitchedOnceHoweverManyScansCrossIt)
{
    auto picture = Testing::MakePicture(50, 30, [](int x, int y) {
        // One pixel below row 10, thus at +1 in a scan that runs from -3 to 3.
        return x == 20 && y == 11 ? Testing::Grey(0) : Testing::Grey(255);
    });
    LineCurve line;
    const Made m = Walk(*picture, line, 1000);
    // t = 0 is forced and starts the colour; the pixel lies on the far side of the
    // middle of the scan, so the stitch goes one unit beyond it.
    EXPECT_EQ(m.points, (std::vector<PointI>{{0, 10}, {20, 12}}));
}

TEST(ScannedPhotoStitch, TwoDarkPixelsAcrossTheCurveGiveAZigzag)
{
    auto picture = Testing::MakePicture(50, 30, [](int x, int y) {
        // Offsets -2 and +2 on the same scan. The first lies before the middle and is stitched
        // where it is, at y = 8; the second is moved from 12 to 13.
        return x == 30 && (y == 8 || y == 12) ? Testing::Grey(0) : Testing::Grey(255);
    });
    LineCurve line;
    const Made m = Walk(*picture, line, 1000);
    // The far pixel lies past the middle of the scan: one unit beyond it.
    EXPECT_EQ(m.points, (std::vector<PointI>{{0, 10}, {30, 8}, {30, 13}}));
}

// The return value counts both end points, so it is the longer of the two distances plus one: 5
// and 2 give 6, 1 and 4 give 5, and equal ends give 1. scanPoints belongs to the maker and is
// written again by each call, so only the first entries, up to that count, mean anything.
TEST(ScannedPhotoStitch, DigitalLineSteps)
{
    CMonoPictureStitchMaker maker;
    ASSERT_EQ(maker.GemsLineDDA(0, 0, 5, 2), 6);
    EXPECT_EQ(std::vector<PointI>(maker.scanPoints.begin(), maker.scanPoints.begin() + 6),
              (std::vector<PointI>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
    ASSERT_EQ(maker.GemsLineDDA(3, 3, 2, -1), 5);
    EXPECT_EQ(maker.scanPoints[4], (PointI{2, -1}));
    EXPECT_EQ(maker.GemsLineDDA(1, 1, 1, 1), 1);
    // Longer than the usual buffer: the buffer follows instead of overrunning.
    EXPECT_EQ(maker.GemsLineDDA(0, 0, 0, 450), 451);
    EXPECT_EQ(maker.scanPoints[450], (PointI{0, 450}));
}

// Sizes are in tenths of a millimetre, so the minimum of thirty millimetres is 300. The minimum
// wins over the requested size: a 400 x 100 picture asked to fit 400 x 400 comes out 1200 wide,
// because its height of 100 is raised to 300 and the width follows.
TEST(ScannedPhotoStitch, DesignSizeKeepsTheAspectAndAtLeastThirtyMillimetres)
{
    struct Case {
        SizeI picture;
        SizeI requested;
        SizeI expected;
    };
    const Case cases[] = {
        {{64, 64}, {1000, 200}, {300, 300}},   // raised to 1500 x 300, then fitted
        {{200, 100}, {2000, 2000}, {2000, 1000}},
        {{100, 200}, {1000, 1000}, {500, 1000}},
        {{400, 100}, {400, 400}, {1200, 300}}, // fitted 400 x 100, recomputed to 300 high
        {{8, 8}, {0, 0}, {300, 300}},
    };
    for (const Case& c : cases) {
        // Only the picture's width and height matter here, so the pixels are left at zero.
        auto p = Testing::MakePicture(c.picture.width, c.picture.height, [](int, int) { return 0u; });
        EXPECT_EQ(GetDesignSize(p.get(), c.requested), c.expected) << c.picture.width << "x" << c.picture.height;
    }
    EXPECT_EQ(GetDesignSize(nullptr, SizeI{500, 500}), (SizeI{0, 0}));
}

// At density 1 the pitch is one more than the base of the effect, so the bases are 2, 4, 4, 3, 4
// and 3 for effects 0 to 5. Numbers outside that range fall back to grammar 0 and a base of 0.
TEST(ScannedPhotoStitch, EffectsSelectCurvesAndPitches)
{
    struct Case {
        int effect;
        int grammar;
        int pitch;
    };
    const Case cases[] = {{0, 0, 3}, {1, 0, 5}, {2, 3, 5}, {3, 1, 4}, {4, 5, 5}, {5, 0, 4}, {9, 0, 1}, {-1, 0, 1}};
    for (const Case& c : cases) {
        MCPSParam p;
        p.effect = MCPSParam::Effect(c.effect);
        p.density = 1;
        EXPECT_EQ(p.GetMonochromeFractalScan(), c.grammar) << c.effect;
        EXPECT_EQ(p.GetMonochromeDensity(), c.pitch) << c.effect;
    }
    MCPSParam p;
    EXPECT_EQ(p.GetMonochromeScanDepth(), 4);
    EXPECT_EQ(MCPSParam::GetRotatedDimension(90, SizeI{300, 100}), (SizeI{100, 300}));
    // At 45 degrees the box of a 100 x 100 square is 100 times the root of 2 wide, 141.4, which
    // becomes 141.
    EXPECT_EQ(MCPSParam::GetRotatedDimension(45, SizeI{100, 100}), (SizeI{141, 141}));
}

// Runs the whole pipeline into out with a fixed colour and a design of 400 x 400 units. The
// settings hold plain pointers to the thread, the picture and out, so these have to live until the
// call returns.
bool Scanned(IDesign& out, const CColourMap32bit* picture, MCPSParam::Effect effect, int density = 1, float angle = 0,
             int scanDepth = 2)
{
    ColourData thread;
    thread.colours[0] = 0x203040;
    MCPSParam p;
    p.design = &out;
    p.picture = picture;
    p.effect = effect;
    p.angle = angle;
    p.designSize = SizeI{400, 400};
    p.threadColour = &thread;
    p.scanDepth = scanDepth;
    p.density = density;
    return CreateMonoZiziduzavevRest(p);
}

TEST_F(WithCutter, ScannedEffectsGiveTheSameStitchesEveryRun)
{
    auto gradient = Testing::GradientPicture();
    struct Case {
        MCPSParam::Effect effect;
        float angle;
        uint64_t pin;
    };
    // Trip-wires of the whole pipeline, one per curve.
    const Case cases[] = {
        {MCPSParam::Spiral, 0, 0x7dc2f20b49e0eec4ull},
        {MCPSParam::FractalFass1, 0, 0xfd1810a91506e5dbull},
        {MCPSParam::FractalHilbert, 30, 0xbd10283208838a97ull},
        {MCPSParam::FractalPeano3, 0, 0x9fae3a9ae767e076ull},
        {MCPSParam::FractalPeanoGosper, 0, 0x314156a020bfdb03ull},
    };
    // Two runs are compared before the pin, which separates two kinds of failure: if a and b
    // differ, the result depends on something left over or undefined; if they agree and only the
    // pin fails, the stitches have changed. The message then prints the new hash in hex.
    for (const Case& c : cases) {
        CSimpleDesign a, b;
        ASSERT_TRUE(Scanned(a, gradient.get(), c.effect, 1, c.angle)) << c.effect;
        ASSERT_TRUE(Scanned(b, gradient.get(), c.effect, 1, c.angle)) << c.effect;
        EXPECT_EQ(Testing::HashStitches(a), Testing::HashStitches(b));
        EXPECT_EQ(Testing::HashStitches(a), c.pin) << c.effect << " " << std::hex << Testing::HashStitches(a);
        const auto s = Stitches(a);
        EXPECT_EQ(s.front().command, 2);
        // The hash says nothing about where the stitches lie. These bounds allow 10 units beyond
        // the 400 x 400 design and ask for more than 350 in width, so a collapsed or shifted
        // design fails in terms that can be read.
        const RectI r = a.GetDesignRectangle();
        // About (0, 0) to the design size.
        EXPECT_GE(r.left, -10) << c.effect;
        EXPECT_GE(r.top, -10) << c.effect;
        EXPECT_LE(r.right, 410) << c.effect;
        EXPECT_LE(r.bottom, 410) << c.effect;
        EXPECT_GT(r.right - r.left, 350) << c.effect;
    }
}

// Effect 0 shares grammar 0 with the Peano-Gosper effect and differs in pitch base alone.
// Densities 2 and 1 bring both to a pitch of 4, as 2 + 2 and 3 + 1.
TEST_F(WithCutter, LinearEffectNumberRunsThePeanoGosperCurve)
{
    auto picture = Testing::CheckerboardPicture();
    CSimpleDesign zero, gosper;
    // Pitch bases 2 and 3: one more density gives the same map.
    ASSERT_TRUE(Scanned(zero, picture.get(), MCPSParam::Linear, 2));
    ASSERT_TRUE(Scanned(gosper, picture.get(), MCPSParam::FractalPeanoGosper, 1));
    EXPECT_EQ(Testing::HashStitches(zero), Testing::HashStitches(gosper));
}

// A scan depth of 400 on a 64 x 64 picture, where the other tests use 2. Only success is checked,
// as the stitches have no expected value; DigitalLineSteps covers the buffer that has to grow.
TEST_F(WithCutter, DeepScansStayInsideTheirBuffer)
{
    auto picture = Testing::CheckerboardPicture(64, 64, 16);
    CSimpleDesign spiral, fractal;
    EXPECT_TRUE(Scanned(spiral, picture.get(), MCPSParam::Spiral, 1, 0, 400));
    EXPECT_TRUE(Scanned(fractal, picture.get(), MCPSParam::FractalHilbert, 1, 0, 400));
}

TEST_F(WithCutter, AwkwardPicturesGiveFalseAndLeaveTheDesign)
{
    CSimpleDesign d;
    // A single known stitch as a marker: if a failed call cleared or replaced the design, the
    // check of its position below would notice.
    d.AddColourStitch(ColourData{}, PointI{3, 4}, false);
    auto wide = Testing::MakePicture(16385, 1, [](int, int) { return Testing::Grey(0); });
    auto tall = Testing::MakePicture(1, 16000, [](int, int) { return Testing::Grey(0); });
    EXPECT_FALSE(Scanned(d, wide.get(), MCPSParam::Spiral));
    EXPECT_FALSE(Scanned(d, tall.get(), MCPSParam::FractalHilbert));
    EXPECT_FALSE(Scanned(d, nullptr, MCPSParam::Spiral));
    // The largest pitch base is 4, so a density of -5 outweighs it for any effect.
    EXPECT_FALSE(Scanned(d, Testing::GradientPicture().get(), MCPSParam::Spiral, -5));
    EXPECT_EQ(Stitches(d).front().position, (PointI{3, 4}));
    auto one = Testing::MakePicture(1, 1, [](int, int) { return Testing::Grey(0); });
    auto clear = Testing::MakePicture(8, 8, [](int, int) { return 0u; });
    // A single pixel and a fully transparent picture may give a design or not, so the answers are
    // dropped; the calls only have to return.
    Scanned(d, one.get(), MCPSParam::FractalPeano3);
    Scanned(d, clear.get(), MCPSParam::Spiral, 1, 45);
}

// Does not use the fixture, so it restores the cutter by hand. The check between the two calls is
// an EXPECT, because a failing ASSERT would leave the test before the restore and later tests
// would run without a cutter.
TEST(ScannedPhotoStitch, WithoutACutterNothingRemains)
{
    const CutOutDesignWithPolygonFunction previous = SetCutOutDesignWithPolygon(nullptr);
    CSimpleDesign d;
    EXPECT_FALSE(Scanned(d, Testing::GradientPicture().get(), MCPSParam::Spiral));
    SetCutOutDesignWithPolygon(previous);
}

// Also without the fixture, in order to meet whatever function the program installs by itself.
TEST(ScannedPhotoStitch, TheDesignCuttersCutIsInstalledByDefault)
{
    // A running line from (0, 0) to (100, 50): cut to x 30..70 by the real cut-out.
    std::unique_ptr<IDesign> d = std::make_unique<CSimpleDesign>();
    d->AddColourStitch(ColourData{}, PointI{0, 0}, false);
    for (int x = 10; x <= 100; x += 10)
        d->AddStitch(CAbsStitch{PointI{x, x / 2}});
    ASSERT_NE(GetCutOutDesignWithPolygon(), nullptr);
    ASSERT_TRUE(CutToHoop(d, RectI{30, 0, 70, 60}));
    // The loop below would pass on a design without stitches, so that case is ruled out first.
    ASSERT_GT(d->GetStitchCount(), 0u);
    for (const CAbsStitch& s : Stitches(*d))
        EXPECT_TRUE(s.position.x >= 30 && s.position.x <= 70) << s.position.x;
}

// CutToHoop is watched from the cutter's side: what polygon and flags it passes, and what it does
// with the design that comes back.
TEST_F(WithCutter, CutToHoopMapsTheOutlineIntoTheRectangle)
{
    struct Seen {
        static std::vector<PointI>& Polygon()
        {
            // A local class cannot have static data members, and the hook is a plain function
            // pointer that carries no state, so the polygon is kept in a static inside a function.
            static std::vector<PointI> p;
            return p;
        }
        static std::unique_ptr<IDesign> Cut(const IDesign* d, const PointI* polygon, int count, bool inside,
                                            bool optimise, bool reverse, bool usePoints, const PointI* s,
                                            const PointI* e)
        {
            EXPECT_TRUE(inside && optimise && reverse && !usePoints && !s && !e);
            // Replaced on each call, so a check sees the outline of the latest cut only.
            Polygon().assign(polygon, polygon + count);
            return RectangleClip(d, polygon, count, inside, optimise, reverse, usePoints, s, e);
        }
    };
    SetCutOutDesignWithPolygon(&Seen::Cut);
    std::unique_ptr<IDesign> d = std::make_unique<CSimpleDesign>();
    d->AddColourStitch(ColourData{}, PointI{0, 0}, false);
    for (int x = 10; x <= 100; x += 10)
        d->AddStitch(CAbsStitch{PointI{x, x / 2}});
    // A size without a position is centred on the design. The line spans (0, 0) to (100, 50) with
    // its centre at (50, 25), so 40 x 30 becomes x 30..70 and y 10..40. The outline starts and
    // ends at the middle of the bottom edge, (50, 40).
    ASSERT_TRUE(CutToHoop(d, SizeI{40, 30}));
    EXPECT_EQ(Seen::Polygon(),
              (std::vector<PointI>{{50, 40}, {30, 40}, {30, 10}, {70, 10}, {70, 40}, {50, 40}}));
    for (const CAbsStitch& s : Stitches(*d))
        EXPECT_TRUE(s.position.x >= 30 && s.position.x <= 70) << s.position.x;
    // A rectangle is used where it stands, without centring: the middle of -10 and 1990 is 990,
    // and the bottom is 990 as well.
    ASSERT_TRUE(CutToHoop(d, RectI{-10, -10, 1990, 990}));
    EXPECT_EQ(Seen::Polygon()[0], (PointI{990, 990}));
    // A cut that keeps nothing also costs the caller the design: d is null afterwards, so it must
    // not be used after false.
    EXPECT_FALSE(CutToHoop(d, RectI{5000, 5000, 5010, 5010}));
    EXPECT_EQ(d, nullptr);
}

} // namespace
} // namespace QorSoftware::StitchCreation
