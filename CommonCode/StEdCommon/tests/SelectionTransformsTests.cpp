/*
 * Checks moving, flipping, rotating, scaling, skewing, resizing and reversing the selected
 * stitches of a design, down to the integer each coordinate is rounded to. Small designs come from
 * DesignBuilder, get their selection flags set, are transformed in place and are then compared by
 * position, type or count. Two side effects are watched as well: canObjectsOutOfDate, which
 * refused calls leave alone, and the draw range, which has to stay within the stitches. The last
 * test repeats the arithmetic in numpy over 300 points, to catch precision differences that a few
 * hand-picked numbers could miss.
 */
#include "StEdCommon/Selection/SelectionTransforms.h"

#include "Platform/Foundation/tests/PythonCheck.h"
#include "Qh4/Emb/AppliqueData.h"
#include "StEdCommon/Selection/StitchSelection.h"
#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;
using CommonTypes::PointF;
using Range = std::pair<uint32_t, uint32_t>;

constexpr double kPi = 3.14159265358979323846;

// Marks colour changes and commands too, whatever the draw range. Tests that need an exception
// clear single flags afterwards.
void SelectAll(CZudizoRuzodeDesign& d)
{
    for (auto& s : Sub(d).stitches)
        s.selected = true;
}

// A selected appliqué command whose outline is a unit square at (10, 10).
CEmbStitch AppliqueStitch()
{
    CEmbStitch s({10, 10}, EmbStitchType::Applique, true, true);
    auto data = std::make_unique<Qh4::AppliqueData>();
    data->shapes = {{{{10, 10}, true}, {{11, 10}, true}, {{11, 11}, true}, {{10, 11}, true}}};
    data->position = {10, 10};
    // Not zero, so that a test can tell a turn being added from one that overwrites the value.
    data->rotation = 100;
    s.stitchData = std::move(data);
    return s;
}

// The index must be that of an appliqué command: the cast to a reference throws std::bad_cast for
// other stitch data, and there must be data to dereference.
const Qh4::AppliqueData& Data(const CZudizoRuzodeDesign& d, size_t i)
{
    return dynamic_cast<const Qh4::AppliqueData&>(*Sub(d).stitches[i].GetEmbStitchData());
}

TEST(SelectionTransforms, IdentityAndEmptySelectionChangeNothing)
{
    auto d = DesignBuilder().Colour(1).Run(3, 0, 0).Design();
    SelectAll(d);
    // Cleared beforehand, so that the check below can show that none of the refused calls set it.
    d.canObjectsOutOfDate = false;
    EXPECT_FALSE(TransformSelection(d, {}));
    ClearSelection(d);
    EXPECT_FALSE(TransformSelection(d, {2, 0, 0, 2, 0, 0}));
    EXPECT_FALSE(d.canObjectsOutOfDate);
    CZudizoRuzodeDesign empty;
    EXPECT_FALSE(TransformSelection(empty, {2, 0, 0, 2, 0, 0}));
}

TEST(SelectionTransforms, RoundingHalfAwayFromZero)
{
    struct Case {
        int x;
        float shift;
        int expected;
    };
    // The sum is rounded, not the shift: -3 + 0.5 is -2.5 and goes to -3, while rounding the shift
    // first would give -2. Likewise 2.5 goes to 3, and -2.4 goes to -2.
    for (const Case& c : {Case{2, 0.5f, 3}, Case{-3, 0.5f, -3}, Case{-3, 0.6f, -2}, Case{0, -2.5f, -3},
                          Case{0, 2.4f, 2}}) {
        auto d = DesignBuilder().Stitch(c.x, 0).Design();
        SelectAll(d);
        EXPECT_TRUE(TransformSelection(d, {1, 0, 0, 1, c.shift, 0}));
        EXPECT_EQ(Sub(d).stitches[0].pt.x, c.expected) << c.x << " + " << c.shift;
        EXPECT_TRUE(d.canObjectsOutOfDate);
    }
}

TEST(SelectionTransforms, MovesAndFlipsCarryCommandsAndAppliques)
{
    auto d = DesignBuilder().Colour(1).Stitch(130, 20).Command(EmbStitchType::Stop, 130, 20).Stitch(1, 1).Design();
    Sub(d).AddStitch(AppliqueStitch());
    SelectAll(d);
    // Index 0 is the colour change, so index 3 is the stitch at (1, 1). It has to stay put while
    // its neighbours move.
    Sub(d).stitches[3].selected = false;
    // Mode 1 mirrors x about 100: the stitch and the stop go from 130 to 70, the outline point at
    // 11 goes to 189 and the appliqué position from 10 to 190.
    FlipSelection(d, {100, 0}, 1);
    EXPECT_EQ(Sub(d).stitches[1].pt, (PointI{70, 20}));
    EXPECT_EQ(Sub(d).stitches[2].pt, (PointI{70, 20}));
    EXPECT_EQ(Sub(d).stitches[3].pt, (PointI{1, 1}));
    EXPECT_EQ(Data(d, 4).shapes[0][1].point, (PointF{189, 10}));
    EXPECT_EQ(Data(d, 4).position, (PointF{190, 10}));
    // Mode 0 mirrors y about 50, so 20 becomes 80 and the outline point at 11 becomes 89, while x
    // keeps the values of the first flip.
    FlipSelection(d, {0, 50}, 0);
    EXPECT_EQ(Sub(d).stitches[1].pt, (PointI{70, 80}));
    EXPECT_EQ(Data(d, 4).shapes[0][2].point, (PointF{189, 89}));
    MoveSelection(d, {5, -5});
    EXPECT_EQ(Sub(d).stitches[2].pt, (PointI{75, 75}));
    EXPECT_EQ(Data(d, 4).position, (PointF{195, 85}));
    // The corner flags have to survive all three transforms, since only the coordinates change.
    EXPECT_EQ(Data(d, 4).shapes[0][2].corner, true);
}

TEST(SelectionTransforms, RotationTurnsTheFabric)
{
    struct Case {
        double degrees;
        int added;
    };
    // The fabric rotation counts tenths of a degree. A turn of -90 adds 2700, and 450 is reduced
    // to 90. Positive full turns add 3600 and not 0, while -360 adds nothing. For 1e300 no result
    // is compared; the call only has to return.
    for (const Case& c : {Case{90, 900}, Case{-90, 2700}, Case{360, 3600}, Case{720, 3600}, Case{450, 900},
                          Case{-360, 0}, Case{1e300, -1}}) {
        auto d = DesignBuilder().Colour(1).Design();
        Sub(d).AddStitch(AppliqueStitch());
        RotateSelection(d, {0, 0}, c.degrees * kPi / 180.0);
        if (c.added >= 0) {
            EXPECT_EQ(Data(d, 1).rotation, 100 + c.added) << c.degrees;
        }
    }
    auto d = DesignBuilder().Colour(1).Design();
    Sub(d).AddStitch(AppliqueStitch());
    RotateSelection(d, {0, 0}, kPi / 2);
    // A quarter turn takes (x, y) to (-y, x), so (10, 10) lands on (-10, 10).
    EXPECT_EQ(Sub(d).stitches[1].pt, (PointI{-10, 10}));
    const PointF q = Data(d, 1).shapes[0][1].point;
    // Outline points are floats and aren't rounded to whole units as stitches are, so (11, 10)
    // reaches (-10, 11) only within a tolerance.
    EXPECT_NEAR(q.x, -10, 1e-4);
    EXPECT_NEAR(q.y, 11, 1e-4);
}

TEST(SelectionTransforms, UnusableFactorsAndAnglesChangeNothing)
{
    const double bad[] = {0.0, -1.0, std::nan(""), INFINITY, -INFINITY};
    for (double f : bad) {
        auto d = DesignBuilder().Colour(1).Run(5, 10, 10).Design();
        SelectAll(d);
        d.canObjectsOutOfDate = false;
        const auto before = Positions(d);
        // Each axis gets the bad factor in turn beside a good one, since a single unusable factor
        // must stop the whole call and not just its own axis.
        RescaleSelection(d, f, 1.0, {0, 0});
        RescaleSelection(d, 1.0, f, {0, 0});
        ResizeSelection(d, f, 2.0, {0, 0}, 5, 20, 150, 50, 0);
        // 0 and -1 are bad as factors but fine as angles, and -1 would really turn the stitches,
        // so only the values that aren't finite are tried here.
        if (!std::isfinite(f))
            RotateSelection(d, {0, 0}, f);
        EXPECT_EQ(Positions(d), before) << f;
        EXPECT_FALSE(d.canObjectsOutOfDate) << f;
    }
}

TEST(SelectionTransforms, ScaleAndSkew)
{
    auto d = DesignBuilder().Colour(1, {10, 10}).Stitch(20, 30).Design();
    SelectAll(d);
    // Distances from the centre (10, 10) are scaled: x is 10 + 10 * 2 = 30 and y is 10 + 20 * 0.5
    // = 20.
    RescaleSelection(d, 2.0, 0.5, {10, 10});
    EXPECT_EQ(Sub(d).stitches[1].pt, (PointI{30, 20}));
    EXPECT_EQ(GetScaledPoint({20, 30}, 2.0, 0.5, {10, 10}), (PointF{30, 20}));
    // The cosine comes before the sine, so 0 and 1 mean a quarter turn.
    EXPECT_EQ(GetRotatedPoint({10, 0}, 0.0, 1.0, {0, 0}), (PointF{0, 10}));

    // A 0..100 square: the bottom edge moves by dx, the middle row stays, the top by -dx.
    auto s = DesignBuilder().Stitch(0, 0).Stitch(100, 50).Stitch(0, 100).Stitch(100, 100).Design();
    SelectAll(s);
    SkewSelection(s, 10, 0);
    EXPECT_EQ(Positions(s), (std::vector<PointI>{{-10, 0}, {100, 50}, {10, 100}, {110, 100}}));
    // The point is half the height below the centre, so it gets the full dx of 10; a point at the
    // centre's height would get none.
    EXPECT_EQ(GetSkewPoint({0, 100}, 10, 0, {0, 0, 100, 100}, {50, 50}), (PointF{10, 100}));
    // One row: the vertical extent is 0 and the horizontal skew is left out.
    auto row = DesignBuilder().Stitch(0, 5).Stitch(100, 5).Design();
    SelectAll(row);
    SkewSelection(row, 10, 4);
    // The vertical skew still applies: the left end moves by -4, from 5 to 1, and the right end by
    // 4, from 5 to 9.
    EXPECT_EQ(Positions(row), (std::vector<PointI>{{0, 1}, {100, 9}}));
}

TEST(SelectionTransforms, ResizeOfOneStitchOnlyScalesIt)
{
    auto d = DesignBuilder().Colour(1).Run(4, 10, 10).Design();
    d.drawRange = {0, 3};
    Sub(d).stitches[2].selected = true;
    Sub(d).stitches[4].selected = true; // outside the draw range: left alone
    // Only stitch 2 is both selected and inside the draw range, and a single stitch gives no run
    // to regenerate. It is scaled from (20, 10) to (40, 20), and the stitch count stays at 5.
    ResizeSelection(d, 2.0, 2.0, {0, 0}, 5, 20, 150, 50, 0);
    EXPECT_EQ(Sub(d).stitches[2].pt, (PointI{40, 20}));
    EXPECT_EQ(Sub(d).stitches[4].pt, (PointI{40, 10}));
    EXPECT_EQ(Sub(d).stitches.size(), 5u);
    EXPECT_EQ(d.drawRange, (Range{0, 3}));
}

TEST(SelectionTransforms, ResizeKeepsTheDrawRangeInsideTheStitches)
{
    // A long run regenerated at another size changes the stitch count.
    DesignBuilder b;
    b.Colour(1);
    for (int i = 0; i < 40; ++i)
        b.Stitch(i * 20, (i % 2) * 3);
    auto d = b.Design();
    SelectAll(d);
    // The colour change is left out of the selection, so that the resize has to supply one of its
    // own in front of the sequence.
    Sub(d).stitches[0].selected = false;
    // Counts are held as signed values because the resize may also remove stitches, and an
    // unsigned difference would then wrap.
    const auto count = int64_t(Sub(d).stitches.size());
    ResizeSelection(d, 3.0, 3.0, {0, 0}, 5, 20, 150, 50, 0);
    const int64_t k = int64_t(Sub(d).stitches.size()) - count;
    EXPECT_NE(k, 0);
    // The design had 41 stitches and its range ended at index 40. The end moves along with the k
    // stitches gained or lost, but never past the new last stitch.
    EXPECT_EQ(int64_t(d.drawRange.second), std::min<int64_t>(int64_t(Sub(d).stitches.size()) - 1, 40 + k));
    EXPECT_GE(d.drawRange.second, d.drawRange.first);
    EXPECT_TRUE(d.canObjectsOutOfDate);
    // The colour change put in front of the sequence for the resize is not kept as one.
    const auto types = Types(d);
    EXPECT_EQ(std::count(types.begin(), types.end(), EmbStitchType::ColourChange), 1);
    EXPECT_EQ(Sub(d).threads.size(), 1u);
}

TEST(SelectionTransforms, Reversal)
{
    auto d = DesignBuilder().Colour(1).Run(8, 0, 0).Design(); // stitches 1..8 at x 0..70
    for (uint32_t i = 3; i <= 6; ++i)
        Sub(d).stitches[i].selected = true;
    ReverseSelectedStitches(d);
    std::vector<int> xs;
    for (const auto& p : Positions(d))
        xs.push_back(p.x);
    // Indices 3 to 6 held 20 30 40 50 and now hold 50 40 30 20; the unselected stitches around
    // them keep their places.
    EXPECT_EQ(xs, (std::vector<int>{0, 0, 10, 50, 40, 30, 20, 60, 70}));

    // A selected trim splits the run; a selected colour change never moves.
    auto t = DesignBuilder().Colour(1).Run(3, 0, 0).Command(EmbStitchType::Trim, 20, 0).Run(3, 100, 0).Design();
    SelectAll(t);
    ReverseSelectedStitches(t);
    xs.clear();
    for (const auto& p : Positions(t))
        xs.push_back(p.x);
    // The first run's last stitch (20, 0) is not on the colour change at (0, 0), so the
    // whole run is reversed.
    EXPECT_EQ(xs, (std::vector<int>{0, 20, 10, 0, 20, 120, 110, 100}));
    EXPECT_EQ(Types(t)[0], EmbStitchType::ColourChange);
    EXPECT_EQ(Types(t)[4], EmbStitchType::Trim);
}

TEST(SelectionTransforms, ReversalKeepsAStitchOnTheColourChangeLast)
{
    auto d = DesignBuilder().Colour(1, {20, 0}).Run(3, 0, 0).Design(); // run ends at (20, 0)
    SelectAll(d);
    ReverseSelectedStitches(d);
    std::vector<int> xs;
    for (const auto& p : Positions(d))
        xs.push_back(p.x);
    // Only 0 and 10 swap places; the stitch at 20 stays last. Reversing the whole run would give
    // 20 20 10 0, with that stitch directly after the colour change on the same spot.
    EXPECT_EQ(xs, (std::vector<int>{20, 10, 0, 20}));
}

// The transforms against the same formulas evaluated by numpy in the same precisions.
TEST(SelectionTransforms, MatchNumpy)
{
    if (!QorTest::Python::HaveModules({"numpy"}))
        GTEST_SKIP() << "python3-numpy is not installed";
    // The fixed seed gives the same points at each run, so a mismatch can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-30000, 30000);
    std::vector<PointI> points(300);
    for (auto& p : points)
        p = {coordinate(random), coordinate(random)};
    // Each transform works in place and so needs a fresh design. No colour change is added, which
    // keeps stitch i equal to point i; the rows written below depend on that.
    auto design = [&] {
        DesignBuilder b;
        for (const auto& p : points)
            b.Stitch(p.x, p.y);
        auto d = b.Design();
        SelectAll(d);
        return d;
    };
    const Maths::AffineTransform t{0.8660254f, 0.5f, -0.5f, 0.8660254f, 12.25f, -7.5f};
    const double angle = 0.7, sx = 1.37, sy = 0.61;
    const PointI centre{123, -457};
    auto transformed = design();
    TransformSelection(transformed, t);
    auto rotated = design();
    RotateSelection(rotated, centre, angle);
    auto scaled = design();
    RescaleSelection(scaled, sx, sy, centre);

    char header[512];
    // Nine digits bring a float back exactly and seventeen a double, so the script works with the
    // same values. Sine and cosine are passed on rather than computed again, which leaves only the
    // transform arithmetic to compare.
    std::snprintf(header, sizeof header, "%.9g %.9g %.9g %.9g %.9g %.9g %.17g %.17g %.17g %.17g %d %d\n", t.m0,
                  t.m1, t.m2, t.m3, t.m4, t.m5, std::cos(angle), std::sin(angle), sx, sy, centre.x, centre.y);
    std::ostringstream input;
    input << header;
    // Each row holds the original point and then its transformed, rotated and scaled positions, in
    // the order in which the script unpacks them.
    for (size_t i = 0; i < points.size(); ++i)
        input << points[i].x << ' ' << points[i].y << ' ' << Sub(transformed).stitches[i].pt.x << ' '
              << Sub(transformed).stitches[i].pt.y << ' ' << Sub(rotated).stitches[i].pt.x << ' '
              << Sub(rotated).stitches[i].pt.y << ' ' << Sub(scaled).stitches[i].pt.x << ' '
              << Sub(scaled).stitches[i].pt.y << '\n';
    const QorTest::TempFolder folder("qor-stedit-numpy");
    const std::string data = folder.file("points.txt").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(data) << input.str();
    // The affine part stays in single precision throughout. Rotation and scaling take a
    // single-precision offset from the centre, compute in double and round to single once at the
    // end. Changing the precision of a step on either side can shift results near a half and show
    // up as mismatches. The exit code is 1 if a row differs.
    const std::string script = R"(
import sys
import numpy as np
f32 = np.float32
lines = open(sys.argv[1]).read().split('\n')
h = lines[0].split()
m = [f32(v) for v in h[:6]]
cos, sin, sx, sy = (float(v) for v in h[6:10])
cx, cy = f32(int(h[10])), f32(int(h[11]))
def rnd(v):
    v = float(v)
    return int(np.trunc(v + 0.5)) if v > 0 else -int(np.trunc(0.5 - v))
bad = 0
for line in lines[1:]:
    if not line:
        continue
    x, y, tx, ty, rx, ry, qx, qy = (int(v) for v in line.split())
    X, Y = f32(x), f32(y)
    ex = (m[0] * X + m[2] * Y) + m[4]
    ey = (m[1] * X + m[3] * Y) + m[5]
    u, v = f32(X - cx), f32(Y - cy)
    ox = f32(float(cx) + cos * float(u) - sin * float(v))
    oy = f32(float(cy) + sin * float(u) + cos * float(v))
    sxp = f32(float(cx) + float(u) * sx)
    syp = f32(float(cy) + float(v) * sy)
    want = (rnd(ex), rnd(ey), rnd(ox), rnd(oy), rnd(sxp), rnd(syp))
    if want != (tx, ty, rx, ry, qx, qy):
        bad += 1
        print(x, y, want, (tx, ty, rx, ry, qx, qy))
print('mismatches', bad)
sys.exit(1 if bad else 0)
)";
    const auto result = QorTest::Python::RunText(script, "'" + data + "'");
    // The output lists each differing row with the expected and the actual values, so it is added
    // to the failure message.
    EXPECT_TRUE(result.ok()) << result.output;
}

} // namespace
} // namespace QorSoftware::StEdTests
