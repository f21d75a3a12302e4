// Base64 throughput, motif rows through the chained iterators, and loading a shape
// catalogue of 1,000 shapes.
#include "Databases/BorderDatabase.h"
#include "Databases/MotifDatabase.h"
#include "Databases/StoredTextForm.h"
#include "Databases/SqliteIterators/MotifIterator.h"
#include "Fundamentals/Base64.h"
#include "Fundamentals/SettingsProvider/Singleton.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

using namespace QorSoftware;

namespace {

constexpr std::size_t kBase64Bytes = 16u << 20;
constexpr int kMotifsPerDatabase = 1000;
constexpr int kShapes = 1000;
constexpr int kPointsPerShape = 64;

std::vector<std::uint8_t> SomeBytes(std::size_t n)
{
    std::vector<std::uint8_t> bytes(n);
    std::uint32_t x = 12345;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = std::uint8_t(x >> 16);
    }
    return bytes;
}

void Base64Encode(benchmark::State& state)
{
    const auto bytes = SomeBytes(kBase64Bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(Data::base64_encode(bytes.data(), std::uint32_t(bytes.size())));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(Base64Encode)->Unit(benchmark::kMillisecond);

void Base64Decode(benchmark::State& state)
{
    const auto bytes = SomeBytes(kBase64Bytes);
    const std::string text = Data::base64_encode(bytes.data(), std::uint32_t(bytes.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(Data::base64_decode(text));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(Base64Decode)->Unit(benchmark::kMillisecond);

class Paths : public SettingsProvider::ISettingsProvider {
public:
    explicit Paths(std::map<std::string, std::wstring> p) : m_paths(std::move(p)) {}
    const wchar_t* GetSystemFilePathW(const char* key) override
    {
        const auto it = m_paths.find(key);
        return it == m_paths.end() ? nullptr : it->second.c_str();
    }
    ISettingsProvider* Clone() const override { return new Paths(m_paths); }
    void Release() override { delete this; }
    bool CheckFileExistsB(const char*) override { return false; }

private:
    std::map<std::string, std::wstring> m_paths;
};

// Two databases of 1,000 motifs each in a scratch folder, installed as the system and
// the user motif database.
struct MotifFolder {
    std::filesystem::path root;
    MotifFolder()
    {
        char pattern[] = "/tmp/qor-bench-motifs-XXXXXX";
        root = mkdtemp(pattern);
        const auto data = SomeBytes(4 + 9 * 60);
        char* text = Db_ConvertBinaryToText(data.data(), std::int32_t(data.size()));
        for (const char* name : {"system.sqlite", "user.sqlite"}) {
            CMotifDBEx db;
            db.OpenDb((root / name).wstring().c_str(), "System");
            sqlite3_exec(db.Connection(0), "BEGIN", nullptr, nullptr, nullptr);
            for (int i = 0; i < kMotifsPerDatabase; ++i) {
                MTFDb_Motif m;
                m.RunMotifID = i;
                m.CategoryString = const_cast<char*>(i % 2 ? "Odd" : "Even");
                m.CategoryID = -1;
                m.DataArray = text;
                m.DisplayOrder = i;
                db.AddMotif(0, &m);
            }
            sqlite3_exec(db.Connection(0), "COMMIT", nullptr, nullptr, nullptr);
        }
        Db_FreeText(text);
        SettingsProvider::Singleton::Lock lock;
        lock.set(Paths({{"SystemMotifsDb", (root / "system.sqlite").wstring()},
                        {"UserMotifsDb", (root / "user.sqlite").wstring()}}));
    }
    ~MotifFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void MotifRowsThroughMultiIterator(benchmark::State& state)
{
    MotifFolder folder;
    std::int64_t rows = 0;
    for (auto _ : state) {
        auto it = Data::Motifs::MakeIteratorSqlite(nullptr);
        for (it->First(); !it->IsDone(); it->Next()) {
            benchmark::DoNotOptimize(it->CurrentItem());
            ++rows;
        }
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(MotifRowsThroughMultiIterator)->Unit(benchmark::kMillisecond);

std::vector<std::uint8_t> CatalogueBytes()
{
    Databases::CBorderDatabase db;
    for (int s = 0; s < kShapes; ++s) {
        auto shape = std::make_shared<Databases::CBorderShape>();
        for (int i = 0; i < kPointsPerShape; ++i) {
            const double a = 2 * 3.14159265358979 * i / kPointsPerShape;
            shape->m_points.push_back({int(1000 + (500 + s) * std::cos(a)), int(1000 + 700 * std::sin(a))});
            shape->m_corners.push_back(i % 8 == 0);
        }
        if (s % 3 == 0)
            shape->m_extra = Databases::CBorderShapeExtra{{1, 2, 3, 4}, shape->m_points};
        db.AddShape(shape);
    }
    MemoryWriteArchiverT<CBaseArchiver> ar;
    db.Save(ar, Databases::kBorderVersion0300);
    return ar.GetBytes();
}

void LoadCatalogueOf1000Shapes(benchmark::State& state)
{
    const auto bytes = CatalogueBytes();
    char name[] = "/tmp/qor-bench-shapes-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
        state.SkipWithError("cannot write the catalogue");
    close(fd);
    const std::wstring path = std::filesystem::path(name).wstring();
    for (auto _ : state) {
        Databases::CBorderDatabase db;
        if (db.Load(path) != Databases::kBorderOk)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(db.GetCount());
    }
    std::filesystem::remove(name);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
    state.counters["shapes/s"] = benchmark::Counter(double(state.iterations()) * kShapes, benchmark::Counter::kIsRate);
}
BENCHMARK(LoadCatalogueOf1000Shapes)->Unit(benchmark::kMillisecond);

} // namespace
