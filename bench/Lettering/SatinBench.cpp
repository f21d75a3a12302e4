// Filling one satin piece: a straight bar 400 x 20 units with its long sides split in the
// middle and 40 cuts across it, entered at its start edge and left at its finish edge
// (two column pieces and the straight run), and a travel run along its whole length.
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace BaseMathFns;

constexpr double kLength = 400;
constexpr double kHeight = 20;
constexpr int kCuts = 40;

CContourPairing Bar()
{
    const double h = kLength / 2;
    const std::vector<CBaseMathPoint> pts{{0, 0}, {h, 0}, {kLength, 0}, {kLength, kHeight}, {h, kHeight}, {0, kHeight}};
    std::vector<CContourSection> s;
    for (size_t i = 0; i < pts.size(); ++i) {
        const CBaseMathPoint& a = pts[i];
        const CBaseMathPoint& b = pts[(i + 1) % pts.size()];
        const double xs[] = {a.x, b.x}, ys[] = {a.y, b.y};
        s.emplace_back(xs, ys, CContourSection::kLine, false, -1);
    }
    CContourPairing p;
    p.AllocateChildren(0);
    p.GetParent().SetSections(s.data(), int(s.size()));
    const double ends[] = {0, 5, 2, 3};
    for (int i = 0; i < 4; ++i)
        p.stitchingEnds[i] = CPositionDef(0, ends[i]);
    std::vector<double> lengths;
    for (const CContourSection& section : s)
        lengths.push_back(section.GetSectionLength(0, 1));
    for (CCrossPointArray* side : {&p.crossPointsA, &p.crossPointsB}) {
        side->SetupSectionLengths(int(lengths.size()), lengths.data());
        side->positions.lastIndex = -1;
    }
    // Side one runs along the top from 0 to 2, side two back along the bottom from 5 to 3.
    for (int i = 0; i < kCuts; ++i) {
        const double f = 2.0 * i / (kCuts - 1);
        p.crossPointsA.positions.Add(CPositionDef(0, f));
        p.crossPointsB.positions.Add(CPositionDef(0, 5 - f));
    }
    p.crossPointsA.startT = 0;
    p.crossPointsA.endT = 2;
    p.crossPointsB.startT = 5;
    p.crossPointsB.endT = 3;
    p.crossPointsA.ascending = true;
    p.crossPointsB.ascending = false;
    return p;
}

void BM_FillWithStitchShapesBar40(benchmark::State& state)
{
    const CContourPairing bar = Bar();
    for (auto _ : state) {
        CSimpleObjArray out;
        CBaseMathPoint at{0, kHeight / 2};
        bar.FillWithStitchShapes(at, &out, CPositionDef(0, 2.5), false, true);
        benchmark::DoNotOptimize(out.GetCount());
    }
}
BENCHMARK(BM_FillWithStitchShapesBar40)->Unit(benchmark::kMicrosecond);

void BM_TravelRunAlongBar40(benchmark::State& state)
{
    const CContourPairing bar = Bar();
    for (auto _ : state) {
        CSimpleObjArray out;
        bar.DoRunFromPointToPoint(&out, {0, kHeight / 2}, {kLength, kHeight / 2}, false);
        benchmark::DoNotOptimize(out.GetCount());
    }
}
BENCHMARK(BM_TravelRunAlongBar40)->Unit(benchmark::kMicrosecond);

} // namespace
