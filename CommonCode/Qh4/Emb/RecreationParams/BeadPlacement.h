#pragma once
// Where the beads of a bead element go. A single bead sits at its point; a row is filled
// from both ends of its curve at the wanted spacing, and the spacing is then widened by
// bisection until the beads are evenly spread without changing their number. Drawing,
// bounds, single-bead conversion, bead stitches and the video all ask this one place,
// so their bead counts agree.
#include "Fundamentals/CommonTypes.h"
#include "Maths/BezierChain.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace QorSoftware::Qh4::RecreationParams {
struct BeadsElement;
}

namespace QorSoftware::StitchCreation::Beads {

struct PlacementAndAngle {
    CommonTypes::PointF position;
    int32_t angle = 0; // whole degrees, normally 0 ... 359
    int32_t size = 0;  // the element's bead size, 0.1 mm
};

// op(placement, index of the bead in the element, number of beads of the element).
using BeadFn = std::function<void(const PlacementAndAngle&, unsigned, unsigned)>;

void PerformOpForEachBead(const Qh4::RecreationParams::BeadsElement& element, const BeadFn& op);

// The steps of a row, open for tests.
namespace Detail {

using SampledPath = std::vector<Maths::PointFAndDirection>;

struct CoordinateAndDirectionLerper {
    Maths::PointF from, to;       // positions of vertices index - 1 and index
    Maths::PointF dirFrom, dirTo; // their directions (dirFrom turned when they are opposite)
    bool fixed = false;           // outside the path: position and direction are from
    bool straight = false;        // directions agree: dirFrom throughout
    float w = 0, sinW = 0;
    Maths::PointF Position(float t) const;
    Maths::PointF Direction(float t) const;
};

CoordinateAndDirectionLerper MakeCoordinateAndDirectionLerper(size_t index, const SampledPath& path);

using OnVertexFn = std::function<void(size_t k)>;
using OnPointFn = std::function<void(Maths::PointF point, Maths::PointF direction, size_t k)>;
bool FindNextPoint(const SampledPath& path, size_t startIndex, Maths::PointF from, float distance,
                   const OnVertexFn& onVertex, const OnPointFn& onPoint);

void TrimSubDivBeginning(SampledPath& path, float distance);

std::vector<PlacementAndAngle> TryFit(const SampledPath& path, float spacing, int32_t size);

std::vector<PlacementAndAngle> GetPointsAlongCurve(const Qh4::RecreationParams::BeadsElement& element);

// Degrees 0 ... 360 of a direction, and the reduction of degrees to a circle.
int32_t DegreesOfDirection(float dx, float dy);
int32_t Norm360(int32_t degrees);

} // namespace Detail

} // namespace QorSoftware::StitchCreation::Beads
