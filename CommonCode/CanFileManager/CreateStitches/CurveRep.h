#pragma once
// The forms in which stitch generators read an object's typed point line: pixel line,
// flattened polyline, polyline at a step, program curve and closed poly-cubic Bézier,
// each computed on first request and kept. Also the poly-cubic chain of any
// enumerated point group, satin columns included.
#include "CanFileManager/MyObject.h"
#include "CanFileManager/PointTypes.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Maths/BezierCurve.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ShapeListObjects {

using QorSoftware::CommonTypes::PointF;

class CCurveRep {
public:
    // Points with the positions of the listed nodes among them.
    using PointsAndIndices = std::pair<std::vector<PointI>, std::vector<int32_t>>;
    // Points with corner flags (1 corner, 0 smooth).
    using PointsAndFlags = std::pair<std::vector<PointI>, std::vector<int32_t>>;
    using PointsAndTypes = std::pair<std::vector<PointI>, std::vector<ECurvePointType>>;

    // The first type decides the form; a count of 0 or a first type above 5 stores nothing.
    CCurveRep(const PointI* points, PointTypeView types, uint64_t count, bool closed);
    // A finished pixel line: no curve form.
    CCurveRep(std::vector<PointI> pixelLine, bool closed, std::vector<int32_t> nodeIndices);
    ~CCurveRep();
    CCurveRep(const CCurveRep&) = delete;
    CCurveRep& operator=(const CCurveRep&) = delete;

    const PointsAndIndices& Polyline(bool pixelLine);
    // At least as many points as the pixel line holds, from the control points alone
    // (a cubic is no longer than its control polygon), without drawing it.
    uint64_t PixelLineBound() const;
    // Points about step units apart, every listed node kept; step must be at least 1.
    PointsAndIndices PolylineN(int32_t step);
    const PointsAndFlags& AsQorCurve();
    // Only for a Bézier source.
    QorSoftware::optional<PointsAndTypes> AsClosedPolyCubicBezier();
    PointI GetTruePoint0();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// A Bézier satin column as column points of the program curve form (rails
// interleaved); empty when the column is not in the Bézier form.
QorSoftware::optional<CCurveRep::PointsAndFlags> QorBezierColumnPtsToQorCurveColumnPts(const PointI* points,
                                                                                     const int32_t* types,
                                                                                     uint64_t count);

// The chain node, control, control, node, ... of a closed outline, open line or satin
// column group; empty for other kinds and malformed groups.
QorSoftware::optional<std::vector<PointF>> AsPolyCubicBezierF(const EnumData& group);
QorSoftware::optional<std::vector<PointI>> AsPolyCubicBezier(const EnumData& group);

} // namespace ShapeListObjects
