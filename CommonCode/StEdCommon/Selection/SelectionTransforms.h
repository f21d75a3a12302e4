#pragma once
// Changing the geometry or sewing order of the selected stitches: affine transform,
// move, mirror, scale, resize with new stitches, rotation, skew and reversal. Appliqué
// outlines and fabric travel with their stitches. Factors that are not positive finite
// numbers, and angles that are not finite, change nothing.
#include "Fundamentals/CommonTypes.h"
#include "Maths/AffineTransform.h"
#include "Qh4/Emb/IIterator.h"
#include "Qh4Values/EmbStitch.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <vector>

namespace QorSoftware::StitchEditing {

// True when a stitch was written.
bool TransformSelection(CZudizoRuzodeDesign& design, const Maths::AffineTransform& transform);
void MoveSelection(CZudizoRuzodeDesign& design, CommonTypes::SizeI offset);
// A non-zero direction mirrors x about the point, zero mirrors y.
void FlipSelection(CZudizoRuzodeDesign& design, CommonTypes::PointI mirrorPoint, int direction);

CommonTypes::PointF GetScaledPoint(CommonTypes::PointF point, double xFactor, double yFactor,
                                   CommonTypes::PointF centre);
void ScaleStitch(Qh4::CEmbStitch& stitch, double xFactor, double yFactor, CommonTypes::PointF centre);
void RescaleSelection(CZudizoRuzodeDesign& design, double xFactor, double yFactor, CommonTypes::PointI centre);

// The five settings of the stitch-regenerating resize, passed on unchanged in this order.
// The stitches are replaced by those of the resized sequence.
void GetResizedStitches(std::vector<Qh4::CEmbStitch>& stitches, double xFactor, double yFactor,
                        CommonTypes::PointI centre, int fillPatternSensitivity, int singleStitchLength,
                        int maxSatinStitchLengthBeforeConv, int maxFillStitchLength, int changeDensityFromStandard);
// Only the selected stitches that are visible in the design are resized.
void ResizeSelection(CZudizoRuzodeDesign& design, double xFactor, double yFactor, CommonTypes::PointI centre,
                     int fillPatternSensitivity, int singleStitchLength, int maxSatinStitchLengthBeforeConv,
                     int maxFillStitchLength, int changeDensityFromStandard);

CommonTypes::PointF GetRotatedPoint(CommonTypes::PointF point, double cosine, double sine,
                                    CommonTypes::PointF centre);
// Radians; appliqué fabric turns by the same angle in tenths of a degree.
void RotateSelection(CZudizoRuzodeDesign& design, CommonTypes::PointI centre, double angle);

CommonTypes::PointF GetSkewPoint(CommonTypes::PointF point, int dx, int dy, const CommonTypes::RectI& rect,
                                 CommonTypes::PointI centre);
// The selection's bottom edge shifts by dx, its right edge by dy.
void SkewSelection(CZudizoRuzodeDesign& design, int dx, int dy);

// Writes the stitches from the last to the first through the reader, stepping it on.
void ReverseInsertStitches(Qh4::IIterator<Qh4::CEmbStitch>& reader, const std::vector<Qh4::CEmbStitch>& stitches);
// Each run of selected plain stitches between other stitches is reversed in its place.
void ReverseSelectedStitches(CZudizoRuzodeDesign& design);

} // namespace QorSoftware::StitchEditing
