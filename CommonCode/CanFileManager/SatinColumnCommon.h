#pragma once
// What the satin column types share beyond their base: the stitching frame over the
// scaled column points, the types as the generators take them, and cloning.
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/ObjectHelpers.h"

#include <memory>
#include <vector>

namespace ShapeListObjects::Private {

// The object's stitching frame with the column points scaled by the context; the
// type's own steps run only when there are points.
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

// A column of type T with the defaults, the source's points (end rungs' curve points
// raised to corners), its settings and its emboss lines.
template <class T>
std::unique_ptr<MyObject> CloneColumn(const T& source)
{
    auto copy = std::make_unique<T>();
    const MyObjPtsWithCorners& column = source.Column();
    copy->SetSatinPoints(column.points.data(), column.types.data(), int32_t(column.points.size()));
    copy->CopyProperties(&source);
    source.GetSelfEmboss()->CopyTo(*copy->GetSelfEmboss());
    return copy;
}

} // namespace ShapeListObjects::Private
