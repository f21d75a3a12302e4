// The appliqué fabric selection: the preview rebuilt for each kind at 300 x 300 points, a
// quick colour's texture made and laid over 512 x 512 pixels, and an A4 fabric sheet of a
// 300 x 200 picture in 10 mm tiles laid out and printed to PDF.
#include "SkeinhubUI1/Pickers/AppliqueSelection/AplqSelPrintView.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionModel.h"

#include "Graphics/OSX/ImageIO.h"
#include "Platform/AppKit/PrintInfo.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace QorPlatform;
using QorSoftware::Qh4::AppliqueData;
using QorSoftware::Qh4::AppliqueType;

// Times the appliqué selection at three points: the model's preview, a texture tiled over a
// bitmap, and a fabric sheet printed to a PDF file. Png makes the picture bytes that the fabric
// and picture records and the printed sheet start from, and RecordOfKind turns a benchmark
// argument into the record the preview model is built on. Encoding and decoding of these input
// pictures is done before the timed loops, so only the model, drawing and printing work is
// measured.
AppliqueSelectionModel::Bytes Png(uint32_t w, uint32_t h)
{
    std::vector<uint32_t> pixels(size_t(w) * h);
    // The product is taken before the shift, and the OR forces the top byte to 0xFF, so every
    // pixel is opaque whatever the product leaves there. Pixel 0 becomes 0xFF000000 and pixel 1
    // becomes 0xFF9E3779, so neighbours differ widely in colour.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    auto bytes = QorSoftware::Graphics::MakeImageIO()->EncodedPngBytesFromARGB(
        w, h, reinterpret_cast<const uint8_t*>(pixels.data()), w * 4, false, {});
    return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

// A kind that matches no branch, as the quick colour does, keeps the record exactly as
// NewAppliqueData made it.
AppliqueData RecordOfKind(int64_t kind)
{
    AppliqueData record = AppliqueSelectionModel::NewAppliqueData();
    if (kind == AppliqueSelectionModel::kFabric) {
        record.type = AppliqueType::FabricApplique;
        record.rotation = 300;
        record.imageData = Png(300, 200);
    } else if (kind == AppliqueSelectionModel::kPicture) {
        record.type = AppliqueType::PictureApplique;
        record.imageData = Png(300, 300);
    } else if (kind == AppliqueSelectionModel::kCutout) {
        record.type = AppliqueType::CutOutApplique;
    }
    return record;
}

void BM_AppliquePreview300(benchmark::State& state)
{
    auto view = Foundation::Make<AppKit::View>(Foundation::MakeRect(0, 0, 300, 300));
    auto model = Foundation::Make<AppliqueSelectionModel>(RecordOfKind(state.range(0)));
    model->SetPreviewImageControl(view);
    for (auto _ : state) {
        model->UpdatePreviewImageNow();
        benchmark::DoNotOptimize(model->PreviewImage());
    }
    // The main run loop is shared by the whole process, so timers still pending are dropped here
    // instead of firing during a later benchmark.
    Foundation::RunLoop::Main().InvalidateAllTimers();
    state.SetItemsProcessed(state.iterations() * 300 * 300);
    state.SetLabel("pixels");
}
BENCHMARK(BM_AppliquePreview300)
    ->Arg(AppliqueSelectionModel::kQuickColor)
    ->Arg(AppliqueSelectionModel::kFabric)
    ->Arg(AppliqueSelectionModel::kPicture)
    ->Arg(AppliqueSelectionModel::kCutout)
    ->Unit(benchmark::kMillisecond);

void BM_MakeTexture512(benchmark::State& state)
{
    constexpr int kSide = 512;
    AppliqueData record = AppliqueSelectionModel::NewAppliqueData();
    record.quickAppliqueColor = {180, 60, 96};
    // The argument is cast straight to the texture enum. DenseRange includes its upper end, so the
    // registration stops at kTextureCount - 1 to stay within the values.
    record.quickAppliqueTexture = AppliqueData::TextureType(state.range(0));
    const AppliqueSelectionModel model(record);
    for (auto _ : state) {
        // The texture made in the colour, as the material picture the sheet keeps.
        const auto picture = model.GetAppliqueNSImage();
        // A new bitmap for each pass, so nothing drawn earlier shows through. Four samples of 8
        // bits make 32 bits a pixel, and a row takes 4 * 512 = 2048 bytes with no padding.
        auto target = Graphics::BitmapImageRep::Create(kSide, kSide, 8, 4, true, false, Graphics::ColorSpaceName::CalibratedRGB,
                                                       0, 4 * kSide, 32);
        auto context = Graphics::GraphicsContext::WithBitmapImageRep(target);
        // DrawTiledInRect is given no context and draws into the current one. The state is saved
        // before the switch and restored after the drawing, so the bitmap's context does not stay
        // current once the pass is over.
        Graphics::GraphicsContext::SaveGraphicsState();
        Graphics::GraphicsContext::SetCurrentContext(context);
        QorHelpers::DrawTiledInRect(*picture, Graphics::RectF{0, 0, kSide, kSide}, 0);
        // Flushed before the bitmap's bytes are asked for, so pending drawing is finished and
        // counted in the pass.
        context->Flush();
        Graphics::GraphicsContext::RestoreGraphicsState();
        benchmark::DoNotOptimize(target->BitmapData());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    state.SetLabel("pixels");
}
BENCHMARK(BM_MakeTexture512)->DenseRange(0, AppliqueSelectionModel::kTextureCount - 1)->Unit(benchmark::kMillisecond);

void BM_FabricSheetA4ToPdf(benchmark::State& state)
{
    QorSoftware::Graphics::DIB_ARGB dib;
    const auto png = Png(300, 200);
    QorSoftware::Graphics::MakeImageIO()->CreateDIBFromImageFileBytes(png->data(), uint32_t(png->size()), dib);
    // The print job holds bytes while the decoded picture holds 32-bit pixels, hence four bytes
    // for each pixel and a plain copy.
    std::vector<uint8_t> pixels(dib.pixels.size() * 4);
    std::memcpy(pixels.data(), dib.pixels.data(), pixels.size());
    PrintStuff job;
    job.params.pixels = std::make_shared<const std::vector<uint8_t>>(std::move(pixels));
    job.params.width = 300;
    job.params.height = 200;
    job.params.tileWidth = job.params.tileHeight = 100;
    job.params.flip = true;
    // The process id in the name keeps two runs at the same time from writing to one file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qor-bench-fabric-sheet-" + std::to_string(getpid()) + ".pdf")).string();
    const auto area = AppKit::PrintInfo::Shared()->ImageableBounds();
    // Points become inches (72 to the inch), then tenths of a millimetre (254 to the inch), then
    // tiles of 100 tenths, rounded up so a cut tile at the edge counts. A width of 595 points
    // gives 20.99, so 21 tiles, and a height of 842 gives 29.7, so 30, which makes 630 tiles.
    const auto tilesOf = [](double points) { return int64_t(std::ceil(points / 72.0 * 254.0 / 100.0)); };
    const int64_t tilesPerPage = tilesOf(area.size.width) * tilesOf(area.size.height);
    int64_t tiles = 0;
    for (auto _ : state) {
        auto view = Foundation::Make<AplqSelPrintView>();
        // The view gets a plain pointer, so the job is declared outside the loop and outlives
        // every view that prints it.
        view->printStuff = &job;
        auto operation = AppKit::PrintOperation::PdfOperationWithView(view, path);
        if (!operation->RunOperation())
            state.SkipWithError(operation->Message().c_str());
        // The count comes from the page's printable area and not from the view, so throughput
        // assumes one full page a pass.
        tiles += tilesPerPage;
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(tiles);
    state.SetLabel("tiles");
}
BENCHMARK(BM_FabricSheetA4ToPdf)->Unit(benchmark::kMillisecond);

} // namespace
