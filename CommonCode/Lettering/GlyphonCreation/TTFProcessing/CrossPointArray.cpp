/*
 * Looks up and interpolates positions on a closed contour whose parameters wrap at the section
 * count. The find methods turn a parameter into an interval index and a fraction, and
 * GetCalculatedPosition turns such a pair back into a parameter. Parameters are unwrapped before
 * they are compared, so that entries on either side of the wrap keep their order.
 * GetTForProportion places a point by arc length instead, bisecting over GetAreaUnderSpeedGraph,
 * which needs the table copied in by SetupSectionLengths; without that table lengths come out as
 * 0.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/CrossPointArray.h"

#include <algorithm>
#include <cmath>

namespace BaseMathFns {

namespace {

// A NaN fails both comparisons and becomes 0, so the 0 / 0 of two equal neighbouring positions
// gives fraction 0.
double Clamp01(double v) { return v > 1 ? 1 : v >= 0 ? v : 0; }

// Parameters far beyond any contour (or not finite) have no section.
constexpr double kMaxParameter = 1e9;

} // namespace

void CCrossPointArray::CleanUp()
{
    sectionLengths.reset();
    sectionLengthCount = 0;
}

// The values are copied, so the caller keeps its array. A count of 0 or less, or a null pointer,
// leaves the table empty; the old one is gone either way.
void CCrossPointArray::SetupSectionLengths(int count, const double* lengths)
{
    CleanUp();
    if (count <= 0 || !lengths)
        return;
    sectionLengths.reset(new double[size_t(count)]);
    std::copy(lengths, lengths + count, sectionLengths.get());
    sectionLengthCount = count;
}

// Moves t by one turn where needed, so that parameters run on steadily from the first entry.
// Ascending with first = 8 and n = 10, 1 becomes 11; descending with first = 2, 9 becomes -1.
double CCrossPointArray::Unwrap(double t, double first, int n) const
{
    if (ascending)
        return t < first ? t + n : t;
    return t > first ? t - n : t;
}

double CCrossPointArray::GetCalculatedPosition(int n, int index, double fraction) const
{
    const int last = positions.lastIndex;
    if (last < 0)
        return 0;
    if (index >= last)
        return positions.data[last].t;
    if (index < 0)
        return positions.data[0].t;
    const double e = positions.data[index].t;
    double g = positions.data[index + 1].t;
    // The interval spans the wrap, so its end moves by one turn. With n = 10, entries 9.5 and 0.5
    // and fraction 0.75, the end becomes 10.5, the result 10.25, and that is brought back to 0.25.
    if (ascending && e > g)
        g += n;
    else if (!ascending && e < g)
        g -= n;
    double r = e + (g - e) * fraction;
    if (r >= n)
        r -= n;
    if (r < 0)
        r += n;
    return r;
}

void CCrossPointArray::FindPositionBSearch(double t, int n, int& index, double& fraction) const
{
    const int L = positions.lastIndex;
    if (L < 0) {
        index = -1;
        return;
    }
    const CPositionDef* p = positions.data;
    // For a descending array the test is negated, so the tolerances change sign: they shrink the
    // excluded range and t at an end is still accepted.
    const double f = p[0].t, l = p[L].t;
    const bool accepted = ascending ? IsInTRange(f - kSpanTolerance, l + kSpanTolerance, t, n, true)
                                    : !IsInTRange(f + kSpanTolerance, l - kSpanTolerance, t, n, true);
    if (!accepted) {
        index = -1;
        return;
    }
    const double u = Unwrap(t, f, n);
    int lo = 0, hi = L;
    // The unwrapped parameter of entry lo rides along with it; one loop per direction
    // keeps the halving free of the direction test.
    double a = f;
    const double dn = n;
    // Ascending entries 8, 9, 1, 3 with n = 10 and t = 2 give u = 12. The entry at 1 unwraps to
    // 11, lo ends at 2, and the fraction is (12 - 11) / (13 - 11) = 0.5.
    if (ascending) {
        while (hi - lo >= 2) {
            const int mid = (lo + hi) / 2;
            const double b = p[mid].t + dn * double(p[mid].t < f);
            const bool inside = (a <= u) & (u <= b);
            hi = inside ? mid : hi;
            lo = inside ? lo : mid;
            a = inside ? a : b;
        }
    } else {
        while (hi - lo >= 2) {
            const int mid = (lo + hi) / 2;
            const double b = p[mid].t - dn * double(p[mid].t > f);
            const bool inside = (b <= u) & (u <= a);
            hi = inside ? mid : hi;
            lo = inside ? lo : mid;
            a = inside ? a : b;
        }
    }
    index = lo;
    if (L == 0) {
        fraction = 0;
        return;
    }
    const double b = Unwrap(p[hi].t, f, n);
    fraction = Clamp01((u - a) / (b - a));
}

// Answers the first interval that holds t, or -1 when none does. An array of one entry has no
// interval and so gives -1, where the binary search can answer 0.
void CCrossPointArray::FindPositionSlow(double t, int n, int& index, double& fraction) const
{
    const int L = positions.lastIndex;
    index = -1;
    if (L < 0)
        return;
    const CPositionDef* p = positions.data;
    const double f = p[0].t;
    const double u = Unwrap(t, f, n);
    for (int k = 0; k < L; ++k) {
        const double a = Unwrap(p[k].t, f, n), b = Unwrap(p[k + 1].t, f, n);
        const bool inside = ascending ? (a - kScanTolerance <= u && u <= b + kScanTolerance)
                                      : (b - kScanTolerance <= u && u <= a + kScanTolerance);
        if (inside) {
            index = k;
            fraction = Clamp01((u - a) / (b - a));
            return;
        }
    }
}

double CCrossPointArray::SectionLength(long section) const
{
    const long m = sectionLengthCount;
    if (m <= 0)
        return 0;
    // The double modulo keeps negative sections inside the table too: with m = 4, section -1 gives
    // 3 and section 5 gives 1.
    return sectionLengths[size_t(((section % m) + m) % m)];
}

double CCrossPointArray::GetAreaUnderSpeedGraph(double a, double b) const
{
    const long m = sectionLengthCount;
    // The negated comparisons also turn away NaN, and the limit keeps the conversions to long in
    // range.
    if (m <= 0 || !(std::fabs(a) < kMaxParameter) || !(std::fabs(b) < kMaxParameter))
        return 0;
    const long ia = long(std::floor(a)), ib = long(std::floor(b));
    if (a < b && ia == ib)
        return (b - a) * SectionLength(ia);
    const long ca = long(std::ceil(a));
    // The rest of a's section and the start of b's come first, then the whole sections between.
    // With m = 4, a = 3.5 and b = 1.5, ca is 4 and last is 0; last is raised to 4, and the loop
    // adds section 4, which wraps to 0.
    double sum = (double(ca) - a) * SectionLength(ia) + (b - double(ib)) * SectionLength(ib);
    long last = ib <= 0 ? ib + m - 1 : ib - 1;
    // No whole section when the next one after the last is where the walk begins.
    if (last + 1 == ca || last + 1 + m == ca)
        return sum;
    if (last < ca)
        last += m;
    for (long i = ca; i <= last; ++i)
        sum += SectionLength(i);
    return sum;
}

double CCrossPointArray::GetTForProportion(int index, double proportion) const
{
    if (positions.lastIndex < 1)
        return positions.lastIndex == 0 ? positions.data[0].t : 0;
    // An interval that does not exist is taken as the nearest one that does.
    index = std::clamp(index, 0, positions.lastIndex - 1);
    const double m = sectionLengthCount;
    double s = positions.data[index].t, e = positions.data[index + 1].t;
    double target = proportion;
    // Lengths are measured forward along the contour, so a descending interval is walked from its
    // far end and the proportion is counted from there: 0.25 becomes 0.75.
    if (!ascending) {
        std::swap(s, e);
        target = 1 - proportion;
    }
    if (!(std::fabs(s) < kMaxParameter) || !(std::fabs(e) < kMaxParameter))
        return s;
    const double total = GetAreaUnderSpeedGraph(s, e);
    double r = e - s;
    if (r < 0)
        r += m;
    double v = s;
    double g = v + r / 2;
    if (g >= m)
        g -= m;
    // r halves on each pass, so the loop ends even when total is 0 and q is NaN; v then stays at s
    // and g closes in on it.
    while (r > kProportionTolerance) {
        const double q = GetAreaUnderSpeedGraph(s, g) / total;
        if (std::fabs(q - target) < kProportionTolerance)
            break;
        if (q < target)
            v = g;
        r /= 2;
        g = v + r;
        if (g >= m)
            g -= m;
    }
    return g;
}

} // namespace BaseMathFns
