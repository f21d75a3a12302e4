#include "MotifManager/MotifRun.h"

#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace MotifRun {

namespace {

// Capacity the outputs keep between runs, so fill rows append without reallocating.
constexpr std::size_t kReservedPoints = 5000;
constexpr std::size_t kReservedEnds = 100;
// Room of the temporaries one motif is drawn into.
constexpr std::size_t kReservedDrawn = 1000;
// Rounds without advancing before the placement gives up.
constexpr int kMaxStalls = 100;
// Pixels a motif that would cross its predecessor moves on.
constexpr int kOverlapSkip = 3;
// The running stitch between motifs places a needle every m / 4 pixels, within these.
constexpr int kMinRunStride = 4;
constexpr int kMaxRunStride = 15;
constexpr int kRunStrideDivisor = 4;

int64_t SquaredDistance64(const PointI& a, const PointI& b)
{
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

} // namespace

void AddRun(const PointI* pixels, int first, int last, CArray_MFC<PointI>& points, CArray_MFC<int>& types)
{
    const int m = last - first;
    const int stride = std::clamp(m / kRunStrideDivisor, kMinRunStride, kMaxRunStride);
    for (int k = 0; first + k < last - 1; k += stride) {
        const PointI& p = pixels[first + k];
        if (!points.empty() && points[points.GetUpperBound()] == p)
            types[types.GetUpperBound()] = 1;
        else {
            points.Add(p);
            types.Add(k == 0 ? 1 : 0);
        }
    }
    const PointI& end = pixels[last];
    if (points.empty()) {
        points.Add(end);
        types.Add(0);
    } else if (points[points.GetUpperBound()] == end) {
        types[types.GetUpperBound()] = 1;
    } else {
        points.Add(end);
        types.Add(1);
    }
}

void MotifRunMaker_ProcessGeneral(const PointI* p, int n, const CBaseMotif* motif, double spacing,
                                  CArray_MFC<int>& types, CArray_MFC<PointI>& points, CArray_MFC<int>& ends,
                                  const DPoint* gradients, bool overlapTest)
{
    if (!p || n <= 0 || !motif)
        return;
    const double sq = motif->GetStartEndSquaredLength();
    const double length = motif->GetTruePatternLength();
    const int whole = QorSoftware::Maths::TruncateToInt(spacing);
    if (n > 1 && p[n - 1] == p[0]) {
        // A closed line leaves its closing run to the spacing; a negative spacing never
        // makes the line longer than its pixels.
        n = int(std::clamp<int64_t>(int64_t(n) - whole, 0, n));
    }
    types.RemoveAll();
    points.RemoveAll();
    ends.RemoveAll();
    types.Reserve(kReservedPoints);
    points.Reserve(kReservedPoints);
    ends.Reserve(kReservedEnds);
    if (n == 0)
        return;

    const int lastIndex = n - 1;
    const int64_t reach = int64_t(length + 1.0);
    const double maxSteps = std::sqrt(sq);
    const double frac = spacing - whole;
    double carry = 0.0;
    int64_t prevStart = -1, prevEnd = -1;
    int lastRunEnd = -1;
    int stalls = 0;
    const bool fit = motif->fitToCurve;
    std::vector<PointI> drawn;
    std::vector<int> drawnTypes;
    drawn.reserve(kReservedDrawn);
    drawnTypes.reserve(kReservedDrawn);

    // Every round but a stalled one moves on by a pixel or more, unless a negative
    // spacing leads back: more rounds than that is a placement going round in circles.
    const int64_t maxRounds = 2 * int64_t(n) + kMaxStalls;
    int64_t rounds = 0;
    int cur = 0;
    while (cur < n) {
        if (stalls >= kMaxStalls || ++rounds > maxRounds)
            throw CMotifRunMaker::ProcessGeneralException{};
        int q = cur;
        if (fit) {
            while (q < n && double(q - cur) <= maxSteps)
                ++q;
        } else {
            while (q < n && double(SquaredDistance64(p[cur], p[q])) <= sq)
                ++q;
        }
        const bool lineEndReached = q >= n;
        const int segEnd = std::min(q - 1, lastIndex);
        if (segEnd <= cur) {
            ++stalls;
            break;
        }
        const int lastUsable = int(std::min<int64_t>(int64_t(cur) + reach, lastIndex));
        drawn.clear();
        drawnTypes.clear();
        const bool overshoot = motif->DrawMotifToBuffer(p + cur, p + segEnd, p + lastUsable, drawn, &drawnTypes,
                                                        gradients ? gradients + cur : nullptr);
        if (drawn.empty()) {
            AddRun(p, cur, segEnd, points, types);
            break;
        }
        if (points.empty() && drawn.front() != p[cur]) {
            drawn.insert(drawn.begin(), p[cur]);
            drawnTypes.insert(drawnTypes.begin(), 1);
        }
        if (overlapTest && prevStart != -1) {
            const COptimizedOverlapTest test(drawn.data(), drawn.data() + drawn.size(), points.data() + prevStart,
                                             points.data() + prevEnd);
            if (test.TestForOverlap()) {
                cur += kOverlapSkip;
                continue;
            }
        }
        prevStart = int64_t(points.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            points.Add(drawn[i]);
            types.Add(i < drawnTypes.size() ? drawnTypes[i] : 1);
        }
        if (!lineEndReached && !overshoot)
            ends.Add(int(points.size()));
        prevEnd = int64_t(points.size());

        int64_t next = int64_t(segEnd) + whole;
        if (frac != 0.0) {
            carry += frac;
            if (carry >= 0.5) {
                const int k = int(carry + 0.5);
                next += k;
                carry -= k;
            }
        }
        // A negative spacing may lead back, never before the line's start.
        next = std::max<int64_t>(next, 0);
        const int runEnd = next < n ? int(next) : lastIndex;
        AddRun(p, segEnd, runEnd, points, types);
        lastRunEnd = runEnd;
        stalls = next == cur ? stalls + 1 : 0;
        cur = int(std::min<int64_t>(next, n));
        if (overshoot)
            break;
    }
    if (stalls >= kMaxStalls)
        throw CMotifRunMaker::ProcessGeneralException{};
    if (lastRunEnd >= lastIndex)
        return;
    AddRun(p, lastRunEnd >= 0 ? lastRunEnd : 0, lastIndex, points, types);
}

} // namespace MotifRun
