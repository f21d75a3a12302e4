// The knockdown shape around a selected design of 50,000 stitches: outline, shrink and
// bisection search, on a design built here.
#include "BenchDesigns.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/Knockdown/KnockdownShapes.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

// Times GetKnockdownShapes on a list with a single selected embroidery. The design, the settings
// and the hoop are built once before the loop, so the measured time is the search for the shape
// alone.
void KnockdownShapeAroundDesign(benchmark::State& state)
{
    constexpr size_t kStitches = 50000;
    CDesignElementList list;
    auto e = std::make_shared<CEmbroidery>();
    e->SetSourceDesign(QorBench::ZigZag(kStitches));
    e->SetSelected(true);
    list.Add(e);
    Knockdown::KnockdownProperties settings;
    settings.margin = 5;
    settings.shapeContours = std::make_unique<std::vector<Knockdown::ShapeContour>>();
    // The contour is a closed diamond: its first point is repeated as the last, so five points
    // make four sides, and the second list carries one value for each point.
    settings.shapeContours->push_back(Knockdown::ShapeContour{
        {{0, -1000}, {1000, 0}, {0, 1000}, {-1000, 0}, {0, -1000}}, {0, 0, 0, 0, 0}});
    const auto hoop = Hoops::HoopRef::MakeEnterSizeHoop(2000, 2000, "", nullptr);
    Knockdown::ECreateKnockdownStatus status = Knockdown::Success;
    for (auto _ : state) {
        auto shapes = Knockdown::GetKnockdownShapes(settings, list, hoop, &status);
        benchmark::DoNotOptimize(shapes.data());
    }
    // The status is that of the last call. Checking it after the loop turns a failed search into
    // an error instead of a misleadingly short time.
    if (status != Knockdown::Success)
        state.SkipWithError("no knockdown shape");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kStitches));
}
BENCHMARK(KnockdownShapeAroundDesign)->Unit(benchmark::kMillisecond);

} // namespace
