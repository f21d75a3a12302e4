/*
 * Turns an ellipse or polygon outline into horizontal pixel spans and answers whether a point lies
 * in them. Both builders store the bounding rectangle of their points, empty the span list and
 * pass it to the scan-line fill. Contains relies on bounds and spans coming from the same build:
 * it rejects by rectangle first and searches the spans second.
 */
#include "Graphics/Region.h"

#include "Maths/CurveToPixels.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"

#include <algorithm>

namespace QorSoftware::Graphics {

using CommonTypes::PointI;

int CRgn::CreateEllipseRgnWinding(int cx, int cy, int rx, int ry)
{
    std::vector<PointI> points;
    Maths::GetPointsOfEllipse(&points, cx, cy, rx, ry);
    bounds = Maths::GetBoundingRectangle(points.data(), static_cast<int>(points.size()));
    spans.clear();
    const std::vector<int32_t> counts{static_cast<int32_t>(points.size())};
    return Maths::GetScanLinesToFillPolygon(points, counts, spans, Maths::BridgeSinglePixelGaps, false) ? 1 : 0;
}

int CRgn::CreatePolygonRgnWinding(const PointI* points, int count)
{
    // Bad input returns before bounds or spans are touched, so a region built earlier stays as it
    // was.
    if (count <= 0 || points == nullptr)
        return 0;
    std::vector<PointI> closed(points, points + count);
    // The edge from the last point back to the first must be present to close the outline; a list
    // that already ends on its first point is left alone.
    if (count > 1 && !(closed.back() == closed.front()))
        closed.push_back(closed.front());
    bounds = Maths::GetBoundingRectangle(closed.data(), static_cast<int>(closed.size()));
    const std::vector<int32_t> corners(closed.size(), 1);
    const std::vector<PointI> outline =
        Maths::QorCurveToPixels(closed.data(), corners.data(), static_cast<int>(closed.size()));
    spans.clear();
    const std::vector<int32_t> counts{static_cast<int32_t>(outline.size())};
    return Maths::GetScanLinesToFillPolygon(outline, counts, spans, Maths::BridgeSinglePixelGaps, false) ? 1 : 0;
}

bool CRgn::Contains(int x, int y) const
{
    if (spans.empty() || x < bounds.left || y < bounds.top || x >= bounds.right || y >= bounds.bottom)
        return false;
    // Spans are ordered by row, then by x: the first span not entirely before (x, y).
    const auto it = std::lower_bound(spans.begin(), spans.end(), std::pair<int, int>{y, x},
                                     [](const Maths::Sline& s, const std::pair<int, int>& p) {
                                         return s.y < p.first || (s.y == p.first && s.endX < p.second);
                                     });
    // The span found may still start after x or lie on a later row. With spans 2..4 and 8..10 on
    // row 5, x = 6 finds the second one, whose start 8 rejects it.
    return it != spans.end() && it->y == y && it->startX <= x && x <= it->endX;
}

} // namespace QorSoftware::Graphics
