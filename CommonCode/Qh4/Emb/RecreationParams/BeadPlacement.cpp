#include "Qh4/Emb/RecreationParams/BeadPlacement.h"

#include "Maths/BezierChain.h"
#include "Maths/CurveToPolyCubicBezier.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QorSoftware::StitchCreation::Beads {

using CommonTypes::PointF;

namespace {

int32_t Degrees0To359(double degrees)
{
    const int32_t d = Maths::RoundHalfAwayFromZero(degrees);
    return ((d % 360) + 360) % 360;
}

std::vector<PlacementAndAngle> LinePlacements(const Qh4::RecreationParams::BeadsElement& e)
{
    std::vector<PlacementAndAngle> out;
    const auto& pts = e.points;
    if (pts.size() < 2)
        return out;
    const auto chain = Maths::QorCurveToPolyCubicBezier(
        [&pts](uint32_t k) { return PointF{pts[k].first.x, pts[k].first.y}; },
        [&pts](uint32_t k) { return pts[k].second != 0; }, uint32_t(pts.size()), 0.6f);
    const auto [line, directions] = Maths::PolyBezierToPolylineAndVectors(chain);
    if (line.size() < 2)
        return out;
    const bool closed = std::hypot(double(pts.front().first.x) - pts.back().first.x,
                                   double(pts.front().first.y) - pts.back().first.y) < 0.05;
    const double pitch = std::max(1.0, double(e.Size) + e.Spacing);
    double next = closed ? 0.0 : e.Size * 0.5, walked = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        const double dx = double(line[i].x) - line[i - 1].x, dy = double(line[i].y) - line[i - 1].y;
        const double len = std::hypot(dx, dy);
        while (len > 0 && next <= walked + len) {
            const double f = (next - walked) / len;
            PlacementAndAngle p;
            p.position = PointF{float(line[i - 1].x + dx * f), float(line[i - 1].y + dy * f)};
            double angle = e.Rotation / 10.0;
            if (e.FollowLine)
                angle += std::atan2(dy, dx) * 180.0 / 3.141592653589793;
            p.angle = Degrees0To359(angle);
            p.size = e.Size;
            out.push_back(p);
            next += pitch;
        }
        walked += len;
    }
    return out;
}

} // namespace

void PerformOpForEachBead(const Qh4::RecreationParams::BeadsElement& element, const BeadFn& fn)
{
    if (element.ElemType == 0) {
        PlacementAndAngle p;
        p.position = PointF{element.PtIndividual.x, element.PtIndividual.y};
        p.angle = Degrees0To359(element.Rotation / 10.0);
        p.size = element.Size;
        fn(p, 0, 1);
    } else if (element.ElemType == 1) {
        const auto placements = LinePlacements(element);
        for (size_t i = 0; i < placements.size(); ++i)
            fn(placements[i], unsigned(i), unsigned(placements.size()));
    }
}

} // namespace QorSoftware::StitchCreation::Beads
