#pragma once
// One fill from two neighbouring fills of the conversion: spliced along a shared cut
// in the stitch direction, or as the union of their outlines with narrow gaps bridged.
#include "CanFileManager/StitchToObject/S2CObject.h"
#include "Fundamentals/CommonTypes.h"

#include <deque>
#include <memory>
#include <vector>

namespace ShapeListObjects {
class SFillStitch;
}

namespace QorSoftware::StitchToCan {

using CommonTypes::PointI;

// The union of two simple rings, gaps up to tolerance bridged: the outer ring first,
// then its holes, each closed. False when the rings make no single region (the output
// is then to be ignored); empty input leaves the output as it was.
bool CombineTwoPolygons(const std::vector<PointI>& a, const std::vector<PointI>& b,
                        std::deque<std::vector<PointI>>& out, double tolerance);

// The two fills spliced at the pair of their edges along the stitch direction that lie
// closest on each other (tolerance pass * 0.5); null when there is none or either has
// a hole.
std::unique_ptr<ShapeListObjects::SFillStitch> JoinFillAreas(const ShapeListObjects::SFillStitch* first,
                                                             const ShapeListObjects::SFillStitch* second, int pass);

// The union of the two fills with the holes that stay free; null when it loses area or
// the travel between the records at positions i and j leaves it for more than 5 mm.
std::unique_ptr<ShapeListObjects::SFillStitch> JoinFillAreas2(const ShapeListObjects::SFillStitch* first,
                                                              const ShapeListObjects::SFillStitch* second,
                                                              size_t i, size_t j, const S2CObjects& records);

// Crossing-parity test of a point against a ring, the first edge from the last point:
// the plain form over every edge, and the same test over the edges of the point's
// row band only.
bool CrossingsInside(const std::vector<PointI>& ring, double x, double y);
class CRingCrossings {
public:
    explicit CRingCrossings(const std::vector<PointI>& ring);
    bool Inside(double x, double y) const;

private:
    const std::vector<PointI>& m_ring;
    int64_t m_top = 0;
    int64_t m_bottom = -1;
    int64_t m_bandHeight = 1;
    // Per band, the edges (by their end index i, from i - 1) whose rows meet it.
    std::vector<std::vector<uint32_t>> m_bands;
};

// Twice the shoelace area over the points with the closing edge, in 64 bits.
int64_t DoubleRingArea(const std::vector<PointI>& ring);

} // namespace QorSoftware::StitchToCan
