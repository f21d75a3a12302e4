#include "Graphics/ImageEnhance.h"

#include "Maths/BorderTracer.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/ScanLineFill.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QorSoftware::Graphics {

namespace {

// Sixteen bytes of cells; the vector lanes wrap like the cells' own arithmetic would not
// need to (no sum exceeds the type, see FourPass).
template <class T>
struct CellVector;
template <>
struct CellVector<int16_t> {
    using type = int16_t __attribute__((vector_size(16)));
};
template <>
struct CellVector<int32_t> {
    using type = int32_t __attribute__((vector_size(16)));
};
template <class T>
using Cells = typename CellVector<T>::type;

template <class T>
inline Cells<T> LoadCells(const T* p)
{
    Cells<T> v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
inline Cells<T> MinCells(Cells<T> a, Cells<T> b)
{
    return a < b ? a : b;
}

// Each pass handles a row at a time: first the steps from rows already done, then the
// one step along the row, which must be serial. The steps from other rows only read
// finished rows, and a minimum does not depend on the order of its terms, so all of
// them are taken in one sweep over the row, several cells at a time. Steps whose
// source falls outside the grid are skipped, as the plain per-cell loop does.
template <class T>
void RowSteps(T* __restrict row, const T* grid, int64_t W, int64_t H, int64_t y,
              const std::vector<CImageEnhance::DilateDiff>& mask, int rowSign, int colSign)
{
    constexpr int64_t kLanes = int64_t(sizeof(Cells<T>) / sizeof(T));
    constexpr size_t kMaxSteps = 64;
    const T* from[kMaxSteps];
    int64_t dxs[kMaxSteps];
    T costs[kMaxSteps];
    size_t n = 0;
    int64_t reach = 0; // the largest dx taken
    for (const auto& step : mask) {
        if (step.dy == 0)
            continue;
        const int64_t sy = y + rowSign * step.dy;
        if (sy < 0 || sy >= H || step.dx >= W)
            continue;
        if (n == kMaxSteps) { // more steps than the sweep holds: one sweep per batch
            std::vector<CImageEnhance::DilateDiff> rest(&step, mask.data() + mask.size());
            RowSteps(row, grid, W, H, y, rest, rowSign, colSign);
            break;
        }
        from[n] = grid + sy * W;
        dxs[n] = step.dx;
        costs[n] = static_cast<T>(step.cost);
        reach = std::max<int64_t>(reach, step.dx);
        ++n;
    }
    if (n == 0)
        return;
    // Source of cell x for step i: from[i][x - dx] (colSign < 0) or from[i][x + dx].
    auto cell = [&](int64_t x) {
        T v = row[x];
        for (size_t i = 0; i < n; ++i) {
            const int64_t sx = colSign < 0 ? x - dxs[i] : x + dxs[i];
            if (sx >= 0 && sx < W)
                v = std::min<T>(v, static_cast<T>(from[i][sx] + costs[i]));
        }
        row[x] = v;
    };
    // Cells whose every source lies inside the row: [lo, hi).
    const int64_t lo = colSign < 0 ? reach : 0, hi = colSign < 0 ? W : W - reach;
    if (hi - lo < kLanes) {
        for (int64_t x = 0; x < W; ++x)
            cell(x);
        return;
    }
    const T* base[kMaxSteps];
    Cells<T> add[kMaxSteps];
    for (size_t i = 0; i < n; ++i) {
        base[i] = from[i] + (colSign < 0 ? -dxs[i] : dxs[i]);
        add[i] = Cells<T>{} + costs[i];
    }
    for (int64_t x = 0; x < lo; ++x)
        cell(x);
    int64_t x = lo;
    for (; x + kLanes <= hi; x += kLanes) {
        Cells<T> v = LoadCells<T>(row + x);
        for (size_t i = 0; i < n; ++i)
            v = MinCells<T>(v, LoadCells<T>(base[i] + x) + add[i]);
        std::memcpy(row + x, &v, sizeof v);
    }
    for (; x < W; ++x)
        cell(x);
}

template <class T>
void AlongRow(T* row, int64_t W, const std::vector<CImageEnhance::DilateDiff>& mask, int colSign)
{
    for (const auto& step : mask) {
        if (step.dy != 0 || step.dx == 0 || step.dx >= W)
            continue;
        const T cost = static_cast<T>(step.cost);
        if (step.dx == 1) {
            // The running value stays in a register instead of going through memory.
            if (colSign < 0) {
                T previous = row[0];
                for (int64_t x = 1; x < W; ++x)
                    row[x] = previous = std::min<T>(row[x], static_cast<T>(previous + cost));
            } else {
                T previous = row[W - 1];
                for (int64_t x = W - 2; x >= 0; --x)
                    row[x] = previous = std::min<T>(row[x], static_cast<T>(previous + cost));
            }
        } else if (colSign < 0) {
            for (int64_t x = step.dx; x < W; ++x)
                row[x] = std::min<T>(row[x], static_cast<T>(row[x - step.dx] + cost));
        } else {
            for (int64_t x = W - 1 - step.dx; x >= 0; --x)
                row[x] = std::min<T>(row[x], static_cast<T>(row[x + step.dx] + cost));
        }
    }
}

// Cells other than 1 start at `start`; every value stays at most `start`, so a start
// whose sum with the largest step cost fits T never overflows. The result is the
// chamfer distance capped at `start`.
template <class T>
void FourPass(T* g, int64_t W, int64_t H, const std::vector<CImageEnhance::DilateDiff>& mask, T start)
{
    // Pass 1: top to bottom, sources up and to the left.
    for (int64_t y = 0; y < H; ++y) {
        T* row = g + y * W;
        for (int64_t x = 0; x < W; ++x)
            row[x] = row[x] == 1 ? T(0) : start;
        RowSteps(row, g, W, H, y, mask, -1, -1);
        AlongRow(row, W, mask, -1);
    }
    // Pass 2: bottom to top, sources down and to the right.
    for (int64_t y = H - 1; y >= 0; --y) {
        RowSteps(g + y * W, g, W, H, y, mask, +1, +1);
        AlongRow(g + y * W, W, mask, +1);
    }
    // Pass 3: bottom to top, sources down and to the left.
    for (int64_t y = H - 1; y >= 0; --y) {
        RowSteps(g + y * W, g, W, H, y, mask, +1, -1);
        AlongRow(g + y * W, W, mask, -1);
    }
    // Pass 4: top to bottom, sources up and to the right.
    for (int64_t y = 0; y < H; ++y) {
        RowSteps(g + y * W, g, W, H, y, mask, -1, +1);
        AlongRow(g + y * W, W, mask, +1);
    }
}

int32_t LargestCost(const std::vector<CImageEnhance::DilateDiff>& mask)
{
    int32_t c = 0;
    for (const auto& step : mask)
        c = std::max(c, step.cost);
    return c;
}

} // namespace

const std::vector<CImageEnhance::DilateDiff>& CImageEnhance::RoundDilateMask()
{
    static const std::vector<DilateDiff> mask = [] {
        std::vector<DilateDiff> m;
        auto add = [&m](int dx, int dy) {
            // 100 * length, rounded half up.
            m.push_back({dx, dy, static_cast<int32_t>(100.0 * std::sqrt(double(dx * dx + dy * dy)) + 0.5)});
        };
        add(0, 1);
        for (int dy = 0; dy <= 5; ++dy)
            add(1, dy);
        for (int dx = 2; dx <= 5; ++dx)
            for (int dy = 1; dy <= 5; ++dy)
                if (dy != dx)
                    add(dx, dy);
        return m;
    }();
    return mask;
}

const std::vector<CImageEnhance::DilateDiff>& CImageEnhance::SquareDilateMask()
{
    static const std::vector<DilateDiff> mask{{1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    return mask;
}

void CImageEnhance::TwoPassDilateDistanceMarking(std::vector<int32_t>& grid, uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0 || grid.size() < uint64_t(width) * height)
        return;
    const int64_t W = width, H = height;
    const int32_t D = static_cast<int32_t>(std::min<int64_t>(W + H, INT32_MAX));
    int32_t* g = grid.data();
    for (int64_t y = 0; y < H; ++y) {
        int32_t* row = g + y * W;
        for (int64_t x = 0; x < W; ++x) {
            if (row[x] == 1) {
                row[x] = 0;
                continue;
            }
            int32_t v = D;
            if (y > 0)
                v = std::min(v, row[x - W] + 1);
            if (x > 0)
                v = std::min(v, row[x - 1] + 1);
            row[x] = v;
        }
    }
    for (int64_t y = H - 1; y >= 0; --y) {
        int32_t* row = g + y * W;
        for (int64_t x = W - 1; x >= 0; --x) {
            if (y < H - 1)
                row[x] = std::min(row[x], row[x + W] + 1);
            if (x < W - 1)
                row[x] = std::min(row[x], row[x + 1] + 1);
        }
    }
}

void CImageEnhance::FourPassDilateDistanceMarking(std::vector<int32_t>& grid, uint32_t width, uint32_t height,
                                                  const std::vector<DilateDiff>& mask, int32_t scale)
{
    if (mask.empty() || width == 0 || height == 0 || grid.size() < uint64_t(width) * height)
        return;
    const int64_t W = width, H = height;
    const int64_t start = std::min<int64_t>(int64_t(scale) * (W + H), INT32_MAX - int64_t(LargestCost(mask)));
    FourPass<int32_t>(grid.data(), W, H, mask, static_cast<int32_t>(start));
}

namespace {

// Runs the transform of a style; returns its scale.
int32_t DistanceTransform(std::vector<int32_t>& grid, uint32_t width, uint32_t height,
                          CImageEnhance::DilateStyle style)
{
    switch (style) {
    case CImageEnhance::DilateRound:
        CImageEnhance::FourPassDilateDistanceMarking(grid, width, height, CImageEnhance::RoundDilateMask(), 100);
        return 100;
    case CImageEnhance::DilateSquare:
        CImageEnhance::FourPassDilateDistanceMarking(grid, width, height, CImageEnhance::SquareDilateMask(), 1);
        return 1;
    case CImageEnhance::DilateDiamond:
        CImageEnhance::TwoPassDilateDistanceMarking(grid, width, height);
        return 1;
    default:
        return 1;
    }
}

} // namespace

void CImageEnhance::DilateBWBitmapByN(std::vector<int32_t>& grid, uint32_t width, uint32_t height, uint32_t n,
                                      DilateStyle style)
{
    if (width == 0 || height == 0 || n == 0 || grid.size() != uint64_t(width) * height)
        return;
    // Only whether a distance exceeds n x scale matters here: when that limit and the
    // step costs fit 16 bits, the chamfer passes run on distances capped just above it,
    // in cells half the size (twice the cells per vector instruction).
    if (style == DilateRound || style == DilateSquare) {
        const auto& mask = style == DilateRound ? RoundDilateMask() : SquareDilateMask();
        const int64_t limit = int64_t(n) * (style == DilateRound ? 100 : 1);
        const int64_t cap = limit + 1;
        if (cap + LargestCost(mask) <= INT16_MAX) {
            const int64_t start = std::min<int64_t>(cap, (style == DilateRound ? 100 : 1) * (int64_t(width) + height));
            std::vector<int16_t> small(grid.size());
            for (size_t i = 0; i < grid.size(); ++i)
                small[i] = grid[i] == 1 ? 1 : 0;
            FourPass<int16_t>(small.data(), width, height, mask, static_cast<int16_t>(start));
            for (size_t i = 0; i < grid.size(); ++i)
                grid[i] = limit >= small[i] ? 1 : 0;
            return;
        }
    }
    const int64_t limit = int64_t(n) * DistanceTransform(grid, width, height, style);
    for (int32_t& cell : grid)
        cell = limit >= cell ? 1 : 0;
}

void CImageEnhance::OffsetShapePixelLinesZorv(std::vector<PointI>& lines, std::vector<int32_t>& lengths,
                                              int32_t distance, DilateStyle style)
{
    if (distance == 0 || lines.empty())
        return;
    CommonTypes::RectI box = Maths::GetBoundingRectangle(lines.data(), static_cast<int>(lines.size()));
    if (distance > 0) {
        box.left -= distance;
        box.top -= distance;
        box.right += distance;
        box.bottom += distance;
    }
    const int64_t W = int64_t(box.right) - box.left + 1, H = int64_t(box.bottom) - box.top + 1;
    if (W <= 0 || H <= 0 || W * H > (int64_t(1) << 31))
        return;
    for (PointI& p : lines) {
        p.x -= box.left;
        p.y -= box.top;
    }
    auto moveBack = [&](std::vector<PointI>& points) {
        for (PointI& p : points) {
            p.x += box.left;
            p.y += box.top;
        }
    };
    std::vector<int32_t> grid(static_cast<size_t>(W * H), 0);
    for (const PointI& p : lines)
        if (p.x >= 0 && p.y >= 0 && p.x < W && p.y < H)
            grid[static_cast<size_t>(p.y * W + p.x)] = 1;
    const int32_t scale = DistanceTransform(grid, uint32_t(W), uint32_t(H), style);
    std::vector<Maths::Sline> spans;
    if (!Maths::GetScanLinesToFillPolygon(lines, lengths, spans, Maths::BridgeSinglePixelGaps, false)) {
        moveBack(lines);
        return;
    }
    for (const Maths::Sline& s : spans) {
        if (s.y < 0 || s.y >= H)
            continue;
        for (int64_t x = std::max<int64_t>(s.startX, 0); x <= std::min<int64_t>(s.endX, W - 1); ++x) {
            int32_t& cell = grid[static_cast<size_t>(s.y * W + x)];
            cell = distance < 0 ? -cell : 0;
        }
    }
    if (distance < 0)
        for (int32_t& cell : grid)
            cell = cell < 1 ? -cell : 0;
    const int64_t limit = int64_t(distance < 0 ? -int64_t(distance) : distance) * scale;
    for (int32_t& cell : grid) {
        cell = cell >= limit ? 1 : 0;
        if (distance > 0)
            cell = 1 - cell;
    }
    Maths::CBorderTracer tracer;
    tracer.m_image = grid.data();
    tracer.m_size = SizeI{int32_t(W), int32_t(H)};
    tracer.m_reduceToControlPoints = false;
    tracer.m_markAllPointsAsCorners = true;
    tracer.m_minimumHoleLength = 0;
    tracer.CreateBorderPoints();
    lines.clear();
    lengths.clear();
    for (int shape = 1; shape <= tracer.m_numberOfShapes; ++shape) {
        tracer.m_currentShape = shape;
        auto append = [&](const Maths::CBorderTracer::BorderInfo* border) {
            if (border == nullptr || border->numPoints <= 0)
                return;
            lines.insert(lines.end(), border->points, border->points + border->numPoints);
            lengths.push_back(border->numPoints);
        };
        append(tracer.GetBorderPoints());
        if (tracer.GetFirstHole())
            while (const auto* hole = tracer.GetNextHole())
                append(hole);
    }
    moveBack(lines);
}

} // namespace QorSoftware::Graphics
