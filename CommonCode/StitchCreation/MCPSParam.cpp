/*
 * Derives the working values of a one-colour photo stitch from its parameters: grammar type, map
 * pitch, rotated extent and design size. The effect is looked up in two switches, and the pitch
 * found there is raised by the density. The extent comes from turning the four corners of a
 * rectangle and measuring them, and the design size from fitting the picture's aspect under a
 * minimum height. Apart from the parameters themselves no state is kept, so the calls may come in
 * any order.
 */
#include "StitchCreation/MCPSParam.h"

#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::StitchCreation {

using Maths::RoundHalfAwayFromZero;

// FractalPeanoGosper takes the default 0, as do Linear and Spiral, so a 0 does not tell these
// effects apart.
int GrammarTypeOfEffect(int effect)
{
    switch (effect) {
    case MCPSParam::FractalFass1:
        return 3;
    case MCPSParam::FractalHilbert:
        return 1;
    case MCPSParam::FractalPeano3:
        return 5;
    default:
        return 0;
    }
}

int PitchBaseOfEffect(int effect)
{
    switch (effect) {
    case MCPSParam::Linear:
        return 2;
    case MCPSParam::Spiral:
    case MCPSParam::FractalFass1:
    case MCPSParam::FractalPeano3:
        return 4;
    case MCPSParam::FractalHilbert:
    case MCPSParam::FractalPeanoGosper:
        return 3;
    default:
        return 0;
    }
}

int MCPSParam::GetMonochromeFractalScan() const { return GrammarTypeOfEffect(effect); }

int MCPSParam::GetMonochromeDensity() const { return PitchBaseOfEffect(effect) + density; }

// Overwrites the corners in place. The first corner seeds the limits, and the shift has to wait
// for the second loop because the minimum is known only after all are turned. A count of 0 gives
// an empty rectangle.
RectF MCPSParam::GetRotatedRect(SizeF size, float radians, PointF* corners, int count)
{
    const float cx = size.width / 2, cy = size.height / 2;
    const float c = std::cos(radians), s = std::sin(radians);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < count; ++i) {
        const float dx = corners[i].x - cx, dy = corners[i].y - cy;
        corners[i] = PointF{cx + dx * c - dy * s, cy + dx * s + dy * c};
        if (i == 0 || corners[i].x < minX)
            minX = corners[i].x;
        if (i == 0 || corners[i].y < minY)
            minY = corners[i].y;
        if (i == 0 || corners[i].x > maxX)
            maxX = corners[i].x;
        if (i == 0 || corners[i].y > maxY)
            maxY = corners[i].y;
    }
    for (int i = 0; i < count; ++i)
        corners[i] = PointF{corners[i].x - minX, corners[i].y - minY};
    return RectF{0, 0, maxX - minX, maxY - minY};
}

SizeI MCPSParam::GetRotatedDimension(float degrees, const SizeI& size)
{
    const float w = float(size.width), h = float(size.height);
    PointF corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    const RectF r = GetRotatedRect(SizeF{w, h}, float(degrees * 3.14159265358979323846 / 180), corners, 4);
    return SizeI{RoundHalfAwayFromZero(r.width), RoundHalfAwayFromZero(r.height)};
}

// The minimum height is applied twice. A request of 400 x 200 is first raised to 600 x 300; a wide
// picture can still fall short after fitting: 800 x 400 into 300 x 600 gives 300 x 150, so it
// becomes 600 x 300, wider than requested. A request with a zero side also ends at height 300.
SizeI GetDesignSize(const Graphics::CColourMap32bit* picture, SizeI requested)
{
    if (!picture)
        return SizeI{0, 0};
    const SizeI p = picture->GetSize();
    if (p.width < 1 || p.height < 1)
        return SizeI{0, 0};
    double w = requested.width, h = requested.height;
    if (requested.height > 0 && requested.height < 300) {
        const double k = 300.0 / requested.height;
        w = RoundHalfAwayFromZero(w * k);
        h = RoundHalfAwayFromZero(h * k);
    }
    double s = std::min(w / p.width, h / p.height);
    SizeI result{RoundHalfAwayFromZero(s * p.width), RoundHalfAwayFromZero(s * p.height)};
    if (result.height < 300) {
        s = 300.0 / p.height;
        result = SizeI{RoundHalfAwayFromZero(s * p.width), RoundHalfAwayFromZero(s * p.height)};
    }
    return result;
}

} // namespace QorSoftware::StitchCreation
