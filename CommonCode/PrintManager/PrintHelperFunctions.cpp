/*
 * Limits how light printed colours may be and turns points and rectangles by a right angle, each
 * function working on its arguments alone.
 */
#include "PrintManager/PrintHelperFunctions.h"

#include "Qh4Values/EmbThread.h"
#include "StitchList/ColourData.h"

namespace QorSoftware::PrintManager::PrintHelperFunctions {

namespace {
constexpr uint32_t kMaxChannelSum = 690;
constexpr uint32_t kMaxGrey = 230;
} // namespace

void AdjustColourFor2DPrinting(Qh4::CEmbThread& thread)
{
    for (auto& entry : thread.colours) {
        uint32_t r = entry.rgb & 0xFF, g = entry.rgb >> 8 & 0xFF, b = entry.rgb >> 16 & 0xFF;
        const uint32_t sum = r + g + b;
        // White adds up to 765, so each channel becomes 255 * 690 / 765 = 230; scaling all three
        // alike keeps the hue.
        if (sum > kMaxChannelSum) {
            r = r * kMaxChannelSum / sum;
            g = g * kMaxChannelSum / sum;
            b = b * kMaxChannelSum / sum;
        }
        entry.rgb = r | g << 8 | b << 16;
    }
}

void AdjustColourFor2DPrinting(ColourData& colour)
{
    uint32_t level = colour.colours[0] & 0xFF;
    if (level > kMaxGrey)
        level = kMaxGrey;
    colour.colours[0] = level | level << 8 | level << 16;
}

void PointRotate90(PointI& point) { point = PointI{point.y, -point.x}; }

RectI RotateRect90(RectI r, PointI c)
{
    // Expects top <= bottom and keeps that order: {0, 0, 10, 20} about (0, 0) becomes {-20, 0, 0,
    // 10}.
    return RectI{c.x + c.y - r.bottom, c.y - c.x + r.left, c.x + c.y - r.top, c.y - c.x + r.right};
}

} // namespace QorSoftware::PrintManager::PrintHelperFunctions
