#pragma once
// A pixel region as horizontal spans with its bounding rectangle, built from an
// ellipse or a polygon and tested point by point.
#include "Fundamentals/CommonTypes.h"
#include "Maths/ScanLineFill.h"

#include <vector>

namespace QorSoftware::Graphics {

class CRgn {
public:
    // Return the scan-line fill's result (1 when spans were made).
    int CreateEllipseRgnWinding(int cx, int cy, int rx, int ry);
    int CreatePolygonRgnWinding(const CommonTypes::PointI* points, int count);

    // Inside a span; the outline's largest x and y (the rectangle's right and bottom)
    // count as outside.
    bool Contains(int x, int y) const;

    std::vector<Maths::Sline> spans;
    CommonTypes::RectI bounds{0, 0, 0, 0};
};

} // namespace QorSoftware::Graphics
