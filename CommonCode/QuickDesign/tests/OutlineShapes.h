/*
 * Builds integer pixel outlines and measures points and pictures against them. An outline is a
 * closed ring whose last point joins the first, and in a list of outlines index 0 is the outer
 * ring and the later ones are holes. Rings built here can be served through FixedSource, enlarged
 * by Scaled or filled by Paint, which asks DistanceOutside about each pixel; that in turn falls
 * back on DistanceToRing.
 */
#pragma once
// Outlines for the outline-to-satin tests: a data source over fixed outlines, drawn
// shapes (bars, rings, U shapes, letters) and the geometric checks on the results.
#include "Fundamentals/CommonTypes.h"
#include "Graphics/ColourMap32bit.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"
#include "QuickDesign/OutlineToSatin/OutlineDataSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace OutlineShapes {

using QorSoftware::CommonTypes::PointI;
using Outline = std::vector<PointI>;

// Hands out fixed outlines, outer first.
class FixedSource : public QorSoftware::IOutlineDataSource {
public:
    explicit FixedSource(std::vector<Outline> outlines) { m_set.m_outlines = std::move(outlines); }
    size_t GetNumberOfInnerOutlines() const override { return m_set.GetNumberOfInnerOutlines(); }
    void GetOutlinePixels(size_t outline, size_t step, std::vector<PointI>& out) const override
    {
        m_set.GetOutlinePixels(outline, step, out);
    }

private:
    QorSoftware::CImageDataSource::CImageIDS m_set;
};

// Every pixel step along the rectangle's border, clockwise on screen (y down).
inline Outline Rectangle(int x0, int y0, int x1, int y1)
{
    Outline o;
    // Each side leaves its end corner to the next side, so no corner is listed twice:
    // Rectangle(10, 10, 130, 24) gives 120 + 14 + 120 + 14 = 268 points.
    for (int x = x0; x < x1; ++x)
        o.push_back({x, y0});
    for (int y = y0; y < y1; ++y)
        o.push_back({x1, y});
    for (int x = x1; x > x0; --x)
        o.push_back({x, y1});
    for (int y = y1; y > y0; --y)
        o.push_back({x0, y});
    return o;
}

// A polygon through the corners with a point every pixel.
inline Outline Densify(const std::vector<PointI>& corners)
{
    Outline o;
    for (size_t i = 0; i < corners.size(); ++i) {
        const PointI a = corners[i], b = corners[(i + 1) % corners.size()];
        // The longer axis sets the point count, so diagonals also advance a pixel per step. Equal
        // corners give n = 0 and add nothing.
        const int n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        for (int k = 0; k < n; ++k)
            o.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
    }
    return o;
}

inline Outline Circle(int cx, int cy, int r)
{
    Outline o;
    // About one sample per pixel of circumference, but at least 12: r = 1 would otherwise get 6.
    const int n = std::max(12, int(6.3 * r));
    for (int i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        const PointI p{cx + int(std::lround(r * std::cos(a))), cy + int(std::lround(r * std::sin(a)))};
        // Rounding can put neighbouring samples on the same pixel; the first of them is kept.
        if (o.empty() || !(o.back() == p))
            o.push_back(p);
    }
    return o;
}

inline double DistanceToRing(const Outline& ring, PointI p)
{
    // Stays at this maximum if the ring is empty.
    double best = std::numeric_limits<double>::max();
    for (size_t i = 0; i < ring.size(); ++i) {
        const PointI a = ring[i], b = ring[(i + 1) % ring.size()];
        const double vx = b.x - a.x, vy = b.y - a.y;
        const double len2 = vx * vx + vy * vy;
        // A repeated point makes a segment of length zero, which is then measured from a itself.
        double t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(a.x + t * vx - p.x, a.y + t * vy - p.y));
    }
    return best;
}

// How far p lies outside the shape (outer outline minus holes); 0 inside.
inline double DistanceOutside(const std::vector<Outline>& shape, PointI p)
{
    // The outer ring is read without a check, so the shape must hold at least one outline.
    const bool inOuter = QorSoftware::Maths::CheckPointInPolygon(shape[0].data(), int(shape[0].size()), p);
    bool inHole = false;
    for (size_t h = 1; h < shape.size(); ++h)
        inHole = inHole || QorSoftware::Maths::CheckPointInPolygon(shape[h].data(), int(shape[h].size()), p);
    if (inOuter && !inHole)
        return 0;
    double best = std::numeric_limits<double>::max();
    for (const auto& ring : shape)
        best = std::min(best, DistanceToRing(ring, p));
    return best;
}

// Filled picture: colour inside the outlines (outer minus holes), 0 elsewhere.
inline std::unique_ptr<QorSoftware::Graphics::CColourMap32bit> Paint(int width, int height,
                                                                     const std::vector<Outline>& outlines,
                                                                     uint32_t colour)
{
    auto image = std::make_unique<QorSoftware::Graphics::CColourMap32bit>(uint32_t(width), uint32_t(height));
    image->Fill(0);
    uint32_t* px = image->GetData();
    // DistanceOutside could not be called without an outer ring.
    if (outlines.empty())
        return image;
    // Pixels on a ring are at distance 0, so the border pixels of a hole are painted too.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (DistanceOutside(outlines, {x, y}) == 0)
                px[size_t(y) * size_t(width) + size_t(x)] = colour;
    return image;
}

inline std::vector<Outline> Scaled(std::vector<Outline> shape, int factor)
{
    for (auto& o : shape)
        for (auto& p : o)
            p = {p.x * factor, p.y * factor};
    return shape;
}

} // namespace OutlineShapes
