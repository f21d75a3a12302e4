#pragma once
// The engine's own curve: control points with a parallel array of point types
// (0 smooth, any other value a corner), cut into one section per pair of consecutive
// control points, and the sections turned into pixel lines, corner indices and polygons.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointF;
using CommonTypes::PointI;

enum ECurve2SectionKind : int32_t {
    Spline = 0,           // cubic; neither end is a corner
    SplineFromCorner = 1, // cubic; the start is a corner
    SplineToCorner = 2,   // cubic; the end is a corner
    Line = 3,             // straight from points[0] to points[1]; points[2], points[3] unused
};

struct CQorCurve2Section {
    PointF points[4] = {};
    int32_t kind = Spline;
};

using CurveSections = std::vector<CQorCurve2Section>;

enum ECurve2Closing : uint32_t {
    Open = 0,
    Closed = 1,
    ClosedSeamCorners = 2, // closed; the central copy of the seam points is forced to corners
};

// A non-owning view of a curve: the caller keeps the arrays alive during a call.
class CQorCurve2 {
public:
    optional<const PointI*> integerPoints;
    optional<const PointF*> floatPoints; // takes precedence when engaged
    const int32_t* pointTypes = nullptr;
    uint32_t pointCount = 0;
    uint32_t closing = Open;

    CurveSections ToCurveSections() const;
};

// Builder of sections: for j in [0, count) appends the section of the window of
// entries first + j ... first + j + 3 (running from the second to the third entry).
// Entries first ... first + count + 2 must be valid in both arrays.
template <class P>
using CurveSectionsFn = std::function<void(const P* points, const int32_t* types, uint32_t first, uint32_t count)>;
// Instances for PointI (converted to float first) and PointF.
template <class P>
CurveSectionsFn<P> MakeCurveSectionsFn(CurveSections* output);

// The section kind of a window whose point k is a corner when bit k of mask is set.
int32_t CurveSectionKind(unsigned mask);

// Normalises a type array so that its corners are the ones the section rule honours:
// both ends corners, and a lone value between two corners a corner. Returns first when
// nothing needs changing (or no value is 0 or 1), else the start of storage.
const int32_t* MarkEffectiveCorners(const int32_t* first, const int32_t* last, std::vector<int32_t>& storage);

// Pixel-line step: rounds the point half away from zero and appends the 8-connected
// pixels from the line's last pixel (exclusive) to it (inclusive).
void AppendPixelLineStep(std::vector<PointI>& line, PointF point);
// Polygon step: appends the rounded point unless it equals the last one.
void AppendPolygonStep(std::vector<PointI>& polygon, PointF point);

struct QorCurveToPolygonParam {
    bool resample = false;         // sample each cubic section from its own pixel line
    uint32_t pixelsPerPoint = 0;   // when resampling, the largest pixel step between points
    bool flatten = true;           // flatten each cubic section adaptively
    float flatness = -1.0f;        // negative means 0.25
};

std::vector<PointI> ToPixelline(const CurveSections& sections);
// The pixel line and the strictly increasing indices of its corner pixels.
std::pair<std::vector<PointI>, std::vector<int32_t>> ToPixellineAndCornerIndices(const CurveSections& sections);
std::vector<PointI> ToPolygon(const CurveSections& sections, QorCurveToPolygonParam param);

} // namespace QorSoftware::Maths
