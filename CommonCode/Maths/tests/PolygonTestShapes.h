#pragma once
// Small hand-made shapes shared by the polygon tests.
#include "Fundamentals/CommonTypes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace PolygonTestShapes {

using QorSoftware::CommonTypes::PointI;

// Pixel outline of the rectangle [l, r] x [t, b], clockwise on screen from (l, t),
// not closed. Reversed with counterClockwise.
inline std::vector<PointI> RectOutline(int l, int t, int r, int b, bool counterClockwise = false)
{
    std::vector<PointI> pts;
    for (int x = l; x < r; ++x)
        pts.push_back({x, t});
    for (int y = t; y < b; ++y)
        pts.push_back({r, y});
    for (int x = r; x > l; --x)
        pts.push_back({x, b});
    for (int y = b; y > t; --y)
        pts.push_back({l, y});
    if (counterClockwise)
        std::reverse(pts.begin() + 1, pts.end());
    return pts;
}

// Bitmap of 0/1 cells from rows of text: '#' is set.
inline std::vector<int32_t> BitmapFromText(const std::vector<const char*>& rows, int& width, int& height)
{
    height = int(rows.size());
    width = height ? int(std::char_traits<char>::length(rows[0])) : 0;
    std::vector<int32_t> cells;
    for (const char* row : rows)
        for (int x = 0; x < width; ++x)
            cells.push_back(row[x] == '#' ? 1 : 0);
    return cells;
}

// An open L-shaped pixel line: up the left side from (0, 20), then right to (20, 0);
// the bend is at index 20.
inline std::vector<PointI> OpenLPixelLine()
{
    std::vector<PointI> l;
    for (int y = 20; y > 0; --y)
        l.push_back({0, y});
    for (int x = 0; x <= 20; ++x)
        l.push_back({x, 0});
    return l;
}

// Rows of text for a filled w x h rectangle with one empty pixel around it.
inline std::vector<std::string> FilledRectRows(int w, int h)
{
    std::vector<std::string> rows(size_t(h + 2), std::string(size_t(w + 2), '.'));
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x)
            rows[size_t(y)][size_t(x)] = '#';
    return rows;
}

} // namespace PolygonTestShapes
