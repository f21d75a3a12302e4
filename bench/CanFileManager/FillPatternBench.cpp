// Pattern fills: the scan-line shape and groups of a 200 x 300 mm outline with 20 holes
// (should grow linearly with the rows: the outline is scaled in height), a system
// pattern bitmap from the cache, the repeat tile of a user pattern read again after its
// database changed; whole fill objects stitched (100 x 100 mm at density 4, angle 45,
// underlay 2: under 50 ms; 200 x 300 mm with 20 holes: under 300 ms), the pixel-grid
// underlay shrink of 200 x 200 mm (under 150 ms), and fills stitched on 1 and 16 threads
// (16 threads at least 8 times the one-thread rate: the fill-pattern locks are held
// only for single queries).
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/FillPatternImpl.h"
#include "CanFileManager/PatternFillUnderlay.h"
#include "CanFileManager/FillShape.h"
#include "CanFileManager/SystemFills.h"
#include "CanFileManager/UserFills.h"
#include "CanFileManager/tests/FillDatabaseFixtures.h"
#include "CanFileManager/tests/TiffFixture.h"
#include "Fundamentals/tests/ResourceTestFolder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using QorSoftware::CommonTypes::PointI;

namespace {

// Outline 2000 wide and `height` high with 20 round holes of 20-point rings.
void Outline(int height, std::vector<PointI>& points, std::vector<int>& types, std::vector<int>& counts)
{
    // The outline comes first and is not closed by a repeated point. FillObject relies on this: it
    // takes the first four points as the outline and everything after them as holes.
    points = {{0, 0}, {2000, 0}, {2000, height}, {0, height}};
    counts = {4};
    for (int h = 0; h < 20; ++h) {
        // The holes stand in five rows of four. For h = 6 and a height of 3000 the centre is
        // (1250, 900) and the radius 150. The radius is at most a fifteenth of the height while
        // the rows are a fifth apart, so holes do not touch at any height.
        const double cx = 250 + 500 * (h % 4), cy = (h / 4 + 0.5) * height / 5.0, r = std::min(150.0, height / 15.0);
        for (int i = 0; i < 20; ++i) {
            const double a = 2 * 3.141592653589793 * i / 20;
            points.push_back({int(std::lround(cx + r * std::cos(a))), int(std::lround(cy + r * std::sin(a)))});
        }
        counts.push_back(20);
    }
    types.assign(points.size(), 1);
}

void BM_FillShapeScanLinesAndGroups(benchmark::State& state)
{
    std::vector<PointI> points;
    std::vector<int> types, counts;
    Outline(int(state.range(0)), points, types, counts);
    int64_t rows = 0;
    for (auto _ : state) {
        QorSoftware::FillShape fs;
        // The rotation gets a copy, so the original points stay unturned for the next iteration.
        std::vector<PointI> turned = points;
        fs.RotateFillArea(turned, counts, 30);
        // The order is fixed: the scan lines come from the turned points, the groups from the scan
        // lines, and the removal works on the groups. Each step uses what the one before left in
        // fs.
        fs.GetScanLines(turned, types, counts, 2, false);
        fs.GroupScanLines();
        fs.RemoveUnusedLineFromGroupsNormal(4);
        rows += fs.GetScanlineYRange();
        benchmark::DoNotOptimize(fs.groupCount);
    }
    // The rows of all iterations are added up, and kIsRate divides the sum by the elapsed time.
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillShapeScanLinesAndGroups)->Arg(1500)->Arg(3000)->Arg(6000)->Unit(benchmark::kMillisecond);

void BM_SystemFillBitmapFromCache(benchmark::State& state)
{
    // Declared first, so the folder is destroyed last, after the fills that were made from its
    // file.
    QorTest::ScratchFolder folder;
    const auto page = TiffFixture::Bilevel(128, 128, [](uint32_t x, uint32_t y) { return (x * 7 + y) % 11 == 0; });
    FillDatabaseFixtures::WriteFile(folder.path("fills.bin"), TiffFixture::Build({page, page}));
    // The setting has to name the scratch file before the system fills are made and asked for a
    // bitmap.
    QorTest::InstallSettings({{"SystemFills", folder.wpath("fills.bin")}});
    auto fills = ShapeListObjects::MakeSystemFills();
    // This first request is outside the timed loop, so that the loop finds the bitmap in the
    // cache.
    fills->GetBitmap(21);
    int64_t pixels = 0;
    for (auto _ : state) {
        auto map = fills->GetBitmap(21);
        pixels += int64_t(map->GetSize().width) * map->GetSize().height;
        benchmark::DoNotOptimize(map);
    }
    state.counters["pixels/s"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SystemFillBitmapFromCache);

void BM_UserPatternRepeatAfterReload(benchmark::State& state)
{
    QorTest::ScratchFolder folder;
    const std::string path = folder.path("user.sqlite");
    std::vector<std::pair<int, QorSoftware::Graphics::BWMap>> fills;
    for (int id = 1; id <= 50; ++id) {
        // The widths run from 65 to 114, so no two patterns have the same size.
        QorSoftware::Graphics::BWMap map(64 + id, 64);
        // One pixel is set per row, and the remainder keeps its column inside the map. For id 50
        // and y = 3 that is 150 % 114 = 36.
        for (int y = 0; y < 64; ++y)
            map.SetPixel((y * id) % (64 + id), y);
        fills.emplace_back(id, map);
    }
    FillDatabaseFixtures::WriteUserFills(path, fills);
    QorTest::InstallSettings({{"UserFillsDb", folder.wpath("user.sqlite")}});
    for (auto _ : state) {
        // The file time has to move on in every iteration, or the database would look unchanged
        // and nothing would be read again.
        FillDatabaseFixtures::SetModificationTime(path, FillDatabaseFixtures::NextModificationTime());
        {
            // The inner block limits the lock to the check for a change; it is released before the
            // repeat is asked for.
            ShapeListObjects::IUserFills::Lock lock;
            lock.get()->BumpForPossibleFillDbChange();
        }
        benchmark::DoNotOptimize(QorSoftware::GetPatternRepeat(525, 4));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_UserPatternRepeatAfterReload)->Unit(benchmark::kMillisecond);

std::unique_ptr<ShapeListObjects::SFillStitch> FillObject(int height, bool holes)
{
    std::vector<PointI> points;
    std::vector<int> types, counts;
    Outline(height, points, types, counts);
    // There is one entry for every point, holes included, so the same offset serves both arrays.
    const std::vector<ShapeListObjects::ECurvePointType> corners(points.size(),
                                                                 ShapeListObjects::ECurvePointType::CornerPoint);
    auto fill = std::make_unique<ShapeListObjects::SFillStitch>(points.data(), corners.data(), 4);
    // The step adds the size of the current hole before h moves on, so first goes from 4 to 24, 44
    // and so on up to 384 for the last hole. The other way round, the last step would read past
    // the end of counts.
    for (int h = 1, first = 4; holes && h < int(counts.size()); first += counts[size_t(h)], ++h)
        fill->ModifyPointGroup("hole", points.data() + first, corners.data() + first, counts[size_t(h)],
                               ShapeListObjects::EModifyPointGroupOperation::Add);
    fill->angle = 45;
    fill->underlay = 2;
    fill->SetSingleDensity(4);
    return fill;
}

// A square fill of the given side (design units) without holes.
std::unique_ptr<ShapeListObjects::SFillStitch> SquareFill(int side)
{
    const std::vector<PointI> points{{0, 0}, {side, 0}, {side, side}, {0, side}};
    const std::vector<ShapeListObjects::ECurvePointType> corners(4, ShapeListObjects::ECurvePointType::CornerPoint);
    auto fill = std::make_unique<ShapeListObjects::SFillStitch>(points.data(), corners.data(), 4);
    fill->angle = 45;
    fill->underlay = 2;
    fill->SetSingleDensity(4);
    return fill;
}

void StitchFillObject(benchmark::State& state, const ShapeListObjects::SFillStitch& fill)
{
    int64_t stitches = 0;
    for (auto _ : state) {
        // Every pass stitches into a new context, so nothing collected in one carries over to the
        // next.
        auto ctx = ShapeListObjects::ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        fill.CreateStitches(*ctx);
        // No destination is passed; only the returned count is used.
        stitches += int64_t(fill.GetStitchBuffer()->GetStitches(nullptr, 1u << 30));
    }
    state.counters["stitches/s"] = benchmark::Counter(double(stitches), benchmark::Counter::kIsRate);
}

// The temporary fill lives until the whole call has returned, so the reference stays valid through
// all iterations.
void BM_PatternFillSquare100mm(benchmark::State& state) { StitchFillObject(state, *SquareFill(1000)); }
BENCHMARK(BM_PatternFillSquare100mm)->Unit(benchmark::kMillisecond);

void BM_PatternFillPlateWithHoles(benchmark::State& state) { StitchFillObject(state, *FillObject(3000, true)); }
BENCHMARK(BM_PatternFillPlateWithHoles)->Unit(benchmark::kMillisecond);

void BM_ShrinkShapeForUnderlay200mm(benchmark::State& state)
{
    // Here the ring is closed by repeating its first point, unlike the outlines given to the fill
    // objects above.
    const std::vector<PointI> square{{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}, {0, 0}};
    int64_t pixels = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ShapeListObjects::ShrinkShapeForUnderlay({square}, 15));
        // The coordinates 0 to 2000 are both included, which makes 2001 pixels per side.
        pixels += int64_t(2001) * 2001;
    }
    state.counters["pixels/s"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShrinkShapeForUnderlay200mm)->Unit(benchmark::kMillisecond);

// Each thread stitches fills of its own, as the stitch pipeline does one object per task.
void BM_PatternFillsOnThreads(benchmark::State& state)
{
    // The function runs once in each thread, so every thread has its own source fill and no object
    // is shared between them.
    auto fill = SquareFill(400);
    int64_t fills = 0;
    for (auto _ : state) {
        auto ctx = ShapeListObjects::ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        // The clone receives the stitches, so the source stays as it was built. The cost of
        // copying is part of the figure.
        auto copy = fill->Clone();
        copy->CreateStitches(*ctx);
        ++fills;
    }
    state.counters["fills/s"] = benchmark::Counter(double(fills), benchmark::Counter::kIsRate);
}
// Wall-clock time is needed to compare the thread counts, since processor time would not show how
// much sooner the work is done.
BENCHMARK(BM_PatternFillsOnThreads)->Threads(1)->Threads(16)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
