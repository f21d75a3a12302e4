/*
 * Builds shapes outline by outline, moves the largest outline to the end, and turns colours into
 * the text used in SVG styles.
 */
#include "Graphics/Vectors/VectorShape.h"

#include "Maths/PolygonMeasures.h"

#include <algorithm>

namespace QorSoftware::Graphics {

std::string ToSvgColourString(const ARGB& colour)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string text = "#";
    for (uint8_t byte : {colour.red, colour.green, colour.blue}) {
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
    }
    return text;
}

VectorShape VectorShape::FromSinglePolyline(const std::vector<PointF>& polyline)
{
    VectorShape shape;
    shape.polygons.push_back(polyline);
    return shape;
}

// The curve list comes into being with the first call, so outline and curve indices agree only if
// every outline was added here.
void VectorShape::push_back(std::vector<PointF>&& outline, const VectorCurve& curve)
{
    if (curves.has_value())
        curves->push_back(curve);
    else
        curves = std::vector<VectorCurve>{curve};
    polygons.push_back(std::move(outline));
}

namespace {

template <class T>
void MoveToEnd(std::vector<T>& items, size_t k)
{
    // Besides the last item, this covers an index beyond the end of a shorter curve list.
    if (k + 1 >= items.size())
        return;
    // Items a, b, c, d with k = 1 become a, c, d, b.
    std::rotate(items.begin() + static_cast<std::ptrdiff_t>(k), items.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                items.end());
}

} // namespace

void VectorShape::MakeBiggestAreaLast()
{
    if (polygons.empty())
        return;
    size_t chosen = 0;
    float chosenArea = 0;
    for (size_t i = 0; i < polygons.size(); ++i) {
        const auto& outline = polygons[i];
        const float area = outline.size() < 3
                               ? 0.0f
                               : Maths::AreaOfPolygon(outline.data(), static_cast<unsigned>(outline.size()), true);
        // The first area seeds the maximum, and the strict comparison keeps the earliest of
        // equals: areas 4, 9, 9 choose index 1.
        if (i == 0)
            chosenArea = area;
        else if (area > chosenArea) {
            chosen = i;
            chosenArea = area;
        }
    }
    MoveToEnd(polygons, chosen);
    if (curves.has_value())
        MoveToEnd(*curves, chosen);
}

} // namespace QorSoftware::Graphics
