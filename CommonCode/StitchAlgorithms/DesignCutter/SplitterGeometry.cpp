/*
 * Projects a point onto the endless line through two points and measures its distance from that
 * line.
 */
#include "StitchAlgorithms/DesignCutter/SplitterGeometry.h"

#include <cmath>

namespace QorSoftware::StitchAlgorithms {

double GetDistancePointToLine(const CommonTypes::PointI& l0, const CommonTypes::PointI& l1,
                              const CommonTypes::PointI& p, double& distance)
{
    const double dx = double(l1.x) - l0.x, dy = double(l1.y) - l0.y;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 0)) {
        distance = std::hypot(double(p.x) - l1.x, double(p.y) - l1.y);
        return 0.5;
    }
    // Not limited to 0..1: for the line (0,0) to (10,0) and the point (15,3), t is 1.5 and the
    // distance 3.
    const double t = ((double(p.x) - l0.x) * dx + (double(p.y) - l0.y) * dy) / len2;
    const double fx = l0.x + t * dx, fy = l0.y + t * dy;
    distance = std::hypot(double(p.x) - fx, double(p.y) - fy);
    return t;
}

} // namespace QorSoftware::StitchAlgorithms
