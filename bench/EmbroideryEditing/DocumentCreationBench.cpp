// A satin border round 50 selected designs of 2,000 stitches each, grouped with them and
// recorded as an undo step, on designs built here.
#include "BenchDesigns.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "EmbroideryEditing/CreationProperties.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/EmbroideryDocument.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

// Only CreateBorder is timed: each iteration builds a fresh document and destroys it while the
// timer is paused, so no border from an earlier pass is present.
void CreateBorderAroundFiftyDesigns(benchmark::State& state)
{
    constexpr int kDesigns = 50;
    constexpr size_t kStitches = 2000;
    const std::shared_ptr<Qh4::CEmbSubDesign> design = QorBench::ZigZag(kStitches);
    ShapeListObjects::SSatinLine satin;
    BorderProperties properties;
    // The properties hold the address of this local, so satin has to outlive the loop.
    properties.stitchObject = &satin;
    bool made = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CEmbroideryDocument> doc = MakeWindowlessDocument();
        for (int i = 0; i < kDesigns; ++i) {
            auto e = std::make_shared<CEmbroidery>();
            e->SetSourceDesign(std::shared_ptr<Qh4::IEmbSubDesign>(design->Clone()));
            // Ten columns and five rows, 300 apart: i = 23 lands at (900, 600).
            e->SetPosition(float(i % 10) * 300, float(i / 10) * 300);
            e->SetSelected(true);
            doc->GetDesignList()->Add(e);
        }
        doc->AddUndo(L"Designs", false);
        state.ResumeTiming();
        // The call stands left of && so that it still runs after an earlier failure; the other way
        // round, one false would skip the measured work from then on.
        made = doc->CreateBorder(properties) && made;
        state.PauseTiming();
        // Reset here, since leaving it to the end of the scope would time the destruction.
        doc.reset();
        state.ResumeTiming();
    }
    if (!made)
        state.SkipWithError("no border");
    state.SetItemsProcessed(int64_t(state.iterations()) * kDesigns);
}
BENCHMARK(CreateBorderAroundFiftyDesigns)->Unit(benchmark::kMillisecond);

} // namespace
