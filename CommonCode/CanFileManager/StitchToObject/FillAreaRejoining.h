#pragma once
// The last step of stitch-to-object conversion: neighbouring pattern fills with the
// same settings that the stitching had split are joined again, tiny fills dropped,
// and the objects around the changed fills moved onto their new outlines.
#include "CanFileManager/StitchToObject/S2CObject.h"
#include "Fundamentals/CommonTypes.h"

namespace ShapeListObjects {
class SFillStitch;
}

namespace QorSoftware::StitchToCan {

using CommonTypes::PointI;

void RejoinFillAreas(S2CObjects& records);

// The object of the next pattern fill at or after position (left there, or at the end);
// blocked tells whether a colour change or a column was passed on the way.
ShapeListObjects::MyObject* MovetoNextFillArea(S2CObjects& records, size_t& position, bool& blocked);

bool SameDensity(const ShapeListObjects::SFillStitch* a, const ShapeListObjects::SFillStitch* b);
// Directions compared modulo 180 degrees, within 6.
bool SameAngle(const ShapeListObjects::SFillStitch* a, const ShapeListObjects::SFillStitch* b);

// Puts one fill for both in place of records i to j; only travel may lie between them.
// Returns the position of the joined record, or j when nothing was joined.
size_t JoinAreasRemoveOld(S2CObjects& records, const ShapeListObjects::SFillStitch* first,
                          const ShapeListObjects::SFillStitch* second, size_t i, size_t j, int pass);

// Moves the ends of the travel records beside the fill at position onto its new first
// and last point.
void CorrectLinkPositionsForFill(S2CObjects& records, size_t position, PointI formerFirst, PointI formerLast);

// Stop, colour and tie markers onto the end of the object before them; then
// RemoveZeroLengthStitches.
void ReDivivirObjects(S2CObjects& records);
// Single stitches and jumps of no length go into the stitch range of the record before.
void RemoveZeroLengthStitches(S2CObjects& records);

} // namespace QorSoftware::StitchToCan
