/*
 * Checks a fit of three straight segments between slider position and the base 10 logarithm of
 * scale, made from four pairs of points. SliderToScale raises 10 to slope * x + intercept for the
 * segment that holds x, ScaleToSlider inverts this, and both clamp to the range of the given
 * points. Fixed expectations come first; then a Python script recomputes the fit and both mappings
 * in single precision, and the results are compared by bit pattern.
 */
#include "Maths/ZoomAdjuster.h"

#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace QorSoftware::Maths {
namespace {

uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float FromBits(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Distance in units of the last place between two finite floats of one sign.
int64_t Ulps(float a, float b)
{
    // Floats of one sign are ordered like their bit patterns, and neighbours differ by 1: 1.0f is
    // 0x3f800000 and the next float 0x3f800001. The 64-bit type keeps the subtraction from
    // overflowing.
    return std::llabs(int64_t(int32_t(Bits(a))) - int64_t(int32_t(Bits(b))));
}

TEST(CZoomAdjuster, DefaultPointsFitThreeSegments)
{
    const CZoomAdjuster za;
    EXPECT_EQ(za.sliderMin, 0.0f);
    EXPECT_EQ(za.sliderMax, 1000.0f);
    EXPECT_EQ(za.scaleMin, 10.0f);
    EXPECT_EQ(za.scaleMax, 800.0f);
    // The second default point is slider 450 at scale 99.99. The first slider is 0, so the
    // intercept is just log10 of 10, which is 1.
    EXPECT_EQ(za.slope[0], (log10f(99.99f) - log10f(10.0f)) / 450.0f);
    EXPECT_EQ(za.intercept[0], log10f(10.0f));
    EXPECT_NEAR(za.SliderToScale(0), 10.0f, 1e-4);
    EXPECT_NEAR(za.SliderToScale(1000), 800.0f, 1e-2);
    EXPECT_NEAR(za.SliderToScale(500), 100.0f, 0.01);
}

TEST(CZoomAdjuster, EndsAreClampedAndSegmentsChosenByPosition)
{
    CZoomAdjuster za;
    const float slider[4] = {1000, 1900, 2100, 3000};
    const float scale[4] = {8, 99.9998779296875f, 100.0001220703125f, 3200};
    za.Calculate(slider, scale);
    EXPECT_EQ(za.SliderToScale(-1e30f), 8.0f);
    EXPECT_EQ(za.SliderToScale(1e30f), 3200.0f);
    EXPECT_EQ(za.SliderToScale(-INFINITY), 8.0f);
    EXPECT_EQ(za.SliderToScale(INFINITY), 3200.0f);
    EXPECT_EQ(za.ScaleToSlider(0.0f), 1000.0f); // log10 0 is minus infinity
    EXPECT_EQ(za.ScaleToSlider(10000.0f), 3000.0f);
    // 100 lies between the two middle scales, so the narrow middle segment must place it strictly
    // between 1900 and 2100.
    const float hundred = za.ScaleToSlider(100.0f);
    EXPECT_GT(hundred, 1900.0f);
    EXPECT_LT(hundred, 2100.0f);
    EXPECT_NEAR(za.SliderToScale(2000), 100.0f, 1e-3);
}

// The same fit and mappings worked out by python3, which rounds every step to single
// precision through struct; log10 and powers are correctly rounded there, so the C
// library's single-precision functions may differ by an ulp or two.
TEST(CZoomAdjuster, AgreesWithAnIndependentSinglePrecisionComputation)
{
    if (!QorTest::HaveTool("python3"))
        GTEST_SKIP() << "no python3";
    const float slider[4] = {1000, 1900, 2100, 3000};
    const float scale[4] = {25, 99.9998779296875f, 100.0001220703125f, 400};
    CZoomAdjuster za;
    za.Calculate(slider, scale);
    std::vector<float> positions, scales;
    // The positions run from 900 to 3075, past both ends, so clamping is compared as well as the
    // three segments.
    for (float x = 900; x <= 3100; x += 37.5f)
        positions.push_back(x);
    for (float s : {1.0f, 8.0f, 25.0f, 33.3f, 99.99f, 100.0f, 100.01f, 250.0f, 400.0f, 5000.0f})
        scales.push_back(s);

    std::ostringstream script;
    script << R"(import math, struct, sys
def f(x): return struct.unpack('<f', struct.pack('<f', x))[0]
def h(u): return struct.unpack('<f', struct.pack('<I', u))[0]
def b(x): return struct.unpack('<I', struct.pack('<f', x))[0]
sl = [h(int(t, 16)) for t in sys.argv[1].split(',')]
sc = [h(int(t, 16)) for t in sys.argv[2].split(',')]
slope = []; icpt = []
for i in range(3):
    lo = f(math.log10(sc[i])); hi = f(math.log10(sc[i + 1]))
    slope.append(f(f(hi - lo) / f(sl[i + 1] - sl[i])))
    icpt.append(f(lo - f(slope[i] * sl[i])))
print(' '.join('%08x' % b(v) for v in slope + icpt))
out = []
for t in sys.argv[3].split(','):
    x = h(int(t, 16))
    i = 0 if x < sl[1] else 1 if x < sl[2] else 2
    s = f(10.0 ** f(f(slope[i] * x) + icpt[i]))
    out.append(max(min(s, max(sc)), min(sc)))
print(' '.join('%08x' % b(v) for v in out))
out = []
for t in sys.argv[4].split(','):
    s = h(int(t, 16))
    i = 0 if s < sc[1] else 1 if s < sc[2] else 2
    x = f(f(f(math.log10(s)) - icpt[i]) / slope[i])
    out.append(max(min(x, max(sl)), min(sl)))
print(' '.join('%08x' % b(v) for v in out))
)";
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char dir[] = "/tmp/zoomadjusterXXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/check.py";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before python3 starts.
    std::ofstream(path) << script.str();
    // Floats travel as hexadecimal bit patterns, so no decimal conversion can alter them on the
    // way.
    auto hexList = [](const float* v, size_t n) {
        std::string out;
        char word[16];
        for (size_t i = 0; i < n; ++i) {
            std::snprintf(word, sizeof word, "%s%08x", i ? "," : "", Bits(v[i]));
            out += word;
        }
        return out;
    };
    const auto result = QorTest::RunCommand("python3 '" + path + "' " + hexList(slider, 4) + " " + hexList(scale, 4) +
                                            " " + hexList(positions.data(), positions.size()) + " " +
                                            hexList(scales.data(), scales.size()) + " 2>&1");
    // The clean-up comes before the assertion, which leaves the test on failure. The file goes
    // first because rmdir needs an empty directory.
    std::remove(path.c_str());
    ::rmdir(dir);
    ASSERT_TRUE(result.ok()) << result.output;
    std::istringstream lines(result.output);
    // Each call consumes one value, so the loops below must keep the order in which the script
    // prints: slopes, intercepts, scales, then positions.
    auto next = [&lines] {
        std::string hex;
        lines >> hex;
        return FromBits(uint32_t(std::stoul(hex, nullptr, 16)));
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(Ulps(za.slope[i], next()), 2) << "slope " << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(Ulps(za.intercept[i], next()), 2) << "intercept " << i;
    for (float x : positions)
        EXPECT_LE(Ulps(za.SliderToScale(x), next()), 4) << "slider " << x;
    for (float s : scales)
        EXPECT_LE(Ulps(za.ScaleToSlider(s), next()), 4) << "scale " << s;
}

} // namespace
} // namespace QorSoftware::Maths
