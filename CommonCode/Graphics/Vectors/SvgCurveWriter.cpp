/*
 * Writes straight and cubic segments as one SVG document in which curves stay curves. The view
 * rectangle is settled first, because the start tag needs it: either the caller's or a box grown
 * from the segments' extremes. Each path then becomes one path element, and the finished text goes
 * to the stream in a single write. Points are compared in design units and scaled only when
 * printed or added to the bounds.
 */
#include "Graphics/Vectors/SvgCurveWriter.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Graphics {

namespace {

float CubicAt(float p0, float p1, float p2, float p3, float t)
{
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

std::string P(const PointF& p, float s) { return FloatFormat3dp(p.x, s) + "," + FloatFormat3dp(p.y, s) + " "; }

// The segment must have passed Usable, since the index is not checked here.
const PointF& EndOf(const PathSegment& segment)
{
    return segment.second ? segment.first[3] : segment.first[1];
}

// Segments with fewer points than their kind needs are skipped.
bool Usable(const PathSegment& segment) { return segment.first.size() >= (segment.second ? 4u : 2u); }

} // namespace

// Finds where the derivative A t² + B t + C is zero and adds the curve's value at each root
// strictly between 0 and 1. For 0, 10, 10, 0 this gives A = 0, B = -60, C = 30, so t = 0.5 and the
// result is 0, 0, 7.5.
std::vector<float> collectOneDimensionSignificantPoints(float p0, float p1, float p2, float p3)
{
    std::vector<float> result{p0, p3};
    const float A = 3.0f * p3 + (9.0f * p1 - 3.0f * p0 - 9.0f * p2);
    const float B = 6.0f * p2 + (-12.0f * p1 + 6.0f * p0);
    const float C = 3.0f * p1 - 3.0f * p0;
    // The derivative is linear here, and dividing by 2A below would fail. With B zero too it is
    // constant, so the ends are the extremes.
    if (A == 0.0f) {
        if (B == 0.0f)
            return result;
        const float t = -C / B;
        if (t > 0.0f && t < 1.0f)
            result.push_back(CubicAt(p0, p1, p2, p3, t));
        return result;
    }
    // A negative value means the coordinate never turns. Zero yields the same root twice, which
    // does not disturb a minimum or maximum.
    const float D = C * -4.0f * A + B * B;
    if (D < 0.0f)
        return result;
    const float r = std::sqrt(D);
    const float t1 = (r - B) / (2.0f * A);
    const float t2 = (-B - r) / (2.0f * A);
    if (t1 > 0.0f && t1 < 1.0f)
        result.push_back(CubicAt(p0, p1, p2, p3, t1));
    if (t2 > 0.0f && t2 < 1.0f)
        result.push_back(CubicAt(p0, p1, p2, p3, t2));
    return result;
}

bool WriteCurveDataToSVG(const std::vector<PathNodeData>& paths, IArchiverStream& stream,
                         const VectorWriteUnits& units, const VectorRenderParameters& parameters,
                         const optional<RectF>& view)
{
    const float s = VectorUnitScale(units);
    RectF rect{0, 0, 0, 0};
    if (view.has_value()) {
        rect = RectF{view->left * s, view->top * s, view->width * s, view->height * s};
    } else {
        VectorBounds bounds;
        for (const PathNodeData& path : paths)
            for (const PathSubPath& sub : path.subPaths)
                for (const PathSegment& seg : sub) {
                    const auto& pts = seg.first;
                    if (seg.second) {
                        if (pts.size() != 4)
                            continue;
                        // Handles can lie well outside the curve, so the box uses the curve's own
                        // extremes, found separately for x and y.
                        const auto xs = collectOneDimensionSignificantPoints(pts[0].x, pts[1].x, pts[2].x, pts[3].x);
                        const auto ys = collectOneDimensionSignificantPoints(pts[0].y, pts[1].y, pts[2].y, pts[3].y);
                        const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
                        const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.end());
                        bounds.Add(*minX * s, *minY * s);
                        bounds.Add(*maxX * s, *maxY * s);
                    } else if (pts.size() >= 2) {
                        bounds.Add(pts[0].x * s, pts[0].y * s);
                        bounds.Add(pts[1].x * s, pts[1].y * s);
                    }
                }
        // Nothing united: the margin grows an empty box at the origin, not the
        // sentinel edges.
        if (bounds.any)
            rect = RectF{bounds.left, bounds.top, bounds.width, bounds.height};
        // In millimetres a box from 0 to 50 becomes left -1 and width 52: the width grows by twice
        // the margin because the left edge has moved out as well.
        rect.left -= 10.0f * s;
        rect.top -= 10.0f * s;
        rect.width += 20.0f * s;
        rect.height += 20.0f * s;
    }
    std::string document = SvgDocument::Begin(rect, VectorUnitSuffix(units));
    const std::string documentStyle = SvgDocument::StyleAttribute(parameters, s);
    for (const PathNodeData& path : paths) {
        std::string d;
        for (const PathSubPath& sub : path.subPaths) {
            const PathSegment* previous = nullptr;
            const PathSegment* first = nullptr;
            for (const PathSegment& seg : sub) {
                if (!Usable(seg))
                    continue;
                const PointF& start = seg.first[0];
                // The first usable segment opens the subpath. A later one that does not start
                // exactly where the previous one ended is joined to it by an extra line, so the
                // contour stays in one piece.
                if (previous == nullptr) {
                    d += "M" + P(start, s);
                    first = &seg;
                } else {
                    const PointF& end = EndOf(*previous);
                    if (!(start.x == end.x && start.y == end.y))
                        d += "L" + P(start, s);
                }
                if (seg.second)
                    d += "C" + P(seg.first[1], s) + P(seg.first[2], s) + P(seg.first[3], s);
                else
                    d += "L" + P(seg.first[1], s);
                previous = &seg;
            }
            // Closed only when the last end equals the first start exactly, before scaling. If
            // first is set, previous is too.
            if (first != nullptr) {
                const PointF& a = first->first[0];
                const PointF& b = EndOf(*previous);
                if (a.x == b.x && a.y == b.y)
                    d += "Z ";
            }
        }
        const std::string style = path.renderParameters.has_value()
                                      ? SvgDocument::StyleAttribute(*path.renderParameters, s)
                                      : documentStyle;
        document += SvgDocument::PathElement(d, style);
    }
    document += SvgDocument::End();
    return SvgDocument::WriteAll(stream, document);
}

} // namespace QorSoftware::Graphics
