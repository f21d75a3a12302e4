// The measuring functions and the two alternative section fitters of COptimizeControlPoint.
#include "Maths/CurveToPixels.h"
#include "Maths/FastPixelLookup.h"
#include "Maths/OptimizeControlPoint.h"
#include "Maths/PixelLineFeatures.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace QorSoftware::Maths {

// Measures each pixel after the first against the nearest pixel of testLine, so the error refers
// to plotted pixels and not to the exact curve. Pixel 0 adds no distance but still counts in the
// divisor n. position is one-based and names the first of equally bad pixels: if pixels[7] is
// worst it is 8, the length of a run that ends at that pixel.
double COptimizeControlPoint::GetAverageError(const PointI* pixels, const std::vector<PointI>& testLine, int n,
                                              double& largest, int& position) const
{
    largest = 0;
    position = 0;
    if (n < 2 || testLine.empty())
        return 0;
    CFastPixelLookup lookup;
    lookup.SetPoints(testLine.data(), int(testLine.size()));
    double sum = 0;
    for (int i = 1; i < n; ++i) {
        const PointI q = testLine[size_t(lookup.GetNearestPoint(pixels[i]))];
        const double d = std::hypot(double(int64_t(q.x) - pixels[i].x), double(int64_t(q.y) - pixels[i].y));
        sum += d;
        if (d > largest) {
            largest = d;
            position = i + 1;
        }
    }
    return sum / n;
}

// Projects p onto the endless line through a and b; the foot is not clamped to the segment. With a
// = (0,0), b = (10,0) and p = (15,3), t is 1.5, the foot is (15,0), the distance is 3 and
// onSegment is false. If a equals b, t stays -1, so the foot is a and onSegment is false.
double COptimizeControlPoint::GetSmallestDistanceToLine(PointI a, PointI b, PointI p, double* footX, double* footY,
                                                        bool* onSegment)
{
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    double t = -1.0, fx = a.x, fy = a.y;
    if (dx != 0 || dy != 0) {
        t = double((int64_t(p.x) - a.x) * dx + (int64_t(p.y) - a.y) * dy) / double(dx * dx + dy * dy);
        fx = a.x + t * double(dx);
        fy = a.y + t * double(dy);
    }
    if (footX)
        *footX = fx;
    if (footY)
        *footY = fy;
    if (onSegment)
        *onSegment = t >= 0.0 && t <= 1.0;
    return std::hypot(fx - p.x, fy - p.y);
}

void COptimizeControlPoint::Get4PointTestCurve(std::vector<PointI>& out, PointI p0, PointI p1, PointI p2, PointI p3)
{
    out.clear();
    const PointI points[4] = {p0, p1, p2, p3};
    const int32_t types[4] = {1, 0, 0, 1};
    QorCurveToPixels2(out, points, types, 4, nullptr);
}

// The two end pixels are not tested, and a pixel that also belongs to section is no conflict.
// lookup must have been filled from this same section, because its result is used as an index into
// it. Both searched lists must be in LessYX order or the binary searches miss entries.
bool COptimizeControlPoint::IsNewLineCausingSelfIntersection(const std::vector<PointI>& testLine,
                                                             const std::vector<PointI>& section,
                                                             const CFastPixelLookup& lookup) const
{
    if (testLine.size() < 3 || section.empty())
        return false;
    const CommonTypes::LessYX less;
    for (size_t i = 1; i + 1 < testLine.size(); ++i) {
        const PointI p = testLine[i];
        if (p == section[size_t(lookup.GetNearestPoint(p))])
            continue;
        if (std::binary_search(m_sortedPixels.begin(), m_sortedPixels.end(), p, less))
            return true;
        if (m_acceptedCurvePixels &&
            std::binary_search(m_acceptedCurvePixels->begin(), m_acceptedCurvePixels->end(), p, less))
            return true;
    }
    return false;
}

// Greedy fit: takes the longest run it can from the front of section, shortens it until one cubic
// through its third points fits, then erases that run and repeats. The start pixel of a run is not
// written, only what follows it. section is used up, and the accepted pixels stay in the member,
// so later calls also avoid these curves.
void COptimizeControlPoint::ProcessOneCurvedSection(std::vector<PointI>& section, std::vector<PointI>& outPoints,
                                                    std::vector<int>& outTypes)
{
    if (!m_acceptedCurvePixels)
        m_acceptedCurvePixels = std::make_unique<std::vector<PointI>>();
    std::vector<PointI> test;
    CFastPixelLookup lookup;
    while (section.size() >= 2) {
        int c = int(section.size());
        lookup.SetPoints(section.data(), c);
        PointI cp[4];
        for (;;) {
            cp[0] = section[0];
            // For c = 10 the control points are pixels 0, 3, 6 and 9. For c = 2 they are 0, 0, 1
            // and 1, which is why repeated points are skipped on output.
            cp[1] = section[size_t(c / 3)];
            cp[2] = section[size_t((2 * c) / 3)];
            cp[3] = section[size_t(c - 1)];
            Get4PointTestCurve(test, cp[0], cp[1], cp[2], cp[3]);
            // Runs below 6 pixels are taken untested, which guarantees that the shrinking ends.
            if (c < 6)
                break;
            if (!IsNewLineCausingSelfIntersection(test, section, lookup)) {
                double largest = 0;
                int position = 0;
                const double mean = GetAverageError(section.data(), test, c, largest, position);
                if (mean <= m_averageError && largest <= m_maximumError)
                    break;
                // Cuts the run at its worst pixel. If that is the last pixel, position equals c
                // and would not shorten anything, so the run loses a tenth instead.
                if (position > 0 && position < c) {
                    c = position;
                    continue;
                }
            }
            c = c * 9 / 10;
        }
        m_acceptedCurvePixels->insert(m_acceptedCurvePixels->end(), test.begin(), test.end());
        // IsNewLineCausingSelfIntersection searches this list by bisection, so it is sorted again
        // after each insertion.
        std::sort(m_acceptedCurvePixels->begin(), m_acceptedCurvePixels->end(), CommonTypes::LessYX());
        if (FourPointsInOneLine(cp[0], cp[1], cp[2], cp[3])) {
            // A straight run needs type 1 at both ends, so the point written before it is changed
            // too.
            if (!outTypes.empty())
                outTypes.back() = 1;
            outPoints.push_back(section[size_t(c - 1)]);
            outTypes.push_back(1);
        } else {
            for (int j = 1; j < 4; ++j)
                if (!(cp[j] == cp[j - 1])) {
                    outPoints.push_back(cp[j]);
                    outTypes.push_back(0);
                }
        }
        section.erase(section.begin(), section.begin() + c);
    }
    // A single leftover pixel cannot form a run; the last written point moves there so that the
    // result still ends on the section's last pixel.
    if (section.size() == 1 && !outPoints.empty())
        outPoints.back() = section[0];
    if (!outTypes.empty())
        outTypes.back() = 1;
}

// Places points where the section bends and searches for the largest spacing threshold that stays
// within the error limits. Unlike ProcessOneCurvedSection, it writes the section's first point and
// leaves out its last.
void COptimizeControlPoint::ProcessOneCurvedSection2(const std::vector<PointI>& section,
                                                     std::vector<PointI>& outPoints, std::vector<int>& outTypes)
{
    const int n = int(section.size());
    if (n < 2)
        return;
    CArray_MFC<double> curvature;
    curvature.SetSize(n);
    PixelLineFeatures::GetCurveTangentAngles(section.data(), n, curvature);
    PixelLineFeatures::MakeAngleContinuous(curvature.GetData(), n);
    PixelLineFeatures::ApplyFilter(curvature.GetData(), n, 200);
    PixelLineFeatures::ConvertAnglesToCurvature(curvature.GetData(), n);

    std::set<int> anchorSet;
    int peaks = 0, lastPeak = -1, peak = -1;
    double previous = 0;
    for (int i = 20; i <= n - 21; ++i) {
        // A peak becomes an anchor once the curvature drops by more than 0.005 in a single step;
        // the set insertion keeps it from being counted twice.
        const double v = curvature[i];
        if (v > previous)
            peak = i;
        else if (previous - v > 0.005 && peak >= 0 && anchorSet.insert(peak).second) {
            ++peaks;
            lastPeak = peak;
        }
        previous = v;
    }
    if (n > 40) {
        // Halves the longer side of a lone peak: with n = 100, a peak at 70 adds 35 and a peak at
        // 30 adds 64.
        if (peaks == 1)
            anchorSet.insert(lastPeak > n / 2 ? lastPeak / 2 : (lastPeak + n - 1) / 2);
        else if (peaks == 0) {
            anchorSet.insert(n / 3);
            anchorSet.insert((2 * n) / 3);
        }
    }
    anchorSet.insert(0);
    anchorSet.insert(n - 1);
    const std::vector<int> anchors(anchorSet.begin(), anchorSet.end());

    auto walk = [&](int from, int step, auto inRange, float threshold, std::vector<int>& placed) {
        // The constant share s makes points appear even without curvature, about every 100 pixels.
        // The counter keeps neighbours more than 20 pixels apart, and subtracting the threshold
        // carries the surplus on to the next point.
        const float s = threshold / 100.0f;
        float accumulator = 0;
        int counter = 20;
        for (int i = from; inRange(i); i += step) {
            if (i != from)
                accumulator += float(curvature[i]) + s;
            if (counter <= 0 && accumulator > threshold) {
                placed.push_back(i);
                counter = 20;
                accumulator -= threshold;
            } else {
                --counter;
            }
        }
    };
    auto place = [&](float threshold) {
        std::vector<int> result, back;
        for (size_t a = 0; a < anchors.size(); ++a) {
            result.push_back(anchors[a]);
            if (a + 1 == anchors.size())
                break;
            const int lo = anchors[a], hi = anchors[a + 1], mid = (lo + hi) / 2;
            // Walks inwards from both anchors and stops about 10 pixels short of the middle. The
            // backward half is appended reversed to keep the indices ascending.
            walk(lo + 10, 1, [&](int i) { return i < mid - 10; }, threshold, result);
            back.clear();
            walk(hi - 10, -1, [&](int i) { return i >= mid + 10; }, threshold, back);
            result.insert(result.end(), back.rbegin(), back.rend());
        }
        return result;
    };

    std::vector<PointI> points, test;
    std::vector<int32_t> types;
    float threshold = 1.0f, lower = 0.0f;
    bool bisect = false;
    // Each pass either doubles the threshold (at most up to 10) or halves the interval.
    for (int pass = 0; pass < 200; ++pass) {
        // If 1 and 2 fit and 4 fails, lower is 2 and threshold 4, so the next pass tests 3.
        const float tested = bisect ? (lower + threshold) / 2.0f : threshold;
        const std::vector<int> placed = place(tested);
        points.clear();
        types.assign(placed.size(), 0);
        for (int i : placed)
            points.push_back(section[size_t(i)]);
        types.front() = 1;
        types.back() = 1;
        test.clear();
        QorCurveToPixels2(test, points.data(), types.data(), int(points.size()), nullptr);
        double largest = 0;
        int position = 0;
        const double mean = GetAverageError(section.data(), test, n, largest, position);
        const bool stop = tested > 10.0f || int(placed.size()) > n / 2 || bisect;
        const bool converged = tested - lower <= 1e-4f;
        if (converged)
            break;
        if (mean <= m_averageError && largest <= m_maximumError) {
            if (!stop) {
                lower = threshold;
                threshold *= 2.0f;
            } else {
                lower = tested;
            }
            bisect = stop;
        } else {
            threshold = tested;
            bisect = true;
        }
    }
    if (points.size() == 4 && FourPointsInOneLine(points[0], points[1], points[2], points[3])) {
        outPoints.push_back(points[0]);
        outTypes.push_back(types[0]);
        return;
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        outPoints.push_back(points[i]);
        outTypes.push_back(types[i]);
    }
}

} // namespace QorSoftware::Maths
