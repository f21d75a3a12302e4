#pragma once
// Cut lines across a split zone and their closing into a polygon around the first
// part, shared by both splitters.
#include "Fundamentals/CommonTypes.h"

#include <vector>

namespace QorSoftware::StitchAlgorithmsCommon {

using CommonTypes::PointI;
using CommonTypes::RectI;

// The straight line through the zone's middle, from top to bottom (vertical) or
// from left to right.
void AppendMiddleLine(const RectI& zone, bool vertical, std::vector<PointI>& line);

// Closes an open line around the part left of it (vertical) or above it, over the
// square frame of half side `frame`.
void CloseSplitLine(std::vector<PointI>& line, bool vertical, int frame);

// Half the side of a closing frame that holds the design's bounds and the zone with
// room to spare, and never less than `minimum`.
int ClosingFrameFor(const RectI& bounds, const RectI& zone, int minimum);

} // namespace QorSoftware::StitchAlgorithmsCommon
