// Inputs are built here: outlines with holes, satin columns of both point models, lines
// and Bezier outlines of motif fills, of 200 points each; areas between colour changes for
// the preview picture.
#include "VodApp/Drawing/ShapeListDrawing.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/Drawing/DrawingContext.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace QorSoftware::VodApp::Drawing;
using ShapeListObjects::EnumData;

namespace {

struct BenchGroup {
    std::string path;
    std::vector<PointI> points;
    std::vector<int> types;
    EnumData::Type kind;
    EnumData Data() const
    {
        EnumData d;
        d.points = const_cast<PointI*>(points.data());
        d.intTypes = types.empty() ? nullptr : const_cast<int*>(types.data());
        d.count = uint32_t(points.size());
        d.type = kind;
        return d;
    }
};

std::vector<PointI> Ring(int cx, int cy, int r, int n)
{
    std::vector<PointI> out;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.141592653589793 * i / n;
        out.push_back(PointI{cx + int(r * std::cos(a)), cy + int(r * std::sin(a) * 0.7)});
    }
    return out;
}

// 100 objects' point groups: outlines and holes, lines, both column forms, Bezier outlines.
std::vector<BenchGroup> MakeGroups()
{
    std::vector<BenchGroup> groups;
    for (int o = 0; o < 100; ++o) {
        const int cx = (o % 10) * 400, cy = (o / 10) * 400;
        switch (o % 5) {
        case 0:
            groups.push_back({"outline", Ring(cx, cy, 180, 200), std::vector<int>(200, o % 2), EnumData::Type::ClosedOutline});
            groups.push_back({"hole.0", Ring(cx, cy, 60, 200), std::vector<int>(200, 1), EnumData::Type::ClosedOutline});
            break;
        case 1: {
            std::vector<PointI> line;
            for (int i = 0; i < 200; ++i)
                line.push_back(PointI{cx - 180 + i * 2, cy + (i % 7) * 10});
            groups.push_back({"outline", line, std::vector<int>(200, 0), EnumData::Type::OpenLine});
            break;
        }
        case 2: {
            std::vector<PointI> column;
            for (int i = 0; i < 100; ++i) {
                column.push_back(PointI{cx - 180 + i * 3, cy});
                column.push_back(PointI{cx - 180 + i * 3, cy + 60});
            }
            groups.push_back({"column", column, std::vector<int>(200, 1), EnumData::Type::SatinColumn});
            break;
        }
        case 3: {
            std::vector<PointI> column;
            std::vector<int> types;
            for (int i = 0; i < 33; ++i)
                for (int side = 0; side < 2; ++side)
                    for (int k = 0; k < 3; ++k) {
                        column.push_back(PointI{cx - 180 + i * 10 + (k - 1) * 3, cy + side * 60});
                        types.push_back(k == 1 ? 3 : 2);
                    }
            groups.push_back({"column", column, types, EnumData::Type::SatinColumn});
            break;
        }
        default: {
            // A motif fill's outline of Bezier nodes (in control, anchor, out control).
            std::vector<PointI> ring = Ring(cx, cy, 170, 198);
            std::vector<int> types;
            for (size_t i = 0; i < ring.size(); ++i)
                types.push_back(i % 3 == 1 ? 4 : 2);
            groups.push_back({"outline", ring, types, EnumData::Type::ClosedOutline});
            break;
        }
        }
    }
    return groups;
}

void BM_PathFlattenAndHitTest(benchmark::State& state)
{
    std::vector<PointF> pts;
    CBezierPath path;
    path.moveToPoint(PointF{0, 0}, false);
    for (int i = 0; i < 10000; ++i) {
        const float a = float(i) * 0.00062831853f;
        path.curveToPoint1(PointF{1000 * std::cos(a) + 3, 1000 * std::sin(a)}, PointF{1000 * std::cos(a) - 3, 1000 * std::sin(a)},
                           PointF{1000 * std::cos(a + 0.0006f), 1000 * std::sin(a + 0.0006f)});
    }
    path.closePath();
    for (auto _ : state) {
        auto copy = path.Clone(); // fresh caches: flattening included
        int inside = 0;
        for (int i = 0; i < 1000; ++i)
            inside += copy->containsPoint(float(i % 40) * 50 - 1000, float(i / 40) * 80 - 1000);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PathFlattenAndHitTest)->Unit(benchmark::kMillisecond);

void BM_DrawForStyle(benchmark::State& state)
{
    const bool raster = state.range(0) != 0;
    const std::vector<BenchGroup> groups = MakeGroups();
    const int w = raster ? 1920 : 64, h = raster ? 1080 : 64;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    auto platform = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), w, h, 1.0);
    platform->SetRecordOnly(!raster);
    platform->ConcatTransform(QorPlatform::Graphics::AffineMatrix::Scaling(0.45, 0.45));
    auto factory = MakeFactory_NSGraphicsContext();
    auto gc = MakeContext_NSGraphicsContext(*factory, platform);
    for (auto _ : state) {
        platform->ClearRecording();
        for (size_t i = 0; i < groups.size(); ++i)
            DrawForStyle(*gc, groups[i].path.c_str(), groups[i].Data(), nullptr,
                         i % 7 == 0 ? DrawStyle::Selected : DrawStyle::NotSelected, 2.2f);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(groups.size()));
}
BENCHMARK(BM_DrawForStyle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DrawSelectedBezierLine(benchmark::State& state)
{
    BenchGroup g{"outline", {}, {}, EnumData::Type::OpenLine};
    for (int i = 0; i < 2000; ++i) {
        g.points.push_back(PointI{i * 5, (i % 3 == 1) ? 0 : 20});
        g.types.push_back(i % 3 == 1 ? 3 : 2);
    }
    std::vector<uint32_t> pixels(size_t(64) * 64);
    auto platform = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 64, 64, 1.0);
    platform->SetRecordOnly(true);
    auto factory = MakeFactory_NSGraphicsContext();
    auto gc = MakeContext_NSGraphicsContext(*factory, platform);
    for (auto _ : state) {
        platform->ClearRecording();
        DrawSelected(*gc, g.path.c_str(), g.Data(), nullptr, 1.0f, 0.6f);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_DrawSelectedBezierLine)->Unit(benchmark::kMillisecond);

void BM_VodPreviewPicture(benchmark::State& state)
{
    using namespace ShapeListObjects;
    CShapeList list;
    for (int o = 0; o < 1000; ++o) {
        if (o % 50 == 0) {
            QorSoftware::ColourData c;
            c.colours[0] = uint32_t(o * 2654435761u) & 0xFFFFFF;
            list.push_back(std::make_shared<SColourStitch>(PointI{0, 0}, c));
            continue;
        }
        const std::vector<PointI> ring = Ring((o % 40) * 300, (o / 40) * 300, 140, 200);
        const std::vector<ECurvePointType> types(ring.size(), ECurvePointType::CornerPoint);
        auto fill = std::make_unique<SFillStitch>(ring.data(), types.data(), int32_t(ring.size()));
        list.push_back(std::make_shared<SArea>(std::move(fill), true, std::make_unique<SRunningStitch>(), o % 3 == 0));
    }
    QorSoftware::Archivers::MemoryStreamRW out;
    Save(list, out, HoopInfo{}, TextFieldMap{}, nullptr, {}, {}, SchemaWriteVersion::Current);
    const std::vector<uint8_t> bytes = out.GetBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(QorSoftware::CanFileManager::Drawing::VODToImage(bytes.data(), bytes.size(), 256, 256));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_VodPreviewPicture)->Unit(benchmark::kMillisecond);

} // namespace
