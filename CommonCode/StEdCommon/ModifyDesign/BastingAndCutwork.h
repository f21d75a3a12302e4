#pragma once
// Generated lines put into a stitch-editor design: a basting rectangle round the
// visible stitches or round several designs, and a cutwork line with stabilising
// outlines; with the outward outlines they are built from. Lengths in 0.1 mm.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::StitchEditing {

struct CutWorkParams {
    int32_t needleType = 0;
    int32_t stabilisingDistance = 10;
    int32_t stabilisingStitchLength = 15;
    bool leaveTabs = true;
    int32_t tabDistance = 300;
    bool stabiliseBefore = true;
    bool stabiliseAfter = true;
};

// The target is overwritten: a colour change at the centre, then a running line round
// the rectangle from and to the middle of its bottom edge, without ties. A stitch length
// below 1 leaves the target as it was.
void MakeBastingDesign(const CommonTypes::RectI& rect, Qh4::IEmbSubDesign& target, int stitchLength,
                       const Qh4::CEmbThread& thread);
// Sewn before the first visible stitch, round them grown by the margin.
void BasteVisibleStitches(CZudizoRuzodeDesign& design, int stitchLength, int margin, const Qh4::CEmbThread& thread);
// Round the visible stitches of every design and the origin; none for a box without
// width or height.
std::unique_ptr<Qh4::IEmbSubDesign> BasteAllDesigns(const std::vector<const CZudizoRuzodeDesign*>& designs,
                                                    int stitchLength, int margin, const Qh4::CEmbThread& thread);

// Sewn after the last visible stitch (or the last stitch). False when fewer than 2
// points, or types not one per point, or a stitch length below 1 is asked for.
bool CutworkLine(CZudizoRuzodeDesign& design, const std::vector<CommonTypes::PointI>& points,
                 const std::vector<int32_t>& types, const CutWorkParams& params);

// The curve grown outward by the offset, as curves (control points, types, a count per
// curve), appended.
void GetOuterPoints(const CommonTypes::PointI* points, const int32_t* types, int count,
                    std::vector<CommonTypes::PointI>& outPoints, std::vector<int32_t>& outTypes,
                    std::vector<uint64_t>& outCounts, int offset);

// The outline of the stitches grown by the distance (at least 1, at most
// kMaxExpandedBorderDistance): polygons with their sizes and outline indices.
inline constexpr uint64_t kMaxExpandedBorderDistance = 2000;
bool GetDesignExpandedBorderPolygons(const Qh4::IEmbSubDesign& design, uint64_t distance,
                                     std::vector<CommonTypes::PointI>& points, std::vector<int>& polygonSizes,
                                     std::vector<int>& outlineIndices);

// Cuts along the curve; false when the types are not one per point or there is no
// sub-design.
bool SeparateDesign(const CZudizoRuzodeDesign& design, const std::vector<CommonTypes::PointI>& points,
                    const std::vector<int32_t>& types, Qh4::IEmbSubDesign& inside, Qh4::IEmbSubDesign& outside);

} // namespace QorSoftware::StitchEditing
