/*
 * Draws satin swatches in one thread, in two ways: MakeSatinBmp lays out zig-zag points and passes
 * each neighbouring pair to the shaded drawer itself, while MakeSatinThreadBitmap sews a small
 * design and runs the draw loop over it. Both draw through a renderer that holds a pointer into
 * the caller's vector, so that must have its final size first.
 */
#include "Qh4/Drawing/SatinSwatch.h"

#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Drawing/DrawEmbDesign3D.h"
#include "Qh4/Drawing/DrawLoop.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Qh4 {

using CommonTypes::PointI;
using Drawing::DibPmaRenderer;

bool MakeSatinBmp(int32_t width, int32_t height, const CEmbThread& thread, std::vector<uint32_t>& pixels,
                  uint32_t background, float aspect)
{
    const float ratio = std::fabs(250.0f / aspect);
    // Written as a negated comparison so that NaN fails too; the limit also keeps the cast to
    // int32_t in range.
    if (!(ratio < 1.0e6f) || width <= 0 || height <= 0)
        return false;
    int32_t h = int32_t(std::floor(ratio + 0.5f));
    // Aspect 2 gives 125 units, made even as 126.
    if (h % 2)
        ++h;
    std::vector<PointI> points{{1, 0}};
    for (int32_t i = 1;; ++i) {
        // Odd points lie on the left edge, even ones on the right, 4 units further for each pair:
        // (-250, 0), (-1, -4), (-250, -4), (-1, -8).
        const PointI p{i % 2 ? -250 : -1, -4 * (i / 2)};
        if (p.y < -h)
            break;
        points.push_back(p);
    }
    int32_t minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const PointI& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const int32_t dx = maxX - minX, dy = maxY - minY;
    // With h below 4 only the row at y = 0 exists, so dy is 0 and the call fails before pixels is
    // touched.
    if (dx <= 0 || dy <= 0)
        return false;
    std::vector<uint32_t> buffer(size_t(width) * size_t(height), background);
    pixels.swap(buffer);

    Drawing::CDrawEmbDesign3D drawer(-1.0f);
    const float scale = std::min(float(height - 3) / float(dy + 4), float(width - 3) / float(dx + 4));
    DibPmaRenderer renderer(pixels.data(), width * 4, width, height, float(width) * 0.5f, float(height) * 0.5f,
                            float(dx) * 0.5f, float(dy) * 0.5f, scale, scale);
    drawer.m_renderer = &renderer;
    drawer.SetThread(thread);
    // Subtracting the minimum starts the strip at 0, which the renderer's centre of dx / 2, dy / 2
    // relies on.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        drawer.DrawStitch3D({points[i].x - minX, points[i].y - minY}, {points[i + 1].x - minX, points[i + 1].y - minY},
                            nullptr);
    return true;
}

} // namespace QorSoftware::Qh4

namespace QorSoftware {

void MakeSatinThreadBitmap(uint32_t width, uint32_t height, const Qh4::CEmbThread& thread, float widthPadding,
                           float heightPadding, std::vector<uint32_t>& pixels, EBitmapFormat format)
{
    using namespace Qh4;
    if (uint32_t(width * height) == 0)
        return;
    pixels.assign(size_t(width) * height, 0u);

    float T;
    {
        Drawing::CDrawEmbDesign3D probe(-1.0f);
        probe.SetThread(thread);
        T = probe.ThreadRenderSize();
        if (T < 0)
            T = 4;
    }
    CEmbSubDesign design;
    design.AddColourStitch(thread, {0, 0}, true, true);
    const float W = float(width) - widthPadding, H = float(height) - heightPadding;
    // Picks the height that gives both axes the same scale: T = 4, W = 127, H = 64 yield 124, and
    // 127 / 254 equals 64 / 128.
    const float swatch = std::ceil((250.0f + T) * H / W - T);
    const int32_t n = std::isfinite(swatch) && std::fabs(swatch) < 1.0e6f ? int32_t(swatch) : -7;
    // Down to -6 the truncating division gives 0 rows, hence one pass; -7 stands for an unusable
    // height and sews nothing.
    if (n >= -6) {
        const int32_t rows = (n + 3) / 4;
        // Spreads the rows evenly to end exactly at n: 10 gives 3 rows and y = 0, 3, 7, 10.
        const float step = rows != 0 ? float(n) / float(rows) : 0.0f;
        float accumulator = 0;
        for (int32_t r = 0; r <= rows; ++r) {
            const int32_t y = int32_t(accumulator + 0.5f);
            design.AddStitch(CEmbStitch({0, y}, EmbStitchType::Stitch, true, false));
            design.AddStitch(CEmbStitch({250, y}, EmbStitchType::Stitch, true, true));
            design.AddStitch(CEmbStitch({0, y}, EmbStitchType::Stitch, true, true));
            accumulator += step;
        }
    }
    const CommonTypes::RectI b = GetBounds(design, EGetBounds::StitchesOnly);
    Drawing::DibPmaRenderer renderer(pixels.data(), int32_t(width * 4), int32_t(width), int32_t(height),
                                     float(width) * 0.5f, float(height) * 0.5f, float(b.left + b.right) * 0.5f,
                                     float(b.top + b.bottom) * 0.5f, W / (float(b.right - b.left) + T),
                                     H / (float(b.bottom - b.top) + T));
    DrawLoop::DrawLoopForMakeSatin(design, renderer);
    // The picture is drawn as ABGR, so ARGB needs red and blue swapped: 0xFF112233 becomes
    // 0xFF332211.
    if (format == EBitmapFormat::ARGB)
        for (uint32_t& p : pixels)
            p = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
}

} // namespace QorSoftware
