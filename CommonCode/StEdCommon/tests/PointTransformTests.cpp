/*
 * Checks the geometric mappings that move points for the twirl, warp, magnet, wave, ripple, skew
 * and spherize effects, then the design effects built on them. The float forms change x and y in
 * place and are compared bit for bit; the integer forms round the result and keep the input point
 * when the result is unusable. Parameters are set on the transform before mapping, and some
 * setters also compute derived values. The PointEffects tests work on whole designs, where colour
 * visibility and the draw range decide which stitches may move.
 */
#include "StEdCommon/Algorithms/GeometricPointTransform.h"
#include "StEdCommon/ModifyDesign/PointEffects.h"

#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace QorSoftware::StEdTests {
namespace {

using StitchEditing::CGeometricPointTransform;
using PT = CGeometricPointTransform;

// Sets the centre alone; all other parameters keep their defaults, which several expected values
// below depend on.
CGeometricPointTransform At(float cx, float cy)
{
    CGeometricPointTransform t;
    t.centre.x = cx;
    t.centre.y = cy;
    return t;
}

// Expected values worked independently in single and double precision in the same
// order of operations.
TEST(GeometricPointTransform, MappingsMatchIndependentFloatArithmetic)
{
    struct Case {
        const char* name;
        std::function<void(float&, float&)> map;
        float x, y, ex, ey;
    };
    PT twirl = At(5, -3); // R 100, A 270 by default
    PT warp = At(0, 0);
    warp.radius = 200;
    warp.warpStrength = 2.0;
    PT magnet = At(0, 0);
    magnet.magnetStrength = 0.5;
    PT local = At(0, 0);
    local.waveAmplitude = 20;
    local.waveLength = 50;
    PT global = At(3, 4);
    global.waveAmplitude = 20;
    global.waveLength = 50;
    // The direction is used for its heading, not its length of 7. The point (10, 5) lies 1 past
    // the centre along y, so x moves by 20 * sin(2 * pi * 1 / 50) = 2.5067, from 10 to 12.5067.
    global.SetWaveDirection({0, 7});
    PT ripple = At(0, 0);
    ripple.waveAmplitude = 10;
    // The point (20, 15) is 25 from the centre, a quarter of this wavelength, so the shift is the
    // full 10. It runs at right angles to the radius: (6, -8) gives (26, 7).
    ripple.waveLength = 100;
    PT skew;
    skew.SetSkewSourceRect({0, 0, 200, 100});
    // Corners go in the order top left, top right, bottom left, bottom right, with y = 0 as the
    // top. The point (50, 25) is a quarter across and a quarter down: x is 90 on the top edge and
    // 10 on the bottom edge, so 90 - 0.25 * 80 = 70.
    skew.SetSkewQuadrilateral({40, 0}, {240, 0}, {-40, 100}, {160, 100});
    PT sph;
    sph.SetSpherizePinchFactor(0.5);
    sph.SetSpherizePinchRect({0, 0, 200, 100});
    PT pinch;
    pinch.SetSpherizePinchFactor(-0.5);
    // Same rectangle and point as for spherize, with the sign of the factor reversed: a positive
    // factor moves (60, 20) away from the centre (100, 50), a negative one towards it.
    pinch.SetSpherizePinchRect({0, 0, 200, 100});
    // Cases at the centre and at R cover the limits, where points must stay put. For the magnet,
    // (30, 40) is 50 from the centre; the fall-off there is 0.125, times strength 0.5 makes
    // 0.0625, so both coordinates shrink by the factor 0.9375.
    const Case cases[] = {
        {"twirl", [&](float& x, float& y) { twirl.TwirlTransform(x, y); }, 50, 0, 34.8893852f, 30.7731342f},
        {"twirl just inside R", [&](float& x, float& y) { twirl.TwirlTransform(x, y); }, 104.9f, -3, 104.900002f,
         -2.99999952f},
        {"twirl at R", [&](float& x, float& y) { twirl.TwirlTransform(x, y); }, 105, -3, 105, -3},
        {"warp", [&](float& x, float& y) { warp.WarpTransform(x, y); }, 50, 50, 50.3820419f, 50.3820419f},
        {"warp centre", [&](float& x, float& y) { warp.WarpTransform(x, y); }, 0, 0, 0, 0},
        {"magnet", [&](float& x, float& y) { magnet.MagnetTransform(x, y); }, 30, 40, 28.125f, 37.5f},
        {"magnet at R", [&](float& x, float& y) { magnet.MagnetTransform(x, y); }, 100, 0, 100, 0},
        {"local wave", [&](float& x, float& y) { local.WaveTransform(x, y, true); }, 10, 5, 10, -8.32795906f},
        {"global wave", [&](float& x, float& y) { global.WaveTransform(x, y, false); }, 10, 5, 12.5066643f, 5},
        {"ripple", [&](float& x, float& y) { ripple.RippleTransform(x, y); }, 20, 15, 26, 7},
        {"ripple centre", [&](float& x, float& y) { ripple.RippleTransform(x, y); }, 0, 0, 0, 0},
        {"skew", [&](float& x, float& y) { skew.SkewTransform(x, y); }, 50, 25, 70, 25},
        {"spherize", [&](float& x, float& y) { sph.SpherizeTransform(x, y); }, 60, 20, 57.4100342f, 18.0575275f},
        {"spherize centre", [&](float& x, float& y) { sph.SpherizeTransform(x, y); }, 100, 50, 100, 50},
        {"pinch", [&](float& x, float& y) { pinch.PinchTransform(x, y); }, 60, 20, 64.8700027f, 23.6525002f},
        {"pinch centre", [&](float& x, float& y) { pinch.PinchTransform(x, y); }, 100, 50, 100, 50},
    };
    for (const auto& c : cases) {
        float x = c.x, y = c.y;
        c.map(x, y);
        // Exact comparison on purpose: reordering the arithmetic or changing its precision can
        // alter the last bits and fail here.
        EXPECT_EQ(x, c.ex) << c.name;
        EXPECT_EQ(y, c.ey) << c.name;
    }
}

TEST(GeometricPointTransform, FactorOutsideTheRangeKeepsTheOldOneButRecomputesItsValues)
{
    PT t;
    EXPECT_EQ(t.spherizePinchFactor, 0.5);
    // The default factor 0.5 gives an angle of 0.5 * pi / 2 = pi / 4, and half of that is pi / 8.
    EXPECT_DOUBLE_EQ(t.halfAngleSine, std::sin(M_PI / 8));
    t.SetSpherizePinchFactor(0.2);
    // Clearing the derived values by hand makes it visible that the rejected 1.5 still triggers a
    // recomputation, from the retained 0.2.
    t.halfAngleSine = t.halfAngleCotangent = t.spherizePinchAngle = 0;
    t.SetSpherizePinchFactor(1.5);
    EXPECT_EQ(t.spherizePinchFactor, 0.2);
    EXPECT_EQ(t.spherizePinchAngle, 0.2 * M_PI / 2.0);
    EXPECT_EQ(t.halfAngleSine, std::sin(0.2 * M_PI / 4.0));
    EXPECT_EQ(t.halfAngleCotangent, 1.0 / std::tan(0.2 * M_PI / 4.0));
    t.SetSpherizePinchRect({-3, 0, 4, 10});
    EXPECT_EQ(t.centre.x, 0.0f); // (-3 + 4) / 2 truncates toward zero
    EXPECT_EQ(t.centre.y, 5.0f);
    // The rectangle is 7 wide, from -3 to 4, and 10 high.
    EXPECT_DOUBLE_EQ(t.quarterDiagonal, std::hypot(7.0, 10.0) / 4);
}

TEST(GeometricPointTransform, SkewOntoItsOwnRectangleAndHelpers)
{
    PT t;
    t.SetSkewSourceRect({-10, 20, 90, 70});
    t.SetSkewQuadrilateral({-10, 20}, {90, 20}, {-10, 70}, {90, 70});
    // The last point lies outside the source rectangle; the mapping extends beyond the edges and
    // must leave it in place too.
    for (auto [x, y] : {std::pair{-10.0f, 20.0f}, {13.0f, 47.0f}, {90.0f, 70.0f}, {200.0f, -5.0f}}) {
        float mx = x, my = y;
        t.SkewTransform(mx, my);
        EXPECT_FLOAT_EQ(mx, x);
        EXPECT_FLOAT_EQ(my, y);
    }
    double x = 1, y = 0;
    PT::Rotate(x, y, 90);
    // The angle is in degrees. The cosine of a right angle is not exactly zero in double
    // precision, hence the tolerance.
    EXPECT_NEAR(x, 0, 1e-15);
    EXPECT_DOUBLE_EQ(y, 1);
    EXPECT_EQ(PT::Length(3, 4), 5);
    PT w = At(0, 0);
    w.waveAmplitude = 3;
    w.waveLength = 40;
    // 10 is a quarter of the wavelength 40, where the sine is 1 and the strength equals the
    // amplitude.
    EXPECT_DOUBLE_EQ(w.GetWaveStrength(10, 0), 3.0);
    // Must run before ThresholdFunction: besides returning the distance 50 it stores it in the
    // object, and the fall-off 0.125 is worked out from that stored value.
    EXPECT_EQ(w.GetOriginStats(30, 40), 50);
    EXPECT_DOUBLE_EQ(w.ThresholdFunction(), 0.125);
    PT copy;
    copy = w;
    EXPECT_EQ(copy.waveAmplitude, 3);
    EXPECT_EQ(copy.ThresholdFunction(), 1.0); // the scratch distance is not copied
}

TEST(GeometricPointTransform, IntegerPointsRoundHalfAwayAndKeepUnusableResults)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<void(PT&)> setup;
        std::function<void(const PT&, PointI&)> map;
        PointI in, out;
    };
    auto globalWave = [](const PT& t, PointI& p) { t.WaveTransform(p, false); };
    // Builds a setup with the wave running along y, so the shift is along x. For (0, 10) and
    // length 40 the point is a quarter wave out and the shift equals the amplitude, which puts 2.5
    // and -2.5 exactly on the rounding boundary.
    auto wave = [](double a, double l) {
        return [a, l](PT& t) {
            t.waveAmplitude = a;
            t.waveLength = l;
            t.SetWaveDirection({0, 1});
        };
    };
    const Case cases[] = {
        {"2.5 rounds up", wave(2.5, 40), globalWave, {0, 10}, {3, 10}},
        {"-2.5 rounds down", wave(-2.5, 40), globalWave, {0, 10}, {-3, 10}},
        {"zero wavelength", wave(5, 0), globalWave, {5, 7}, {5, 7}},
        {"zero wavelength at the centre", wave(5, 0), globalWave, {0, 0}, {0, 0}},
        {"huge amplitude", wave(1e300, 40), globalWave, {0, 10}, {0, 10}},
        {"infinite amplitude", wave(inf, 40), globalWave, {0, 10}, {0, 10}},
        {"zero radius magnet", [](PT& t) { t.radius = 0; }, [](const PT& t, PointI& p) { t.MagnetTransform(p); },
         {0, 0}, {0, 0}},
        {"NaN radius twirl", [](PT& t) { t.radius = std::numeric_limits<double>::quiet_NaN(); }, [](const PT& t, PointI& p) { t.TwirlTransform(p); },
         {3, 4}, {3, 4}},
        {"huge warp", [](PT& t) { t.warpStrength = 1e300; }, [](const PT& t, PointI& p) { t.WarpTransform(p); },
         {3, 4}, {3, 4}},
        {"magnet of an extreme point", [](PT& t) { t.radius = 1e10; },
         [](const PT& t, PointI& p) { t.MagnetTransform(p); }, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MIN}},
    };
    for (const auto& c : cases) {
        // A fresh transform per case, so an infinite or NaN parameter cannot carry over into the
        // next one.
        PT t = At(0, 0);
        c.setup(t);
        PointI p = c.in;
        c.map(t, p);
        EXPECT_EQ(p, c.out) << c.name;
    }
}

TEST(PointEffects, TwirlAroundAPointTurnsVisibleStitchesByTheFallOff)
{
    // Block 1 (hidden) and the stitch past the draw range stay.
    auto d = DesignBuilder()
                 .Colour(1, {110, 100})
                 .Stitch(100, 140)
                 .Command(EmbStitchType::Trim, 130, 130)
                 .Stitch(179, 100)
                 .Stitch(180, 100)
                 .Stitch(100, 100)
                 .Colour(2, {110, 100})
                 .Stitch(130, 130)
                 .Colour(3, {110, 100})
                 .Stitch(130, 130)
                 .Stitch(130, 130)
                 .Design();
    d.colourVisibility = {true, false, true};
    // The end of the range is inclusive: index 9 moves to (137, 120), while index 10, at the same
    // starting point, stays.
    d.drawRange = {0, 9};
    d.canObjectsOutOfDate = false;
    StEdAlgorithms::ApplyTwirl(d, {100, 100}, false);
    const std::vector<PointI> expected = {{97, 91},   {114, 138}, {137, 120}, {179, 100}, {180, 100}, {100, 100},
                                          {110, 100}, {130, 130}, {97, 91},   {137, 120}, {130, 130}};
    EXPECT_EQ(Positions(d), expected);
    // A trim command moves like a stitch but must keep its type.
    EXPECT_EQ(Types(d)[2], EmbStitchType::Trim);
    EXPECT_TRUE(d.canObjectsOutOfDate);
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{0, 9}));
}

TEST(PointEffects, MagnetPolarizeAndWaveUseTheirSettings)
{
    struct Case {
        const char* name;
        void (*apply)(CZudizoRuzodeDesign&, PointI);
        PointI near, far;
    } cases[] = {{"magnet", StEdAlgorithms::ApplyMagnet, {106, 100}, {147, 100}},
                 {"polarize", StEdAlgorithms::ApplyPolarize, {112, 100}, {151, 100}},
                 {"wave", StEdAlgorithms::ApplyLocalizedWave, {110, 86}, {150, 100}}};
    // The stitches lie 10 and 50 from the centre, and the one at (500, 500) is out of reach and
    // stays. Magnet pulls inwards, 110 to 106; polarize pushes outwards, 110 to 112; the wave
    // shifts the near stitch in y.
    for (const auto& c : cases) {
        auto d = DesignBuilder().Colour(1, {500, 500}).Stitch(110, 100).Stitch(150, 100).Design();
        c.apply(d, {100, 100});
        EXPECT_EQ(Positions(d), (std::vector<PointI>{{500, 500}, c.near, c.far})) << c.name;
    }
    auto empty = CZudizoRuzodeDesign();
    // A design without a sub-design is accepted, and none is created for it.
    StEdAlgorithms::ApplyMagnet(empty, {0, 0});
    EXPECT_FALSE(empty.subDesign);
}

TEST(PointEffects, DrawRangeResetCoversTheVisibleStitches)
{
    auto d = DesignBuilder().Colour(1).Run(3, 0, 0).Colour(2).Run(2, 0, 0).Design();
    d.colourVisibility = {false, true};
    d.drawRange = {0, 6};
    d.canObjectsOutOfDate = false;
    StEdAlgorithms::UpdateDesignDrawingRange(d);
    // The first colour holds indices 0 to 3 and the second 4 to 6, so hiding the first leaves 4 to
    // 6.
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{4, 6}));
    EXPECT_FALSE(d.canObjectsOutOfDate);
    d.colourVisibility = {false, false};
    StEdAlgorithms::UpdateDesignDrawingRange(d);
    // With all colours hidden the range falls back to the whole design. It was {4, 6} before this
    // call, so {0, 6} cannot be a leftover.
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{0, 6}));
}

} // namespace
} // namespace QorSoftware::StEdTests
