// The editor's bridges: a context menu of 200 entries with pictures built and filled
// (target under 2 ms), a realistic picture of a design 2000 pixels long (under 150 ms),
// a flat picture at the pixel limit, 4000 x 4000 (under 50 ms).
#include "Apps/Embroidery/EmbroideryEditingOSX/ContextMenuBuilderOSX.h"
#include "Apps/Embroidery/EmbroideryEditingOSX/DrawContextOSX.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
namespace Graphics = QorPlatform::Graphics;
namespace EE = QorSoftware::EmbroideryEditing;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::Maths::AffineTransform;
using QorSoftware::Studio::CDrawContextOSX;

// A 32 x 16 picture, as the bead entries carry.
std::shared_ptr<EE::ICachedImage> EntryPicture()
{
    // The image's size equals the pixel size of its representation, so one unit is one pixel.
    auto image = std::make_shared<Graphics::Image>();
    auto rep = Graphics::BitmapImageRep::Create(32, 16, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    image->SetSize({32, 16});
    image->AddRepresentation(rep);
    return std::make_shared<EE::CCachedImage>(image, QorSoftware::CommonTypes::RectF{0, 0, 32, 16});
}

void BM_ContextMenuOf200EntriesWithPictures(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    // Made once and shared by the 200 entries, so the time covers the building of the menu and not
    // of the pictures.
    const auto picture = EntryPicture();
    for (auto _ : state) {
        QorSoftware::Studio::CContextMenuBuilderOSX builder(nullptr);
        builder.AddTopMostMenuItem(EE::ContextMenuCommand(12), L"Top", nullptr, nullptr, nullptr);
        for (int i = 0; i < 200; ++i)
            builder.AddMenuItem(L"Entry " + std::to_wstring(i), picture, nullptr, nullptr, false, true);
        auto menu = Foundation::Make<AppKit::Menu>("Context");
        benchmark::DoNotOptimize(builder.PopulateMenu(*menu, Foundation::Sel("contextMenuAction:"), {}, 0));
    }
    // Counts the 200 ordinary entries; the topmost one is left out of the rate.
    state.SetItemsProcessed(int64_t(state.iterations()) * 200);
}
BENCHMARK(BM_ContextMenuOf200EntriesWithPictures)->Unit(benchmark::kMillisecond);

// A spiral of satin-like zig-zags over a square of `side` design units.
std::shared_ptr<QorSoftware::Qh4::CEmbSubDesign> SquareDesign(int32_t side, size_t stitches)
{
    // The first stitch lies in one corner and the last in the opposite one, so the design covers
    // at least the full side in both directions, wherever the spiral ends.
    auto d = std::make_shared<QorSoftware::Qh4::CEmbSubDesign>();
    d->AddColourStitch(QorSoftware::Qh4::MakeEmbThread(200, 40, 40, 40, QorSoftware::Qh4::MaterialType::Rayon, "B", "1", "b"),
                       PointI{0, 0});
    const double half = side / 2.0;
    for (size_t i = 1; i < stitches; ++i) {
        // t grows from just above 0 to just below 1 and drives both radius and angle. Halfway,
        // with a side of 20,000, r is 5,000 and a is 200 radians; the whole spiral makes about 64
        // turns.
        const double t = double(i) / double(stitches);
        const double r = half * t;
        const double a = t * 400.0;
        // Odd stitches move 20 units right and even ones 20 left, which adds 40 units of sideways
        // travel between neighbours and makes the zig-zag.
        const int32_t wobble = (i % 2) ? 20 : -20;
        d->AddStitch(QorSoftware::Qh4::CEmbStitch(
            PointI{int32_t(half + r * std::cos(a)) + wobble, int32_t(half + r * std::sin(a))},
            QorSoftware::Qh4::EmbStitchType::Stitch, true, true));
    }
    // This closing stitch comes on top of the requested number: 20,000 gives 20,001 with the
    // colour stitch at the start.
    d->AddStitch(QorSoftware::Qh4::CEmbStitch(PointI{side, side}, QorSoftware::Qh4::EmbStitchType::Stitch, true, true));
    return d;
}

void BM_RealisticPictureOfADesign2000PixelsLong(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    // The settings are shared by the whole process. The mode must be set before the first picture
    // is made, and it stays set for benchmarks that run later.
    QorSoftware::Studio::SharedData::Shared().configureSettings().setViewMode(1);
    // 2000 pixels at 0.7 pixels per unit.
    const auto design = SquareDesign(2858, 20000);
    CDrawContextOSX dc(nullptr, nullptr);
    for (auto _ : state) {
        auto picture = dc.GenerateDesignBitmap(*design, 0, AffineTransform{});
        benchmark::DoNotOptimize(picture);
    }
    // The timed pictures are gone when their iterations end, so one more is made outside the loop,
    // only to read its size.
    auto picture = dc.GenerateDesignBitmap(*design, 0, AffineTransform{});
    // The cast to a reference throws if the picture is of another type, and the pointer must not
    // be null.
    const auto size = dynamic_cast<const EE::CCachedImage&>(*picture).GetImage().Size();
    // Shows whether the scale still holds: 2858 units at 0.7 pixels each are about 2000.
    state.counters["width"] = size.width;
    // An item is one pixel here, so the reported rate is pixels per second and can be compared
    // between picture sizes.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(size.width * size.height));
}
BENCHMARK(BM_RealisticPictureOfADesign2000PixelsLong)->Unit(benchmark::kMillisecond);

// Times the flat picture through GenerateDesignBitmap2d, which is called directly, so this
// benchmark sets no view mode itself.
void BM_FlatPictureAtTheLimit(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    // 2 m square: drawn at 4000 x 4000.
    const auto design = SquareDesign(20000, 20000);
    CDrawContextOSX dc(nullptr, nullptr);
    for (auto _ : state) {
        auto picture = dc.GenerateDesignBitmap2d(*design, 1, AffineTransform{});
        benchmark::DoNotOptimize(picture);
    }
    auto picture = dc.GenerateDesignBitmap2d(*design, 1, AffineTransform{});
    const auto size = dynamic_cast<const EE::CCachedImage&>(*picture).GetImage().Size();
    // At the limit 20,000 units share 4000 pixels, 0.2 pixels for each unit. Another width here
    // means that the picture was not drawn at the limit.
    state.counters["width"] = size.width;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(size.width * size.height));
}
BENCHMARK(BM_FlatPictureAtTheLimit)->Unit(benchmark::kMillisecond);

} // namespace
