#pragma once
// The automatic direction-line generator's route analysis helpers: one line per fan of
// route edges around a corner, smoothing of the candidate-line angles, and thinning of
// the turning points found in them.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace ShapeListObjects {

using QorSoftware::CommonTypes::PointI;

class CSatinAreaDLG {
public:
    static constexpr double kNoPreviousAngle = std::numeric_limits<double>::max();

    // The line bisecting the fan edges[firstEdge] .. edges[endEdge - 1] at their shared
    // corner, and its angle unwrapped toward the previous one; moves firstEdge and
    // pivot on to the next fan.
    static double HandleSwapSide(const std::vector<std::pair<int, int>>& edges, const PointI* points,
                                 int& firstEdge, const int& endEdge, int& pivot, double previousAngle,
                                 PointI& lineStart, PointI& lineEnd);
    // Weighted moving mean over 2 * halfWidth + 1 angles, stored times scale, rounded.
    void SmoothPossibleAngles(const std::vector<double>& angles, int halfWidth, double scale);
    // Merges neighbouring turning points whose smoothed angles differ too little.
    void RemoveInsignificantTurningPoints(std::vector<int>& turningPoints) const;

    const std::vector<int>& SmoothedAngles() const { return m_smoothedAngles; }

private:
    std::vector<int> m_smoothedAngles;
};

} // namespace ShapeListObjects
