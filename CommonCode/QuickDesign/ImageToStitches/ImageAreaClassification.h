#pragma once
// Decides from the widths of an area, measured across its triangulated outline,
// whether it is a thin line, a band of nearly constant width or a shape to fill.
#include "QuickDesign/ImageToStitches/ImageArea.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace QorSoftware {

using CommonTypes::SizeI;

class CImageAreaClassification {
public:
    enum Class : int32_t { Nothing = 0, ThinLine = 1, Band = 2, Fill = 3, SatinArea = 4 };
    // Bins a histogram holds at least (0.1 mm each).
    static constexpr size_t kLeastBins = 100;
    // The dominant-width window grows to this many bins.
    static constexpr size_t kWindowBins = 12;
    // A band holds no width beyond this bin count and ends at most this far below the widest.
    static constexpr size_t kMostBandBins = 61;
    static constexpr int32_t kBandTail = 12;
    // Bands narrower than this (0.1 mm) are thin lines.
    static constexpr int32_t kThinLineWidth = 14;

    using WidthEdge = std::pair<PointI, PointI>;

    // Sets or clears the band-like mark of the area; an area without pixels or bitmap
    // is Nothing and keeps its flags.
    int32_t ClassifyImageArea(CImageArea& area, const std::vector<WidthEdge>& widths, int32_t outerPointCount,
                              int32_t holeCount);
    void CountDistributionOnLength(const std::vector<WidthEdge>& widths);
    // size in 0.1 mm.
    int32_t DecideObjectType(int32_t holeCount, SizeI size, bool& bandLike);

    double scaleX = 1.0;
    double scaleY = 1.0;
    std::vector<int32_t> widthHistogram;
    bool fillOnly = true;
    int32_t dominantWidth = 0;
    int32_t maxSatinWidth = 120;
};

} // namespace QorSoftware
