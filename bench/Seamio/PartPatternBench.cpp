// The property update of a part pattern of 50 parts, each repeated 100 times
// (target < 1 ms), reported as parts per second.
#include <benchmark/benchmark.h>

#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"
#include "Seamio/PatternModel/SDS_PartPattern.h"

namespace {
// Fills in what the base class leaves to its subclasses with null answers, which is enough because
// this benchmark only adds parts and reads properties. It cannot be used for sewing:
// createSewingIterator gives nothing back.
class BenchPartPattern : public SDS_PartPattern {
public:
    BenchPartPattern()
    {
        // Work set 0 is both registered and made current in the constructor, so it is in place
        // before the first stitch data or part is added.
        auto* base = new SDS_PartPatternWorkSet(0u, nullptr);
        addItsSDS_PatternWorkSet(0, base);
        setItsCurrentWorkSet(base);
    }
    ifcSDPatternCreate* GetPatternCreateIfc() override { return nullptr; }
    ifcSD4DirPattern* Get4DirPatternIfc() override { return nullptr; }
    ifcSDButtonHolePattern* GetButtonHolePatternIfc() override { return nullptr; }
    ifcSDSewButtonPattern* GetSewButtonPatternIfc() override { return nullptr; }
    void update()
    {
        // The flag is raised before every call, so each timed pass starts from outdated properties
        // even though nothing in the pattern has changed.
        m_rawPropertiesOutdated = 1;
        updateProperties();
    }

protected:
    SDS_IfcSewingIterator* createSewingIterator(unsigned int) override { return nullptr; }
};

constexpr int kParts = 50;
constexpr unsigned int kRepetitions = 100;
constexpr int kStitchesPerPart = 40;

void PartPatternUpdate(benchmark::State& state)
{
    SDC_StitchDataContainerFactory factory;
    BenchPartPattern pattern;
    for (int i = 0; i < kParts; ++i) {
        // A zigzag per part.
        SD_PART_STITCH_DATA d;
        d.stitchData.containerType = SD_STITCH_DATA_SDC001;
        d.stitchData.resolutionX = d.stitchData.resolutionY = 100;
        d.stitchData.size = 2 * kStitchesPerPart;
        d.stitchData.data = new unsigned char[d.stitchData.size];
        for (int s = 0; s < kStitchesPerPart; ++s) {
            // The half width runs from 10 to 14 with the part number. Negative steps are stored as
            // a byte modulo 256, so -10 becomes 246.
            int x = 10 + i % 5;
            d.stitchData.data[2 * s] = static_cast<unsigned char>(s % 2 ? -x : x);
            d.stitchData.data[2 * s + 1] = 2;
        }
        pattern.AddPartStitchdata(d);
        SD_PART_DATA part;
        // Stitch data numbers count from 1 here: part i refers to the record added just above it,
        // so part 0 uses number 1.
        part.stitchDataNumber = static_cast<unsigned int>(i + 1);
        part.numberOfRepetitions = kRepetitions;
        // Set for parts 0, 7, 14 up to 49, so 8 of the 50 take the other scaling case.
        part.scaleYDisabled = i % 7 == 0;
        pattern.AddPartdata(part);
    }
    SD_SETTING s = pattern.GetUserSettings();
    s.width = 5000;
    s.length = 200000;
    pattern.SetUserSettings(s);
    for (auto _ : state) {
        pattern.update();
        benchmark::DoNotOptimize(pattern.GetGeometricProperties().stitchCount);
    }
    // Items are parts, not stitches: 50 per pass, although the parts with their repetitions stand
    // for 50 x 100 x 40 = 200,000 stitches.
    state.SetItemsProcessed(state.iterations() * kParts);
}
BENCHMARK(PartPatternUpdate)->Unit(benchmark::kMicrosecond);
} // namespace
