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

QorSoftware::FillShapeInfo ScaledClosedContours(const ICreateStitchesContext& ctx, const MyObjShapeWithHoles& shape)
{
    constexpr int32_t kCorner = int32_t(ECurvePointType::CornerPoint);
    QorSoftware::FillShapeInfo info;
    for (const MyObjPtsWithCorners* run : shape.OutlineAndHoles()) {
        const std::vector<PointI> scaled = run->GetScaledPoints(ctx.GetSx(), ctx.GetSy());
        if (scaled.empty())
            continue;
        info.points.insert(info.points.end(), scaled.begin(), scaled.end());
        for (size_t i = 0; i < scaled.size(); ++i)
            info.types.push_back(i < run->types.size() ? int32_t(run->types[i]) : kCorner);
        int32_t count = int32_t(scaled.size());
        if (!run->types.empty() && IsProgramCurveFamily(int32_t(run->types[0])) && !(scaled.back() == scaled.front())) {
            info.points.push_back(scaled.front());
            info.types.push_back(kCorner);
            ++count;
        }
        info.counts.push_back(count);
    }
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
    SewPoints(ctx, points, std::vector<int32_t>(points.size(), int32_t(ECurvePointType::CornerPoint)), stitchLength,
              type);
}

void SewPoints(ICreateStitchesContext& ctx, const std::vector<PointI>& points, const std::vector<int32_t>& types,
               uint32_t stitchLength, ERunType type)
{
    if (points.empty() || types.size() != points.size())
        return;
    auto* generators = GetLineGenerators();
    if (!generators)
        return;
    CCurveRep rep(points.data(), types.data(), points.size(), false);
    generators->RunDblTripleStitch(ctx, rep, stitchLength, type, {});
}

} // namespace ShapeListObjects::Private
