#pragma once
// Point-and-click editing of single stitches and machine commands: finding what lies
// nearest the pointer, inserting colour changes, stops, trims and stitches at a stitch,
// stop messages, moving and deleting stitches, and tie-on and tie-off stitches. An
// index past the stitches (a stale one from a view) changes nothing.
#include "Fundamentals/CommonTypes.h"
#include "Qh4Values/EmbThread.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::StitchEditing {

inline constexpr uint32_t kNoColourBlock = 0xFFFFFFFFu;

// To the segment, or to its nearer end when the foot of the perpendicular lies outside.
double GetDistanceToStitch(CommonTypes::PointI from, CommonTypes::PointI to, CommonTypes::PointI point);
// The nearest visible segment ending on a plain stitch; the index is the segment's start.
bool FindNearestStitch(const CZudizoRuzodeDesign& design, CommonTypes::PointI point, double maxDistance,
                       uint32_t& stitchIndex, uint32_t& colourIndex);
// Searched from the last stitch; stops at the first one within goodEnough.
bool FindNearestStitchPoint(const CZudizoRuzodeDesign& design, CommonTypes::PointI point, double goodEnough,
                            uint32_t& stitchIndex, uint32_t& colourIndex, double maxDistance);
bool FindNearestCommand(const CZudizoRuzodeDesign& design, CommonTypes::PointI point, double maxDistance,
                        uint32_t& stitchIndex);
// The colour block of the first colour change found within the distance, or kNoColourBlock.
uint32_t FindNearestColourCommand(const CZudizoRuzodeDesign& design, CommonTypes::PointI point, double maxDistance,
                                  uint32_t& stitchIndex);
// The index may be written while the result is false (the nearest stop so far).
bool FindNearestStopCommand(const CZudizoRuzodeDesign& design, CommonTypes::PointI point, double maxDistance,
                            uint32_t& stitchIndex);
void FindStopsNearPoint(const CZudizoRuzodeDesign& design, CommonTypes::PointI point, double maxDistance,
                        std::vector<uint32_t>& stitchIndices);

void InsertColour(CZudizoRuzodeDesign& design, Qh4::CEmbThread thread, uint32_t stitchIndex);
void InsertStop(CZudizoRuzodeDesign& design, uint32_t stitchIndex, std::string message);
// The number of the stop at or before the index, -1 when none.
int32_t GetStopIndex(const CZudizoRuzodeDesign& design, uint32_t stitchIndex);
// GetStopIndex of each index (any order), from one walk of the design.
std::vector<int32_t> GetStopIndices(const CZudizoRuzodeDesign& design, const std::vector<uint32_t>& stitchIndices);
void SetStopMessage(CZudizoRuzodeDesign& design, uint32_t stitchIndex, const std::string& message);
bool GetStopMessage(const CZudizoRuzodeDesign& design, uint32_t stitchIndex, std::string& message);
void InsertTrim(CZudizoRuzodeDesign& design, uint32_t stitchIndex, bool force);
void DeleteCommand(CZudizoRuzodeDesign& design, uint32_t stitchIndex);

void InsertStitch(CZudizoRuzodeDesign& design, uint32_t stitchIndex, CommonTypes::PointI position);
// The same for several stitches at once, in order from that index.
void InsertStitches(CZudizoRuzodeDesign& design, uint32_t stitchIndex, const std::vector<CommonTypes::PointI>& positions);
void MoveStitch(CZudizoRuzodeDesign& design, uint32_t stitchIndex, CommonTypes::PointI position);
void OffsetStitchesFromIndex(CZudizoRuzodeDesign& design, uint32_t stitchIndex, CommonTypes::PointI offset);
// A colour change goes as DeleteCommand takes it, with its thread.
void DeleteStitch(CZudizoRuzodeDesign& design, uint32_t stitchIndex);

bool CanAddTie(const CZudizoRuzodeDesign& design, uint32_t stitchIndex);
// Four stitches sewn back and forth at the start (tie-on) or the end (tie-off) of the
// segment from the stitch to the next one.
void AddTieOn(CZudizoRuzodeDesign& design, uint32_t stitchIndex);
void AddTieOff(CZudizoRuzodeDesign& design, uint32_t stitchIndex);

} // namespace QorSoftware::StitchEditing
