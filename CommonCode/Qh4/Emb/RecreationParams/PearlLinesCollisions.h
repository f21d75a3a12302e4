#pragma once
// Pearl strings of different groups (for example the pearl records of different
// sub-designs) whose pearls would overlap: for each affected string, drawings that
// mark the colliding stretches. Strings of one group are never tested together.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/RecreationParams/PearlStitches.h"
#include "Qh4/Emb/RecreationParams/YarnOrPearlObject.h"

#include <cstdint>
#include <map>
#include <vector>

namespace QorSoftware::Qh4::RecreationParams {

struct PearlObjectWithGroup {
    const YarnOrPearlObject* object = nullptr; // not owned
    uint64_t group = 0;
};

// Keyed by the object's index in the input; engaged only when some string collides.
using PearlLinesCollisions = optional<std::map<uint64_t, std::vector<PearlStitchesResult::ErrorDrawing>>>;

PearlLinesCollisions FindPearlLinesCollisions(const std::vector<PearlObjectWithGroup>& entries);
// Every object its own group.
PearlLinesCollisions FindPearlLinesCollisions(const std::vector<YarnOrPearlObject>& objects);
// The i-th inner list is group i; keys index the flattened list.
PearlLinesCollisions FindPearlLinesCollisions(const std::vector<std::vector<YarnOrPearlObject>>& groups);

// How close two segments come where they run side by side.
class ClosestParallelApproachOfTwoLines {
public:
    ClosestParallelApproachOfTwoLines() = default;
    virtual ~ClosestParallelApproachOfTwoLines() = default;
    // The smaller of both sides' results, or nothing when neither side finds one.
    optional<int> Calculate(CommonTypes::PointI p1, CommonTypes::PointI p2, CommonTypes::PointI p3,
                            CommonTypes::PointI p4, int tolerance);
    optional<int> CalculateOneSide(CommonTypes::PointI p1, CommonTypes::PointI p2, CommonTypes::PointI p3,
                                   CommonTypes::PointI p4, int tolerance);

private:
    std::vector<CommonTypes::PointI> m_pixels;
};

} // namespace QorSoftware::Qh4::RecreationParams
