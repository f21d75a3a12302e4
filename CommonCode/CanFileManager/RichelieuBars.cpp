/*
 * Places bars across a two-sided column and the travel stitches that join them along its sides.
 * The public GetRichelieuBars overloads turn away unusable input and hand over to the installed
 * generator; the built-in one runs MakeRichelieuBars on a copy. There Prepare derives the centre
 * line and stores the side pixels in the object, and CreateRichelieuBars steps along the centre
 * line at an even spacing. Before each inner bar it calls CollectTravelingPixels, which gathers
 * the side pixels passed and has AddStitchPointAlongPixelLine thin them to stitches. Prepare must
 * come first, since the later steps read the side pixels it stored.
 */
#include "CanFileManager/RichelieuBars.h"

#include "Maths/Rounding.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace QorSoftware {

namespace {

using Maths::RoundHalfAwayFromZero;

constexpr int32_t kCorner = 1;
constexpr double kEndTolerance = 0.001; // no inner bar at the very end of the column
constexpr int32_t kMaxTries = 30;

std::atomic<IRichelieuBarsGenerator*> g_richelieuBars{nullptr};

class CDefaultRichelieuBars final : public IRichelieuBarsGenerator {
public:
    void GetRichelieuBars(const CRichelieuBars& g, double gap, std::vector<PointI>& bars, std::vector<PointI>& travel,
                          std::vector<int32_t>& counts) override
    {
        // The copy is needed because the run overwrites the side pixels and counts, while the
        // caller's object is const.
        CRichelieuBars run = g;
        run.MakeRichelieuBars(gap, bars, travel, counts);
    }
    void GetRichelieuBars(const CRichelieuBars& g, int32_t count, std::vector<PointI>& bars,
                          std::vector<PointI>& travel, std::vector<int32_t>& counts) override
    {
        CRichelieuBars run = g;
        run.MakeRichelieuBars(count, bars, travel, counts);
    }
};

int32_t Sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

} // namespace

IRichelieuBarsGenerator* GetRichelieuBarsGenerator()
{
    static CDefaultRichelieuBars own;
    // The atomic protects the pointer alone; whoever installs a generator has to keep it alive for
    // as long as it may be called.
    IRichelieuBarsGenerator* installed = g_richelieuBars.load();
    return installed ? installed : &own;
}
void SetRichelieuBarsGenerator(IRichelieuBarsGenerator* generator) { g_richelieuBars.store(generator); }

void CRichelieuBars::GetRichelieuBars(double gap, std::vector<PointI>& bars, std::vector<PointI>& travel,
                                      std::vector<int32_t>& counts) const
{
    // A gap of 0 or less divides by zero or asks for endless bars.
    if (!(gap > 0) || shapePoints.empty())
        return;
    GetRichelieuBarsGenerator()->GetRichelieuBars(*this, gap, bars, travel, counts);
}

void CRichelieuBars::GetRichelieuBars(int32_t count, std::vector<PointI>& bars, std::vector<PointI>& travel,
                                      std::vector<int32_t>& counts) const
{
    // A count of -1 divides by zero, a lower one spaces the bars backwards.
    if (count < 0 || shapePoints.empty())
        return;
    GetRichelieuBarsGenerator()->GetRichelieuBars(*this, count, bars, travel, counts);
}

bool CRichelieuBars::Prepare(ColumnCentreLine& line, std::vector<double>& lengths, double& total)
{
    if (shapePoints.empty())
        return false;
    MakeCardinalCentreCurve(shapePoints, shapeFlags, line);
    if (line.centre.empty())
        return false;
    // The sides are moved out of line, so from here on they are to be read from the members; the
    // centre and its counts stay in line for the caller. A false return comes before this and
    // leaves the members untouched.
    sideAPixels = std::move(line.sideAPixels);
    sideBPixels = std::move(line.sideBPixels);
    sideACounts = std::move(line.sideACounts);
    sideBCounts = std::move(line.sideBCounts);
    lengths.clear();
    total = CalculateCentreLineLength(line.centre, line.centreCounts, lengths);
    return true;
}

void CRichelieuBars::MakeRichelieuBars(double gap, std::vector<PointI>& bars, std::vector<PointI>& travel,
                                       std::vector<int32_t>& counts)
{
    ColumnCentreLine line;
    std::vector<double> lengths;
    double total = 0;
    if (!(gap > 0) || !Prepare(line, lengths, total))
        return;
    // A tiny gap from a file asks for more bars than the line has points.
    const double parts = std::min(std::trunc(total / gap), double(line.centre.size())) + 1;
    // A length of 100 and a gap of 30 give trunc(3.33) + 1 = 4 parts, so the bars lie 25 apart,
    // closer than asked but even up to both ends.
    CreateRichelieuBars(line.centre, line.centreCounts, lengths, total / parts, bars, travel, counts);
}

void CRichelieuBars::MakeRichelieuBars(int32_t count, std::vector<PointI>& bars, std::vector<PointI>& travel,
                                       std::vector<int32_t>& counts)
{
    ColumnCentreLine line;
    std::vector<double> lengths;
    double total = 0;
    if (count < 0 || !Prepare(line, lengths, total))
        return;
    // The 1 is added as a double, so the largest count cannot overflow.
    const double parts = double(std::min<int64_t>(count, int64_t(line.centre.size()))) + 1;
    CreateRichelieuBars(line.centre, line.centreCounts, lengths, total / parts, bars, travel, counts);
}

void CRichelieuBars::CreateRichelieuBars(const std::vector<PointI>& centre, const std::vector<int32_t>& centreCounts,
                                         const std::vector<double>& lengths, double spacing,
                                         std::vector<PointI>& bars, std::vector<PointI>& travel,
                                         std::vector<int32_t>& counts) const
{
    bars.clear();
    travel.clear();
    counts.clear();
    bars.reserve(50);
    travel.reserve(200);
    counts.reserve(20);
    // The shortest of the four lists sets the number of segments, so that indexing by segment
    // stays inside each of them.
    const size_t segments = std::min({centreCounts.size(), sideACounts.size(), sideBCounts.size(), lengths.size()});
    if (segments == 0 || sideAPixels.empty() || sideBPixels.empty())
        return;
    std::vector<size_t> cOff(segments + 1, 0), aOff(segments + 1, 0), bOff(segments + 1, 0);
    for (size_t i = 0; i < segments; ++i) {
        cOff[i + 1] = cOff[i] + size_t(std::max(centreCounts[i], 0));
        aOff[i + 1] = aOff[i] + size_t(std::max(sideACounts[i], 0));
        bOff[i + 1] = bOff[i] + size_t(std::max(sideBCounts[i], 0));
    }
    // onA names the side the needle stands on. Each bar carries it across, so the flag has to flip
    // after a bar or the next travel would follow the wrong side.
    bool onA = startOnSideA;
    auto bar = [&](PointI a, PointI b) {
        bars.push_back(onA ? a : b);
        bars.push_back(onA ? b : a);
    };
    if (includeFirstLastBar) {
        bar(sideAPixels.front(), sideBPixels.front());
        onA = !onA;
    }
    // h and g are the segment and pixel index where the next travel begins, and r is the
    // centre-line distance still to go to the next bar. Positions along the column are counted in
    // segments: 1.375 is three eighths into segment 1.
    int32_t h = 0, g = 0;
    double r = spacing;
    const double end = double(segments) - kEndTolerance;
    auto addTravel = [&](bool side, int32_t toSegment, int32_t toIndex) {
        const size_t before = travel.size();
        CollectTravelingPixels(side, h, g, toSegment, toIndex, travel);
        // A travel without points still gets its entry of 0, so counts always holds one more entry
        // than there are inner bars.
        counts.push_back(int32_t(travel.size() - before));
    };
    for (size_t i = 0; i < segments; ++i) {
        const double u = lengths[i];
        const int64_t pc = centreCounts[i], ac = sideACounts[i], bc = sideBCounts[i];
        // A segment without length or pixels holds no bar.
        if (!(u > 0) || pc <= 0 || ac <= 0 || bc <= 0)
            continue;
        const PointI* C = centre.data() + cOff[i];
        const PointI* A = sideAPixels.data() + aOff[i];
        const PointI* B = sideBPixels.data() + bOff[i];
        double o = double(i);
        double w = u;
        // A bar that would fall on the segment's very end belongs to the next segment's
        // start: placed here it would take this segment's start and come twice.
        if (w <= r || o + r / u >= end) {
            // The unused distance carries over. With spacing 25 and segments of length 60 and 40,
            // bars fall at 25 and 50 in the first, 10 are left, and the next bar comes 15 into the
            // second, at 75.
            r -= w;
            continue;
        }
        o += r / u;
        for (;;) {
            const int32_t x = int32_t(i);
            const double f = std::clamp(o - x, 0.0, 1.0);
            const PointI c = C[RoundHalfAwayFromZero(f * double(pc - 1))];
            const double sx = double(B[0].x) - A[0].x, sy = double(B[0].y) - A[0].y;
            const double ex = double(B[bc - 1].x) - A[ac - 1].x, ey = double(B[bc - 1].y) - A[ac - 1].y;
            // The bar's direction blends the side-to-side vectors at the segment's two ends: (0,
            // 20) and (10, 20) give (5, 20) halfway along.
            const int64_t G = RoundHalfAwayFromZero(sx + f * (ex - sx)), H = RoundHalfAwayFromZero(sy + f * (ey - sy));
            int64_t I = -1, J = -1;
            if (G != 0 || H != 0) {
                // The sign of the cross product tells on which side of the bar's line through c a
                // pixel lies; where it first changes along a column side, the bar meets that side.
                auto side = [&](PointI p) { return Sign(G * (int64_t(p.y) - c.y) - H * (int64_t(p.x) - c.x)); };
                auto crossing = [&](const PointI* s, int64_t n) -> int64_t {
                    const int32_t first = side(s[0]);
                    for (int64_t j = 1; j < n; ++j)
                        if (side(s[j]) != first)
                            return j;
                    return -1;
                };
                I = crossing(A, ac);
                J = crossing(B, bc);
            }
            // If the line misses either side, or the direction is zero, both ends are taken at the
            // same fraction instead: halfway along 41 pixels is index 20.
            if (I < 0 || J < 0) {
                I = RoundHalfAwayFromZero(f * double(ac - 1));
                J = RoundHalfAwayFromZero(f * double(bc - 1));
            }
            if (onA) {
                addTravel(true, x, int32_t(I));
                bars.push_back(A[I]);
                bars.push_back(B[J]);
                // The bar ends on the opposite side, so the next travel starts from that side's
                // index.
                g = int32_t(J);
            } else {
                addTravel(false, x, int32_t(J));
                bars.push_back(B[J]);
                bars.push_back(A[I]);
                g = int32_t(I);
            }
            h = int32_t(i);
            onA = !onA;
            w = (x + 1 - o) * u;
            if (w > spacing && o + spacing / u < end) {
                o += spacing / u;
                continue;
            }
            // The part of the spacing that this segment could not supply is left for the next one.
            r = std::max(spacing - w, 0.0);
            break;
        }
    }
    // A target segment beyond the last makes this travel run to the side's final pixel, where the
    // closing bar starts.
    addTravel(onA, int32_t(segments), 0);
    if (includeFirstLastBar)
        bar(sideAPixels.back(), sideBPixels.back());
}

bool CRichelieuBars::CollectTravelingPixels(bool onA, int32_t fromSegment, int32_t fromIndex, int32_t toSegment,
                                            int32_t toIndex, std::vector<PointI>& out) const
{
    if (fromSegment > toSegment)
        return false;
    const std::vector<PointI>& pixels = onA ? sideAPixels : sideBPixels;
    const std::vector<int32_t>& counts = onA ? sideACounts : sideBCounts;
    std::vector<PointI> t;
    t.reserve(50);
    std::vector<int32_t> corners;
    const int32_t segments = int32_t(counts.size());
    auto take = [&](const PointI* s, int64_t cnt, int64_t from, int64_t to) {
        from = std::max<int64_t>(from, 0);
        to = std::min<int64_t>(to, cnt - 1);
        for (int64_t j = from; j <= to; ++j)
            t.push_back(s[j]);
    };
    if (segments >= 1 && toSegment >= 0) {
        size_t off = 0;
        for (int32_t i = 0;; ++i) {
            // Capping by the pixels left keeps counts that add up to too much from reading past
            // the end.
            const int64_t cnt = std::min<int64_t>(std::max(counts[size_t(i)], 0), int64_t(pixels.size() - off));
            const PointI* s = pixels.data() + off;
            if (i < fromSegment) {
            } else if (i == fromSegment && fromSegment == toSegment) {
                if (toIndex < fromIndex)
                    return false;
                take(s, cnt, fromIndex, toIndex);
            } else if (i == fromSegment) {
                take(s, cnt, fromIndex, cnt - 1);
            } else {
                // Side points alternate in the flags, so segment 2 starts at flag 4 on side A and
                // flag 5 on side B. The last pixel taken so far stands for that corner.
                const size_t flag = size_t(2 * int64_t(i) + (onA ? 0 : 1));
                if (flag < shapeFlags.size() && shapeFlags[flag] == kCorner && !t.empty())
                    corners.push_back(int32_t(t.size()) - 1);
                const int64_t m = i == toSegment ? toIndex : cnt;
                take(s, cnt, 1, m - 1);
            }
            off += size_t(cnt);
            if (i + 1 >= segments || i >= toSegment)
                break;
        }
    }
    // The first pixel is left out because the needle already stands there.
    AddStitchPointAlongPixelLine(t, corners, out, travelStitchLength, false);
    return true;
}

void CRichelieuBars::AddStitchPointAlongPixelLine(const std::vector<PointI>& t, const std::vector<int32_t>& corners,
                                                  std::vector<PointI>& out, int32_t length, bool addFirst)
{
    const int64_t n = int64_t(t.size());
    if (n < 2)
        return;
    if (addFirst)
        out.push_back(t[0]);
    // A length below one would never move on.
    const int64_t L = std::max(length, 1);
    const int64_t nc = int64_t(corners.size());
    if (!(nc <= 1 && L >= n)) {
        int64_t c = 0, tries = 0, a = 0, h = 0, k = L;
        for (;;) {
            if (c < nc && k >= corners[size_t(c)]) {
                h = corners[size_t(c++)];
                out.push_back(t[size_t(h)]);
            } else if (k < n) {
                const int64_t d = RoundHalfAwayFromZero(
                    std::hypot(double(t[size_t(k)].x) - t[size_t(h)].x, double(t[size_t(k)].y) - t[size_t(h)].y));
                // The straight distance must round to L, and the index offset a moves by one until
                // it does. On a diagonal with L 20, index 20 is 28 away, and after six misses
                // index 14 fits at 19.8. The limit on tries ends a search that swings around L
                // without hitting it.
                if (tries == kMaxTries || d == L) {
                    out.push_back(t[size_t(k)]);
                    h = k;
                    tries = a = 0;
                } else {
                    ++tries;
                    a += d < L ? 1 : -1;
                }
            }
            // A strongly negative offset must not move the candidate back behind the last stitch.
            k = std::max(L + a + h, h);
            if (c >= nc - 1 && k >= n)
                break;
        }
    }
    out.push_back(t[size_t(n - 1)]);
}

} // namespace QorSoftware
