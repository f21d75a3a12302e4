#pragma once
// Glyphs drawn with the platform's 2-D drawing as black-and-white bitmaps: the shapes
// the satin trace tests trace.
#include "Fundamentals/CommonTypes.h"
#include "Platform/Graphics/Canvas2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace GlyphBitmap {

using QorSoftware::CommonTypes::PointI;

constexpr int32_t kCanvas = 150;
constexpr double kGlyphSize = 110.0;
constexpr uint32_t kInkAlpha = 128;

struct Glyph {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int32_t> pixels; // 1 ink

    bool Ink(int32_t x, int32_t y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && pixels[size_t(y) * size_t(width) + size_t(x)] != 0;
    }
    PointI FirstInk() const
    {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (Ink(x, y))
                    return {x, y};
        return {-1, -1};
    }
    // Distance to the nearest ink pixel, searched up to `reach`; reach + 1 when none.
    double DistanceToInk(PointI p, int32_t reach) const
    {
        double best = reach + 1.0;
        for (int32_t dy = -reach; dy <= reach; ++dy)
            for (int32_t dx = -reach; dx <= reach; ++dx)
                if (Ink(p.x + dx, p.y + dy))
                    best = std::min(best, std::hypot(dx, dy));
        return best;
    }
};

// The text in black Nimbus Sans of the given size on a square canvas; empty when cairo
// cannot make the canvas.
inline Glyph DrawGlyph(const std::string& text, int32_t side = kCanvas, double size = kGlyphSize)
{
    auto canvas = QorPlatform::Graphics::Canvas2D::Create(side, side);
    Glyph g;
    if (!canvas)
        return g;
    QorPlatform::Graphics::TextRun run;
    run.text = text;
    run.family = "Nimbus Sans";
    run.size = size;
    run.colour = QorPlatform::Graphics::Rgba::Bytes(0, 0, 0);
    const double margin = side / 15.0;
    canvas->DrawText({run}, {margin, 0, side - margin, side - margin / 2});
    const auto image = canvas->Pixels();
    g.width = image.width;
    g.height = image.height;
    g.pixels.resize(image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i)
        g.pixels[i] = (image.pixels[i] >> 24) >= kInkAlpha ? 1 : 0;
    return g;
}

} // namespace GlyphBitmap
