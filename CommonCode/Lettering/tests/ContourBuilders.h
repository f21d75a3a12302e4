/*
 * Builds test outlines in two steps: MakeLine and MakeCurve turn points into sections, and
 * MakePolygon and MakeCircle join these into closed contours through MakeContour.
 */
#pragma once
// Small contours for the geometry tests: polygons of straight sections and rings of
// quadratic arcs.
#include "Lettering/GlyphonCreation/TTFProcessing/Contour.h"

#include <cmath>
#include <vector>

namespace BaseMathFns {

inline CContourSection MakeLine(CBaseMathPoint a, CBaseMathPoint b)
{
    const double xs[] = {a.x, b.x};
    const double ys[] = {a.y, b.y};
    return CContourSection(xs, ys, CContourSection::kLine, false, -1);
}

inline CContourSection MakeCurve(CBaseMathPoint a, CBaseMathPoint c, CBaseMathPoint b)
{
    const double xs[] = {a.x, c.x, b.x};
    const double ys[] = {a.y, c.y, b.y};
    return CContourSection(xs, ys, CContourSection::kCurve, false, -1);
}

inline CContour MakeContour(const std::vector<CContourSection>& sections)
{
    CContour c;
    c.SetSections(sections.data(), int(sections.size()));
    return c;
}

inline CContour MakePolygon(const std::vector<CBaseMathPoint>& corners)
{
    std::vector<CContourSection> s;
    // The modulo joins the last corner to the first, so callers must not repeat the first corner
    // at the end.
    for (size_t i = 0; i < corners.size(); ++i)
        s.push_back(MakeLine(corners[i], corners[(i + 1) % corners.size()]));
    return MakeContour(s);
}

// A circle of n quadratic arcs, counter-clockwise with y up, starting at angle phase.
inline CContour MakeCircle(CBaseMathPoint centre, double r, int n, double phase = 0)
{
    std::vector<CContourSection> s;
    const double step = 2 * M_PI / n;
    for (int i = 0; i < n; ++i) {
        const double a0 = phase + i * step;
        const double a1 = a0 + step;
        // The control point lies where the tangents at both arc ends meet. For n = 4 and r = 1
        // that is 1 / cos(45 degrees) = 1.414. The arc's middle is then at 1.061, against 1.003
        // for n = 8. n must be at least 3, since the cosine is practically zero at 2.
        const double rc = r / std::cos(step / 2);
        s.push_back(MakeCurve({centre.x + r * std::cos(a0), centre.y + r * std::sin(a0)},
                              {centre.x + rc * std::cos(a0 + step / 2), centre.y + rc * std::sin(a0 + step / 2)},
                              {centre.x + r * std::cos(a1), centre.y + r * std::sin(a1)}));
    }
    return MakeContour(s);
}

} // namespace BaseMathFns
