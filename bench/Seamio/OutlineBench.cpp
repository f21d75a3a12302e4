// Outline generation: 50 and 500 outline objects of 2,000 feedings in all with 16
// twixt lines (targets < 5 ms and < 100 ms), reported as stitches per second; and
// the validator's sweep of an outline pattern over 10 densities, 20 widths and 30
// lengths with their mirrors (target < 3 s).
#include <benchmark/benchmark.h>

#include "Seamio/Containers/SDS_MachineSettings.h"
#include "Seamio/OutlinePatterns/SDS_OutlinePattern.h"
#include "Seamio/OutlinePatterns/SDS_PatternValidate.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"

namespace {
// The total is fixed and the object count varies: 50 objects get 40 feedings each, 500 get 4. Both
// patterns are 1,000,000 long, so the two runs differ in the number of objects, not in the length
// sewn.
constexpr int kFeedings = 2000;
constexpr int kTwixtLines = 16;
constexpr int kFeed = 500;
constexpr int kWidth = 3000;

// Objects one after the other along the feed, the twixt lines spread over them.
void fill(SDC_OutlineDataContainer& c, int objects)
{
    // Whole division, so a count that does not divide 2,000 loses the remainder: 300 objects would
    // get 6 feedings each, 1,800 in all.
    int feedings = kFeedings / objects;
    int length = feedings * kFeed;
    for (int i = 0; i < objects; ++i) {
        SD_OUTLINE_OBJECT_DATA o;
        // Each object begins where the one before it ends, while its own outline points count from
        // 0 to length.
        o.position = {0, i * length};
        o.start = 1;
        o.end = feedings % 2 ? 2 : 1;
        // Both sides draw in by 200 at half length, so the width goes from 3000 to 2600 and back,
        // and the generator meets slanting edges instead of a plain rectangle.
        o.left = {{-kWidth / 2, 0}, {-kWidth / 2 + 200, length / 2}, {-kWidth / 2, length}};
        o.right = {{kWidth / 2, 0}, {kWidth / 2 - 200, length / 2}, {kWidth / 2, length}};
        // True when the whole quotient steps up between i and i + 1, which happens exactly 16
        // times for 16 objects or more. With 50 objects the first is i = 3: 48 / 50 is 0 and 64 /
        // 50 is 1. With fewer than 16, each object gets one line, since only one is added per
        // object.
        if (i * kTwixtLines / objects != (i + 1) * kTwixtLines / objects)
            o.twixtLines.push_back({{-kWidth, length / 3}, {kWidth, length / 3 + kFeed}});
        c.AddObject(o);
    }
}

void OutlineGenerate(benchmark::State& state)
{
    SDC_StitchDataContainerFactory factory;
    SDC_OutlineDataContainer container;
    fill(container, static_cast<int>(state.range(0)));
    SDS_OutlineStitchGenerator generator;
    generator.setItsSDC_OutlineDataContainer(&container);
    generator.setM_densityFeed(kFeed);
    generator.setM_scaleLength(1.0f);
    generator.setM_needleStartPos(0);
    int stitches = 0;
    for (auto _ : state) {
        SD_STITCH_DATA out;
        int needle = 0;
        if (!generator.Generate(out, needle)) state.SkipWithError("generation failed");
        // The output holds two bytes per stitch. The count is the same in each pass because the
        // input does not change, so the last one serves for the total.
        stitches = static_cast<int>(out.size / 2);
        // The buffer is the caller's to free, and each pass starts with a fresh record, so without
        // this every pass would leak one.
        delete[] out.data;
    }
    state.SetItemsProcessed(state.iterations() * stitches);
}
BENCHMARK(OutlineGenerate)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// Describes a single step range per direction, which is why the range limits repeat the minimum
// and maximum. Both ends count, hence the count less one: 30 lengths from 10000 by 500 end at
// 24500, and 20 widths from 1000 by 250 end at 5750.
SD_SCALE_SETTINGS steps(unsigned int lengthMin, unsigned int lengthStep, unsigned int widthMin, unsigned int widthStep)
{
    constexpr unsigned int kLengths = 30, kWidths = 20;
    SD_SCALE_SETTINGS s;
    s.lengthStepCount = 1;
    s.lengthRangeLimits[0] = s.lengthMin = lengthMin;
    s.lengthRangeLimits[1] = s.lengthMax = lengthMin + (kLengths - 1) * lengthStep;
    s.lengthSteps[0] = lengthStep;
    s.lengthDefault = lengthMin;
    s.widthStepCount = 1;
    s.widthRangeLimits[0] = s.widthMin = widthMin;
    s.widthRangeLimits[1] = s.widthMax = widthMin + (kWidths - 1) * widthStep;
    s.widthSteps[0] = widthStep;
    s.widthDefault = widthMin;
    return s;
}

void OutlineTryAllSettings(benchmark::State& state)
{
    SDC_StitchDataContainerFactory factory;
    SDS_MachineSettings machine;
    SDS_PatternValidate validator;
    SDS_OutlinePattern pattern;
    SD_OUTLINE_OBJECT_DATA o;
    o.start = 1;
    o.end = 2;
    o.left = {{-1500, 0}, {-1500, 20000}};
    o.right = {{1500, 0}, {1500, 20000}};
    pattern.AddObjectdata(o);
    SD_PATTERN_STATIC_PARAMETERS p = pattern.GetStaticParameters();
    // Both ends are included, so 0 to 9 makes 10 densities; with 20 widths and 30 lengths that is
    // 6,000 settings before mirroring. The parameters are read, changed and written back, so the
    // other fields keep the pattern's own values.
    p.densityMin = 0;
    p.densityMax = 9;
    pattern.SetStaticParameters(p);
    pattern.SetScaleSettings(steps(10000, 500, 1000, 250));
    for (auto _ : state) {
        if (validator.validate(&pattern) != 0) state.SkipWithError("a setting failed");
    }
}
BENCHMARK(OutlineTryAllSettings)->Unit(benchmark::kMillisecond);
} // namespace
