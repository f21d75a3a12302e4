// Simplification of a capital-B region (a stem, two bowls, two holes): the whole
// breadth-first cutting, and the six-stage cut-line search alone. The pipeline captures
// glyphs at size 2200, an em of about 293 glyph units, so a capital stands about 205
// units high; the same B 2,200 units high shows how the work grows with the area.
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace BaseMathFns;

constexpr int kArcPoints = 16;
// The B's drawing: 2,200 high with strokes 300 wide, scaled to the height asked for.
constexpr double kDrawnHeight = 2200;
constexpr double kStrokeWidth = 300;
// Capture size times glyph units per point (2/15) times a capital's share of the em.
constexpr double kCapitalHeight = 2200 * 2.0 / 15 * 0.7;

// Points of a half disc on the right of a straight left side, y down, from its top.
void AddBowl(std::vector<CBaseMathPoint>& pts, double left, double top, double bottom, double straight)
{
    const double r = (bottom - top) / 2, cx = left + straight, cy = top + r;
    pts.push_back({left, top});
    for (int i = 0; i <= kArcPoints; ++i) {
        const double a = -M_PI / 2 + M_PI * i / kArcPoints;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    pts.push_back({left, bottom});
}

CContour Polygon(const std::vector<CBaseMathPoint>& pts, double k)
{
    std::vector<CContourSection> s;
    for (size_t i = 0; i < pts.size(); ++i) {
        const CBaseMathPoint& a = pts[i];
        const CBaseMathPoint& b = pts[(i + 1) % pts.size()];
        const double xs[] = {a.x * k, b.x * k}, ys[] = {a.y * k, b.y * k};
        s.emplace_back(xs, ys, CContourSection::kLine, false, -1);
    }
    CContour c;
    c.SetSections(s.data(), int(s.size()));
    return c;
}

CContourPairing CapitalB(double height)
{
    const double k = height / kDrawnHeight;
    std::vector<CBaseMathPoint> outline;
    AddBowl(outline, 0, 0, 1050, 1100);
    outline.pop_back();
    std::vector<CBaseMathPoint> lower;
    AddBowl(lower, 0, 1050, 2200, 1150);
    outline.insert(outline.end(), lower.begin() + 1, lower.end());
    std::vector<CBaseMathPoint> upperHole, lowerHole;
    AddBowl(upperHole, kStrokeWidth, kStrokeWidth, 1050 - kStrokeWidth / 2, 800);
    AddBowl(lowerHole, kStrokeWidth, 1050 + kStrokeWidth / 2, 2200 - kStrokeWidth, 850);
    CContourPairing b;
    b.AllocateChildren(2);
    b.GetParent() = Polygon(outline, k);
    b.GetChild(0) = Polygon({upperHole.rbegin(), upperHole.rend()}, k);
    b.GetChild(1) = Polygon({lowerHole.rbegin(), lowerHole.rend()}, k);
    b.wideWidth = kStrokeWidth * k;
    return b;
}

void BM_SimplifyCapitalB(benchmark::State& state)
{
    const CContourPairing b = CapitalB(double(state.range(0)));
    int pieces = 0;
    for (auto _ : state) {
        CContourPairing work = b;
        std::unique_ptr<CContourPairing[]> out;
        pieces = work.SimplifyNR2(out, 9);
        benchmark::DoNotOptimize(out.get());
    }
    state.counters["pieces"] = pieces;
}
BENCHMARK(BM_SimplifyCapitalB)->Arg(int(kCapitalHeight))->Arg(int(kDrawnHeight))->Unit(benchmark::kMillisecond);

void BM_CutLineSearch(benchmark::State& state)
{
    const CContourPairing b = CapitalB(double(state.range(0)));
    int cuts = 0;
    for (auto _ : state) {
        CContourPairing work = b;
        work.rootPairing = &work;
        work.SetupTempPolygons();
        std::unique_ptr<CSimplificationPair[]> out;
        cuts = work.GetSimplifyingPairs(out);
        work.FreeTempPolygons();
        benchmark::DoNotOptimize(out.get());
    }
    state.counters["cuts"] = cuts;
}
BENCHMARK(BM_CutLineSearch)->Arg(int(kCapitalHeight))->Arg(int(kDrawnHeight))->Unit(benchmark::kMillisecond);

} // namespace
