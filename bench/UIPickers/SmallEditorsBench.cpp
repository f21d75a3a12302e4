// The notes editor reading a keyword file of 5,000 keywords (100 categories of 50) made
// here, and 10,000 steps of the progress sheet, each drawn at once.
#include "SkeinhubUI1/Pickers/SmallEditors/Keyword.h"
#include "SkeinhubUI1/Pickers/SmallEditors/QorProgressWindow.h"

#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Times the keyword file reader and the progress sheet. The keyword benchmark writes its XML file
// to the temporary folder before timing, reads it afresh on each pass and then checks that no
// keyword was dropped. The progress benchmark puts a window on screen, runs a block that steps the
// sheet kSteps times, and lets the harness go idle before the next pass starts.
constexpr int kCategories = 100, kPerCategory = 50, kSteps = 10'000;

void BM_ReadKeywordFile(benchmark::State& state)
{
    const std::string path = std::filesystem::temp_directory_path() / "bench-keywords-Categories.xml";
    {
        // The stream lives in a scope of its own so that it is flushed and closed before the first
        // read; otherwise the end of the file could still be in its buffer.
        std::ofstream out(path);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Categories>\n";
        for (int c = 0; c < kCategories; ++c) {
            // The category's name is bare text inside its element, ahead of the Subcategory
            // children, so the reader has to separate the two.
            out << "  <Category>Category " << c << "\n";
            for (int k = 0; k < kPerCategory; ++k)
                out << "    <Subcategory>Keyword " << c << "." << k << "</Subcategory>\n";
            out << "  </Category>\n";
        }
        out << "</Categories>\n";
    }
    std::size_t keywords = 0;
    for (auto _ : state) {
        const KeywordList tree = ReadKeywordCategories(path);
        // Reset on each pass, so after the loop it holds the last tree's count and not a running
        // total. That is compared with 100 * 50 = 5000.
        keywords = 0;
        for (const auto& c : tree)
            keywords += c->children().size();
        benchmark::DoNotOptimize(keywords);
    }
    if (keywords != std::size_t(kCategories * kPerCategory))
        state.SkipWithError("keywords lost");
    state.SetItemsProcessed(state.iterations() * kCategories * kPerCategory);
    // The size is read from the file itself, so this has to come before the file is removed.
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadKeywordFile)->Unit(benchmark::kMillisecond);

void BM_ProgressSteps(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    auto document = QorPlatform::Foundation::Make<QorPlatform::AppKit::Window>(QorPlatform::Foundation::MakeRect(0, 0, 700, 500));
    // The window is not passed to the progress sheet; it is only made the key window before the
    // first block runs.
    document->MakeKeyAndOrderFront();
    for (auto _ : state) {
        QorProgressWindow::startProcessingBlock(
            [](const std::shared_ptr<QorProgressWindow>& progress) {
                // The number of steps matches the total given to startProcessingBlock, so the last
                // step is also the end of the progress.
                for (int i = 0; i < kSteps; ++i)
                    progress->stepIt();
            },
            uint64_t(kSteps));
        // Work the block leaves queued is run inside the same pass, so it is timed and does not
        // pile up for the next one.
        harness.RunUntilIdle();
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_ProgressSteps)->Unit(benchmark::kMillisecond);

} // namespace
