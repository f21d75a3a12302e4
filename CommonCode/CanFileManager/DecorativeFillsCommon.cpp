#include "CanFileManager/DecorativeFillsCommon.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DesignObjectsFillType.h"

namespace ShapeListObjects::Private {

QorSoftware::FillShapeInfo ScaledContours(const ICreateStitchesContext& ctx, const MyObjShapeWithHoles& shape)
{
    QorSoftware::FillShapeInfo info;
    PrepareScaledShapeInfo(info.points, info.types, info.counts, ctx.GetSx(), ctx.GetSy(), shape);
    // Stored indices may lie beyond the outline: the generators get checked ones.
    info.startIndex = shape.CheckedStartIndex();
    info.endIndex = shape.CheckedEndIndex();
    return info;
}

bool ScaledStartEnd(const ICreateStitchesContext& ctx, const MyObjShapeWithHoles& shape, PointI& start, PointI& end)
{
    if (!shape.outline || shape.outline->points.empty())
        return false;
    const std::vector<PointI> scaled = shape.outline->GetScaledPoints(ctx.GetSx(), ctx.GetSy());
    start = scaled[size_t(shape.CheckedStartIndex())];
    end = scaled[size_t(shape.CheckedEndIndex())];
    return true;
}

void SewPoints(ICreateStitchesContext& ctx, const std::vector<PointI>& points, uint32_t stitchLength, ERunType type)
{
    if (points.empty())
        return;
    auto* generators = GetLineGenerators();
    if (!generators)
        return;
    const std::vector<int32_t> corners(points.size(), 1);
    CCurveRep rep(points.data(), corners.data(), points.size(), false);
    generators->RunDblTripleStitch(ctx, rep, stitchLength, type, {});
}

} // namespace ShapeListObjects::Private
