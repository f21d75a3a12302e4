#pragma once
// Pressing stamp lines into the stitches of a stitch-editor design: needle points where
// visible stitches cross a line, needle points next to a line taken away first, a stamp
// repeated over the design on a rotated grid, and zigzag columns deneedled into long
// stitches. Stamp lines are point pairs; an odd last point is ignored.
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/CommonTypes.h"
#include "Qh4Values/EmbStitch.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace QorSoftware::StitchEditing {

// A stamp drawing read from disk is never larger than this.
inline constexpr uint64_t kStampFileByteLimit = uint64_t(64) << 20;
// A stamp grid of more candidate points than this places nothing.
inline constexpr int64_t kStampGridPointLimit = 4000000;

struct StitchPointDist {
    CommonTypes::PointI pt;
    double distanceSquared = 0.0; // from the start of the stitch
};
// -1, 0 or 1 by the distance.
int StitchPointDistCompareFn(const StitchPointDist& a, const StitchPointDist& b);

void LineStamp(CZudizoRuzodeDesign& design, const std::vector<CommonTypes::PointI>& lines,
               CommonTypes::PointI offset);
void RemoveStitchesNearLines(CZudizoRuzodeDesign& design, const std::vector<CommonTypes::PointI>& lines,
                             CommonTypes::PointI offset, int32_t enabled);
void StampArea(CZudizoRuzodeDesign& design, const std::vector<CommonTypes::PointI>& lines, int32_t angleDegrees,
               int32_t enabled, const CommonTypes::RectF& stampRect);

// Placement points of a stamp over the design rectangle on a grid turned by the angle,
// row by row, each row from k = 0 up, then from k = -1 down; appended to the output
// when one is given. A stamp without positive width and height places nothing.
int64_t GetTesselationPoints(const CommonTypes::RectI& rect, double cosA, double sinA,
                             std::vector<CommonTypes::PointI>* out, const CommonTypes::RectF& stamp);

void DeneedleArea(CZudizoRuzodeDesign& design);
void DeneedleArea(std::vector<Qh4::CEmbStitch>& stitches);
// The length limit of a deneedled column, 170 ... 230: 170 + (output mod 61).
int32_t DeneedleLengthLimit(std::mt19937& generator);

// Empty for anything but a readable regular file of at most kStampFileByteLimit bytes.
std::vector<uint8_t> ReadFileContentAsDataArray(const std::wstring& path);
Brushwise::LoadPFFFResult LoadPfffFromBytesArray(const std::vector<uint8_t>& bytes);

// A curve point in design units; flag 1 at a corner.
struct StampPathPoint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t flag = 0;
    friend bool operator==(const StampPathPoint&, const StampPathPoint&) = default;
};
using StampPath = std::vector<StampPathPoint>;

// Every curve point of the path mapped by the matrix and rounded half away from zero,
// the curves one after another. A point that maps outside the integer range (or to no
// number) is left out.
StampPath extractPathDataFromCQorCurvePath(const Brushwise::CQorCurvePath& path, const Brushwise::CMatrix3x3& m);
// The curve and triple paths of a drawing file in walk order, each in document units
// (triple paths converted to curve paths first); paths without points give none.
std::vector<StampPath> GetStampPathsFromBwdFile(const std::wstring& path);

} // namespace QorSoftware::StitchEditing
