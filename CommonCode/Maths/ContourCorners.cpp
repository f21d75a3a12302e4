/*
 * Finds the corners of a pixel contour from the angle each examined point makes with its
 * neighbours. InsideCosine sums the offsets to the window's points on both sides and compares the
 * two directions. FindCorners skips wide angles by cosine, follows a candidate until no sharper
 * point turns up within the window, and collects indices, which RemoveAdjacentCorners then thins
 * out. A line whose last point equals its first is closed and wraps around; an open one keeps its
 * two ends as corners.
 */
#include "Maths/BorderTracer.h"

#include <cmath>
#include <cstdlib>

namespace QorSoftware::Maths {

namespace {

// The cosine of the inside angle at i between the sums of the window's points behind
// and ahead of it; false where either sum is zero (a straight 180 degrees).
bool InsideCosine(unsigned i, const PointI* points, int count, int window, double& c)
{
    const int64_t n = count;
    const PointI p = points[i % unsigned(count)];
    // Away from the ends no index wraps: the plain sums, without the modulo.
    const bool inside = int64_t(i) >= window && int64_t(i) + window < n;
    double bx = 0, by = 0, fx = 0, fy = 0;
    for (int k = 1; k <= window; ++k) {
        // The remainder of a negative number is negative, hence the second step: i 1, k 3, n 10
        // gives -2, then 8.
        const PointI& q = inside ? points[int64_t(i) - k] : points[((int64_t(i) - k) % n + n) % n];
        bx += double(int64_t(q.x) - p.x);
        by += double(int64_t(q.y) - p.y);
    }
    if (bx == 0.0 && by == 0.0)
        return false;
    for (int k = 1; k <= window; ++k) {
        const PointI& q = inside ? points[int64_t(i) + k] : points[(int64_t(i) + k) % n];
        fx += double(int64_t(q.x) - p.x);
        fy += double(int64_t(q.y) - p.y);
    }
    if (fx == 0.0 && fy == 0.0)
        return false;
    c = (bx * fx + by * fy) / (std::sqrt(bx * bx + by * by) * std::sqrt(fx * fx + fy * fy));
    // Rounding can push the quotient just past the range of acos, which would then return NaN.
    if (c < -1.0 && c >= -1.00001)
        c = -1.0;
    if (c > 1.0 && c <= 1.00001)
        c = 1.0;
    return true;
}

double AngleOfCosine(double c) { return std::acos(c) * 180.0 / 3.141592653589793; }

// Cosines this far below the candidate angle's are surely wider than it, without acos.
constexpr double kCosineMargin = 1e-6;

} // namespace

double CBorderTracer::GetInsideAngleOnContour(unsigned i, const PointI* points, int count, int window)
{
    if (count <= 0)
        return 180.0;
    double c = 0;
    return InsideCosine(i, points, count, window, c) ? AngleOfCosine(c) : 180.0;
}

void CBorderTracer::FindCorners(const PointI* points, int count, std::vector<int>& corners, int window,
                                double cornerAngle, double candidateAngle)
{
    corners.clear();
    if (count < 2 || points == nullptr)
        return;
    const int n = count;
    const bool closed = points[n - 1] == points[0];
    int first = 0;
    int last = n - 1;
    if (!closed) {
        // An open line needs a full window on both sides of a tested point. With window 4, up to 9
        // points give no corners, not even the ends; 10 points leave indices 4 and 5 to test.
        if (int64_t(n) - 1 <= 2 * int64_t(window))
            return;
        corners.push_back(0);
        first = window;
        last = n - 1 - window;
    }
    std::vector<int> ties;
    const double candidateCosine = std::cos(candidateAngle * 3.141592653589793 / 180.0) - kCosineMargin;
    int i = first;
    while (i <= last) {
        // Most pixels of a line are far from a corner: their cosine alone rules them out.
        double c = 0;
        if (!InsideCosine(unsigned(i), points, n, window, c) || c < candidateCosine) {
            ++i;
            continue;
        }
        const double angle = AngleOfCosine(c);
        if (angle >= candidateAngle) {
            ++i;
            continue;
        }
        int best = i;
        double bestAngle = angle;
        ties.clear();
        int j = i;
        double angleJ = angle;
        for (;;) {
            if (angleJ <= cornerAngle)
                corners.push_back(j);
            // The walk ends window - 1 points after the sharpest one so far, so a sharper point
            // extends it. With window 4 and best 10 it stops at 13; if 12 is sharper, it goes on
            // to 15.
            if (int64_t(j) + 1 >= int64_t(best) + window || j + 1 >= n)
                break;
            ++j;
            angleJ = GetInsideAngleOnContour(unsigned(j), points, n, window);
            if (std::fabs(angleJ - bestAngle) <= 1e-5) {
                ties.push_back(j);
            } else if (angleJ < bestAngle) {
                best = j;
                bestAngle = angleJ;
                ties.clear();
            }
        }
        // A best angle within cornerAngle was already pushed when the walk reached it; pushing it
        // here would duplicate it.
        if (bestAngle > cornerAngle) {
            corners.push_back(best);
            corners.insert(corners.end(), ties.begin(), ties.end());
        }
        if (j >= last)
            break;
        i = j + 1;
    }
    if (!closed && corners.back() != n - 1)
        corners.push_back(n - 1);
    RemoveAdjacentCorners(corners);
}

void CBorderTracer::FindCorners(const PointI* points, int count, std::vector<int>& corners)
{
    FindCorners(points, count, corners, 4, 60.0, 115.0);
}

void CBorderTracer::RemoveAdjacentCorners(std::vector<int>& corners)
{
    const size_t lastPair = corners.size() > 0 ? corners.size() - 1 : 0;
    // Going backwards, an erase shifts no pair still to be compared. The last pair loses its
    // earlier entry, so the line's end survives, and other pairs lose the later one: 0, 1, 5, 6
    // becomes 0, 1, 6 and then 0, 6.
    for (size_t k = corners.size() > 0 ? corners.size() - 1 : 0; k >= 1; --k) {
        if (std::llabs(int64_t(corners[k]) - corners[k - 1]) <= 1) {
            if (k == lastPair)
                corners.erase(corners.begin() + ptrdiff_t(k) - 1);
            else
                corners.erase(corners.begin() + ptrdiff_t(k));
        }
    }
}

} // namespace QorSoftware::Maths
