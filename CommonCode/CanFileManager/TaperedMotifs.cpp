/*
 * Lays copies of a stitch motif along a column, sized by the local column width or by a fixed
 * width. The public calls go to the installed generator or the built-in one, which runs
 * PrepareMotif and then MakeTaperedMotifs on a copy of the object. That levels the motif, builds
 * the centre line and sides, chooses starts and lengths, and has MakeStretchedMotifOfFixedWidth
 * append each copy's needle points. Starts are indices into the centre line, while gaps and
 * lengths are walked distances; LocateIndexOnCentreLine converts between them. The order matters,
 * because fitting uses the levelled motif's bounds.
 */
#include "CanFileManager/TaperedMotifs.h"

#include "CanFileManager/ColumnCentreLine.h"
#include "CanFileManager/StitchManager.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace QorSoftware {

namespace {

using CommonTypes::PointI;
using Maths::RoundHalfAwayFromZero;

constexpr double kGapGrowth = 10;      // a gap that makes no progress grows by this
constexpr double kGapSearchStep = 16;  // the count search widens the gap by this
constexpr double kGapPrecision = 0.01; // the count search stops at this gap difference
constexpr double kDiagonalStep = 1.4142135623730951;
constexpr size_t kReservedPoints = 100;

std::atomic<ITaperedMotifsGenerator*> g_taperedMotifs{nullptr};

class CDefaultTaperedMotifs final : public ITaperedMotifsGenerator {
public:
    void GetTaperedMotifs(const CTaperedMotifs& g, double minGap, std::vector<PointI>& out) override
    {
        // PrepareMotif changes the motif, and run twice on one object it would turn a reversed or
        // mirrored motif back, so each call works on a fresh copy.
        CTaperedMotifs run = g;
        run.PrepareMotif();
        run.MakeTaperedMotifs(minGap, out);
    }
    void GetTaperedMotifs(const CTaperedMotifs& g, int32_t count, std::vector<PointI>& out) override
    {
        CTaperedMotifs run = g;
        run.PrepareMotif();
        run.MakeTaperedMotifs(count, out);
    }
};

// Walked length between neighbouring line points: 0 if equal, the square root of 2 for a diagonal
// pixel step, otherwise 1, even for a wider jump.
double Step(PointI a, PointI b)
{
    const int64_t dx = std::abs(int64_t(a.x) - b.x), dy = std::abs(int64_t(a.y) - b.y);
    return dx == 0 && dy == 0 ? 0.0 : dx == 1 && dy == 1 ? kDiagonalStep : 1.0;
}

double Width(PointI a, PointI b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

PointI Lerp(PointI a, PointI b, double f)
{
    return {RoundHalfAwayFromZero(a.x + (double(b.x) - a.x) * f), RoundHalfAwayFromZero(a.y + f * (double(b.y) - a.y))};
}

} // namespace

// The installed generator is not owned and has to stay alive while in use; null selects the
// built-in one.
ITaperedMotifsGenerator* GetTaperedMotifsGenerator()
{
    static CDefaultTaperedMotifs own;
    ITaperedMotifsGenerator* installed = g_taperedMotifs.load();
    return installed ? installed : &own;
}
void SetTaperedMotifsGenerator(ITaperedMotifsGenerator* generator) { g_taperedMotifs.store(generator); }

void CTaperedMotifs::SetShapeData(const CommonTypes::PointI* points, const int32_t* flags, int32_t count)
{
    const size_t n = count > 0 && points && flags ? size_t(count) : 0;
    shapePoints.assign(points, points + n);
    shapeFlags.assign(flags, flags + n);
}

void CTaperedMotifs::SetMotif(const std::vector<CommonTypes::PointI>& points, const std::vector<int32_t>& flags,
                              bool reverse, bool mirror)
{
    motifPoints = points;
    motifFlags = flags;
    motifReverse = reverse;
    motifMirror = mirror;
}

void CTaperedMotifs::GetTaperedMotifs(double minGap, std::vector<CommonTypes::PointI>& out) const
{
    // Cleared here because MakeTaperedMotifs returns before its own clear when the shape is empty
    // or the motif unusable.
    out.clear();
    GetTaperedMotifsGenerator()->GetTaperedMotifs(*this, minGap, out);
}

void CTaperedMotifs::GetTaperedMotifs(int32_t count, std::vector<CommonTypes::PointI>& out) const
{
    out.clear();
    GetTaperedMotifsGenerator()->GetTaperedMotifs(*this, count, out);
}

void CTaperedMotifs::PrepareMotif()
{
    if ((motifReverse || motifMirror) && !motifPoints.empty()) {
        const auto box = Maths::GetBoundingRectangle(motifPoints.data(), int(motifPoints.size()));
        // Mirrors x inside the box and then reverses the order, so the path keeps its direction
        // along x: in a box from 0 to 100, x values 0, 30, 100 become 100, 70, 0 and then 0, 70,
        // 100. The flags turn with their points.
        if (motifReverse) {
            for (PointI& p : motifPoints)
                p.x = int32_t(int64_t(box.left) + box.right - p.x);
            std::reverse(motifPoints.begin(), motifPoints.end());
            std::reverse(motifFlags.begin(), motifFlags.end());
        }
        if (motifMirror)
            for (PointI& p : motifPoints)
                p.y = int32_t(int64_t(box.top) + box.bottom - p.y);
    }
    motifBounds = Maths::GetBoundingRectangle(motifPoints.data(), int(motifPoints.size()));
}

PointI CTaperedMotifs::RotatePoint(PointI p, double s, double c)
{
    return {RoundHalfAwayFromZero(c * p.x - s * p.y), RoundHalfAwayFromZero(s * p.x + c * p.y)};
}

// Sign of a cross product: which way the sides lie relative to the run from c to d. With a at (0,
// 10), b at (0, 0) and a run from (0, 0) to (100, 0), it tests 0 < 10 * 100 and is true. The
// caller then negates y, which keeps the motif's top towards side A, as fitToLine does.
bool CTaperedMotifs::UseFlipMotif(PointI a, PointI b, PointI c, PointI d)
{
    return (int64_t(a.x) - b.x) * (int64_t(d.y) - c.y) < (int64_t(a.y) - b.y) * (int64_t(d.x) - c.x);
}

// Rejects a motif with fewer than two points or with equal ends, since it has no direction.
// Otherwise it turns the motif until its ends are level: for ends (0, 0) and (3, 4), d is 5 and
// the last point moves to (5, 0). The turn changes the bounds, so they are taken again.
bool CTaperedMotifs::VerifyMotifPoints()
{
    if (motifPoints.size() < 2 || motifPoints.front() == motifPoints.back())
        return false;
    const PointI p0 = motifPoints.front(), pl = motifPoints.back();
    if (p0.y == pl.y)
        return true;
    const double d = Width(p0, pl);
    for (PointI& p : motifPoints)
        p = RotatePoint(p, -(double(pl.y) - p0.y) / d, (double(pl.x) - p0.x) / d);
    motifBounds = Maths::GetBoundingRectangle(motifPoints.data(), int(motifPoints.size()));
    return true;
}

// Walks the distance d from i, backwards if negative, to the first point at or past it. With unit
// steps and i = 5, d = 2.5 gives 8 and d = -3 gives 2. A walk beyond the line stops at its end;
// only an i outside the line gives -1.
int32_t CTaperedMotifs::LocateIndexOnCentreLine(const std::vector<PointI>& line, int32_t i, double d)
{
    const int32_t n = int32_t(line.size());
    if (i < 0 || i >= n)
        return -1;
    if (d > 0) {
        double walked = 0;
        for (int32_t k = i + 1; k < n; ++k) {
            walked += Step(line[size_t(k - 1)], line[size_t(k)]);
            if (walked >= d)
                return k;
        }
        return n - 1;
    }
    if (d == 0)
        return i;
    double walked = 0;
    for (int32_t k = i;; --k) {
        if (k < 2)
            return 0;
        walked += Step(line[size_t(k - 1)], line[size_t(k)]);
        if (walked >= std::fabs(d))
            return k - 1;
    }
}

// Counts the points a copy needs from index on to keep the motif's proportions: the stretch grows
// until length / l reaches the mean column width / h, with factor 1. A motif 100 long and 50 high
// in a column 20 wide needs length 40, or 41 points at unit steps, both ends included. The mean
// covers just this stretch, so copies follow the taper. If the line ends first, the result is -1
// and length holds the rest walked.
int32_t CTaperedMotifs::GetNewFitMotifWidth(const std::vector<PointI>& c, const std::vector<PointI>& a,
                                            const std::vector<PointI>& b, int32_t index, double& length,
                                            double factor) const
{
    const int64_t n = int64_t(std::min({c.size(), a.size(), b.size()}));
    const double h = double(motifBounds.bottom) - motifBounds.top;
    const double l = double(motifPoints.back().x) - motifPoints.front().x;
    length = 0;
    if (index < 0 || index >= n)
        return -1;
    double widths = Width(a[size_t(index)], b[size_t(index)]);
    for (int64_t j = index + 1; j < n; ++j) {
        length += Step(c[size_t(j - 1)], c[size_t(j)]);
        widths += Width(a[size_t(j)], b[size_t(j)]);
        const double mean = widths / double(j - index + 1);
        // A flat motif has no height to scale by: it keeps its own length.
        if (h == 0 ? length >= std::fabs(l) : (h / factor) * length >= mean * l)
            return int32_t(j - index + 1);
    }
    return -1;
}

// Lays copies from the line's start, with each gap counted from the previous copy's last point.
// Returns 0 if the line runs out with the wanted number, or if none was given; -1 if it has too
// few; 1 if more would fit or the gap makes no progress, so that the gap must grow. Copies 40 long
// on 181 points with gap 10 start at 0, 50 and 100, leaving 30 + 10 = 40. For a wanted 3 that is
// 0, for 2 it is 1, for 4 it is -1.
int32_t CTaperedMotifs::FitMotifsToShapeOnGivenGap(double gap, std::vector<int32_t>& starts,
                                                   std::vector<double>& lengths, double& leftover,
                                                   const int32_t* wanted, double factor) const
{
    starts.clear();
    lengths.clear();
    double length = 0;
    int32_t span = GetNewFitMotifWidth(centreLine, sideAPoints, sideBPoints, 0, length, factor);
    if (span < 0) {
        leftover = length + gap;
        return wanted ? -1 : 0;
    }
    int32_t current = 0;
    for (;;) {
        if (wanted && int64_t(starts.size()) >= *wanted)
            return 1;
        starts.push_back(current);
        lengths.push_back(length);
        const int32_t next = LocateIndexOnCentreLine(centreLine, current + span - 1, gap);
        // A negative gap can lead back to this copy's start or before it; without this exit the
        // loop would not end.
        if (next <= current)
            return 1;
        span = GetNewFitMotifWidth(centreLine, sideAPoints, sideBPoints, next, length, factor);
        if (span < 0)
            break;
        current = next;
    }
    leftover = length + gap;
    return wanted && int64_t(starts.size()) < *wanted ? -1 : 0;
}

void CTaperedMotifs::MakeMotifGapEven(double leftover, std::vector<int32_t>& starts, std::vector<double>& lengths,
                                      double factor) const
{
    const int64_t count = int64_t(starts.size());
    if (!(leftover > 0) || count < 2)
        return;
    // On reversed lines the same forward search sizes the last copy from the line's end. With 181
    // points and a span of 41 it starts at 140 and ends on the last point.
    const std::vector<PointI> c(centreLine.rbegin(), centreLine.rend()), a(sideAPoints.rbegin(), sideAPoints.rend()),
        b(sideBPoints.rbegin(), sideBPoints.rend());
    double length = 0;
    const int32_t span = GetNewFitMotifWidth(c, a, b, 0, length, factor);
    if (span < 0)
        return;
    const int32_t start = int32_t(centreLine.size()) - span;
    const int64_t delta = int64_t(start) - starts.back();
    starts.back() = start;
    lengths.back() = length;
    if (delta == 0 || count < 3)
        return;
    for (int64_t j = 1; j + 1 < count; ++j) {
        const int32_t e = LocateIndexOnCentreLine(centreLine, starts[size_t(j)], double((j - 1) * delta / (count - 2)));
        double l = 0;
        // A moved copy is sized again for the column at its new place. If it does not fit there,
        // it keeps its old start and length.
        if (e != starts[size_t(j)] && GetNewFitMotifWidth(centreLine, sideAPoints, sideBPoints, e, l, factor) != -1) {
            starts[size_t(j)] = e;
            lengths[size_t(j)] = l;
        }
    }
}

// Appends one copy starting at centre index s, with width as the length given to the motif's whole
// x extent. With fitToLine each point follows the line by itself; otherwise the copy stays rigid
// and lies along the chord between two centre points.
void CTaperedMotifs::MakeStretchedMotifOfFixedWidth(int32_t s, double width, std::vector<PointI>& out) const
{
    const std::vector<PointI>&A = sideAPoints, &B = sideBPoints, &C = centreLine;
    const int32_t n = int32_t(std::min({A.size(), B.size(), C.size()}));
    if (s < 0 || s >= n || motifPoints.size() < 2)
        return;
    const PointI p0 = motifPoints.front(), pl = motifPoints.back();
    const double W = double(motifBounds.right) - motifBounds.left;
    const double H = double(motifBounds.bottom) - motifBounds.top;
    const double L = double(pl.x) - p0.x;
    const double sigma = W != 0 ? width / W : 0;
    auto M = [&](int32_t i) { return Lerp(A[size_t(i)], B[size_t(i)], 0.5); };
    std::vector<PointI> copy;
    copy.reserve(motifPoints.size());
    if (fitToLine) {
        for (const PointI& p : motifPoints) {
            // The index comes from the centre line but is used on both sides, so they need as many
            // points. Motif points left of the first one walk backwards.
            const int32_t i = LocateIndexOnCentreLine(C, s, (double(p.x) - p0.x) * sigma);
            // A flat motif runs along the centre line.
            const double f = H != 0 ? (double(p.y) - motifBounds.top) / H : 0.5;
            copy.push_back(Lerp(A[size_t(i)], B[size_t(i)], f));
        }
    } else {
        auto level = [&](PointI p) { return H != 0 ? 1 - int64_t((int64_t(p.y) - motifBounds.top) / int64_t(H)) : 1; };
        const PointI f = Lerp(A[size_t(s)], B[size_t(s)], double(level(p0)));
        if (L == 0)
            return;
        const int32_t m = LocateIndexOnCentreLine(C, s, 0.5 * L * sigma);
        const int32_t t = LocateIndexOnCentreLine(C, s, L * sigma);
        const PointI ms = M(s), mm = M(m), mt = M(t);
        const PointI g = Lerp(A[size_t(t)], B[size_t(t)], double(level(pl)));
        const int32_t xc = int32_t((int64_t(p0.x) + pl.x) / 2), yc = int32_t((int64_t(motifBounds.top) + motifBounds.bottom) / 2);
        const bool flip = UseFlipMotif(A[size_t(s)], B[size_t(s)], f, g);
        // Without a distance between the midpoints there is no direction, and r would be a zero
        // divisor below.
        if (ms == mt)
            return;
        const double r = Width(ms, mt), cs = (double(mt.x) - ms.x) / r, sn = (double(mt.y) - ms.y) / r;
        if (proportional) {
            const double k = r / std::fabs(L);
            for (const PointI& p : motifPoints) {
                if (p.x == xc && p.y == yc) {
                    copy.push_back(mm);
                    continue;
                }
                const double dx = double(p.x) - xc, dy = (flip ? -1 : 1) * (double(p.y) - yc);
                copy.push_back({RoundHalfAwayFromZero(mm.x + k * (cs * dx - sn * dy)),
                                RoundHalfAwayFromZero(mm.y + k * (sn * dx + cs * dy))});
            }
        } else {
            const int32_t e = LocateIndexOnCentreLine(C, s, width);
            if (e < s)
                return;
            double widths = 0;
            for (int32_t i = s; i <= e; ++i)
                widths += Width(A[size_t(i)], B[size_t(i)]);
            // Height is scaled apart from length here, by the mean column width over the stretch
            // the copy covers.
            const double mean = widths / double(e - s + 1);
            for (const PointI& p : motifPoints) {
                if (p.x == xc && p.y == yc) {
                    copy.push_back(mm);
                    continue;
                }
                const double x = W != 0 ? (double(p.x) - xc) * r / W : 0;
                const double y = H != 0 ? (flip ? -1 : 1) * (double(p.y) - yc) * mean / H : 0;
                copy.push_back({int32_t(int64_t(mm.x) + RoundHalfAwayFromZero(cs * x - sn * y)),
                                int32_t(int64_t(mm.y) + RoundHalfAwayFromZero(sn * x + cs * y))});
            }
        }
    }
    // RunningStitch gets one count for points and flags, so a motif whose two lists differ in size
    // places nothing.
    if (copy.empty() || copy.size() != motifFlags.size())
        return;
    std::vector<PointI> needles;
    ShapeListObjects::CStitchManager::RunningStitch(copy.data(), motifFlags.data(), int32_t(copy.size()), stitchLength,
                                                    needles, true, ShapeListObjects::EQorCurveHandling::CornerFlagCurve);
    if (needles.empty())
        return;
    if (!tripleStitch) {
        out.insert(out.end(), needles.begin(), needles.end());
        return;
    }
    // Sews each segment forwards, back and forwards again: needles 0, 1, 2 come out as 0, 1, 0, 1,
    // 2, 1, 2.
    out.push_back(needles[0]);
    for (size_t i = 0; i + 1 < needles.size(); ++i)
        out.insert(out.end(), {needles[i + 1], needles[i], needles[i + 1]});
}

bool CTaperedMotifs::BuildCentreLine()
{
    ColumnCentreLine line;
    MakeCardinalCentreCurve(shapePoints, shapeFlags, line);
    centreLine = std::move(line.centre);
    sideAPoints = std::move(line.sideA);
    sideBPoints = std::move(line.sideB);
    return !centreLine.empty();
}

void CTaperedMotifs::PlaceCopies(const std::vector<int32_t>& starts, const std::vector<double>& lengths,
                                 std::vector<PointI>& out) const
{
    for (size_t i = 0; i < starts.size() && i < lengths.size(); ++i)
        MakeStretchedMotifOfFixedWidth(starts[i], lengths[i], out);
}

void CTaperedMotifs::MakeTaperedMotifs(double minGap, std::vector<PointI>& out)
{
    if (shapePoints.empty() || !VerifyMotifPoints())
        return;
    out.clear();
    out.reserve(kReservedPoints);
    if (!BuildCentreLine())
        return;
    const double total = CalculateCentreLineLength(centreLine.data(), centreLine.size());
    const int32_t n = int32_t(centreLine.size());
    // A gap from a file that is not a number is none; one below minus the line's length
    // makes no progress either, and growing it from far below would take that long.
    if (!std::isfinite(minGap))
        minGap = 0;
    if (proportional) {
        std::vector<int32_t> starts;
        std::vector<double> lengths;
        double leftover = 0;
        double gap = minGap, first = 0;
        // Every gap that walks back past the first copy's start makes no progress: the
        // growing gap starts at the first one of its steps that does not.
        if (GetNewFitMotifWidth(centreLine, sideAPoints, sideBPoints, 0, first, 1) > 0 && gap < -first)
            gap += kGapGrowth * std::ceil((-first - gap) / kGapGrowth);
        // Without a wanted count only a gap that makes no progress gives 1, and growing cures
        // that. For a first copy of length 40 and a minGap of -95, the loop starts at -35, six
        // steps of 10 up.
        while (FitMotifsToShapeOnGivenGap(gap, starts, lengths, leftover, nullptr, 1) != 0)
            gap += kGapGrowth;
        MakeMotifGapEven(leftover, starts, lengths, 1);
        PlaceCopies(starts, lengths, out);
        return;
    }
    const double width = fixedWidth;
    if (width >= total) {
        MakeStretchedMotifOfFixedWidth(0, total, out);
        return;
    }
    std::vector<int32_t> starts{0};
    const double step = width + minGap;
    if (total >= step) {
        int32_t g = 0;
        do {
            const int32_t next = LocateIndexOnCentreLine(centreLine, g, step);
            // Stops when fewer points than about half a width would remain after the new start.
            if (next == -1 || next > n - fixedWidth / 2 || next <= g)
                break;
            g = next;
            starts.push_back(g);
        } while (total >= g + step);
    }
    int32_t k = 0;
    if (fixedWidth > 0) {
        double walked = 0;
        k = n - 1;
        for (int32_t i = 1; i < n; ++i) {
            walked += Step(centreLine[size_t(n - i)], centreLine[size_t(n - i - 1)]);
            if (walked >= width) {
                k = i;
                break;
            }
        }
    }
    // Start of the last copy, measured back from the line's end. With a fixedWidth of 0 or less it
    // is n, which MakeStretchedMotifOfFixedWidth refuses.
    const int32_t z = n - k;
    const int64_t count = int64_t(starts.size());
    if (count >= 2) {
        // The last copy goes to z instead of its stored start, and the others shift in proportion.
        // With 121 points, width 30 and minGap 10, starts 0, 40, 80 and z = 91 give a delta of 11;
        // the middle copy moves to 40 + 11 / 2 = 45, so the gaps are 15 and 16.
        const int64_t delta = int64_t(z) - starts.back();
        for (int64_t i = 0; i + 1 < count; ++i)
            MakeStretchedMotifOfFixedWidth(int32_t(starts[size_t(i)] + i * delta / (count - 1)), width, out);
    }
    MakeStretchedMotifOfFixedWidth(z, width, out);
}

void CTaperedMotifs::MakeTaperedMotifs(int32_t count, std::vector<PointI>& out)
{
    if (shapePoints.empty() || !VerifyMotifPoints() || count <= 0)
        return;
    out.clear();
    out.reserve(kReservedPoints);
    if (!BuildCentreLine())
        return;
    const int32_t n = int32_t(centreLine.size());
    // A count from a file asks for at most one copy per centre point.
    count = std::min(count, n);
    const double total = CalculateCentreLineLength(centreLine.data(), centreLine.size());
    if (proportional) {
        std::vector<int32_t> starts;
        std::vector<double> lengths;
        double leftover = 0;
        auto fit = [&](double gap) { return FitMotifsToShapeOnGivenGap(gap, starts, lengths, leftover, &count, 1); };
        // Halves the range between a gap with too many copies and one with too few. The count
        // changes in jumps, so perhaps no gap hits it; the search then ends at kGapPrecision, and
        // starts and lengths stay as the last try left them.
        auto bisect = [&](double tooMany, double tooFew) {
            while (std::fabs(tooFew - tooMany) >= kGapPrecision) {
                const double middle = (tooMany + tooFew) / 2;
                const int32_t r = fit(middle);
                if (r == 0)
                    return;
                (r > 0 ? tooMany : tooFew) = middle;
            }
        };
        int32_t r = fit(0);
        if (r < 0) {
            // Not even the first copy fits, and it lies before any gap, so no other gap would
            // help.
            if (starts.empty())
                return;
            double previous = 0, gap = -1;
            r = fit(gap);
            // Too few copies at gap 0 means they must overlap: the gap goes -1, -3, -7, -15 until
            // the result is no longer too few. The unsigned doubling finally wraps to 0, which
            // bounds the search.
            for (uint32_t decrement = 1; r < 0;) {
                decrement *= 2;
                if (decrement == 0)
                    break;
                previous = gap;
                gap -= double(int32_t(decrement));
                r = fit(gap);
            }
            if (r > 0)
                bisect(gap, previous);
        } else if (r > 0) {
            // For 3 copies of length 40 on 181 points this tries 90, which places 2. Halving tries
            // 45, again 2, then 22.5, where starts 0, 63 and 126 give exactly 3. A count of 1
            // makes the gap infinite: the next start falls on the last point, and one copy
            // remains.
            double gap = total / (count - 1);
            r = fit(gap);
            if (r < 0) {
                bisect(0, gap);
            } else if (r > 0) {
                // Still too many, so the gap widens in fixed steps; the last two gaps tried then
                // enclose the change.
                while (r > 0) {
                    gap += kGapSearchStep;
                    r = fit(gap);
                }
                if (r < 0)
                    bisect(gap - kGapSearchStep, gap);
            }
        }
        MakeMotifGapEven(leftover, starts, lengths, 1);
        PlaceCopies(starts, lengths, out);
        return;
    }
    const double width = fixedWidth;
    if (width >= total) {
        MakeStretchedMotifOfFixedWidth(0, total, out);
        return;
    }
    const double w = double(motifBounds.right) - motifBounds.left;
    const double l = double(motifPoints.back().x) - motifPoints.front().x;
    // One copy's scaled length comes off first, so that the last copy ends near the line's end:
    // length 180, width 30, l equal to w and 4 copies give (180 - 30) / 3 = 50 and starts 0, 50,
    // 100, 150. For a single copy the infinite step ends the loop after the first pass.
    const double step = count == 1 ? std::numeric_limits<double>::infinity()
                                   : (total - (w != 0 ? l * width / w : 0)) / (count - 1);
    for (int32_t index = 0;;) {
        MakeStretchedMotifOfFixedWidth(index, width, out);
        if (total < index + step)
            break;
        const int32_t next = LocateIndexOnCentreLine(centreLine, index, step);
        if (next == -1 || next > n - fixedWidth / 2 || next <= index)
            break;
        index = next;
    }
}

} // namespace QorSoftware
