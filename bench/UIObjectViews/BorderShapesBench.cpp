// Every shape of a 344-shape border list drawn as a grid item picture 60 points high,
// and once more through the fitted pictures, which are found by name after the first.
#include "SkeinhubUI1/ObjectViews/OtherUI/BorderShapeItem.h"
#include "SkeinhubUI1/ObjectViews/tests/ShapeListFixture.h"

#include "Platform/Graphics/Image.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kShapes = 344;

// Stars of 24 points, half corners and half curve points, of growing width.
void InstallShapeList()
{
    static QorTest::ScratchFolder* folder = [] {
        std::vector<std::shared_ptr<QorSoftware::Databases::CBorderShape>> shapes;
        for (int s = 0; s < kShapes; ++s) {
            auto shape = std::make_shared<QorSoftware::Databases::CBorderShape>();
            for (int i = 0; i <= 24; ++i) {
                const double a = 2 * M_PI * (i % 24) / 24, r = i % 2 ? 400 : 1000;
                shape->m_points.push_back({int32_t(std::lround(r * (1 + s % 5) * std::cos(a))),
                                           int32_t(std::lround(r * std::sin(a)))});
                shape->m_corners.push_back(i % 4 < 2 ? 1 : 0);
            }
            shapes.push_back(shape);
        }
        auto* f = new QorTest::ScratchFolder;
        f->write("BorderShapes.bdr", ShapeListFixture::Bytes(shapes));
        return f;
    }();
    QorTest::InstallSettings({{"BorderShapes", folder->wpath("BorderShapes.bdr")}});
}

void BM_ItemPicturesOfAllShapes(benchmark::State& state)
{
    InstallShapeList();
    const QorPlatform::Graphics::Color black{0, 0, 0, 1};
    for (auto _ : state)
        for (int i = 0; i < kShapes; ++i)
            benchmark::DoNotOptimize(BorderShapeItem::imageFromShape(i, uint64_t(60), black, 0, 1));
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_ItemPicturesOfAllShapes)->Unit(benchmark::kMillisecond);

void BM_FittedPicturesFoundByName(benchmark::State& state)
{
    InstallShapeList();
    for (auto _ : state)
        for (int i = 0; i < kShapes; ++i)
            benchmark::DoNotOptimize(BorderShapeItem::imageFromShape(i, 60.0f, 60.0f));
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_FittedPicturesFoundByName)->Unit(benchmark::kMicrosecond);

} // namespace
