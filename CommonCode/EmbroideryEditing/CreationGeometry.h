#pragma once
// The arithmetic of the document's creation commands, kept apart from the elements so
// that it can be checked on its own: the outline of a border and the letter size of a
// flourish fitted to a selection.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// A polyline of the suite's corner-flag curves: type 1 a corner, 0 a curve point.
struct BorderOutline {
    std::vector<CommonTypes::PointI> points;
    std::vector<int> types;
};

// Starts and ends in the middle of the bottom edge and runs through the bottom-left
// corner first: 6 corners, or 18 points with quarter arcs of a quarter of the shorter
// side at the corners.
BorderOutline MakeBorderOutline(const CommonTypes::RectI& rectangle, bool roundedCorners);

// The letter size that makes a flourish, measured at its first generation, sizePercent
// of the selection's width; none for a flourish without extent or a size below one.
optional<int32_t> FlourishLetterSize(int32_t sizePercent, int32_t selectionWidth,
                                     const CommonTypes::RectI& firstGeneration);

} // namespace QorSoftware::EmbroideryEditing
