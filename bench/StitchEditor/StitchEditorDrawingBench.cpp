// The stitch editor's design drawing at 1920 x 1080 device pixels, over designs of rows
// of fill stitches in 60 colour blocks with trims and stops: a full redraw of an active
// design of 1,000,000 stitches and two others of 100,000, the whole file in view, without
// the caches (flat 400 ms, flat with needle points 500 ms, realistic 1 s) and through the
// visible-view pictures (5 ms); the whole-design picture of a 1,000,000-stitch design that
// is not active (1.5 s); a drag frame over cached designs of 100,000 stitches redrawing
// the union of an old and a new 400 x 300 area moving 5 pixels a frame (16 ms); and the
// visible ranges of 1,000,000 stitches in 60 blocks (5 ms). Figures in stitches/s.
#include "Apps/Modify/Doc/DesignList.h"
#include "Apps/Modify/Tools/Drawing/CacheMap.h"
#include "Apps/Modify/Tools/Drawing/StitchDrawing.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace Modify;
using namespace QorSoftware;
using QorPlatform::Foundation::Rect;
using QorPlatform::Graphics::AffineMatrix;
using QorPlatform::Graphics::BitmapImageRep;
using QorPlatform::Graphics::GraphicsContext;

namespace {

constexpr int32_t kWide = 1920, kHigh = 1080;
constexpr int32_t kBlocks = 60;

// Rows of 25-unit stitches across `width` units, wrapping in height, 60 colour blocks;
// each block ends with a trim and every third with a stop.
std::shared_ptr<CModifyDesign> FillRows(size_t stitches, int32_t left, int32_t top, int32_t width, int32_t height)
{
    auto d = std::make_unique<Qh4::CEmbSubDesign>();
    const size_t perBlock = stitches / kBlocks;
    size_t made = 0;
    int32_t x = left, y = top, dir = 1;
    for (int32_t b = 0; b < kBlocks; ++b) {
        auto thread = Qh4::MakeSoldierBlue();
        thread.colours = {{uint32_t(0x102030 * (b + 1)) & 0xFFFFFF, 1}};
        d->AddColourStitch(thread, CommonTypes::PointI{x, y}, false, true);
        ++made;
        for (size_t i = 1; i < perBlock && made < stitches; ++i, ++made) {
            x += 25 * dir;
            if (x > left + width || x < left) {
                dir = -dir;
                x += 25 * dir;
                y = top + (y - top + 3) % height;
            }
            Qh4::EmbStitchType type = Qh4::EmbStitchType::Stitch;
            if (i == perBlock - 1)
                type = Qh4::EmbStitchType::Trim;
            else if (i == perBlock - 2 && b % 3 == 0)
                type = Qh4::EmbStitchType::Stop;
            d->AddStitch(Qh4::CEmbStitch(CommonTypes::PointI{x, y}, type, false, true));
        }
    }
    auto entry = std::make_shared<CModifyDesign>();
    entry->TakeOwnershipOfDesign(std::move(d));
    return entry;
}

struct Scene {
    Scene(size_t activeStitches, size_t otherStitches)
        : active(FillRows(activeStitches, -500, -280, 1000, 560)), a(FillRows(otherStitches, -900, -500, 400, 400)),
          b(FillRows(otherStitches, 500, 100, 400, 400)),
          rep(BitmapImageRep::Create(kWide, kHigh, 8, 4, true, false, QorPlatform::Graphics::ColorSpaceName::SRGB, 0, 0, 0)),
          context(GraphicsContext::WithBitmapImageRep(rep))
    {
        // The whole file in view: 2000 x 1125 units on 1920 x 1080 pixels, flipped.
        context->ConcatTransform(AffineMatrix{1, 0, 0, -1, 0, double(kHigh)});
        context->ConcatTransform(AffineMatrix::Scaling(scale, scale));
        context->ConcatTransform(AffineMatrix::Translation(1000, 562.5));
        viewDevice = {Rect{{-1000, -562.5}, {kWide / scale, kHigh / scale}}, Rect{{0, 0}, {double(kWide), double(kHigh)}}};
    }
    void Draw(int32_t mode, bool cached, Rect clip)
    {
        DrawingParams p;
        p.scale = scale;
        p.drawMode = mode;
        p.showCommands = true;
        p.clipRect = clip;
        p.viewDevice = viewDevice;
        p.useCache = cached;
        p.cache = &cacheForVisibleView;
        p.context = context.get();
        DrawNonActive(a, p);
        DrawNonActive(b, p);
        p.isActive = 1;
        DrawActive(active, p);
    }
    size_t Stitches() const
    {
        size_t n = 0;
        for (const auto* e : {&active, &a, &b})
            n += (*e)->zudizoRuzodeDesign->subDesign->GetStitchCount();
        return n;
    }
    const double scale = kWide / 2000.0;
    std::shared_ptr<CModifyDesign> active, a, b;
    std::shared_ptr<BitmapImageRep> rep;
    std::shared_ptr<GraphicsContext> context;
    NSRect_ViewDevice viewDevice;
};

Scene& LargeScene()
{
    static Scene scene(1000000, 100000);
    return scene;
}

void BM_StitchEditorFullRedraw(benchmark::State& state)
{
    auto& scene = LargeScene();
    const int32_t mode = int32_t(state.range(0));
    for (auto _ : state)
        scene.Draw(mode, false, scene.viewDevice.viewRect);
    state.counters["stitches/s"] =
        benchmark::Counter(double(state.iterations()) * double(scene.Stitches()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StitchEditorFullRedraw)->Arg(Draw2dWithoutPoints)->Arg(Draw2dWithPoints)->Arg(Draw3d)->Unit(benchmark::kMillisecond);

void BM_StitchEditorFullRedrawCached(benchmark::State& state)
{
    auto& scene = LargeScene();
    const int32_t mode = int32_t(state.range(0));
    ClearDrawingCaches();
    scene.Draw(mode, true, scene.viewDevice.viewRect);
    for (auto _ : state)
        scene.Draw(mode, true, scene.viewDevice.viewRect);
    state.counters["stitches/s"] =
        benchmark::Counter(double(state.iterations()) * double(scene.Stitches()), benchmark::Counter::kIsRate);
    ClearDrawingCaches();
}
BENCHMARK(BM_StitchEditorFullRedrawCached)->Arg(Draw2dWithoutPoints)->Arg(Draw3d)->Unit(benchmark::kMillisecond);

void BM_StitchEditorWholeDesignPictureNotActive(benchmark::State& state)
{
    auto& scene = LargeScene();
    DrawingParams p;
    p.scale = float(scene.scale);
    p.drawMode = int32_t(state.range(0));
    p.showCommands = true;
    p.context = scene.context.get();
    for (auto _ : state) {
        MakeCache_Design(cacheForDesign, *scene.active, p, DrawNonActive1);
        benchmark::DoNotOptimize(cacheForDesign.entries.size());
    }
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * 1e6, benchmark::Counter::kIsRate);
    ClearDrawingCaches();
}
BENCHMARK(BM_StitchEditorWholeDesignPictureNotActive)->Arg(Draw2dWithoutPoints)->Arg(Draw3d)->Unit(benchmark::kMillisecond);

void BM_StitchEditorDragFrame(benchmark::State& state)
{
    static Scene scene(100000, 100000);
    const int32_t mode = int32_t(state.range(0));
    ClearDrawingCaches();
    scene.Draw(mode, true, scene.viewDevice.viewRect);
    double x = 100;
    for (auto _ : state) {
        // The old and the new 400 x 300 pixel area, 5 pixels apart, in design units.
        const double px = x, nx = x + 5;
        x = nx > kWide - 500 ? 100 : nx;
        const double s = scene.scale;
        const Rect clip{{(std::min(px, nx)) / s - 1000, 300 / s - 562.5}, {(405) / s, 300 / s}};
        scene.context->SaveState();
        scene.context->ClipToRect({clip.origin.x, clip.origin.y, clip.size.width, clip.size.height});
        scene.Draw(mode, true, clip);
        scene.context->RestoreState();
    }
    state.counters["stitches/s"] =
        benchmark::Counter(double(state.iterations()) * double(scene.Stitches()), benchmark::Counter::kIsRate);
    ClearDrawingCaches();
}
BENCHMARK(BM_StitchEditorDragFrame)->Arg(Draw2dWithoutPoints)->Arg(Draw3d)->Unit(benchmark::kMillisecond);

void BM_StitchEditorVisibleRanges(benchmark::State& state)
{
    auto& scene = LargeScene();
    auto& design = *scene.active->zudizoRuzodeDesign;
    design.colourVisibility[7] = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetVisibleStitchesRanges(design, 1000, 990000));
    design.colourVisibility[7] = true;
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StitchEditorVisibleRanges)->Unit(benchmark::kMillisecond);

} // namespace
