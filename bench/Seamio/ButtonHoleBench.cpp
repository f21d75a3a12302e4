// The slit-size lookup of a buttonhole from 1 to 34 mm, built for one density
// (target < 200 us), for the four-part kind and for the six-part kind that steps
// by its non-scalable column.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"

namespace {
constexpr unsigned int kLengthMin = 400;
constexpr unsigned int kLengthMax = 35000; // last target 34 mm

SD_PART_STITCH_DATA Stitches(const std::vector<unsigned char>& bytes)
{
    // The bytes are copied into an array of their own because the vector passed in is a temporary.
    // The struct carries the bare pointer on to the pattern, and this helper does not free it.
    SD_PART_STITCH_DATA d;
    d.stitchData.containerType = SD_STITCH_DATA_SDC001;
    d.stitchData.resolutionX = d.stitchData.resolutionY = 100;
    d.stitchData.size = static_cast<unsigned int>(bytes.size());
    d.stitchData.data = new unsigned char[bytes.size()];
    std::memcpy(d.stitchData.data, bytes.data(), bytes.size());
    return d;
}

SD_PART_DATA Part(unsigned int data, unsigned int notRepeatable, unsigned int scaleYDisabled)
{
    SD_PART_DATA p;
    p.stitchDataNumber = data;
    p.numberOfRepetitions = 3;
    p.notRepeatable = notRepeatable;
    p.scaleYDisabled = scaleYDisabled;
    return p;
}

// Forward column, lower bar, backward column, upper bar.
void Fill(SDS_ButtonHolePattern& p, bool nonScalable)
{
    p.AddPartStitchdata(Stitches({0x0A, 0x05, 0xF6, 0x05}));
    p.AddPartStitchdata(Stitches({0x00, 0x05, 0x00, 0xFB}));
    p.AddPartStitchdata(Stitches({0x0A, 0xFB, 0xF6, 0xFB}));
    p.AddPartStitchdata(Stitches({0x00, 0xFB, 0x00, 0x05}));
    // The first argument counts from 1 in the order the stitch data was added above, so the two
    // groups of four calls must stay in step.
    p.AddPartdata(Part(1, 0, 0));
    p.AddPartdata(Part(2, 1, 1));
    // The only part that differs between the two kinds: the backward column has its Y scaling
    // disabled when nonScalable is set. The bars have it disabled in both cases.
    p.AddPartdata(Part(3, 0, nonScalable ? 1 : 0));
    p.AddPartdata(Part(4, 1, 1));
    SD_SCALE_SETTINGS c = p.GetScaleSettings();
    c.lengthMin = kLengthMin;
    c.lengthMax = kLengthMax;
    p.SetScaleSettings(c);
    // The result is not used. The call comes ahead of the timed loop, so whatever it works out is
    // not charged to the lookup.
    p.GetSlitSize();
}

template <class Kind>
void SlitSizeLookup(benchmark::State& state)
{
    SDC_StitchDataContainerFactory factory;
    Kind pattern(SD_TYPE_BUTTONHOLE4);
    // The pattern itself says which form it needs, so one body serves both kinds.
    Fill(pattern, pattern.needsColumnFeed());
    auto density = static_cast<unsigned int>(state.range(0));
    for (auto _ : state) {
        bool found = pattern.constructSlitSizeLookup(density);
        benchmark::DoNotOptimize(found);
    }
    // Read back after the loop for the density just built, to show how large a table the time paid
    // for.
    state.counters["entries"] = static_cast<double>(pattern.lookup(density).size());
}

// Steps through the densities by 19, starting at 0: 0, 19, 38 and so on while the value is at most
// SDS_DENSITY_STEPS - 1.
BENCHMARK_TEMPLATE(SlitSizeLookup, SDS_ButtonHolePattern4Part)->DenseRange(0, SDS_DENSITY_STEPS - 1, 19)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(SlitSizeLookup, SDS_ButtonHolePattern6Part)->DenseRange(0, SDS_DENSITY_STEPS - 1, 19)->Unit(benchmark::kMicrosecond);
} // namespace
