// Reading and writing drawings the benchmark builds: 10,000 curve and Bezier paths of
// 1,000,000 points in all under nested groups, and a store holding a 100 MB blob.
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Draw/IO/Chunks.h"
#include "Brushwise/Draw/IO/KeyValueStore.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/ArchiverStream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// Shared out evenly over ten stacks, 1,000 paths each, so this should stay a multiple of ten; the
// division would drop a remainder.
constexpr int kPaths = 10000;
constexpr int kPointsPerPath = 100;
// Counts the outermost group, so nine more are nested inside it.
constexpr int kGroupDepth = 10;

// Builds the same tree on each call, with no random input, so that runs can be compared. Curve and
// Bezier paths alternate, which puts 500 of each into the innermost group of a stack.
std::unique_ptr<CRoot> BenchDrawing()
{
    auto root = std::make_unique<CRoot>();
    std::vector<PointF> points(kPointsPerPath);
    std::vector<int> corners(kPointsPerPath);
    // One fewer than the points, because the Bezier call takes triples: 99 entries make 33 of
    // them, and the hundredth point is used by the curve paths alone.
    std::vector<StatesBezierPoint> states(kPointsPerPath - 1);
    for (int i = 0; i < kPointsPerPath; ++i) {
        points[i] = {float(i), float(i * i % 97)};
        // Every third point is a corner: 0, 3, up to 99, which is 34 of 100.
        corners[i] = i % 3 == 0;
    }
    // The middle entry of each triple is the anchor and the two beside it are its control points,
    // so 0, 1, 2 become control, anchor, control.
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i] = i % 3 == 1 ? SmoothAnchor : ControlPoint;
    // Ten stacks of nested groups share the paths.
    for (int stack = 0; stack < 10; ++stack) {
        std::shared_ptr<CGroup> top = std::make_shared<CGroup>();
        CGroup* inner = top.get();
        for (int d = 1; d < kGroupDepth; ++d) {
            auto g = std::make_shared<CGroup>();
            CGroup* next = g.get();
            // The parent shares ownership of g, which keeps the raw pointer in inner valid after g
            // goes out of scope.
            inner->ChildAdd(g);
            inner = next;
        }
        for (int p = 0; p < kPaths / 10; ++p) {
            if (p % 2 == 0) {
                auto path = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
                path->AddCurve(points.data(), corners.data(), points.size());
                inner->ChildAdd(path);
            } else {
                auto path = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
                path->AddCurveWithPointTriples(points.data(), states.data(), states.size());
                path->fill.kind = 2;
                path->fill.InitializeDefaultGradientColours();
                inner->ChildAdd(path);
            }
        }
        root->ChildAdd(top);
    }
    return root;
}

// Prepares the input of the reading benchmark outside its timed loop. The bytes are returned by
// value, so they outlive the stream.
std::vector<std::uint8_t> TreeBytes(const CRoot& root)
{
    Archivers::MemoryStreamRW out;
    Chunks::WriteRootChunkV0(root, out);
    return out.Bytes();
}

void BM_WriteRootChunkV0(benchmark::State& state)
{
    const auto root = BenchDrawing();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new stream each time keeps the output from piling up; the growth of its buffer is part
        // of the time measured.
        Archivers::MemoryStreamRW out;
        Chunks::WriteRootChunkV0(*root, out);
        bytes = out.Bytes().size();
        benchmark::DoNotOptimize(out.Bytes().data());
    }
    // The same drawing is written each time, so the last size times the iterations is the total.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteRootChunkV0)->Unit(benchmark::kMillisecond);

void BM_ReadRootChunkV0(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = TreeBytes(*BenchDrawing());
    for (auto _ : state) {
        // A fresh root for each pass, so children do not add up. Its destruction falls inside the
        // loop and is timed as well.
        CRoot root;
        Archivers::BufferStreamRO in(bytes.data(), bytes.size());
        const auto r = Chunks::ReadRootChunkV0(root, in);
        // Warnings count as failure too: a read that passed over part of the drawing would
        // otherwise look fast.
        if (r.error || r.warnings)
            state.SkipWithError("the drawing did not read");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadRootChunkV0)->Unit(benchmark::kMillisecond);

// The blob makes up nearly all of the store, so the figures mostly show how fast bulk bytes move;
// the integer adds a small entry of another type.
KeyValueStore BigStore()
{
    KeyValueStore store;
    store["image-bytes"] = Blob(100'000'000, 0x5A);
    store["document-width"] = std::int64_t{1000};
    return store;
}

void BM_SerializeWriteV1(benchmark::State& state)
{
    const KeyValueStore store = BigStore();
    std::size_t bytes = 0;
    for (auto _ : state) {
        Archivers::MemoryStreamRW out;
        SerializeWriteV1(store, out, {});
        bytes = out.Bytes().size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SerializeWriteV1)->Unit(benchmark::kMillisecond);

void BM_SerializeReadV1(benchmark::State& state)
{
    Archivers::MemoryStreamRW form;
    SerializeWriteV1(BigStore(), form, {});
    // A reference, which spares a second copy of 100 MB; form must therefore live as long as the
    // loop.
    const std::vector<std::uint8_t>& bytes = form.Bytes();
    for (auto _ : state) {
        // Reading moves the stream on, so each pass starts with a new one over the same bytes.
        Archivers::BufferStreamRO in(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(SerializeReadV1(in, {}));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SerializeReadV1)->Unit(benchmark::kMillisecond);

void BM_SavePFFFV1(benchmark::State& state)
{
    const auto root = BenchDrawing();
    SavePFFFSource source;
    // A plain pointer that owns nothing: root must outlive source.
    source.root = root.get();
    source.documentSize = CommonTypes::SizeI{2000, 1000};
    std::size_t bytes = 0;
    for (auto _ : state) {
        Archivers::MemoryStreamRW out;
        // A result that tests true means the save failed.
        if (SavePFFFV1(out, source))
            state.SkipWithError("the drawing did not save");
        bytes = out.Bytes().size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SavePFFFV1)->Unit(benchmark::kMillisecond);

// The drawing is built and saved once before timing starts. The loop measures the load together
// with the release of its result, which goes out of scope at the end of each pass.
void BM_LoadPFFF(benchmark::State& state)
{
    const auto root = BenchDrawing();
    SavePFFFSource source;
    source.root = root.get();
    Archivers::MemoryStreamRW out;
    SavePFFFV1(out, source);
    const std::vector<std::uint8_t>& bytes = out.Bytes();
    for (auto _ : state) {
        Archivers::BufferStreamRO in(bytes.data(), bytes.size());
        const LoadPFFFResult r = LoadPFFF(in, {});
        if (r.error)
            state.SkipWithError("the drawing did not load");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadPFFF)->Unit(benchmark::kMillisecond);

} // namespace
