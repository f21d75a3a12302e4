// Saving a new 3,000 x 2,000 background as the background assistant's Done does: the
// picture converted, then the JPEG, the PNG mask of its transparent border and the
// resource description written into the user's fabric folder.
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/BackgroundImageController.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerSetName.h"

#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/PlatformImageBridge.h"
#include "Graphics/QorResources/QorBackgroundEnumerator.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The border is taken off both sides, which leaves an opaque middle of 2,880 x 1,880 pixels.
constexpr uint32_t kWidth = 3000, kHeight = 2000, kBorder = 60;

std::shared_ptr<QorPlatform::Graphics::Image> Photo()
{
    QorSoftware::Graphics::CColourMap32bit bitmap(kWidth, kHeight);
    auto* words = bitmap.GetData();
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            // The upper limits are exclusive: columns 0 to 59 and 2,940 to 2,999 are border, as
            // are rows 0 to 59 and 1,940 to 1,999.
            const bool edge = x < kBorder || y < kBorder || x >= kWidth - kBorder || y >= kHeight - kBorder;
            // Border words are wholly zero, so their alpha is zero too. Inside, x * 255 is at most
            // 764,745 and fits in 32 bits before the division; column 1,500 gives 127, and the
            // ramps end below 255, so no channel spills into its neighbour.
            words[size_t(y) * kWidth + x] =
                edge ? 0u : 0xFF000000u | ((x * 255 / kWidth) << 16) | (((x ^ y) & 0xFF) << 8) | (y * 255 / kHeight);
        }
    auto image = std::make_shared<QorPlatform::Graphics::Image>();
    QorSoftware::Graphics::NSImageFromCM32(*image, bitmap, QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                           QorSoftware::Graphics::eNSImageNotFlipped);
    return image;
}

void BM_SaveNewBackground3000x2000(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    QorTest::ScratchFolder folder;
    // Both background roots must point into the scratch folder before the assistant is made, or it
    // would work with whatever folders were set before.
    QorTest::InstallSettings({{"SysBackgroundRootFolder", folder.wpath("sys")}, {"UsrBackgroundRootFolder", folder.wpath("usr")}});
    // Cleared after the new settings, so that lookups don't answer with items found under earlier
    // ones.
    QorSoftware::QorResources::ClearCacheForFindItem();
    {
        // The inner block lets go of the assistant before the settings are emptied below.
        auto assistant = BackgroundImageController::initInMode(2);
        assistant->setImportedImage(Photo(), "0123456789abcdef0123456789abcdef");
        // Called for its effect, as the result is dropped; it and the idle run come before the
        // name page is asked for its category.
        assistant->GetWindow();
        harness.RunUntilIdle();
        // Checked before timing starts, so a setup without a category is reported as such and not
        // as a failed save.
        if (!assistant->setNamePage()->getSelectedCategoryPath()) {
            state.SkipWithError("no category selected");
            return;
        }
        for (auto _ : state) {
            // SkipWithError marks the run as failed but doesn't leave a range-based loop, so the
            // break is needed.
            if (!assistant->saveNewBackground()) {
                state.SkipWithError("the save failed");
                break;
            }
        }
        assistant->clickQuit(nullptr);
    }
    // One iteration counts 3,000 x 2,000 = 6,000,000 pixels; kIsRate divides the total by the
    // measured time.
    state.counters["pixels/s"] =
        benchmark::Counter(double(state.iterations()) * kWidth * kHeight, benchmark::Counter::kIsRate);
    QorTest::InstallSettings({});
}
BENCHMARK(BM_SaveNewBackground3000x2000)->Unit(benchmark::kMillisecond);

// Its two parts: the picture made a 32-bit bitmap, and the enumerator writing the files.
void BM_BackgroundPictureToBitmap3000x2000(benchmark::State& state)
{
    const auto photo = Photo();
    for (auto _ : state) {
        // A new bitmap in each pass makes its allocation and release part of the time, and no pass
        // can reuse the storage of the last.
        QorSoftware::Graphics::CColourMap32bit bitmap;
        QorSoftware::Graphics::NSImageToCM32LimitSize(*photo, bitmap, 0, 1048576);
        benchmark::DoNotOptimize(bitmap.GetData());
    }
    state.counters["pixels/s"] =
        benchmark::Counter(double(state.iterations()) * kWidth * kHeight, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BackgroundPictureToBitmap3000x2000)->Unit(benchmark::kMillisecond);

void BM_EnumeratorSaveBackground3000x2000(benchmark::State& state)
{
    QorTest::ScratchFolder folder;
    folder.mkdir("out");
    QorSoftware::Graphics::CColourMap32bit bitmap;
    // The conversion, with the same limits as in the benchmark above, is done once here and stays
    // out of the time.
    QorSoftware::Graphics::NSImageToCM32LimitSize(*Photo(), bitmap, 0, 1048576);
    for (auto _ : state) {
        // Set anew in each pass, so no call starts from strings that an earlier call was handed.
        std::string id = "0123456789abcdef0123456789abcdef", descriptor;
        if (!QorSoftware::CQorBackgroundEnumerator::SaveBackground(bitmap, 150, folder.wpath("out"), L"Bench",
                                                                   QorSoftware::CQorBackgroundEnumerator::Fabrics, id,
                                                                   descriptor)) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    state.counters["pixels/s"] =
        benchmark::Counter(double(state.iterations()) * kWidth * kHeight, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EnumeratorSaveBackground3000x2000)->Unit(benchmark::kMillisecond);

} // namespace
