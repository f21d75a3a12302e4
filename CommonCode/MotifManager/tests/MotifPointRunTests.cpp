/*
 * Checks point-run motifs from stored bytes to drawn output. Motifs come either from the stored
 * form, through SerializeRead or MakePattern, or ready made from MotifTest::Motif; they are then
 * resized, flipped, padded or drawn onto a line of pixels. Results are mostly compared as whole
 * points through Points, while RecordingDraw keeps what a preview sends to a drawing surface. The
 * last two tests depend on the environment and skip themselves when their setting is absent.
 */
#include "MotifManager/MotifPointRun.h"
#include "MotifManager/tests/MotifTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace MotifRun;
using MotifTest::Stored;

namespace {

// Rounds with lround, half away from zero, so a comparison through this helper does not see
// differences that stay within the same rounded unit. Checks that need the exact value read
// m.points directly.
std::vector<PointI> Points(const CPointRunMotif& m)
{
    std::vector<PointI> out;
    for (const DPoint& p : m.points)
        out.push_back({int(std::lround(p.x)), int(std::lround(p.y))});
    return out;
}

// Pixel i lies at x = i, so an index into the line is also its x coordinate. Line(101) is needed
// where a test takes &line[100].
std::vector<PointI> Line(int n)
{
    std::vector<PointI> line;
    for (int i = 0; i < n; ++i)
        line.push_back({i, 0});
    return line;
}

// Keeps the calls as one text, so a test can check their order as well as their presence. Each
// name but the last brings its own trailing space, giving "begin map curve end".
class RecordingDraw : public IDrawInterface {
public:
    void BeginDraw() override { calls += "begin "; }
    void EndDraw() override { calls += "end"; }
    void DrawCurve(const PointI* p, const int32_t* t, uint32_t count, uint32_t colour) override
    {
        calls += "curve ";
        // The arrays are copied because the checks run after the drawing has returned, when the
        // caller's buffers may be gone.
        points.assign(p, p + count);
        types.assign(t, t + count);
        this->colour = colour;
    }
    // Leaves no trace in calls, so a preview that went through here instead of DrawCurve would
    // fail the comparison of the call text.
    void DrawPolyline(const PointI*, uint64_t) override {}
    void SetMapping(const RectI& s, const RectI& t) override
    {
        calls += "map ";
        source = s;
        target = t;
    }
    RectI MapToSource(const RectI& r) override { return r; }

    std::string calls;
    std::vector<PointI> points;
    std::vector<int32_t> types;
    uint32_t colour = 0;
    RectI source, target;
};

} // namespace

TEST(MotifModel, StoredFormRoundTripsAndStartsAtTheFirstPoint)
{
    CPointRunMotif one;
    // Reading subtracts the first point from all points, so a single point ends at (0, 0) wherever
    // it was stored.
    ASSERT_TRUE(one.SerializeRead(Stored({{123, -45}})));
    EXPECT_EQ(one.pointCount, 1);
    EXPECT_EQ(Points(one), (std::vector<PointI>{{0, 0}}));

    const std::vector<PointI> pts{{5, 5}, {15, -5}, {25, 5}, {35, 0}};
    const std::vector<uint8_t> types{1, 0, 1, 0};
    CPointRunMotif m;
    ASSERT_TRUE(m.SerializeRead(Stored(pts, types)));
    // With (5, 5) taken off, (15, -5) becomes (10, -10) and (35, 0) becomes (30, -5).
    EXPECT_EQ(Points(m), (std::vector<PointI>{{0, 0}, {10, -10}, {20, 0}, {30, -5}}));
    EXPECT_EQ(m.pointTypes, types); // mode 1 keeps the types as stored
    std::vector<uint8_t> bytes;
    // The shifted points are what gets written, so the bytes differ from those read in. Reading
    // them again changes nothing, since the first point is already at the origin.
    ASSERT_TRUE(m.SerializeWrite(bytes));
    // count 4, then (0, 0, 1), (10, -10, 0), ...
    EXPECT_EQ(bytes, Stored({{0, 0}, {10, -10}, {20, 0}, {30, -5}}, types));
    CPointRunMotif back;
    ASSERT_TRUE(back.SerializeRead(bytes));
    EXPECT_EQ(Points(back), Points(m));

    // Written coordinates round half away from zero.
    CPointRunMotif half;
    // Filling the members by hand means keeping three things in step: points, pointTypes and
    // pointCount.
    half.points = {{0, 0}, {2.5, -2.5}};
    half.pointTypes = {1, 1};
    half.pointCount = 2;
    ASSERT_TRUE(half.SerializeWrite(bytes));
    EXPECT_EQ(bytes, Stored({{0, 0}, {3, -3}}));
    CPointRunMotif empty;
    // The 7 is a marker: a refused write must leave the caller's buffer as it was, neither emptied
    // nor partly filled.
    bytes = {7};
    EXPECT_FALSE(empty.SerializeWrite(bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>{7});
}

TEST(MotifModel, MalformedStoredFormsAreRefusedBeforeAnythingIsRead)
{
    // Two points take 4 + 2 * 9 = 22 bytes: the count, then x, y and a type byte for each.
    const std::vector<uint8_t> good = Stored({{0, 0}, {10, 0}});
    // Replaces the count, low byte first, and leaves the points alone, so the count and the length
    // disagree. A count of 3 would need 31 bytes where 22 are present.
    auto withCount = [&](int32_t count) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i)
            b[i] = uint8_t(uint32_t(count) >> (8 * i));
        return b;
    };
    const std::vector<std::vector<uint8_t>> bad{
        {},                                          // no count
        {1, 0, 0},                                   // a cut count
        withCount(0),                                // no points
        withCount(-1),                               // negative
        withCount(3),                                // one point short
        withCount(0x7FFFFFFF),                       // a huge count over a few bytes
        std::vector<uint8_t>(good.begin(), good.end() - 1), // the last type byte cut
    };
    for (const auto& bytes : bad) {
        CPointRunMotif m;
        // Gives the motif contents beforehand, so that a read which cleared or resized it before
        // finding the fault would be noticed below.
        m.points = {{1, 2}};
        m.pointTypes = {1};
        m.pointCount = 1;
        EXPECT_FALSE(m.SerializeRead(bytes)) << bytes.size();
        ASSERT_EQ(m.points.size(), 1u); // untouched
        EXPECT_EQ(m.points[0].x, 1);
        EXPECT_EQ(m.pointCount, 1);
        // Both factories must pass the refusal on as a null pointer instead of handing out an
        // empty motif.
        EXPECT_EQ(MakePattern(1, 1, 9, 9, 5, 5, 10, 0, bytes), nullptr);
        EXPECT_EQ(CreateType0MotifFromData(10, 10, bytes.data(), unsigned(bytes.size())), nullptr);
    }
}

TEST(MotifModel, MakePatternTakesTheRecordsSizesAndRefusesUnusableOnes)
{
    const auto bytes = Stored(MotifTest::WavePoints());
    auto m = MakePattern(10, 11, 500, 501, 40, 20, 25, 0, bytes);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetTypeID(), 0);
    EXPECT_EQ(m->minSize, (SizeI{10, 11}));
    EXPECT_EQ(m->maxSize, (SizeI{500, 501}));
    EXPECT_EQ(m->defaultSize, (SizeI{40, 20}));
    EXPECT_EQ(m->defaultRunLength, 25);
    // The bounds are those of the points as read, not scaled to a default size: x reaches 40 and y
    // goes down to -10.
    DPoint lo, hi;
    m->GetPatternBound(lo, hi); // at its stored coordinates
    EXPECT_EQ(hi.x, 40);
    EXPECT_EQ(lo.y, -10);

    EXPECT_EQ(MakePattern(10, 10, 500, 500, 40, 20, 25, 1, bytes), nullptr); // another data type
    // Sizes that are no size, or whose minimum passes the maximum.
    const int cases[][6] = {{0, 10, 500, 500, 40, 20},  {10, 10, 500, 500, 0, 20}, {10, 10, 500, 500, 40, -1},
                            {10, -5, 500, 500, 40, 20}, {600, 10, 500, 500, 40, 20}, {10, 10, 500, 5, 40, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(MakePattern(c[0], c[1], c[2], c[3], c[4], c[5], 25, 0, bytes), nullptr) << c[0] << c[3] << c[4];

    auto sized = CreateType0MotifFromData(80, 40, bytes.data(), unsigned(bytes.size()));
    ASSERT_NE(sized, nullptr);
    // The wave is 40 by 20, so both factors are 2 and (10, -10) becomes (20, -20).
    EXPECT_EQ(Points(*sized), (std::vector<PointI>{{0, 0}, {20, -20}, {40, 0}, {60, 20}, {80, 0}}));
}

TEST(MotifModel, ResizeFlipsPaddingAndLengths)
{
    // A flat motif has no height to divide the wanted 100 by, so y needs a case of its own.
    auto flat = MotifTest::Motif({{0, 0}, {25, 0}, {50, 0}});
    flat->ResizeMotifToSize(300, 100);
    EXPECT_EQ(Points(*flat), (std::vector<PointI>{{0, 0}, {150, 0}, {300, 0}})); // x times 6, height stays 0

    // The arch is symmetrical, so mirroring leaves its points equal and the types alone show that
    // the order was reversed along with them.
    auto arch = MotifTest::Motif({{0, 0}, {10, 5}, {20, 0}}, {1, 0, 0});
    ASSERT_TRUE(arch->FlipXCoords());
    EXPECT_EQ(Points(*arch), (std::vector<PointI>{{0, 0}, {10, 5}, {20, 0}}));
    EXPECT_EQ(arch->pointTypes, (std::vector<uint8_t>{0, 0, 1}));
    auto skew = MotifTest::Motif({{0, 0}, {10, 5}, {30, 0}});
    skew->FlipXCoords();
    // Each x becomes 30 - x and the list is turned round, so the motif still starts at 0: (10, 5)
    // moves to (20, 5).
    EXPECT_EQ(Points(*skew), (std::vector<PointI>{{0, 0}, {20, 5}, {30, 0}}));
    skew->FlipYCoords();
    // Negating y needs no reversal, as the order along x stays the same.
    EXPECT_EQ(Points(*skew), (std::vector<PointI>{{0, 0}, {20, -5}, {30, 0}}));

    // Padding a 40 wide motif: g = 30 per side, at most step apart.
    auto pad = [](double width, unsigned step) {
        auto m = MotifTest::Motif({{0, 0}, {20, 10}, {40, 0}});
        m->SpaceToWidth(width, step);
        // Padding inserts points, so pointCount has to be brought up to date with the vector.
        EXPECT_EQ(m->pointCount, int(m->points.size()));
        return Points(*m);
    };
    // The 30 is cut into the fewest equal pieces that do not exceed the step: 20 needs two pieces
    // of 15, while 30 needs one. The motif itself moves right by 30, taking (20, 10) to (50, 10).
    EXPECT_EQ(pad(100, 20), (std::vector<PointI>{{0, 0}, {15, 0}, {30, 0}, {50, 10}, {70, 0}, {85, 0}, {100, 0}}));
    EXPECT_EQ(pad(100, 30), (std::vector<PointI>{{0, 0}, {30, 0}, {50, 10}, {70, 0}, {100, 0}}));
    EXPECT_EQ(pad(40, 20), (std::vector<PointI>{{0, 0}, {20, 10}, {40, 0}}));
    EXPECT_EQ(pad(100, 0).size(), 3u + 2 * 30); // a step of 0 pads unit by unit

    // The true length reaches past a last point that lies inside the figure.
    auto hook = MotifTest::Motif({{0, 0}, {50, 10}, {30, 0}});
    // The farthest x, 50, counts here, whereas the squared length below uses the last point: 30 *
    // 30 = 900.
    EXPECT_DOUBLE_EQ(hook->GetTruePatternLength(), 50);
    EXPECT_DOUBLE_EQ(hook->GetStartEndSquaredLength(), 900);
    EXPECT_DOUBLE_EQ(MotifTest::Motif({{4, 4}})->GetTruePatternLength(), 0);

    // Clones are deep.
    auto copy = hook->Clone();
    // The original is changed after the copy was taken; shared points would show the change in the
    // clone.
    hook->ResizeMotif(2, 2);
    EXPECT_EQ(Points(static_cast<CPointRunMotif&>(*copy))[1], (PointI{50, 10}));
}

TEST(MotifModel, FittedDrawingFollowsTheLineAndReportsOvershoot)
{
    const auto line = Line(101);
    auto wave = MotifTest::Motif(MotifTest::WavePoints());
    wave->fitToCurve = true;
    std::vector<PointI> out;
    std::vector<int> types;
    EXPECT_FALSE(wave->DrawMotifToBuffer(&line[0], &line[40], &line[100], out, &types, nullptr));
    EXPECT_EQ(out, MotifTest::WavePoints());
    EXPECT_EQ(types, (std::vector<int>{1, 1, 1, 1, 1}));

    // Too few usable pixels: drawn up to them, the result true, and still ended on end.
    out.clear();
    types.clear();
    EXPECT_TRUE(wave->DrawMotifToBuffer(&line[0], &line[40], &line[25], out, &types, nullptr));
    // The points at 0, 10 and 20 lie within pixel 25, the one at 30 does not. The closing point is
    // line[40], which is beyond the usable pixels, so end must still be readable.
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {10, -10}, {20, 0}, {40, 0}}));
    EXPECT_EQ(types.back(), 1);
    // begin not before end draws nothing.
    out.clear();
    EXPECT_FALSE(wave->DrawMotifToBuffer(&line[5], &line[5], &line[100], out, nullptr, nullptr));
    EXPECT_TRUE(out.empty());

    // Along a bend the points follow the line's normal.
    std::vector<PointI> bend;
    for (int i = 0; i <= 60; ++i)
        bend.push_back({0, i});
    out.clear();
    wave->DrawMotifToBuffer(&bend[0], &bend[40], &bend[60], out, nullptr, nullptr);
    // The line runs along y, so x in the motif becomes y in the output and the offset changes
    // sides: (10, -10) lands at (10, 10) and (30, 10) at (-10, 30).
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {10, 10}, {0, 20}, {-10, 30}, {0, 40}}));
}

TEST(MotifModel, RigidDrawingTurnsTheMotifOntoTheChord)
{
    const auto line = Line(101);
    auto wave = MotifTest::Motif(MotifTest::WavePoints());
    std::vector<PointI> out;
    std::vector<int> types;
    EXPECT_FALSE(wave->DrawMotifToBuffer(&line[10], &line[50], &line[100], out, &types, nullptr));
    // The first point lies on begin and is not emitted.
    EXPECT_EQ(out, (std::vector<PointI>{{20, -10}, {30, 0}, {40, 10}, {50, 0}}));
    EXPECT_EQ(types.size(), out.size());

    // A chord at 90 degrees turns the figure with it.
    std::vector<PointI> up{{0, 0}, {0, 40}};
    out.clear();
    wave->DrawMotifToBuffer(&up[0], &up[1], &up[1], out, nullptr, nullptr);
    EXPECT_EQ(out, (std::vector<PointI>{{10, 10}, {0, 20}, {-10, 30}, {0, 40}}));

    // Nothing emitted before the overshoot: no end either.
    auto longer = MotifTest::Motif({{0, 0}, {100, 0}});
    out.clear();
    // The far point needs 100 units where 10 are usable. True reports the overshoot, and the empty
    // output tells the caller that nothing was placed.
    EXPECT_TRUE(longer->DrawMotifToBuffer(&line[0], &line[10], &line[10], out, nullptr, nullptr));
    EXPECT_TRUE(out.empty());
    // Part of it emitted: ended on end.
    out.clear();
    EXPECT_TRUE(wave->DrawMotifToBuffer(&line[0], &line[20], &line[20], out, nullptr, nullptr));
    // The point at 20 falls exactly on end and appears once, although the next one overshoots.
    EXPECT_EQ(out, (std::vector<PointI>{{10, -10}, {20, 0}}));
}

TEST(MotifModel, GradientsAndBlendedNormals)
{
    CPointRunMotif m;
    const auto line = Line(20);
    std::vector<DPoint> g(20);
    // The second pointer is the last pixel itself, not one past it, and the count includes both
    // ends.
    m.GetGradients(&line[0], &line[19], g.data(), 20);
    for (const DPoint& d : g)
        EXPECT_EQ(d.x, 1.0);
    std::vector<PointI> diagonal{{0, 0}, {1, 1}, {2, 2}};
    m.GetGradients(&diagonal[0], &diagonal[2], g.data(), 3);
    // Gradients have unit length: one step along the diagonal is (1, 1) divided by the square root
    // of 2.
    EXPECT_NEAR(g[1].x, std::sqrt(0.5), 1e-12);

    m.blendFactor = 0.5;
    const DPoint b = m.GetSmoothBlendedPerpendicular({1, 0}, {0, 1});
    EXPECT_NEAR(b.x, std::sqrt(0.5), 1e-12);
    // Equal shares of the two give (0.5, 0.5), which is then brought back to length 1.
    EXPECT_NEAR(b.y, std::sqrt(0.5), 1e-12);
    // Opposite directions blended in halves cancel to (0, 0), which has no direction; the first
    // one is returned instead of dividing by zero.
    const DPoint none = m.GetSmoothBlendedPerpendicular({1, 0}, {-1, 0});
    EXPECT_EQ(none.x, 1.0);
    EXPECT_EQ(none.y, 0.0);
    // Measured along the third argument: 3 * 0 + 7 * 1 = 7.
    EXPECT_DOUBLE_EQ(m.CalculateLineDistance({0, 0}, {3, 7}, {0, 1}), 7);
}

TEST(MotifModel, PreviewAndExtractedPointsUseTheDefaultSize)
{
    auto wave = MotifTest::Motif(MotifTest::WavePoints(), {1, 0, 1, 0, 1}, {80, 40});
    RecordingDraw draw;
    wave->DrawPreview(&draw, {0, 0, 100, 50}, 0xFF00FFu);
    EXPECT_EQ(draw.calls, "begin map curve end");
    // The preview sends the points at their own size, 40 wide despite a default of 80, and leaves
    // the scaling to the mapping from source to target.
    EXPECT_EQ(draw.points, MotifTest::WavePoints());
    EXPECT_EQ(draw.types, (std::vector<int32_t>{1, 0, 1, 0, 1}));
    EXPECT_EQ(draw.colour, 0xFF00FFu);
    EXPECT_EQ(draw.source.left, 0);
    EXPECT_EQ(draw.source.right, 40);
    // An upper limit instead of an exact value leaves room for a margin around the figure.
    EXPECT_LE(draw.source.top, -10);
    EXPECT_EQ(draw.target, (RectI{0, 0, 100, 50}));
    // A single point still maps a rectangle of some extent.
    RecordingDraw dot;
    MotifTest::Motif({{0, 0}})->DrawPreview(&dot, {0, 0, 10, 10}, 1);
    // The bounds of one point have no width or height, so they are widened by 1 on each side to
    // give the mapping something to scale.
    EXPECT_EQ(dot.source, (RectI{-1, -1, 1, 1}));

    std::vector<PointI> points;
    std::vector<int32_t> types;
    CMotifHelper::ExtractPoints(*wave, points, types);
    // Here the default size of 80 by 40 does apply, doubling each coordinate in a copy.
    EXPECT_EQ(points, (std::vector<PointI>{{0, 0}, {20, -20}, {40, 0}, {60, 20}, {80, 0}}));
    EXPECT_EQ(types, (std::vector<int32_t>{1, 0, 1, 0, 1}));
    EXPECT_EQ(Points(*wave), MotifTest::WavePoints()); // the motif itself stays

    MotifTest::ListSource source;
    source.motifs[7] = MotifTest::Motif(MotifTest::WavePoints());
    RecordingDraw held;
    CMotifHelper(source, 7).Draw(&held, {0, 0, 9, 9}, 2);
    EXPECT_EQ(held.calls, "begin map curve end");
    RecordingDraw missing;
    CMotifHelper(source, 8).Draw(&missing, {0, 0, 9, 9}, 2); // no default motif for the helper
    // Not even BeginDraw may be called when the motif is not found.
    EXPECT_TRUE(missing.calls.empty());

    const Motif a{{true, 5}, {10, 20}, false, true};
    Motif b = a;
    EXPECT_EQ(a, b);
    b.identifier.text = "ignored without hasText";
    // Text takes part in the comparison once hasText is set, and the flag itself counts too.
    EXPECT_EQ(a, b);
    b.identifier.hasText = true;
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == (Motif{{false, 5}, {10, 20}, false, true}));
    // With the first flag false the number beside it is ignored, so 5 and 9 compare equal.
    EXPECT_EQ((Motif{{false, 5}, {}, false, false}), (Motif{{false, 9}, {}, false, false}));
}

// Run with QOR_MOTIF_BUG5616_FIX=2 (a test of its own in the build); skipped otherwise.
TEST(MotifModeTwo, LoneCurvePointsBecomeCornersAndChordsAreSpanned)
{
    if (PointHandlingMode() != 2)
        GTEST_SKIP() << "QOR_MOTIF_BUG5616_FIX is not 2";
    CPointRunMotif m;
    ASSERT_TRUE(m.SerializeRead(Stored({{0, 0}, {10, 5}, {20, 0}, {30, 5}, {40, 0}}, {1, 0, 1, 0, 1})));
    // Each 0 stands alone between two corners, so all of them turn into 1.
    EXPECT_EQ(m.pointTypes, (std::vector<uint8_t>{1, 1, 1, 1, 1}));
    // The stretched drawing spans the chord exactly.
    const auto line = Line(101);
    auto flatWave = MotifTest::Motif({{0, 0}, {10, -10}, {20, 0}});
    std::vector<PointI> out;
    flatWave->DrawMotifToBuffer(&line[0], &line[40], &line[100], out, nullptr, nullptr);
    // The motif is 20 long and the chord 40, so x doubles, while the height of -10 is kept.
    EXPECT_EQ(out, (std::vector<PointI>{{20, -10}, {40, 0}}));
}

// QOR_MOTIFMANAGER_SEED_DIR=<folder> writes motif records as fuzz seeds there (motif_pattern/):
// eight 32-bit sizes and the data type, then the stored form.
TEST(MotifModel, WritesFuzzSeedsWhenAsked)
{
    const char* dir = std::getenv("QOR_MOTIFMANAGER_SEED_DIR");
    // A variable set to nothing counts as not set, otherwise the seeds would go to a folder at the
    // root.
    if (dir == nullptr || dir[0] == '\0')
        GTEST_SKIP() << "QOR_MOTIFMANAGER_SEED_DIR is not set";
    const std::string root = std::string(dir) + "/motif_pattern/";
    // Writes every header value low byte first, as the stored form does. With eight values, the
    // last being the data type, the stored form starts at byte 32.
    auto record = [](const std::vector<int32_t>& header, const std::vector<uint8_t>& stored) {
        std::vector<uint8_t> out;
        for (int32_t v : header)
            for (int i = 0; i < 4; ++i)
                out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        out.insert(out.end(), stored.begin(), stored.end());
        return out;
    };
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        // Opening a file does not create folders, so motif_pattern must exist already. Binary mode
        // keeps bytes of value 10 from being expanded on Windows.
        FILE* f = std::fopen((root + name).c_str(), "wb");
        // A failed assertion leaves this lambda and not the test, so the writes that follow are
        // still tried.
        ASSERT_NE(f, nullptr) << root + name;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    const std::vector<int32_t> sizes{10, 10, 500, 500, 40, 20, 20, 0};
    const auto wave = Stored(MotifTest::WavePoints(), {1, 0, 1, 0, 1});
    auto withCount = [&](int32_t count) {
        std::vector<uint8_t> b = wave;
        for (int i = 0; i < 4; ++i)
            b[i] = uint8_t(uint32_t(count) >> (8 * i));
        return b;
    };
    write("good.bin", record(sizes, wave));
    write("stored_only.bin", wave);
    write("count_zero.bin", record(sizes, withCount(0)));
    write("negative_count.bin", record(sizes, withCount(-3)));
    // Dropping 4 of the last point's 9 bytes cuts it in the middle of its y.
    write("short.bin", record(sizes, std::vector<uint8_t>(wave.begin(), wave.end() - 4)));
    write("huge_count.bin", record(sizes, withCount(0x7FFFFFFF)));
    write("zero_size.bin", record({0, 10, 500, 500, 0, 20, 20, 0}, wave));
    write("other_type.bin", record({10, 10, 500, 500, 40, 20, 20, 1}, wave));
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int.
    // The distance between these points exceeds 32 bits.
    write("far_points.bin", record(sizes, Stored({{0, 0}, {2147483647, -2147483647 - 1}, {-5, 3}})));
}
