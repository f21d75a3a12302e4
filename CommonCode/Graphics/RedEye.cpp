/*
 * Turns the red pixels of a rectangle grey, optionally only around those inside an elliptical or
 * freehand region. Each pixel gets a redness score, the scores are scaled to a 0..255 mask, the
 * mask is blurred, and pixels with a nonzero mask value are replaced. The two selection functions
 * only build a CRgn in image coordinates and hand it on. Work is done on a copy of the rectangle,
 * which is written back at the end.
 */
#include "Graphics/ImageEnhance.h"
#include "Graphics/Region.h"

#include <algorithm>
#include <vector>

namespace QorSoftware::Graphics {

void CImageEnhance::ApplyRedEyeCorrection(CColourMap32bit& image, const RectI& rect, const CRgn* region)
{
    const SizeI size = image.GetSize();
    // A rectangle that is empty, inverted or partly outside is refused whole rather than clipped,
    // which keeps the row copies below inside the pixel buffer.
    if (!(rect.left < rect.right && rect.top < rect.bottom && rect.left >= 0 && rect.top >= 0 &&
          rect.right <= size.width && rect.bottom <= size.height) ||
        image.GetData() == nullptr)
        return;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    uint32_t* px = image.GetData();
    std::vector<uint32_t> copy(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(px + size_t(y + rect.top) * size.width + rect.left, w, copy.begin() + size_t(y) * w);
    std::vector<int64_t> redness(copy.size());
    int64_t m = 0;
    for (size_t i = 0; i < copy.size(); ++i) {
        const double R = copy[i] & 0xFF, G = (copy[i] >> 8) & 0xFF, B = (copy[i] >> 16) & 0xFF;
        // Twice the excess of red over the mean of green and blue, less a weighted brightness.
        // Pure red scores 510 - 63.75 = 446.25, stored as 446250; greys come out at or below 0 and
        // are stored as 0.
        const double q = 2.0 * (R - (G + B) / 2.0) - (0.25 * R + 0.6 * G + 0.15 * B);
        redness[i] = static_cast<int64_t>(std::max(q, 0.0) * 1000.0);
        m = std::max(m, redness[i]);
    }
    // The peak comes from the whole rectangle, before the region is applied, so a stronger red
    // outside the selection lowers the scores inside it. With a peak of 0 there is nothing to
    // scale and the division must be skipped.
    if (m != 0) {
        for (size_t i = 0; i < copy.size(); ++i) {
            redness[i] = redness[i] * 255 / m;
            if (region != nullptr) {
                const int x = int(i % size_t(w)) + rect.left, y = int(i / size_t(w)) + rect.top;
                if (!region->Contains(x, y))
                    redness[i] = 0;
            }
        }
    }
    CColourMap32bit mask{uint32_t(w), uint32_t(h)};
    uint32_t* mp = mask.GetData();
    for (size_t i = 0; i < copy.size(); ++i)
        mp[i] = 0xFF000000u | static_cast<uint32_t>(std::clamp<int64_t>(redness[i], 0, 255));
    // The weights add up to the divisor 16, so flat parts of the mask keep their value. Two passes
    // soften the edge and can carry the mask up to two pixels past the region.
    CConvMatrix soften;
    const int32_t weights[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
    std::copy(weights, weights + 9, soften.weights);
    soften.divisor = 16;
    soften.offset = 0;
    Conv3x3(&mask, soften);
    Conv3x3(&mask, soften);
    mp = mask.GetData();
    for (size_t i = 0; i < copy.size(); ++i) {
        const uint32_t v = mp[i] & 0xFF;
        if (v == 0)
            continue;
        const double t = v / 255.0;
        const uint32_t R = copy[i] & 0xFF, G = (copy[i] >> 8) & 0xFF, B = (copy[i] >> 16) & 0xFF;
        // The stronger the mask, the more red gives way to the mean of green and blue. At t = 1 a
        // pixel of 200, 40, 40 gets r2 = 40 and ends as grey 40.
        const uint32_t r2 = static_cast<uint32_t>(static_cast<int64_t>(R * (1.0 - t) + (G + B) * t * 0.5)) & 0xFF;
        const uint32_t grey = (r2 + G + B) / 3;
        copy[i] = (copy[i] & 0xFF000000u) | grey | grey << 8 | grey << 16;
    }
    for (int y = 0; y < h; ++y)
        std::copy_n(copy.begin() + size_t(y) * w, w, px + size_t(y + rect.top) * size.width + rect.left);
}

void CImageEnhance::RemoveRedEyeEllipseSelection(CColourMap32bit& image, const RectI& rect)
{
    CRgn region;
    region.CreateEllipseRgnWinding((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2,
                                   (rect.right - rect.left) / 2, (rect.bottom - rect.top) / 2);
    ApplyRedEyeCorrection(image, rect, &region);
}

void CImageEnhance::RemoveRedEyeFreehandSelection(CColourMap32bit& image, const RectI& rect, const PointI* points,
                                                  int count)
{
    CRgn region;
    region.CreatePolygonRgnWinding(points, count);
    ApplyRedEyeCorrection(image, rect, &region);
}

} // namespace QorSoftware::Graphics
