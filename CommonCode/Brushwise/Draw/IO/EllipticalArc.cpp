/*
 * Turns an elliptical arc given by end points, radii, rotation and two flags, as in the A command
 * of an SVG path, into curve points. CalculateArcInfo finds the centre, axes and angles, and two
 * routes build on it. MakeArcPoints samples the arc and fits control points to the rounded
 * samples. MakeBezierCurvesForArc builds the full ellipse from four Bezier segments, splits it at
 * the points nearest to start and end, and cuts out the stretch between them in the direction of
 * the sweep.
 */
#include "Brushwise/Draw/IO/EllipticalArc.h"

#include "Brushwise/Draw/IO/ObjSVG.h"
#include "Brushwise/Draw/IO/PathObjSVG.h"
#include "Brushwise/Draw/IO/SVGPathData.h"
#include "Maths/BezierSubdivision.h"
#include "Maths/ControlPointFitting.h"
#include "Maths/CurveHitTest.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Brushwise {

namespace {

constexpr double kArcPi = 3.141592653589793;

// Halves go away from zero, 89.5 to 90 and -89.5 to -90; a value that is not finite becomes 0.
double ArcWholeDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    return std::trunc(degrees >= 0 ? degrees + 0.5 : degrees - 0.5);
}

// Rounding noise must not push acos out of its domain.
double ArcAcos(double v) { return std::acos(std::isfinite(v) ? std::clamp(v, -1.0, 1.0) : 1.0); }

// The closed chain of the ellipse's four segments, with room for the two splits; kept on
// the stack, as an arc is made for every A command of a file.
struct ArcChain {
    // Four segments sharing their anchors take 3 * 4 + 1 points, and each split adds three.
    PointF p[13 + 2 * 3];
    std::size_t n = 0;
};

// The anchor nearest to q, splitting its segment there when it lies inside.
std::size_t ArcAnchorNear(ArcChain& chain, PointF q)
{
    const auto hit = Maths::QorPolyCubicBezierHitTest(chain.p, std::uint32_t(chain.n), q);
    // Without a hit, segment 0 is searched instead, so an anchor is returned in any case.
    const std::size_t i = hit ? hit->segment : 0;
    // The hit test's t is ClosestApproachToCubicBezier on that segment over 0 ... 1.
    const float t = hit ? hit->t : Maths::ClosestApproachToCubicBezier(&chain.p[3 * i], q, 0.0f, 1.0f).t;
    // A point this close to an end takes the existing anchor, which avoids a sliver of a segment.
    if (t < 0.0001f)
        return 3 * i;
    if (t < 0.9999f) {
        PointF split[7];
        if (Maths::InsertPointInCubicBezierSection(&chain.p[3 * i], t, split)) {
            chain.p[3 * i + 1] = split[1];
            chain.p[3 * i + 2] = split[2];
            // Copied from the back because the ranges overlap. The ends of split are anchors
            // already in the chain, so only its five inner points are stored: two over the old
            // control points, three in the gap, the new anchor first.
            std::copy_backward(chain.p + 3 * i + 3, chain.p + chain.n, chain.p + chain.n + 3);
            std::copy(split + 3, split + 6, chain.p + 3 * i + 3);
            chain.n += 3;
        }
    }
    return 3 * i + 3;
}

} // namespace

// Works in a frame turned by the rotation with its origin midway between the end points. Example:
// (10,0) to (0,10), radii 10, largeArc 0, sweep 1 gives k = 1, centre (0,0), start angle 0 and
// sweep 90 degrees.
ArcInfo CalculateArcInfo(PointF start, PointF end, double rx, double ry, int rotation, int largeArc, int sweep)
{
    const double x1 = start.x, y1 = start.y, x2 = end.x, y2 = end.y;
    const double phi = double(rotation % 360) * kArcPi / 180.0;
    const double cphi = std::cos(phi), sphi = std::sin(phi);
    const double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
    const double x1p = cphi * dx + sphi * dy, y1p = -sphi * dx + cphi * dy;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    ArcInfo info;
    info.centreX = (x1 + x2) / 2;
    info.centreY = (y1 + y2) / 2;
    // The divisions below need both radii; here only the centre, the midpoint, has been set.
    if (rx == 0 || ry == 0)
        return info;
    const double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
    // Radii too short to span the end points grow in proportion: for (0,0) to (10,0) with radii 3,
    // lambda is 25/9 and both become 5.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double sign = largeArc != sweep ? 1.0 : -1.0;
    const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    // den is 0 when start and end coincide; the centre then falls on that point.
    const double q = den == 0 ? 0 : (rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p) / den;
    // After the radii are enlarged q is about 0, and rounding may leave it slightly negative.
    const double k = sign * std::sqrt(std::max(0.0, q));
    const double cxp = k * rx * y1p / ry, cyp = -k * ry * x1p / rx;
    info.centreX = cphi * cxp - sphi * cyp + (x1 + x2) / 2;
    info.centreY = sphi * cxp + cphi * cyp + (y1 + y2) / 2;
    const double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
    const double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
    const double ulen = std::sqrt(ux * ux + uy * uy);
    double theta1 = ulen == 0 ? 0 : ArcWholeDegrees(ArcAcos(ux / ulen) * 180.0 / kArcPi);
    if (uy < 0)
        theta1 = -theta1;
    const double uv = std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
    double delta = uv == 0 ? 0 : ArcWholeDegrees(ArcAcos((ux * vx + uy * vy) / uv) * 180.0 / kArcPi);
    // acos gives only the size of the angle; the cross product gives its direction.
    if (ux * vy - uy * vx < 0)
        delta = -delta;
    // The sweep flag settles the direction: the example above with largeArc 1 and sweep 0 turns 90
    // into -270.
    if (sweep == 0 && delta > 0)
        delta -= 360;
    else if (sweep == 1 && delta < 0)
        delta += 360;
    theta1 = std::fmod(theta1, 360.0);
    delta = std::fmod(delta, 360.0);
    info.axisX = rx * cphi;
    info.axisY = rx * sphi;
    info.axisRatio = ry / rx;
    info.startAngle = theta1 * kArcPi / 180.0;
    info.sweepAngle = delta * kArcPi / 180.0;
    info.sweepDegrees = delta;
    info.startDegrees = theta1;
    return info;
}

void PathObjSVG::MakeArcPoints(PointF start, PointF end, double rx, double ry, int rotation, int largeArc, int sweep,
                               std::vector<PointF>& out)
{
    const ArcInfo info = CalculateArcInfo(start, end, rx, ry, rotation, largeArc, sweep);
    std::vector<PointF> samples;
    MakeEllipse(info.centreX, info.centreY, info.axisX, info.axisY, info.axisRatio, info.startAngle, info.sweepAngle,
                samples, 2.5);
    std::vector<PointI> whole;
    whole.reserve(samples.size());
    // The fitter takes whole-number points, so the results, the arc's ends included, lie on whole
    // coordinates.
    for (PointF p : samples)
        whole.push_back({Maths::RoundHalfAwayFromZero(p.x), Maths::RoundHalfAwayFromZero(p.y)});
    std::vector<PointI> fitted;
    std::vector<int> types;
    Maths::GetControlPointsFromPolyline(whole.data(), int(whole.size()), fitted, types,
                                        Maths::ReduceControlPointsPrecision::Medium);
    out.clear();
    out.reserve(fitted.size());
    for (PointI p : fitted)
        out.push_back({float(p.x), float(p.y)});
}

std::pair<std::vector<PointF>, std::vector<StatesBezierPoint>> MakeBezierCurvesForArc(
    PointF start, PointF end, double rx, double ry, int rotation, int largeArc, int sweep)
{
    const ArcInfo info = CalculateArcInfo(start, end, rx, ry, rotation, largeArc, sweep);
    // The axis vector has the length of the enlarged rx, so hypot recovers it whatever the
    // rotation.
    const double a = std::hypot(info.axisX, info.axisY), b = a * info.axisRatio;
    const PointF centre{float(info.centreX), float(info.centreY)};
    PointF ellipse[15];
    BezierEllipsePoints({float(2 * a), float(2 * b)}, centre, ellipse);
    if (rotation != 0) {
        const float angle = float(double(rotation) * kArcPi / 180.0);
        const float s = std::sin(angle), c = std::cos(angle);
        for (PointF& p : ellipse) {
            const float px = p.x - centre.x, py = p.y - centre.y;
            p = {centre.x + c * px - s * py, centre.y + s * px + c * py};
        }
    }
    ArcChain chain;
    chain.n = 13;
    // Leaves out the first and last of the 15 points, keeping the 13 of the closed chain.
    std::copy(ellipse + 1, ellipse + 14, chain.p);
    const std::size_t s = ArcAnchorNear(chain, start);
    // Makes the start anchor the chain's first point. The closing duplicate is taken off before
    // rotating and put back after; if s is that duplicate, the chain already begins there.
    if (s > 0) {
        --chain.n;
        if (s < chain.n)
            std::rotate(chain.p, chain.p + s, chain.p + chain.n);
        chain.p[chain.n++] = chain.p[0];
    }
    const std::size_t e = ArcAnchorNear(chain, end);
    // The arc's anchors and control points with the first and last point doubled as the
    // outer control points.
    std::vector<PointF> arc;
    // A sweep of zero or more follows the chain from its first point up to e; a negative one runs
    // from its last point, the same place, back down to e.
    if (info.sweepAngle >= 0) {
        arc.reserve(e + 3);
        arc.push_back(chain.p[0]);
        arc.insert(arc.end(), chain.p, chain.p + e + 1);
    } else {
        arc.reserve(chain.n - e + 2);
        arc.push_back(chain.p[chain.n - 1]);
        for (std::size_t i = chain.n; i-- > e;)
            arc.push_back(chain.p[i]);
    }
    arc.push_back(arc.back());
    const std::size_t triples = arc.size() / 3;
    std::vector<StatesBezierPoint> states(3 * triples, ControlPoint);
    // Each triple is control, anchor, control. With e = 3 and a positive sweep, arc has 6 points,
    // so both anchors are ends and become corners.
    for (std::size_t i = 0; i < triples; ++i)
        states[3 * i + 1] = i == 0 || i + 1 == triples ? CornerAnchor : SmoothAnchor;
    return {std::move(arc), std::move(states)};
}

} // namespace QorSoftware::Brushwise
