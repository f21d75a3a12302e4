// One character set up for satin (a capital A captured at 2,200 points: hierarchy,
// skeleton and widths), and the contour hierarchy of a glyph of ten contours.
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace BaseMathFns;
using QorSoftware::CFontDataHolder;

constexpr int kCaptureSize = 2200;
constexpr int kArcs = 8;

void BM_SetupCharacterForSatin(benchmark::State& state)
{
    for (auto _ : state) {
        CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
        if (!holder.SetupCharacterForSatin(L"Arial", 400, false, 'A', kCaptureSize) || holder.m_NumPairings != 1 ||
            holder.GetContourPairing(0)->holeCount != 1) {
            state.SkipWithError("the capital A was not set up as one outline with its hole");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetupCharacterForSatin)->Unit(benchmark::kMillisecond);

// A circle of quadratic arcs.
CContour Circle(double cx, double cy, double r)
{
    std::vector<CContourSection> s;
    const double step = 2 * M_PI / kArcs;
    for (int i = 0; i < kArcs; ++i) {
        const double a0 = i * step, a1 = a0 + step, rc = r / std::cos(step / 2);
        const double xs[] = {cx + r * std::cos(a0), cx + rc * std::cos(a0 + step / 2), cx + r * std::cos(a1)};
        const double ys[] = {cy + r * std::sin(a0), cy + rc * std::sin(a0 + step / 2), cy + r * std::sin(a1)};
        s.emplace_back(xs, ys, CContourSection::kCurve, false, -1);
    }
    CContour c;
    c.SetSections(s.data(), int(s.size()));
    return c;
}

// Two targets of glyph size side by side, each a ring holding a ring holding a dot.
void BM_GetSectionPairings(benchmark::State& state)
{
    std::vector<CContour> contours;
    for (double cx : {110.0, 330.0})
        for (double r : {100.0, 80.0, 60.0, 40.0, 20.0})
            contours.push_back(Circle(cx, 110, r));
    std::vector<FontHelperStructures::SectionPairings> records(contours.size());
    for (auto _ : state) {
        for (auto& r : records)
            r.m_HoleIndexes.lastIndex = -1;
        if (CFontDataHolder::GetSectionPairings(contours.data(), int(contours.size()), records.data()) != 6) {
            state.SkipWithError("the targets did not give six outlines");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetSectionPairings)->Unit(benchmark::kMicrosecond);

} // namespace
