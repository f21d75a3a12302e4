#pragma once
// The frame every satin column type stitches in: the object's stitching frame with the
// column points scaled by the context; the type's own steps run only when there are
// points.
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/ObjectHelpers.h"

#include <vector>

namespace ShapeListObjects::Private {

template <class Steps>
void ColumnStitchFrame(const SContinuousSatinBase& column, ICreateStitchesContext& ctx, Steps steps)
{
    StitchFrame(column, ctx, [&] {
        const std::vector<PointI> scaled = column.Column().GetScaledPoints(ctx.GetSx(), ctx.GetSy());
        if (!scaled.empty())
            steps(scaled);
    });
}

// The column's types as ints, as the generators take them; empty without types.
inline std::vector<int32_t> ColumnTypesAsInts(const SContinuousSatinBase& column)
{
    std::vector<int32_t> out;
    out.reserve(column.Column().types.size());
    for (ECurvePointType t : column.Column().types)
        out.push_back(int32_t(t));
    return out;
}

} // namespace ShapeListObjects::Private
