// The super-design gallery filled with every collection's thumbnails ("All"): 10
// collections of 10 designs, nine shapes each, the catalogue read and the sections
// built and reloaded. Reported as thumbnails/s.
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/DesignAssistants/SuperDesigns/QorSuperDesignViewController.h"

#include <benchmark/benchmark.h>

namespace {

// Writes 100 small descriptor and data file pairs into a scratch folder, points the super-designs
// root setting there, and then times how long the gallery takes to fill itself from them. Making
// the files, the controller and its window stays outside the timed loop.
constexpr int kCollections = 10, kDesignsPerCollection = 10;

void BM_SuperDesignGalleryAll(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    QorTest::ScratchFolder dir;
    for (int c = 0; c < kCollections; ++c)
        for (int d = 0; d < kDesignsPerCollection; ++d) {
            const std::string folder = "super/Collection" + std::to_string(c) + "/";
            const std::string name = "d" + std::to_string(d);
            dir.write(folder + name + ".efnt", "x");
            // Design names repeat from one collection to the next, so the collection number goes
            // into the "u" string to keep it unique: collection 3, design 7 gives u3d7.
            dir.write(folder + name + ".qorres",
                      QorTest::Descriptor("superDesign", "u" + std::to_string(c) + name, name,
                                          {{"superDesignFile", name + ".efnt"}},
                                          ",\"setName\":{\"en\":\"Set " + name + "\"}\n"));
        }
    QorTest::InstallSettings({{"SysSuperDesignsRootFolder", dir.wpath("super")}});
    auto vc = QorPlatform::Foundation::Make<QorSuperDesignViewController>();
    auto window = QorPlatform::Foundation::Make<QorPlatform::AppKit::Window>(QorPlatform::Foundation::MakeRect(0, 0, 300, 520));
    window->ContentView()->AddSubview(vc->GetView());
    for (auto _ : state)
        vc->fillSuperDesigns(nullptr);
    // Puts an empty set of settings in place, so that benchmarks run later in this process do not
    // see the scratch path.
    QorTest::InstallSettings({});
    // The 9 is the shapes per design, written by hand and not measured: 10 x 10 x 9 = 900 items
    // per iteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * kCollections * kDesignsPerCollection * 9);
}

} // namespace

BENCHMARK(BM_SuperDesignGalleryAll)->Unit(benchmark::kMillisecond);
