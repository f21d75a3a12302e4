/*
 * Cleans a couched yarn's needle line in three separate passes: dropping points that lie too close
 * together, spreading sharp corners over two or three points, and filling both ends with closely
 * spaced points. Each entry point at the bottom widens its float points to doubles, runs one
 * YarnAttachmentLogic pass and narrows the result, so no state survives a call. The passes share
 * the geometry helpers at the top. Runs of points that go through ArrayMethods::Copy are
 * bounds-checked, and since Copy rejects empty runs its callers test the length first.
 */
#include "Qh4/Emb/RecreationParams/YarnStitchAlgorithm.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace QorSoftware::Qh4::RibbonTestJoin {

namespace {

constexpr double kPi = std::numbers::pi;

// Half away from zero; the result stays a double.
double Round(double v) { return v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5); }

double Distance(const Point& a, const Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

double Angle(const Point& from, const Point& to) { return std::atan2(to.y - from.y, to.x - from.x); }

// 0 straight on, pi for a reversal.
double Turn(const Point& a, const Point& p, const Point& b)
{
    // Both directions are measured outward from p, so going straight on makes them differ by pi.
    // Heading east into p and north out of it gives pi/2 - pi = -pi/2, wrapped to 3pi/2, hence a
    // turn of pi/2. Left and right turns come out alike.
    double w = Angle(p, b) - Angle(p, a);
    if (w < 0)
        w += 2 * kPi;
    return std::fabs(w - kPi);
}

[[noreturn]] void OutOfRange() { throw std::out_of_range("vector"); }

} // namespace

VPoint Convert(const std::vector<YarnStitchAlgorithm::PointF>& line)
{
    VPoint v;
    v.points.reserve(line.size());
    for (const auto& p : line)
        v.points.push_back(Point{double(p.x), double(p.y)});
    return v;
}

// Whole coordinates up to 2^24 survive the narrowing to float exactly.
std::vector<YarnStitchAlgorithm::PointF> Convert(const std::vector<Point>& line)
{
    std::vector<YarnStitchAlgorithm::PointF> out;
    out.reserve(line.size());
    for (const auto& p : line)
        out.push_back(YarnStitchAlgorithm::PointF{float(p.x), float(p.y)});
    return out;
}

void ArrayMethods::Copy(const VPoint& src, int si, VPoint& dst, int di, int n)
{
    if (si < 0 || si >= src.Length())
        OutOfRange();
    if (n < 1)
        throw std::out_of_range("Copy(...length...) parameter is <1 - unexpected condition.");
    // Widened to 64 bits so that a large start plus a large length cannot wrap round and pass the
    // test.
    if (int64_t(si) + n - 1 >= src.Length())
        OutOfRange();
    if (di < 0 || int64_t(di) + n > dst.Length())
        OutOfRange();
    std::copy_n(src.points.begin() + si, n, dst.points.begin() + di);
}

// Joins the run before index to the run from index + count on. With 5 points, index 1 and count 2
// keep points 0, 3 and 4. The range must lie inside the list.
VPoint YarnAttachmentLogic::DeletePoints(VPoint list, int index, int count)
{
    VPoint out{std::vector<Point>(size_t(list.Length() - count))};
    if (index > 0)
        ArrayMethods::Copy(list, 0, out, 0, index);
    const int rest = list.Length() - (index + count);
    if (rest > 0)
        ArrayMethods::Copy(list, index + count, out, index, rest);
    return out;
}

// The new points may differ in number from those they replace; the rest of the list shifts by
// inserted.Length() - count. A count of 0 is a pure insertion.
VPoint YarnAttachmentLogic::InsertPoints(VPoint list, int index, int count, VPoint inserted)
{
    VPoint out{std::vector<Point>(size_t(list.Length() + inserted.Length() - count))};
    if (index > 0)
        ArrayMethods::Copy(list, 0, out, 0, index);
    if (inserted.Length() > 0)
        ArrayMethods::Copy(inserted, 0, out, index, inserted.Length());
    const int rest = list.Length() - (index + count);
    if (rest > 0)
        ArrayMethods::Copy(list, index + count, out, index + inserted.Length(), rest);
    return out;
}

VPoint YarnAttachmentLogic::InsertStraightStitches(Point from, Point to, int lead, int spacing)
{
    const double l = Round(Distance(from, to));
    // The negated >= also sends a NaN length here, where just the two ends are returned. The test
    // on spacing keeps zero out of the division below.
    if (!(l >= double(lead) + spacing) || spacing <= 0)
        return VPoint({from, to});
    const int64_t il = int64_t(l);
    // With lead 4 and spacing 5, a length of 23 gives k = 19 / 5 = 3 and step = 23 / 4 = 5: points
    // at 5, 10 and 15, then the end at 23. What the integer divisions drop lands in the last
    // stretch.
    const int64_t k = (il - lead) / spacing;
    const int64_t step = il / (k + 1);
    const double theta = Angle(from, to);
    VPoint out;
    out.points.reserve(size_t(k) + 2);
    out.points.push_back(from);
    double x = from.x, y = from.y;
    for (int64_t j = 0; j < k; ++j) {
        // x and y run on unrounded and only the stored points are rounded, so rounding errors do
        // not add up along a slanted line.
        x += double(step) * std::cos(theta);
        y += double(step) * std::sin(theta);
        out.points.push_back(Point{Round(x), Round(y)});
    }
    out.points.push_back(to);
    return out;
}

// One pass: the points kept so far are a stack whose top is the point before the one
// looked at, so removing either of the two costs nothing and a line of many short
// stitches is cleaned in linear time.
VPoint YarnAttachmentLogic::RemoveShortStitches(VPoint line)
{
    const std::vector<Point>& in = line.points;
    const size_t n = in.size();
    if (n < 2)
        return line;
    std::vector<Point> kept;
    kept.reserve(n);
    kept.push_back(in[0]);
    // The line is kept followed by in[next ...]; the point looked at is in[next], at
    // position kept.size() of the line.
    size_t next = 1;
    while (next < n && !kept.empty()) {
        const Point& before = kept.back();
        const Point& p = in[next];
        // Rounding comes first, so a distance of 9.5 already counts as 10 and is long enough.
        if (Round(Distance(before, p)) >= 10) {
            kept.push_back(p);
            ++next;
            continue;
        }
        const bool first = kept.size() == 1;
        const bool last = next == n - 1;
        const double tPrev = first ? 0 : Turn(kept[kept.size() - 2], before, p);
        const double tNext = last ? 0 : Turn(before, p, in[next + 1]);
        // Between two inner points the one with the smaller turn goes, which keeps the sharper
        // corner; on a tie p goes. Next to the first point p goes as well, while the last point
        // pushes out those before it. After a pop the same p is measured again, against the new
        // top.
        if ((!first && !last && tNext > tPrev) || last)
            kept.pop_back();
        else
            ++next;
    }
    // Adds something only when kept ran empty, which takes a last point too near everything left
    // before it: (0, 0), (5, 0) becomes the single point (5, 0).
    kept.insert(kept.end(), in.begin() + std::ptrdiff_t(next), in.end());
    return VPoint(std::move(kept));
}

// From the end to the start: a corner reads the original point before it and the first
// point of what has already been rewritten after it, so the result is built backwards
// in one pass rather than by inserting into the middle of the line.
VPoint YarnAttachmentLogic::SmoothTightCorners(VPoint line)
{
    if (line.Length() < 3)
        return line;
    auto dir = [](double a) { return Point{std::cos(a), std::sin(a)}; };
    const std::vector<Point>& in = line.points;
    std::vector<Point> reversed;
    reversed.reserve(in.size() + in.size() / 2);
    reversed.push_back(in.back());
    for (int j = line.Length() - 2; j >= 1; --j) {
        const Point prev = in[size_t(j - 1)], cur = in[size_t(j)], next = reversed.back();
        const double aOut = Angle(cur, next), aBack = Angle(cur, prev), aIn = Angle(prev, cur);
        double w = aOut - aBack;
        if (w < 0)
            w += 2 * kPi;
        // The signed turn: 0 for straight on, positive where the direction angle grows.
        const double t = w - kPi;
        const double c = std::fabs(Round(t * 180.0 / kPi));
        if (c < 75) {
            reversed.push_back(cur);
            continue;
        }
        // m is the heading halfway through the turn and s points to the outer side of the corner,
        // so subtracting ds moves q to the inner side.
        double m = aIn + t / 2;
        if (m > kPi)
            m -= 2 * kPi;
        else if (m < -kPi)
            m += 2 * kPi;
        const double s = t >= 0 ? m - kPi / 2 : m + kPi / 2;
        const Point ds = dir(s), dm = dir(m);
        if (c < 135) {
            // For (-10, 0), (0, 0), (0, 10) the turn is 90 degrees, q is (-1, 1) and the corner
            // becomes (-3, -1), (1, 3). The later point is pushed first because the list is built
            // from its end.
            const Point q{Round(cur.x - 2 * ds.x), Round(cur.y - 2 * ds.y)};
            reversed.push_back(Point{Round(q.x + 3 * dm.x), Round(q.y + 3 * dm.y)});
            reversed.push_back(Point{Round(q.x - 3 * dm.x), Round(q.y - 3 * dm.y)});
        } else {
            const Point q{Round(cur.x - 3 * ds.x), Round(cur.y - 3 * ds.y)};
            reversed.push_back(Point{Round(q.x + 4 * dm.x), Round(q.y + 4 * dm.y)});
            reversed.push_back(cur);
            reversed.push_back(Point{Round(q.x - 4 * dm.x), Round(q.y - 4 * dm.y)});
        }
    }
    reversed.push_back(in.front());
    std::reverse(reversed.begin(), reversed.end());
    return VPoint(std::move(reversed));
}

VPoint YarnAttachmentLogic::AddTieStitches(VPoint line, int count)
{
    if (line.Length() < 2 || count <= 0)
        return line;
    const int n = count;
    VPoint head{std::vector<Point>(size_t(n))};
    int taken = 0, k = 1;
    for (; k < line.Length(); ++k) {
        // Neighbouring pieces share a point, so each gives all but its last. A piece has at least
        // its two ends, so every round takes at least one point.
        const VPoint d = InsertStraightStitches(line.points[size_t(k - 1)], line.points[size_t(k)], 4, 5);
        const int c = std::min(d.Length() - 1, n - taken);
        if (c > 0)
            ArrayMethods::Copy(d, 0, head, taken, c);
        // Counts the whole piece, including points that did not fit, so taken may pass n.
        taken += d.Length() - 1;
        if (taken >= n)
            break;
    }
    if (taken < n) {
        head.points.resize(size_t(taken));
        head.points.push_back(line.points.back());
        return head;
    }
    VPoint middle = head;
    middle.points.insert(middle.points.end(), line.points.begin() + k, line.points.end());

    VPoint tail{std::vector<Point>(size_t(n))};
    int sum = 0, i = middle.Length();
    // Fills tail from its back while i drops the points it replaces. middle has at least n + 1
    // points and each piece yields one or more, so tail is full at the end. For count 10 and a
    // line from 0 to 100, middle is 0, 5 ... 45, 100; the piece from 45 to 100 supplies 55 ...
    // 100, and i becomes 10.
    while (sum < n && i >= 2) {
        const VPoint d = InsertStraightStitches(middle.points[size_t(i - 2)], middle.points[size_t(i - 1)], 4, 5);
        const int c = std::min(d.Length() - 1, n - sum);
        if (c > 0)
            ArrayMethods::Copy(d, d.Length() - c, tail, n - sum - c, c);
        sum += d.Length() - 1;
        --i;
    }
    VPoint out(std::vector<Point>(middle.points.begin(), middle.points.begin() + i));
    out.points.insert(out.points.end(), tail.points.begin(), tail.points.end());
    return out;
}

} // namespace QorSoftware::Qh4::RibbonTestJoin

namespace QorSoftware::Qh4::YarnStitchAlgorithm {

using RibbonTestJoin::YarnAttachmentLogic;

std::vector<PointF> RemoveShortStitches(const std::vector<PointF>& line)
{
    return RibbonTestJoin::Convert(YarnAttachmentLogic::RemoveShortStitches(RibbonTestJoin::Convert(line)).points);
}

std::vector<PointF> SmoothTightCorners(const std::vector<PointF>& line)
{
    return RibbonTestJoin::Convert(YarnAttachmentLogic::SmoothTightCorners(RibbonTestJoin::Convert(line)).points);
}

std::vector<PointF> AddTieStitches(const std::vector<PointF>& line, int count)
{
    return RibbonTestJoin::Convert(YarnAttachmentLogic::AddTieStitches(RibbonTestJoin::Convert(line), count).points);
}

} // namespace QorSoftware::Qh4::YarnStitchAlgorithm
