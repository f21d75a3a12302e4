#pragma once
// What the decorative fills (crosshatch, echo, motif, speciality, multi-wave) share
// when they set up their generators and read their records.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/LineGenerators.h"
#include "CanFileManager/MyObjPts.h"
#include "CanFileManager/SpecialityFills.h"
#include "Qh4/IO/BaseArchiver.h"

#include <cstdint>
#include <vector>

namespace ShapeListObjects::Private {

// The scaled contours as the generators take them (PrepareScaledShapeInfo).
QorSoftware::FillShapeInfo ScaledContours(const ICreateStitchesContext& ctx, const MyObjShapeWithHoles& shape);

// The scaled contours of the crosshatch and echo fills: a run with point types whose
// first type is 0 or 1 and whose scaled last point is not its scaled first point is
// closed with its first point as a corner; a run without types is left open (its
// points count as corners).
QorSoftware::FillShapeInfo ScaledClosedContours(const ICreateStitchesContext& ctx, const MyObjShapeWithHoles& shape);

// The scaled outline points at the checked start and end index; false without points.
bool ScaledStartEnd(const ICreateStitchesContext& ctx, const MyObjShapeWithHoles& shape, PointI& start,
                    PointI& end);

// Running, double or triple stitches through the points (corners) with the installed
// line generators.
void SewPoints(ICreateStitchesContext& ctx, const std::vector<PointI>& points, uint32_t stitchLength, ERunType type);
// The same through points of the given types (one per point).
void SewPoints(ICreateStitchesContext& ctx, const std::vector<PointI>& points, const std::vector<int32_t>& types,
               uint32_t stitchLength, ERunType type);

inline std::vector<int32_t> IntTypes(const std::vector<ECurvePointType>& types)
{
    std::vector<int32_t> out(types.size());
    for (size_t i = 0; i < types.size(); ++i)
        out[i] = int32_t(types[i]);
    return out;
}

// Each value checked against the bytes left: too few throw ReadRanOutOfBytes.
template <class... T>
void ReadChecked(QorSoftware::CBaseArchiver& ar, T&... values)
{
    (ar.ReadT(values, true), ...);
}

// A flag byte: any value but 0 reads as true.
inline bool ReadFlag(QorSoftware::CBaseArchiver& ar)
{
    uint8_t b = 0;
    ar.ReadT(b, true);
    return b != 0;
}

} // namespace ShapeListObjects::Private
