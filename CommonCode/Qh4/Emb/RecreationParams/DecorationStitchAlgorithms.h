#pragma once
// Raw needle-point lines of ribbons and couched yarns made sewable: stitches shorter
// than 1 mm removed, runs of tight corners cut out and the line rejoined, and tie
// stitches at both ends. Pure functions of their point lists.
#include "Fundamentals/CommonTypes.h"

#include <vector>

namespace QorSoftware::Qh4::RecreationParams {

using PointLine = std::vector<CommonTypes::PointI>;

PointLine ProcessStitchesForRibbonAttachment(const PointLine& line);
PointLine ProcessStitchesForYarnStitching(const PointLine& line);

// The steps of the two chains, exposed so that each can be checked on its own.
namespace DecorationSteps {

enum class StitchSequenceStrategy { Ribbon = 0, Yarn = 1 };
enum class EJoinTwoLinesDistanceTuning { Ribbon = 0, Yarn = 1 };

PointLine RemoveShortStitches(const PointLine& line);
PointLine CutAndRejoinTightCorners(const PointLine& line, StitchSequenceStrategy strategy,
                                   EJoinTwoLinesDistanceTuning tuning);
PointLine AddTieStitches(const PointLine& line, int tieCount);
// Three points in; three, four or five out.
PointLine RoundOffCorner(const PointLine& threePoints);
PointLine InsertStraightStitches(CommonTypes::PointI from, CommonTypes::PointI to, int lead, int spacing);

} // namespace DecorationSteps

} // namespace QorSoftware::Qh4::RecreationParams
