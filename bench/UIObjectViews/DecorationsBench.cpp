// Opening the bead decorations sheet over 200 installed beads, each with a 64 x 64
// thumbnail read and tinted for the list and two previews, up to the sheet shown with the
// remembered bead chosen, then closing it.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/ObjectViews/Decorations/QorDecorationsWC.h"
#include "SkeinhubUI1/ObjectViews/tests/BeadResourceFixture.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kBeads = 200;
constexpr uint32_t kThumbnailSide = 64;

void BM_OpenDecorationsSheet(benchmark::State& state)
{
    QorTest::ScratchFolder folder;
    QorTest::WriteBeadPictures(folder, "beads", kThumbnailSide, kThumbnailSide);
    for (int i = 0; i < kBeads; ++i)
        QorTest::WriteBeadDescriptor(folder, "beads/b" + std::to_string(i) + ".qorres", "bead-" + std::to_string(i),
                                     "Bead " + std::to_string(i), ",\"displayOrder\":\"" + std::to_string(kBeads - i) + "\"",
                                     {20, 30, 40}, 30);
    QorTest::InstallSettings({{"BeadsSystemRootFolder", folder.wpath("beads")}});
    QorPlatform::AppKit::Headless::Harness harness;
    auto parent = QorPlatform::Foundation::Make<QorPlatform::AppKit::Window>(QorPlatform::Foundation::MakeRect(0, 0, 800, 600));
    parent->MakeKeyAndOrderFront();
    for (auto _ : state) {
        auto wc = QorPlatform::Foundation::Make<QorDecorationsWC>();
        wc->beadInfoUI()->setUuid("bead-100");
        parent->BeginSheet(wc->GetWindow(), [](long) {});
        harness.RunUntilIdle();
        benchmark::DoNotOptimize(wc->beadInfoUI()->previewPerspective());
        wc->clickedCancel(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kBeads);
    QorTest::InstallSettings({});
}
BENCHMARK(BM_OpenDecorationsSheet)->Unit(benchmark::kMillisecond);

} // namespace
