// Object summaries: one object of each of the 23 summarised types, each described in
// plain text and in RTF with its parts (target under 10 µs per object after warm-up).
// Reported as summaries/s.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/LineObjects.h"
#include "ObjectSummary/ObjectSummary.h"
#include "ObjectSummary/SummaryTextOSX.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace ShapeListObjects;
using namespace QorSoftware::CanFileManager::SummaryText;

namespace {

// Times the making of object summaries over a mixed set with one object of each type.
// OneOfEachType builds the set and gives some objects extra settings, such as a second motif;
// Summaries then describes every object once untimed and repeatedly in the timed loop. The plain
// and the RTF benchmark share all of this and differ only in one flag. The objects and the text
// provider are made once per call and reused, so their construction stays out of the figures.
std::vector<std::unique_ptr<MyObject>> OneOfEachType()
{
    std::vector<std::unique_ptr<MyObject>> objects;
    auto fill = std::make_unique<SFillStitch>();
    fill->densityData.mode = Properties::FillDensityData2::MultiDensity; // a marker item each
    objects.push_back(std::move(fill));
    objects.push_back(std::make_unique<SSatinLine>());
    objects.push_back(std::make_unique<SContinuousSatinLike>(std::make_unique<SContinuousSatin>()));
    // The area takes over both the fill and the satin line, so one entry in the list holds three
    // objects.
    objects.push_back(std::make_unique<SArea>(std::make_unique<SFillStitch>(), true, std::make_unique<SSatinLine>(), true));
    objects.push_back(std::make_unique<SNormalStitch>());
    auto run = std::make_unique<SRunningStitch>();
    // Settings are made before the move, since the local pointer is null once the list owns the
    // object.
    run->isCutworkNeedle = true;
    objects.push_back(std::move(run));
    objects.push_back(std::make_unique<SDoubleStitch>());
    objects.push_back(std::make_unique<SDoubleStitchZZR>());
    objects.push_back(std::make_unique<STripleStitch>());
    objects.push_back(std::make_unique<SMotifLine>());
    objects.push_back(std::make_unique<SSatinArea>());
    objects.push_back(std::make_unique<SContinuousSatin>());
    objects.push_back(std::make_unique<SFeatheredSatin>());
    objects.push_back(std::make_unique<SRichelieuBars>());
    objects.push_back(std::make_unique<STaperedMotifs>());
    auto motifFill = std::make_unique<SMotifFill>();
    motifFill->usingMotif2 = true;
    objects.push_back(std::move(motifFill));
    auto shape = std::make_unique<SSpecialityFill>();
    shape->useMotif = true;
    objects.push_back(std::move(shape));
    objects.push_back(std::make_unique<SCrosshatchFill>());
    auto curved = std::make_unique<SCurvedCrosshatchFill>();
    curved->SetStitchType(ECurvedCrosshatchFillType::Motif);
    objects.push_back(std::move(curved));
    objects.push_back(std::make_unique<STieStitch>(9u));
    objects.push_back(std::make_unique<SAlignment>(5u));
    auto waves = std::make_unique<SVadadAderFill>();
    // The bit is added with an or, so flags set by the constructor are kept.
    waves->flags |= SVadadAderFill::UseMotif;
    objects.push_back(std::move(waves));
    objects.push_back(std::make_unique<SEchoFill>());
    return objects;
}

// One iteration describes the whole list, so the time reported per iteration covers 23 objects:
// the target of 10 µs each corresponds to 230 µs here.
void Summaries(benchmark::State& state, bool plainText)
{
    const auto objects = OneOfEachType();
    SummaryTextOSX text(true);
    for (const auto& o : objects) // warm-up: identifiers, tables, the motif cache
        benchmark::DoNotOptimize(GetObjectSummary(*o, text, true, plainText));
    for (auto _ : state)
        for (const auto& o : objects)
            benchmark::DoNotOptimize(GetObjectSummary(*o, text, true, plainText));
    // The rate counts single summaries: 1000 iterations over 23 objects are 23,000.
    state.counters["summaries/s"] =
        benchmark::Counter(double(state.iterations()) * double(objects.size()), benchmark::Counter::kIsRate);
}

void BM_ObjectSummaryPlain(benchmark::State& state) { Summaries(state, true); }
void BM_ObjectSummaryRtf(benchmark::State& state) { Summaries(state, false); }

} // namespace

// No unit is chosen, so times appear in the library's default of nanoseconds: 230 µs is shown as
// 230000 ns.
BENCHMARK(BM_ObjectSummaryPlain);
BENCHMARK(BM_ObjectSummaryRtf);
