#pragma once
// The outline records an SVG import carries until they become path nodes, and the
// flattening of circles and ellipses into points. Tenths of a millimetre, in floats.
#include "Brushwise/Draw/IO/Style.h"
#include "Maths/Matrix3x3.h"

#include <vector>

namespace QorSoftware::Brushwise {

// Circles and ellipses are flattened into at most this many segments, whatever the
// radius: the count comes from the file.
inline constexpr int kSvgMaxRoundSegments = 65536;

struct CCardinalPathData {
    std::vector<PointF> points;
    std::vector<int> states; // 1 corner, 0 smooth
    Color lineColour = 0xFF000000u;
    Color fillColour = 0xFF000000u;
    float lineWidth = 0;

    void ApplyStyle(const Style& style);
    void ApplyMatrixTransformOnPoints(const Maths::CMatrix3x3& m);
    // Ends on a copy of the first point unless it already does.
    void ClosePath();
};

struct CQorBezierPathData {
    std::vector<PointF> points; // (control, anchor, control) per anchor
    std::vector<StatesBezierPoint> states;
    Color lineColour = 0xFF000000u;
    Color fillColour = 0xFF000000u;
    float lineWidth = 0;

    void ApplyStyle(const Style& style);
    void ApplyMatrixTransformOnPoints(const Maths::CMatrix3x3& m);
    // Returns to the first anchor through copies of the first triple unless the last
    // anchor already is it.
    void ClosePath();
};

// n + 1 points appended, n = max(3, ceil(|r * sweep / step|)) capped as above; radians.
void MakeCircle(double cx, double cy, double r, double start, double sweep, std::vector<PointF>& out, double step);
void MakeEllipse(double cx, double cy, double mx, double my, double ratio, double start, double sweep,
                 std::vector<PointF>& out, double step);

// Single precision, as the records hold their points; the third row is not read.
PointF TransformSvgPoint(const Maths::CMatrix3x3& m, PointF p);

} // namespace QorSoftware::Brushwise
