/*
 * Keeps an appliqué's geometry and picture data consistent as it is moved, measured, given a
 * printed image or has its outlines reoriented. Outlines are lists of points with corner flags,
 * and each task derives what it needs from them: a Bézier chain for bounds, an integer polyline
 * for signed area. Bounds are accumulated into the caller's rectangle, while transforming and
 * reorienting change the data in place.
 */
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/AppliquePointRounding.h"

#include "Maths/AffineTransform.h"
#include "Maths/BezierSubdivision.h"
#include "Maths/CurveToPixels.h"
#include "Maths/CurveToPolyCubicBezier.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Qh4 {

bool RoundAppliquePoint(const CommonTypes::PointF& p, CommonTypes::PointI& out)
{
    // NaN and infinity are refused before out is written, so on false the caller's point is
    // unchanged.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    // Clamping comes before rounding, so that a huge coordinate lands on the limit and still fits
    // the integer.
    out = {Maths::RoundHalfAwayFromZero(std::clamp(double(p.x), -kAppliqueCoordinateLimit, kAppliqueCoordinateLimit)),
           Maths::RoundHalfAwayFromZero(std::clamp(double(p.y), -kAppliqueCoordinateLimit, kAppliqueCoordinateLimit))};
    return true;
}

namespace {

constexpr double kPi = 3.141592654;

int32_t Floor(float v) { return Maths::TruncateToInt(std::floor(double(v))); }
int32_t Ceil(float v) { return Maths::TruncateToInt(std::ceil(double(v))); }

// The shape's curve flattened into an integer polyline (points rounded first).
std::vector<CommonTypes::PointI> Flatten(const std::vector<AppliqueData::Point_Corner>& shape)
{
    std::vector<CommonTypes::PointI> points;
    std::vector<int32_t> types;
    for (const auto& pc : shape) {
        points.push_back({Maths::RoundHalfAwayFromZero(pc.point.x), Maths::RoundHalfAwayFromZero(pc.point.y)});
        types.push_back(pc.corner ? 1 : 0);
    }
    return Maths::FlattenCurve(points.data(), types.data(), int(points.size()), -1.0f);
}

int Sign(float v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

} // namespace

void AppliqueData::Transform(const Maths::AffineTransform& t)
{
    if (type == AppliqueType::FabricApplique) {
        // Rotation is held in tenths of a degree, and the turn is read from the matrix's first two
        // terms. With 3500 stored and a turn of 20 degrees, 370 degrees gives 3700 % 3600 = 100.
        double degrees = std::atan2(double(t.m1), double(t.m0)) * 180.0 / kPi + rotation / 10.0;
        if (degrees < 0)
            degrees += 360.0;
        // Reduced into one turn: the 16-bit field would wrap after a few turns.
        int32_t tenths = Maths::RoundHalfAwayFromZero(degrees * 10.0) % 3600;
        if (tenths < 0)
            tenths += 3600;
        rotation = uint16_t(tenths);
    }
    for (auto& shape : shapes)
        for (auto& pc : shape)
            pc.point = t.Apply(pc.point);
    position = t.Apply(position);
}

// Only ever grows the rectangle, so the caller must start it from a suitable value.
void AppliqueData::UpdateBounds(CommonTypes::RectI& bounds) const
{
    for (const auto& shape : shapes) {
        // A shape without points has no extent (its empty chain would add the origin).
        if (shape.empty())
            continue;
        const auto chain = Maths::QorCurveToPolyCubicBezier([&shape](uint32_t i) { return shape[i].point; },
                                                            [&shape](uint32_t i) { return shape[i].corner; },
                                                            uint32_t(shape.size()), 0.6f);
        const CommonTypes::RectF box = Maths::BoundsOfPolyCubicBezier(chain.data(), uint32_t(chain.size()));
        // Rounds outwards so the box covers fractional edges: left 10.2 with width 5.5 gives 10
        // and 16.
        const int32_t x0 = Floor(box.left), x1 = Ceil(box.left + box.width);
        const int32_t y0 = Floor(box.top), y1 = Ceil(box.top + box.height);
        bounds.left = std::min({bounds.left, x0, x1});
        bounds.top = std::min({bounds.top, y0, y1});
        bounds.right = std::max({bounds.right, x0, x1});
        bounds.bottom = std::max({bounds.bottom, y0, y1});
    }
}

void AppliqueData::SetToPrintedApplique(std::vector<uint8_t>&& bytes, CommonTypes::SizeI size, ImageType image)
{
    // Cached renderings belong to the previous picture and have to go before the new one is set.
    renderCache([](RenderCache& cache) { cache.clear(); });
    type = AppliqueType::PictureApplique;
    imageType = image;
    opacity = 1.0f;
    imageData = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    renderingSize = CommonTypes::SizeF{float(size.width), float(size.height)};
}

bool CorrectAppliqueCurveDirections(AppliqueData& data, optional<unsigned> keepIndex)
{
    const size_t n = data.shapes.size();
    if (n < 2)
        return false;
    std::vector<float> areas(n);
    for (size_t i = 0; i < n; ++i) {
        // The sign of the area tells which way the outline runs, its size which outline is
        // largest.
        const auto line = Flatten(data.shapes[i]);
        areas[i] = Maths::AreaOfPolygon(line.data(), unsigned(line.size()), false);
    }
    // With two shapes the first is the reference; with more it is the largest, and the earliest on
    // a tie.
    size_t reference = 0;
    if (n > 2)
        for (size_t i = 1; i < n; ++i)
            if (std::fabs(areas[i]) > std::fabs(areas[reference]))
                reference = i;
    std::vector<bool> reverse(n, false);
    size_t marked = 0;
    for (size_t i = 0; i < n; ++i)
        if (i != reference && Sign(areas[i]) == Sign(areas[reference])) {
            reverse[i] = true;
            ++marked;
        }
    // Reversing the complement gives the same relative directions with fewer changes. For areas
    // 100, 5, 6 and 7, three are marked, 3 > 2, so just the reference is reversed.
    if (marked > n / 2)
        for (size_t i = 0; i < n; ++i)
            reverse[i] = !reverse[i];
    // Flipping every mark spares the shape the caller wants kept and still leaves the others
    // opposed to the reference.
    if (keepIndex && *keepIndex < n && reverse[*keepIndex])
        for (size_t i = 0; i < n; ++i)
            reverse[i] = !reverse[i];
    bool any = false;
    for (size_t i = 0; i < n; ++i)
        if (reverse[i]) {
            // Each corner flag moves with its point.
            std::reverse(data.shapes[i].begin(), data.shapes[i].end());
            any = true;
        }
    return any;
}

} // namespace QorSoftware::Qh4
