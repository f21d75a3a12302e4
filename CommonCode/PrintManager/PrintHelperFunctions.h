#pragma once
// Small colour and geometry helpers of the print modules.
#include "PrintManager/PrintTypes.h"

namespace QorSoftware {
struct ColourData;
}
namespace QorSoftware::Qh4 {
class CEmbThread;
}

namespace QorSoftware::PrintManager::PrintHelperFunctions {

// Darkens colours too light for paper: a colour whose channels add up to more than 690
// is scaled down to that sum.
void AdjustColourFor2DPrinting(Qh4::CEmbThread& thread);
// The record's grey level (lowest byte), at most 230, in all three channels.
void AdjustColourFor2DPrinting(ColourData& colour);
// (x, y) becomes (y, -x).
void PointRotate90(PointI& point);
RectI RotateRect90(RectI rect, PointI centre);

} // namespace QorSoftware::PrintManager::PrintHelperFunctions
