/*
 * Strokes a path by measuring each pixel's distance to the path's segments instead of filling an
 * outline. Start flattens the path in device space into segments, drops those out of reach of the
 * clip and sizes a mask. Paint then lets Cover raise the mask segment by segment, keeping the
 * largest cover rather than a sum so that joins and crossings do not darken, and BlendChunks
 * blends the marked chunks and zeroes them for the next stroke. Each Paint needs its own Start
 * that returned true. PaintPlain fills the same mask by testing every segment at every pixel.
 */
#include "Platform/Graphics/CoverageStroke.h"

#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/LineRaster.h"

#include <algorithm>
#include <cmath>

#if (!defined(QOR_SIMD) || QOR_SIMD) && defined(__SSE2__)
#define QOR_COVERAGE_STROKE_SSE2 1
#include <emmintrin.h>
#else
#define QOR_COVERAGE_STROKE_SSE2 0
#endif

namespace QorPlatform::Graphics {

namespace {

thread_local bool t_coverageStrokes = false;

// The segment's share of the pixel centred dx to the right of its start and dy below it,
// whose row lies `rowAlong` along it and `rowAcross` across it (dy x uy and dy x ux):
// 0 ... 256, one minus the distance beyond the stroke's edge (from the nearer end beyond
// a round end), cut along by a butt end with the same ramp. In float, as the vector form.
__attribute__((always_inline)) inline uint16_t SegmentCover(const CoverageStroke::Segment& s, float reach, float dx,
                                                            float dy, float rowAlong, float rowAcross)
{
    // For a horizontal segment of width 3, reach is 2: a pixel between the ends and 1.75 off the
    // line has a share of 0.25 and returns 64.
    const float along = dx * s.fux + rowAlong;
    float end = 1;
    // A pixel centred exactly on the butt end gets half, one 0.5 inside gets everything and one
    // 0.5 outside gets nothing.
    if (s.buttStart)
        end = std::min(end, along + 0.5f);
    if (s.buttEnd)
        end = std::min(end, s.flength - along + 0.5f);
    const bool before = along < 0, after = along > s.flength;
    const bool round = (before && !s.buttStart) || (after && !s.buttEnd);
    // Between the ends this measures from the far end, but round is false there and the distance
    // across the line is used instead.
    const float ex = before ? dx : dx - s.fdx, ey = before ? dy : dy - s.fdy;
    const float fromEnd = std::sqrt(ex * ex + ey * ey);
    const float strip = std::fabs(dx * s.fuy - rowAcross);
    const float distance = round ? fromEnd : strip;
    const float share = std::min(std::max(reach - distance, 0.0f), 1.0f), cut = std::min(std::max(end, 0.0f), 1.0f);
    return uint16_t(int32_t(share * cut * 256.0f + 0.5f));
}

#if QOR_COVERAGE_STROKE_SSE2
// SegmentCover of four neighbouring pixels, operation for operation, 0 outside `inside`.
inline void SegmentCoverFour(const CoverageStroke::Segment& s, __m128 reach, __m128 dx, __m128 dy, __m128 rowAlong,
                             __m128 rowAcross, __m128i inside, uint16_t* m)
{
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
    const __m128 length = _mm_set1_ps(s.flength);
    const __m128 along = _mm_add_ps(_mm_mul_ps(dx, _mm_set1_ps(s.fux)), rowAlong);
    __m128 end = one;
    if (s.buttStart)
        end = _mm_min_ps(end, _mm_add_ps(along, half));
    if (s.buttEnd)
        end = _mm_min_ps(end, _mm_add_ps(_mm_sub_ps(length, along), half));
    const __m128 before = _mm_cmplt_ps(along, zero), after = _mm_cmpgt_ps(along, length);
    __m128 round = zero;
    if (!s.buttStart)
        round = _mm_or_ps(round, before);
    if (!s.buttEnd)
        round = _mm_or_ps(round, after);
    // The masks choose lane by lane, as the scalar conditionals do: the first operand where before
    // is set, the second elsewhere.
    const __m128 ex = _mm_or_ps(_mm_and_ps(before, dx), _mm_andnot_ps(before, _mm_sub_ps(dx, _mm_set1_ps(s.fdx))));
    const __m128 ey = _mm_or_ps(_mm_and_ps(before, dy), _mm_andnot_ps(before, _mm_sub_ps(dy, _mm_set1_ps(s.fdy))));
    const __m128 fromEnd = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)));
    // Clearing the sign bit gives the absolute value.
    const __m128 strip = _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(_mm_mul_ps(dx, _mm_set1_ps(s.fuy)), rowAcross));
    const __m128 distance = _mm_or_ps(_mm_and_ps(round, fromEnd), _mm_andnot_ps(round, strip));
    const __m128 share = _mm_min_ps(_mm_max_ps(_mm_sub_ps(reach, distance), zero), one);
    const __m128 cut = _mm_min_ps(_mm_max_ps(end, zero), one);
    // Adding a half and truncating rounds as the scalar form does, so both give the same cover.
    const __m128i k = _mm_and_si128(
        inside, _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(share, cut), _mm_set1_ps(256.0f)), half)));
    // The larger of it and what the mask holds, four 16-bit words (both at most 256).
    const __m128i held = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m));
    const __m128i packed = _mm_packs_epi32(k, k);
    // All four words are written back. Lanes outside the run have k 0, so what they hold, possibly
    // the first words of the next row, stays as it was.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(m), _mm_max_epi16(held, packed));
}
#endif

// Narrows [lo, hi] to the x where a + b x lies strictly between l and h, with a pixel's
// room for rounding (`inverse` is 1 / b); b near 0 leaves it or empties it.
inline void KeepWhereBetween(double a, double b, double inverse, double l, double h, double& lo, double& hi)
{
    // The value hardly changes along the row, so either the whole range passes or none does; hi
    // below lo is how the caller recognises an empty range.
    if (std::fabs(b) < 1e-12) {
        if (!(a > l - 1e-3 && a < h + 1e-3))
            hi = lo - 1;
        return;
    }
    double x0 = (l - a) * inverse, x1 = (h - a) * inverse;
    if (x0 > x1)
        std::swap(x0, x1);
    // The extra pixel on each side costs only time, since SegmentCover gives 0 to pixels beyond
    // reach.
    lo = std::max(lo, x0 - 1), hi = std::min(hi, x1 + 1);
}

bool Usable(PointD p)
{
    // A NaN coordinate fails these comparisons too, so it counts as unusable.
    return std::fabs(p.x) <= CoverageStroke::kMaxCoordinate && std::fabs(p.y) <= CoverageStroke::kMaxCoordinate;
}

} // namespace

// Scopes nest: each puts back the value it found, so ending an inner one leaves the outer one
// active. They must end in reverse order on the thread that began them.
CoverageStrokeScope::CoverageStrokeScope() : was_(t_coverageStrokes) { t_coverageStrokes = true; }
CoverageStrokeScope::~CoverageStrokeScope() { t_coverageStrokes = was_; }
bool CoverageStrokeScope::Active() { return t_coverageStrokes; }

void CoverageStroke::AddSubpath(bool closed, bool butt)
{
    if (closed && points_.size() > 1 && !(points_.front() == points_.back()))
        points_.push_back(points_.front());
    // Butt ends belong only to the two ends of an open subpath. Every other segment end stays
    // round, which is what forms the joins.
    const bool ends = !closed && butt;
    bool first = true, lastKept = false;
    for (size_t i = 1; i < points_.size(); ++i) {
        const PointD a = points_[i - 1], b = points_[i];
        const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 0))
            continue; // a point: its neighbours' round ends cover it
        // Pieces short enough for a pixel's offset from their start to keep its fraction in float.
        const int pieces = length <= kMaxPieceLength ? 1 : int(std::ceil(length / kMaxPieceLength));
        // A length of 2.5 times the limit gives 3 pieces, cut at 1/3 and 2/3. Neighbours compute
        // their shared point from the same fraction and the last piece keeps b itself, so no gap
        // opens between them.
        for (int k = 0; k < pieces; ++k) {
            PointD p = a, q = b;
            if (pieces > 1) {
                const double t0 = double(k) / pieces, t1 = double(k + 1) / pieces;
                p = {a.x + dx * t0, a.y + dy * t0};
                if (k + 1 < pieces)
                    q = {a.x + dx * t1, a.y + dy * t1};
            }
            // Used up even when the piece is culled, so that a later piece does not get the butt
            // start. In the same way lastKept stops the butt end from going to an earlier piece
            // when the real last one was culled.
            const bool start = first;
            first = false;
            // Nothing of a piece out of reach of the clip can show.
            lastKept = !(std::max(p.x, q.x) < cull_[0] || std::min(p.x, q.x) > cull_[2] ||
                         std::max(p.y, q.y) < cull_[1] || std::min(p.y, q.y) > cull_[3]);
            if (!lastKept)
                continue;
            Segment& s = segments_.emplace_back();
            s.ax = p.x, s.ay = p.y, s.bx = q.x, s.by = q.y;
            if (pieces == 1) {
                s.dx = dx, s.dy = dy, s.length = length;
            } else {
                s.dx = s.bx - s.ax, s.dy = s.by - s.ay;
                s.length = std::sqrt(s.dx * s.dx + s.dy * s.dy);
            }
            s.ux = s.dx / s.length, s.uy = s.dy / s.length;
            s.fux = float(s.ux), s.fuy = float(s.uy), s.flength = float(s.length), s.fdx = float(s.dx), s.fdy = float(s.dy);
            s.buttStart = ends && start;
        }
    }
    if (ends && lastKept)
        segments_.back().buttEnd = true;
    points_.clear();
}

bool CoverageStroke::Start(const BezierPath& path, const AffineMatrix& toDevice, double width, int32_t x0, int32_t y0,
                           int32_t x1, int32_t y1)
{
    segments_.clear();
    points_.clear();
    meanLength_ = 0;
    // Written so that a NaN width is refused as well. False means that nothing is prepared and the
    // caller must not go on to Paint.
    if (!(width >= kMinWidth && width <= kMaxWidth) || path.GetLineCap() == LineCap::Square)
        return false;
    const bool butt = path.GetLineCap() == LineCap::Butt;
    // Half the width plus half a pixel for the soft edge: with width 3, cover is full up to 1 from
    // the line and fades to nothing at 2.
    reach_ = width / 2 + 0.5;
    const double margin = reach_ + 1;
    cull_[0] = x0 - margin, cull_[1] = y0 - margin, cull_[2] = x1 + margin, cull_[3] = y1 + margin;
    PointD current, start;
    for (const PathElement& e : path.Elements()) {
        switch (e.kind) {
        case PathElementKind::MoveTo:
            AddSubpath(false, butt);
            current = start = toDevice.Apply(e.points[0]);
            points_.push_back(current);
            break;
        case PathElementKind::LineTo:
            // After a ClosePath the point list is empty, and the next line or curve goes on from
            // the closed subpath's start.
            if (points_.empty())
                points_.push_back(current);
            current = toDevice.Apply(e.points[0]);
            points_.push_back(current);
            break;
        case PathElementKind::CurveTo: {
            if (points_.empty())
                points_.push_back(current);
            const PointD p0 = current, p1 = toDevice.Apply(e.points[0]), p2 = toDevice.Apply(e.points[1]),
                         p3 = toDevice.Apply(e.points[2]);
            if (!Usable(p1) || !Usable(p2) || !Usable(p3))
                return false;
            // Within its control points: out of reach of the clip, its chord stands for it.
            if (std::max({p0.x, p1.x, p2.x, p3.x}) < cull_[0] || std::min({p0.x, p1.x, p2.x, p3.x}) > cull_[2] ||
                std::max({p0.y, p1.y, p2.y, p3.y}) < cull_[1] || std::min({p0.y, p1.y, p2.y, p3.y}) > cull_[3]) {
                points_.push_back(p3);
                current = p3;
                break;
            }
            // Cut into n pieces of equal parameter: each within 3/4 of the control
            // polygon's largest second difference / n^2 of the curve.
            const double ddx0 = p0.x - 2 * p1.x + p2.x, ddy0 = p0.y - 2 * p1.y + p2.y;
            const double ddx1 = p1.x - 2 * p2.x + p3.x, ddy1 = p1.y - 2 * p2.y + p3.y;
            const double dd = std::sqrt(std::max(ddx0 * ddx0 + ddy0 * ddy0, ddx1 * ddx1 + ddy1 * ddy1));
            // Solves 0.75 dd / n^2 <= kFlatness for n, so a curve bending four times as much gets
            // twice the pieces. At the upper limit the tolerance may be exceeded.
            const int n = int(std::clamp(std::ceil(std::sqrt(0.75 * dd / kFlatness)), 1.0, double(kMaxCurvePieces)));
            for (int i = 1; i < n; ++i) {
                const double t = double(i) / n, u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                points_.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
            }
            points_.push_back(p3);
            current = p3;
            break;
        }
        case PathElementKind::ClosePath:
            AddSubpath(true, butt);
            current = start;
            break;
        }
        if (!Usable(current))
            return false;
    }
    AddSubpath(false, butt);
    // Nothing can show, which is still success: the empty region makes Paint return at once.
    if (segments_.empty()) {
        rx0_ = rx1_ = ry0_ = ry1_ = 0;
        return true;
    }
    double total = 0;
    for (const Segment& s : segments_)
        total += s.length;
    meanLength_ = total / double(segments_.size());
    double bx0 = INFINITY, by0 = INFINITY, bx1 = -INFINITY, by1 = -INFINITY;
    for (const Segment& s : segments_) {
        bx0 = std::min({bx0, s.ax, s.bx}), bx1 = std::max({bx1, s.ax, s.bx});
        by0 = std::min({by0, s.ay, s.by}), by1 = std::max({by1, s.ay, s.by});
    }
    // Pixels whose centres lie within reach of the box.
    rx0_ = int32_t(std::clamp(std::ceil(bx0 - reach_ - 0.5), double(x0), double(x1)));
    rx1_ = int32_t(std::clamp(std::floor(bx1 + reach_ - 0.5) + 1, double(x0), double(x1)));
    ry0_ = int32_t(std::clamp(std::ceil(by0 - reach_ - 0.5), double(y0), double(y1)));
    ry1_ = int32_t(std::clamp(std::floor(by1 + reach_ - 0.5) + 1, double(y0), double(y1)));
    if (rx1_ <= rx0_ || ry1_ <= ry0_) {
        rx0_ = rx1_ = ry0_ = ry1_ = 0;
        return true;
    }
    const size_t w = size_t(rx1_ - rx0_), h = size_t(ry1_ - ry0_);
    if (w * h > kMaxMaskPixels) {
        segments_.clear();
        return false;
    }
    // Grown, never shrunk: what it holds is all zero.
    if (mask_.size() < w * h + 4)
        mask_.resize(w * h + 4, 0);
    // One bit stands for a run of 1 << kChunkShift pixels, and each row starts on a fresh word: 65
    // bits take 2 words.
    chunkWords_ = (((w + 15) >> kChunkShift) + 63) / 64;
    if (chunks_.size() < chunkWords_ * h)
        chunks_.resize(chunkWords_ * h, 0);
    return true;
}

void CoverageStroke::Cover(const Segment& s)
{
    const double r = reach_;
    const int32_t w = rx1_ - rx0_;
    const int32_t row0 = int32_t(std::clamp(std::ceil(std::min(s.ay, s.by) - r - 0.5), double(ry0_), double(ry1_)));
    const int32_t row1 = int32_t(std::clamp(std::floor(std::max(s.ay, s.by) + r - 0.5) + 1, double(ry0_), double(ry1_)));
    const double xa = std::min(s.ax, s.bx), xb = std::max(s.ax, s.bx);
    // The 0 for a horizontal segment is not used, as KeepWhereBetween leaves before reading the
    // inverse.
    const double perUy = s.uy != 0 ? 1 / s.uy : 0;
    for (int32_t py = row0; py < row1; ++py) {
        const double qy = py + 0.5, rowDy = qy - s.ay;
        const double rowAcross = rowDy * s.ux;
        // Within reach of the segment's columns, and in the band of the stroke's width.
        double lo = xa - r, hi = xb + r;
        // The distance across the line, x uy - ax uy - rowAcross, must lie within r. Round ends
        // satisfy this too, since a pixel is never farther from the line than from its end. At 45
        // degrees with r 2 this leaves about 5.7 pixels of the row, plus one on each side.
        KeepWhereBetween(-rowAcross - s.ax * s.uy, s.uy, perUy, -r, r, lo, hi);
        if (!(hi >= lo))
            continue;
        const int32_t c0 = int32_t(std::clamp(std::ceil(lo - 0.5), double(rx0_), double(rx1_)));
        const int32_t c1 = int32_t(std::clamp(std::floor(hi - 0.5) + 1, double(rx0_), double(rx1_)));
        if (c1 <= c0)
            continue;
        // Shifted back by rx0_ so that m is indexed by device x.
        uint16_t* m = mask_.data() + size_t(py - ry0_) * size_t(w) - rx0_;
        const float fy = float(rowDy), fAlong = fy * s.fuy, fAcross = fy * s.fux;
        int32_t px = c0;
#if QOR_COVERAGE_STROKE_SSE2
        const __m128 reach = _mm_set1_ps(float(r)), vy = _mm_set1_ps(fy), vAlong = _mm_set1_ps(fAlong),
                     vAcross = _mm_set1_ps(fAcross);
        const __m128d ax = _mm_set1_pd(s.ax);
        // Four at a time; lanes past the row's end add nothing (the mask has room past its end).
        for (; px < c1; px += 4) {
            // Subtracted in double and only then narrowed, because a large device coordinate in
            // float would lose its fraction of a pixel.
            const __m128 dx4 = _mm_movelh_ps(_mm_cvtpd_ps(_mm_sub_pd(_mm_set_pd(px + 1.5, px + 0.5), ax)),
                                             _mm_cvtpd_ps(_mm_sub_pd(_mm_set_pd(px + 3.5, px + 2.5), ax)));
            const __m128i inside = _mm_cmplt_epi32(_mm_add_epi32(_mm_set1_epi32(px), _mm_set_epi32(3, 2, 1, 0)), _mm_set1_epi32(c1));
            SegmentCoverFour(s, reach, dx4, vy, vAlong, vAcross, inside, m + px);
        }
#endif
        // Does the whole row without SSE2; after the vector loop px is already at or past c1 and
        // nothing is left.
        for (; px < c1; ++px) {
            const uint16_t k = SegmentCover(s, float(r), float(px + 0.5 - s.ax), fy, fAlong, fAcross);
            if (k > m[px])
                m[px] = k;
        }
        uint64_t* bits = chunks_.data() + size_t(py - ry0_) * chunkWords_;
        for (int32_t c = (c0 - rx0_) >> kChunkShift, last = (c1 - 1 - rx0_) >> kChunkShift; c <= last; ++c)
            bits[c >> 6] |= uint64_t(1) << (c & 63);
    }
}

void CoverageStroke::BlendChunks(const LineRaster& raster)
{
    const int32_t w = rx1_ - rx0_;
    for (int32_t py = ry0_; py < ry1_; ++py) {
        uint64_t* bits = chunks_.data() + size_t(py - ry0_) * chunkWords_;
        uint16_t* m = mask_.data() + size_t(py - ry0_) * size_t(w);
        // No bounds are checked here, so the clip given to Start must lie within the raster.
        uint32_t* row = raster.pixels + size_t(py) * size_t(raster.stride) + rx0_;
        for (size_t word = 0; word < chunkWords_; ++word) {
            // Visits the set bits from left to right, since b & (b - 1) drops the lowest one: 1100
            // becomes 1000.
            for (uint64_t b = bits[word]; b != 0; b &= b - 1) {
                const int32_t x = int32_t((word * 64 + size_t(__builtin_ctzll(b))) << kChunkShift);
                const int n = std::min(1 << kChunkShift, w - x);
                raster.BlendSpan(row + x, m + x, n);
                // Start relies on an all-zero mask and may lay it out with another row width, so
                // cover left here would show up in a later stroke.
                std::fill(m + x, m + x + n, uint16_t(0));
            }
            bits[word] = 0;
        }
    }
    segments_.clear();
}

void CoverageStroke::Paint(const LineRaster& raster)
{
    if (rx1_ <= rx0_ || ry1_ <= ry0_)
        return;
    // All segments are covered before anything is blended, so a pixel under several of them is
    // blended once.
    for (const Segment& s : segments_)
        Cover(s);
    BlendChunks(raster);
}

void CoverageStroke::PaintPlain(const LineRaster& raster)
{
    if (rx1_ <= rx0_ || ry1_ <= ry0_)
        return;
    // Computes each pixel's cover on its own with the scalar form, without row narrowing or vector
    // code, and marks every chunk of the row, so its result can be compared with Paint's.
    const int32_t w = rx1_ - rx0_;
    for (int32_t py = ry0_; py < ry1_; ++py) {
        uint16_t* m = mask_.data() + size_t(py - ry0_) * size_t(w);
        for (int32_t px = rx0_; px < rx1_; ++px) {
            uint16_t k = 0;
            for (const Segment& s : segments_) {
                const float fy = float(py + 0.5 - s.ay);
                k = std::max(k, SegmentCover(s, float(reach_), float(px + 0.5 - s.ax), fy, fy * s.fuy, fy * s.fux));
            }
            m[px - rx0_] = k;
        }
        uint64_t* bits = chunks_.data() + size_t(py - ry0_) * chunkWords_;
        for (int32_t c = 0; c <= (w - 1) >> kChunkShift; ++c)
            bits[c >> 6] |= uint64_t(1) << (c & 63);
    }
    BlendChunks(raster);
}

} // namespace QorPlatform::Graphics
