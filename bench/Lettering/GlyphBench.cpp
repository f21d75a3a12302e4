// Glyph capture from an installed font with its metrics, cubic-to-quadratic conversion,
// the bitmap decomposer on a 600 x 600 glyph map, the skeleton of a 300 x 300 region and
// cross-point lookups, the route through a thick blob of skeleton points and the
// re-thinning of 3,000 skeleton points, and the scan-line widths of a 600 x 600 region.
#include "Lettering/GlyphonCreation/TTFProcessing/BitmapFontCharDecomposer.h"
#include "Lettering/GlyphonCreation/TTFProcessing/CharacterData_Mac.h"
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"
#include "Lettering/GlyphonCreation/TTFProcessing/CrossPointArray.h"
#include "Lettering/GlyphonCreation/TTFProcessing/CubicToQuadratic.h"
#include "Lettering/GlyphonCreation/TTFProcessing/SkeletonHandler.h"
#include "Lettering/GlyphonCreation/TTFProcessing/SkeletonizePolygon.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace BaseMathFns;

constexpr uint32_t kCaptureSize = 2200;

void BM_GlyphCaptureWithMetrics(benchmark::State& state)
{
    CCharaterData_Mac data;
    uint32_t code = 'A';
    for (auto _ : state) {
        benchmark::DoNotOptimize(data.CollectCharacterShapeInfo(L"Arial", 400, false, kCaptureSize, code, true, true));
        code = code == 'z' ? 'A' : code + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlyphCaptureWithMetrics)->Unit(benchmark::kMicrosecond);

// Cubics as glyph outlines hold them at the capture size: arcs of a quarter turn or
// less, 20 to 800 points across, their control points a little off the circle.
void BM_CubicToQuadratic(benchmark::State& state)
{
    using QorSoftware::Lettering::PointF;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::vector<PointF>> cubics(1024);
    for (auto& c : cubics) {
        const double r = 20 + 780 * unit(rng), a0 = 2 * M_PI * unit(rng), sweep = (0.3 + 0.7 * unit(rng)) * M_PI / 2;
        const double k = 4.0 / 3.0 * std::tan(sweep / 4) * r * (0.9 + 0.2 * unit(rng));
        const double a1 = a0 + sweep;
        c = {PointF{float(r * std::cos(a0)), float(r * std::sin(a0))},
             PointF{float(r * std::cos(a0) - k * std::sin(a0)), float(r * std::sin(a0) + k * std::cos(a0))},
             PointF{float(r * std::cos(a1) + k * std::sin(a1)), float(r * std::sin(a1) - k * std::cos(a1))},
             PointF{float(r * std::cos(a1)), float(r * std::sin(a1))}};
    }
    std::vector<PointF> work;
    work.reserve(64);
    size_t i = 0;
    for (auto _ : state) {
        const auto& c = cubics[i++ % cubics.size()];
        work.assign(c.begin(), c.end());
        QorSoftware::Lettering::ConvertCubicBezierToQuadraticBezierAdaptive(work, 0, 1);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CubicToQuadratic);

// An "O" and a "B"-like pair of bowls with a stem: curves, holes and straight runs.
std::vector<uint8_t> GlyphMap(int side)
{
    std::vector<uint8_t> map(size_t(side) * side);
    const double s = side / 600.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double r = std::hypot(x - 170 * s, y - 300 * s);
            const bool ring = r >= 80 * s && r <= 150 * s;
            const bool stem = x >= 360 * s && x <= 420 * s && y >= 60 * s && y <= 540 * s;
            const double b1 = std::hypot((x - 420 * s) / 1.2, y - 180 * s);
            const double b2 = std::hypot((x - 420 * s) / 1.3, y - 420 * s);
            const bool bowls = x > 420 * s && ((b1 >= 60 * s && b1 <= 115 * s) || (b2 >= 60 * s && b2 <= 118 * s));
            map[size_t(y) * side + x] = ring || stem || bowls ? 1 : 0;
        }
    return map;
}

void BM_DecomposeGlyphMap(benchmark::State& state)
{
    const int side = int(state.range(0));
    const std::vector<uint8_t> map = GlyphMap(side);
    for (auto _ : state) {
        CBitmapFontCharDecomposer d;
        d.Copy(map.data(), uint32_t(side), uint32_t(side));
        d.ThickenPixelThinLines(1);
        d.ThickenPixelThinLines(0);
        d.Process();
        benchmark::DoNotOptimize(d.m_Outlines.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * side * side);
    state.SetLabel("pixels");
}
BENCHMARK(BM_DecomposeGlyphMap)->Arg(600)->Unit(benchmark::kMillisecond);

// A circle of 16 quadratic arcs about (c, c); reversed for a hole.
std::vector<CContourSection> Circle(double c, double r, bool reverse)
{
    std::vector<CContourSection> out;
    const int n = 16;
    const double step = 2 * M_PI / n * (reverse ? -1 : 1);
    for (int i = 0; i < n; ++i) {
        const double a0 = i * step, a1 = a0 + step, rc = r / std::cos(step / 2);
        const double xs[] = {c + r * std::cos(a0), c + rc * std::cos(a0 + step / 2), c + r * std::cos(a1)};
        const double ys[] = {c + r * std::sin(a0), c + rc * std::sin(a0 + step / 2), c + r * std::sin(a1)};
        out.emplace_back(xs, ys, CContourSection::kCurve, false, -1);
    }
    return out;
}

// A ring region 300 units across: a hole and a closed skeleton.
void BM_SkeletonizeRegion(benchmark::State& state)
{
    const std::vector<CContourSection> outer = Circle(150, 148, false), inner = Circle(150, 100, true);
    CContour contours[2];
    contours[0].SetSections(outer.data(), int(outer.size()));
    contours[1].SetSections(inner.data(), int(inner.size()));
    for (auto _ : state) {
        CSkeletonizePolygon s;
        s.contours = contours;
        s.holeCount = 1;
        int maximum = 0;
        s.Skeletonize(1.0, &maximum);
        benchmark::DoNotOptimize(s.skeletonPoints.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * 300 * 300);
    state.SetLabel("pixels");
}
BENCHMARK(BM_SkeletonizeRegion)->Unit(benchmark::kMillisecond);

// A column side of 120 cross points over a 40-section contour, wrapping past its end,
// and parameters spread over it.
void BM_CrossPointFindPosition(benchmark::State& state)
{
    CCrossPointArray side;
    const int n = 40;
    for (int i = 0; i < 120; ++i)
        side.positions.Add(CPositionDef(0, std::fmod(30.0 + i * 0.25, n)));
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<double> probes(4096);
    for (double& p : probes)
        p = std::fmod(30.0 + unit(rng) * 29.75, n);
    size_t i = 0;
    for (auto _ : state) {
        int index = 0;
        double fraction = 0;
        side.FindPosition(probes[i++ & 4095], n, index, fraction);
        benchmark::DoNotOptimize(index);
        benchmark::DoNotOptimize(fraction);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CrossPointFindPosition);

// A filled blob of skeleton points with its two nodes at opposite corners: the route
// search through it, bounded by its run limit and the path finder's budget.
void BM_SkeletonBlobRoute(benchmark::State& state)
{
    const int side = int(state.range(0));
    std::vector<PointI> pts;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            pts.push_back({x, y});
    CSkeletonHandler h;
    h.SetupPoints(pts.data(), int(pts.size()), side);
    const DeterminedNodes nodes[2] = {{0, 3, true}, {side * side - 1, 3, true}};
    for (auto _ : state) {
        COptimizedArray<int> route;
        benchmark::DoNotOptimize(h.FindSpecialCasePath(route, side + 1, nodes, 2));
        benchmark::DoNotOptimize(route.GetCount());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("blobs");
}
BENCHMARK(BM_SkeletonBlobRoute)->Arg(4)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);

// Staircase skeletons of 3,000 points (diagonal runs drawn as 4-connected steps), the
// corner points of which are thinned away.
void BM_SkeletonReThin(benchmark::State& state)
{
    std::vector<PointI> pts;
    PointI p{0, 0};
    std::mt19937 rng(2);
    while (pts.size() < 3000) {
        pts.push_back(p);
        (rng() % 3 ? p.x : p.y) += 1;
    }
    std::sort(pts.begin(), pts.end(), [](const PointI& a, const PointI& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    for (auto _ : state) {
        CSkeletonHandler h;
        h.SetupPoints(pts.data(), int(pts.size()), int(pts.size()));
        h.ReThinPoints();
        benchmark::DoNotOptimize(h.pointCount);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(pts.size()));
}
BENCHMARK(BM_SkeletonReThin)->Unit(benchmark::kMillisecond);

// An "O" 600 units across with its counter: stroke and gap widths from scan lines.
void BM_MediansFromBitmap(benchmark::State& state)
{
    const std::vector<CContourSection> outer = Circle(300, 298, false), inner = Circle(300, 200, true);
    CContourPairing pairing;
    pairing.AllocateChildren(1);
    pairing.GetParent().SetSections(outer.data(), int(outer.size()));
    pairing.GetChild(0).SetSections(inner.data(), int(inner.size()));
    for (auto _ : state) {
        pairing.widthPercentiles[0] = -1;
        pairing.CalculateMediansFromBitmap();
        benchmark::DoNotOptimize(pairing.widthPercentiles[3]);
    }
    state.SetItemsProcessed(state.iterations() * 600 * 600);
    state.SetLabel("pixels");
}
BENCHMARK(BM_MediansFromBitmap)->Unit(benchmark::kMillisecond);

} // namespace
