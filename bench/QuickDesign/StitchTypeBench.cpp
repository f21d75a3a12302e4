// Automatic digitizing after the colour areas. The stitch-type decision in areas per
// second: every area of a clip-art picture of 8 thread colours (blocks, discs, bands
// and strokes), and 500 one-pixel lines on a large picture; creatorBytes is what the
// creators keep after the decision, which grows with the areas' own pixels, not with
// the picture. The sewing order of 5,000 areas; the whole MakeQuickDesign of clip art
// (8 colours) and of a photo (20 colours), in pixels per second.
#include "BenchPictures.h"
#include "QuickDesign/ImageToStitches/DesignCreation.h"
#include "QuickDesign/ImageToStitches/ImageToStitches.h"
#include "QuickDesign/ImageToStitches/OrderStitchObjects.h"
#include "QuickDesign/ImageToStitches/PictureToAreas.h"
#include "QuickDesign/ImageToStitches/StitchCreators.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace QorSoftware;
using Graphics::CColourMap32bit;
namespace SC = StitchCreatorClasses;

namespace {

// Entry 0 is the white background; the shapes use entries 1 to 7.
constexpr uint32_t kClipArtColours[8] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000,
                                         0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000000};
constexpr int kLineAreas = 500;
constexpr int kLinePicture = 1500;

std::unique_ptr<CColourMap32bit> ClipArt(int w, int h)
{
    std::vector<uint32_t> px(size_t(w) * h, 0xFF000000u | kClipArtColours[0]);
    // Centres may lie anywhere in the picture, so shapes run over its edges; the pixels outside
    // are dropped here.
    const auto put = [&](int x, int y, int colour) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[size_t(y) * w + x] = 0xFF000000u | kClipArtColours[colour];
    };
    std::mt19937 random(3);
    for (int shape = 0; shape < 60; ++shape) {
        // Seven colours against four kinds of shape share no factor, so 28 shapes in a row pair
        // every colour with every kind. Later shapes paint over earlier ones.
        const int colour = 1 + shape % 7;
        // The radius is 20 to 109, which keeps r - 12 positive for the band's hole.
        const int cx = int(random() % w), cy = int(random() % h), r = 20 + int(random() % 90);
        switch (shape % 4) {
        case 0: // block
            // The block is 2r high but only 1.5r wide: r = 20 gives 40 by 30 pixels.
            for (int y = cy - r; y < cy + r; ++y)
                for (int x = cx - r; x < cx + r / 2; ++x)
                    put(x, y, colour);
            break;
        case 1: // disc
            for (int y = cy - r; y <= cy + r; ++y)
                for (int x = cx - r; x <= cx + r; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                        put(x, y, colour);
            break;
        case 2: // band: a ring 12 pixels wide
            for (int y = cy - r; y <= cy + r; ++y)
                for (int x = cx - r; x <= cx + r; ++x) {
                    const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                    if (d <= r * r && d >= (r - 12) * (r - 12))
                        put(x, y, colour);
                }
            break;
        default: // stroke 2 pixels wide
            // The stroke drops one row every three columns: r = 20 gives 80 columns and a fall of
            // 26 rows. The second pixel below each first one makes it two high.
            for (int t = 0; t < 4 * r; ++t) {
                put(cx + t, cy + t / 3, colour);
                put(cx + t, cy + t / 3 + 1, colour);
            }
            break;
        }
    }
    auto m = std::make_unique<CColourMap32bit>();
    m->SetData(px.data(), uint32_t(w), uint32_t(h));
    return m;
}

void ClipArtPalette(QuickDesignCreation::ColourPairs& pairs, std::vector<ColourData>& threads)
{
    // The background white is in the palette as well. Pair colours carry full alpha and thread
    // colours none, and pair number i + 1 stands for threads[i].
    for (size_t i = 0; i < std::size(kClipArtColours); ++i) {
        pairs.emplace_back(0xFF000000u | kClipArtColours[i], uint32_t(i + 1));
        ColourData c;
        c.colours[0] = kClipArtColours[i];
        threads.push_back(c);
    }
}

// Counts capacity, not size, because reserved memory is held too. A cast to a creator type that
// doesn't match yields null, so areas with other creators add nothing, and a fill counts only when
// it has a border tracer.
size_t CreatorBytes(const ImageAreaList& areas)
{
    size_t bytes = 0;
    for (const auto& area : areas) {
        if (auto* run = dynamic_cast<SC::CBorderOrRunCreator*>(area->creator.get()))
            bytes += run->traceBitmap.capacity();
        if (auto* fill = dynamic_cast<SC::CFillCreator*>(area->creator.get()); fill && fill->borderTracer)
            bytes += fill->borderTracer->m_outPoints.capacity() * sizeof(PointI) +
                     fill->borderTracer->m_outTypes.capacity() * sizeof(int);
    }
    return bytes;
}

void Decide(benchmark::State& state, CImageToStitches& run)
{
    // Every round decides again on the same areas, so the creators measured below are those left
    // by the last round. The counting itself is outside the timed loop.
    for (auto _ : state)
        for (const auto& area : run.areas)
            run.DetermineStitchType(*area, run.parameters);
    size_t pixels = 0;
    for (const auto& area : run.areas)
        pixels += area->pixelCount;
    state.counters["areas"] = double(run.areas.size());
    state.counters["creatorBytes"] = double(CreatorBytes(run.areas));
    // The lower bound of 1 avoids a division by zero when the areas hold no pixels.
    state.counters["creatorBytesPerAreaPixel"] = double(CreatorBytes(run.areas)) / double(std::max<size_t>(pixels, 1));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(run.areas.size()));
}

void BM_DetermineStitchTypeClipArt(benchmark::State& state)
{
    const auto picture = ClipArt(1500, 1000);
    QuickDesignCreation::ColourPairs pairs;
    std::vector<ColourData> threads;
    ClipArtPalette(pairs, threads);
    CITCParameters p;
    p.designHeight = 1000u;
    ImageAreaList areas;
    if (!QuickDesignCreation::ConvertImageToAreas(*picture, {}, nullopt, pairs, threads, p, areas)) {
        state.SkipWithError("no areas");
        return;
    }
    CImageToStitches run;
    run.Initialize(p, areas, threads);
    // At 0.1 mm per pixel the 1500 by 1000 picture stands for 150 by 100 mm.
    run.parameters.mmPerPixel = 0.1;
    Decide(state, run);
}
BENCHMARK(BM_DetermineStitchTypeClipArt)->Unit(benchmark::kMillisecond);

void BM_DetermineStitchTypeLines(benchmark::State& state)
{
    CImageToStitches run;
    // Initialize isn't called in this benchmark, so the colour list and the scale are set by hand
    // before the areas are added.
    run.colours.resize(1);
    run.parameters.mmPerPixel = 0.1;
    std::mt19937 random(9);
    for (int i = 0; i < kLineAreas; ++i) {
        const int length = 20 + int(random() % 200), rise = int(random() % 100);
        auto area = std::make_shared<CImageArea>();
        // The bitmap covers just the line's own box, not the 1,500-pixel picture. The extra row
        // gives a flat line (rise 0) a height of 1.
        area->bitmap = std::make_unique<Graphics::BWMap>(length, rise + 1);
        for (int x = 0; x < length; ++x) {
            // One pixel is set per column, so pixelCount ends up equal to length. The row stays
            // within the bitmap because x * rise / length never exceeds rise.
            area->bitmap->SetPixel(x, x * rise / length);
            ++area->pixelCount;
        }
        // The ranges shrink by the line's own width and height, so the whole line lies inside the
        // picture. With length at most 219 and rise at most 99, both divisors stay well above
        // zero.
        area->offset = {int(random() % (kLinePicture - length)), int(random() % (kLinePicture - rise - 1))};
        run.areas.push_back(area);
    }
    Decide(state, run);
}
BENCHMARK(BM_DetermineStitchTypeLines)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

constexpr int kOrderAreas = 5000;

// A grid of small fills, lines and satins in 8 colours, every area touching its neighbours.
void BM_OrderStitchObjects(benchmark::State& state)
{
    const std::vector<ColourData> colours(8);
    // The root of 5,000 is about 70.7, so the grid has 71 columns: 70 full rows and a last one of
    // 30 areas.
    const int side = int(std::ceil(std::sqrt(double(kOrderAreas))));
    std::mt19937 random(4);
    for (auto _ : state) {
        // The areas are rebuilt with the clock stopped, so each ordering starts from a fresh list
        // in grid order and the setup isn't counted.
        state.PauseTiming();
        ImageAreaList areas;
        for (int i = 0; i < kOrderAreas; ++i) {
            auto area = std::make_shared<CImageArea>();
            area->bitmap = std::make_unique<Graphics::BWMap>(6, 6);
            area->bitmap->DrawFilledRectangle(0, 0, 5, 5);
            area->pixelCount = 36;
            // Offsets advance by the bitmap's own size of 6, so neighbours touch without
            // overlapping: area 72 is in column 1, row 1, at (6, 6).
            area->offset = {(i % side) * 6, (i / side) * 6};
            area->colourIndex = uint32_t(random() % colours.size());
            area->creator = std::make_unique<SC::CNullCreator>();
            // Every third area is set up for run stitches: 1,667 of the 5,000, against 3,333
            // fills.
            if (i % 3 == 0)
                ImageToStitches_DTS::SetForRunStitches(*area, CITCParameters(), false);
            else
                ImageToStitches_DTS::SetForFillStitches(*area, CITCParameters(), colours, nullptr);
            areas.push_back(area);
        }
        state.ResumeTiming();
        COrderStitchObjects order(areas, colours);
        order.OrderStitchObjects();
        benchmark::DoNotOptimize(areas.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kOrderAreas);
}
// A single fixed round: the figure is one measured ordering, not an average.
BENCHMARK(BM_OrderStitchObjects)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

namespace {

// Shared by the clip-art and photo benchmarks. Parameters, transform, shape list and design are
// created inside the loop, so no round sees the results of the one before; creating and freeing
// them is part of the time.
void QuickDesign(benchmark::State& state, const CColourMap32bit& picture, const QuickDesignCreation::ColourPairs& pairs,
                 const std::vector<ColourData>& threads)
{
    size_t objects = 0;
    for (auto _ : state) {
        CITCParameters p;
        // The same numbers as the pixel size of the pictures both callers pass; a picture of
        // another size would need these changed too.
        p.designWidth = 1500u;
        p.designHeight = 1000u;
        QuickDesignCreation::Transform t;
        ShapeListObjects::CShapeList list;
        Qh4::CEmbSubDesign design;
        const auto result = QuickDesignCreation::MakeQuickDesign(picture, {}, {}, pairs, threads, p, {}, nullptr, t,
                                                                 &list, nullptr, &design);
        if (!result.ok)
            state.SkipWithError("no design");
        objects = list.size();
    }
    state.counters["objects"] = double(objects);
    const SizeI size = picture.GetSize();
    // The 64-bit factor comes first, so the whole product is worked out in 64 bits.
    state.SetItemsProcessed(int64_t(state.iterations()) * size.width * size.height);
}

void BM_MakeQuickDesignClipArt(benchmark::State& state)
{
    const auto picture = ClipArt(1500, 1000);
    QuickDesignCreation::ColourPairs pairs;
    std::vector<ColourData> threads;
    ClipArtPalette(pairs, threads);
    QuickDesign(state, *picture, pairs, threads);
}
BENCHMARK(BM_MakeQuickDesignClipArt)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MakeQuickDesignPhoto(benchmark::State& state)
{
    const auto picture = DigitizingBench::Photo(1500, 1000);
    QuickDesignCreation::ColourPairs pairs;
    std::vector<ColourData> threads;
    // Twenty is the number of colours asked for; the palette holds as many as the quantizer's
    // range returns.
    DigitizingBench::PhotoPalette(*picture, 20, pairs, threads);
    QuickDesign(state, *picture, pairs, threads);
}
BENCHMARK(BM_MakeQuickDesignPhoto)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
