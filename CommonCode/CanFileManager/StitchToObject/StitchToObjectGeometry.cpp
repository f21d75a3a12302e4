#include "CanFileManager/StitchToObject/StitchToObjectGeometry.h"

#include <cmath>

namespace QorSoftware::StitchToCan {

double Direction(const PointI& from, const PointI& to)
{
    const double dx = double(int64_t(to.x) - int64_t(from.x));
    const double dy = double(int64_t(to.y) - int64_t(from.y));
    double a = std::atan2(dx, dy) / kStitchToCanPi * 180.0;
    if (a < 0)
        a += 360.0;
    return a;
}

double TurnBetween(double from, double to)
{
    double r = to - from;
    if (std::fabs(r) > 180.0)
        r += r < 0 ? 360.0 : -360.0;
    return r;
}

double GetAngle(const PointI& a, const PointI& b, const PointI& c)
{
    return TurnBetween(Direction(b, a), Direction(b, c));
}

double GetDistancePointToLine(const PointI& point, const PointI& a, const PointI& b)
{
    const double px = point.x, py = point.y;
    const double ax = a.x, ay = a.y;
    const double dx = double(b.x) - ax, dy = double(b.y) - ay;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0)
        return std::hypot(px - ax, py - ay);
    const double w = ((px - ax) * dx + (py - ay) * dy) / lengthSquared;
    double fx = ax, fy = ay;
    if (w > 1) {
        fx = b.x;
        fy = b.y;
    } else if (w >= 0) {
        fx = ax + w * dx;
        fy = ay + w * dy;
    }
    return std::hypot(px - fx, py - fy);
}

} // namespace QorSoftware::StitchToCan
