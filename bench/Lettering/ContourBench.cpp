// Contour queries of the glyph geometry on contours the size of large glyph outlines:
// self-crossing of 500 sections, distances along a contour, containment of 200-section
// contours.
#include "Lettering/GlyphonCreation/TTFProcessing/Contour.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace BaseMathFns;

// A wavy ring of n sections around (cx, cy), alternating quadratic arcs and lines.
CContour Ring(int n, double cx, double cy, double radius)
{
    std::vector<CContourSection> sections;
    auto at = [&](double a, double r) { return CBaseMathPoint{cx + r * std::cos(a), cy + r * std::sin(a)}; };
    // Section i runs from angle i * step to (i + 1) * step, so neighbours meet up to rounding and
    // the last one ends where the first began. An even n keeps arcs and lines alternating across
    // that seam too.
    const double step = 2 * M_PI / n;
    for (int i = 0; i < n; ++i) {
        const double a0 = i * step;
        const CBaseMathPoint p0 = at(a0, radius);
        const CBaseMathPoint p2 = at(a0 + step, radius);
        if (i % 2 == 0) {
            // Only even i get here, so i % 3 runs 0, 2, 1 and the factor 1.02, 1.04, 1.03. At
            // radius 300 the control points lie at 306, 312 and 309; the curve itself bulges about
            // half as far.
            const CBaseMathPoint c = at(a0 + step / 2, radius * (1.02 + 0.01 * (i % 3)));
            const double xs[] = {p0.x, c.x, p2.x};
            const double ys[] = {p0.y, c.y, p2.y};
            sections.emplace_back(xs, ys, CContourSection::kCurve, false, -1);
        } else {
            const double xs[] = {p0.x, p2.x};
            const double ys[] = {p0.y, p2.y};
            sections.emplace_back(xs, ys, CContourSection::kLine, false, -1);
        }
    }
    CContour contour;
    contour.SetSections(sections.data(), int(sections.size()));
    return contour;
}

void BM_DoesContourLoopOverItself500(benchmark::State& state)
{
    // The ring never crosses itself, so there is no crossing at which a search could stop early.
    const CContour contour = Ring(500, 0, 0, 300);
    for (auto _ : state)
        benchmark::DoNotOptimize(contour.DoesContourLoopOverItself(nullptr, nullptr, true, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DoesContourLoopOverItself500)->Unit(benchmark::kMillisecond);

void BM_GetContourDistance(benchmark::State& state)
{
    const CContour contour = Ring(12, 0, 0, 150);
    std::mt19937 rng(1);
    // The upper bound must match the 12 sections of the ring, so that the positions spread over
    // the whole contour.
    std::uniform_real_distribution<double> t(0, 12);
    std::vector<CPositionDef> positions;
    for (int i = 0; i < 1024; ++i)
        positions.emplace_back(0, t(rng));
    size_t i = 0;
    for (auto _ : state) {
        // The mask works because 1024 is a power of two: at i = 1023 the second index wraps to 0.
        // Neighbouring positions are random, so the pairs come in either order along the contour.
        benchmark::DoNotOptimize(contour.GetContourDistance(positions[i & 1023], positions[(i + 1) & 1023]));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetContourDistance);

void BM_IsContourInsideContour200(benchmark::State& state)
{
    CContour outer = Ring(200, 0, 0, 300);
    // The inner ring reaches at most 208 from its centre, which is about 11.2 off the outer one's,
    // so it stays within 220 and clear of the outer ring near 300.
    CContour inner = Ring(200, 10, -5, 200);
    for (auto _ : state)
        benchmark::DoNotOptimize(outer.IsContourInsideContour(inner));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsContourInsideContour200)->Unit(benchmark::kMicrosecond);

} // namespace
