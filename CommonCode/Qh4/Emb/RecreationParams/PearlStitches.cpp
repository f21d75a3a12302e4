/*
 * Sews a pearl string down: its curve is turned into pixels, needle points are picked from them at
 * a spacing set by the pearl size, and ties are added before the first and after the last. The
 * tied points become the pearl stitches whatever the mode, and the two checks then run on those
 * same points, corners first and collisions second. Both checks write into one array of marks per
 * point, which is cut into lines of one kind to make the error drawings. The sewing stitches are
 * filled in only when no check has failed.
 */
#include "Qh4/Emb/RecreationParams/PearlStitches.h"

#include "Maths/CurveToPixels.h"
#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/RecreationParams/FloatRounding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Qh4::RecreationParams {

using CommonTypes::PointF;
using CommonTypes::PointI;

namespace {

struct NeedlePointsResult {
    PointF start{1, 0};
    PointF end{1, 0};
    std::vector<PointI> needlePoints;
};


// Unit vector from a to b, or `fallback` when they are (almost) the same point.
PointF Direction(PointI a, PointI b, PointF fallback)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0.0001)
        return fallback;
    return PointF{float(dx / len), float(dy / len)};
}

// Size 30 gives 30 * 15 / 20 = 22, plus 20 makes 42. Sizes 20 and 40 have their own values, 10
// below what the formula would give. The result is at least 20, so consecutive needle points
// cannot coincide.
int PearlSpacing(uint16_t size)
{
    if (size == 20)
        return 25;
    if (size == 40)
        return 40;
    return (int(size) * 15) / 20 + 20;
}

// Unsigned wrapping keeps negative differences right: -3 becomes 2^32 - 3, whose square is 9
// modulo 2^32. The result is exact as long as the true squared distance fits 32 bits.
uint32_t SquaredDistance(PointI a, PointI b)
{
    const uint32_t dx = uint32_t(a.x) - uint32_t(b.x), dy = uint32_t(a.y) - uint32_t(b.y);
    return dx * dx + dy * dy;
}

std::vector<PointI> AddTieStitches(const NeedlePointsResult& r)
{
    const auto& n = r.needlePoints;
    if (n.empty())
        return {};
    // The step is rounded once and then multiplied, so tie points are evenly spaced on whole
    // coordinates. Direction (1, 0) gives steps of (2, 0): before a first needle point at x = 100
    // the lead-in runs 80, 82 ... 98, and after a last one at 200 the tail runs 202 ... 212.
    const PointI q{RoundHalfAwayFromZeroF(r.start.x * 20 / 10), RoundHalfAwayFromZeroF(r.start.y * 20 / 10)};
    const PointI qe{RoundHalfAwayFromZeroF(r.end.x * 12 / 6), RoundHalfAwayFromZeroF(r.end.y * 12 / 6)};
    std::vector<PointI> out;
    out.reserve(n.size() + 16);
    for (int i = 0; i < 10; ++i)
        out.push_back(PointI{n.front().x - 10 * q.x + i * q.x, n.front().y - 10 * q.y + i * q.y});
    out.insert(out.end(), n.begin(), n.end());
    for (int j = 1; j <= 6; ++j)
        out.push_back(PointI{n.back().x + j * qe.x, n.back().y + j * qe.y});
    return out;
}

// Radius of the circle that stands for a segment around its midpoint: a length of 25 gives 12.5,
// but the value jumps to 25 just above 33 and to 40 above 40.
float Reach(float length)
{
    if (length <= 33)
        return length / 2;
    if (length <= 40)
        return 25;
    return 40;
}

PointF Midpoint(PointI a, PointI b) { return PointF{(float(a.x) + float(b.x)) * 0.5f, (float(a.y) + float(b.y)) * 0.5f}; }

// Circles that just touch count as colliding: two radii of 12.5 reach each other at a midpoint
// distance of 25.
bool Reaches(float ra, float rb, PointF ma, PointF mb)
{
    const float dx = ma.x - mb.x, dy = ma.y - mb.y;
    const float sum = ra + rb;
    return sum * sum >= dx * dx + dy * dy;
}

// Largest pair reach is 40 + 40; cells are wider so float rounding cannot hide a pair.
constexpr double kCollisionCell = 128.0;

} // namespace

// ---- ErrorLine ----------------------------------------------------------------

ErrorLine& ErrorLine::AddPointPair(PointI a, PointI b)
{
    points.push_back(a);
    points.push_back(b);
    return *this;
}

ErrorLine ErrorLine::Concat(const ErrorLine& other) const
{
    ErrorLine out(kind);
    out.points = points;
    if (!other.points.empty())
        out.points.insert(out.points.end(), other.points.begin() + 1, other.points.end());
    return out;
}

std::vector<ErrorLine> JoinedErrorLines(const std::vector<PointI>& points, const std::function<int(size_t)>& kindOf)
{
    std::vector<ErrorLine> lines;
    // Neighbouring lines share their boundary point: kinds 0, 1, 1 over four points give P0 P1 and
    // P1 P2 P3. Fewer than two points give no line.
    for (size_t s = 0; s + 1 < points.size(); ++s) {
        ErrorLine line(kindOf(s));
        line.AddPointPair(points[s], points[s + 1]);
        // Joined in place: building each joined line anew would copy a long run over and
        // over.
        if (!lines.empty() && lines.back().kind == line.kind)
            lines.back().points.push_back(points[s + 1]);
        else
            lines.push_back(std::move(line));
    }
    return lines;
}

// ---- PointGrid ------------------------------------------------------------------

PointGrid::PointGrid(const std::vector<PointF>& points, double cellSize) : m_cell(cellSize)
{
    m_sorted.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        m_sorted.emplace_back(Key(CellOf(points[i].x), CellOf(points[i].y)), uint32_t(i));
    std::sort(m_sorted.begin(), m_sorted.end());
}

int64_t PointGrid::CellOf(float v) const
{
    const double c = std::floor(double(v) / m_cell);
    // NaN does not equal itself and goes to cell 0; the clamp below keeps huge or infinite values
    // within the 32-bit halves of the key.
    if (!(c == c))
        return 0;
    return int64_t(std::clamp(c, -2147483648.0, 2147483647.0));
}

uint64_t PointGrid::Key(int64_t cx, int64_t cy) const
{
    // The cast to uint32_t stops a negative cy from spreading its sign bits into the upper half:
    // cell (1, -1) becomes 0x00000001FFFFFFFF.
    return uint64_t(uint32_t(int32_t(cx))) << 32 | uint32_t(int32_t(cy));
}

// Gives candidates only: it misses nothing within one cell size, but farther points come along, so
// the caller must still test the real distance.
void PointGrid::Near(PointF p, std::vector<uint32_t>& out) const
{
    out.clear();
    const int64_t cx = CellOf(p.x), cy = CellOf(p.y);
    for (int64_t x = cx - 1; x <= cx + 1; ++x)
        for (int64_t y = cy - 1; y <= cy + 1; ++y) {
            const uint64_t key = Key(x, y);
            auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), std::make_pair(key, uint32_t(0)));
            for (; it != m_sorted.end() && it->first == key; ++it)
                out.push_back(it->second);
        }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// ---- PearlStitches ----------------------------------------------------------------

std::vector<PointI> PearlStitchAddTie(float startX, float startY, const std::vector<PointI>& needlePoints, float endX,
                                      float endY)
{
    NeedlePointsResult r;
    r.start = PointF{startX, startY};
    r.end = PointF{endX, endY};
    r.needlePoints = needlePoints;
    return AddTieStitches(r);
}

PearlStitchesResult PearlStitches(const YarnOrPearlObject& object, EPearlStitchesErrorCalculation mode)
{
    std::vector<PointI> control;
    std::vector<int32_t> types;
    for (const auto& p : object.points) {
        control.push_back(PointI{Maths::RoundHalfAwayFromZero(p.x), Maths::RoundHalfAwayFromZero(p.y)});
        types.push_back(int32_t(p.corner));
    }
    const auto pixels = Maths::QorCurveToPixels(control.data(), types.data(), int(control.size()));

    NeedlePointsResult np;
    if (!pixels.empty()) {
        const int s = PearlSpacing(object.size);
        // Multiplied unsigned, because the largest 16-bit size gives a spacing of 49171, whose
        // square no longer fits a signed 32-bit int.
        const uint32_t s2 = uint32_t(s) * uint32_t(s);
        np.needlePoints.push_back(pixels.front());
        bool lastTaken = pixels.size() == 1;
        for (size_t i = 1; i < pixels.size(); ++i) {
            lastTaken = false;
            // The distance is taken straight from the last needle point, not along the curve. At
            // spacing 25, level pixels from x = 0 to 60 give needle points 0, 25 and 50.
            if (SquaredDistance(pixels[i], np.needlePoints.back()) >= s2) {
                np.needlePoints.push_back(pixels[i]);
                lastTaken = true;
            }
        }
        const auto& n = np.needlePoints;
        // With a single needle point both directions keep their default (1, 0), so the ties run
        // horizontally.
        if (n.size() >= 2) {
            np.start = Direction(n[0], n[1], np.start);
            np.end = Direction(n[n.size() - 2], n.back(), np.end);
            // Where the curve goes on past the last needle point, the end tie follows that
            // remainder.
            if (!lastTaken && !(pixels.back() == n.back()))
                np.end = Direction(n.back(), pixels.back(), np.end);
        }
    }
    const std::vector<PointI> tied = AddTieStitches(np);

    PearlStitchesResult result;
    result.pearlStitches.reserve(tied.size());
    for (const auto& p : tied)
        result.pearlStitches.emplace_back(
            p, result.pearlStitches.empty() ? EmbStitchType::ColourChange : EmbStitchType::Stitch, true, true);

    auto succeed = [&result] {
        result.stitches = result.pearlStitches;
        result.success = true;
    };
    if (mode == EPearlStitchesErrorCalculation::NoErrorCheck) {
        succeed();
        return result;
    }
    const bool collect = mode == EPearlStitchesErrorCalculation::CollectErrors;
    const auto& P = tied;
    const size_t n = P.size();
    std::vector<int> marks(n, 0);
    bool failed = false;

    // Sharp corners: the angle between the incoming direction and the outgoing one.
    for (size_t k = 2; k < n && !failed; ++k) {
        const PointI a = P[k - 2], b = P[k - 1], c = P[k];
        double turn = 0;
        // Mirroring c through b makes straight sewing an angle of 0. For (0, 0), (25, 0), (25, 25)
        // the mirrored point is (25, -25) and the turn 90. Coinciding points have no direction and
        // count as no turn.
        if (!(b == a) && !(b == c))
            turn = Maths::GetInternalAngleAtMidPoint(a, b, PointI{2 * b.x - c.x, 2 * b.y - c.y});
        if (turn > 59.9) {
            marks[k - 2] = marks[k - 1] = marks[k] = 1;
            failed = !collect;
        }
    }

    // Self-collision between segments more than two groups apart.
    if (!failed && n >= 3) {
        // Each tie is one group, since its close stitches would otherwise collide with each other;
        // each segment between needle points is its own. Four needle points give n = 20: segments
        // 0 to 9 are group 0, then 10, 11 and 12 are groups 1 to 3, and 13 to 18 are group 4.
        const size_t segments = n - 1;
        std::vector<size_t> group(segments);
        size_t next = 1;
        for (size_t s = 0; s < segments; ++s) {
            if (s < 10)
                group[s] = 0;
            else if (s + 7 < n)
                group[s] = next++;
            else
                group[s] = next;
        }
        std::vector<PointF> mid(segments);
        std::vector<float> reach(segments);
        for (size_t s = 0; s < segments; ++s) {
            mid[s] = Midpoint(P[s], P[s + 1]);
            reach[s] = Reach(std::hypot(float(P[s + 1].x) - float(P[s].x), float(P[s + 1].y) - float(P[s].y)));
        }
        const PointGrid grid(mid, kCollisionCell);
        std::vector<uint32_t> near;
        for (size_t a = 0; a < segments && !failed; ++a) {
            grid.Near(mid[a], near);
            for (const uint32_t b : near) {
                // Groups never decrease with the index, so for b > a the unsigned difference
                // cannot wrap.
                if (b <= a || group[b] - group[a] <= 2)
                    continue;
                if (!Reaches(reach[a], reach[b], mid[a], mid[b]))
                    continue;
                if (!collect) {
                    failed = true;
                    break;
                }
                // Only a segment with both points unmarked gets a 2, so corner marks stay as they
                // are.
                if (marks[a] == 0 && marks[a + 1] == 0)
                    marks[a] = marks[a + 1] = 2;
                if (marks[b] == 0 && marks[b + 1] == 0)
                    marks[b] = marks[b + 1] = 2;
            }
        }
    }

    if (collect && std::any_of(marks.begin(), marks.end(), [](int m) { return m != 0; })) {
        const auto lines = JoinedErrorLines(P, [&marks](size_t s) {
            if (marks[s] == 1 && marks[s + 1] == 1)
                return 1;
            if (marks[s] == 2 && marks[s + 1] == 2)
                return 2;
            return 0;
        });
        for (const auto& line : lines) {
            if (line.kind == 0)
                continue;
            const PearlStitchesResult::DrawFunctions::RGB rgb =
                line.kind == 1 ? PearlStitchesResult::DrawFunctions::RGB{250, 20, 20}
                               : PearlStitchesResult::DrawFunctions::RGB{200, 80, 220};
            // The points are copied into the drawing, because the caller runs it after `lines` is
            // gone.
            result.errorDrawings.push_back(
                [points = line.points, rgb](PearlStitchesResult::DrawFunctions& f) { f.drawLine(points, rgb); });
        }
    }
    // Marks are set on neighbouring points and never change to another kind, so when collecting,
    // any mark yields at least one drawing and the list alone tells of failure.
    if (failed || !result.errorDrawings.empty()) {
        result.hasErrors = true;
        return result;
    }
    succeed();
    return result;
}

} // namespace QorSoftware::Qh4::RecreationParams
