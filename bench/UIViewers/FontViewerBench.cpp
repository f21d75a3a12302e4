// The font viewer's filter over 1,000 fonts in 20 categories: two search words and the
// letter-size filter built, handed to the gallery, and the gallery reloaded with the
// items that pass.
#include "SkeinhubUI1/Viewers/FontViewer.h"

#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace QorPlatform;

namespace {

// A gallery inside a window is filled with made-up fonts and loaded once without a filter. Each
// iteration then goes the way of a changed search: predicates are built from the text, the size
// predicate is added, the conjunction is set on the gallery and the gallery is reloaded. The
// harness is declared first and so outlives the window and the gallery.
constexpr int kFonts = 1000;
constexpr int kCategories = 20;

void BM_FontViewerFilterOf1000Fonts(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 560, 480));
    auto gallery = Foundation::Make<QorGalleryView>(Foundation::MakeRect(0, 0, 536, 390));
    gallery->SetClassForItem([] { return Foundation::Make<QorFontViewerCVI>(); });
    gallery->SetSizeForItem({238, 108});
    gallery->AwakeFromLayout();
    window->ContentView()->AddSubview(gallery);
    QorGallerySections sections;
    for (int c = 0; c < kCategories; ++c) {
        Foundation::ValueArray items;
        // Steps of 20 from the section's own number give each section 50 fonts.
        for (int i = c; i < kFonts; i += kCategories) {
            auto m = Foundation::Make<QorFontViewerItemModel>();
            // The names end in an accented, capitalised word, while the search text below has it
            // plain and in lower case.
            m->fontName = (i % 3 ? "Brush " : "Block ") + std::to_string(i) + " Caf\xc3\xa9";
            // Only odd sections have "Script" in their category.
            m->fontCategory = c % 2 ? "Script " + std::to_string(c) : "Sport " + std::to_string(c);
            // Low sizes run from 5 to 44: font 47 covers 12 to 42.
            m->sizeLo = float(5 + i % 40);
            m->sizeHi = m->sizeLo + 30;
            m->isEnabled = true;
            items.push_back(Foundation::Value(m));
        }
        sections.push_back(QorGallerySectionModel::WithItems("Category " + std::to_string(c), std::move(items)));
    }
    gallery->SetSections(std::move(sections));
    gallery->ReloadData();
    for (auto _ : state) {
        // Built anew in each iteration, both because building is part of the cost and because the
        // list is moved away below.
        auto predicates = QorFontViewerSearchPredicates(" script cafe ");
        predicates.push_back(QorFontViewerSizePredicate(15, 5));
        gallery->SetFilterPredicate(QorFontViewerConjunction(std::move(predicates)));
        gallery->ReloadData();
        benchmark::DoNotOptimize(gallery->SectionsForEmptyState().size());
    }
    state.SetItemsProcessed(state.iterations() * kFonts);
    // The main run loop is shared, so timers started here must not remain for the next benchmark.
    Foundation::RunLoop::Main().InvalidateAllTimers();
}
BENCHMARK(BM_FontViewerFilterOf1000Fonts)->Unit(benchmark::kMillisecond);

} // namespace
