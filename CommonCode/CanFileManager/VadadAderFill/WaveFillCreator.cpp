/*
 * Fills a shape with needle lines that follow one or more guide lines. SetGuideLines stores the
 * lines facing one way; MakeShapeWave lengthens them past the shape, stacks shifted copies beyond
 * the outer lines and lets CPolylineMorphing fill the bands between neighbours. The resulting
 * curves become one canvas of needle positions, chosen either by a raster fill pattern or by a
 * motif, and CreateDesignFromStitchPoints turns that canvas into stitches. Stacked copies
 * alternate in direction, so one ends near the start of the next. Point and type lists run in
 * parallel, with type 1 marking a corner.
 */
#include "CanFileManager/VadadAderFill/WaveFillCreator.h"

#include "CanFileManager/LineObjects.h"
#include "CanFileManager/SpecialityFills.h"
#include "CanFileManager/VadadAderFill/PolylineMorphing.h"
#include "Maths/CurveToPixels.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware {

CWaveFill::CWaveFill() : pattern(std::make_unique<FillPatternImpl>()) {}
CWaveFill::~CWaveFill() = default;

// The pattern object is not copied: the new shape gets a fresh one, which is enough because
// MakeCanvasStitchPoints sets it up before reading from it. A data member added to the class has
// to be added by hand both here and in operator=.
CWaveFill::CWaveFill(const CWaveFill& other)
    : CTrimmedShape(other), fillPattern(other.fillPattern), patternRect(other.patternRect),
      patternOrigin(other.patternOrigin), pattern(std::make_unique<FillPatternImpl>()), guideLines(other.guideLines),
      guideTypes(other.guideTypes), density(other.density), mirror(other.mirror), flip(other.flip),
      stitchLength(other.stitchLength), randomize(other.randomize), smooth(other.smooth),
      regeneratePoints(other.regeneratePoints)
{
}

CWaveFill& CWaveFill::operator=(const CWaveFill& other)
{
    // pattern is left out on purpose of the list below: it holds working data that the next
    // MakeCanvasStitchPoints sets up again from the assigned settings.
    CTrimmedShape::operator=(other);
    fillPattern = other.fillPattern;
    patternRect = other.patternRect;
    patternOrigin = other.patternOrigin;
    guideLines = other.guideLines;
    guideTypes = other.guideTypes;
    density = other.density;
    mirror = other.mirror;
    flip = other.flip;
    stitchLength = other.stitchLength;
    randomize = other.randomize;
    smooth = other.smooth;
    regeneratePoints = other.regeneratePoints;
    return *this;
}


namespace {

using Maths::DistanceBetween2Points;
using Maths::RoundHalfAwayFromZero;

// A guide line may be repeated and copied at most this often (a tiny line or density
// over a huge shape would never end or fill the memory).
constexpr int64_t kMaxWaveCopies = int64_t(1) << 16;
constexpr int64_t kNearNeedle = 100; // squared 1 mm

int64_t Dot(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return ax * bx + ay * by; }

int64_t SquaredDistance(PointI a, PointI b)
{
    // Widened before subtracting and squaring: a difference of 50000 already squares to 2.5e9,
    // more than 32 bits hold.
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

// -1 for the positive side of the directed line a -> b, +1 for the negative, 0 on it.
int32_t SideClass(PointI p, PointI a, PointI b)
{
    // With a = (0,0), b = (10,0) and p = (0,5), v is -50 and the result +1: for a line running
    // towards larger x, the +1 side is that of larger y. GetGuideLineOffset points to the same
    // side.
    const int64_t v = int64_t(p.x) * (int64_t(b.y) - a.y) - int64_t(p.y) * (int64_t(b.x) - a.x) +
                      (int64_t(a.y) * b.x - int64_t(b.y) * a.x);
    return v > 0 ? -1 : v < 0 ? 1 : 0;
}

PointI Moved(PointI p, int64_t dx, int64_t dy) { return {int32_t(p.x + dx), int32_t(p.y + dy)}; }

// Both lists turn together so that a type stays with its point; turning the points alone would
// move the corners.
void Reverse(std::vector<PointI>& points, std::vector<int32_t>& types)
{
    std::reverse(points.begin(), points.end());
    std::reverse(types.begin(), types.end());
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t RoundF(float v) { return int32_t(v > 0 ? std::trunc(v + 0.5f) : -std::trunc(0.5f - v)); }

CommonTypes::RectF Shifted(CommonTypes::RectF r, float dx, float dy)
{
    r.left += dx;
    r.top += dy;
    return r;
}

bool Crosses(const std::vector<PointI>& curve, const CommonTypes::RectF& r)
{
    return CWaveFill::CheckGuideLineIntersectRectangle(curve, r);
}

} // namespace

RectI GetBoundingRectangle(const std::deque<std::vector<PointI>>& lines)
{
    // The zero rectangle means nothing collected yet. The first non-empty line's box replaces it,
    // since a union would pull the point (0,0) into the result. With no points at all the zero
    // rectangle is returned.
    RectI r{0, 0, 0, 0};
    for (const auto& line : lines) {
        if (line.empty())
            continue;
        const RectI b = Maths::GetBoundingRectangle(line.data(), int(line.size()));
        if (r.left < r.right && r.top < r.bottom)
            r = {std::min(r.left, b.left), std::min(r.top, b.top), std::max(r.right, b.right),
                 std::max(r.bottom, b.bottom)};
        else
            r = b;
    }
    return r;
}

// Replaces the stored guide lines. A line that is empty, meets a stored line or cannot be oriented
// is dropped and the result becomes false, but the lines accepted so far and later stay in use.
// The outcome depends on the order given, because a line is tested just against those stored
// before it.
bool CWaveFill::SetGuideLines(const std::deque<std::vector<PointI>>& lines,
                              const std::deque<std::vector<int32_t>>& types)
{
    guideLines.clear();
    guideTypes.clear();
    bool all = true;
    for (size_t idx = 0; idx < lines.size(); ++idx) {
        std::vector<PointI> line = lines[idx];
        std::vector<int32_t> t = idx < types.size() ? types[idx] : std::vector<int32_t>();
        // Missing types count as 0 (smooth) and surplus ones are cut, so both lists have the same
        // length from here on.
        t.resize(line.size(), 0);
        // The ends of a guide line are corners whatever the caller passed. PrepareFillingCurve
        // joins repeats at these ends, and the joints must not be smoothed over.
        auto ends = [&] {
            if (!t.empty())
                t.front() = t.back() = 1;
        };
        // The first line is taken without checks and sets the direction for the others. If it is
        // empty, all later lines are rejected by the stored.empty() test.
        if (idx == 0) {
            ends();
            guideLines.push_back(std::move(line));
            guideTypes.push_back(std::move(t));
            continue;
        }
        if (line.empty()) {
            all = false;
            continue;
        }
        const PointI p0 = line.front(), p1 = line.back();
        bool rejected = false;
        int32_t flag = 0;
        std::vector<int32_t> sides;
        for (const auto& stored : guideLines) {
            if (stored.empty()) {
                rejected = true;
                break;
            }
            const PointI q0 = stored.front(), q1 = stored.back();
            if (CPolylineMorphing::HasDuplicatePoint(line.data(), int32_t(line.size()), stored.data(),
                                                     int32_t(stored.size())) ||
                Maths::LineIntersect(p0, p1, q0, q1)) {
                rejected = true;
                break;
            }
            // Detects a line running against the stored one: joining start to start and end to end
            // crosses, while joining start to end does not. Stored (0,0) to (100,0) and new
            // (100,50) to (0,50) give the crossing links (100,50)-(0,0) and (0,50)-(100,0), so the
            // new line gets reversed.
            const bool need = Maths::LineIntersect(p0, q0, p1, q1) && !Maths::LineIntersect(p0, q1, p1, q0);
            if (need) {
                flag = 1;
            } else if (flag == 1) {
                rejected = true;
                break;
            }
            sides.push_back(SideClass(p0, q0, q1));
        }
        if (rejected) {
            all = false;
            continue;
        }
        // The place in the order is where the side changes. With stored lines at y = 0 and y = 100
        // running towards larger x, a line at y = 50 has sides {1, -1} and goes to position 1,
        // between them. At y = 150 the sides are {1, 1} and it is appended; at y = -50 they are
        // {-1, -1} and it goes to the front.
        size_t position = 0;
        for (size_t j = 1; j < sides.size(); ++j)
            if (sides[j] != sides[j - 1])
                position = j;
        if (flag == 1)
            Reverse(line, t);
        ends();
        if (lines.size() < 3 || (sides.back() == 1 && position == 0)) {
            guideLines.push_back(std::move(line));
            guideTypes.push_back(std::move(t));
        } else {
            guideLines.insert(guideLines.begin() + std::ptrdiff_t(position), std::move(line));
            guideTypes.insert(guideTypes.begin() + std::ptrdiff_t(position), std::move(t));
        }
    }
    return all;
}

// Projects onto the endless line through a and b, so the foot may lie beyond either end. For a =
// (0,0), b = (10,0), p = (3,4) the dot product is 30 and the squared length 100, giving (3,0).
// Returns false and leaves foot untouched when a equals b, as there is no direction.
bool CWaveFill::ProjectPointToLine(PointI a, PointI b, PointI p, PointI& foot)
{
    if (a == b)
        return false;
    // A point already on the line is returned as it is, without going through the rounded
    // division.
    if (int64_t(a.x - b.x) * (p.y - b.y) == int64_t(p.x - b.x) * (a.y - b.y)) {
        foot = p;
        return true;
    }
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    const double q = double(Dot(int64_t(p.x) - a.x, int64_t(p.y) - a.y, dx, dy)), d2 = double(dx * dx + dy * dy);
    foot = {a.x + RoundHalfAwayFromZero(double(dx) * q / d2), a.y + RoundHalfAwayFromZero(double(dy) * q / d2)};
    return true;
}

// Gives the vector of the wanted length at right angles to the chord from first to last point; the
// shape between the ends plays no part. The chord (0,0) to (10,0) with length 4 gives (0,4). A
// line that closes on itself has no chord direction and yields false.
bool CWaveFill::GetGuideLineOffset(const std::vector<PointI>& line, double length, double& dx, double& dy)
{
    if (line.size() < 2 || line.front() == line.back())
        return false;
    const double d = DistanceBetween2Points(line.front(), line.back());
    const double ex = double(line.back().x) - line.front().x, ey = double(line.back().y) - line.front().y;
    dx = -ey / d * length;
    dy = ex / d * length;
    return true;
}

// Tests the four edges only, so a curve lying wholly inside the rectangle counts as not crossing.
// DecideFillRange has a separate branch for that case.
bool CWaveFill::CheckGuideLineIntersectRectangle(const std::vector<PointI>& line, const RectI& r)
{
    const PointI c[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    const int n = int(line.size());
    for (int i = 0; i < 4; ++i)
        if (Maths::LineIntersectWithPolyline(line.data(), n, c[i], c[(i + 1) % 4]))
            return true;
    return false;
}

bool CWaveFill::CheckGuideLineIntersectRectangle(const std::vector<PointI>& line, const CommonTypes::RectF& r)
{
    return CheckGuideLineIntersectRectangle(
        line, RectI{RoundF(r.left), RoundF(r.top), RoundF(r.left + r.width), RoundF(r.top + r.height)});
}

// Repeats the guide line end to end until it reaches at least radius to both sides of c, measured
// along the chord from c's projection. For the chord (0,0) to (100,0), c = (50,30) and radius 120,
// one repeat is added before and one after, covering x from -100 to 200. On failure both outputs
// are empty.
bool CWaveFill::PrepareFillingCurve(const std::vector<PointI>& line, const std::vector<int32_t>& types,
                                    std::vector<PointI>& outPoints, std::vector<int32_t>& outTypes, PointI c,
                                    double radius) const
{
    outPoints.clear();
    outTypes.clear();
    if (line.empty() || line.front() == line.back())
        return false;
    const PointI a = line.front(), b = line.back();
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    PointI foot;
    ProjectPointToLine(a, b, c, foot);
    int64_t back = 0, forward = 0;
    PointI g = a, h = b;
    // The dot product makes sure g lies behind the foot and not just far from it; a start point
    // far ahead of the foot would otherwise pass the distance test. The next loop does the same
    // for h on the other side.
    while (!(Dot(int64_t(foot.x) - g.x, int64_t(foot.y) - g.y, dx, dy) >= 0 &&
             DistanceBetween2Points(g, foot) >= radius)) {
        g = Moved(g, -dx, -dy);
        if (++back > kMaxWaveCopies)
            return false;
    }
    while (!(Dot(int64_t(h.x) - foot.x, int64_t(h.y) - foot.y, dx, dy) >= 0 &&
             DistanceBetween2Points(h, foot) >= radius)) {
        h = Moved(h, dx, dy);
        if (++forward > kMaxWaveCopies)
            return false;
    }
    // Checked before anything is appended, so an oversized curve costs no memory.
    if ((back + forward + 1) * int64_t(line.size()) > int64_t(kMaxCanvasPoints))
        return false;
    std::vector<int32_t> lineTypes = types;
    lineTypes.resize(line.size(), 0);
    std::vector<PointI> tp = line;
    std::vector<int32_t> tt = lineTypes;
    const bool transformed = (mirror || flip) && back + forward > 0;
    if (transformed) {
        // The half turn about the chord's middle swaps the two ends, and the reversal puts a first
        // again, so a transformed repeat still joins its neighbours. Reflection over the chord
        // follows if just one flag is set. For the chord (0,0) to (100,0) the point (20,10)
        // becomes (80,10) with mirror, (20,-10) with flip and (80,-10) with both.
        if (mirror) {
            for (PointI& p : tp)
                p = {int32_t(int64_t(a.x) + b.x - p.x), int32_t(int64_t(a.y) + b.y - p.y)};
            Reverse(tp, tt);
        }
        if (mirror != flip)
            for (PointI& p : tp) {
                PointI f;
                ProjectPointToLine(a, b, p, f);
                p = {int32_t(2 * int64_t(f.x) - p.x), int32_t(2 * int64_t(f.y) - p.y)};
            }
    }
    // Odd repeats take the transformed line and even ones the original, counted from the guide
    // line itself as 0. The absolute value makes -1 and 1 alike.
    auto append = [&](int64_t k) {
        const bool useT = transformed && (k < 0 ? -k : k) % 2 == 1;
        const std::vector<PointI>& src = useT ? tp : line;
        const std::vector<int32_t>& st = useT ? tt : lineTypes;
        for (size_t i = 0; i < src.size(); ++i) {
            outPoints.push_back(Moved(src[i], k * dx, k * dy));
            outTypes.push_back(st[i]);
        }
    };
    for (int64_t k = back; k >= 1; --k)
        append(-k);
    append(0);
    for (int64_t k = 1; k <= forward; ++k)
        append(k);
    // The last point of a repeat is the first of the next, so the joints stand twice in the list
    // up to here.
    unique_adjacent(outPoints, outTypes);
    return true;
}

// Finds the copy numbers needed to cover rect. Copy k is the curve moved by -k times the offset;
// here the curve stays put and the rectangle moves by +k times the offset, which is the same test
// without moving all points. low must be 0 on entry, because two branches start counting from it.
// high can be smaller than low when copies lie in the negative direction.
void CWaveFill::DecideFillRange(const std::vector<PointI>& curve, double dx, double dy, const RectI& rect,
                                int32_t& low, int32_t& high)
{
    const CommonTypes::RectF base{float(rect.left), float(rect.top), float(rect.right - rect.left),
                                  float(rect.bottom - rect.top)};
    const float fx = float(dx), fy = float(dy);
    // Copy 0 crosses: step outwards both ways to the first copy that no longer crosses, and
    // include it. If copies -2 to 3 cross, the range is -3 to 4.
    if (Crosses(curve, base)) {
        CommonTypes::RectF r = Shifted(base, -fx, -fy);
        int32_t k = -1;
        for (; Crosses(curve, r) && -int64_t(k) < kMaxWaveCopies; r = Shifted(r, -fx, -fy))
            --k;
        low = k;
        r = Shifted(base, fx, fy);
        k = 1;
        for (; Crosses(curve, r) && k < kMaxWaveCopies; r = Shifted(r, fx, fy))
            ++k;
        high = k;
        return;
    }
    const RectI box = curve.empty() ? RectI{0, 0, 0, 0} : Maths::GetBoundingRectangle(curve.data(), int(curve.size()));
    const int64_t e = (int64_t(box.left) + box.right) / 2 - (int64_t(rect.left) + rect.right) / 2;
    const int64_t f = (int64_t(box.top) + box.bottom) / 2 - (int64_t(rect.top) + rect.bottom) / 2;
    // Past this total shift in x or y the two boxes can no longer meet, which ends the searches.
    // With widths 100 and 40 and centres 200 apart the boxes touch up to a shift of 270, and the
    // bound is 340.
    const double boundX = double(rect.right - rect.left) + double(box.right - box.left) + double(std::abs(e));
    const double boundY = double(rect.bottom - rect.top) + double(box.bottom - box.top) + double(std::abs(f));
    auto inBounds = [&](double sx, double sy, int64_t k) {
        return std::abs(sx * double(k)) <= boundX && std::abs(sy * double(k)) <= boundY;
    };
    const bool disjoint =
        box.left > rect.right || rect.left > box.right || box.top > rect.bottom || rect.top > box.bottom;
    CommonTypes::RectF r = base;
    if (disjoint) {
        // Moves the rectangle towards the curve: the sign comes from the offset's component along
        // the line between the centres. A curve 200 to the right with fx = -4 gives -800, hence s
        // = -1, and the copy numbers run negative.
        const int32_t s = float(f) * fy + float(e) * fx >= 0 ? 1 : -1;
        const float sx = float(s) * fx, sy = float(s) * fy;
        int32_t k = low;
        bool found = false;
        while (inBounds(sx, sy, k)) {
            r = Shifted(r, sx, sy);
            k += s;
            if (Crosses(curve, r)) {
                found = true;
                break;
            }
        }
        if (!found)
            k = 0;
        low = k;
        int32_t h = k;
        bool ended = false;
        while (inBounds(sx, sy, h)) {
            r = Shifted(r, sx, sy);
            h += s;
            if (!Crosses(curve, r)) {
                ended = true;
                break;
            }
        }
        high = ended ? h : 0;
        return;
    }
    // The boxes overlap but copy 0 does not cross (a curve wholly inside the rectangle).
    int32_t k = low;
    // Steps back until the boxes separate, so the forward search below starts before the first
    // possible crossing. If the shift to -5 is the first that separates them, k stops at -4 and
    // low becomes -5.
    for (int64_t steps = 0; steps < kMaxWaveCopies; ++steps) {
        r = Shifted(r, -fx, -fy);
        const int32_t l = RoundF(r.left), t = RoundF(r.top), rr = RoundF(r.left + r.width),
                      b = RoundF(r.top + r.height);
        if (l > box.right || rr < box.left || t > box.bottom || b < box.top)
            break;
        --k;
    }
    low = k - 1;
    // Forward to the first crossing copy, no farther than the copies can meet the rectangle;
    // the rectangle stands at copy low now.
    r = Shifted(r, fx, fy);
    int32_t first = low + 1;
    bool found = false;
    for (; inBounds(fx, fy, int64_t(first) - low); ++first, r = Shifted(r, fx, fy))
        if (Crosses(curve, r)) {
            found = true;
            break;
        }
    if (!found) {
        low = high = 0;
        return;
    }
    low = first;
    high = low + 1;
    for (r = Shifted(r, fx, fy); Crosses(curve, r) && int64_t(high) - low < kMaxWaveCopies; r = Shifted(r, fx, fy))
        ++high;
}

// Appends copies from to to, both included, counting down when to is smaller. Every second copy is
// reversed so the needle can go back and forth: from 2 to 0 gives copy 2 forward, 1 reversed and 0
// forward. The first copy always runs as passed in, and callers rely on this to choose where the
// last one ends.
void CWaveFill::CreateFillingCurves(const std::vector<PointI>& curve, const std::vector<int32_t>& types, int32_t from,
                                    int32_t to, double dx, double dy, std::deque<std::vector<PointI>>& curves,
                                    std::deque<std::vector<int32_t>>& curveTypes)
{
    const int32_t step = to >= from ? 1 : -1;
    const std::vector<PointI> reversed(curve.rbegin(), curve.rend());
    const std::vector<int32_t> reversedTypes(types.rbegin(), types.rend());
    for (int32_t k = from;; k += step) {
        const bool odd = (int64_t(k) - from) % 2 != 0;
        const std::vector<PointI>& src = odd ? reversed : curve;
        // The shift is computed from k each time and not summed up, so rounding errors do not grow
        // over many copies.
        const int64_t mx = RoundHalfAwayFromZero(double(k) * dx), my = RoundHalfAwayFromZero(double(k) * dy);
        std::vector<PointI> moved;
        moved.reserve(src.size());
        for (const PointI& p : src)
            moved.push_back(Moved(p, -mx, -my));
        curves.push_back(std::move(moved));
        curveTypes.push_back(odd ? reversedTypes : types);
        if (k == to)
            break;
    }
}

bool CWaveFill::GetTwoLineTransitionStitches(std::vector<PointI>& output, const std::vector<PointI>& a,
                                             const std::vector<int32_t>& typesA, const std::vector<PointI>& b,
                                             const std::vector<int32_t>& typesB, bool boundary) const
{
    // Process leaves its output unchanged on failure, so clearing here makes a false result come
    // with an empty list.
    output.clear();
    CPolylineMorphing m;
    // A density below 1 is raised to 1 as in MakeShapeWave, so bands and outer copies use the same
    // lower limit.
    m.spacing = RoundHalfAwayFromZero(std::max(density, 1.0));
    m.stitchBoundaryLines = boundary;
    m.stitchLength = stitchLength;
    m.smoothingPasses = smooth;
    m.resample = regeneratePoints;
    m.SetPolyline0(a.data(), typesA.data(), int32_t(std::min(a.size(), typesA.size())));
    m.SetPolyline1(b.data(), typesB.data(), int32_t(std::min(b.size(), typesB.size())));
    return m.Process(output);
}

// Builds all curves in sewing order: outer copies of the first guide line from the farthest
// inwards, the transitions between neighbouring guide lines, then copies of the last guide line
// outwards. If the last line or a transition cannot be used, the whole shape falls back to copies
// of the first line. False means there is nothing to sew, and the lists must then be ignored.
bool CWaveFill::MakeShapeWave(std::deque<std::vector<PointI>>& curves, std::deque<std::vector<int32_t>>& types) const
{
    const RectI rect = GetShapeBoundingRect();
    const PointI c{int32_t((int64_t(rect.left) + rect.right) / 2), int32_t((int64_t(rect.top) + rect.bottom) / 2)};
    const double radius = GetMaxRadius(c);
    // A density read from a file may be 0: every copy would cross.
    const double d = std::max(density, 1.0);
    if (guideLines.empty())
        return false;
    const std::vector<PointI>& l0 = guideLines.front();
    if (l0.size() < 2 || l0.front() == l0.back())
        return false;
    const PointI a0 = l0.front(), b0 = l0.back();
    double o0x = 0, o0y = 0;
    GetGuideLineOffset(l0, d, o0x, o0y);
    std::vector<PointI> curve0;
    std::vector<int32_t> types0;
    if (!PrepareFillingCurve(l0, guideTypes.front(), curve0, types0, c, radius))
        return false;
    // The range is measured on the flattened curve, because a smooth curve can bulge beyond the
    // straight links between its points.
    std::vector<PointI> flat;
    Maths::FlattenCardinalCurve(curve0.data(), types0.data(), int(curve0.size()), flat);
    int32_t low0 = 0, high0 = 0;
    DecideFillRange(flat, o0x, o0y, rect, low0, high0);
    curves.clear();
    types.clear();
    // Counts both end copies: -3 to 4 with 500 points is 8 * 500 = 4000 points.
    auto copiesFit = [](int32_t from, int32_t to, size_t points) {
        return (std::abs(int64_t(to) - from) + 1) * int64_t(points) <= int64_t(kMaxCanvasPoints);
    };
    auto onlyFirst = [&] {
        curves.clear();
        types.clear();
        if (!copiesFit(low0, high0, curve0.size()))
            return false;
        CreateFillingCurves(curve0, types0, low0, high0, o0x, o0y, curves, types);
        return true;
    };
    const size_t n = guideLines.size();
    if (n <= 1)
        return onlyFirst();
    const std::vector<PointI>& ln = guideLines.back();
    std::vector<PointI> curveN;
    std::vector<int32_t> typesN;
    if (ln.size() < 2 || ln.front() == ln.back() ||
        !PrepareFillingCurve(ln, guideTypes.back(), curveN, typesN, c, radius))
        return onlyFirst();
    const PointI an = ln.front(), bn = ln.back();
    double onx = 0, ony = 0;
    GetGuideLineOffset(ln, d, onx, ony);
    flat.clear();
    Maths::FlattenCardinalCurve(curveN.data(), typesN.data(), int(curveN.size()), flat);
    int32_t lowN = 0, highN = 0;
    DecideFillRange(flat, onx, ony, rect, lowN, highN);
    // v tells whether the needle is at the front of the next guide line; false means the back, and
    // the lines that follow are then reversed before use.
    bool v = true;
    std::vector<std::vector<PointI>> transitions;
    for (size_t i = 0; i + 1 < n; ++i) {
        std::vector<PointI> a, b;
        std::vector<int32_t> ta, tb;
        if (i == 0)
            a = curve0, ta = types0;
        else
            PrepareFillingCurve(guideLines[i], guideTypes[i], a, ta, c, radius);
        if (i + 2 == n)
            b = curveN, tb = typesN;
        else
            PrepareFillingCurve(guideLines[i + 1], guideTypes[i + 1], b, tb, c, radius);
        if (!v) {
            Reverse(a, ta);
            Reverse(b, tb);
        }
        std::vector<PointI> t;
        if (!GetTwoLineTransitionStitches(t, a, ta, b, tb, i % 2 == 1))
            return onlyFirst();
        // b is already turned to the current direction, so ending anywhere but its front means the
        // next band has to start from the other end.
        if (t.empty() || b.empty() || t.back() != b.front())
            v = !v;
        transitions.push_back(std::move(t));
    }
    // Copies only on the outer sides.
    const PointI m0{int32_t((int64_t(a0.x) + b0.x) / 2), int32_t((int64_t(a0.y) + b0.y) / 2)};
    const PointI r0{RoundHalfAwayFromZero(o0x), RoundHalfAwayFromZero(o0y)};
    const int32_t classN = SideClass(an, a0, b0);
    if (SideClass(Moved(m0, r0.x, r0.y), a0, b0) != classN)
        low0 = std::min(low0, 0), high0 = std::min(high0, 0);
    if (SideClass(Moved(m0, -r0.x, -r0.y), a0, b0) != classN)
        low0 = std::max(low0, 0), high0 = std::max(high0, 0);
    const PointI mn{int32_t((int64_t(an.x) + bn.x) / 2), int32_t((int64_t(an.y) + bn.y) / 2)};
    const PointI rn{RoundHalfAwayFromZero(onx), RoundHalfAwayFromZero(ony)};
    const int32_t class0 = SideClass(a0, an, bn);
    if (SideClass(Moved(mn, rn.x, rn.y), an, bn) != class0)
        lowN = std::min(lowN, 0), highN = std::min(highN, 0);
    if (SideClass(Moved(mn, -rn.x, -rn.y), an, bn) != class0)
        lowN = std::max(lowN, 0), highN = std::max(highN, 0);
    // Runs from the farthest copy in to the guide line: 0 to 4 becomes 4 down to 0, and -3 to 0
    // stays as it is.
    int32_t start = high0 != 0 ? high0 : low0, end = high0 != 0 ? low0 : 0;
    // The first transition starts at the front of curve0, so the last copy has to run backwards.
    // From 4 to 0 there are five copies and the fifth runs like the first, hence the reversal.
    // Negating both the copy numbers and the offset leaves their products, and so the places,
    // unchanged.
    if ((int64_t(end) - start) % 2 == 0) {
        Reverse(curve0, types0);
        start = -start, end = -end, o0x = -o0x, o0y = -o0y;
    }
    if (!copiesFit(start, end, curve0.size()))
        return false;
    CreateFillingCurves(curve0, types0, start, end, o0x, o0y, curves, types);
    for (auto& t : transitions) {
        // Transitions are finished needle paths; marking their points as corners keeps them from
        // being smoothed again.
        types.emplace_back(t.size(), 1);
        curves.push_back(std::move(t));
    }
    // Here the order is outwards, from the guide line to the farthest copy.
    start = lowN != 0 ? highN : 0;
    end = lowN != 0 ? lowN : highN;
    // When n - 2 is odd, the last transition was made with boundary lines and already covers the
    // last guide line, so copy 0 is skipped. With n = 3, a range of 0 to 4 starts at 1.
    if ((n - 2) % 2 == 1 && start != end)
        start += end > start ? 1 : -1;
    if (!v) {
        Reverse(curveN, typesN);
        start = -start, end = -end, onx = -onx, ony = -ony;
    }
    if (!copiesFit(start, end, curveN.size()))
        return false;
    CreateFillingCurves(curveN, typesN, start, end, onx, ony, curves, types);
    return true;
}

// Places needles along the curves where the fill pattern has a set pixel, keeping corners and a
// minimum distance. The canvas stays as it was if no curves come out or the pattern raster would
// be too large, and it is emptied if the points exceed the limit.
void CWaveFill::MakeCanvasStitchPoints(std::vector<PointI>& canvas)
{
    std::deque<std::vector<PointI>> curves;
    std::deque<std::vector<int32_t>> curveTypes;
    if (!MakeShapeWave(curves, curveTypes))
        return;
    patternRect = GetBoundingRectangle(curves);
    patternOrigin = {patternRect.left, patternRect.top};
    const int64_t w = int64_t(patternRect.right) - patternRect.left, h = int64_t(patternRect.bottom) - patternRect.top;
    // Width and height are tested on their own first, so the product is formed only from values
    // small enough not to overflow.
    if (w > kMaxFillRasterPixels || h > kMaxFillRasterPixels || w * h > kMaxFillRasterPixels)
        return;
    pattern->SetUpPattern(fillPattern, 2, {int32_t(w), int32_t(h)}, patternOrigin, false);
    const int64_t longStitch = int64_t(stitchLength) * stitchLength;
    std::vector<PointI> pixels, scratch;
    std::vector<int32_t> sectionTypes;
    for (size_t ci = 0; ci < curves.size() && canvas.size() <= kMaxCanvasPoints; ++ci) {
        const std::vector<PointI>& q = curves[ci];
        const std::vector<int32_t>& t = curveTypes[ci];
        const int32_t n = int32_t(std::min(q.size(), t.size()));
        if (n == 0)
            continue;
        canvas.push_back(q[0]);
        PointI last = q[0];
        // Finds the end of the section starting at from: the next corner, or the last point of the
        // curve.
        auto nextEnd = [&](int32_t from) {
            int32_t b = from + 1;
            while (b < n - 1 && t[size_t(b)] != 1)
                ++b;
            return b;
        };
        for (int32_t a = 0; a < n - 1;) {
            int32_t b = nextEnd(a);
            bool curved = b > a + 1;
            // A section of just two points is straight. If its end is less than 10 units from the
            // last needle, it is merged with the following section and handled as a curve; at the
            // end of the curve it is dropped.
            if (!curved && SquaredDistance(last, q[size_t(b)]) < kNearNeedle) {
                // Too near to stand on its own: part of the next section, as if smooth.
                if (b == n - 1)
                    break;
                b = nextEnd(b);
                curved = true;
            }
            if (!curved) {
                scratch.resize(size_t(Maths::GetPointsInLineCount(q[size_t(a)], q[size_t(b)])));
                Maths::GetPointsInLine(q[size_t(a)], q[size_t(b)], scratch.data());
                // Both operands are whole numbers, so more than 99 means the same as at least 100.
                // An offset of (6,8) gives exactly 100 and is far enough.
                for (const PointI& p : scratch)
                    if (pattern->GetPointInPattern(p.x - patternOrigin.x, p.y - patternOrigin.y) == 1 &&
                        SquaredDistance(last, p) > kNearNeedle - 1) {
                        canvas.push_back(p);
                        last = p;
                    }
            } else {
                sectionTypes.assign(t.begin() + a, t.begin() + b + 1);
                // After a merge the section holds the near corner in its middle. It is made smooth
                // here, in a copy of the types, so the stored curve keeps it.
                for (size_t k = 1; k + 1 < sectionTypes.size(); ++k)
                    if (sectionTypes[k] == 1)
                        sectionTypes[k] = 0;
                pixels = Maths::QorCurveToPixels(q.data() + a, sectionTypes.data(), b - a + 1);
                for (const PointI& p : pixels) {
                    // patternRect encloses the curve's points, but a smooth curve may swing
                    // outside them. Only the lookup position is clamped; the needle stays at p.
                    // The inner max keeps the range valid when the rectangle has no width or
                    // height.
                    const int32_t x =
                        std::clamp(p.x, patternRect.left, std::max(patternRect.left, patternRect.right - 1));
                    const int32_t y =
                        std::clamp(p.y, patternRect.top, std::max(patternRect.top, patternRect.bottom - 1));
                    const bool needle = pattern->GetPointInPattern(x - patternOrigin.x, y - patternOrigin.y) == 1;
                    const int64_t s = SquaredDistance(last, p);
                    // A curved section also gets a needle without a pattern hit once stitchLength
                    // is reached, which keeps it from being cut short by a long straight stitch.
                    if ((needle && s >= kNearNeedle) || (!needle && s >= longStitch)) {
                        canvas.push_back(p);
                        last = p;
                    }
                }
            }
            // The section's end gets a needle even where the pattern has none, unless the last one
            // is closer than 10 units.
            if (SquaredDistance(last, q[size_t(b)]) >= kNearNeedle) {
                canvas.push_back(q[size_t(b)]);
                last = q[size_t(b)];
            }
            a = b;
        }
    }
    // The loop test runs once per curve, so the last one may overshoot the limit. Too many points
    // give an empty canvas and not a partly filled shape.
    if (canvas.size() > kMaxCanvasPoints)
        canvas.clear();
}

// Follows the same curves as MakeCanvasStitchPoints but lays a motif along them in place of the
// raster pattern. params is changed for each curve and must be put back before returning, as the
// caller's object is used directly.
void CWaveFill::MakeMotifCanvas(std::vector<PointI>& canvas, MotifLineParams& params)
{
    std::deque<std::vector<PointI>> curves;
    std::deque<std::vector<int32_t>> curveTypes;
    if (!MakeShapeWave(curves, curveTypes))
        return;
    const bool keepReverse = params.reverse, keepMirror = params.mirror;
    for (size_t i = 0; i < curves.size() && canvas.size() <= kMaxCanvasPoints; ++i) {
        const std::vector<PointI>& q = curves[i];
        if (q.size() < 2)
            continue;
        std::vector<PointI> line = Maths::QorCurveToPixels(q.data(), curveTypes[i].data(), int(q.size()));
        // Odd curves take the negated settings and even ones false: with reverse false on entry,
        // curves 0, 1, 2 get false, true, false.
        params.reverse = i % 2 == 0 ? false : !keepReverse;
        params.mirror = i % 2 == 0 ? false : !keepMirror;
        ApplyMotif(line, params);
        // Makes the curve begin at its own first point even if the motif starts further along, so
        // the link from the previous curve lands there.
        if (!line.empty() && line.front() != q.front())
            line.insert(line.begin(), q.front());
        canvas.insert(canvas.end(), line.begin(), line.end());
    }
    params.reverse = keepReverse;
    params.mirror = keepMirror;
    if (canvas.size() > kMaxCanvasPoints)
        canvas.clear();
}

// Turns the canvas into stitches in order, each link starting at the point before. An empty canvas
// gives a null pointer, which callers have to expect.
std::unique_ptr<Qh4::IEmbSubDesign> CWaveFill::CreateDesignFromStitchPoints(std::vector<PointI>& canvas)
{
    if (canvas.empty())
        return nullptr;
    auto design = StartDesign(canvas.front(), false);
    design->AddStitch(Qh4::CEmbStitch(canvas.front(), Qh4::EmbStitchType::Stitch, false, true));
    // Reset on each call, so the random sequence starts from the same state and does not depend on
    // designs made earlier.
    randomState = kTrimmedRandomSeed;
    for (size_t i = 1; i < canvas.size(); ++i) {
        if (randomize)
            AppendRandomized(*design, canvas[i - 1], canvas[i]);
        else
            Qh4::StitchAlgorithms::StitchOutPut(canvas[i], Qh4::EmbStitchType::Stitch, Qh4::EmbStitchType::Stitch,
                                                kTrimmedMaxStitch, *design);
    }
    return design;
}

} // namespace QorSoftware
