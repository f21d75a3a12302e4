/*
 * Turns a tile size into integer geometry for three tile shapes. The base class keeps its own copy
 * of a small template outline and scales it on request, while each derived shape adds its cell
 * size, its row insets, its angle by grid position and its satin rungs. Points and rows are
 * relative to the tile's top left corner, so a caller has to move them into place. Angles depend
 * on m_diagonal, which must therefore be set before they are asked for.
 */
#include "StitchCreation/ColourTileZizidUzavev/StitchBlock.h"

#include "Maths/Rounding.h"

#include <algorithm>

namespace QorSoftware::StitchCreation {

using Maths::RoundHalfAwayFromZero;

namespace {

// The % operator keeps the sign of v, so -1 % 2 is -1; adding m and reducing again gives 1, which
// continues the angle pattern across the origin. m must be positive.
int PositiveMod(int v, int m) { return ((v % m) + m) % m; }

} // namespace

CStitchBlock::CStitchBlock(SizeI templateSize, const PointI* outline, int count, double oddRowShift, double rowPitch,
                           double columnPitch)
    : m_templateSize(templateSize), m_outline(new PointI[size_t(count)]), m_pointTypes(new int[size_t(count)]),
      m_pointCount(count), m_oddRowShift(oddRowShift), m_rowPitch(rowPitch), m_columnPitch(columnPitch)
{
    // The object owns copies, so the caller's outline need only live through this call, but it
    // must hold count points.
    std::copy(outline, outline + count, m_outline);
    std::fill(m_pointTypes, m_pointTypes + count, 1);
}

CStitchBlock::~CStitchBlock()
{
    delete[] m_outline;
    delete[] m_pointTypes;
}

void CStitchBlock::GetShapeInfo(std::vector<PointI>& points, std::vector<int>& types, int& count, SizeI size) const
{
    count = m_pointCount;
    points.resize(size_t(count));
    types.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        // Multiplies in 64 bits before dividing, then truncates: in a template 40 wide, x = 35 at
        // width 13 gives 455 / 40 = 11.
        points[size_t(i)] = PointI{int32_t(int64_t(m_outline[i].x) * size.width / m_templateSize.width),
                                   int32_t(int64_t(m_outline[i].y) * size.height / m_templateSize.height)};
        types[size_t(i)] = m_pointTypes[i];
    }
}

template <class Inset>
int CStitchBlock::InsetScanlines(std::vector<Sline>& lines, SizeI size, Inset inset)
{
    lines.clear();
    // A height of zero or less gives no rows and a count of 0.
    const int n = std::max(0, size.height);
    int covered = 0;
    for (int i = 0; i < n; ++i) {
        const int g = RoundHalfAwayFromZero(size.width * inset(i, n));
        const Sline line{g, size.width - g, i};
        // Both ends belong to the row, so width 10 without inset runs from 0 to 10 and counts 11
        // pixels.
        covered += line.xEnd - line.xStart + 1;
        lines.push_back(line);
    }
    return covered;
}

void CStitchBlock::SetSatinPoints(std::vector<PointI>& points, std::vector<int>& types, int& count,
                                  std::initializer_list<PointI> list)
{
    count = int(list.size());
    points.assign(list.begin(), list.end());
    types.assign(list.size(), 1);
}

namespace {
// The outlines hold edge midpoints as well as corners, which gives GetShapePoint more places to
// enter and leave a tile.
const PointI kSquare[8] = {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}};
const PointI kDiamond[8] = {{10, 0}, {15, 5}, {20, 10}, {15, 15}, {10, 20}, {5, 15}, {0, 10}, {5, 5}};
const PointI kHexagon[12] = {{20, 0},  {30, 0},  {35, 5},  {40, 10}, {35, 15}, {30, 20},
                             {20, 20}, {10, 20}, {5, 15},  {0, 10},  {5, 5},   {10, 0}};
} // namespace

CStitchBlockSquare::CStitchBlockSquare() : CStitchBlock(SizeI{10, 10}, kSquare, 8, 0, 1.0, 1.0) {}

SizeI CStitchBlockSquare::GetCellSize(int s) const { return SizeI{s, s}; }

int CStitchBlockSquare::GetStitchingAngle(int row, int column) const
{
    // A checkerboard: tiles that share an edge differ by one in row or column, so their angles are
    // always 90 degrees apart.
    const bool even = PositiveMod(row + column, 2) == 0;
    if (m_diagonal)
        return even ? 135 : 45;
    return even ? 90 : 0;
}

int CStitchBlockSquare::GetShapeScanlines(std::vector<Sline>& lines, SizeI size) const
{
    return InsetScanlines(lines, size, [](int, int) { return 0.0; });
}

void CStitchBlockSquare::GetSatinShapeInfo(std::vector<PointI>& points, std::vector<int>& types, int& count,
                                           SizeI size, int, bool diagonal) const
{
    const int w = size.width, h = size.height;
    // Two horizontal rungs make one column. The diagonal form begins and ends with a rung of no
    // length at a corner, giving two triangular columns that meet on the diagonal.
    if (!diagonal)
        SetSatinPoints(points, types, count, {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}});
    else
        SetSatinPoints(points, types, count,
                       {{0, 0}, {0, 0}, {0, h - 1}, {w - 1, 0}, {w - 1, h - 1}, {w - 1, h - 1}});
}

CStitchBlockDiamond::CStitchBlockDiamond() : CStitchBlock(SizeI{20, 20}, kDiamond, 8, 0.5, 0.5, 1.0) {}

// Size 10 gives 10 / 1.732 = 5.77, so the cell is 6 wide and 10 high.
SizeI CStitchBlockDiamond::GetCellSize(int s) const { return SizeI{RoundHalfAwayFromZero(s / 1.732), s}; }

int CStitchBlockDiamond::GetStitchingAngle(int row, int) const
{
    const bool even = PositiveMod(row, 2) == 0;
    if (m_diagonal)
        return even ? 120 : 60;
    return even ? 90 : 0;
}

int CStitchBlockDiamond::GetShapeScanlines(std::vector<Sline>& lines, SizeI size) const
{
    // For a cell of 6 by 10, row 0 has inset 0.5 and covers only x = 3, while row 5 has inset 0
    // and covers 0 to 6.
    return InsetScanlines(lines, size, [](int i, int n) {
        const double f = double(i) / n;
        return i < n / 2 ? 0.5 - f : f - 0.5;
    });
}

void CStitchBlockDiamond::GetSatinShapeInfo(std::vector<PointI>& points, std::vector<int>& types, int& count,
                                            SizeI size, int, bool diagonal) const
{
    const int w = size.width, h = size.height;
    // The straight form widens from the top point to the middle and narrows again in two columns;
    // the diagonal form is one column between two opposite edges.
    if (!diagonal)
        SetSatinPoints(points, types, count,
                       {{w / 2, 0}, {w / 2, 0}, {0, h / 2}, {w - 1, h / 2}, {w / 2, h - 1}, {w / 2, h - 1}});
    else
        SetSatinPoints(points, types, count, {{w / 2, 0}, {w - 1, h / 2}, {0, h / 2}, {w / 2, h - 1}});
}

CStitchBlockHexagon::CStitchBlockHexagon() : CStitchBlock(SizeI{40, 20}, kHexagon, 12, 0.75, 0.5, 1.5) {}

SizeI CStitchBlockHexagon::GetCellSize(int s) const
{
    const int twice = 2 * s;
    return SizeI{RoundHalfAwayFromZero(twice / 1.732), s};
}

int CStitchBlockHexagon::GetStitchingAngle(int row, int) const
{
    static const int kStraight[3] = {120, 60, 0};
    static const int kDiagonal[3] = {150, 90, 30};
    // Touching hexagons lie one or two rows apart, never three, so neighbours always get different
    // angles.
    const int k = PositiveMod(row, 3);
    return m_diagonal ? kDiagonal[k] : kStraight[k];
}

int CStitchBlockHexagon::GetShapeScanlines(std::vector<Sline>& lines, SizeI size) const
{
    // For a cell of 12 by 10, row 0 has inset 0.25 and covers 3 to 9, and row 5 covers 0 to 12.
    return InsetScanlines(lines, size, [](int i, int n) {
        const double f = 0.5 * i / n;
        return i < n / 2 ? 0.25 - f : f - 0.25;
    });
}

void CStitchBlockHexagon::GetSatinShapeInfo(std::vector<PointI>& points, std::vector<int>& types, int& count,
                                            SizeI size, int, bool diagonal) const
{
    const int w = size.width, h = size.height;
    if (!diagonal)
        SetSatinPoints(points, types, count,
                       {{w / 4, 0}, {3 * w / 4, 0}, {0, h / 2}, {w - 1, h / 2}, {w / 4, h - 1}, {3 * w / 4, h - 1}});
    else
        SetSatinPoints(points, types, count,
                       {{w / 4, 0},
                        {w / 4, 0},
                        {0, h / 2},
                        {3 * w / 4, 0},
                        {w / 4, h - 1},
                        {w - 1, h / 2},
                        {3 * w / 4, h - 1},
                        {3 * w / 4, h - 1}});
}

} // namespace QorSoftware::StitchCreation
