// The picture pages: a flood fill of a 1,500-pixel picture (target 30 ms) and of a
// 24-megapixel one, one eraser segment (target 1 ms), a 24-megapixel JPEG chosen and
// shown in the preview (target 400 ms) and a picture-options refresh of a 1,500-pixel
// picture (target 50 ms).
#include "SkeinhubUI1/Assistants/Pages/QorPageChoosePicture.h"
#include "SkeinhubUI1/Assistants/Pages/QorPagePictureOptions.h"
#include "SkeinhubUI1/Assistants/Pages/QorPageRemoveBackground.h"

#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace QorPlatform;
using NSImage = Graphics::Image;
namespace Gfx = QorSoftware::Graphics;

// A photograph-like picture: a smooth background with a coloured disc in the middle.
std::unique_ptr<Gfx::CColourMap32bit> PhotoBitmap(uint32_t w, uint32_t h)
{
    auto b = std::make_unique<Gfx::CColourMap32bit>(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // Squared distances spare a square root per pixel. The radius is a quarter of the
            // height, 375 pixels for a height of 1,500, so the disc stays well away from the top
            // and bottom edges.
            const double dx = double(x) - w / 2.0, dy = double(y) - h / 2.0;
            const bool disc = dx * dx + dy * dy < (h / 4.0) * (h / 4.0);
            // The background varies by at most four levels in a channel, so a fill meets close but
            // unequal colours. At x = 7, y = 3 its low bytes are 200, 211 and 223, giving
            // 0xFFDFD3C8.
            b->GetData()[size_t(y) * w + x] =
                disc ? 0xFF000000u | ((x * 7) & 0xFF) | ((y * 3) & 0xFF) << 8 | ((x + y) & 0xFF) << 16
                     : 0xFF000000u | (200 + (x + y) % 5) | (210 + x % 3) << 8 | (220 + y % 4) << 16;
        }
    return b;
}

std::shared_ptr<NSImage> Photo(uint32_t w, uint32_t h)
{
    auto image = std::make_shared<NSImage>();
    Gfx::NSImageFromCM32(*image, *PhotoBitmap(w, h), Gfx::eNSImageColorspace_CalibratedRGB, Gfx::eNSImageNotFlipped);
    return image;
}

// Hands out the same input each time, reports no output and drops what it is given, so no result
// passes through the model from one iteration to the next. Erasing still goes to the real routine.
class BenchBackgroundModel : public QorRemoveBackgroundModelProtocol {
public:
    std::shared_ptr<Image> removeBackgroundInput() override { return input; }
    std::shared_ptr<Image> removeBackgroundOutput() override { return nullptr; }
    void setRemoveBackgroundOutput(std::shared_ptr<Image>) override {}
    void eraseBackground(Image& image, const std::vector<PointI>& points, Foundation::Size size) override
    {
        QorClearSquaresInPicture(image, points, size);
    }
    void setRemoveBackgroundImage(Image& target, const std::shared_ptr<Image>& image) override
    {
        // A null image leaves the target as it was.
        if (image)
            target = *image;
    }
    std::shared_ptr<Image> input;
};

struct BackgroundPage {
    explicit BackgroundPage(uint32_t w, uint32_t h)
    {
        // The picture must be in the model before the page is built on it. The view then joins a
        // window before the page is initialised and activated, and the preview is fetched last,
        // from the finished page.
        model->input = Photo(w, h);
        page = Foundation::Make<QorPageRemoveBackground>(model);
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 640, 440));
        window->ContentView()->AddSubview(page->GetView());
        page->initializePage(nullptr);
        page->activatePage();
        preview = page->ctrlPreview.lock();
    }
    // The initialiser runs before the constructor body, whose first line already uses the model.
    std::shared_ptr<BenchBackgroundModel> model = std::make_shared<BenchBackgroundModel>();
    std::shared_ptr<QorPageRemoveBackground> page;
    std::shared_ptr<AppKit::Window> window;
    std::shared_ptr<QorViewPhoto> preview;
};

void BM_FloodFill(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    const auto w = uint32_t(state.range(0)), h = uint32_t(state.range(1));
    BackgroundPage p(w, h);
    // The point lies 2 units in from two edges of the preview's document, in its coordinates and
    // not in picture pixels. That is on the background, outside the disc, so the fill spreads
    // around the disc.
    const Foundation::Point corner{2, p.preview->DocumentSize().height - 2};
    for (auto _ : state)
        benchmark::DoNotOptimize(p.page->floodFillFromPoint(corner));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloodFill)->Args({1500, 1500})->Args({6000, 4000})->Unit(benchmark::kMillisecond);

void BM_EraserSegment(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    BackgroundPage p(1500, 1500);
    // The tool is chosen and the cursor rectangles are set up once, so the loop times the erasing
    // alone.
    p.page->selectTool(QorPageRemoveBackground::kLargeEraser);
    p.page->qorResetCursorRects(*p.preview);
    double x = 10;
    for (auto _ : state) {
        // A drag step of 40 points across the picture.
        p.page->eraseOutputImageFromPoint({x, 700}, {x + 40, 740});
        // Start points run 10, 50, 90 and so on to 1370, which makes 35 segments; then 1370 + 40 =
        // 1410 passes 1400 and x returns to 10. Later rounds go over the same strip again.
        x = x + 40 > 1400 ? 10 : x + 40;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EraserSegment)->Unit(benchmark::kMicrosecond);

void BM_ChoosePicture24MegapixelJpeg(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    const auto path = (std::filesystem::temp_directory_path() / "qor-bench-choose-picture.jpg").string();
    {
        // The inner block frees the picture, 96 MB at four bytes a pixel, and the encoded bytes
        // before timing starts.
        auto image = Photo(6000, 4000);
        // Relies on the first representation being a bitmap, as the encoding call belongs to that
        // class; for another kind the cast gives null.
        auto rep = std::dynamic_pointer_cast<Graphics::BitmapImageRep>(image->Representations().front());
        Graphics::BitmapEncodeProperties properties;
        properties.compressionFactor = 0.9f;
        const auto jpeg = rep->RepresentationUsingType(Graphics::BitmapFileType::Jpeg, properties);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before the page opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    }
    auto model = Foundation::Make<QorPictureModel>();
    auto page = Foundation::Make<QorPageChoosePicture>(model, nullptr);
    auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 600, 440));
    window->ContentView()->AddSubview(page->GetView());
    page->activatePage();
    for (auto _ : state) {
        // The answer has to be in place before selectFile, because the panel runs inside that
        // call. It puts the path into the panel and replies OK, as a user choosing the file would.
        harness.AnswerModal([&path](AppKit::ModalRequest& r) -> long {
            r.panel->SetURLs({path});
            return AppKit::kModalResponseOK;
        });
        page->selectFile();
    }
    // Each pass reads the file again, so it can go only after the loop.
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChoosePicture24MegapixelJpeg)->Unit(benchmark::kMillisecond);

class BenchEffectsModel : public QorPictureEffectsModelProtocol {
public:
    // Returns the untouched input each time, and the output setter below drops its argument, so
    // each refresh starts from the same picture.
    std::shared_ptr<Image> pictureEffectsInput() override { return input; }
    std::shared_ptr<Image> pictureEffectsOutput() override { return nullptr; }
    void setPictureEffectsOutput(std::shared_ptr<Image>) override {}
    void setPictureEffectsImage(Image& target, const std::shared_ptr<Image>& image) override
    {
        if (image)
            target = *image;
    }
    std::shared_ptr<Image> input;
};

void BM_PictureOptionsRefresh(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    auto model = std::make_shared<BenchEffectsModel>();
    model->input = Photo(1500, 1500);
    auto page = Foundation::Make<QorPagePictureOptions>(model);
    auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 780, 480));
    window->ContentView()->AddSubview(page->GetView());
    // Setup and activation are finished before the loop, so building the page is not timed.
    page->initializePage(nullptr);
    page->activatePage();
    page->setRedEyeRemoval(true);
    for (auto _ : state)
        page->onResetPressed(nullptr); // an immediate refresh: auto levels and saturation
    // One item is one whole refresh, so the rate is refreshes per second and not pixels.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PictureOptionsRefresh)->Unit(benchmark::kMillisecond);

} // namespace
