/*
 * Sorts an area into line, band, satin or fill from a histogram of its widths. Classifying first
 * counts the width edges into bins of 0.1 mm, then decides from that histogram, the hole count and
 * the bitmap size. The histogram and the dominant width stay in the object, so a caller can read
 * the band's width after the decision. The scales must be set beforehand, since they turn pixels
 * into millimetres.
 */
#include "QuickDesign/ImageToStitches/ImageAreaClassification.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace QorSoftware {

int32_t CImageAreaClassification::ClassifyImageArea(CImageArea& area, const std::vector<WidthEdge>& widths,
                                                    int32_t /*outerPointCount*/, int32_t holeCount)
{
    if (area.pixelCount == 0 || !area.bitmap)
        return Nothing;
    CountDistributionOnLength(widths);
    const SizeI bitmapSize = area.bitmap->GetSize();
    // 50 pixels at 0.2 mm each give 100, the same 0.1 mm unit as the bins.
    const SizeI size{int32_t(bitmapSize.width * scaleX * 10.0), int32_t(bitmapSize.height * scaleY * 10.0)};
    bool bandLike = false;
    const int32_t result = DecideObjectType(holeCount, size, bandLike);
    if (bandLike)
        area.flags |= CImageArea::kBandLike;
    else
        area.flags &= ~uint64_t(CImageArea::kBandLike);
    return result;
}

void CImageAreaClassification::CountDistributionOnLength(const std::vector<WidthEdge>& widths)
{
    if (widthHistogram.capacity() < kLeastBins)
        widthHistogram = std::vector<int32_t>();
    widthHistogram.clear();
    widthHistogram.reserve(kLeastBins);
    for (const auto& [p, q] : widths) {
        const double length = std::hypot((double(p.x) - q.x) * scaleX, (double(p.y) - q.y) * scaleY);
        // Rounds down: a width of 1.27 mm lands in bin 12. The histogram ends at the widest bin in
        // use, so its size tells the greatest width.
        const size_t bin = size_t(length * 10.0);
        if (bin >= widthHistogram.size())
            widthHistogram.resize(bin + 1, 0);
        ++widthHistogram[bin];
    }
}

int32_t CImageAreaClassification::DecideObjectType(int32_t holeCount, SizeI size, bool& bandLike)
{
    const size_t n = widthHistogram.size();
    const int32_t last = int32_t(n) - 1;
    dominantWidth = last;
    // Nine times the count here against ten times the window below tests for more than 90% in
    // integers: of 100 edges, 91 pass (910 > 900) and 90 do not.
    const int64_t total = 9 * std::accumulate(widthHistogram.begin(), widthHistogram.end(), int64_t(0));
    bandLike = false;
    // Only an area with holes, whose half shorter side is at least the bin count, can be a band.
    if (holeCount > 0 && n > 0 && std::min(size.width, size.height) / 2 >= int32_t(n)) {
        size_t low = 0;
        size_t high = 0;
        if (n > 1) {
            low = high = size_t(std::max_element(widthHistogram.begin(), widthHistogram.end()) -
                                widthHistogram.begin());
            const size_t wanted = std::min(n, kWindowBins);
            // Grows from the fullest bin towards the fuller neighbour, a tie going to the wider
            // side. As wanted is at most n, one side has room while the loop runs.
            while (high - low + 1 < wanted) {
                if (low == 0)
                    ++high;
                else if (high == n - 1)
                    --low;
                else if (widthHistogram[high + 1] >= widthHistogram[low - 1])
                    ++high;
                else
                    --low;
            }
        }
        const int64_t window = std::accumulate(widthHistogram.begin() + low, widthHistogram.begin() + high + 1,
                                               int64_t(0));
        dominantWidth = int32_t(high);
        if (10 * window > total) {
            // The mark stays set even if the next test fails and the area becomes a fill or satin.
            bandLike = true;
            if (n <= kMostBandBins && last - dominantWidth <= kBandTail)
                return dominantWidth < kThinLineWidth ? ThinLine : Band;
        }
    }
    // Without widths last is -1, so the fillOnly setting decides.
    if (last > maxSatinWidth)
        return Fill;
    return fillOnly ? Fill : SatinArea;
}

} // namespace QorSoftware
