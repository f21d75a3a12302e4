#include "CanFileManager/CreateStitches/SatinArea/SatinAreaDLG.h"

#include "Maths/Rounding.h"

#include <cmath>
#include <cstdlib>
#include <list>

namespace ShapeListObjects {

using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

constexpr double kPi = 3.141592653589793;
// The edge directions are summed at this length.
constexpr double kDirectionLength = 100.0;
// Turning points closer in angle than this are merged (units of the smoothing scale).
constexpr int kAlwaysMergedAngle = 3;
// Up to this angle they are merged when at most kCloseTurningPoints lines apart.
constexpr int kNearlyMergedAngle = 4;
constexpr int kCloseTurningPoints = 11;

double Length(PointI a, PointI b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

} // namespace

double CSatinAreaDLG::HandleSwapSide(const std::vector<std::pair<int, int>>& edges, const PointI* points,
                                     int& firstEdge, const int& endEdge, int& pivot, double previousAngle,
                                     PointI& lineStart, PointI& lineEnd)
{
    const auto& e1 = edges[size_t(firstEdge)];
    const auto& e0 = edges[size_t(endEdge - 1)];
    const double len1 = Length(points[e1.first], points[e1.second]);
    const double len0 = Length(points[e0.first], points[e0.second]);
    const bool swapped = e1.second == e0.second;
    const int base = swapped ? e1.second : e1.first;
    auto direction = [&](const std::pair<int, int>& e) {
        const PointI from = points[swapped ? e.second : e.first], to = points[swapped ? e.first : e.second];
        return PointI{to.x - from.x, to.y - from.y};
    };
    const PointI t1 = direction(e1), t0 = direction(e0);
    const double k1 = len1 == 0 ? 0 : kDirectionLength / len1;
    const double k0 = len0 == 0 ? 0 : kDirectionLength / len0;
    const PointI sum{RoundHalfAwayFromZero(t1.x * k1) + RoundHalfAwayFromZero(t0.x * k0),
                     RoundHalfAwayFromZero(t1.y * k1) + RoundHalfAwayFromZero(t0.y * k0)};
    PointI offset{0, 0};
    if (std::abs(sum.x) > 1 || std::abs(sum.y) > 1) {
        const int i = sum.x / 2, j = sum.y / 2;
        const double r = (len1 + len0) * 0.5;
        const double k = std::hypot(double(i), double(j));
        if (k > 0)
            offset = {RoundHalfAwayFromZero(i * r / k), RoundHalfAwayFromZero(j * r / k)};
    }
    lineStart = points[base];
    lineEnd = {lineStart.x + offset.x, lineStart.y + offset.y};
    if (swapped)
        std::swap(lineStart, lineEnd);
    double angle = lineStart == lineEnd
                       ? previousAngle
                       : std::atan2(double(lineEnd.y) - lineStart.y, double(lineEnd.x) - lineStart.x);
    if (previousAngle != kNoPreviousAngle) {
        while (angle - previousAngle > kPi)
            angle -= 2 * kPi;
        while (previousAngle - angle > kPi)
            angle += 2 * kPi;
    }
    firstEdge = endEdge - 1;
    pivot = e0.first != pivot ? e0.first : e0.second;
    return angle;
}

void CSatinAreaDLG::SmoothPossibleAngles(const std::vector<double>& angles, int halfWidth, double scale)
{
    std::vector<double> result = angles;
    const int w = 2 * halfWidth + 1;
    std::vector<double> weights(size_t(w > 0 ? w : 0));
    double total = 0;
    for (int i = 0; i < w; ++i)
        total += weights[size_t(i)] = std::exp(-double(std::abs(i - halfWidth)));
    for (int p = w - 1; w > 0 && p < int(angles.size()); ++p) {
        double sum = 0;
        for (int i = 0; i < w; ++i)
            sum += weights[size_t(i)] * angles[size_t(p - w + 1 + i)];
        result[size_t(p - halfWidth)] = sum / total;
    }
    m_smoothedAngles.clear();
    for (double v : result)
        m_smoothedAngles.push_back(RoundHalfAwayFromZero(v * scale));
}

void CSatinAreaDLG::RemoveInsignificantTurningPoints(std::vector<int>& turningPoints) const
{
    std::list<int> points(turningPoints.begin(), turningPoints.end());
    if (points.size() < 3)
        return;
    const auto& a = m_smoothedAngles;
    auto merge = [&](std::list<int>::iterator current) {
        const auto previous = std::prev(current);
        *current = *previous / 2 + (*current + 1) / 2;
        points.erase(previous);
    };
    bool found = true;
    while (found && points.size() > 2) {
        found = false;
        auto last = points.end();
        for (auto it = std::next(points.begin()); it != points.end(); ++it) {
            const int p0 = *std::prev(it), p1 = *it;
            const int dA = std::abs(a[size_t(p1)] - a[size_t(p0)]);
            const int dP = p1 - p0;
            if (!(dA < kAlwaysMergedAngle || (dA <= kNearlyMergedAngle && dP <= kCloseTurningPoints)))
                continue;
            found = true;
            if (dA == 0) {
                last = points.end();
                merge(it);
                break;
            }
            last = it;
        }
        if (last != points.end())
            merge(last);
    }
    turningPoints.assign(points.begin(), points.end());
}

} // namespace ShapeListObjects
