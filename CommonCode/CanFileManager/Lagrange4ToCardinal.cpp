#include "CanFileManager/Lagrange4ToCardinal.h"

#include "CanFileManager/StitchManager.h"
#include "Maths/CurveToPixels.h"
#include "Maths/InterpolatedCurve.h"

#include <algorithm>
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

} // namespace

namespace Private {

std::pair<double, double> CalculateError(const PointI* pixels, int32_t count, const std::vector<PointI>& controls)
{
    std::vector<PointI> q;
    QorSoftware::Maths::CardinalCurveToPixelLine(q, controls.data(), int(controls.size()), false);
    if (count <= 0 || q.empty())
        return {0.0, 0.0};
    // The largest step between neighbouring pixels bounds how fast the deviation can
    // fall along the line, so stretches that cannot beat the best are skipped; the
    // result is that of a full scan.
    int64_t step = 1;
    for (size_t i = 1; i < q.size(); ++i)
        step = std::max<int64_t>(
            step, std::max(std::llabs(int64_t(q[i].x) - q[i - 1].x), std::llabs(int64_t(q[i].y) - q[i - 1].y)));
    const int64_t fall = 3 * step;
    size_t s = 0;
    double sum = 0;
    int64_t worst = 0;
    for (int32_t k = 0; k < count; ++k) {
        const PointI& p = pixels[k];
        int64_t best = INT64_MAX;
        bool hit = false;
        auto scan = [&](size_t from, size_t to) {
            for (size_t i = from; i < to;) {
                const int64_t d = Deviation(p, q[i]);
                if (d == 0) {
                    best = 0;
                    s = i;
                    hit = true;
                    return;
                }
                best = std::min(best, d);
                i += size_t((d - best) / fall) + 1;
            }
        };
        scan(s, q.size());
        if (!hit && s != 0)
            scan(0, s);
        sum += double(best);
        worst = std::max(worst, best);
    }
    return {sum * 0.5 / count, double(worst) * 0.5};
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
            const auto [meanA, maxA] = Private::CalculateError(pixA.data(), nA, CA);
            const auto [meanB, maxB] = Private::CalculateError(pixB.data(), nB, CB);
            const double score = std::max(0.3 * meanA + 0.7 * maxA, 0.3 * meanB + 0.7 * maxB);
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
