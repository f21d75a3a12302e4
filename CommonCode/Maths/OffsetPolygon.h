#pragma once
// Grows or shrinks a shape (an outline and its holes) by a distance with the polygon
// clipping library, and sorts the result into groups: an outline followed by the
// holes inside it. Every contour written is closed (its last point repeats its first).
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointI;

enum EJoinType : int32_t {
    JoinMiter = 0,
    JoinRound = 1,
    JoinSquare = 2, // and any other value
};

using OffsetContour = std::vector<PointI>;
using OffsetShape = std::vector<OffsetContour>;   // contour 0 the outline, then holes
using OffsetGroups = std::vector<OffsetShape>;

// Appends groups (the output is not cleared). A positive distance grows the outline
// and shrinks the holes. With pixelLines each contour becomes its connected pixel line.
void OffsetPolygon(const OffsetShape& shape, double distance, EJoinType joinType, OffsetGroups& groups,
                   bool pixelLines);

// Removes groups whose outline, and holes whose own area, is below minimumArea.
void FilterOutTinyOutlineOrHole(OffsetGroups& groups, float minimumArea);

} // namespace QorSoftware::Maths
