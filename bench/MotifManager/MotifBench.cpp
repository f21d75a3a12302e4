// Motif lines and motif lookups: a 1 m motif line with best-fit spacing and mitred ends
// (stitches/s), and GetMotifByID among 2,000 cached database records (lookups/s; the
// stored text of each record is decoded before timing).
#include "Databases/MotifDatabase.h"
#include "Databases/StoredTextForm.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "MotifManager/MotifFill.h"
#include "MotifManager/MotifInterface.h"
#include "MotifManager/MotifInterfaceFill.h"
#include "MotifManager/MultiMotifCachedDb.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace MotifRun;

namespace {

// Measures motif work at three levels: a line of motifs along a curve, a lookup by identifier in a
// cached database, and area fills. One wave shape, built and serialised by StoredWave, supplies
// the motif data for all of them except the route search, which works on bare sections. OneMotif
// stands in for a database wherever a line or fill asks for a motif, so those timings involve no
// SQLite. Line and fill rates count the points actually produced, summed over the passes.
constexpr int kLineLength = 10000; // 1 m in design units
constexpr int kCachedRecords = 2000;

std::vector<uint8_t> StoredWave()
{
    // A wave of 24 corner and curve points, one period.
    std::vector<PointI> pts;
    // The wave returns to zero at i = 0, 6, 12, 18 and 24 and changes side in between: i = 1 gives
    // (10, -56) and i = 7 gives (70, 64). Both ends are included, so there are 25 points.
    for (int i = 0; i <= 24; ++i)
        pts.push_back({i * 10, (i % 6 == 0) ? 0 : (i / 6 % 2 == 0 ? -60 : 60) + (i % 6) * 4});
    CPointRunMotif m;
    // A plain bool array is used because std::vector<bool> packs its values and cannot hand out a
    // bool pointer. Every third flag is set, the first and last point among them.
    std::unique_ptr<bool[]> types(new bool[pts.size()]);
    for (std::size_t i = 0; i < pts.size(); ++i)
        types[i] = i % 3 == 0;
    m.SetupFromPoints(pts.data(), int(pts.size()), types.get());
    std::vector<uint8_t> bytes;
    m.SerializeWrite(bytes);
    return bytes;
}

// Answers every identifier with a copy of the same motif, so callers may ask for any number. The
// copy is made per request and counts in the timings that use it.
class OneMotif : public IGetMotifByID {
public:
    OneMotif() : motif(MakePattern(10, 10, 2000, 2000, 120, 60, 25, 0, StoredWave())) {}
    std::shared_ptr<const IMotif> GetMotifByID(const MotifIdentifier&, bool) override { return motif->Clone(); }
    std::unique_ptr<CBaseMotif> motif;
};

void BM_MotifLineOneMetreBestFitMitred(benchmark::State& state)
{
    OneMotif source;
    // A gentle S across 1 m as corner-flag control points.
    const std::vector<PointI> curve{{0, 0}, {2500, 800}, {5000, 0}, {7500, -800}, {kLineLength, 0}};
    // Only the two ends are flagged 1; the three points between them are flagged 0.
    const std::vector<int> types{1, 0, 0, 0, 1};
    int64_t stitches = 0;
    for (auto _ : state) {
        CMotifRunHelper helper;
        helper.SetOutline_QorCurve(curve.data(), int(curve.size()), types.data(), 1.0, 1.0);
        helper.SetMotif({true, 1}, {120, 60}, false, false);
        helper.SetRunningLength(25);
        helper.SetSpacing(15);
        // The one setting that differs between the two registered runs: Arg(0) turns it off and
        // Arg(1) turns it on.
        helper.SetFitToCurve(state.range(0) != 0);
        std::vector<PointI> out;
        const int n = helper.GenerateMotifRunningLine(&source, out, true, EQorCurveHandling::CornerFlagCurve, 1.0,
                                                      MiteredEndParams{1, 45}, MiteredEndParams{2, 45});
        benchmark::DoNotOptimize(n);
        // Adds the real output size, so the rate stays right when the two runs lay different
        // numbers of stitches.
        stitches += int64_t(out.size());
    }
    state.SetItemsProcessed(stitches);
}
BENCHMARK(BM_MotifLineOneMetreBestFitMitred)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GetMotifByIDAmongCachedRecords(benchmark::State& state)
{
    QorTest::ScratchFolder folder;
    {
        CMotifDBEx db;
        if (!db.OpenDb(folder.wpath("system_mtf.sqlite").c_str(), "System")) {
            state.SkipWithError("no database");
            return;
        }
        const auto bytes = StoredWave();
        // The wave is converted once and all 2,000 records point to this text, so it can be freed
        // only after the last insert.
        char* text = Db_ConvertBinaryToText(bytes.data(), int32_t(bytes.size()));
        // One transaction holds all the inserts. Without it SQLite would commit each of the 2,000
        // records separately, which makes the setup much slower.
        sqlite3_exec(db.Connection(0), "BEGIN", nullptr, nullptr, nullptr);
        for (int id = 0; id < kCachedRecords; ++id) {
            MTFDb_Motif m;
            m.RunMotifID = id;
            m.CategoryID = 7;
            m.CategoryString = const_cast<char*>("Waves");
            m.DefaultWidth = 120;
            m.DefaultHeight = 60;
            m.MinWidth = m.MinHeight = 10;
            m.MaxWidth = m.MaxHeight = 2000;
            m.DefaultRunLength = 25;
            m.DataArray = text;
            m.DisplayOrder = id;
            db.AddMotif(0, &m);
        }
        sqlite3_exec(db.Connection(0), "COMMIT", nullptr, nullptr, nullptr);
        Db_FreeText(text);
    }
    // The setting must name the new database before the cache looks for it. It is cleared again at
    // the end, so later benchmarks do not inherit a path into the scratch folder.
    QorTest::InstallSettings({{"SystemMotifsDb", folder.wpath("system_mtf.sqlite")}});
    CMultiMotifCachedDb cache;
    // The last record is the longest walk; its text is decoded once before timing.
    const MotifIdentifier last{true, kCachedRecords - 1};
    benchmark::DoNotOptimize(cache.GetMotifByID(last, false));
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.GetMotifByID(last, false));
    state.SetItemsProcessed(state.iterations());
    QorTest::InstallSettings({});
}
BENCHMARK(BM_GetMotifByIDAmongCachedRecords)->Unit(benchmark::kMicrosecond);

// The motif fill core over a 100 x 100 mm square with two run makers, linked and
// optimised (needle points/s).
void BM_MotifFillCoreSquare100mm(benchmark::State& state)
{
    OneMotif source;
    // Both makers are set up once and lent to the fill of every pass by pointer, so they have to
    // outlive the loop. They differ in a single flag of the motif settings.
    CMotifRunMaker maker1, maker2;
    maker1.SetupMotif(&source, {{true, 1}, {120, 60}, false, false}, 1.0);
    maker2.SetupMotif(&source, {{true, 1}, {120, 60}, true, false}, 1.0);
    for (CMotifRunMaker* m : {&maker1, &maker2})
        m->overlapTest = false;
    std::vector<PointI> outline;
    constexpr int kSide = 1000;
    // Each of the four loops leaves out the corner where its side ends, because the next loop
    // begins with it. That gives 4000 points one unit apart without duplicates, and puts the
    // corners at indexes 0, 1000, 2000 and 3000.
    for (int x = 0; x < kSide; ++x)
        outline.push_back({x, 0});
    for (int y = 0; y < kSide; ++y)
        outline.push_back({kSide, y});
    for (int x = kSide; x > 0; --x)
        outline.push_back({x, kSide});
    for (int y = kSide; y > 0; --y)
        outline.push_back({0, y});
    const std::vector<int> corners{0, kSide, 2 * kSide, 3 * kSide};
    int64_t points = 0;
    for (auto _ : state) {
        CMotifFill fill;
        fill.maker1 = &maker1;
        fill.maker2 = &maker2;
        fill.optimiseLinks = 1;
        fill.SetOutlinePoints(outline.data(), int(outline.size()), corners.data(), int(corners.size()));
        fill.exitPoint = {kSide, kSide};
        benchmark::DoNotOptimize(fill.CreateMotifFill());
        points += int64_t(fill.resultPoints.size());
    }
    state.SetItemsProcessed(points);
}
BENCHMARK(BM_MotifFillCoreSquare100mm)->Unit(benchmark::kMillisecond);

// The route search over the largest section list it accepts (sections/s).
void BM_MotifFillRouteTwoThousandSections(benchmark::State& state)
{
    CMotifFill fill;
    std::vector<PointI> outline;
    // Four outline points are laid out for each section: it covers the first three, from at to at
    // + 2, and the fourth separates it from its neighbour.
    for (int i = 0; i < 4 * CMotifFill::kMaxRouteSections; ++i)
        outline.push_back({i, 0});
    fill.SetOutlinePoints(outline.data(), int(outline.size()), nullptr, 0);
    CMotifFill::Sections list;
    for (int s = 0; s < CMotifFill::kMaxRouteSections; ++s) {
        // Listed in a scrambled order along the border.
        const int at = (s * 7919) % CMotifFill::kMaxRouteSections * 4;
        auto section = std::make_unique<CStitchSection>();
        section->startPoint = {at, 0};
        section->endPoint = {at + 2, 0};
        section->points = {section->startPoint, section->endPoint};
        list.push_back(std::move(section));
    }
    for (auto _ : state) {
        std::vector<int> order;
        double ratio = 0.0;
        benchmark::DoNotOptimize(fill.SectionLinkOptimization(fill.outlines, list, order, ratio));
    }
    state.SetItemsProcessed(state.iterations() * CMotifFill::kMaxRouteSections);
}
BENCHMARK(BM_MotifFillRouteTwoThousandSections)->Unit(benchmark::kMillisecond);

} // namespace

// The whole motif fill through its helper: a 100 x 100 mm square at 30 degrees with two
// motifs alternating, prepared, laid, linked and turned back (needle points/s).
void BM_MotifFillHelperSquare100mmTwoMotifs(benchmark::State& state)
{
    OneMotif source;
    const std::vector<PointI> square{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    const std::vector<int> corners(4, 1);
    int64_t points = 0;
    for (auto _ : state) {
        CMotifFillHelper helper;
        helper.AddOutline(square.data(), 4, corners.data(), false, 0, 2);
        helper.SetMotif(0, {true, 1}, {60, 30}, false, false);
        // The source ignores the identifier, so both motifs have the same wave shape and differ in
        // size and in one flag.
        helper.SetMotif(1, {true, 2}, {40, 30}, true, false);
        helper.SetRunningStitch(true);
        helper.SetUsingMotif2(true, true);
        helper.SetGap(20, 20);
        helper.SetOffset(50, 0);
        helper.SetAngle(30);
        helper.SetStitchLength(25);
        std::vector<PointI> out;
        // The fill reads its settings from the helper, so all the calls above must come first.
        if (!MotifRun::MakeMotifFill(helper.Impl(), &source, 1.0, 1.0, false, out, 1.0, false))
            state.SkipWithError("no fill");
        points += int64_t(out.size());
    }
    state.counters["points/s"] = benchmark::Counter(double(points), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MotifFillHelperSquare100mmTwoMotifs)->Unit(benchmark::kMillisecond);
