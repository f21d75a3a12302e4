#pragma once
// The centre pixel line of a column (side points paired: index 2k on side A, 2k + 1 on
// side B, corner flag 1), drawn segment by segment midway between the two side curves,
// with the side point of every centre point and each side as a pixel line of its own.
// Tapered motifs and cutwork bars decorate columns along it.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace QorSoftware {

using CommonTypes::PointI;

// The most pixels the sides of a column may span; longer columns get no centre line.
constexpr int64_t kMaxColumnPixels = int64_t(1) << 24;

struct ColumnCentreLine {
    std::vector<PointI> centre;
    std::vector<int32_t> centreCounts; // centre points of each segment
    std::vector<PointI> sideA, sideB;  // the side points of each centre point
    std::vector<PointI> sideAPixels, sideBPixels; // each side segment after segment
    std::vector<int32_t> sideACounts, sideBCounts;
};

// The pixel line of the middle of the four points' curve (second to third point)
// appended with its count; returns a length estimate.
double CollectCurvePixels(const PointI* points4, double tension, std::vector<PointI>& pixels,
                          std::vector<int32_t>& counts);

// Normalises the flags in place (ends and a smooth point between two corners of its
// side become corners) and fills out; nothing for fewer than 4 or an odd number of points.
void MakeCardinalCentreCurve(const std::vector<PointI>& points, std::vector<int32_t>& flags, ColumnCentreLine& out);

// One segment: the rounded midpoints of the two sides from parameter 0 to 1, each
// 8-connected to the one before, with the rounded side points.
void CreateMiddlePixelLine(const PointI* sideA4, double tensionA, const PointI* sideB4, double tensionB, double step,
                           std::vector<PointI>& centre, std::vector<PointI>& sideA, std::vector<PointI>& sideB);

// Drops every point whose neighbours touch each other, with its side points.
void RemoveStairs(std::vector<PointI>& centre, std::vector<PointI>* sideA, std::vector<PointI>* sideB);

// Steps of 1, sqrt 2 for a diagonal or 0 for a repeat, summed.
double CalculateCentreLineLength(const PointI* line, size_t count);
// Each segment on its own, appended to lengths; returns the total.
double CalculateCentreLineLength(const std::vector<PointI>& centre, const std::vector<int32_t>& counts,
                                 std::vector<double>& lengths);

} // namespace QorSoftware
