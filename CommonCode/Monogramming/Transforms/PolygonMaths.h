#pragma once
// Integer and float geometry of the monogram letters: a quick distance estimate, the
// flattening of Bézier chains, the removal of collinear points and bounding boxes.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace MonoTransforms::Maths {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;

template <class T>
struct CPointT {
    T x{};
    T y{};
};

// One cubic segment: x0, y0, x1, y1, x2, y2, x3, y3.
template <class T>
struct Pts4 {
    T v[8];
};

struct CompareXLess {
    bool operator()(const PointI& a, const PointI& b) const { return a.x < b.x; }
};

struct PolyUnion_t {
    uint32_t value = 0;
};
bool operator==(const PolyUnion_t& a, const PolyUnion_t& b);
bool operator<(const PolyUnion_t& a, const PolyUnion_t& b);
uint32_t MakePolyIndex(uint16_t a, uint16_t b);

// Octagonal estimate of the distance, without a square root.
int QuickDist(const PointI& a, const PointI& b);
// Segments p[0..3], p[3..6], ... subdivided until their control points lie within the
// squared distance tol of the chord; appends the control points and then drops
// consecutive duplicates from the whole of out.
void FlattenPolyBezier(const PointI* points, int count, std::vector<PointI>& out, int tolerance);
// Drops middle points of straight runs that keep their direction; the first point stays.
void SimplifyPolygon(std::vector<PointI>& polygon);

RectI InitBBox();
void UpdateBBox(RectI& box, const PointI& p);
// An inverted rectangle changes nothing.
void UpdateBBox(RectI& box, const RectI& r);
// Closed intervals: touching rectangles overlap.
bool PolyOverlap(const RectI& a, const RectI& b);

} // namespace MonoTransforms::Maths
