/*
 * Turns a column, given as points alternating between two sides, into needle points that zigzag
 * across it, and writes them as stitches. The points are first split into two pixel lines with an
 * index for each pair; a walk then advances along both lines section by section, at a spacing read
 * from a density profile, and places points on each side in turn. Columns made of corners alone
 * can reuse an earlier walk of the same shape, shifted to the new place. Multi-colour data makes
 * one pass per marker, a negative density an underlay there and back, and other columns a single
 * pass closed on side 2's end.
 */
#include "CanFileManager/StitchManager+ContinuousSatin.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DesignObjectsProperties.h"
#include "CanFileManager/FillPatternImpl.h"
#include "Maths/Rounding.h"
#include "Qh4Values/EmbThread.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <map>

namespace ShapeListObjects {

using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {

constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kEmptyProfileDensity = 20;
constexpr double kOtherMarkerDensity = 50;
// Compared with half the looked-up density in a marker's own pass: at 50 the half is 25, over this
// limit, so the point is marked for dropping; at 40 or less it is kept.
constexpr double kMarkerKeepLimit = 20;
constexpr double kKeepLimit = 2000;
constexpr double kClosingMaxLength = 80.0;
constexpr int32_t kUnderlayBreakLength = 20;
constexpr int32_t kColourTieKind = 10;
// Reuse of a plain column's needle points at another place (PlainColumnNeedlePts).
// Places below the limit keep the single-precision side control points (a third of a
// step, rounded) and their halvings exact or far from a tie at every place.
constexpr int32_t kMovableLimit = 1 << 15;
constexpr double kTieMargin = 1e-6;        // a rounding this near a half may go either way
constexpr size_t kRememberedShapes = 64;   // column shapes kept per thread
constexpr int32_t kMovableLeast = 4;       // column points: two pairs

std::atomic<bool> g_reuseColumnShapes{true};

// NaN (a marker of density 0 over infinite inverses) counts as the least density.
double ClampDensity(double d) { return d == d ? std::clamp(d, kMinColumnDensity, kMaxColumnDensity) : kMinColumnDensity; }

// Position (0 to 1) to density, read by harmonic interpolation between keys.
class DensityProfile {
public:
    void Set(float position, double density) { m_keys[position] = ClampDensity(density); }
    // Before the first key and after the last, the end value holds. Between keys the inverses are
    // interpolated, so the number of stitches per length changes evenly: 10 at position 0 and 30
    // at 1 give 15 in the middle, not 20.
    double At(double position) const
    {
        if (m_keys.empty())
            return kEmptyProfileDensity;
        auto hi = m_keys.upper_bound(float(position));
        if (hi == m_keys.begin())
            return m_keys.begin()->second;
        if (hi == m_keys.end())
            return std::prev(hi)->second;
        auto lo = std::prev(hi);
        const double d0 = lo->second, d1 = hi->second;
        const double f = (position - lo->first) / (double(hi->first) - lo->first);
        return 1.0 / ((1.0 / d1 - 1.0 / d0) * f + 1.0 / d0);
    }

private:
    std::map<float, double> m_keys;
};

// Where the blend between two markers reaches its middle density: halfway 0 gives the middle of
// the gap, 1 gives q and -1 gives p.
float Midpoint(const Properties::FillDensityMarker& p, const Properties::FillDensityMarker& q)
{
    return p.position + (q.position - p.position) * (0.5f * q.halfway + 0.5f);
}

// The profile and the keep limit of one call.
double BuildProfile(DensityProfile& profile, int32_t density, const Properties::FillDensityData2* data,
                    int32_t marker)
{
    const double absolute = std::abs(double(density));
    // A marker's own pass: the base density holds at the marker, a middle value at the midpoints
    // to its neighbours, and the sparse density at the other markers. The density argument counts
    // here by its sign alone.
    if (marker >= 0 && data) {
        const float base = float(std::max(data->baseDensity, 1));
        // 0.02 is the inverse of the other markers' density of 50; a base of 10 gives 1 / ((0.1 +
        // 0.02) / 2), about 16.7.
        const float mid = 1.0f / ((1.0f / base + 0.02f) * 0.5f);
        const auto& m = data->markers;
        for (size_t j = 0; j < m.size(); ++j) {
            if (int64_t(j) == marker) {
                if (j > 0)
                    profile.Set(Midpoint(m[j - 1], m[j]), mid);
                profile.Set(m[j].position, base);
            } else if (int64_t(j) == int64_t(marker) + 1) {
                profile.Set(Midpoint(m[j - 1], m[j]), mid);
                profile.Set(m[j].position, kOtherMarkerDensity);
            } else {
                profile.Set(m[j].position, kOtherMarkerDensity);
            }
        }
        return density >= 0 ? kMarkerKeepLimit : kKeepLimit;
    }
    if (!data || data->mode == Properties::FillDensityData2::MultiColour) {
        profile.Set(0.0f, absolute);
        profile.Set(1.0f, absolute);
        return kKeepLimit;
    }
    const auto& m = data->markers;
    const float base = float(data->baseDensity);
    for (size_t r = 0; r < m.size(); ++r) {
        // Marker densities are factors on the base: base 20 with factors 1 and 3 gives 20 and 60,
        // and 30 at their midpoint, before clamping.
        const float dr = base * m[r].density;
        if (r > 0) {
            const float dp = base * m[r - 1].density;
            profile.Set(Midpoint(m[r - 1], m[r]), 1.0f / ((1.0f / dp + 1.0f / dr) * 0.5f));
        }
        profile.Set(m[r].position, dr);
    }
    return kKeepLimit;
}

// Entry j is the length of the step into pixel j, so (0,0), (1,0), (2,1) give 1.414, 1, 1.414. The
// first pixel has no step before it and gets the diagonal length, which the walk spends when it
// leaves that pixel.
std::vector<double> StepTable(const PointI* p, size_t n)
{
    std::vector<double> s(n);
    if (n > 0)
        s[0] = kSqrt2;
    for (size_t j = 1; j < n; ++j)
        s[j] = (p[j - 1].x == p[j].x || p[j - 1].y == p[j].y) ? 1.0 : kSqrt2;
    return s;
}

// Leaves out the first entry, which is no real step. A single pixel still counts as 1.414, so the
// length of a section is never zero and can be divided by.
double LineLength(const std::vector<double>& s)
{
    if (s.size() <= 1)
        return s.empty() ? 0.0 : kSqrt2;
    double l = 0;
    for (size_t j = 1; j < s.size(); ++j)
        l += s[j];
    return l;
}

struct Needle {
    PointI point;
    bool keep;
};

struct Vec {
    double x, y;
};

// Takes the direction from four pixels before i to three after it, cut at the ends of the section,
// and turns it by a right angle. The sign does not matter to the walk, which uses absolute
// products. Too few pixels, or a chord of no length, give (1, 0).
Vec SideNormal(const PointI* p, int32_t m, int32_t i)
{
    if (m < 2)
        return {1, 0};
    const int32_t lo = std::max(i - 4, 0), hi = std::min(i + 4, m);
    if (lo + 1 >= hi)
        return {1, 0};
    const double dx = double(p[hi - 1].x) - p[lo].x, dy = double(p[hi - 1].y) - p[lo].y;
    const double len = std::hypot(dx, dy);
    if (len == 0)
        return {1, 0};
    return {dy / len, -dx / len};
}

// True when an offset from a place lies so near a half that the rounding of the place
// plus the offset may depend on the place (an exact half does not).
bool NearTie(double offset)
{
    const double fraction = offset - std::floor(offset);
    return fraction != 0.5 && std::abs(fraction - 0.5) < kTieMargin;
}

// What a walk's roundings tell about moving its points: placed near a tie, and the
// lowest coordinates it placed (ties round up at places from 0 on only).
struct WalkCheck {
    bool nearTie = false;
    int32_t lowX = INT32_MAX, lowY = INT32_MAX;
};

// Walks both pixel lines together and places needle points on side 1 and side 2 in turn. m_rem1
// and m_rem2 hold the distance still to go before the next point; m_credit1 and m_credit2 hold the
// distance a side has earned, which decides between a full stitch to the edge and a shortened one.
// Sections must be walked in order, because these values, the side and the records carry over. The
// description and the profile are held by reference and must outlive the walk.
class ColumnWalk {
public:
    ColumnWalk(const ContinuousColumnDesc& desc, const QorSoftware::Graphics::BWMap* pattern, double keepLimit,
               const DensityProfile& profile, int32_t density, WalkCheck* check)
        : m_desc(desc), m_keepLimit(keepLimit), m_profile(profile), m_negative(density < 0), m_check(check)
    {
        if (pattern && pattern->GetSize().width > 0 && pattern->GetSize().height > 0)
            m_pattern = pattern;
        m_L1 = LineLength(StepTable(desc.line1.data(), desc.line1.size()));
        m_L2 = LineLength(StepTable(desc.line2.data(), desc.line2.size()));
        // Makes the pattern row in Split advance by one per unit of the mean side length, whatever
        // the pattern's height.
        if (m_pattern)
            m_patternScale = ((m_L1 + m_L2) / 2) / m_pattern->GetSize().height;
        m_credit1 = m_credit2 = 0.75 * std::min(std::abs(double(density)), kMaxColumnDensity);
    }

    void Section(int32_t k, bool lastSection)
    {
        // Indices are clamped to the line and kept in order, so a reversed pair yields a section
        // of one pixel rather than a negative length.
        const int32_t lo1 = Clamp(m_desc.indices1[k], m_desc.line1), hi1 = std::max(lo1, Clamp(m_desc.indices1[k + 1], m_desc.line1));
        const int32_t lo2 = Clamp(m_desc.indices2[k], m_desc.line2), hi2 = std::max(lo2, Clamp(m_desc.indices2[k + 1], m_desc.line2));
        m_p1 = m_desc.line1.data() + lo1;
        m_p2 = m_desc.line2.data() + lo2;
        m_m1 = hi1 - lo1 + 1;
        m_m2 = hi2 - lo2 + 1;
        const int32_t end1 = m_m1 - 1, end2 = m_m2 - 1;
        const std::vector<double> S1 = StepTable(m_p1, size_t(m_m1)), S2 = StepTable(m_p2, size_t(m_m2));
        m_l1 = LineLength(S1);
        m_l2 = LineLength(S2);
        m_w1 = m_w2 = 0;
        m_i1 = m_i2 = 0;
        Lookup();
        // Brings the carried credit into the range from one half-spacing up to two, so a new
        // section starts with enough for a stitch to the edge but without a piled-up surplus:
        // credit 37 with a half of 10 becomes 17.
        if (k > 0 && m_half != 0) {
            m_credit1 = std::fmod(m_credit1, m_half) + m_half;
            m_credit2 = std::fmod(m_credit2, m_half) + m_half;
        }
        if (IsCorner(m_desc.types1, k) || IsCorner(m_desc.types2, k))
            Restart();
        else
            m_pending = 0;

        for (;;) {
            if (m_i1 == end1 && m_i2 == end2 && m_pending == 0) {
                // Adds the measured length, not m_w1, which can run past it while a side waits at
                // its end.
                m_c1 += m_l1;
                m_c2 += m_l2;
                return;
            }
            // A side at its last pixel keeps spending that pixel's step while the other catches
            // up; every step is at least 1, so the remainders fall below zero and the loop ends.
            do {
                if (m_rem1 >= 0) {
                    const double s = S1[size_t(m_i1)];
                    m_credit1 += s;
                    m_rem1 -= s;
                    m_w1 += s;
                    ++m_i1;
                }
                if (m_rem2 >= 0) {
                    const double s = S2[size_t(m_i2)];
                    m_credit2 += s;
                    m_rem2 -= s;
                    m_w2 += s;
                    ++m_i2;
                }
                const bool past1 = m_i1 >= end1, past2 = m_i2 >= end2;
                m_i1 = std::min(m_i1, end1);
                m_i2 = std::min(m_i2, end2);
                // At the end of the column the remaining distance is cut short so that the last
                // stitches land on the ends of the lines: one on each side, or a single one for a
                // negative density.
                if (lastSection && m_pending == 0 && past1 && past2)
                    Restart();
            } while (m_rem1 >= 0 || m_rem2 >= 0);

            // Runs at most once per stitch, after the plain advance. A slanted stitch lies closer
            // to its neighbour than the advance along the edge suggests, so both sides move on
            // further: c is the best alignment with either normal, and at c = 0.5 the extra is
            // 0.75 of the half-spacing. The floor of 0.25 limits the extra to 2.25 half-spacings.
            if (m_correction && !m_records.empty()) {
                const Vec n1 = SideNormal(m_p1, m_m1, m_i1), n2 = SideNormal(m_p2, m_m2, m_i2);
                const PointI cur = m_side == 1 ? m_p1[m_i1] : m_p2[m_i2];
                const PointI last = m_records.back().point;
                Vec v{double(last.x) - cur.x, double(last.y) - cur.y};
                const double len = std::hypot(v.x, v.y);
                v = len == 0 ? Vec{1, 0} : Vec{v.x / len, v.y / len};
                const double c = std::max({std::abs(n1.x * v.x + n1.y * v.y), std::abs(n2.x * v.x + n2.y * v.y), 0.25});
                m_rem1 += 0.75 * std::min(m_B / c - m_B, 10 * m_B);
                m_rem2 += 0.75 * std::min(m_C / c - m_C, 10 * m_C);
                m_correction = false;
                continue;
            }

            if (m_side == 1)
                Place(m_credit1, m_p1[m_i1], m_p2[m_i2], m_R1, m_R2, m_smooth1, 1, 3);
            else
                Place(m_credit2, m_p2[m_i2], m_p1[m_i1], m_R2, m_R1, m_smooth2, 0, 2);

            m_side = 3 - m_side;
            // While stitches are owed the walk does not advance, so the pair at a corner is placed
            // straight across.
            if (m_pending > 0 && --m_pending > 0)
                continue;
            // The advance uses the spacing just stitched; Lookup then refreshes it for the next
            // one. Adding to the remainders keeps their small overshoot, so the error of stopping
            // at whole pixels does not build up.
            m_rem1 += m_B;
            m_rem2 += m_C;
            Lookup();
            m_correction = true;
        }
    }

    std::vector<PointI> Result(bool all) const
    {
        std::vector<PointI> out;
        out.reserve(m_records.size());
        for (const Needle& n : m_records)
            if (all || n.keep)
                out.push_back(n.point);
        return out;
    }

private:
    PointI Lerp(const PointI& from, double f, const PointI& to)
    {
        const double dx = f * (double(to.x) - from.x), dy = f * (double(to.y) - from.y);
        const PointI p{RoundHalfAwayFromZero(from.x + dx), RoundHalfAwayFromZero(from.y + dy)};
        if (m_check) {
            m_check->nearTie = m_check->nearTie || NearTie(dx) || NearTie(dy);
            m_check->lowX = std::min(m_check->lowX, p.x);
            m_check->lowY = std::min(m_check->lowY, p.y);
        }
        return p;
    }

    static int32_t Clamp(int32_t index, const std::vector<PointI>& line)
    {
        return std::clamp<int32_t>(index, 0, int32_t(line.size()) - 1);
    }
    static bool IsCorner(const std::vector<int32_t>& types, int32_t k)
    {
        return size_t(k) < types.size() && (types[size_t(k)] == 1 || types[size_t(k)] == 3);
    }

    // Averages the shares covered on the two sides, so sides of unequal length read one common
    // profile position. It can slightly pass 1 at the end, where the profile holds its last value.
    double Position() const
    {
        const double a = m_L1 > 0 ? (m_c1 + m_w1) / m_L1 : 0, b = m_L2 > 0 ? (m_c2 + m_w2) / m_L2 : 0;
        return 0.5 * (a + b);
    }

    void Lookup()
    {
        m_pos = Position();
        const double d = ClampDensity(m_profile.At(m_pos));
        m_half = 0.5 * d;
        // The longer side gets the full half-spacing and the shorter one a share by length, so
        // both reach the section's end at about the same time: density 20 with lengths 200 and 50
        // gives 10 and 2.5.
        if (m_l1 > m_l2) {
            m_B = m_half;
            m_C = m_half * m_l2 / m_l1;
        } else {
            m_B = m_l2 > 0 ? m_half * m_l1 / m_l2 : m_half;
            m_C = m_half;
        }
        m_keep = m_keepLimit >= std::max(m_B, m_C);
    }

    // Starts afresh at a corner or at the column's end: no distance left to go, credit for a full
    // stitch on both sides, and two stitches owed, one for each side. A negative density owes none
    // and just places the next one.
    void Restart()
    {
        m_credit1 = m_credit2 = 1.5 * m_half;
        m_rem1 = m_rem2 = -0.01;
        m_smooth1 = m_smooth2 = false;
        m_correction = false;
        m_pending = m_negative ? 0 : 2;
    }

    // kindFull and kindPartial tell the pattern split which side the stitch ends on.
    void Place(double& credit, const PointI& here, const PointI& there, size_t& own, size_t other, bool& smooth,
               int kindFull, int kindPartial)
    {
        // Enough credit: the stitch reaches the edge and pays one half-spacing. A side gains about
        // two of its own half-spacings between its stitches, so a side shorter than about half the
        // other falls behind and gets shortened stitches.
        if (credit >= m_half) {
            PointI q = here;
            // After a shortened stitch the gap between this full stitch and the last one on the
            // side is wide, so each is drawn towards the other by a quarter of the excess over a
            // half-spacing. With a gap of 30 and a half of 10 each moves 5, leaving 20.
            if (smooth && own != 0) {
                Needle& r = m_records[own - 1];
                const double e = std::hypot(double(r.point.x) - q.x, double(r.point.y) - q.y);
                if (e > 0) {
                    const PointI rp = r.point;
                    r.point = Lerp(q, 0.75 + 0.25 * m_half / e, rp);
                    r.keep = true;
                    q = Lerp(q, 0.25 - 0.25 * m_half / e, rp);
                }
            }
            const PointI from = m_records.empty() ? q : m_records.back().point;
            Split(from, q, kindFull, m_keep);
            // Kept as index + 1 rather than a pointer, since adding records can reallocate them.
            own = m_records.size();
            if (m_pending == 0) {
                credit -= m_half;
                ++m_N;
                smooth = false;
            }
            // Set after Split, which needs the share of the previous stitch to know how far inside
            // the column this one began.
            m_t = 1;
        } else {
            // Runs from 0.5 with no credit up towards 1: credit 6 with a half of 10 gives 0.8, so
            // the stitch ends four fifths of the way from the other side. The credit is not spent
            // and keeps growing until a full stitch is due.
            m_t = 0.5 * credit / m_half + 0.5;
            const PointI q = Lerp(there, m_t, here);
            const PointI from = other != 0 ? m_records[other - 1].point : there;
            Split(from, q, kindPartial, m_keep);
            smooth = m_N > 2;
        }
    }

    // Adds needle points along the stitch where the pattern pixel is set, then the end point,
    // which is added with or without a pattern. The pattern is laid over the column's full width
    // m, not the stitch's own length n, so a shortened stitch still lines up with its neighbours.
    void Split(const PointI& a, const PointI& b, int kind, bool keep)
    {
        if (m_pattern) {
            const float ux = float(b.x) - float(a.x), uy = float(b.y) - float(a.y);
            const float len = std::sqrt(ux * ux + uy * uy);
            const int64_t n = int64_t(len);
            if (n > 0) {
                const bool g = m_records.empty() || m_records.back().keep;
                const int64_t W = m_pattern->GetSize().width, H = m_pattern->GetSize().height;
                const int64_t m = int64_t(len / std::max(float(m_t), 0.001f));
                const int64_t h = m / 2;
                const int64_t row = Mod(int64_t(double(H) * m_pos * m_patternScale), H);
                const bool endsOnSide1 = kind == 1 || kind == 3;
                // A shortened stitch starts at an edge, so nothing is skipped; a full one may
                // start inside the column after a shortened stitch, and the part of the width
                // before its start is skipped.
                const int64_t offset = (kind == 2 || kind == 3) ? 0 : m - n;
                // Stitches ending on side 1 count pattern columns down and the others up, so both
                // directions read the pattern the same way round. With W = 8, m = 20 and offset 0,
                // the columns begin 6, 7, 0 towards side 2 and 2, 1, 0 towards side 1.
                const int64_t a0 = W * ((m + W - 1) / W) + (endsOnSide1 ? m : 0);
                const float sx = ux / len, sy = uy / len;
                float x = float(a.x), y = float(a.y);
                for (int64_t j = 1; j < n; ++j) {
                    x += sx;
                    y += sy;
                    const int64_t col = Mod(endsOnSide1 ? a0 - offset - h - (j - 1) : a0 + offset - h + (j - 1), W);
                    if (m_pattern->GetPixelUnchecked(int(col), int(row)))
                        m_records.push_back({{RoundHalfAwayFromZero(x), RoundHalfAwayFromZero(y)}, g});
                }
            }
        }
        m_records.push_back({b, keep});
    }

    // The C++ remainder of a negative value is negative or zero; this keeps the result in 0 to m -
    // 1, as the unchecked pixel read needs: -3 with 8 gives 5.
    static int64_t Mod(int64_t v, int64_t m)
    {
        const int64_t r = v % m;
        return r < 0 ? r + m : r;
    }

    const ContinuousColumnDesc& m_desc;
    const QorSoftware::Graphics::BWMap* m_pattern = nullptr;
    const double m_keepLimit;
    const DensityProfile& m_profile;
    const bool m_negative;
    WalkCheck* const m_check;
    double m_L1 = 0, m_L2 = 0, m_patternScale = 0;

    // Carried from section to section.
    double m_credit1 = 0, m_credit2 = 0;
    // Just below zero, so the first stitch is placed before any advance.
    double m_rem1 = -0.01, m_rem2 = -0.01;
    int m_side = 1;
    bool m_correction = false;
    // Stitches still to be placed without advancing.
    int m_pending = 0;
    int64_t m_N = 0;
    bool m_smooth1 = false, m_smooth2 = false;
    size_t m_R1 = 0, m_R2 = 0; // record index + 1 of the last full needle point; 0 none
    double m_t = 1;
    double m_c1 = 0, m_c2 = 0;

    // The current section and spacing.
    const PointI* m_p1 = nullptr;
    const PointI* m_p2 = nullptr;
    int32_t m_m1 = 0, m_m2 = 0, m_i1 = 0, m_i2 = 0;
    double m_l1 = 0, m_l2 = 0, m_w1 = 0, m_w2 = 0;
    double m_pos = 0, m_half = 0, m_B = 0, m_C = 0;
    bool m_keep = true;

    std::vector<Needle> m_records;
};

void RemoveRepeats(std::vector<PointI>& pts) { pts.erase(std::unique(pts.begin(), pts.end()), pts.end()); }

// The pixel line of one side's curve and the index of each column point in it.
void SideLine(std::vector<PointI>& points, std::vector<int32_t>& types, std::vector<int32_t>& indices,
              std::vector<PointI>& line)
{
    // The curve is built from all points before the Bezier branch below reduces them to anchors.
    CCurveRep rep(points.data(), PointTypeView(types.data()), points.size(), false);
    for (const PointI& p : rep.Polyline(true).first)
        if (line.empty() || line.back() != p)
            line.push_back(p);
    if (!types.empty() && IsBezierFamily(types[0])) {
        std::vector<PointI> anchors;
        std::vector<int32_t> anchorTypes;
        // Points come in threes with the anchor in the middle: six points leave 1 and 4. The
        // indices are resized to match the anchors.
        for (size_t i = 1; i < points.size(); i += 3) {
            anchors.push_back(points[i]);
            anchorTypes.push_back(types[i]);
        }
        points = std::move(anchors);
        types = std::move(anchorTypes);
        indices.assign(points.size(), 0);
    }
    // With an odd count side 1 can have one point more than there are indices: five corners give
    // sides of 3 and 2 but two indices each.
    const size_t n = std::min(points.size(), indices.size());
    if (!line.empty() && n > 0)
        CStitchManager::GenerateIndices(line.data(), int32_t(line.size()), points.data(), int32_t(n), indices.data());
}

} // namespace

void ContinuousColumnDesc::SwapSides()
{
    std::swap(points1, points2);
    std::swap(types1, types2);
    std::swap(indices1, indices2);
    std::swap(line1, line2);
}

namespace {

std::vector<PointI> Walk(const ContinuousColumnDesc& desc, int32_t density,
                         const QorSoftware::Graphics::BWMap* patternRepeat, QorSoftware::optional<uint32_t> section,
                         const Properties::FillDensityData2* densityData, int32_t marker, WalkCheck* check)
{
    const size_t pairs = std::min(desc.indices1.size(), desc.indices2.size());
    if (pairs < 2 || desc.line1.empty() || desc.line2.empty())
        return {};
    if (section && uint64_t(*section) + 1 >= pairs)
        return {};
    DensityProfile profile;
    const double keepLimit = BuildProfile(profile, density, densityData, marker);
    ColumnWalk walk(desc, patternRepeat, keepLimit, profile, density, check);
    if (section) {
        // A single section counts as the last one, so its stitches land on its ends.
        walk.Section(int32_t(*section), true);
    } else {
        for (size_t k = 0; k + 1 < pairs; ++k)
            walk.Section(int32_t(k), k + 2 == pairs);
    }
    return walk.Result(densityData && densityData->mode != Properties::FillDensityData2::MultiColour);
}

// A plain column whose needle points can be moved to another place: corners only
// (straight sides: control points at 0.33 and 0.66 of each step, rounded, then halved
// and drawn as pixel lines), at places from 0 to the limit.
bool Movable(const PointI* points, const int32_t* types, int32_t count)
{
    if (!points || !types || count < kMovableLeast)
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (types[i] != 1 || points[i].x < 0 || points[i].y < 0 || points[i].x >= kMovableLimit ||
            points[i].y >= kMovableLimit)
            return false;
    return true;
}

// The needle points of column shapes walked before on this thread, relative to the
// first column point. Every rounding of such a walk happens at a place plus a part of
// a step that is the same at every place, so the points move with the column: a
// rounding at a tie (halves round up at places from 0 on) or near one (recorded by the
// walk, not kept) aside.
class CColumnShapes {
public:
    // Must hold each value that can change the walk: of the density data these are the mode, the
    // base density and the three numbers of a marker that BuildProfile reads. A further input
    // there needs a field here, or a column would get the points of a different one.
    struct Key {
        int32_t density = 0;
        bool hasData = false;
        int32_t mode = 0, base = 0;
        std::vector<uint32_t> markers; // position, halfway and density bits of each marker
        std::vector<PointI> shape;     // the column points less the first

        bool operator==(const Key&) const = default;
    };

    static Key MakeKey(const PointI* points, int32_t count, int32_t density,
                       const Properties::FillDensityData2* data)
    {
        Key key;
        key.density = density;
        key.hasData = data != nullptr;
        if (data) {
            key.mode = data->mode;
            key.base = data->baseDensity;
            for (const auto& m : data->markers)
                key.markers.insert(key.markers.end(), {std::bit_cast<uint32_t>(m.position),
                                                       std::bit_cast<uint32_t>(m.halfway),
                                                       std::bit_cast<uint32_t>(m.density)});
        }
        key.shape.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i)
            key.shape.push_back({points[i].x - points[0].x, points[i].y - points[0].y});
        return key;
    }

    // The points at the origin, when the shape is known and its roundings stay at places
    // from 0 on there.
    bool Find(const Key& key, PointI origin, std::vector<PointI>& out) const
    {
        for (const Entry& e : m_entries) {
            if (!(e.key == key))
                continue;
            // With a first point at 100 and a lowest rounded place of 97, lowX is -3, so an origin
            // of 2 is refused. Returning at once is enough, since Keep holds one entry per key.
            if (int64_t(origin.x) + e.lowX < 0 || int64_t(origin.y) + e.lowY < 0)
                return false;
            out.clear();
            out.reserve(e.points.size());
            for (const PointI& p : e.points)
                out.push_back({p.x + origin.x, p.y + origin.y});
            return true;
        }
        return false;
    }

    void Keep(Key key, PointI origin, const std::vector<PointI>& points, const WalkCheck& check)
    {
        Entry e;
        e.key = std::move(key);
        e.lowX = check.lowX == INT32_MAX ? 0 : int64_t(check.lowX) - origin.x;
        e.lowY = check.lowY == INT32_MAX ? 0 : int64_t(check.lowY) - origin.y;
        e.points.reserve(points.size());
        for (const PointI& p : points)
            e.points.push_back({p.x - origin.x, p.y - origin.y});
        // A shape refused at a place too near the origin is walked there and kept anew.
        for (Entry& known : m_entries)
            if (known.key == e.key) {
                known = std::move(e);
                return;
            }
        if (m_entries.size() < kRememberedShapes) {
            m_entries.push_back(std::move(e));
        } else {
            // A full list is overwritten slot by slot in a circle, however often an entry is still
            // used.
            m_entries[m_next] = std::move(e);
            m_next = (m_next + 1) % kRememberedShapes;
        }
    }

private:
    struct Entry {
        Key key;
        int64_t lowX = 0, lowY = 0; // lowest placed coordinates less the first column point's
        std::vector<PointI> points;
    };
    std::vector<Entry> m_entries;
    size_t m_next = 0;
};

// One store for each thread, so lookups need no lock.
thread_local CColumnShapes t_columnShapes;

} // namespace

std::vector<PointI> ContinuousColumnNeedlePts(const ContinuousColumnDesc& desc, int32_t density,
                                              const QorSoftware::Graphics::BWMap* patternRepeat,
                                              QorSoftware::optional<uint32_t> section,
                                              const Properties::FillDensityData2* densityData, int32_t marker)
{
    return Walk(desc, density, patternRepeat, section, densityData, marker, nullptr);
}

// Walks a column with no pattern, section or marker, or shifts an earlier result to this place.
// Null pointers or a count of zero leave the description empty, and the walk then returns no
// points.
std::vector<PointI> PlainColumnNeedlePts(const PointI* points, const int32_t* types, int32_t count, int32_t density,
                                         const Properties::FillDensityData2* densityData)
{
    const bool movable = g_reuseColumnShapes.load(std::memory_order_relaxed) && Movable(points, types, count);
    std::vector<PointI> pts;
    CColumnShapes::Key key;
    if (movable) {
        key = CColumnShapes::MakeKey(points, count, density, densityData);
        if (t_columnShapes.Find(key, points[0], pts))
            return pts;
    }
    ContinuousColumnDesc desc;
    MakeContinuousColumnDesc(points, types, count, {}, desc);
    WalkCheck check;
    pts = Walk(desc, density, nullptr, {}, densityData, -1, &check);
    // A walk that rounded near a tie or below zero is returned but not remembered, since its
    // points need not shift exactly.
    const bool fromZero = (check.lowX == INT32_MAX || check.lowX >= 0) && (check.lowY == INT32_MAX || check.lowY >= 0);
    if (movable && !check.nearTie && fromZero)
        t_columnShapes.Keep(std::move(key), points[0], pts, check);
    return pts;
}

void SetColumnShapeReuse(bool on) { g_reuseColumnShapes.store(on, std::memory_order_relaxed); }

std::vector<PointI> CStitchManager::GetContinuousColumnNeedlePts(ContinuousColumnDesc& desc, int32_t density,
                                                                 int32_t pattern,
                                                                 QorSoftware::optional<uint32_t> section,
                                                                 const Properties::FillDensityData2* densityData,
                                                                 int32_t marker)
{
    // One repeat of the satin pattern drawn for the column's density; none (an unreadable
    // system page) or an empty one stitches plain satin.
    std::unique_ptr<QorSoftware::Graphics::BWMap> repeat;
    // Widened before taking the absolute value, because the least 32-bit integer has no positive
    // counterpart.
    if (pattern != 0)
        repeat = QorSoftware::GetPatternRepeat(pattern, int32_t(std::min<int64_t>(std::abs(int64_t(density)), INT32_MAX)));
    return ContinuousColumnNeedlePts(desc, density, repeat.get(), section, densityData, marker);
}

bool MakeContinuousColumnDesc(const PointI* points, const int32_t* types, int32_t count,
                              QorSoftware::optional<uint32_t> section, ContinuousColumnDesc& desc)
{
    desc = {};
    if (!points || !types || count <= 0)
        return false;
    const int32_t first = types[0];
    // Types 0 and 1 alternate sides point by point; the Bezier family alternates in threes, so
    // points 0 to 2 go to side 1 and 3 to 5 to side 2. The first type decides for the whole
    // column.
    const int32_t group = first == 0 || first == 1 ? 1 : (IsBezierFamily(first) ? 3 : 0);
    if (group == 0)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const bool side1 = (i / group) % 2 == 0;
        (side1 ? desc.points1 : desc.points2).push_back(points[i]);
        (side1 ? desc.types1 : desc.types2).push_back(types[i]);
    }
    desc.indices1.assign(size_t(count / 2), 0);
    desc.indices2.assign(size_t(count / 2), 0);
    if (section) {
        const uint64_t s = *section;
        if (s + 1 >= desc.indices1.size())
            return false;
        // The line holds this section alone, so its two indices mark the line's ends and the other
        // indices stay 0; the result must be walked with the same section.
        auto sideSection = [&](const std::vector<PointI>& pts, const std::vector<int32_t>& tps,
                               std::vector<int32_t>& indices, std::vector<PointI>& line) {
            CStitchManager::GetPointsInSplitUpCurveSection(pts.data(), tps.data(), int32_t(pts.size()), int32_t(s),
                                                           line);
            if (line.size() < 2)
                return false;
            indices[s] = 0;
            indices[s + 1] = int32_t(line.size()) - 1;
            return true;
        };
        return sideSection(desc.points1, desc.types1, desc.indices1, desc.line1) &&
               sideSection(desc.points2, desc.types2, desc.indices2, desc.line2);
    }
    SideLine(desc.points1, desc.types1, desc.indices1, desc.line1);
    SideLine(desc.points2, desc.types2, desc.indices2, desc.line2);
    return true;
}

namespace {

void ColourMarkerPasses(ICreateStitchesContext& ctx, ContinuousColumnDesc& desc, int32_t density, int32_t pattern,
                        QorSoftware::optional<uint32_t> section, const Properties::FillDensityData2& data)
{
    const size_t markers = data.markers.size();
    for (size_t i = 0; i < markers; ++i) {
        std::vector<PointI> pts =
            CStitchManager::GetContinuousColumnNeedlePts(desc, density, pattern, section, &data, int32_t(i));
        if (!pts.empty()) {
            // Later passes change colour if it differs, move to their first point if the thread is
            // not there already, and tie in along their first stitch. The first pass goes on in
            // the current colour.
            if (i > 0) {
                const CEmbThread& thread = data.markers[i].thread;
                CEmbThread recentColour;
                if (ctx.GetRecentColours(1, &recentColour) == 1 &&
                    !QorSoftware::Qh4::Equal_Simple(recentColour, thread, true))
                    CStitchManager::ColourOutPut(ctx, thread, pts[0]);
                CEmbStitch recent;
                if (ctx.GetRecentStitches(1, &recent) == 1 && recent.pt != pts[0])
                    ctx.Add(CEmbStitch(pts[0], EmbStitchType::Stitch, true, true));
                const PointI to = pts.size() > 1 ? pts[1] : pts[0];
                const double dx = double(to.x) - pts[0].x, dy = double(to.y) - pts[0].y;
                const double len = std::hypot(dx, dy);
                const PointF dir = len == 0 ? PointF{1, 0} : PointF{float(dx / len), float(dy / len)};
                CStitchManager::TieStitch(ctx, kColourTieKind, &dir);
            }
            RemoveRepeats(pts);
            CStitchManager::PolylineOutPut(ctx, pts[0], pts.data(), pts.size(), EmbStitchType::Stitch, false);
        }
        // The stitch to side 2's end comes once, after the last marker, even if that pass had no
        // points.
        if (i + 1 == markers) {
            if (!desc.points2.empty())
                CStitchManager::StitchOutPut(ctx, desc.points2.back(), EmbStitchType::Stitch, EmbStitchType::Stitch,
                                             kClosingMaxLength);
        } else {
            CEmbStitch recent[2];
            if (ctx.GetRecentStitches(2, recent) == 2 && recent[1].stitchType == EmbStitchType::Stitch)
                CStitchManager::AutoTieStitch(ctx, nullptr);
        }
    }
}

void ContinuousColumnOutput(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, int32_t count,
                            int32_t density, int32_t pattern, QorSoftware::optional<uint32_t> section,
                            const Properties::FillDensityData2* densityData)
{
    using CS = CStitchManager;
    const bool multiColour = densityData && densityData->mode == Properties::FillDensityData2::MultiColour;
    if (!multiColour && density >= 0 && pattern == 0 && !section && Movable(points, types, count)) {
        // As below; with corners only, side 1 starts at the first column point and side 2
        // ends at the last odd one.
        std::vector<PointI> pts = PlainColumnNeedlePts(points, types, count, density, densityData);
        if (!pts.empty()) {
            RemoveRepeats(pts);
            CS::PolylineOutPut(ctx, points[0], pts.data(), pts.size(), EmbStitchType::Stitch, false);
        }
        // Count 6 ends on index 5 and count 5 on index 3, the last point of side 2 in both cases.
        CS::StitchOutPut(ctx, points[count % 2 == 0 ? count - 1 : count - 2], EmbStitchType::Stitch, EmbStitchType::Stitch,
                         kClosingMaxLength);
        return;
    }
    ContinuousColumnDesc desc;
    const bool made = MakeContinuousColumnDesc(points, types, count, section, desc);
    // For a section a failed description may be half filled, so it is not walked; without a
    // section it is empty and yields no needle points.
    if (!made && section)
        return;
    if (densityData && densityData->mode == Properties::FillDensityData2::MultiColour) {
        ColourMarkerPasses(ctx, desc, density, pattern, section, *densityData);
        return;
    }
    // A negative density makes underlay: one walk starting from each side, the second reversed and
    // appended, so the thread goes to the column's far end and back.
    if (density < 0) {
        std::vector<PointI> a = CS::GetContinuousColumnNeedlePts(desc, density, pattern, section, densityData, -1);
        desc.SwapSides();
        const std::vector<PointI> b =
            CS::GetContinuousColumnNeedlePts(desc, density, pattern, section, densityData, -1);
        a.insert(a.end(), b.rbegin(), b.rend());
        RemoveRepeats(a);
        if (!a.empty() && !desc.points1.empty()) {
            CS::BreakupForZigzagSatinUnderlay(a, kUnderlayBreakLength);
            CS::PolylineOutPut(ctx, desc.points1[0], a.data(), a.size(), EmbStitchType::Stitch, false);
        }
        return;
    }
    std::vector<PointI> pts = CS::GetContinuousColumnNeedlePts(desc, density, pattern, section, densityData, -1);
    if (!pts.empty()) {
        // Needle points need at least two pairs, so side 1 has a first point here.
        RemoveRepeats(pts);
        CS::PolylineOutPut(ctx, desc.points1[0], pts.data(), pts.size(), EmbStitchType::Stitch, false);
    }
    // A column without side points has no end to close on.
    if (!desc.points2.empty())
        CS::StitchOutPut(ctx, desc.points2.back(), EmbStitchType::Stitch, EmbStitchType::Stitch, kClosingMaxLength);
}

class CContinuousColumn final : public IContinuousColumn {
public:
    void ContinuousColumn(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, int32_t count,
                          int32_t density, int32_t pattern, QorSoftware::optional<uint32_t> section,
                          const Properties::FillDensityData2* densityData) override
    {
        ContinuousColumnOutput(ctx, points, types, count, density, pattern, section, densityData);
    }
};

} // namespace

IContinuousColumn& DefaultContinuousColumn()
{
    // Created on first use and shared; the class has no members, so one object serves all callers.
    static CContinuousColumn generator;
    return generator;
}

} // namespace ShapeListObjects
