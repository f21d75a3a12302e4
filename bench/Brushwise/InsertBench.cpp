// Other files and text brought into a drawing: a BWD file of about 5 MB (1,900 paths of
// 100 smooth anchors) inserted into an empty drawing, and 200 characters of an installed
// sans-serif face turned into outline paths.
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Application/InsertFromFile.h"
#include "Brushwise/Draw/TextToOutlines.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/FileSystem.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// Lays the paths out in rows of 40 cells of 100 units, saves the tree to memory as BWD bytes and
// returns those. With 1,900 paths the last, p = 1899, lands at column 19 of row 47, so its cell
// starts at (1900, 4700) and the 48 rows stay inside the 4000 by 5000 document size set below.
std::vector<std::uint8_t> InsertBenchBwd(int paths)
{
    auto root = std::make_unique<CRoot>();
    std::vector<PointF> points;
    std::vector<StatesBezierPoint> states;
    for (int p = 0; p < paths; ++p) {
        const float x0 = float(p % 40) * 100.0f, y0 = float(p / 40) * 100.0f;
        points.clear();
        states.clear();
        for (int a = 0; a < 100; ++a) {
            // Anchors run from x0 + 10 to x0 + 89.2 and alternate between y0 + 30 and y0 + 70, so
            // a path never leaves its own cell.
            const float x = x0 + 10.0f + float(a) * 0.8f, y = y0 + 50.0f + ((a % 2) ? 20.0f : -20.0f);
            points.insert(points.end(), {PointF{x - 0.3f, y}, PointF{x, y}, PointF{x + 0.3f, y}});
            states.insert(states.end(), {ControlPoint, SmoothAnchor, ControlPoint});
        }
        auto path = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
        path->AddCurveWithPointTriples(points.data(), states.data(), points.size());
        root->ChildAdd(path);
    }
    SavePFFFSource source;
    // The source holds a plain pointer, so root has to stay alive until SavePFFFV1 has returned.
    source.root = root.get();
    source.documentSize = CommonTypes::SizeI{4000, 5000};
    Archivers::MemoryStreamRW out;
    SavePFFFV1(out, source);
    return out.Bytes();
}

void BM_InsertFromPFFF_5MB(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = InsertBenchBwd(1900);
    // The process id in the name keeps two runs at the same time from overwriting each other's
    // file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("qor-insert-bench-" + std::to_string(::getpid()) + ".bwd")).string();
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // first pass opens the file.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::wstring path = Utf8PathToWide(file);
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass inserts into a new document, so nothing piles up from one pass to the next;
        // making and destroying it are kept out of the time.
        auto document = MakeDocument();
        state.ResumeTiming();
        benchmark::DoNotOptimize(InsertFromPFFF(*document, path, {true, true, false}));
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(file);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_InsertFromPFFF_5MB)->Unit(benchmark::kMillisecond);

void BM_TextToOutlines_200Characters(benchmark::State& state)
{
    TextParams params;
    params.fontFamily = L"DejaVu Sans";
    params.pointSize = 72;
    for (int i = 0; i < 4; ++i)
        params.text += L"The quick brown fox jumps over the lazy dog; 0123456789!\n";
    // One sentence is 57 characters with its line break, so four make 228; the cut to 200 keeps
    // three whole lines and 29 characters of the fourth.
    params.text.resize(200);
    params.alignment = TextHorizontalAlignment::Centre;
    // A trial call before the timing loop: an empty result means there are no outlines to measure,
    // so the benchmark reports that and leaves without entering the loop.
    if (!CreateTextGroupWithQorBezierPath(params, true)) {
        state.SkipWithError("no DejaVu Sans installed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CreateTextGroupWithQorBezierPath(params, true));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 200);
}
BENCHMARK(BM_TextToOutlines_200Characters)->Unit(benchmark::kMillisecond);

} // namespace
