// The digitizer's thread list: one manufacturer of 5,000 threads in a system file.
// Figures are threads per second.
#include "Databases/ColourDBEx.h"
#include "Databases/Sqlite3Scope.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace QorSoftware;
using namespace QorSoftware::Data;

namespace {

void BM_EnumerateThreads5000(benchmark::State& state)
{
    // The process number in the name keeps two runs at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("colourdbex_bench_" + std::to_string(getpid()) + ".sqlite");
    std::filesystem::remove(path);
    CColourDBEx db;
    if (!db.OpenDb(path.wstring().c_str(), kColourDBSystemName)) {
        state.SkipWithError("cannot open");
        return;
    }
    sqlite3* c = db.Connection(0);
    Execute(c, "INSERT INTO Cdb_Manufacturers VALUES (1, 'Bench', 0)");
    // A single transaction, so SQLite does not commit 5,000 times.
    Execute(c, "BEGIN");
    // Display order runs from 5,000 down to 1, against the order of insertion, and the multiplier
    // scatters the colours.
    for (int i = 0; i < 5000; ++i)
        Execute(c, "INSERT INTO Cdb_ThreadData (ManufacturerID, SerialNumber, ThreadName, MaterialType, ThreadWeight, "
                   "NumberColours, ColourID, InsertionID, VariegationData, DisplayOrder, UUID) VALUES (1, ?, ?, 1, 5, 1, "
                   "?, ?, '', ?, 'u')",
                {std::to_string(i), "Thread " + std::to_string(i), std::int64_t{i * 7919 % 0xFFFFFF},
                 std::int64_t{i + 1}, std::int64_t{5000 - i}});
    Execute(c, "COMMIT");
    for (auto _ : state) {
        // Starts as null on each pass; the list handed back is freed inside the loop, so the
        // figure includes building and freeing it.
        ColourData* threads = nullptr;
        benchmark::DoNotOptimize(ColourDBs::EnumerateThreads(&db, "Bench", &threads, nullptr));
        ColourDBs::FreeThreads(threads);
    }
    state.SetItemsProcessed(state.iterations() * 5000);
    // The database is still open here; on a POSIX system the name goes now and the space when the
    // connection closes.
    std::filesystem::remove(path);
}
BENCHMARK(BM_EnumerateThreads5000)->Unit(benchmark::kMillisecond);

} // namespace
