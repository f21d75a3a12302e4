/*
 * Turns closed hypotrochoids into integer points, as a pixel line or as a polyline, by halving
 * parameter intervals until the pieces are small or flat enough. Curve yields unrotated float
 * points for a parameter counted in turns; the rotation is applied next and rounding comes last.
 * The pixel line traces the full curve section by section, whereas the polyline subdivides one
 * petal and adds turned copies of it. The polyline's split test also runs the pixel tracer, to
 * measure how far the curve strays from a candidate segment.
 */
#include "StitchCreation/SpiroGraph/Hypotrochoid.h"

#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::StitchCreation {

namespace {

constexpr double kPi = 3.141592653589793;

// The bisections end once the tolerances are met; these bounds end them where the
// curve moves further than the tolerance between neighbouring float parameters
// (huge curves) or where the tolerance is too fine to be met at all.
constexpr int kMaxBisectionDepth = 40;
// Split tolerances finer than 2 units cannot be met by rounded pixels and would split
// every interval down to the float resolution: shorter lengths split as 2 units do.
constexpr unsigned kSmallestSplitLength = 2;

// The pen turns k times as fast as the centre and in the opposite sense. With r = mR/n, k is n/m -
// 1: for n = 5 and m = 2 it is 1.5, so the pen is back at its start after 2 turns of the centre.
// The rolling radius is a divisor here and must not be 0.
struct Curve {
    Curve(float radius, float rolling, float pen) : R(radius), r(rolling), d(pen), k(radius / rolling - 1) {}

    CPointF At(float t) const
    {
        const float phi = static_cast<float>(static_cast<double>(t + t) * kPi);
        const float kphi = k * phi;
        return {(R - r) * std::cos(phi) + d * std::cos(kphi), (R - r) * std::sin(phi) - d * std::sin(kphi)};
    }

    float R, r, d, k;
};

struct Rotation {
    explicit Rotation(float degrees)
    {
        const double a = static_cast<double>(degrees) * kPi / 180.0;
        sin = static_cast<float>(std::sin(a));
        cos = static_cast<float>(std::cos(a));
    }
    // Takes a ready sine and cosine, in that order, so Rotation(0, 1) is the identity, while the
    // constructor with one argument expects degrees.
    Rotation(float s, float c) : sin(s), cos(c) {}

    CPointF Apply(CPointF p) const { return {p.x * cos - p.y * sin, p.x * sin + p.y * cos}; }

    float sin = 0;
    float cos = 1;
};

CPoint Round(CPointF p)
{
    return {Maths::RoundHalfAwayFromZero(static_cast<double>(p.x)), Maths::RoundHalfAwayFromZero(static_cast<double>(p.y))};
}

float Distance(CPointF a, CPointF b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Only neighbouring equal points are merged; a point met again later, where the curve crosses
// itself, stays.
void RemoveConsecutiveDuplicates(std::vector<CPoint>& points)
{
    points.erase(std::unique(points.begin(), points.end()), points.end());
}

// Appends a piece, dropping the result's last point where the piece starts on it.
void AppendJoined(std::vector<CPoint>& result, const std::vector<CPoint>& piece)
{
    if (!result.empty() && !piece.empty() && result.back() == piece.front())
        result.pop_back();
    result.insert(result.end(), piece.begin(), piece.end());
}

// The leaf ends of a bisection of [t0, t1] into pieces no wider than one pixel; the
// start of the interval is not included. a and b are the rounded ends, handed down so
// that each curve point is computed once.
void ShortPixelLine(const Curve& c, float t0, float t1, CPoint a, CPoint b, const Rotation& rot, int depth,
                    std::vector<CPoint>& out)
{
    const float tm = (t0 + t1) * 0.5f;
    // A leaf adds only its end, because its start is the end of the leaf before. Ends (0,0) and
    // (1,1) touch diagonally and are done; (0,0) and (4,0) are halved again. The midpoint equals
    // an end once no float lies between the two, and halving further would then change nothing.
    if ((std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1) || tm == t0 || tm == t1 || depth >= kMaxBisectionDepth) {
        out.push_back(b);
        return;
    }
    const CPoint m = Round(rot.Apply(c.At(tm)));
    ShortPixelLine(c, t0, tm, a, m, rot, depth + 1, out);
    ShortPixelLine(c, tm, t1, m, b, rot, depth + 1, out);
}

std::vector<CPoint> PixelLineOfSection(const Curve& c, float t0, float t1, const Rotation& rot)
{
    std::vector<CPoint> result;
    // A section may be a full turn whose ends round to the same pixel, and the bisection would
    // take that for a finished piece. Starting from quarters gives it ends that lie apart.
    const float q = (t1 - t0) * 0.25f;
    std::vector<CPoint> quarter;
    CPoint start = Round(rot.Apply(c.At(t0)));
    for (int j = 0; j < 4; ++j) {
        const float from = t0 + static_cast<float>(j) * q, to = t0 + static_cast<float>(j + 1) * q;
        // The quarters' shared ends are the same float parameters, so the same points.
        const CPoint end = Round(rot.Apply(c.At(to)));
        quarter.clear();
        ShortPixelLine(c, from, to, start, end, rot, 0, quarter);
        AppendJoined(result, quarter);
        start = end;
    }
    return result;
}

// Distance of (px, py) from the line through a and b, or from a when they coincide.
double DistanceFromLine(double ax, double ay, double bx, double by, double px, double py)
{
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0)
        return std::hypot(px - ax, py - ay);
    return std::fabs((px - ax) * dy - (py - ay) * dx) / std::sqrt(length2);
}

bool NeedsSplit(const Curve& c, float t0, float t1, CPointF p0, CPointF p1, unsigned minLength, unsigned maxLength)
{
    // The cheapest test comes first: a chord that is too long splits without looking at the curve
    // between its ends.
    if (Distance(p0, p1) > static_cast<float>(std::max(maxLength, kSmallestSplitLength)))
        return true;
    const double halfMin = static_cast<double>(std::max(minLength, kSmallestSplitLength)) * 0.5;

    // Foot of the perpendicular from the middle onto the chord.
    const CPointF pm = c.At((t0 + t1) * 0.5f);
    const double ax = p0.x, ay = p0.y, dx = double(p1.x) - ax, dy = double(p1.y) - ay;
    const double length2 = dx * dx + dy * dy;
    double fx = ax, fy = ay;
    // When both ends coincide there is no chord direction, so the start serves as the foot. A
    // closed loop still splits, since its middle lies far from its start.
    if (length2 != 0) {
        const double s = ((pm.x - ax) * dx + (pm.y - ay) * dy) / length2;
        fx = ax + s * dx;
        fy = ay + s * dy;
    }
    if (std::hypot(pm.x - fx, pm.y - fy) > halfMin)
        return true;

    // The middle of an S-shaped section can lie on the chord, so the whole section is checked
    // pixel by pixel. The identity rotation keeps the pixels in the same unrotated frame as p0 and
    // p1.
    const std::vector<CPoint> pixels = PixelLineOfSection(c, t0, t1, Rotation(0.0f, 1.0f));
    if (pixels.empty())
        return false;
    double sum = 0, largest = 0;
    for (const CPoint& p : pixels) {
        const double e = DistanceFromLine(p0.x, p0.y, p1.x, p1.y, p.x, p.y);
        sum += e;
        largest = std::max(largest, e);
    }
    // The mean limit of 1.5 holds whatever the lengths: with minLength 10, errors averaging 2
    // split the section although none exceeds 5.
    return sum / static_cast<double>(pixels.size()) > 1.5 || largest > halfMin;
}

void PolylineOfSection(const Curve& c, float t0, float t1, unsigned minLength, unsigned maxLength, const Rotation& rot,
                       int depth, std::vector<CPointF>& out)
{
    const CPointF p0 = c.At(t0), p1 = c.At(t1);
    const float tm = (t0 + t1) * 0.5f;
    // Each leaf writes both of its ends, so inner points appear twice in the output; the callers
    // that round the points remove the repeats afterwards.
    if (tm == t0 || tm == t1 || depth >= kMaxBisectionDepth || !NeedsSplit(c, t0, t1, p0, p1, minLength, maxLength)) {
        out.push_back(rot.Apply(p0));
        out.push_back(rot.Apply(p1));
        return;
    }
    const size_t start = out.size();
    PolylineOfSection(c, t0, tm, minLength, maxLength, rot, depth + 1, out);
    const size_t middle = out.size();
    PolylineOfSection(c, tm, t1, minLength, maxLength, rot, depth + 1, out);
    // Two short halves that together stay short become one segment.
    if (middle - start == 2 && out.size() - middle == 2) {
        const CPointF l0 = out[start], l1 = out[start + 1], g0 = out[middle], g1 = out[middle + 1];
        if (Distance(l0, g1) < static_cast<float>(maxLength) && Distance(l0, l1) < static_cast<float>(minLength) &&
            Distance(g0, g1) < static_cast<float>(minLength)) {
            out.resize(start);
            out.push_back(l0);
            out.push_back(g1);
        }
    }
}

std::vector<CPoint> FromCPointFArray(const std::vector<CPointF>& points)
{
    std::vector<CPoint> out;
    out.reserve(points.size());
    for (const CPointF& p : points)
        out.push_back(Round(p));
    return out;
}

} // namespace

// Divides by the number of petals, so both generators return early when it is 0.
float RollingRadius(const ClosedSpirographParam& p)
{
    return static_cast<float>(p.VariationNumber) * p.Radius / static_cast<float>(p.NumberOfPetals);
}

std::vector<CPoint> GenerateClosedHypotrochoidPixelLine(const ClosedSpirographParam& param, float rotation)
{
    if (param.NumberOfPetals == 0)
        return {};
    const Curve c(param.Radius, RollingRadius(param), param.PenDistance);
    const Rotation rot(rotation);
    const uint32_t n = param.NumberOfPetals, m = param.VariationNumber;

    std::vector<CPoint> result;
    // Without a pen distance the curve is a circle of radius R - r, complete after one turn
    // whatever m is.
    if (std::fabs(static_cast<double>(param.PenDistance)) < 0.00001) {
        result = PixelLineOfSection(c, 0.0f, 1.0f, rot);
    } else if (m == 1) {
        // With m = 1 the curve closes in one turn, which is cut at the petals: n = 4 gives
        // sections 0 to 0.25, 0.25 to 0.5 and so on. Neighbours compute their shared end from the
        // same division, so the pixels there match.
        for (uint32_t j = 0; j < n; ++j)
            AppendJoined(result, PixelLineOfSection(c, static_cast<float>(j) / static_cast<float>(n),
                                                    static_cast<float>(j + 1) / static_cast<float>(n), rot));
    } else {
        for (uint32_t i = 0; i < m; ++i)
            AppendJoined(result, PixelLineOfSection(c, static_cast<float>(i), static_cast<float>(i + 1), rot));
    }
    // Sections leave out their first pixel, so the traced line begins one step after the start of
    // the curve. Where the line closes, its last pixel is repeated in front to supply that step.
    if (!result.empty() && std::abs(result.front().x - result.back().x) <= 1 &&
        std::abs(result.front().y - result.back().y) <= 1)
        result.insert(result.begin(), result.back());
    RemoveConsecutiveDuplicates(result);
    return result;
}

std::vector<float> GetFirstSectionTValuesOfHypotrochoid(const float& R, const float& r, const float& d)
{
    std::vector<float> cuts{0.0f};
    const float ratio = R / r;
    // The curvature changes sign within a petal only for r / (R/r - 1) < d < r; outside that range
    // the petal is cut at its middle alone. With R = 100 and r = 25 the range is 8.33 to 25.
    if (d < r && d > -r / (1 - ratio)) {
        float c = (d * d * (1 - ratio) / r / r + 1) * r / ((2 - ratio) * d);
        // Rounding at the ends of the range can put c just outside acos's domain.
        c = std::clamp(c, -1.0f, 1.0f);
        // The arc cosine is an angle of R/r times phi, so r / (2 pi R) converts it to turns. For R
        // = 100, r = 25, d = 10, c is -0.65 and the cut lies near 0.0907.
        cuts.push_back(std::acos(c) * r / (static_cast<float>(2 * kPi) * R));
    }
    const float middle = static_cast<float>(static_cast<double>(r) * 0.5 / static_cast<double>(R));
    const size_t before = cuts.size();
    cuts.push_back(middle);
    const float end = r / R;
    // The petal is symmetric about its middle, so the cut is mirrored: 0.0907 in a petal ending at
    // 0.25 gives 0.1593. Index 0 is left out because its mirror image is the end, added below.
    for (size_t i = before; i-- > 1;)
        cuts.push_back(end - cuts[i]);
    cuts.push_back(end);
    return cuts;
}

std::vector<CPointF> GetPolylineOfHypotrochoidSection(const float& R, const float& r, const float& d, const float& t0,
                                                      const float& t1, const unsigned& minLength,
                                                      const unsigned& maxLength, const float& rotation)
{
    std::vector<CPointF> out;
    PolylineOfSection(Curve(R, r, d), t0, t1, minLength, maxLength, Rotation(rotation), 0, out);
    return out;
}

std::vector<CPoint> GenerateClosedHypotrochoidPolyline(const ClosedSpirographParam& param, float rotation,
                                                       const unsigned& minLength, const unsigned& maxLength)
{
    if (param.NumberOfPetals == 0)
        return {};
    const float R = param.Radius, r = RollingRadius(param), d = param.PenDistance;
    const uint32_t n = param.NumberOfPetals, m = param.VariationNumber;

    std::vector<CPoint> result;
    // A pen distance that is tiny against r leaves a circle, which has no petals to repeat, so one
    // full turn is subdivided directly.
    if (static_cast<double>(r) * 0.00001 > std::fabs(static_cast<double>(d))) {
        result = FromCPointFArray(GetPolylineOfHypotrochoidSection(R, r, d, 0.0f, 1.0f, minLength, maxLength, rotation));
        RemoveConsecutiveDuplicates(result);
        return result;
    }

    const std::vector<float> cuts = GetFirstSectionTValuesOfHypotrochoid(R, r, d);
    std::vector<CPointF> petal;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const std::vector<CPointF> piece =
            GetPolylineOfHypotrochoidSection(R, r, d, cuts[i], cuts[i + 1], minLength, maxLength, rotation);
        petal.insert(petal.end(), piece.begin(), piece.end());
    }
    result = FromCPointFArray(petal);
    result.reserve(petal.size() * n);
    for (uint32_t f = 1; f < n; ++f) {
        // Moving on by one petal, m/n of a turn, equals turning the curve by that same angle: n =
        // 5 and m = 2 give 0.4 turns, or 144 degrees. The 64-bit product cannot overflow.
        const float q = static_cast<float>(static_cast<uint64_t>(m) * f) / static_cast<float>(n);
        const float beta = static_cast<float>(static_cast<double>(q + q) * kPi);
        const Rotation turn(std::sin(beta), std::cos(beta));
        // The copies are turned from the float petal, not from its rounded points, so each point
        // is rounded once. The petal already carries the requested rotation, and turns about the
        // origin simply add up.
        for (const CPointF& p : petal)
            result.push_back(Round(turn.Apply(p)));
    }
    RemoveConsecutiveDuplicates(result);
    return result;
}

} // namespace QorSoftware::StitchCreation
