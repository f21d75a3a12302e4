#pragma once
// Point transforms of the monogram letters, in working units (y downwards): the
// envelopes between script curves, slants, and shifts, each a mapping of one point
// with a hook that corrects a letter's baseline and rectangle after a plain shift.
#include "Fundamentals/CommonTypes.h"
#include "Monogramming/Transforms/PolygonMaths.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace MonoTransforms {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::CommonTypes::SizeI;

class ITransform {
public:
    virtual ~ITransform() = default;
    virtual PointI operator()(const PointI& p) const = 0;
    virtual void AdjustForBaseline(int& /*baseline*/, RectI& /*rect*/) const {}
};

// A script curve; the points belong to the caller.
struct YTCurve {
    int32_t kind = 0; // 0 polyline, 1 chain of cubic Bézier segments
    const PointI* points = nullptr;
    int32_t count = 0;
};

enum AlignmentType : int32_t { AlignTops = 0, AlignCentres = 1, AlignBottoms = 2, AlignHalfTop = 3 };

// One sample per distinct x, sorted by x; a Bézier chain is flattened first.
template <class T>
void SetupCurve(const YTCurve& curve, std::vector<Maths::CPointT<T>>& table);
// The curve's y at x, linear between samples and flat beyond the ends; 0 for no samples.
float LookupCurve(const std::vector<Maths::CPointT<float>>& table, float x);
// The factor k by which the envelopes raise a curve's resolution, and the curve scaled
// by it into the storage.
int UpscaleForBetterResolution(const YTCurve& in, YTCurve& out, std::vector<PointI>& storage, SizeI size, RectI rect);

// A size with a component of 0 or less gives a transform that leaves every point.
std::unique_ptr<ITransform> MakeY2Transform(const YTCurve& top, const YTCurve& bottom, SizeI size, const RectI& rect);
std::unique_ptr<ITransform> MakeY3Transform(const YTCurve& top, const YTCurve& middle, const YTCurve& bottom,
                                            SizeI size, const RectI& rect, int baseline);
std::unique_ptr<ITransform> MakeItalicTransform(int baseline, int angle);
std::unique_ptr<ITransform> MakeVariSkewTransform(int baseline, int x1, int angle1, int x2, int angle2);
// A type outside 0 to 3 shifts by 0.
std::unique_ptr<ITransform> MakeAlignmentTransform(AlignmentType type, RectI reference, RectI moved);
std::unique_ptr<ITransform> MakeYShiftTransform(int dy);
std::unique_ptr<ITransform> MakeXShiftTransform(int dx);

} // namespace MonoTransforms
