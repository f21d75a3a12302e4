// Closed hypotrochoids as pixel lines and adaptive polylines, checked against the
// curve's closed formula evaluated independently in double precision.
#include "StitchCreation/SpiroGraph/Hypotrochoid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace QorSoftware::StitchCreation;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct CurveCase {
    float R;
    uint32_t n, m;
    float d;
    float rotation;
};

// Dense samples of x = (R - r) cos(phi) + d cos((R - r) / r phi), y = (R - r) sin(phi) - d sin(...),
// phi over m full turns, turned by the rotation.
std::vector<std::pair<double, double>> Samples(const CurveCase& c, int perTurn = 20000)
{
    const double R = c.R, r = double(c.m) * R / c.n, d = c.d;
    const double a = c.rotation * kPi / 180;
    std::vector<std::pair<double, double>> out;
    const int count = perTurn * int(c.m);
    for (int i = 0; i <= count; ++i) {
        const double phi = 2 * kPi * double(i) / perTurn;
        const double x = (R - r) * std::cos(phi) + d * std::cos((R - r) / r * phi);
        const double y = (R - r) * std::sin(phi) - d * std::sin((R - r) / r * phi);
        out.emplace_back(x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a));
    }
    return out;
}

double NearestSample(const std::vector<std::pair<double, double>>& samples, double x, double y)
{
    double best = std::numeric_limits<double>::max();
    for (const auto& [sx, sy] : samples)
        best = std::min(best, std::hypot(sx - x, sy - y));
    return best;
}

ClosedSpirographParam Param(const CurveCase& c)
{
    return {c.R, c.n, c.m, c.d};
}

const CurveCase kCurves[] = {
    {400.0f, 12, 5, 80.0f, 0.0f},   // loops inside the petals
    {300.0f, 5, 2, 60.0f, 33.0f},   // a star, turned
    {250.0f, 7, 1, 30.0f, -12.5f},  // m = 1: traced in n sections
    {200.0f, 2, 1, 150.0f, 90.0f},  // two petals, pen outside the rolling circle
    {350.0f, 9, 4, -40.0f, 0.0f},   // negative pen distance
};

} // namespace

TEST(HypotrochoidPixelLine, FollowsTheClosedFormulaAsAnEightConnectedClosedLine)
{
    for (const CurveCase& c : kCurves) {
        SCOPED_TRACE(testing::Message() << "R " << c.R << " n " << c.n << " m " << c.m << " d " << c.d);
        const auto line = GenerateClosedHypotrochoidPixelLine(Param(c), c.rotation);
        const auto samples = Samples(c);
        ASSERT_GT(line.size(), 100u);
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const int dx = std::abs(line[i].x - line[i + 1].x), dy = std::abs(line[i].y - line[i + 1].y);
            ASSERT_LE(std::max(dx, dy), 1) << "gap after point " << i;
            ASSERT_GT(dx + dy, 0) << "repeated point " << i;
        }
        EXPECT_EQ(line.front(), line.back());
        // Every pixel is the rounding of a curve point, and the pixels cover the curve.
        for (size_t i = 0; i < line.size(); i += 7)
            ASSERT_LE(NearestSample(samples, line[i].x, line[i].y), 0.75) << "pixel " << i;
        for (size_t i = 0; i < samples.size(); i += 997) {
            double best = 1e9;
            for (const CPoint& p : line)
                best = std::min(best, std::hypot(p.x - samples[i].first, p.y - samples[i].second));
            ASSERT_LE(best, 0.75) << "sample " << i;
        }
    }
}

TEST(HypotrochoidPixelLine, PenAtTheCentreGivesTheRollingCentresCircle)
{
    // r = 3 * 300 / 10 = 90: a circle of radius 210, once round.
    const auto line = GenerateClosedHypotrochoidPixelLine({300.0f, 10, 3, 0.0f}, 0.0f);
    ASSERT_FALSE(line.empty());
    for (const CPoint& p : line)
        ASSERT_NEAR(std::hypot(p.x, p.y), 210.0, 0.75);
    // Once round: about 2 pi 210 / (mean step of an 8-connected circle) pixels, not three times as many.
    EXPECT_LT(line.size(), 1400u);
    EXPECT_GT(line.size(), 1000u);
}

TEST(HypotrochoidPolyline, VerticesLieOnTheCurveAndSegmentsRespectTheLengths)
{
    struct LengthCase {
        unsigned minLength, maxLength;
    };
    for (const CurveCase& c : kCurves)
        for (const LengthCase l : {LengthCase{10, 40}, LengthCase{2, 20}, LengthCase{20, 120}}) {
            SCOPED_TRACE(testing::Message() << "n " << c.n << " m " << c.m << " lengths " << l.minLength << "-"
                                            << l.maxLength);
            const auto poly = GenerateClosedHypotrochoidPolyline(Param(c), c.rotation, l.minLength, l.maxLength);
            const auto samples = Samples(c);
            ASSERT_GT(poly.size(), 3u * c.n);
            EXPECT_EQ(poly.front(), poly.back());
            for (size_t i = 0; i + 1 < poly.size(); ++i) {
                ASSERT_NE(poly[i], poly[i + 1]);
                // No longer than the maximum before rounding, so at most one diagonal more after it.
                ASSERT_LE(std::hypot(poly[i].x - poly[i + 1].x, poly[i].y - poly[i + 1].y), l.maxLength + 1.5);
            }
            for (size_t i = 0; i < poly.size(); i += 3)
                ASSERT_LE(NearestSample(samples, poly[i].x, poly[i].y), 0.75) << "vertex " << i;
            // The curve never strays far from the chords: every sample is near some segment.
            for (size_t i = 0; i < samples.size(); i += 499) {
                double best = 1e9;
                for (size_t k = 0; k + 1 < poly.size(); ++k) {
                    const double ax = poly[k].x, ay = poly[k].y, bx = poly[k + 1].x, by = poly[k + 1].y;
                    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
                    double s = len2 > 0 ? ((samples[i].first - ax) * dx + (samples[i].second - ay) * dy) / len2 : 0;
                    s = std::clamp(s, 0.0, 1.0);
                    best = std::min(best, std::hypot(ax + s * dx - samples[i].first, ay + s * dy - samples[i].second));
                }
                ASSERT_LE(best, l.minLength * 0.5 + 2.5) << "sample " << i;
            }
        }
}

TEST(HypotrochoidPolyline, PetalsRepeatTurnedByThePetalAngle)
{
    const CurveCase c{400.0f, 12, 5, 80.0f, 10.0f};
    const auto poly = GenerateClosedHypotrochoidPolyline(Param(c), c.rotation, 10, 40);
    // Turning the whole polyline by 2 pi m / n maps each vertex onto a vertex.
    const double beta = 2 * kPi * 5.0 / 12.0;
    for (size_t i = 0; i < poly.size(); i += 5) {
        const double x = poly[i].x * std::cos(beta) - poly[i].y * std::sin(beta);
        const double y = poly[i].x * std::sin(beta) + poly[i].y * std::cos(beta);
        double best = 1e9;
        for (const CPoint& p : poly)
            best = std::min(best, std::hypot(p.x - x, p.y - y));
        ASSERT_LE(best, 1.5) << "vertex " << i;
    }
}

TEST(HypotrochoidPolyline, ChordOfExactlyTheMaximumIsNotSplit)
{
    // A circle section whose chord is just below, then just above, the maximum: the
    // middle bulge stays under the (large) minimum tolerance in both.
    const float R = 1000, r = 500, d = 0;
    const float t1 = 0.01f; // chord 2 * 500 * sin(pi * 0.01) = 31.41
    const auto whole = GetPolylineOfHypotrochoidSection(R, r, d, 0.0f, t1, 60, 32, 0.0f);
    EXPECT_EQ(whole.size(), 2u);
    const auto split = GetPolylineOfHypotrochoidSection(R, r, d, 0.0f, t1, 60, 31, 0.0f);
    EXPECT_GT(split.size(), 2u);
    for (size_t i = 0; i + 1 < split.size(); ++i)
        EXPECT_LE(std::hypot(split[i].x - split[i + 1].x, split[i].y - split[i + 1].y), 31.0f);
}

TEST(HypotrochoidCurves, NoPetalsGiveNothing)
{
    EXPECT_TRUE(GenerateClosedHypotrochoidPixelLine({300.0f, 0, 1, 20.0f}, 0.0f).empty());
    EXPECT_TRUE(GenerateClosedHypotrochoidPolyline({300.0f, 0, 1, 20.0f}, 0.0f, 10, 40).empty());
}

namespace {

// Sign of the curvature of the hypotrochoid at t, from the closed formula's derivatives.
int CurvatureSign(double R, double r, double d, double t)
{
    const double k = (R - r) / r, phi = 2 * kPi * t;
    const double x1 = -(R - r) * std::sin(phi) - d * k * std::sin(k * phi);
    const double y1 = (R - r) * std::cos(phi) - d * k * std::cos(k * phi);
    const double x2 = -(R - r) * std::cos(phi) - d * k * k * std::cos(k * phi);
    const double y2 = -(R - r) * std::sin(phi) + d * k * k * std::sin(k * phi);
    const double cross = x1 * y2 - y1 * x2;
    return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

} // namespace

TEST(HypotrochoidCurves, FirstPetalIsCutWhereTheCurvatureChangesSign)
{
    struct Case {
        float R, r, d;
        bool inflections;
    };
    const Case cases[] = {
        {400.0f, 100.0f, 80.0f, true},   // r^2/(R - r) = 33.3 < d < r
        {400.0f, 100.0f, 40.0f, true},
        {400.0f, 100.0f, 20.0f, false},  // below r^2/(R - r): bends one way only
        {400.0f, 100.0f, 100.0f, false}, // d = r: cusps, no inflection
        {400.0f, 100.0f, 150.0f, false}, // loops
        {200.0f, 100.0f, 60.0f, false},  // n = 2, m = 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "R " << c.R << " r " << c.r << " d " << c.d);
        const auto cuts = GetFirstSectionTValuesOfHypotrochoid(c.R, c.r, c.d);
        const float end = c.r / c.R;
        ASSERT_EQ(cuts.size(), c.inflections ? 5u : 3u);
        EXPECT_EQ(cuts.front(), 0.0f);
        EXPECT_EQ(cuts.back(), end);
        EXPECT_FLOAT_EQ(cuts[cuts.size() / 2], end / 2);
        EXPECT_TRUE(std::is_sorted(cuts.begin(), cuts.end()));
        if (c.inflections) {
            EXPECT_FLOAT_EQ(cuts[1] + cuts[3], end);
            const double t = cuts[1], e = 1e-4;
            EXPECT_NE(CurvatureSign(c.R, c.r, c.d, t - e), CurvatureSign(c.R, c.r, c.d, t + e));
        }
        // Within each piece the curve bends one way.
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            const double a = cuts[i], b = cuts[i + 1];
            const int sign = CurvatureSign(c.R, c.r, c.d, (a + b) / 2);
            for (int s = 1; s < 50; ++s)
                ASSERT_EQ(CurvatureSign(c.R, c.r, c.d, a + (b - a) * (0.02 + 0.96 * s / 50)), sign) << "piece " << i;
        }
    }
}

// The bisections are bounded: lengths below 2 units and intervals whose float middle
// equals an end used to recurse without end.
TEST(HypotrochoidBisection, EndsForTinyLengthsAndStalledParameters)
{
    const ClosedSpirographParam curve{400.0f, 12, 5, 80.0f};
    const auto reference = GenerateClosedHypotrochoidPolyline(curve, 0.0f, 2, 30);
    for (const unsigned minLength : {0u, 1u}) {
        const auto poly = GenerateClosedHypotrochoidPolyline(curve, 0.0f, minLength, 30);
        ASSERT_FALSE(poly.empty());
        // Split as finely as a 2-unit minimum; only the merging of short pieces differs.
        EXPECT_GE(poly.size(), reference.size());
        EXPECT_LE(poly.size(), reference.size() * 2);
    }
    // Minimum above maximum and a maximum of 0 still end.
    EXPECT_FALSE(GenerateClosedHypotrochoidPolyline(curve, 0.0f, 10, 0).empty());

    // Neighbouring floats on a huge curve: the chord is far longer than the maximum
    // and the pixels far apart, yet the middle cannot be split further.
    const float t0 = 48.0f, t1 = std::nextafter(48.0f, 49.0f);
    const auto chord = GetPolylineOfHypotrochoidSection(1e9f, 5e8f, 1e8f, t0, t1, 20, 40, 0.0f);
    EXPECT_EQ(chord.size(), 2u);
    const auto pixels = GetPolylineOfHypotrochoidSection(1e9f, 5e8f, 1e8f, t0, t1, 4000000000u, 4000000000u, 0.0f);
    EXPECT_EQ(pixels.size(), 2u);
}

TEST(HypotrochoidBisection, UsualSettingsGiveTheSameCurves)
{
    // Trip-wire: counts and a hash of the default layer's curves (Diameter 100, 12 petals,
    // variation 5, curvature 0.5) as traced before the bounds were added.
    const ClosedSpirographParam curve{500.0f * 2.4f / (2.4f - 1 + 0.5f), 12, 5, 0.0f};
    ClosedSpirographParam c = curve;
    c.PenDistance = c.Radius * 0.5f * 5 / 12;
    auto hash = [](const std::vector<CPoint>& points) {
        uint64_t h = 1469598103934665603ull;
        for (const CPoint& p : points)
            for (const int32_t v : {p.x, p.y}) {
                h ^= uint32_t(v);
                h *= 1099511628211ull;
            }
        return h;
    };
    const auto line = GenerateClosedHypotrochoidPixelLine(c, 0.0f);
    const auto poly = GenerateClosedHypotrochoidPolyline(c, 0.0f, 20, 40);
    EXPECT_EQ(line.size(), 11169u);
    EXPECT_EQ(hash(line), 5463294984328379914ull);
    EXPECT_EQ(poly.size(), 457u);
    EXPECT_EQ(hash(poly), 4988133024907512431ull);
}
