/*
 * Tests the motif fill from its single steps up to whole fills: splitting stitches, converting
 * motifs, tracing outlines as pixels and spacing the rows, then complete runs through
 * CMotifFillHelper. HelperFixture prepares a square with two motifs, and its Make passes the motif
 * list to the helper, which appends the stitch points to the caller's vector. Tests of whole fills
 * belong to MotifFillGeneration, whose SetUp installs the motif manager first. The points leave
 * out the entry point where the needle already stands, so tests that follow the full path have to
 * put it in themselves. Containment is judged by a Python script, and the last test writes fuzz
 * seeds on request.
 */
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/tests/PythonCheck.h"
#include "CanFileManager/tests/RecordHelpers.h"
#include "MotifManager/MotifInterfaceFill.h"
#include "MotifManager/MotifManager.h"
#include "MotifManager/tests/MotifTestSupport.h"

#include "Maths/CurveToPixels.h"
#include "Maths/PixelLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace MotifRun;

namespace {

std::vector<PointI> Line(int n) // n + 1 pixels along x from 0
{
    // The loop includes n, so n = 0 gives a single pixel and the first and last pointers below
    // coincide.
    std::vector<PointI> p;
    for (int i = 0; i <= n; ++i)
        p.push_back({i, 0});
    return p;
}

TEST(MotifFillHelper, StitchesBreakUpEvenlyAndWithinTheLength)
{
    // The start pixel is not put out but the end pixel is. Ten pixels at length 4 need three
    // stitches, ending at 10/3, 20/3 and 30/3 cut to whole pixels: 3, 6, 10. A line of one pixel
    // gives no stitch.
    const struct {
        int pixels, length;
        std::vector<int> finalXs;
    } finals[] = {{10, 4, {3, 6, 10}}, {0, 4, {}}, {8, 8, {8}}, {5, 0, {1, 2, 3, 4, 5}}}; // length 0 taken as 1
    for (const auto& c : finals) {
        const auto line = Line(c.pixels);
        std::vector<PointI> out;
        // The second pointer is the last pixel itself, not one past it as with iterators.
        BreakUpStitchesFinal(&line.front(), &line.back(), out, c.length);
        std::vector<int> xs;
        for (const PointI& p : out)
            xs.push_back(p.x);
        EXPECT_EQ(xs, c.finalXs) << c.pixels << " / " << c.length;
    }
    // Whole lengths while more than two remain, then an even split of the rest.
    const auto line = Line(20);
    std::vector<PointI> out;
    // From 0 the stitches go to 4, 8 and 12. Then 8 pixels are left, which is no more than two
    // lengths, so they are halved to end at 16 and 20.
    BreakUpStitchesAccurate(&line.front(), &line.back(), out, 4);
    std::vector<int> xs;
    for (const PointI& p : out)
        xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<int>{4, 8, 12, 16, 20}));
}

TEST(MotifFillHelper, ConvertedMotifKeepsItsEndsAndItsFullHeight)
{
    auto flat = MotifTest::Motif({{0, 0}, {100, 0}});
    ConvertMotif(*flat, 30);
    std::vector<PointI> got;
    for (const DPoint& p : flat->points)
        got.push_back({int(p.x), int(p.y)});
    // Whole steps lead to 30 and 60. The 40 that remain are not more than twice 30, so they are
    // split into two stitches of 20, and the end at 100 is met exactly instead of leaving a short
    // rest of 10.
    EXPECT_EQ(got, (std::vector<PointI>{{0, 0}, {30, 0}, {60, 0}, {80, 0}, {100, 0}}));
    // The types are rebuilt together with the points: two corners went in, five come out, one for
    // each point.
    EXPECT_EQ(flat->pointTypes, std::vector<uint8_t>(5, 1));

    // A smooth wave: its highest and lowest pixels become stitch points, no stitch is longer than 12.
    auto wave = MotifTest::Motif(MotifTest::WavePoints(), {1, 0, 0, 0, 1});
    DPoint lo0, hi0;
    const std::vector<PointI> control = MotifTest::WavePoints();
    const std::vector<int32_t> smooth = {1, 0, 0, 0, 1};
    // The reference pixels come from the untouched control points, because ConvertMotif replaces
    // the points of wave in place.
    const auto pixels = QorSoftware::Maths::QorCurveToPixels(control.data(), smooth.data(), 5);
    ConvertMotif(*wave, 12);
    wave->GetPatternBound(lo0, hi0);
    int top = pixels[0].y, bottom = pixels[0].y;
    for (const PointI& p : pixels) {
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    // The comparison is exact: splitting by length alone could step over the crest and make the
    // motif flatter.
    EXPECT_EQ(hi0.y, top);
    EXPECT_EQ(lo0.y, bottom);
    EXPECT_EQ(wave->points.back().x, 40);
    // A stitch over twelve diagonal pixels measures about 16.97, which is why the bound is wider
    // than 12.
    for (std::size_t i = 1; i < wave->points.size(); ++i)
        EXPECT_LE(std::hypot(wave->points[i].x - wave->points[i - 1].x, wave->points[i].y - wave->points[i - 1].y),
                  12.0 * std::sqrt(2.0) + 1e-9); // an even split counts pixels, diagonal ones included
}

TEST(MotifFillHelper, PixelOutlinesTurnCloseAndMarkTheCorners)
{
    const std::vector<PointI> open = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    std::vector<PointI> closed = open;
    closed.push_back(open[0]);
    // Five entries serve both outlines; the open one is told to read only four.
    const std::vector<int> corners(5, 1);
    std::vector<PointI> a, b;
    std::vector<int> ca, cb;
    const double s = 0.0, c = 1.0, one = 1.0, two = 2.0;
    // The two factors scale x and y separately: with 2 and 1 the corner (100, 50) lands on (200,
    // 50).
    const int n = GetPixelOutlines(open.data(), corners.data(), 4, a, two, one, s, c, ca, false);
    GetPixelOutlines(closed.data(), corners.data(), 5, b, two, one, s, c, cb, false);
    EXPECT_EQ(n, int(a.size()));
    EXPECT_EQ(a, b); // an open outline is closed by its first point, a closed one is not
    EXPECT_EQ(a.front(), (PointI{0, 0}));
    EXPECT_EQ(a.back(), (PointI{0, 0}));
    EXPECT_EQ(ca, cb);
    std::vector<PointI> at;
    // The corner list holds indices into the pixels, not points. It has five entries for four
    // corners, since the closing pixel is marked as well.
    for (int k : ca)
        at.push_back(a[std::size_t(k)]);
    EXPECT_EQ(at, (std::vector<PointI>{{0, 0}, {200, 0}, {200, 50}, {0, 50}, {0, 0}}));
    // Neighbouring edges share a corner pixel, which must not be put out twice.
    for (std::size_t i = 1; i < a.size(); ++i)
        EXPECT_FALSE(a[i] == a[i - 1]);

    // A quarter turn with the fill's own constant: (x, y) becomes (-y, x).
    const double r = 90 * kFillDegreesToRadians, qs = std::sin(r), qc = std::cos(r);
    // The vectors are used again without being cleared: each call replaces their contents. The
    // corner (100, 50) turns to (-50, 100).
    GetPixelOutlines(open.data(), corners.data(), 4, a, one, one, qs, qc, ca, false);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(a[std::size_t(ca[i])], (PointI{-open[i].y, open[i].x})) << i;

    // Zero points are valid input even with a null pointer, and they empty what the last call left
    // behind.
    EXPECT_EQ(GetPixelOutlines(nullptr, corners.data(), 0, a, one, one, s, c, ca, false), 0);
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(ca.empty());
}

TEST(MotifFillHelper, RowLayoutFollowsTheGapsOffsetsAndAFlatMotif)
{
    auto wave = MotifTest::Motif(MotifTest::WavePoints()); // 40 wide, 10 above and below
    auto flat = MotifTest::Motif({{0, 0}, {60, 0}});       // height 0: 1 above, 1 below
    // Gaps and offsets are percentages. In the first case 50 % of the widths 40 and 60 gives gaps
    // of 20 and 30, and the shift is half the full repeat: (40 + 20 + 60 + 30) / 2 = 75. The row
    // step is 10 + 1 = 11, doubled to 22 by the 100 % gap. In the second case the offset of 50 %
    // raises the shift to 112.5, rounded to 113, and moves the rows from 22 and 22 to 11 and 33;
    // their sum stays 44.
    const struct {
        int gapH, gapV, offH, offV;
        int gap1, gap2, shift, toMotif2, toMotif1;
    } cases[] = {
        {50, 100, 0, 0, 20, 30, 75, 22, 22},
        {50, 100, 50, 50, 20, 30, 113, 11, 33},
        {0, 0, 0, 0, 0, 0, 50, 11, 11},
    };
    for (const auto& c : cases) {
        CMotifFillHelper_Impl impl;
        impl.stitchLength = 25;
        impl.gapHorizontal = c.gapH;
        impl.gapVertical = c.gapV;
        impl.offsetHorizontal = c.offH;
        impl.offsetVertical = c.offV;
        CMotifFill fill;
        CMotifRunMaker m1, m2;
        PrepareMotifFillSettings(&impl, fill, m1, m2, *wave, *flat);
        EXPECT_EQ(std::make_tuple(fill.gap1, fill.gap2, fill.rowShift, fill.rowStepToMotif2, fill.rowStepToMotif1),
                  std::make_tuple(c.gap1, c.gap2, c.shift, c.toMotif2, c.toMotif1))
            << c.gapH << " " << c.offH;
        EXPECT_EQ(std::make_tuple(fill.stitchLength, fill.shortStitchLimit, fill.optimiseLinks), std::make_tuple(25, 10, 0));
        // The makers point to the very motifs passed in, so these must outlive them.
        EXPECT_EQ(m1.motif, wave.get());
        EXPECT_EQ(m2.motif, flat.get());
        EXPECT_FALSE(m1.overlapTest);
        EXPECT_EQ(m2.stitchLength, 25);
    }
}

// A helper over a square of 400 with two motifs from a list.
struct HelperFixture {
    HelperFixture()
    {
        source.motifs[1] = MotifTest::Motif(MotifTest::WavePoints(), {1, 0, 0, 0, 1});
        source.motifs[2] = MotifTest::Motif({{0, 0}, {10, -15}, {20, 0}, {30, 15}, {40, 0}});
        const std::vector<PointI> square = {{0, 0}, {400, 0}, {400, 400}, {0, 400}};
        // The false marks an outer outline and not a hole. Entry and exit are given as indices: 0
        // is (0, 0) and 2 is (400, 400).
        helper.AddOutline(square.data(), 4, std::vector<int>(4, 1).data(), false, 0, 2);
        // Slots count from 0, while {true, 1} is the motif's number in the list, so slot 0 holds
        // motif 1 and slot 1 holds motif 2.
        helper.SetMotif(0, {true, 1}, {40, 20}, false, false);
        helper.SetMotif(1, {true, 2}, {30, 30}, true, false);
        helper.SetRunningStitch(true);
        helper.SetUsingMotif2(true, true);
        helper.SetGap(20, 30);
        helper.SetOffset(10, 0);
        helper.SetAngle(0);
        helper.SetStitchLength(25);
    }
    // Settings stay in the helper and the source is passed anew each time, so a test can change
    // one setting between two calls and compare the results.
    bool Make(std::vector<PointI>& out, double sx = 1.0, double sy = 1.0)
    {
        return helper.MakeMotifFill(&source, sx, sy, false, out, 1.0, false);
    }

    MotifTest::ListSource source;
    CMotifFillHelper helper;
};

class MotifFillGeneration : public ::testing::Test {
protected:
    void SetUp() override { InstallMotifManager(); }
};

TEST_F(MotifFillGeneration, FillRunsFromEntryToExitAndRepeatsAlike)
{
    HelperFixture f;
    // The point already in the vector shows that the fill is added behind existing content.
    std::vector<PointI> out{{-1, -1}};
    ASSERT_TRUE(f.Make(out));
    EXPECT_EQ(out.front(), (PointI{-1, -1})); // appended
    EXPECT_GT(out.size(), 100u);
    EXPECT_EQ(out.back(), (PointI{400, 400})); // the exit point, outline index 2
    std::vector<PointI> again;
    ASSERT_TRUE(f.Make(again));
    // The second fill comes from the same helper, so equality also shows that the first left no
    // state that changes the next.
    EXPECT_EQ(std::vector<PointI>(out.begin() + 1, out.end()), again);
    for (std::size_t i = 1; i < again.size(); ++i)
        EXPECT_FALSE(again[i] == again[i - 1]) << i;

    // Scaled: the result is in scaled coordinates.
    std::vector<PointI> scaled;
    ASSERT_TRUE(f.Make(scaled, 2.0, 0.5));
    EXPECT_EQ(scaled.back(), (PointI{800, 200}));
}

TEST_F(MotifFillGeneration, TripleStitchSewsEveryStitchThreeTimes)
{
    HelperFixture f; // angle 0: the core's path starts on the entry and ends on the exit exactly
    std::vector<PointI> single, triple;
    ASSERT_TRUE(f.Make(single));
    f.helper.SetRunningStitch(false);
    ASSERT_TRUE(f.Make(triple));
    std::vector<PointI> expected;
    // The path starts on the entry point (0, 0), which is not in the output, so the first triple
    // has to go back there.
    PointI previous{0, 0};
    for (const PointI& p : single) {
        // Forward, back and forward again: a stitch from a to b becomes b, a, b.
        expected.insert(expected.end(), {p, previous, p});
        previous = p;
    }
    EXPECT_EQ(triple, expected);
}

TEST_F(MotifFillGeneration, MissingMotifsOrAnUnlaidFillFailWithTheOutputUnchanged)
{
    {
        HelperFixture f; // motif 2 unknown, and not used: both are always fetched
        f.helper.SetUsingMotif2(false, false);
        // The list has only motifs 1 and 2, so 77 cannot be found.
        f.helper.SetMotif(1, {true, 77}, {30, 30}, false, false);
        std::vector<PointI> out{{5, 5}};
        EXPECT_FALSE(f.Make(out));
        EXPECT_EQ(out, (std::vector<PointI>{{5, 5}}));
        EXPECT_FALSE(f.helper.MakeMotifFill(nullptr, 1.0, 1.0, false, out, 1.0, false));
    }
    {
        HelperFixture f; // no area
        // Adding an outer outline again replaces the square from the fixture; with the square
        // still there the fill would succeed.
        f.helper.AddOutline(nullptr, 0, nullptr, false, 0, 0);
        std::vector<PointI> out;
        EXPECT_FALSE(f.Make(out));
        EXPECT_TRUE(out.empty());
    }
    {
        HelperFixture f; // an area far beyond any raster the fill may lay
        const std::vector<PointI> huge = {{-2000000, -2000000}, {2000000, -2000000}, {2000000, 2000000}};
        f.helper.AddOutline(huge.data(), 3, std::vector<int>(3, 1).data(), false, 0, 1);
        std::vector<PointI> out;
        EXPECT_FALSE(f.Make(out));
    }
    {
        HelperFixture f; // indices beyond the outline enter and leave at point 0
        const std::vector<PointI> square = {{0, 0}, {400, 0}, {400, 400}, {0, 400}};
        f.helper.AddOutline(square.data(), 4, std::vector<int>(4, 1).data(), false, 40, -3);
        std::vector<PointI> out;
        ASSERT_TRUE(f.Make(out));
        // The exit index -3 is replaced by 0, so the path comes back to its start instead of
        // ending at (400, 400).
        EXPECT_EQ(out.back(), (PointI{0, 0}));
    }
}

std::vector<PointI> Octagon(int cx, int cy, int r)
{
    // 2/5 is close to the 0.414 of a regular octagon and stays in whole numbers: r = 45 gives h =
    // 18. The shape reaches exactly r from its centre along both axes.
    const int h = r * 2 / 5;
    return {{cx - h, cy - r}, {cx + h, cy - r}, {cx + r, cy - h}, {cx + r, cy + h},
            {cx + h, cy + r}, {cx - h, cy + r}, {cx - r, cy + h}, {cx - r, cy - h}};
}

// Square, ring and a plate with 20 holes at an angle, with one and two motifs: every
// needle point and stitch inside the area by an independent geometry library.
TEST_F(MotifFillGeneration, FillsStayInsideTheAreaByAnIndependentGeometry)
{
    if (!PythonCheck::HaveShapely())
        GTEST_SKIP() << "python3-shapely is not installed";
    struct Area {
        const char* name;
        std::vector<PointI> outline;
        std::vector<std::vector<PointI>> holes;
    };
    std::vector<Area> areas = {
        {"square", {{0, 0}, {400, 0}, {400, 400}, {0, 400}}, {}},
        {"ring", Octagon(250, 250, 240), {Octagon(250, 250, 110)}},
        {"plate", {{0, 0}, {1000, 0}, {1000, 800}, {0, 800}}, {}},
    };
    // The holes keep clear of each other and of the edge: centres run to x = 880 and y = 675, so
    // with radius 45 they end at 925 and 720 inside 1000 by 800, at least 95 apart.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
            areas[2].holes.push_back(Octagon(120 + 190 * col, 120 + 185 * row, 45));
    // The process number keeps test runs at the same time from writing to one file.
    const std::string path = ::testing::TempDir() + "motif_fill_inside-" + std::to_string(getpid()) + ".txt";
    {
        // The stream lives in a block of its own so that it is closed, and everything is on disk,
        // before the script reads the file.
        std::ofstream file(path);
        auto write = [&](const char* head, const std::vector<PointI>& points) {
            file << head;
            for (const PointI& p : points)
                file << ' ' << p.x << ' ' << p.y;
        };
        for (const Area& a : areas)
            for (int angle : {0, 30})
                for (bool two : {false, true}) {
                    HelperFixture f;
                    // Half the point count puts the exit opposite the entry: index 2 of a square,
                    // 4 of an octagon.
                    f.helper.AddOutline(a.outline.data(), int(a.outline.size()),
                                        std::vector<int>(a.outline.size(), 1).data(), false, 0,
                                        int(a.outline.size()) / 2);
                    for (const auto& h : a.holes)
                        f.helper.AddOutline(h.data(), int(h.size()), std::vector<int>(h.size(), 1).data(), true, 0, 0);
                    f.helper.SetAngle(angle);
                    f.helper.SetUsingMotif2(two, two);
                    std::vector<PointI> out;
                    ASSERT_TRUE(f.Make(out)) << a.name << angle;
                    out.insert(out.begin(), a.outline.front()); // the needle is down on the entry point
                    // A case takes four lines: its name, the outline, the holes each ended by a
                    // semicolon, and the stitch line. The holes line is written even when there
                    // are none.
                    file << "case " << a.name << '-' << angle << (two ? "-two" : "-one") << '\n';
                    write("outline", a.outline);
                    file << "\nholes";
                    for (const auto& h : a.holes) {
                        write("", h);
                        file << " ;";
                    }
                    file << '\n';
                    write("line", out);
                    file << '\n';
                }
    }
    // Turning back rounds each point once more: a unit and a half of slack.
    EXPECT_EQ(PythonCheck::Run(QOR_TEST_DATA_DIR, "fill_inside.py", "'" + path + "' 1.5"), "");
    // The expectation above does not end the test, so the file is also removed when the script
    // reports an error.
    std::remove(path.c_str());
}

// Stands in for a drawing surface and notes the order of the drawing calls. SetMapping stores its
// rectangles without adding to that list, and DrawCurve leaves no trace, so a preview drawn as
// curves would fail the comparison of calls.
class RecordingDraw final : public IDrawInterface {
public:
    void BeginDraw() override { calls.push_back("begin"); }
    void EndDraw() override { calls.push_back("end"); }
    void DrawCurve(const PointI*, const int32_t*, uint32_t, uint32_t) override {}
    void DrawPolyline(const PointI*, uint64_t count) override
    {
        calls.push_back("polyline");
        points = count;
    }
    void SetMapping(const RectI& s, const RectI& t) override
    {
        source = s;
        target = t;
    }
    RectI MapToSource(const RectI&) override { return source; }
    std::vector<std::string> calls;
    RectI source{}, target{};
    uint64_t points = 0;
};

TEST_F(MotifFillGeneration, PreviewShowsThreeAndAHalfMotifsOrFewerOnATinyTarget)
{
    HelperFixture f;
    f.helper.SetUsingMotif2(false, false);
    f.helper.SetGap(0, 0);
    f.helper.SetMotif(0, {true, 1}, {50, 20}, false, false);
    const auto& motif = *f.source.motifs[1];
    RecordingDraw draw;
    f.helper.DrawPreviewMotifFill(&draw, {0, 0, 200, 200}, &motif, &motif);
    EXPECT_EQ(draw.calls, (std::vector<std::string>{"begin", "polyline", "end"}));
    EXPECT_EQ(draw.source, (RectI{0, 0, 176, 71})); // ceil(3.5 * 50) + 1, ceil(3.5 * 20) + 1
    EXPECT_GT(draw.points, 10u);
    EXPECT_EQ(f.helper.Impl().motifScale, 1.0);

    RecordingDraw tiny; // q = 10 / 176: f = q / 0.1 * 3.5
    f.helper.DrawPreviewMotifFill(&tiny, {0, 0, 10, 200}, &motif, &motif);
    // With q about 0.0568 the scale is about 1.989 instead of 3.5, so the source measures 100 + 1
    // by 40 + 1. The lower limit of 1 keeps at least one whole motif in view.
    const double q = 10.0 / 176.0, scale = std::max(q / 0.1 * 3.5, 1.0);
    EXPECT_EQ(tiny.source.right, int(std::ceil(50 * scale)) + 1);
    EXPECT_EQ(tiny.source.bottom, int(std::ceil(20 * scale)) + 1);

    RecordingDraw none; // both motifs are needed
    f.helper.DrawPreviewMotifFill(&none, {0, 0, 200, 200}, &motif, nullptr);
    EXPECT_TRUE(none.calls.empty());
    // Nothing to compare: the call only has to return when there is no surface.
    f.helper.DrawPreviewMotifFill(nullptr, {0, 0, 200, 200}, &motif, &motif);
}

// The motif fill object stitches through the installed generator over a mock motif list.
TEST_F(MotifFillGeneration, MotifFillObjectStitchesThroughTheInstalledGenerator)
{
    MotifTest::ListSource list;
    list.motifs[575] = MotifTest::Motif(MotifTest::WavePoints());
    // The function is global but captures the local list by reference, so it must be taken out
    // again before the list goes out of scope.
    GetTheMockMotifGetter().function = [&](const MotifIdentifier& id, bool useDefault) {
        return list.GetMotifByID(id, useDefault);
    };
    const std::vector<PointI> square = {{0, 0}, {300, 0}, {300, 300}, {0, 300}};
    const std::vector<ShapeListObjects::ECurvePointType> corners(4, ShapeListObjects::ECurvePointType::CornerPoint);
    ShapeListObjects::SMotifFill fill(square.data(), corners.data(), 4);
    fill.motifs[1].motifId = 575;
    auto ctx = ShapeListObjects::ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    fill.CreateStitches(*ctx);
    EXPECT_GT(ctx->GetStitchesCount(), 50u);
    GetTheMockMotifGetter().function = nullptr;
}

// QOR_MOTIFMANAGER_SEED_DIR=<folder> writes motif fill records there as fuzz seeds
// (can_object_records/): two motifs over a plate with holes at an angle, tiny motifs
// with gaps of -100 % over a large area, a triple run with motifs far too large.
TEST(MotifFillHelper, WritesFuzzSeedsWhenAsked)
{
    const char* dir = std::getenv("QOR_MOTIFMANAGER_SEED_DIR");
    if (dir == nullptr || dir[0] == '\0')
        GTEST_SKIP() << "QOR_MOTIFMANAGER_SEED_DIR is not set";
    using ShapeListObjects::ECurvePointType;
    auto make = [](const std::vector<PointI>& outline) {
        const std::vector<ECurvePointType> corners(outline.size(), ECurvePointType::CornerPoint);
        return std::make_unique<ShapeListObjects::SMotifFill>(outline.data(), corners.data(), int32_t(outline.size()));
    };
    const std::filesystem::path root = std::filesystem::path(dir) / "can_object_records";
    std::filesystem::create_directories(root);
    auto write = [&](const char* name, const ShapeListObjects::SMotifFill& fill) {
        const auto bytes = RecordHelpers::Record(fill);
        // Binary mode keeps the bytes as they are, and the temporary stream closes the file at the
        // end of the statement.
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    auto plate = make({{0, 0}, {1000, 0}, {1000, 800}, {0, 800}});
    // The holes are centred at x = 150, 370, 590 and 810 with radius 60, which leaves 100 between
    // neighbours and keeps the last one inside the plate.
    for (int k = 0; k < 4; ++k) {
        const auto hole = Octagon(150 + 220 * k, 400, 60);
        const std::vector<ECurvePointType> corners(hole.size(), ECurvePointType::CornerPoint);
        plate->AddHole(hole.data(), corners.data(), int32_t(hole.size()),
                       ShapeListObjects::MyObjectWithHoles::VerifyLevel::None);
    }
    plate->angle = 30;
    plate->usingMotif2 = plate->centreOnMotif = true;
    plate->gapWidth = 20;
    plate->offsetWidth = 50;
    write("motif_fill_two_motifs_holes", *plate);
    auto tiny = make({{0, 0}, {1500, 0}, {1500, 1500}, {0, 1500}});
    tiny->motifs[0].width = tiny->motifs[0].height = 1;
    // A gap of -100 % takes back the whole size of a motif, so size and gap together leave no
    // advance from one motif to the next.
    tiny->gapWidth = tiny->gapHeight = -100;
    tiny->stitchLength = 1;
    write("motif_fill_tiny_motifs_large_area", *tiny);
    auto huge = make({{0, 0}, {500, 0}, {250, 400}});
    huge->isTripleRun = true;
    // The width fits an unsigned 32-bit number but exceeds the signed maximum of 2147483647, so
    // the record exercises the conversion to signed values.
    huge->motifs[0].width = 4000000000u;
    // Many full turns below zero: adding 278 of them leaves 80 degrees.
    huge->angle = -100000;
    write("motif_fill_huge_motif_triple", *huge);
}

} // namespace
