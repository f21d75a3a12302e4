// Spirograph generation: one layer of 50 petals and 12 lines (the assistant's heaviest
// layer, aimed at well under 50 ms), on the polyline and the pixel-line route, and the
// closed curves alone. Figures in stitches or points per second.
#include "StitchCreation/SpiroGraph/Hypotrochoid.h"
#include "StitchCreation/SpiroGraph/RunningStitchFromPixelLine.h"
#include "StitchCreation/SpiroGraph/SpirographDesign.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace QorSoftware;
using namespace QorSoftware::StitchCreation;

namespace {

// A needle point every stitch length of pixels and at the end; enough to time the
// spirograph's own work around it.
class EveryNthPixel : public IRunningStitchFromPixelLine {
public:
    // Appends to points without clearing them. With count 10, length 3 and withFirst set, pixels
    // 0, 3, 6 and 9 are added: the loop stops before the last pixel, which is then added once. A
    // line of fewer than two pixels adds nothing.
    void RunningStitchFromPixelLine(const CommonTypes::PointI* px, int count, int length,
                                    std::vector<CommonTypes::PointI>& points, bool withFirst) const override
    {
        if (count < 2)
            return;
        if (withFirst)
            points.push_back(px[0]);
        // A step of zero would never end the loop and a negative one would index before the array,
        // so such lengths fall back to every pixel.
        const int step = length > 0 ? length : 1;
        for (int i = step; i < count - 1; i += step)
            points.push_back(px[i]);
        points.push_back(px[count - 1]);
    }
};

SpriographParam FiftyPetals()
{
    SpriographParam p;
    p.ColourIndex = 1;
    p.ColourCount = 1;
    p.DesignDiameter = 100;
    p.PercentOfDiameter = 100;
    p.Curvature = 80;
    p.Diameter = 100;
    p.NumberOfPetals = 50;
    p.PetalType = 9; // variation 21
    p.CurvatureFactor = 0.8f;
    return p;
}

// Shared body of the two design benchmarks, which differ only in the stitch options they pass. The
// pixel-line generator is set before the loop and reset to null after it, so this one does not
// stay installed for later benchmarks.
void Layer(benchmark::State& state, SpriographStitchOptions options)
{
    SetRunningStitchFromPixelLine(std::make_shared<EveryNthPixel>());
    const SpriographParam p = FiftyPetals();
    const SpriographMultiple lines{12, -5, 3};
    const Qh4::CEmbThread thread = Qh4::MakeCrimson();
    size_t stitches = 0;
    for (auto _ : state) {
        auto design = GenerateSpirographDesign(p, lines, thread, options, {});
        // Sums over all passes, with a null design counting as zero. The total therefore goes to
        // SetItemsProcessed as it is, while the counter divides it by the iterations to show
        // stitches per design.
        stitches += design ? design->GetStitchCount() : 0;
        benchmark::DoNotOptimize(design);
    }
    state.SetItemsProcessed(int64_t(stitches));
    state.counters["stitches"] = benchmark::Counter(double(stitches) / double(state.iterations()));
    SetRunningStitchFromPixelLine(nullptr);
}

void BM_GenerateSpirographDesignPolyline(benchmark::State& state)
{
    Layer(state, {StitchTypes::Running, 15, 40, 20});
}

void BM_GenerateSpirographDesignPixelLine(benchmark::State& state)
{
    Layer(state, {StitchTypes::Triple, 20, 20, 20});
}

void BM_ClosedHypotrochoid(benchmark::State& state)
{
    const bool pixels = state.range(0) == 0;
    // The curve parameters are worked out before the loop, so only the tracing of the closed curve
    // is timed. Argument 0 traces pixels and 1 a polyline.
    const auto curve = Spirograph::CalculateSpirographParametres(FiftyPetals());
    size_t points = 0;
    for (auto _ : state) {
        const auto line = pixels ? GenerateClosedHypotrochoidPixelLine(*curve, 3.0f)
                                 : GenerateClosedHypotrochoidPolyline(*curve, 3.0f, 15, 40);
        points += line.size();
        benchmark::DoNotOptimize(line.data());
    }
    state.SetItemsProcessed(int64_t(points));
    state.SetLabel(pixels ? "pixel line" : "polyline");
}

} // namespace

BENCHMARK(BM_GenerateSpirographDesignPolyline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateSpirographDesignPixelLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosedHypotrochoid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
