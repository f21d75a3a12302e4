// Font files on disk: loading glyphs from a 2 MB font, and compacting and estimating
// the dead space of a 5 MB font that holds every glyph twice. Figures are bytes/s of
// font file (and glyphs/s for the loads).
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "FontDataManager/FontDatabase.h"
#include "Fundamentals/FileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace QorSoftware;
using ShapeListObjects::CShapeList;

namespace {

// Each benchmark first writes its own font file through CFontDatabase: MakeFontFile asks FillGlyph
// for synthetic stitch lines and saves glyph after glyph until the storage has reached the wanted
// size. The file is then closed, and the measured calls open it again by its path. Loading works
// on one database that stays open for the whole run, while compaction and the dead space estimate
// are static calls that take only the path. The files lie in the temporary directory and are
// removed after the timed loop.
constexpr int kPointsPerLine = 400;
constexpr int kLinesPerGlyph = 4;
constexpr int kLoads = 10000;

// The process id in the name keeps two runs at the same time apart. Within one run the names
// passed in must differ.
std::filesystem::path TempPath(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("qor-bench-" + std::to_string(getpid()) + "-" + name);
}

void FillGlyph(CShapeList& list, uint32_t code)
{
    // The caller reuses one list for all glyphs. Without this, each glyph would also carry the
    // lines of those before it.
    list.clear();
    std::vector<ShapeListObjects::PointI> points(kPointsPerLine);
    std::vector<ShapeListObjects::ECurvePointType> types(kPointsPerLine, ShapeListObjects::ECurvePointType::CurvePoint);
    for (int line = 0; line < kLinesPerGlyph; ++line) {
        for (int i = 0; i < kPointsPerLine; ++i)
            points[i] = {int32_t(code * 7 + i * 13 + line), int32_t((i * i + line * 31) % 997)};
        list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(std::make_unique<ShapeListObjects::SRunningStitch>(
            points.data(), ShapeListObjects::PointTypeView(types.data()), kPointsPerLine, 20u)));
    }
}

// A one-list font of about `bytes` bytes; with `twice` every glyph is saved two times.
std::wstring MakeFontFile(const std::string& name, uint64_t bytes, bool twice)
{
    const auto path = TempPath(name);
    const std::wstring wide = Utf8PathToWide(path.string());
    CFontDatabase db;
    db.CreateFontDatabase(wide);
    CShapeList list;
    // The quad points at the list, so refilling the list is enough to change what the next
    // SaveGlyph gets. The other three places stay null.
    CShapeListQuad quad{{&list, nullptr, nullptr, nullptr}};
    // The length is tested before a glyph is saved, so the storage ends at or a little above the
    // wanted size. The loop ends only because saving makes the storage grow.
    for (uint32_t code = 33; db.GetStorage()->GetLength() < bytes; ++code) {
        FillGlyph(list, code);
        db.SaveGlyph(quad, code);
        if (twice)
            db.SaveGlyph(quad, code);
    }
    db.CloseFontDatabase();
    return wide;
}

void BM_LoadGlyphs(benchmark::State& state)
{
    const std::wstring path = MakeFontFile("load.efnt", 2u << 20, false);
    CFontDatabase db;
    db.OpenFontDatabase(path, true);
    // The first call, with a null buffer, gives only the count that sizes the vector; the second
    // fills it. Both must pass the same flag, or the count may not fit the codes.
    std::vector<uint32_t> codes(db.GetAvailableChars(true, nullptr));
    db.GetAvailableChars(true, codes.data());
    const uint64_t length = db.GetStorage()->GetLength();
    CShapeList list;
    CShapeListQuad quad{{&list, nullptr, nullptr, nullptr}};
    // The remainder walks through the codes in order and starts again at the first, so the loads
    // are spread over the whole font.
    for (auto _ : state)
        for (int i = 0; i < kLoads; ++i)
            benchmark::DoNotOptimize(db.LoadGlyph(quad, codes[std::size_t(i) % codes.size()]));
    state.SetItemsProcessed(state.iterations() * kLoads);
    // A load is counted as the average share of the file per glyph. The division comes first and
    // drops its remainder.
    state.SetBytesProcessed(int64_t(state.iterations()) * kLoads * int64_t(length / codes.size()));
    db.CloseFontDatabase();
    std::filesystem::remove(WidePathToUtf8(path));
}
BENCHMARK(BM_LoadGlyphs)->Unit(benchmark::kMillisecond);

void BM_CompressFontDatabase(benchmark::State& state)
{
    const std::wstring source = MakeFontFile("compress-source.efnt", 5u << 20, true);
    const std::string sourceUtf8 = WidePathToUtf8(source);
    const auto work = TempPath("compress.efnt");
    const std::wstring wide = Utf8PathToWide(work.string());
    const auto size = std::filesystem::file_size(sourceUtf8);
    for (auto _ : state) {
        // Compaction changes the file it is given, so each pass needs a fresh copy of the
        // uncompacted source. The clock stands still while it is copied, and overwriting is needed
        // because the previous pass left its result there.
        state.PauseTiming();
        std::filesystem::copy_file(sourceUtf8, work, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        if (!CFontDatabase::CompressFontDatabase(wide))
            state.SkipWithError("compaction failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    std::filesystem::remove(work);
    std::filesystem::remove(sourceUtf8);
}
BENCHMARK(BM_CompressFontDatabase)->Unit(benchmark::kMillisecond);

void BM_CalculateRedundantSpace(benchmark::State& state)
{
    const std::wstring path = MakeFontFile("redundant.efnt", 5u << 20, true);
    // The size is taken once before the loop, as every pass works on this same file.
    const auto size = std::filesystem::file_size(WidePathToUtf8(path));
    for (auto _ : state)
        benchmark::DoNotOptimize(CFontDatabase::CalculateRedundantSpace(path));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    std::filesystem::remove(WidePathToUtf8(path));
}
BENCHMARK(BM_CalculateRedundantSpace)->Unit(benchmark::kMillisecond);

} // namespace
