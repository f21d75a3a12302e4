// Video picture compositing and legacy appliqué detection.
// Targets: PaintSourceOver at 1920 x 1080 at 300 Mpx/s or more; a 3-layer 720p frame
// composited in 5 ms or less; detection over 200,000 stitches in under 100 ms.
#include "StitchAlgorithms/EmbroideryVideo/Rendering/WrappedQh4DrawingRenderer.h"
#include "StitchAlgorithms/FindLegacyQuickApplique.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

using namespace QorSoftware;
using namespace QorSoftware::StitchAlgorithms;
using CommonTypes::PointI;

namespace {

// A layer whose pixel (x, y) has the alpha that alphaAt answers, colours premultiplied.
template <class AlphaFn>
WrappedQh4DrawingRenderer Layer(uint32_t w, uint32_t h, AlphaFn alphaAt)
{
    WrappedQh4DrawingRenderer p;
    p.Setup(w, h);
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = p.renderer->Row(int32_t(y));
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t a = alphaAt(x, y);
            const uint8_t px[4] = {uint8_t(a / 2), uint8_t(a / 3), uint8_t(a / 4), a};
            std::memcpy(row + x * 4, px, 4);
        }
    }
    return p;
}

// Transparent, translucent and opaque pixels in bands of seven, the hard case.
WrappedQh4DrawingRenderer MixedLayer(uint32_t w, uint32_t h, uint32_t seed)
{
    return Layer(w, h, [seed](uint32_t x, uint32_t y) -> uint8_t {
        const uint32_t k = (x / 7 + y / 5 + seed) % 4;
        return k == 0 ? 0 : k == 1 ? 255 : k == 2 ? 128 : 40;
    });
}

void BM_PaintSourceOver1080p(benchmark::State& state)
{
    const auto src = MixedLayer(1920, 1080, 1);
    WrappedQh4DrawingRenderer dst;
    dst.Setup(1920, 1080);
    const bool withOpacity = state.range(0) != 0;
    for (auto _ : state) {
        PaintSourceOver(src, dst, withOpacity ? optional<float>(0.6f) : optional<float>(), {});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1920 * 1080);
}
BENCHMARK(BM_PaintSourceOver1080p)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The layers of a stitch-out frame: an opaque fabric, the sewn design (opaque thread
// with anti-aliased edges over transparency) and a fading card in a box of 400 rows.
WrappedQh4DrawingRenderer FrameLayer(uint32_t w, uint32_t h, int kind)
{
    auto p = Layer(w, h, [kind](uint32_t x, uint32_t y) -> uint8_t {
        if (kind == 1) {
            const uint32_t k = (x * 7 + y * 3) % 40;
            return k < 24 ? 0 : k < 38 ? 255 : 128;
        }
        if (kind == 2)
            return (y >= 160 && y < 560 && x >= 240 && x < 1040) ? 230 : 0;
        return 255;
    });
    if (kind == 2)
        p.bbox = PictureBox{240, 160, 800, 400};
    return p;
}

void BM_CompositeThreeLayers720p(benchmark::State& state)
{
    const auto background = FrameLayer(1280, 720, 0), design = FrameLayer(1280, 720, 1),
               card = FrameLayer(1280, 720, 2);
    for (auto _ : state) {
        WrappedQh4DrawingRenderer frame;
        frame.Setup(1280, 720);
        PaintSourceOver(background, frame, {}, {});
        PaintSourceOver(design, frame, {}, {});
        PaintSourceOver(card, frame, 0.4f, {});
        benchmark::DoNotOptimize(frame.pixels->data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1280 * 720);
}
BENCHMARK(BM_CompositeThreeLayers720p)->Unit(benchmark::kMillisecond);

// 200,000 stitches: fill-like runs between square placement lines, each closed at a stop.
std::unique_ptr<Qh4::CEmbSubDesign> MakeLegacyDesign(int fillStitches)
{
    auto design = std::make_unique<Qh4::CEmbSubDesign>();
    Qh4::CEmbSubDesign& d = *design;
    {
        auto add = [&](PointI p, Qh4::EmbStitchType t) { d.AddStitch(Qh4::CEmbStitch(p, t, true, true)); };
        int piece = 0;
        while (d.GetStitchCount() < 200000) {
            const int ox = (piece % 40) * 300, oy = (piece / 40) * 300;
            for (int i = 0; i < 40; ++i) {
                const int side = i / 10, at = (i % 10) * 20;
                const PointI p = side == 0 ? PointI{ox + at, oy}
                                 : side == 1 ? PointI{ox + 200, oy + at}
                                 : side == 2 ? PointI{ox + 200 - at, oy + 200}
                                             : PointI{ox, oy + 200 - at};
                add(p, Qh4::EmbStitchType::Stitch);
            }
            add({ox, oy}, Qh4::EmbStitchType::Stitch);
            add({ox, oy}, Qh4::EmbStitchType::Stop);
            // A tatami-like fill of 4 mm stitches in rows across the piece.
            for (int i = 0; i < fillStitches; ++i) {
                const int row = i / 5, along = i % 5;
                add({ox + 10 + (row % 2 ? 4 - along : along) * 45, oy + 10 + row}, Qh4::EmbStitchType::Stitch);
            }
            add({ox + 250, oy + 250}, Qh4::EmbStitchType::Trim);
            ++piece;
        }
    }
    return design;
}

// Pieces with fills of 800 stitches, or four pieces with fills of 50,000.
void BM_FindLegacyAppliquePieces(benchmark::State& state)
{
    const auto made = MakeLegacyDesign(int(state.range(0)));
    const auto& design = *made;
    size_t pieces = 0;
    for (auto _ : state)
        pieces = FindAppliquePieces(design).size();
    state.counters["pieces"] = double(pieces);
    state.SetItemsProcessed(int64_t(state.iterations() * design.GetStitchCount()));
}
BENCHMARK(BM_FindLegacyAppliquePieces)->Arg(800)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
