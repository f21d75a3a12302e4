#pragma once
// Pieces to cut or draw, in design units (0.1 mm, y down), and their drawing style.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cfloat>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Graphics {

using CommonTypes::PointF;
using CommonTypes::RectF;

// Alpha first in memory; 255 is opaque.
struct ARGB {
    uint8_t alpha = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const ARGB&, const ARGB&) = default;
};

// "#RRGGBB" in upper-case hexadecimal; alpha is not part of it.
std::string ToSvgColourString(const ARGB& colour);

struct VectorRenderParameters {
    ARGB fillColour;
    ARGB strokeColour;
    bool hasFill = false;
    bool hasStroke = false;
    uint16_t strokeWidth = 0; // design units
};

using VectorCurve = std::pair<std::vector<PointF>, std::vector<int32_t>>;

struct VectorShape {
    std::vector<std::vector<PointF>> polygons;
    optional<std::vector<VectorCurve>> curves;
    optional<VectorRenderParameters> renderParameters;

    // One polyline contour (copied), no curve form, no drawing style.
    static VectorShape FromSinglePolyline(const std::vector<PointF>& polyline);

    void push_back(std::vector<PointF>&& outline, const VectorCurve& curve);
    // Moves the outline of largest area (and, independently, the curve entry of that
    // index) to the end; the rest keep their order.
    void MakeBiggestAreaLast();
};

// Bounds accumulated in single precision from the "empty" rectangle whose right and
// bottom edges start far below any point. `any` tells whether a point was added.
struct VectorBounds {
    float left = FLT_MAX / 4;
    float top = FLT_MAX / 4;
    float width = -FLT_MAX / 2;
    float height = -FLT_MAX / 2;
    bool any = false;

    void Add(float x, float y)
    {
        const float newLeft = x < left ? x : left;
        const float right = left + width;
        const float newRight = x > right ? x : right;
        width = newRight - newLeft;
        left = newLeft;
        const float newTop = y < top ? y : top;
        const float bottom = top + height;
        const float newBottom = y > bottom ? y : bottom;
        height = newBottom - newTop;
        top = newTop;
        any = true;
    }
    void Add(PointF p) { Add(p.x, p.y); }
};

} // namespace QorSoftware::Graphics
