/*
 * Turns polygons into outer borders by drawing a thick band along them in a bitmap and tracing
 * what it covers. Polygons whose grown rectangles overlap are gathered into a group, so that bands
 * which could touch land in the same bitmap; the group is then stamped, scanned for set pixels and
 * traced blob by blob. The bitmap doubles as the work list: a blob is cleared once it is traced,
 * and the scan ends when no set pixel is left. The variant with a budget shrinks its input first,
 * runs the same steps and multiplies the result back.
 */
#include "Monogramming/Transforms/BorderFinder.h"

#include "Graphics/BWMap.h"
#include "Maths/BorderTracer.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/ScanLineFill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace MonoTransforms::Maths {

namespace {

constexpr int kEngineBudget = 32768;

// The default budget of 32768 gives 32768 * 102 * 4 = 13,369,344 pixels, as 1024 / 10 is an
// integer division.
int64_t MaxBitmapPixels(int64_t budget) { return budget * kPixelsPerBudgetCell * kBitmapBudgetFactor; }

int32_t Clamp32(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool Inverted(const RectI& r) { return r.left > r.right || r.top > r.bottom; }

RectI SearchRectangle(const Polygon& polygon, int64_t grow)
{
    // An empty polygon gets an inverted rectangle, which UpdateBBox skips and the grouping
    // refuses, so it adds nothing to a bitmap's size.
    if (polygon.empty())
        return RectI{536870911, 536870911, -536870911, -536870911};
    const RectI b = QorSoftware::Maths::GetBoundingRectangle(polygon.data(), int(polygon.size()));
    return RectI{Clamp32(b.left - grow), Clamp32(b.top - grow), Clamp32(b.right + grow), Clamp32(b.bottom + grow)};
}

bool ProcessGroup(const PolygonList& polygons, const std::vector<RectI>& rectangles, PolygonList& out,
                  PointTypeLists& types, const std::vector<uint64_t>& group, const BorderingParameters& bp,
                  int64_t maxPixels)
{
    RectI u = InitBBox();
    for (uint64_t index : group)
        UpdateBBox(u, rectangles[size_t(index)]);
    // Still inverted means that no polygon of the group has a point.
    if (Inverted(u))
        return true;
    const int64_t w = int64_t(u.right) - u.left, h = int64_t(u.bottom) - u.top;
    // The bitmap, its one-int-per-pixel copy for the tracer and the stamping all scale
    // with W x H: beyond the budget's bound there is no border rather than a huge map.
    if (w <= 0 || h <= 0 || w * h > maxPixels)
        return true;
    const int W = int(w), H = int(h);
    const int d = bp.distance;
    QorSoftware::Graphics::BWMap map(W, H);

    std::vector<PointI> brush;
    // The brush is centred on minus the group's origin, so that c + q below is a bitmap position
    // without a further subtraction.
    if (bp.roundCorners == 1)
        QorSoftware::Maths::GetPointsOfEllipse(&brush, -u.left, -u.top, d, d);
    for (uint64_t index : group) {
        const Polygon& p = polygons[size_t(index)];
        for (size_t l = 1; l < p.size(); ++l) {
            const PointI a = p[l - 1], b = p[l];
            // QuickDist is at least the longer axis distance, so neighbouring steps differ by at
            // most one pixel per axis and the band has no gaps. From (0, 0) to (4, 2) it gives 5
            // steps: (0, 0) twice, (1, 0), (2, 1), (3, 1). The end point is left to the next
            // segment, which starts there; a segment of length 0 still stamps once.
            const int64_t count = std::max(1, QuickDist(a, b));
            PointI previous{};
            for (int64_t s = 0; s < count; ++s) {
                const PointI c{int32_t(((count - s) * a.x + s * b.x) / count),
                               int32_t(((count - s) * a.y + s * b.y) / count)};
                // Rounding repeats positions on slanted segments, and stamping the brush again
                // there would change nothing.
                if (s > 0 && c == previous)
                    continue;
                previous = c;
                if (bp.roundCorners == 0) {
                    map.DrawRectangle(c.x - u.left - d, c.y - u.top - d, c.x - u.left + d, c.y - u.top + d, 1.0);
                } else if (bp.roundCorners == 1) {
                    for (const PointI& q : brush)
                        map.SetPixel(c.x + q.x, c.y + q.y);
                }
            }
        }
    }

    // The tracer follows the runs of set pixels, read from the bitmap before each trace,
    // so no copy of one int per pixel is made and its work follows the runs and the
    // borders. Each row is scanned once: clearing never sets a pixel, so the columns left
    // of the scan stay clear.
    const std::vector<uint8_t>& bits = map.GetBits();
    const size_t bytesPerRow = size_t(map.GetBytesPerRow());
    // The leftmost pixel of a byte is its highest bit: x = 10 is read from byte 1 with a shift of
    // 5.
    auto isSet = [&](int x, int y) { return (bits[size_t(y) * bytesPerRow + size_t(x >> 3)] >> (7 - (x & 7))) & 1; };
    std::vector<QorSoftware::Maths::Sline> runs;
    auto collectRuns = [&] {
        runs.clear();
        for (int y = 0; y < H; ++y) {
            const uint8_t* row = bits.data() + size_t(y) * bytesPerRow;
            for (int x = 0; x < W;) {
                // A clear byte is skipped whole. This may carry x past W in the last byte, which
                // just ends the row.
                if ((x & 7) == 0 && row[x >> 3] == 0) {
                    x += 8;
                    continue;
                }
                if (!isSet(x, y)) {
                    ++x;
                    continue;
                }
                const int startX = x;
                while (x < W && isSet(x, y))
                    ++x;
                // Both ends of a run are inclusive: set pixels 3 to 6 give startX 3 and an end of
                // 6.
                runs.push_back(QorSoftware::Maths::Sline{startX, x - 1, y});
            }
        }
    };
    for (int py = 0; py < H; ++py) {
        const uint8_t* row = bits.data() + size_t(py) * bytesPerRow;
        for (int px = 0; px < W;) {
            if ((px & 7) == 0 && row[px >> 3] == 0) {
                px += 8;
                continue;
            }
            if (!isSet(px, py)) {
                ++px;
                continue;
            }
            // The runs are collected anew for each trace, since the previous one has cleared its
            // blob. px stays where it is after a trace: the next pass finds that pixel clear and
            // moves on.
            collectRuns();
            QorSoftware::Maths::CBorderTracer tracer;
            tracer.m_size = QorSoftware::CommonTypes::SizeI{W, H};
            tracer.m_seedPoint = new PointI{px, py};
            tracer.m_reduceToControlPoints = false; // the pixel chain: its fill clears the whole blob
            tracer.m_markAllPointsAsCorners = false;
            tracer.m_acceptSeedOnBorder = true; // the first set pixel of a scan lies on its blob's border
            tracer.CreateBorderPointsFromRuns(runs);
            const auto* border = tracer.GetBorderPoints();
            if (border == nullptr || border->numPoints <= 0) {
                map.ResetPixel(px, py);
                continue;
            }
            Polygon traced(border->points, border->points + border->numPoints);
            // The move to the input's coordinates comes before FillPolygon, which takes the same
            // origin off again.
            for (PointI& q : traced)
                q = PointI{q.x + u.left, q.y + u.top};
            FillPolygon(map, PointI{u.left, u.top}, traced);
            map.ResetPixel(px, py); // a border of one or two points fills nothing: the scan still moves on
            // Borders of up to four points are dropped, but their pixels are already cleared, so
            // the blob isn't met again. A border and its point types are appended together, which
            // keeps the two lists in step.
            if (traced.size() > 4) {
                out.push_back(std::move(traced));
                types.emplace_back(border->pointTypes, border->pointTypes + border->numPoints);
            }
        }
    }
    return true;
}

void AroundPolygons(const PolygonList& polygons, PolygonList& out, PointTypeLists& types,
                    const BorderingParameters& bp, int64_t maxPixels)
{
    // The 2 leaves clear pixels around the band, so that the tracer finds an edge on all sides.
    // With the default budget a distance of 1825 still passes the test below (3655 squared), while
    // 1826 gives 3657 squared and no border.
    const int64_t grow = int64_t(bp.distance) + 2;
    // Every group's bitmap holds at least the brush's square.
    if (grow > 0 && (2 * grow + 1) * (2 * grow + 1) > maxPixels)
        return;
    std::vector<RectI> rectangles;
    rectangles.reserve(polygons.size());
    for (const Polygon& p : polygons)
        rectangles.push_back(SearchRectangle(p, grow));
    std::vector<bool> grouped(polygons.size(), false);
    for (size_t j = 0; j < polygons.size(); ++j) {
        if (grouped[j])
            continue;
        std::vector<uint64_t> group{j};
        grouped[j] = true;
        // Adding a polygon enlarges the union, which may then reach one that was passed over, so
        // the search starts again after each addition. With spans 0 to 10, 18 to 30 and 8 to 20,
        // the first takes the third and only then the second. Indices below j already belong to a
        // group.
        for (bool grew = true; grew;) {
            grew = false;
            RectI u = InitBBox();
            for (uint64_t index : group)
                UpdateBBox(u, rectangles[size_t(index)]);
            for (size_t i = j + 1; i < polygons.size(); ++i) {
                if (!grouped[i] && !Inverted(u) && !Inverted(rectangles[i]) && PolyOverlap(rectangles[i], u)) {
                    group.push_back(i);
                    grouped[i] = true;
                    grew = true;
                    break;
                }
            }
        }
        ProcessGroup(polygons, rectangles, out, types, group, bp, maxPixels);
    }
}

// Rounds to the nearest multiple, halves away from zero, so that shapes shrink alike on both sides
// of the origin: with o = 4, 6 gives 2 and -6 gives -2.
int64_t DownscaleCoordinate(int64_t c, int64_t o) { return c >= 0 ? (c + o / 2) / o : (c - o / 2) / o; }

} // namespace

bool ProcessPolygons(const PolygonList& polygons, const std::vector<RectI>& rectangles, PolygonList& out,
                     PointTypeLists& types, std::vector<uint64_t>& group, BorderingParameters bp)
{
    // The rectangles must already include room for the brush, as SearchRectangle gives them,
    // because the bitmap is sized from them alone.
    return ProcessGroup(polygons, rectangles, out, types, group, bp, MaxBitmapPixels(kEngineBudget));
}

void GetPointsAroundPolygons(const PolygonList& polygons, PolygonList& out, PointTypeLists& types,
                             BorderingParameters bp)
{
    AroundPolygons(polygons, out, types, bp, MaxBitmapPixels(kEngineBudget));
}

void GetPointsAroundPolygons(const PolygonList& polygons, PolygonList& out, PointTypeLists& types, int budget,
                             BorderingParameters bp)
{
    out.clear();
    if (budget <= 0)
        return;
    int64_t minX = 536870911, minY = 536870911, maxX = -536870912, maxY = -536870912;
    for (const Polygon& p : polygons)
        for (const PointI& q : p) {
            minX = std::min<int64_t>(minX, q.x);
            minY = std::min<int64_t>(minY, q.y);
            maxX = std::max<int64_t>(maxX, q.x);
            maxY = std::max<int64_t>(maxY, q.y);
        }
    const int64_t cells = ((maxX - minX + 31) / 32) * ((maxY - minY + 31) / 32) * 10;
    const double root = std::sqrt(std::max(0.0, double(cells) / double(budget)));
    // The area shrinks with the square of the factor, hence the root. An extent of 3200 by 1600
    // has 100 * 50 * 10 = 50000 cells; a budget of 1000 gives a root of 7.07 and a factor of 7,
    // while 32768 gives 1.24 and the minimum of 2.
    const int64_t o = std::max<int64_t>(2, int64_t(std::trunc(root + 0.5)));

    PolygonList scaled;
    scaled.reserve(polygons.size());
    for (const Polygon& p : polygons) {
        Polygon s;
        for (const PointI& q : p) {
            const PointI c{int32_t(DownscaleCoordinate(q.x, o)), int32_t(DownscaleCoordinate(q.y, o))};
            // Points that fall together after the division are kept once.
            if (s.empty() || !(s.back() == c))
                s.push_back(c);
        }
        scaled.push_back(std::move(s));
    }
    // Rounded up, so that a positive distance never shrinks to 0: 10 at a factor of 7 becomes 2,
    // which is 14 in the input's units.
    const int64_t distance = (o + int64_t(bp.distance) - 1) / o;
    bp.distance = Clamp32(distance);
    AroundPolygons(scaled, out, types, bp, MaxBitmapPixels(budget));
    for (Polygon& p : out)
        for (PointI& q : p)
            q = PointI{Clamp32(int64_t(q.x) * o), Clamp32(int64_t(q.y) * o)};
}

void FillPolygon(QorSoftware::Graphics::BWMap& map, PointI origin, const Polygon& polygon)
{
    // Works on a copy, because the caller goes on to store the polygon in its own coordinates.
    Polygon local(polygon);
    for (PointI& q : local)
        q = PointI{q.x - origin.x, q.y - origin.y};
    map.DrawFilledPolygon(local.data(), int(local.size()), QorSoftware::Graphics::eDrawFilledPolygonBridgeGaps, false,
                          false);
}

} // namespace MonoTransforms::Maths
