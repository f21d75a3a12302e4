/*
 * Turns a run of pixels into curvature values, in steps that share one array and keep no state
 * between calls. Tangent angles come first, then whole-turn jumps are removed, the angles are
 * smoothed and finally differenced. The jumps must go before smoothing, since the mean of 3.1 and
 * -3.1 would be 0, the opposite direction.
 */
#include "Maths/PixelLineFeatures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QorSoftware::Maths::PixelLineFeatures {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTurn = 6.283185307179586;

// Shifts v by whole turns until it is within half a turn of previous: -3.1 after 3.1 becomes about
// 3.183.
double NearTo(double v, double previous)
{
    while (v - previous > kPi)
        v -= kTurn;
    while (previous - v > kPi)
        v += kTurn;
    return v;
}

double Direction(const PointI& from, const PointI& to)
{
    return std::atan2(double(int64_t(to.y) - from.y), double(int64_t(to.x) - from.x));
}

} // namespace

bool GetCurveTangentAngles(const PointI* points, int n, CArray_MFC<double>& out)
{
    if (n <= 0)
        return true;
    if (n == 1 || out.GetSize() < n)
        return false;
    std::vector<double> samples;
    std::vector<int64_t> quantised;
    samples.reserve(20);
    quantised.reserve(20);
    for (int i = 0; i < n; ++i) {
        samples.clear();
        // Earlier neighbours are measured towards the point and later ones away from it, so all
        // samples follow the direction of travel.
        for (int j = 10; j >= 1; --j)
            if (i - j >= 0)
                samples.push_back(Direction(points[i - j], points[i]));
        for (int k = 1; k <= 10; ++k)
            if (i + k < n)
                samples.push_back(Direction(points[i], points[i + k]));
        quantised.clear();
        double previous = 0.0;
        for (size_t s = 0; s < samples.size(); ++s) {
            // Unwrapping against the sample before makes the angles comparable, which the sort for
            // the median needs.
            const double v = s == 0 ? samples[0] : NearTo(samples[s], previous);
            previous = v;
            quantised.push_back(static_cast<int64_t>(v * 10000.0));
        }
        std::sort(quantised.begin(), quantised.end());
        const size_t c = quantised.size();
        const double median = (c % 2 == 1) ? double(quantised[c / 2])
                                           : (double(quantised[c / 2 - 1]) + double(quantised[c / 2])) / 2.0;
        out[i] = median / 10000.0;
    }
    return true;
}

void MakeAngleContinuous(double* angles, int n)
{
    if (n < 5)
        return;
    while (angles[0] > kPi)
        angles[0] -= kTurn;
    while (angles[0] < -kPi)
        angles[0] += kTurn;
    for (int i = 1; i < n; ++i)
        angles[i] = NearTo(angles[i], angles[i - 1]);
}

void ApplyFilter(double* values, int n, int passes)
{
    if (n < 3 || passes <= 0)
        return;
    // t holds the previous pass, so no element is computed from values already smoothed in this
    // pass.
    std::vector<double> t(values, values + n);
    for (int pass = 0; pass < passes; ++pass) {
        if (pass > 0)
            std::copy(values, values + n, t.begin());
        values[1] = (t[0] + t[2]) / 2.0;
        values[n - 2] = (t[n - 1] + t[n - 3]) / 2.0;
        for (int j = 2; j <= n - 3; ++j)
            values[j] = (t[j - 2] + t[j - 1] + t[j + 1] + t[j + 2]) / 4.0;
    }
}

void ConvertAnglesToCurvature(double* values, int n)
{
    if (n <= 0)
        return;
    if (n == 1) {
        values[0] = 0.0;
        return;
    }
    // Runs backwards so that values[i - 1] is still an angle when read: 0.1, 0.3, 0.2 becomes 0.2,
    // 0.2, 0.1.
    for (int i = n - 1; i >= 1; --i)
        values[i] = std::fabs(values[i] - values[i - 1]);
    values[0] = values[1];
}

} // namespace QorSoftware::Maths::PixelLineFeatures
