// The hoop catalogue: replaying a recorded hoop drawing, parsing the 6 KB square
// outline, making the process catalogue from the built-in catalogue file, and listing
// every hoop of a catalogue of 200.
#include "Hoops/Graphics.h"
#include "Hoops/HoopDatabase.h"
#include "Hoops/HoopDatabaseOSX.h"
#include "Hoops/XamlParsePathData.h"
#include "Hoops/hoops-sqlite/HoopsInSqliteDB.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace QorSoftware;

namespace {

// Two benchmarks share one outline text, which ParseSquareOutline feeds to a parser that draws
// into a recorder. One of them times that parsing, while the other parses once and times only the
// replay of the recording into CountingTarget. The two catalogue benchmarks are independent of
// this: one builds the process catalogue from a database file under a temporary data folder, and
// the other lists hoops from a JSON text made in memory.
constexpr int kCatalogueHoops = 200;
// Initialised before main runs, so GetFallback must be usable at that time.
const std::string kSquareOutline = Hoops::Sqlite::GetFallback("g_universal_square_100.xaml.txt");

// Counts calls: the replay itself, without a painter behind it.
class CountingTarget : public Drawing::IGraphics {
public:
    // Grows over all passes and is never set back. Reading it after the loop gives the replay a
    // result that is used.
    std::size_t calls = 0;
    void SetTransform(Hoops::FRect, const Hoops::FRect*, bool) override { ++calls; }
    void PushTransform() override { ++calls; }
    void PopTransform() override { ++calls; }
    void RenderPath() override { ++calls; }
    void StartFigure(float, float) override { ++calls; }
    // Counts the points handed over rather than the call, and AddBeziers does the same. A line of
    // 12 points adds 12.
    void AddLines(const CommonTypes::PointF*, int n) override { calls += std::size_t(n); }
    void AddBeziers(const CommonTypes::PointF*, int n) override { calls += std::size_t(n); }
    void AddRectangle(const CommonTypes::RectF&) override { ++calls; }
    void AddEllipse(const CommonTypes::RectF&) override { ++calls; }
    void Reset() override { ++calls; }
    void SetFillMode(Drawing::FillMode) override { ++calls; }
    void CloseFigure() override { ++calls; }
    void SetPenVisibility(bool) override { ++calls; }
    void SetPenColor(std::uint32_t) override { ++calls; }
    void SetPenWidth(float) override { ++calls; }
    void SetBrushVisibility(bool) override { ++calls; }
    void SetBrushColor(std::uint32_t) override { ++calls; }
    void SetSpecialBrush(SpecialBrush) override { ++calls; }
};

// Passes the outline to one parser line by line, without the newlines. In a text of ab, newline,
// cd, the first search ends at 2 and the next starts at 3; that one finds no newline, so the rest
// is parsed and start moves to the end. A newline at the very end adds no empty line, and an empty
// text parses nothing.
void ParseSquareOutline(Drawing::IGraphics& target)
{
    Drawing::CXamlParsePathData parser(target);
    std::size_t start = 0;
    while (start < kSquareOutline.size()) {
        const std::size_t end = kSquareOutline.find('\n', start);
        parser.Parse(kSquareOutline.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? kSquareOutline.size() : end + 1;
    }
}

void ReplayRecordedHoopDrawing(benchmark::State& state)
{
    auto recording = Drawing::MakeIGraphicsCacher();
    ParseSquareOutline(*recording);
    CountingTarget target;
    for (auto _ : state)
        Drawing::Draw(*recording, target);
    benchmark::DoNotOptimize(target.calls);
}
BENCHMARK(ReplayRecordedHoopDrawing)->Unit(benchmark::kMicrosecond);

void ParseSixKilobyteOutline(benchmark::State& state)
{
    for (auto _ : state) {
        // A new recorder for each pass, as a shared one would collect the drawing again and again.
        // Its creation and release are timed too.
        auto recording = Drawing::MakeIGraphicsCacher();
        ParseSquareOutline(*recording);
    }
    // Given as a rate, so the library divides the total by the elapsed time.
    state.counters["bytes/s"] =
        benchmark::Counter(double(state.iterations()) * double(kSquareOutline.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(ParseSixKilobyteOutline)->Unit(benchmark::kMicrosecond);

void MakeProcessCatalogueFromTheBuiltInFile(benchmark::State& state)
{
    char pattern[] = "/tmp/qor-bench-hoops-XXXXXX";
    const std::filesystem::path root = mkdtemp(pattern);
    // Set before the store is first asked for here, so that whatever is looked up under the user
    // data folder from then on lands in the temporary one.
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    auto* store = Hoops::Sqlite::GetHoopsInSqliteDB();
    // Taking the error code makes a failed removal at the end return quietly instead of throwing.
    std::error_code ignored;
    // The folder macro must expand to a quoted string, because it is joined with the file name as
    // two adjacent literals.
    if (!store->SetDatabaseFilepath(std::filesystem::path(QOR_HOOP_DATA_DIR "/desktop_hoops_01_0001.db").wstring()))
        state.SkipWithError("the built-in catalogue file cannot be opened");
    for (auto _ : state)
        benchmark::DoNotOptimize(Hoops::MakeHoopsDbOSX());
    std::filesystem::remove_all(root, ignored);
}
BENCHMARK(MakeProcessCatalogueFromTheBuiltInFile)->Unit(benchmark::kMillisecond);

void AllHoopsOfA200HoopCatalogue(benchmark::State& state)
{
    std::string hoops = "{\n";
    // The separator is written before every entry but the first, so the text has no trailing
    // comma. Name and id carry the index, which keeps the 200 entries apart.
    for (int i = 0; i < kCatalogueHoops; ++i)
        hoops += std::string(i ? ",\n" : "") + "\"HOOP_" + std::to_string(i) +
                 "\": {\"nameMm\": \"100 x 100 mm\", \"nameInch\": \"4 x 4 in\", \"naturalWidth\": \"1000\", "
                 "\"naturalHeight\": \"1000\", \"hoopIdZoru\": \"" + std::to_string(i) +
                 "\", \"overlapAreas\": \"-100,-1500,200,3000;\"}";
    hoops += "\n}";
    // The other three documents are empty objects and the outline source is a default one, so only
    // the hoops text supplies entries.
    const auto db = Hoops::MakeHoopsDb(hoops, "{}", "{}", "{}", Hoops::OutlineSource());
    std::int64_t listed = 0;
    // Adds up what each call really returned, so the rate would show a catalogue that dropped
    // entries. Using the size also keeps the call from being optimised away.
    for (auto _ : state)
        listed += std::int64_t(db->GetHoops().size());
    state.counters["hoops/s"] = benchmark::Counter(double(listed), benchmark::Counter::kIsRate);
}
BENCHMARK(AllHoopsOfA200HoopCatalogue)->Unit(benchmark::kMicrosecond);

} // namespace
