/*
 * Straightens a four-cornered area of a picture by working backwards: for each target pixel it
 * computes a source position and samples there. PerspectiveTransform picks the target size from
 * its parameters and hands over to Map, which solves for eight mapping coefficients and fills the
 * result with either the SSE2 rows or the plain loop. Both bilinear paths use the BilinearWeights
 * table and are meant to give equal words, so a change to clamping, steps or rounding belongs in
 * both. The size estimate and the convexity test need the corners alone; StraightenBilinear bounds
 * a given size before any pixels are made.
 */
#include "Graphics/PerspectiveTransform.h"

#include "Fundamentals/Simd.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace QorSoftware::Graphics {

namespace {

int32_t RoundF(float v) { return Maths::RoundHalfAwayFromZero(static_cast<double>(v)); }

} // namespace

// Takes the proportions from the averaged opposite sides and the area from the quadrilateral
// itself, so the result covers about A times scale squared pixels whatever the bias. The source
// size is not used.
SizeI PerspectiveSizeAuto::CalculateTargetImageSize(const PerspectiveCorners& p, SizeI) const
{
    const float A = Maths::AreaOfPolygon(p.data(), 4, true);
    const int T = Maths::RoundHalfAwayFromZero(Maths::DistanceBetween2Points(p[0], p[1]));
    const int B = Maths::RoundHalfAwayFromZero(Maths::DistanceBetween2Points(p[2], p[3]));
    const int R = Maths::RoundHalfAwayFromZero(Maths::DistanceBetween2Points(p[1], p[2]));
    const int L = Maths::RoundHalfAwayFromZero(Maths::DistanceBetween2Points(p[3], p[0]));
    const int X = (T + B) / 2, Y = (R + L) / 2;
    const float k = std::sqrt(A / (static_cast<float>(X) * static_cast<float>(Y))) * scale;
    const int X1 = RoundF(static_cast<float>(X) * k), Y1 = RoundF(static_cast<float>(Y) * k);
    const float b = std::clamp(bias, -1.0f, 1.0f);
    // The factor grows with the cube of the bias, from 1 at 0 to 8 at either end, which keeps
    // small biases gentle: 0.5 gives 7 x 0.125 + 1 = 1.875.
    const auto g = static_cast<float>(7.0 * std::pow(std::fabs(static_cast<double>(b)), 3.0) + 1.0);
    const int X2 = b > 0 ? RoundF(static_cast<float>(X1) * g) : X1;
    const int Y2 = b < 0 ? RoundF(static_cast<float>(Y1) * g) : Y1;
    // Stretching one side enlarged the area, so both sides are scaled back to it. For a 100 x 100
    // square with bias 0.5 and scale 1, X2 is 188 and Y2 is 100, k2 is about 0.729, and the result
    // is 137 x 73, again close to 10000 pixels.
    const float k2 = scale * std::sqrt(A / (static_cast<float>(X2) * static_cast<float>(Y2)));
    return SizeI{RoundF(static_cast<float>(X2) * k2), RoundF(static_cast<float>(Y2) * k2)};
}

// Recovers the proportions of a flat rectangle from its perspective view: the corners give the
// directions of its two sides, the demand that these be at right angles gives the focal length,
// and the lengths of the directions then give width over height. The principal point is where the
// optical axis meets the picture, in the same coordinates as the corners.
SizeI EstimateDestImageSize(const PerspectiveCorners& corners, PointF principal)
{
    // The formulas below number the corners row by row, so m3 is the bottom-left corner (index 3)
    // and m4 the bottom-right one (index 2). Swapping them would pair the wrong sides.
    const float m1x = float(corners[0].x), m1y = float(corners[0].y);
    const float m2x = float(corners[1].x), m2y = float(corners[1].y);
    const float m3x = float(corners[3].x), m3y = float(corners[3].y);
    const float m4x = float(corners[2].x), m4y = float(corners[2].y);
    // k2 and k3 are the depths of the top-right and bottom-left corners relative to the top-left
    // one. A value of 1 means equal depth, which happens when the two edges running in that
    // direction are parallel in the picture.
    const float k2 = ((m1y - m4y) * m3x - (m1x - m4x) * m3y + m1x * m4y - m1y * m4x) /
                     ((m2y - m4y) * m3x - (m2x - m4x) * m3y + m2x * m4y - m2y * m4x);
    const float k3 = ((m1y - m4y) * m2x - (m1x - m4x) * m2y + m1x * m4y - m1y * m4x) /
                     ((m3y - m4y) * m2x - (m3x - m4x) * m2y + m3x * m4y - m3y * m4x);
    auto dist = [](float ax, float ay, float bx, float by) {
        return std::hypot(static_cast<double>(ax) - bx, static_cast<double>(ay) - by);
    };
    const double Wd = std::max(dist(m1x, m1y, m2x, m2y), dist(m3x, m3y, m4x, m4y));
    const double Hd = std::max(dist(m1x, m1y, m3x, m3y), dist(m2x, m2y, m4x, m4y));
    // With a parallel pair of edges K would be 0 and the focal length could not be computed, so
    // the longer measured sides are the answer. Corners (0,0), (100,0), (100,50), (0,50) give k2 =
    // 5000 / 5000 = 1 and a size of 100 x 50.
    if ((k2 - 1.0f) * (k3 - 1.0f) == 0.0f)
        return SizeI{Maths::RoundHalfAwayFromZero(Wd), Maths::RoundHalfAwayFromZero(Hd)};
    // P and Q are the homogeneous directions of the top and the left edge. Their third parts are
    // zero for equal depth, a case that has already returned.
    const double P[3] = {k2 * m2x - m1x, k2 * m2y - m1y, k2 - 1.0};
    const double Q[3] = {k3 * m3x - m1x, k3 * m3y - m1y, k3 - 1.0};
    const double K = (double(k2) - 1.0) * (double(k3) - 1.0);
    const double cx = principal.x, cy = principal.y;
    const double f2 = -(P[0] * Q[0] - ((k2 - 1.0) * Q[0] + (k3 - 1.0) * P[0]) * cx + K * cx * cx + P[1] * Q[1] -
                        ((k2 - 1.0) * Q[1] + (k3 - 1.0) * P[1]) * cy + K * cy * cy) /
                      K;
    // Corners that fit no real camera can make f2 negative; the absolute value keeps the root
    // defined.
    const double f = std::sqrt(std::fabs(f2));
    // With C = [[f, 0, cx], [0, f, cy], [0, 0, 1]], C^-1 v = ((vx - cx vz) / f, (vy - cy vz) / f, vz).
    auto norm2 = [&](const double* v) {
        // A focal length near zero cannot be divided by, so the raw vector's length stands in for
        // the camera-space one.
        if (std::fabs(f2) < 1e-6)
            return v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
        const double a = (v[0] - cx * v[2]) / f, b = (v[1] - cy * v[2]) / f;
        return a * a + b * b + v[2] * v[2];
    };
    const double ratio = std::sqrt(norm2(P) / norm2(Q));
    SizeI result{100, 100};
    if (Hd < 1e-8)
        return result;
    // One measured side is kept and the other grown, so that neither falls below its measured
    // length except by truncation. With sides 300 and 200, a ratio of 2 keeps the height and gives
    // 400 x 200, while a ratio of 1 keeps the width and gives 300 x 300.
    if (Wd / Hd <= ratio) {
        result.height = static_cast<int32_t>(Hd);
        result.width = static_cast<int32_t>(ratio * result.height);
    } else {
        result.width = static_cast<int32_t>(Wd);
        // With a ratio near zero, or one that is not a number, the height stays at the initial 100
        // instead of being divided out of range.
        if (ratio >= 1e-8)
            result.height = static_cast<int32_t>(result.width / ratio);
    }
    return result;
}

std::unique_ptr<CColourMap32bit> StraightenBilinear(const CColourMap32bit& source, const PerspectiveCorners& corners,
                                                    SizeI target, int32_t maximumSide)
{
    // Checked before Map allocates the result, because an estimated size may be enormous.
    if (target.width < 1 || target.height < 1 || target.width > maximumSide || target.height > maximumSide)
        return nullptr;
    PerspectiveParams params;
    params.interpolation = 1;
    params.targetSize = target;
    params.premultipliedOutput = true;
    return PerspectiveTransform(source, corners, params);
}

// Walks round the corners and takes the sign of the turn at each one. A zero turn, from three
// corners on a line or a repeated corner, counts for neither side and so fails the test; a crossed
// outline turns twice each way and fails too. Either direction of travel is accepted.
bool IsConvexQuadrilateral(const PerspectiveCorners& q)
{
    int positive = 0, negative = 0;
    for (size_t i = 0; i < 4; ++i) {
        const PointI& a = q[i];
        const PointI& b = q[(i + 1) % 4];
        const PointI& c = q[(i + 2) % 4];
        const int64_t cross = int64_t(b.x - a.x) * (c.y - b.y) - int64_t(b.y - a.y) * (c.x - b.x);
        positive += cross > 0;
        negative += cross < 0;
    }
    return positive == 4 || negative == 4;
}

namespace CPerspectiveTransform {

// Built once on first use and then shared by both bilinear paths. Steps run from 0 to 7 and are
// divided by 7, so step 7 puts the full weight on the right or lower neighbour.
const std::array<std::array<uint16_t, 4>, 64>& BilinearWeights()
{
    static const auto table = [] {
        std::array<std::array<uint16_t, 4>, 64> t{};
        for (int qx = 0; qx < 8; ++qx)
            for (int qy = 0; qy < 8; ++qy) {
                const double fx = qx / 7.0, fy = qy / 7.0;
                const double w[4] = {256 * (1 - fx) * (1 - fy), 256 * fx * (1 - fy), 256 * (1 - fx) * fy,
                                     256 * fx * fy};
                // The three smaller weights are truncated and the largest takes what is left,
                // which makes the sum exactly 256. For qx = qy = 3 the exact weights are about
                // 83.6, 62.7, 62.7 and 47.0; the last three become 62, 62 and 47, and the first
                // becomes 256 - 171 = 85.
                const int largest = int(std::max_element(w, w + 4) - w);
                int sum = 0;
                auto& e = t[size_t(qy + 8 * qx)];
                for (int k = 0; k < 4; ++k)
                    if (k != largest) {
                        e[k] = static_cast<uint16_t>(w[k]);
                        sum += e[k];
                    }
                e[largest] = static_cast<uint16_t>(256 - sum);
            }
        return t;
    }();
    return table;
}

namespace {

// Gauss-Jordan on the 8 x 9 system; false when a column has no usable pivot.
bool Eliminate(double m[8][9])
{
    for (int j = 0; j < 8; ++j) {
        int r = j;
        // Takes the first row with a usable entry rather than the largest one, so success can
        // depend on the row order. The negated comparison also passes over entries that are not
        // numbers.
        while (r < 8 && !(std::fabs(m[r][j]) > 1e-4))
            ++r;
        if (r == 8)
            return false;
        std::swap(m[r], m[j]);
        const double pivot = m[j][j];
        for (int c = 0; c < 9; ++c)
            m[j][c] /= pivot;
        // Clearing the column above the pivot as well as below it leaves the identity matrix, so
        // unknown j can be read straight from m[j][8]. On failure the matrix stays partly reduced
        // but still describes the same equations, which lets the caller reorder the rows and try
        // again.
        for (int i = 0; i < 8; ++i) {
            if (i == j)
                continue;
            const double factor = m[i][j];
            for (int c = 0; c < 9; ++c)
                m[i][c] -= factor * m[j][c];
        }
    }
    return true;
}

} // namespace

#if QOR_SSE2
namespace {
// Result rows of the bilinear mapping with the plain loop's arithmetic in the same order
// (each step gives the same double, so the same pixel): u and v divided together, the
// clamps as selections, the weights ready as vectors for the paired multiply.
struct BilinearRowSse2 {
    // Map fills these fields by position in a brace list, so their order must match it. The pixels
    // are borrowed and must outlive this object.
    const uint32_t* src;
    int32_t width, height;
    bool premultiplySource, unpremultiplyResult;
    double a, b, c, d, e, f, g, h;
    // Per weight entry: the top pair's weights, then the bottom pair's, for the paired multiply.
    alignas(16) int32_t weightPairs[64][2][4];

    // Must run before Row. A lane holds the left weight in its low 16 bits and the right weight in
    // its high 16 bits, matching the channel pairs that Neighbours builds; the four lanes are
    // equal because the four channels share their weights.
    void Prepare(const std::array<std::array<uint16_t, 4>, 64>& weights)
    {
        for (size_t k = 0; k < 64; ++k)
            for (int lane = 0; lane < 4; ++lane) {
                weightPairs[k][0][lane] = int32_t(uint32_t(weights[k][0]) | uint32_t(weights[k][1]) << 16);
                weightPairs[k][1][lane] = int32_t(uint32_t(weights[k][2]) | uint32_t(weights[k][3]) << 16);
            }
    }

    // The four neighbours of one result pixel as two rows of 16-bit channels, the left
    // and right neighbour's channel side by side for the paired multiply.
    void Neighbours(const uint32_t* p, size_t right, size_t below, __m128i& top, __m128i& bottom) const
    {
        const __m128i zero = _mm_setzero_si128();
        __m128i t, u;
        // Straight colours are premultiplied before blending, otherwise the hidden colour of
        // transparent pixels would bleed into the result.
        if (premultiplySource) {
            t = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int32_t(PremultiplyARGB(p[0]))),
                                   _mm_cvtsi32_si128(int32_t(PremultiplyARGB(p[right]))));
            u = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int32_t(PremultiplyARGB(p[below]))),
                                   _mm_cvtsi32_si128(int32_t(PremultiplyARGB(p[below + right]))));
        } else if (right == 1) {
            // Two adjacent pixels are loaded as one 8-byte value. That needs a second column, so a
            // source one pixel wide takes the next branch, which repeats the pixel.
            t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
            u = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + below));
        } else {
            t = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int32_t(p[0])), _mm_cvtsi32_si128(int32_t(p[0])));
            u = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int32_t(p[below])), _mm_cvtsi32_si128(int32_t(p[below])));
        }
        // Widens the bytes to 16 bits, then interleaves the left pixel's half with the right
        // pixel's half, giving L0 R0 L1 R1 and so on.
        t = _mm_unpacklo_epi8(t, zero);
        u = _mm_unpacklo_epi8(u, zero);
        top = _mm_unpacklo_epi16(t, _mm_srli_si128(t, 8));
        bottom = _mm_unpacklo_epi16(u, _mm_srli_si128(u, 8));
    }

    // 127 plus the weighted bytes, over 256, channel by channel. The weights add up to
    // 256, so no sum passes 255 x 256 + 127 and the shift is the cap.
    __m128i Blend(__m128i top, __m128i bottom, int32_t entry) const
    {
        const auto& w = weightPairs[size_t(entry)];
        const __m128i wTop = _mm_load_si128(reinterpret_cast<const __m128i*>(w[0]));
        const __m128i wBottom = _mm_load_si128(reinterpret_cast<const __m128i*>(w[1]));
        const __m128i sum = _mm_add_epi32(_mm_madd_epi16(top, wTop), _mm_madd_epi16(bottom, wBottom));
        return _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(127)), 8);
    }

    // Result pixels first to end of row y, two at a time, one per lane.
    void Row(int y, int first, int end, uint32_t* out) const
    {
        const double yd = y;
        const __m128d g2 = _mm_set1_pd(g), hy = _mm_set1_pd(h * yd), one = _mm_set1_pd(1.0);
        const __m128d a2 = _mm_set1_pd(a), by = _mm_set1_pd(b * yd), c2 = _mm_set1_pd(c);
        const __m128d d2 = _mm_set1_pd(d), ey = _mm_set1_pd(e * yd), f2 = _mm_set1_pd(f);
        const __m128d zeroD = _mm_setzero_pd(), eighths = _mm_set1_pd(7.5), two = _mm_set1_pd(2.0);
        // The inner limit keeps the truncated index one short of the last column, so the right
        // neighbour exists. At width 640, u stops at 638.99999: column 638 with step 7, which is
        // column 639 at full weight. At width 1 the limit is negative and the final maximum brings
        // it back to 0.
        const __m128d lastU = _mm_set1_pd(double(width - 1)), insideU = _mm_set1_pd(double(width) - 1.00001);
        const __m128d lastV = _mm_set1_pd(double(height - 1)), insideV = _mm_set1_pd(double(height) - 1.00001);
        const size_t right = width > 1 ? 1 : 0, below = height > 1 ? size_t(width) : 0;
        // clamp(t, 0, last), then min(t, inside), then max(t, 0), NaN first made 0; the
        // zeros' signs change no pixel.
        auto clamp = [&](__m128d t, __m128d last, __m128d inside) {
            t = _mm_andnot_pd(_mm_cmpunord_pd(t, t), t);
            return _mm_max_pd(_mm_min_pd(_mm_min_pd(_mm_max_pd(t, zeroD), last), inside), zeroD);
        };
        __m128d xd = _mm_set_pd(double(first) + 1.0, double(first));
        for (int x = first; x < end; x += 2, xd = _mm_add_pd(xd, two)) {
            const __m128d den = _mm_add_pd(_mm_add_pd(_mm_mul_pd(g2, xd), hy), one);
            const __m128d nu = _mm_add_pd(_mm_add_pd(_mm_mul_pd(a2, xd), by), c2);
            const __m128d nv = _mm_add_pd(_mm_add_pd(_mm_mul_pd(d2, xd), ey), f2);
            const __m128d u = clamp(_mm_div_pd(nu, den), lastU, insideU);
            const __m128d v = clamp(_mm_div_pd(nv, den), lastV, insideV);
            const __m128i iu = _mm_cvttpd_epi32(u), jv = _mm_cvttpd_epi32(v);
            // u - i is in [0, 1), so its step is 0 to 7 without the plain form's clamp.
            const __m128i qx = _mm_cvttpd_epi32(_mm_mul_pd(eighths, _mm_sub_pd(u, _mm_cvtepi32_pd(iu))));
            const __m128i qy = _mm_cvttpd_epi32(_mm_mul_pd(eighths, _mm_sub_pd(v, _mm_cvtepi32_pd(jv))));
            alignas(16) int32_t lanes[4], entries[4];
            // Lanes 0 and 1 hold the two source columns, lanes 2 and 3 the two source rows.
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), _mm_unpacklo_epi64(iu, jv));
            _mm_store_si128(reinterpret_cast<__m128i*>(entries), _mm_add_epi32(qy, _mm_slli_epi32(qx, 3)));
            __m128i top0, bottom0, top1, bottom1;
            Neighbours(src + size_t(lanes[2]) * size_t(width) + size_t(lanes[0]), right, below, top0, bottom0);
            Neighbours(src + size_t(lanes[3]) * size_t(width) + size_t(lanes[1]), right, below, top1, bottom1);
            const __m128i packed = _mm_packs_epi32(Blend(top0, bottom0, entries[0]), Blend(top1, bottom1, entries[1]));
            const __m128i words = _mm_packus_epi16(packed, _mm_setzero_si128());
            const uint32_t leftWord = uint32_t(_mm_cvtsi128_si32(words));
            const uint32_t rightWord = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(words, 4)));
            // The second lane of an odd stretch's last step lies beyond it and is dropped.
            out[x] = unpremultiplyResult ? UnPremultiplyARGB(leftWord) : leftWord;
            if (x + 1 < end)
                out[x + 1] = unpremultiplyResult ? UnPremultiplyARGB(rightWord) : rightWord;
        }
    }
};
} // namespace
#endif

// Returns null for unusable sizes or an unsolvable mapping. A target side of 0 gets past the first
// check, but it makes a whole column of the system zero, so the elimination fails and null comes
// back as well.
std::unique_ptr<CColourMap32bit> Map(const CColourMap32bit& source, SizeI target, const PerspectiveCorners& corners,
                                     bool bilinear, bool premultipliedOutput)
{
    const SizeI s = source.GetSize();
    if (s.width <= 0 || s.height <= 0 || target.width < 0 || target.height < 0 || source.GetData() == nullptr)
        return nullptr;
    const double W = target.width, H = target.height;
    // Target corners in the order of the given corners. The equations run from target to source,
    // so that each target pixel is written exactly once and no holes appear.
    const double xy[4][2] = {{0, 0}, {W, 0}, {W, H}, {0, H}};
    double m[8][9];
    for (int k = 0; k < 4; ++k) {
        const double x = xy[k][0], y = xy[k][1], u = corners[k].x, v = corners[k].y;
        // The mapping u = (a x + b y + c) / (g x + h y + 1), multiplied out so that it is linear
        // in the eight unknowns; rowV does the same for v. A 100 x 50 target whose corners start
        // at (10,20) and keep that size gives a = e = 1, c = 10, f = 20 and zeros elsewhere.
        const double rowU[9] = {x, y, 1, 0, 0, 0, -x * u, -y * u, u};
        const double rowV[9] = {0, 0, 0, x, y, 1, -x * v, -y * v, v};
        std::copy(rowU, rowU + 9, m[2 * k]);
        std::copy(rowV, rowV + 9, m[2 * k + 1]);
    }
    bool solved = false;
    for (int attempt = 0; attempt < 1024 && !solved; ++attempt) {
        solved = Eliminate(m);
        if (solved)
            break;
        // A failed pivot search may be due to the row order alone, so the rows are shuffled and
        // elimination is tried again. The sequence starts from a fixed value, which keeps the
        // result the same from run to run.
        uint64_t t = 0;
        for (int i = 0; i < 100; ++i) {
            const uint64_t t1 = 1664525u * t + 1013904223u;
            const uint64_t t2 = 1664525u * t1 + 1013904223u;
            std::swap(m[t1 % 8], m[t2 % 8]);
            t = t2;
        }
    }
    if (!solved)
        return nullptr;
    const double a = m[0][8], b = m[1][8], c = m[2][8], d = m[3][8], e = m[4][8], f = m[5][8], g = m[6][8],
                 h = m[7][8];
    auto result = std::make_unique<CColourMap32bit>(uint32_t(target.width), uint32_t(target.height));
    result->premultiplied = premultipliedOutput;
    uint32_t* out = result->GetData();
    if (out == nullptr)
        return result;
    const uint32_t* src = source.GetData();
    const auto& weights = BilinearWeights();
    [[maybe_unused]] const bool vector = Simd::VectorKernels();
#if QOR_SSE2
    if (vector && bilinear) {
        BilinearRowSse2 rows{src, s.width, s.height, !source.premultiplied, !premultipliedOutput,
                             a, b, c, d, e, f, g, h, {}};
        rows.Prepare(weights);
        // In strips of columns: a whole row of a tilted view reads a band of source rows
        // that outgrows the cache, a strip's band stays in it.
        constexpr int kStrip = 64;
        // The strip width has to stay even, since Row works in pairs: that way just the last strip
        // can end on a single pixel.
        for (int x0 = 0; x0 < target.width; x0 += kStrip)
            for (int y = 0; y < target.height; ++y)
                rows.Row(y, x0, std::min(x0 + kStrip, target.width), out + size_t(y) * target.width);
        return result;
    }
#endif
    auto pixel = [&](int x, int y) { return src[size_t(y) * s.width + x]; };
    auto convert = [](uint32_t p, bool premultiply) {
        return premultiply ? PremultiplyARGB(p) : UnPremultiplyARGB(p);
    };
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x) {
            const double den = g * x + h * y + 1;
            double u = (a * x + b * y + c) / den, v = (d * x + e * y + f) / den;
            // A zero numerator over a zero denominator is not a number, and clamp would let it
            // through to the index conversion. Infinite values need no such step, as clamping
            // moves them to the picture's edge.
            if (u != u)
                u = 0;
            if (v != v)
                v = 0;
            uint32_t word;
            if (!bilinear) {
                u = std::clamp(u, 0.0, double(s.width - 1));
                v = std::clamp(v, 0.0, double(s.height - 1));
                word = pixel(Maths::RoundHalfAwayFromZero(u), Maths::RoundHalfAwayFromZero(v));
                // Nearest sampling mixes no pixels, so a word is converted just when the two alpha
                // forms differ.
                if (source.premultiplied != premultipliedOutput)
                    word = convert(word, !source.premultiplied);
            } else {
                u = std::min(std::clamp(u, 0.0, double(s.width - 1)), double(s.width) - 1.00001);
                v = std::min(std::clamp(v, 0.0, double(s.height - 1)), double(s.height) - 1.00001);
                u = std::max(u, 0.0);
                v = std::max(v, 0.0);
                const int i = int(u), j = int(v);
                // Multiplying by 7.5 and truncating maps a fraction in [0, 1) to steps 0 to 7; a
                // fraction of 0.5 gives 3.75 and so step 3.
                const int qx = int(7.5 * (u - i)), qy = int(7.5 * (v - j));
                const int i1 = s.width > 1 ? i + 1 : i, j1 = s.height > 1 ? j + 1 : j;
                uint32_t q[4] = {pixel(i, j), pixel(i1, j), pixel(i, j1), pixel(i1, j1)};
                if (!source.premultiplied)
                    for (uint32_t& p : q)
                        p = PremultiplyARGB(p);
                const auto& w = weights[size_t(std::clamp(qy, 0, 7) + 8 * std::clamp(qx, 0, 7))];
                word = 0;
                for (int ch = 0; ch < 4; ++ch) {
                    // Starting at 127 rounds the division by 256. Four equal bytes v sum to 256 v
                    // + 127 and come back as v, so flat areas keep their colour.
                    uint32_t sum = 127;
                    for (int k = 0; k < 4; ++k)
                        sum += w[k] * ((q[k] >> (8 * ch)) & 0xFF);
                    word |= (sum > 65279 ? 255u : (sum >> 8)) << (8 * ch);
                }
                if (!premultipliedOutput)
                    word = UnPremultiplyARGB(word);
            }
            out[size_t(y) * target.width + x] = word;
        }
    return result;
}

} // namespace CPerspectiveTransform

std::unique_ptr<CColourMap32bit> PerspectiveTransform(const CColourMap32bit& source, PerspectiveCorners corners,
                                                      const PerspectiveParams& params)
{
    if (params.interpolation != 0 && params.interpolation != 1)
        return nullptr;
    SizeI size;
    const SizeI s = source.GetSize();
    // The first size rule present wins: explicit size, then aspect ratio, then automatic size.
    if (params.targetSize.has_value()) {
        size = *params.targetSize;
    } else if (params.aspectRatio.has_value()) {
        const double r = *params.aspectRatio;
        // Written as a negation so that a ratio that is not a number is refused too.
        if (s.width == 0 || s.height == 0 || !(r > 0))
            return nullptr;
        const PointI* p = corners.data();
        // The shoelace sum is twice the signed area, and its sign depends on the direction of the
        // corners. The products are widened to 64 bits before multiplying.
        const int64_t S = int64_t(p[0].x) * p[1].y - int64_t(p[1].x) * p[0].y + int64_t(p[1].x) * p[2].y -
                          int64_t(p[2].x) * p[1].y + int64_t(p[2].x) * p[3].y - int64_t(p[3].x) * p[2].y +
                          int64_t(p[3].x) * p[0].y - int64_t(p[0].x) * p[3].y;
        const int64_t area = (S < 0 ? -S : S) / 2;
        // Width times height is to match the area with width / height = r. For an area of 20000
        // and r = 2 the root is 200, giving 201 x 101; adding 1 keeps both sides above zero even
        // for an empty area.
        const int W = static_cast<int>(std::sqrt(double(area) * r)) + 1;
        size = SizeI{W, static_cast<int>(W / r) + 1};
    } else if (params.autoSize.has_value()) {
        size = params.autoSize->CalculateTargetImageSize(corners, s);
    } else {
        return nullptr;
    }
    return CPerspectiveTransform::Map(source, size, corners, params.interpolation == 1, params.premultipliedOutput);
}

} // namespace QorSoftware::Graphics
