// The quilt block model: the overlap test of a 1000-point inner contour against the
// block (target 1 ms), the preview of a 200 mm block with a stipple fill (target 500 ms)
// and a change of length A on the size page up to its redrawn labelled preview.
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBModel.h"

#include "Databases/BorderDatabase.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using QorSoftware::Databases::CBorderDatabase;
using QorSoftware::Databases::CBorderShape;

constexpr int kContourPoints = 1000;

// A round border shape of kContourPoints points; the index it got.
unsigned AddRoundShape()
{
    auto shape = std::make_shared<CBorderShape>();
    for (int i = 0; i < kContourPoints; ++i) {
        const double a = 2 * 3.14159265358979 * i / kContourPoints;
        shape->m_points.push_back({int(std::lround(5000 + 5000 * std::cos(a))), int(std::lround(5000 + 5000 * std::sin(a)))});
    }
    shape->m_corners.assign(shape->m_points.size(), 0);
    CBorderDatabase::Lock lock;
    lock.get().AddShape(shape);
    return unsigned(lock.get().GetCount() - 1);
}

struct Setup {
    Setup() { QorPlatform::AppKit::Application::Shared()->SetDefaultsDomain("com.skeinhub.dirozarida1.quiltblockbench"); }
    QorPlatform::AppKit::Headless::Harness harness;
};

void BM_QuiltBlockOverlapTest(benchmark::State& state)
{
    Setup setup;
    const unsigned index = AddRoundShape();
    auto model = QBModel::Make();
    model->setInnerShapeIndex(index);
    model->setStyle(2);
    // crossing the block's right edge: every edge pair is looked at until the crossing
    model->setInnerObjectInsertionPoint({2000, 1100});
    for (auto _ : state) {
        model->checkIntersection();
        benchmark::DoNotOptimize(model->innerIntersectWithQuiltBlock());
    }
    state.SetItemsProcessed(state.iterations() * kContourPoints);
}
BENCHMARK(BM_QuiltBlockOverlapTest)->Unit(benchmark::kMicrosecond);

void BM_QuiltBlockStipplePreview(benchmark::State& state)
{
    Setup setup;
    auto model = QBModel::Make();
    model->setStyle(4);
    model->quiltBlockShape()->setLengthA(200);
    model->setFillType(1);
    uint64_t stitches = 0;
    for (auto _ : state) {
        model->resetQuiltBlockPreview();
        benchmark::DoNotOptimize(model->quiltBlockPreview());
        stitches += model->quiltBlockStitchCount();
    }
    state.counters["stitches/s"] = benchmark::Counter(double(stitches), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_QuiltBlockStipplePreview)->Unit(benchmark::kMillisecond);

void BM_QuiltBlockSizePageLengthChange(benchmark::State& state)
{
    Setup setup;
    auto model = QBModel::Make();
    auto shape = model->quiltBlockShape();
    double length = 150;
    for (auto _ : state) {
        length = length == 150 ? 151 : 150;
        shape->setLengthA(length);
        benchmark::DoNotOptimize(shape->previewImage());
    }
}
BENCHMARK(BM_QuiltBlockSizePageLengthChange)->Unit(benchmark::kMillisecond);

} // namespace
