/*
 * Checks how integer control points, with a parallel array of type flags and a count, become pixel
 * lines, flattened polylines and polygons. In these cases a run of zeros is treated as one smooth
 * spline once it has more than two points, while a 1 ends a run at that point. The shared wave
 * lets one conversion serve as the expected result of another, such as the direct spline call
 * against the general one. Pixel lines are also checked step by step for gaps and repeats.
 */
#include "Maths/CurveToPixels.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace QorSoftware::Maths;
using Points = std::vector<PointI>;
using Types = std::vector<int32_t>;

namespace {

// Compares each pixel with the one before, so an empty or one-pixel line passes unchecked; callers
// therefore also test the size or the ends. A step of 1 in both x and y is allowed, which permits
// diagonal moves.
void ExpectPixelLine(const Points& line)
{
    for (size_t i = 1; i < line.size(); ++i) {
        EXPECT_LE(std::abs(line[i].x - line[i - 1].x), 1) << i;
        EXPECT_LE(std::abs(line[i].y - line[i - 1].y), 1) << i;
        EXPECT_FALSE(line[i] == line[i - 1]) << i;
    }
}

const Points kWave{{0, 0}, {40, 30}, {80, -10}, {120, 40}, {160, 0}};

} // namespace

TEST(QorCurveToPixels, StraightSegmentsAndTheirIndices)
{
    const Points two{{0, 0}, {3, 1}};
    std::vector<int32_t> idx;
    // The temporary types vector lives until the end of the full expression, so its pointer stays
    // valid during the call. The index 3 is the position of the end point (3, 1) among the four
    // pixels.
    EXPECT_EQ(QorCurveToPixels(two.data(), Types{0, 0}.data(), 2, &idx), (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    EXPECT_EQ(idx, (std::vector<int32_t>{3}));

    const Points corner{{0, 0}, {4, 0}, {4, 4}};
    const Points line = QorCurveToPixels(corner.data(), Types{0, 1, 0}.data(), 3, &idx);
    // Five pixels cover 0 to 4 along x and four more reach (4, 4). The corner pixel is shared, not
    // doubled, so the two runs end at indices 4 and 8.
    EXPECT_EQ(line.size(), 9u);
    EXPECT_EQ(idx, (std::vector<int32_t>{4, 8}));
    ExpectPixelLine(line);
}

TEST(QorCurveToPixels, DegenerateCurves)
{
    // Starts with stale values, so the emptiness check below shows that the call clears the
    // vector.
    std::vector<int32_t> idx{7, 7};
    const Points one{{5, 6}};
    EXPECT_EQ(QorCurveToPixels(one.data(), Types{0}.data(), 1, &idx), (Points{{5, 6}}));
    EXPECT_TRUE(idx.empty());
    EXPECT_TRUE(QorCurveToPixels(one.data(), Types{0}.data(), 0, &idx).empty());
    EXPECT_TRUE(QorCurveToPixels(one.data(), Types{0}.data(), -3, &idx).empty());

    // Each position occurs twice, which puts zero-length segments at the start, middle and end.
    // None may leave a doubled pixel, and the last index must still name the last pixel.
    const Points repeated{{0, 0}, {0, 0}, {5, 0}, {5, 0}, {5, 5}, {5, 5}};
    const Points line = QorCurveToPixels(repeated.data(), Types{1, 1, 1, 1, 1, 1}.data(), 6, &idx);
    ExpectPixelLine(line);
    EXPECT_EQ(line.back(), (PointI{5, 5}));
    EXPECT_EQ(idx.back(), int32_t(line.size()) - 1);
}

TEST(QorCurveToPixels, SmoothRunIsOneSplineWithOneIndex)
{
    std::vector<int32_t> idx;
    const Points line = QorCurveToPixels(kWave.data(), Types(5, 0).data(), 5, &idx);
    ExpectPixelLine(line);
    EXPECT_EQ(line.front(), kWave.front());
    EXPECT_EQ(line.back(), kWave.back());
    EXPECT_EQ(idx, (std::vector<int32_t>{int32_t(line.size()) - 1}));

    // The direct spline call must give the same pixels, which shows that the five smooth points
    // were not cut into separate pieces.
    Points spline;
    CardinalCurveToPixelLine(spline, kWave.data(), 5, false);
    EXPECT_EQ(spline, line);
}

TEST(QorCurveToPixels, AppendsToACallersLineFromTheFirstPoint)
{
    Points line{{100, 100}};
    int32_t idx[4];
    const Points pts{{0, 0}, {2, 0}};
    // The return value counts the indices written. They count from the start of the caller's
    // vector: the old pixel holds 0, so (2, 0) lands at 3. No pixels join (100, 100) to the new
    // curve.
    EXPECT_EQ(QorCurveToPixels2(line, pts.data(), Types{1, 1}.data(), 2, idx), 1);
    EXPECT_EQ(line, (Points{{100, 100}, {0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(idx[0], 3);
}

TEST(FlattenCurve, RunsAndDuplicates)
{
    const Points one{{1, 2}};
    // One point gives an empty result here, whereas the pixel line keeps it.
    EXPECT_TRUE(FlattenCurve(one.data(), Types{0}.data(), 1, 0.25f).empty());

    const Points straight{{0, 0}, {5, 0}, {5, 0}, {5, 5}};
    EXPECT_EQ(FlattenCurve(straight.data(), Types{1, 1, 1, 1}.data(), 4, 0.25f), (Points{{0, 0}, {5, 0}, {5, 5}}));

    const Points flat = FlattenCurve(kWave.data(), Types(5, 0).data(), 5, 0.25f);
    EXPECT_EQ(flat.front(), kWave.front());
    EXPECT_EQ(flat.back(), kWave.back());
    EXPECT_GT(flat.size(), 5u);
    // A looser tolerance must leave fewer points than 0.25.
    EXPECT_LT(FlattenCurve(kWave.data(), Types(5, 0).data(), 5, 100.0f).size(), flat.size());
}

TEST(FlattenCardinalCurve, JoinsWithoutDoubling)
{
    // The output already ends with the curve's first point, so appending must not add it again.
    Points out{{1, 2}};
    const Points one{{1, 2}};
    FlattenCardinalCurve(one.data(), Types{0}.data(), 1, out);
    EXPECT_EQ(out, (Points{{1, 2}}));

    Points wave{{0, 0}};
    FlattenCardinalCurve(kWave.data(), Types(5, 0).data(), 5, wave);
    EXPECT_EQ(wave.front(), kWave.front());
    EXPECT_EQ(wave.back(), kWave.back());
    // A tolerance of -1 makes FlattenCurve give the same points as the form that takes no
    // tolerance.
    EXPECT_EQ(wave, FlattenCurve(kWave.data(), Types(5, 0).data(), 5, -1.0f));

    // Straight runs keep their control points as they are.
    const Points poly{{0, 0}, {5, 0}, {5, 5}, {0, 5}};
    Points p;
    FlattenCardinalCurve(poly.data(), Types{1, 1, 1, 1}.data(), 4, p);
    EXPECT_EQ(p, poly);
}

TEST(ConvertShapeToPolygon, StraightAndSampledRuns)
{
    // The stale point must vanish: this conversion replaces the output instead of appending to it.
    Points out{{9, 9}};
    const Points straight{{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}};
    ConvertShapeToPolygon(out, straight.data(), Types{1, 1, 1, 1, 1}.data(), 5, 8);
    EXPECT_EQ(out, (Points{{0, 0}, {10, 0}, {10, 10}}));

    // A smooth run is sampled from its own pixel line at indices floor(i * d / c).
    const Points pixels = QorCurveToPixels(kWave.data(), Types(5, 0).data(), 5);
    const int64_t d = int64_t(pixels.size()) - 1;
    // Adding 7 before the integer division rounds up, so no gap between samples exceeds 8 pixel
    // steps.
    const int64_t c = (d + 7) / 8;
    Points expected{kWave[0]};
    for (int64_t i = 1; i <= c; ++i)
        expected.push_back(pixels[size_t(i * d / c)]);
    ConvertShapeToPolygon(out, kWave.data(), Types(5, 0).data(), 5, 8);
    EXPECT_EQ(out, expected);
    for (size_t i = 1; i < out.size(); ++i)
        EXPECT_LE(std::max(std::abs(out[i].x - out[i - 1].x), std::abs(out[i].y - out[i - 1].y)), 8);

    // A run of 21 pixels with step 8: c = ceil(20 / 8) = 3 samples at 20/3, 40/3 and 20.
    const Points run{{0, 0}, {10, 0}, {20, 0}};
    ConvertShapeToPolygon(out, run.data(), Types{0, 0, 0}.data(), 3, 8);
    EXPECT_EQ(out, (Points{{0, 0}, {6, 0}, {13, 0}, {20, 0}}));

    // A non-positive step samples every pixel instead of looping.
    ConvertShapeToPolygon(out, kWave.data(), Types(5, 0).data(), 5, 0);
    EXPECT_EQ(out, pixels);

    // Coincident points give a single pixel, so no samples follow the first point.
    const Points same{{3, 3}, {3, 3}, {3, 3}};
    ConvertShapeToPolygon(out, same.data(), Types{0, 0, 0}.data(), 3, 8);
    EXPECT_EQ(out, (Points{{3, 3}}));
}
