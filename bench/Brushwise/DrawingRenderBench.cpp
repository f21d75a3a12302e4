// Rendering a drawing the benchmark builds: 10,000 filled and outlined closed paths of
// 100 points each, spread over an A4 page, into a full-HD bitmap (whole and through a
// clip of a tenth of it), exported as PNG on A4 at 300 dpi, and a 5 MB BWD document
// made into a 256 x 256 preview.
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Application/PngFromBwdBytes.h"
#include "Brushwise/Draw/Drawing/DrawNodes.h"
#include "Brushwise/Draw/Drawing/Export.h"
#include "Brushwise/Draw/Drawing/Filmstrip.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/ColourMap32bit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// With 100 columns this gives 100 rows, so each path has a cell of 21 x 29.7 units.
constexpr int kRenderPaths = 10000;
constexpr int kRenderPoints = 100;
// A4 is 210 x 297 mm, so one millimetre is ten units.
constexpr float kA4Width = 2100, kA4Height = 2970; // drawing units

// Small closed polygons (corners only) on a grid over the page, each in its own colour.
std::unique_ptr<CRoot> RenderDrawing()
{
    auto root = std::make_unique<CRoot>();
    const int columns = 100;
    for (int p = 0; p < kRenderPaths; ++p) {
        // The centre of the path's cell: the remainder gives the column, the whole division the
        // row. Path 0 lies at (10.5, 14.85) and path 100 starts the second row.
        const float cx = (float(p % columns) + 0.5f) * kA4Width / columns;
        const float cy = (float(p / columns) + 0.5f) * kA4Height / float(kRenderPaths / columns);
        std::vector<PointF> pts(kRenderPoints);
        // Fills 99 of the 100 points, at steps of a 99th of a turn, and leaves the last for
        // closing. The radius swings between 5 and 11 units, five times round.
        for (int i = 0; i + 1 < kRenderPoints; ++i) {
            const double a = 2 * 3.14159265358979 * i / (kRenderPoints - 1);
            const double r = 8 + 3 * std::sin(5 * a);
            pts[i] = {cx + float(r * std::cos(a)), cy + float(r * std::sin(a))};
        }
        // Copied rather than computed, so the ends meet exactly; the sine and cosine of a full
        // turn could differ by rounding.
        pts.back() = pts.front();
        const std::vector<int> corners(pts.size(), 1);
        auto path = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
        path->AddCurve(pts.data(), corners.data(), pts.size());
        // The product wraps at 32 bits and the shift leaves 24, so the colour never reaches the
        // alpha byte. Path 1 gives 0x9E3779B1, shifted to 0x9E3779, and so 0xFF9E3779.
        path->fill.color = 0xFF000000u | std::uint32_t(p * 2654435761u >> 8);
        path->line.color = 0xFF202020u;
        path->line.width = 2;
        root->ChildAdd(path);
    }
    return root;
}

// Makes a new context for each call, so its creation and the extraction of the bitmap are timed
// along with the drawing. An empty clip draws the whole page.
void RenderInto(const CRoot& root, optional<RectF> clip)
{
    PlatformBitmapRenderer r = MakePlatformBitmapRenderer();
    DrawRendererSettings s;
    // Fits the page's height to the bitmap: 1080 / 2970 is about 0.364, which makes the page some
    // 764 pixels wide out of 1920.
    s.scaleX = s.scaleY = 1080 / kA4Height;
    r.SaveState();
    // The context goes out of scope before RestoreState, which runs even if no context could be
    // made.
    if (auto c = r.MakeContext({1920, 1080}, s)) {
        DrawFromRoot(*c, root, nullptr, Normal, clip, nullptr);
        benchmark::DoNotOptimize(r.ExtractBitmap(*c));
    }
    r.RestoreState();
}

void BM_DrawFromRootFullHD(benchmark::State& state)
{
    const auto root = RenderDrawing();
    for (auto _ : state)
        RenderInto(*root, {});
    // This kind of counter multiplies by the iterations itself, so it takes the amount for one
    // pass.
    state.counters["paths/s"] = benchmark::Counter(double(kRenderPaths), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pixels/s"] = benchmark::Counter(1920.0 * 1080, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DrawFromRootFullHD)->Unit(benchmark::kMillisecond);

void BM_DrawFromRootClippedToATenth(benchmark::State& state)
{
    const auto root = RenderDrawing();
    // Each side is divided by the root of ten so that the area is a tenth: about 664 x 939 units,
    // in the drawing's units and not in pixels.
    const RectF clip{0, 0, kA4Width / std::sqrt(10.0f), kA4Height / std::sqrt(10.0f)};
    for (auto _ : state)
        RenderInto(*root, clip);
    // Counts all the drawing's paths, not just those inside the clip, so the rate compares
    // directly with the full drawing's.
    state.counters["paths/s"] = benchmark::Counter(double(kRenderPaths), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DrawFromRootClippedToATenth)->Unit(benchmark::kMillisecond);

void BM_ExportAsPNGA4At300Dpi(benchmark::State& state)
{
    const auto root = RenderDrawing();
    ExportAsPNGOptions o;
    o.dpi = 300.0f;
    o.encode = true;
    // Argument 0 exports without setting a margin, argument 1 with one of 10 x 10.
    if (state.range(0) != 0)
        o.margin = CommonTypes::SizeI{10, 10};
    // Taken from the exported size, since the exporter works that out from the page, the
    // resolution and the margin.
    double pixels = 0;
    for (auto _ : state) {
        const auto out = ExportAsPNG(*root, nullptr, nullptr, o);
        if (!out)
            state.SkipWithError("no export");
        else
            pixels = double(out->size.width) * out->size.height;
    }
    state.counters["pixels/s"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["paths/s"] = benchmark::Counter(double(kRenderPaths), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ExportAsPNGA4At300Dpi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PreviewOfA5MBDocument(benchmark::State& state)
{
    // The drawing's paths, and copies of them, until the document reaches 5 MB.
    auto root = std::make_unique<CRoot>();
    const auto one = RenderDrawing();
    SavePFFFSource source;
    source.root = root.get();
    source.documentSize = CommonTypes::SizeI{2100, 2970};
    std::vector<std::uint8_t> bytes;
    // Runs on across the rounds, so each batch takes the next 500 paths and starts again at the
    // first after 10,000.
    std::size_t next = 0;
    // The limit is 5,242,880 bytes. The whole document is saved again after each batch to learn
    // its size, so it may end somewhat above the limit; none of this is timed.
    while (bytes.size() < 5u << 20) {
        for (int i = 0; i < 500; ++i, ++next)
            root->ChildAdd(std::shared_ptr<CNode>(one->Children()[next % one->ChildCount()]->Clone()));
        Archivers::MemoryStreamRW out;
        SavePFFFV1(out, source);
        bytes = out.Bytes();
    }
    for (auto _ : state) {
        std::uint32_t length = 0;
        const std::uint8_t* png = QorBwPngBytesFromBwdFileBytes(bytes.data(), std::uint32_t(bytes.size()), 256, 256, &length);
        if (!png)
            state.SkipWithError("no preview");
        // The PNG bytes belong to the caller and go back through this function in each pass, or
        // they would add up over the run.
        QorBwFreePngBytes(png);
    }
    state.counters["bytes"] = double(bytes.size());
    state.counters["bytes/s"] = benchmark::Counter(double(bytes.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PreviewOfA5MBDocument)->Unit(benchmark::kMillisecond);

FilmstripOsRenderer FilmstripRendererForBench()
{
    PlatformBitmapRenderer p = MakePlatformBitmapRenderer();
    // The braces fill the members by position, so these four must stay in the order the filmstrip
    // renderer declares them.
    return {p.SaveState, p.RestoreState, p.MakeContext, p.ExtractBitmap};
}

// 500 thumbnails of the drawing's first paths made, then found again in the cache.
void BM_FilmstripThumbnails(benchmark::State& state)
{
    const auto root = RenderDrawing();
    // Argument 1 fills the cache before timing, so the loop measures finding thumbnails. Argument
    // 0 starts each pass with an empty cache, so it measures making them, along with making the
    // cache.
    const bool cached = state.range(0) != 0;
    const std::set<IFilmstripItemGenerator::Style> styles{IFilmstripItemGenerator::CheckeredBackground,
                                                          IFilmstripItemGenerator::GroupFrame};
    auto cache = MakeFilmstripItemCache();
    auto generator = MakeFilmstripItemGenerator(FilmstripRendererForBench());
    if (cached)
        for (int i = 0; i < 500; ++i)
            generator->MakeItem(*root->Children()[i], *cache, styles);
    for (auto _ : state) {
        if (!cached)
            cache = MakeFilmstripItemCache();
        for (int i = 0; i < 500; ++i)
            benchmark::DoNotOptimize(generator->MakeItem(*root->Children()[i], *cache, styles));
    }
    state.counters["thumbnails/s"] = benchmark::Counter(500, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FilmstripThumbnails)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
