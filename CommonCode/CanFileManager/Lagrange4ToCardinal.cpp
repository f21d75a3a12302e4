#include "CanFileManager/Lagrange4ToCardinal.h"

#include "CanFileManager/StitchManager.h"
#include "Maths/CurveToPixels.h"
#include "Maths/InterpolatedCurve.h"
#include "Fundamentals/Optional.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <cstdint>
#include <cstdlib>

namespace ShapeListObjects {

namespace {

constexpr int32_t kUnfilled = -1024;
constexpr int32_t kMinGap = 8;

int64_t Deviation(const PointI& a, const PointI& b)
{
    const int64_t dx = std::llabs(int64_t(a.x) - b.x), dy = std::llabs(int64_t(a.y) - b.y);
    return dx + dy + std::max(dx, dy);
}

// The old curve's pixels, ending at its fourth point, without consecutive repeats.
std::vector<PointI> Sample(QorSoftware::Maths::IInterpolatedCurve& curve, const PointI side[4])
{
    const int32_t room = curve.GetPointCount(side, 4);
    if (room <= 0)
        return {};
    std::vector<PointI> buffer(size_t(room) + 1);
    const int32_t n = std::clamp(curve.GetPoints(side, 4, buffer.data()), 0, room);
    std::vector<PointI> pixels(buffer.begin(), buffer.begin() + n);
    if (pixels.empty() || !(pixels.back() == side[3]))
        pixels.push_back(side[3]);
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    return pixels;
}

bool FarFromAll(int32_t v, const std::vector<int32_t>& entries)
{
    for (int32_t e : entries)
        if (std::abs(int64_t(v) - e) < kMinGap)
            return false;
    return true;
}

// The new curve's pixels in runs of 8 and 128 with their bounding boxes. A pixel's
// deviation is the smallest over the whole curve: a scan from the last exact hit that
// wraps around when it finds none gives the same, so runs whose box is no nearer than
// the best found so far are passed over.
class PixelRuns {
public:
    // Kept between curves so that their buffers are reused; q must outlive the queries.
    void Reset(const std::vector<PointI>& q)
    {
        m_q = &q;
        m_small.assign((q.size() + kSmall - 1) / kSmall, Box{});
        for (size_t i = 0; i < q.size(); ++i)
            m_small[i / kSmall].Add(q[i]);
        m_large.assign((m_small.size() + kRatio - 1) / kRatio, Box{});
        for (size_t i = 0; i < m_small.size(); ++i)
            m_large[i / kRatio].Add(m_small[i]);
    }

    // The deviation, or `cap` when it is at least that. `hint` is the index of the
    // pixel nearest to the previous query; it becomes that of this one.
    int64_t Nearest(const PointI& p, int64_t cap, size_t& hint) const
    {
        int64_t best = cap;
        // The neighbourhood of the last nearest pixel gives a bound to start from.
        const std::vector<PointI>& q = *m_q;
        for (size_t i = hint >= 2 ? hint - 2 : 0, to = std::min(q.size(), hint + 3); i < to; ++i)
            Try(p, i, best, hint);
        for (size_t l = 0; l < m_large.size() && best > 0; ++l) {
            if (m_large[l].Bound(p) >= best)
                continue;
            for (size_t m = l * kRatio, me = std::min(m_small.size(), m + kRatio); m < me && best > 0; ++m) {
                if (m_small[m].Bound(p) >= best)
                    continue;
                for (size_t i = m * kSmall, ie = std::min(q.size(), i + kSmall); i < ie; ++i)
                    Try(p, i, best, hint);
            }
        }
        return best;
    }

private:
    static constexpr size_t kSmall = 8;
    static constexpr size_t kRatio = 16;

    struct Box {
        int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
        void Add(const PointI& p)
        {
            x0 = std::min<int64_t>(x0, p.x);
            y0 = std::min<int64_t>(y0, p.y);
            x1 = std::max<int64_t>(x1, p.x);
            y1 = std::max<int64_t>(y1, p.y);
        }
        void Add(const Box& b)
        {
            x0 = std::min(x0, b.x0);
            y0 = std::min(y0, b.y0);
            x1 = std::max(x1, b.x1);
            y1 = std::max(y1, b.y1);
        }
        // No pixel of the box deviates less from p.
        int64_t Bound(const PointI& p) const
        {
            const int64_t dx = std::max<int64_t>({0, x0 - p.x, p.x - x1});
            const int64_t dy = std::max<int64_t>({0, y0 - p.y, p.y - y1});
            return dx + dy + std::max(dx, dy);
        }
    };

    void Try(const PointI& p, size_t i, int64_t& best, size_t& hint) const
    {
        const int64_t d = Deviation(p, (*m_q)[i]);
        if (d < best) {
            best = d;
            hint = i;
        }
    }

    const std::vector<PointI>* m_q = nullptr;
    std::vector<Box> m_small;
    std::vector<Box> m_large;
};

// CalculateError, or nothing as soon as the part of the score that the pixels seen so
// far give (0.3 * mean + 0.7 * maximum; deviations only add up) shows that the attempt
// cannot be taken against the best score.
struct Scratch {
    std::vector<PointI> q;
    PixelRuns runs;
};

QorSoftware::optional<std::pair<double, double>> CalculateErrorBelow(const PointI* pixels, int32_t count,
                                                                     const std::vector<PointI>& controls,
                                                                     double bestScore, Scratch& scratch)
{
    std::vector<PointI>& q = scratch.q;
    q.clear();
    QorSoftware::Maths::CardinalCurveToPixelLine(q, controls.data(), int(controls.size()), false);
    if (count <= 0 || q.empty())
        return std::pair{0.0, 0.0};
    PixelRuns& runs = scratch.runs;
    runs.Reset(q);
    // A deviation this large alone puts the score out of reach: 1.1 * 0.35 * cap > best.
    const double capD = bestScore / 0.385 + 2;
    const int64_t cap = capD < 9e18 ? int64_t(capD) : INT64_MAX;
    // Every 16th pixel first, so that a poor fit shows early; the sum of whole
    // numbers and the maximum do not depend on the order.
    constexpr int32_t kStride = 16;
    double sum = 0;
    int64_t worst = 0;
    size_t hint = 0;
    auto take = [&](int32_t k) {
        const int64_t d = runs.Nearest(pixels[k], cap, hint);
        if (d >= cap)
            return false;
        sum += double(d);
        worst = std::max(worst, d);
        return bestScore > 1.1 * (0.3 * (sum * 0.5 / count) + 0.7 * (double(worst) * 0.5));
    };
    for (int32_t k = 0; k < count; k += kStride)
        if (!take(k))
            return {};
    for (int32_t k = 0; k < count; ++k)
        if (k % kStride != 0 && !take(k))
            return {};
    return std::pair{sum * 0.5 / count, double(worst) * 0.5};
}

} // namespace

namespace Private {

std::pair<double, double> CalculateError(const PointI* pixels, int32_t count, const std::vector<PointI>& controls)
{
    // Deviations are below 2^62, so nothing reaches a best score of infinity.
    Scratch scratch;
    return *CalculateErrorBelow(pixels, count, controls, std::numeric_limits<double>::infinity(), scratch);
}

} // namespace Private

void Lagrange4ToCardinal(const PointI sideA[4], const PointI sideB[4], std::vector<PointI>& outA,
                         std::vector<PointI>& outB)
{
    outA.assign(sideA, sideA + 4);
    outB.assign(sideB, sideB + 4);
    auto curve = QorSoftware::Maths::MakeInterpolatedCurve(20);
    const std::vector<PointI> pixA = Sample(*curve, sideA);
    const std::vector<PointI> pixB = Sample(*curve, sideB);
    if (pixA.empty() || pixB.empty())
        return;
    const int32_t nA = int32_t(pixA.size()), nB = int32_t(pixB.size());
    double bestScore = 1e300;
    uint32_t r = 0;
    Scratch scratch;
    using CStitchManager = ShapeListObjects::CStitchManager;
    for (int32_t N = 4; N <= 6; ++N) {
        for (int attempt = 0; attempt < 64; ++attempt) {
            std::vector<int32_t> IA(size_t(N), kUnfilled), IB(size_t(N), kUnfilled);
            IA.front() = 0;
            IA.back() = nA - 1;
            IB.front() = 0;
            IB.back() = nB - 1;
            for (int32_t j = 1; j <= N - 2; ++j) {
                if (attempt == 0) {
                    const int32_t a = CStitchManager::MulDiv(j, nA - 2, N - 1) + 1;
                    const int32_t b = CStitchManager::MulDiv(j, nB - 2, N - 1) + 1;
                    if (std::find(IA.begin(), IA.end(), a) == IA.end() && std::find(IB.begin(), IB.end(), b) == IB.end()) {
                        IA[size_t(j)] = a;
                        IB[size_t(j)] = b;
                    }
                    continue;
                }
                for (int draw = 0; draw < 256; ++draw) {
                    r = r * 1664525u + 1013904223u;
                    const int32_t x = int32_t(r >> 3);
                    const int32_t a = CStitchManager::MulDiv(x, nA - 2, 1 << 29) + 1;
                    const int32_t b = CStitchManager::MulDiv(x, nB - 2, 1 << 29) + 1;
                    if (FarFromAll(a, IA) && FarFromAll(b, IB)) {
                        IA[size_t(j)] = a;
                        IB[size_t(j)] = b;
                        break;
                    }
                }
            }
            if (std::count(IA.begin(), IA.end(), kUnfilled) || std::count(IB.begin(), IB.end(), kUnfilled))
                continue;
            std::sort(IA.begin(), IA.end());
            std::sort(IB.begin(), IB.end());
            // A side of one pixel would place control points past its end.
            if (IA.front() < 0 || IB.front() < 0 || IA.back() >= nA || IB.back() >= nB)
                continue;
            std::vector<PointI> CA{sideA[0]}, CB{sideB[0]};
            for (int32_t j = 1; j <= N - 2; ++j) {
                CA.push_back(pixA[size_t(IA[size_t(j)])]);
                CB.push_back(pixB[size_t(IB[size_t(j)])]);
            }
            CA.push_back(sideA[3]);
            CB.push_back(sideB[3]);
            // Each side's error is worked out only as far as the attempt can still be taken.
            const auto errorA = CalculateErrorBelow(pixA.data(), nA, CA, bestScore, scratch);
            if (!errorA)
                continue;
            const auto errorB = CalculateErrorBelow(pixB.data(), nB, CB, bestScore, scratch);
            if (!errorB)
                continue;
            const double score = std::max(0.3 * errorA->first + 0.7 * errorA->second,
                                          0.3 * errorB->first + 0.7 * errorB->second);
            if (!(bestScore > 1.1 * score))
                continue;
            outA = std::move(CA);
            outB = std::move(CB);
            bestScore = score;
            if (score < 0.2)
                return;
        }
    }
}

} // namespace ShapeListObjects
