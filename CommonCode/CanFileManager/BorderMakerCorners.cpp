/*
 * Sews the two legs of a corner, each as a ladder of zigzag pairs between a rung at the leg's far
 * end and a rung at the corner pixel. The interior angle q decides how the corner rung is built,
 * and the four-point StitchSimpleSection then appends the stitches. The halves are linked by the
 * returned side: after a hairpin the first half reports Fresh, which makes the second half sew its
 * own corner rung, so the first must run before the second.
 */
#include "CanFileManager/BorderMakerImpl.h"

#include "Maths/LinePrimitives.h"

#include <cmath>

namespace QorSoftware {

using namespace BorderGeometry;

namespace {

// Interior angles (degrees) that part the three corner regimes, and the one below which
// the held inner end is pulled within 1.5 widths of the outer one.
constexpr double kMildCorner = 107.0;
constexpr double kHairpinCorner = 30.0;
constexpr double kHeldEndAngle = 65.0;
constexpr double kHeldEndWidths = 1.5;
// Guide lines reach this many half widths to each side of their point.
constexpr double kGuideReach = 10.0;

} // namespace

namespace {

struct Guide {
    PointI p, q;
};

// The corner point of one rail in a hairpin: where the rail's guide meets the tangent
// guide through the corner, kept within one width of it. Parallel guides leave the
// fallback point.
PointI HairpinPoint(const Guide& tangent, const Guide& rail, PointI corner, double width, PointI fallback)
{
    double x = 0, y = 0;
    if (Maths::LineIntersectExt(tangent.p, tangent.q, rail.p, rail.q, x, y) == 0)
        return fallback;
    PointI p{Round(x), Round(y)};
    // Nearly parallel guides meet far away; without this limit the rail would shoot out from the
    // corner in a long spike.
    CBorderMaker::Maker::KeepPointInDistance(p, corner, width);
    return p;
}

} // namespace

CBorderMaker::Side CBorderMaker::Maker::StitchFirstHalfCorner(const Section& section, Side side)
{
    const int32_t count = section.pixelCount;
    if (count < 1)
        return side;
    const double width = double(m_width);
    const PointI P0 = section.pixels[0], C = section.pixels[count - 1];
    const double a = section.endAngle, q = 180.0 - std::fabs(a), T = section.endTangent;
    // GetOffsetedPoints lays its points square to the direction given, so the added quarter turn
    // puts them along it. With a width of 30 the guide reaches 150 units each way.
    auto guide = [&](PointI through, double direction) {
        Guide g;
        GetOffsetedPoints(through, direction + kPi / 2, g.p, g.q, kGuideReach);
        return g;
    };

    PointI A0, B0, A1, B1;
    GetOffsetedPoints(P0, section.angles[0], A0, B0, MiterFactor(section.startAngle));
    if (q > kHairpinCorner) {
        GetOffsetedPoints(C, T, A1, B1, MiterFactor(a));
        // Crossing rungs would make the inner rail run backwards, so its corner end is set to its
        // starting point. The inner rail is A for a negative turn and B otherwise. With a = -100,
        // q is 80: A1 becomes A0 and, as 80 is not below 65, it stays there.
        if (q <= kMildCorner && Maths::LineIntersect(A0, B0, A1, B1)) {
            if (a < 0) {
                A1 = A0;
                if (q < kHeldEndAngle)
                    KeepPointInDistance(A1, B1, kHeldEndWidths * width);
            } else {
                B1 = B0;
                if (q < kHeldEndAngle)
                    KeepPointInDistance(B1, A1, kHeldEndWidths * width);
            }
        }
    } else {
        const double phi = std::atan2(double(C.y) - P0.y, double(C.x) - P0.x);
        GetOffsetedPoints(C, phi, A1, B1, 1.0);
        if (q != 0.0) {
            const Guide G = guide(C, T);
            // psi is the direction of the leg after the corner. The outer rail is extended along
            // its own leg (phi) and the inner rail along the other leg, and both are cut off at
            // the tangent guide.
            const double psi = a * kPi / 180.0 + phi;
            const Guide ga = guide(A0, a >= 0 ? phi : psi), gb = guide(B0, a >= 0 ? psi : phi);
            const PointI fa = A1, fb = B1;
            A1 = HairpinPoint(G, ga, C, width, fa);
            B1 = HairpinPoint(G, gb, C, width, fb);
        }
    }
    const Side after = StitchSimpleSection(A0, B0, A1, B1, side);
    if (q > kHairpinCorner)
        return after;
    // A stitch to the middle of the corner rung closes this leg; Fresh then stops the next section
    // from assuming the needle is on a rail.
    m_needlePoints.push_back(Mid(A1, B1));
    return Side::Fresh;
}

CBorderMaker::Side CBorderMaker::Maker::StitchSecondHalfCorner(const Section& section, Side side)
{
    const int32_t count = section.pixelCount;
    if (count < 1)
        return side;
    const double width = double(m_width);
    const PointI C = section.pixels[0], P1 = section.pixels[count - 1];
    const double a = section.startAngle, q = 180.0 - std::fabs(a), T = section.startTangent;
    auto guide = [&](PointI through, double direction) {
        Guide g;
        GetOffsetedPoints(through, direction + kPi / 2, g.p, g.q, kGuideReach);
        return g;
    };

    PointI A0, B0, A1, B1;
    GetOffsetedPoints(P1, section.angles[count - 1], A1, B1, MiterFactor(section.endAngle));
    if (q > kHairpinCorner) {
        GetOffsetedPoints(C, T, A0, B0, MiterFactor(a));
        if (q <= kMildCorner && Maths::LineIntersect(A0, B0, A1, B1)) {
            if (a < 0) {
                A0 = A1;
                if (q < kHeldEndAngle)
                    KeepPointInDistance(A0, B0, kHeldEndWidths * width);
            } else {
                B0 = B1;
                if (q < kHeldEndAngle)
                    KeepPointInDistance(B0, A0, kHeldEndWidths * width);
            }
        }
    } else {
        const double phi = std::atan2(double(P1.y) - C.y, double(P1.x) - C.x);
        GetOffsetedPoints(C, phi, A0, B0, 1.0);
        if (q != 0.0) {
            const Guide G = guide(C, T);
            // Here phi already is the leg after the corner, so the turn is taken off to get the
            // leg before it.
            const double psi = phi - a * kPi / 180.0;
            const Guide ga = guide(A1, a < 0 ? psi : phi), gb = guide(B1, a < 0 ? phi : psi);
            const PointI fa = A0, fb = B0;
            A0 = HairpinPoint(G, ga, C, width, fa);
            B0 = HairpinPoint(G, gb, C, width, fb);
        }
    }
    if (side == Side::Fresh) {
        m_needlePoints.push_back(B0);
        m_needlePoints.push_back(A0);
        side = Side::OnA;
    }
    return StitchSimpleSection(A0, B0, A1, B1, side);
}

} // namespace QorSoftware
