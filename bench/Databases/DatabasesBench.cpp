// Base64 throughput, motif rows through the chained iterators, loading a shape
// catalogue of 1,000 shapes, the thread-colour database: opening, listing a range of
// 500 threads, listing every range of 132 ranges and 25,000 threads, the nearest of 10,000 colours and reordering 10,000 user threads, and a
// 700 x 700 picture made into a user fill pattern.
#include "Databases/BorderDatabase.h"
#include "Databases/MotifDatabase.h"
#include "Databases/NearestColour.h"
#include "Databases/Sqlite3Scope.h"
#include "Databases/ThreadColourDB.h"
#include "Databases/UserFillBitmap/FillBitmapFilter.h"
#include "Databases/StoredTextForm.h"
#include "Databases/SqliteIterators/MotifIterator.h"
#include "Fundamentals/Base64.h"
#include "Fundamentals/SettingsProvider/Singleton.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

using namespace QorSoftware;

namespace {

// 16,777,216 bytes, one more than a multiple of three, so encoding also has to deal with an
// incomplete last group.
constexpr std::size_t kBase64Bytes = 16u << 20;
constexpr int kMotifsPerDatabase = 1000;
constexpr int kShapes = 1000;
constexpr int kPointsPerShape = 64;
constexpr int kThreadsPerRange = 500;
// 25,000 threads over 132 ranges give 190 to each of the first 52 and 189 to each of the rest.
constexpr int kManyRanges = 132;
constexpr int kManyThreads = 25000;
constexpr std::size_t kHugeNameBytes = 32u << 20;
constexpr unsigned kNearestColours = 10000;
constexpr int kUserThreadsToMove = 10000;
constexpr int kMovedEvery = 10;

// A linear congruential generator with a fixed seed, so runs work on the same bytes. It takes bits
// 16 to 23 because the lowest bits of such a generator repeat after a few steps.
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
    // Counts the decoded bytes and not the longer text, so the figure compares directly with that
    // of encoding.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(Base64Decode)->Unit(benchmark::kMillisecond);

// Answers path lookups from a fixed map, which lets the fixtures point the database code at their
// scratch files.
class Paths : public SettingsProvider::ISettingsProvider {
public:
    explicit Paths(std::map<std::string, std::wstring> p) : m_paths(std::move(p)) {}
    // The pointer leads into the map, so it holds only as long as this object does. An unknown key
    // gives null.
    const wchar_t* GetSystemFilePathW(const char* key) override
    {
        const auto it = m_paths.find(key);
        return it == m_paths.end() ? nullptr : it->second.c_str();
    }
    ISettingsProvider* Clone() const override { return new Paths(m_paths); }
    // Deletes the object itself, so it is meant for the heap copies that Clone returns, not for
    // the temporaries that the fixtures pass to set.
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
        // A writable array, since mkdtemp replaces the X characters in place with the unique part
        // of the name.
        char pattern[] = "/tmp/qor-bench-motifs-XXXXXX";
        root = mkdtemp(pattern);
        // 544 bytes turned into text once and shared by the 2,000 rows. The text must stay alive
        // until both databases are filled, so it is freed after the outer loop.
        const auto data = SomeBytes(4 + 9 * 60);
        char* text = Db_ConvertBinaryToText(data.data(), std::int32_t(data.size()));
        for (const char* name : {"system.sqlite", "user.sqlite"}) {
            CMotifDBEx db;
            db.OpenDb((root / name).wstring().c_str(), "System");
            // One transaction per database; committing 1,000 rows one by one would make the setup
            // far slower.
            sqlite3_exec(db.Connection(0), "BEGIN", nullptr, nullptr, nullptr);
            for (int i = 0; i < kMotifsPerDatabase; ++i) {
                MTFDb_Motif m;
                m.RunMotifID = i;
                // Alternates two categories, 500 motifs in each. The cast is there because the
                // field is a plain char pointer, which a string literal does not convert to.
                m.CategoryString = const_cast<char*>(i % 2 ? "Odd" : "Even");
                m.CategoryID = -1;
                m.DataArray = text;
                m.DisplayOrder = i;
                db.AddMotif(0, &m);
            }
            sqlite3_exec(db.Connection(0), "COMMIT", nullptr, nullptr, nullptr);
        }
        Db_FreeText(text);
        // The paths go in after both files are complete; the lock is held to the end of the
        // constructor.
        SettingsProvider::Singleton::Lock lock;
        lock.set(Paths({{"SystemMotifsDb", (root / "system.sqlite").wstring()},
                        {"UserMotifsDb", (root / "user.sqlite").wstring()}}));
    }
    ~MotifFolder()
    {
        // The form with an error code does not throw, which matters in a destructor, where an
        // escaping exception would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void MotifRowsThroughMultiIterator(benchmark::State& state)
{
    MotifFolder folder;
    std::int64_t rows = 0;
    for (auto _ : state) {
        // Made inside the loop, so the time includes setting up the iterator as well as walking
        // the rows.
        auto it = Data::Motifs::MakeIteratorSqlite(nullptr);
        for (it->First(); !it->IsDone(); it->Next()) {
            benchmark::DoNotOptimize(it->CurrentItem());
            ++rows;
        }
    }
    // Uses the rows really seen, so the rate stays right whatever number the iterator delivers.
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(MotifRowsThroughMultiIterator)->Unit(benchmark::kMillisecond);

// A system thread database with one range of 500 threads and an empty user database,
// installed at their settings keys.
struct ThreadFolder {
    std::filesystem::path root;
    explicit ThreadFolder(int userThreads = 0)
    {
        char pattern[] = "/tmp/qor-bench-threads-XXXXXX";
        root = mkdtemp(pattern);
        {
            // The inner block closes this connection before the paths are installed and the
            // database class opens the same file.
            Data::Sqlite3Scope scope((root / "system.sqlite").c_str());
            Data::CreateSystemThreadTables(scope.Get());
            Data::Execute(scope.Get(), "BEGIN");
            Data::Execute(scope.Get(), "INSERT INTO Cdb_Manufacturers VALUES (1, 'Bench Rayon 40', 1)");
            // The odd multiplier, cut to 24 bits, scatters the colours without repeating one: i =
            // 1 gives 0x3779B1 and i = 2 gives 0x6EF362.
            for (int i = 0; i < kThreadsPerRange; ++i)
                Data::Execute(scope.Get(),
                              "INSERT INTO Cdb_ThreadData (ManufacturerID, SerialNumber, ThreadName, MaterialType, "
                              "ThreadWeight, NumberColours, ColourID, VariegationData, DisplayOrder, UUID) VALUES (1, ?, "
                              "'Name', 8, 5, 2, ?, '0,1,ff00,2', ?, ?)",
                              {std::to_string(i), std::int64_t(i * 2654435761u & 0xFFFFFF), std::int64_t(i),
                               "uuid" + std::to_string(i)});
            Data::Execute(scope.Get(), "COMMIT");
        }
        SettingsProvider::Singleton::Lock lock;
        lock.set(Paths({{"SystemThreadsDb", (root / "system.sqlite").wstring()},
                        {"UserThreadsDb", (root / "user.sqlite").wstring()}}));
        // Comes after the paths are installed, because the database class is given no path and
        // finds its files through the settings.
        if (userThreads > 0) {
            Data::CThreadColourDB db;
            // Opened with false, as in the other place here that changes user threads; the
            // listings open with true.
            db.TryOpen(false);
            db.BeginTransaction();
            Qh4::CEmbThread thread;
            thread.manufacturerName = "My Threads";
            for (int i = 0; i < userThreads; ++i) {
                // The one field that changes, so that the threads differ from each other.
                thread.serialNumber = std::to_string(i);
                db.AddUserThread(thread, Data::ThreadDBTypes::ThreadStockInfo());
            }
            db.CommitTransaction();
        }
    }
    // A system database of `ranges` ranges sharing `threads` threads, dealt out in turn;
    // with `hugeName` bytes, the last range and the first thread have names that long.
    ThreadFolder(int ranges, int threads, std::size_t hugeName)
    {
        char pattern[] = "/tmp/qor-bench-threads-XXXXXX";
        root = mkdtemp(pattern);
        {
            Data::Sqlite3Scope scope((root / "system.sqlite").c_str());
            Data::CreateSystemThreadTables(scope.Get());
            Data::Execute(scope.Get(), "BEGIN");
            // Range numbers start at 1, matching both 1 + i % ranges below and the loop of the
            // listing benchmark.
            for (int r = 1; r <= ranges; ++r)
                Data::Execute(scope.Get(), "INSERT INTO Cdb_Manufacturers VALUES (?, ?, 1)",
                              {std::int64_t(r), hugeName > 0 && r == ranges ? std::string(hugeName, 'R')
                                                                            : "Bench Range " + std::to_string(r)});
            // Deals the threads out in turn: with 132 ranges, thread 131 goes to range 132 and
            // thread 132 back to range 1. The long thread name falls in range 1 and the long range
            // name on range 132, so the two cases stay apart.
            for (int i = 0; i < threads; ++i)
                Data::Execute(scope.Get(),
                              "INSERT INTO Cdb_ThreadData (ManufacturerID, SerialNumber, ThreadName, MaterialType, "
                              "ThreadWeight, NumberColours, ColourID, VariegationData, DisplayOrder, UUID) VALUES (?, ?, "
                              "?, 8, 5, 1, ?, '', ?, ?)",
                              {std::int64_t(1 + i % ranges), std::to_string(i),
                               hugeName > 0 && i == 0 ? std::string(hugeName, 'T') : std::string("Name"),
                               std::int64_t(i * 2654435761u & 0xFFFFFF), std::int64_t(i), "uuid" + std::to_string(i)});
            Data::Execute(scope.Get(), "COMMIT");
        }
        SettingsProvider::Singleton::Lock lock;
        lock.set(Paths({{"SystemThreadsDb", (root / "system.sqlite").wstring()},
                        {"UserThreadsDb", (root / "user.sqlite").wstring()}}));
    }
    ~ThreadFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void ThreadDbTryOpen(benchmark::State& state)
{
    ThreadFolder folder;
    for (auto _ : state) {
        // Built and destroyed in each iteration, so the figure covers opening and closing
        // together.
        Data::CThreadColourDB db;
        benchmark::DoNotOptimize(db.TryOpen(true));
    }
}
BENCHMARK(ThreadDbTryOpen)->Unit(benchmark::kMillisecond);

void EnumerateThreadsOfOneRange(benchmark::State& state)
{
    ThreadFolder folder;
    Data::CThreadColourDB db;
    db.TryOpen(true);
    std::int64_t threads = 0;
    for (auto _ : state)
        threads += std::int64_t(db.EnumerateThreads(1, 0).size());
    state.counters["threads/s"] = benchmark::Counter(double(threads), benchmark::Counter::kIsRate);
}
BENCHMARK(EnumerateThreadsOfOneRange)->Unit(benchmark::kMillisecond);

// Argument 1: one range and one thread named by 32 MiB, which the listing refuses.
void EnumerateEveryRangeOf25000Threads(benchmark::State& state)
{
    // The argument switches the long names on or off over otherwise equal data, so the two figures
    // show what they cost.
    ThreadFolder folder(kManyRanges, kManyThreads, state.range(0) != 0 ? kHugeNameBytes : 0);
    Data::CThreadColourDB db;
    db.TryOpen(true);
    std::int64_t threads = 0;
    // One iteration lists all 132 ranges. The rate comes from the threads returned, so refused
    // ones do not count towards it.
    for (auto _ : state)
        for (int r = 1; r <= kManyRanges; ++r)
            threads += std::int64_t(db.EnumerateThreads(r, 0).size());
    state.counters["threads/s"] = benchmark::Counter(double(threads), benchmark::Counter::kIsRate);
}
BENCHMARK(EnumerateEveryRangeOf25000Threads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void NearestOf10000Colours(benchmark::State& state)
{
    std::vector<std::uint32_t> colours(kNearestColours);
    std::uint32_t x = 99;
    for (auto& c : colours) {
        x = x * 1103515245u + 12345u;
        // Dropping the low 8 of 32 bits leaves a 24-bit value, one byte for each channel.
        c = x >> 8;
    }
    // Unpacks red from the lowest byte, then green, then blue. It holds the colours by reference,
    // so the vector must outlive the searches.
    const Data::ColourSource source = [&colours](unsigned i, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
        r = colours[i] & 0xFF;
        g = (colours[i] >> 8) & 0xFF;
        b = (colours[i] >> 16) & 0xFF;
    };
    std::uint8_t target = 0;
    for (auto _ : state) {
        // A dark and a light target take the two searches of the best match.
        benchmark::DoNotOptimize(Data::CdbGetNearestColour2(target, target, 40, source, kNearestColours));
        // Wraps at 256: 0, 97, 194, 35 and so on. The step is odd, so all 256 values come up
        // before one repeats.
        target = std::uint8_t(target + 97);
    }
    state.counters["colours/s"] =
        benchmark::Counter(double(state.iterations()) * kNearestColours, benchmark::Counter::kIsRate);
}
BENCHMARK(NearestOf10000Colours)->Unit(benchmark::kMillisecond);

void MoveUserThreadsOf10000(benchmark::State& state)
{
    // Fills the user database with 10,000 threads before the clock starts; the same file is then
    // reordered again and again.
    ThreadFolder folder(kUserThreadsToMove);
    Data::CThreadColourDB db;
    db.TryOpen(false);
    std::set<std::int32_t> every;
    // Takes numbers 1, 11, 21 up to 9,991, which is 1,000 threads. This relies on a new database
    // numbering its rows from 1 in the order they were added.
    for (std::int32_t id = 1; id <= kUserThreadsToMove; id += kMovedEvery)
        every.insert(id);
    bool toEnd = true;
    for (auto _ : state) {
        // Alternating ends, so every call changes orders.
        benchmark::DoNotOptimize(db.MoveUserThreadsTo(every, toEnd ? -1 : 2));
        toEnd = !toEnd;
    }
    // Counts all 10,000 threads of the list per call, not just the 1,000 that are moved.
    state.counters["threads/s"] =
        benchmark::Counter(double(state.iterations()) * kUserThreadsToMove, benchmark::Counter::kIsRate);
}
BENCHMARK(MoveUserThreadsOf10000)->Unit(benchmark::kMillisecond);

// Builds the catalogue in memory and returns its saved form, so the load benchmark reads what the
// class itself writes.
std::vector<std::uint8_t> CatalogueBytes()
{
    Databases::CBorderDatabase db;
    for (int s = 0; s < kShapes; ++s) {
        auto shape = std::make_shared<Databases::CBorderShape>();
        for (int i = 0; i < kPointsPerShape; ++i) {
            // An ellipse of 64 points about (1000, 1000). The width grows with s, from a half-axis
            // of 500 to one of 1,499, so no two shapes are alike.
            const double a = 2 * 3.14159265358979 * i / kPointsPerShape;
            shape->m_points.push_back({int(1000 + (500 + s) * std::cos(a)), int(1000 + 700 * std::sin(a))});
            // One flag per point, keeping the two lists equal in length; points 0, 8, 16 and so
            // on, 8 of the 64, are corners.
            shape->m_corners.push_back(i % 8 == 0);
        }
        // Shapes 0, 3, 6 up to 999, 334 in all, carry the extra part with a second copy of their
        // points, so loading goes through both kinds.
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
    // Creates and opens the file in one step and writes the final name back into the array, which
    // is why the path is taken from it afterwards.
    const int fd = mkstemp(name);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
        state.SkipWithError("cannot write the catalogue");
    // Closed before the loop, because Load opens the file by its path.
    close(fd);
    const std::wstring path = std::filesystem::path(name).wstring();
    for (auto _ : state) {
        // A new database per iteration, so the shapes of one load do not add to those of the next,
        // and releasing them is part of the time.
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

// A dark drawing of rings and bars on a light picture, the largest the import takes.
void PrepareUserFillOf700x700(benchmark::State& state)
{
    constexpr int kSide = 700;
    QorSoftware::Graphics::CColourMap32bit picture(kSide, kSide);
    picture.Fill(0xFFFFFFFFu);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int r = int(std::hypot(x - 350, y - 350));
            // Rings 8 pixels wide every 40 from the centre: a distance of 80 to 87 is dark and 88
            // to 119 light. The bars are 3 wide every 97 columns and cover 30 of each 50 rows, so
            // (97, 10) is dark and (97, 40) is dark only where a ring crosses it.
            if (r % 40 < 8 || (x % 97 < 3 && y % 50 < 30))
                picture.GetData()[std::size_t(y) * kSide + std::size_t(x)] = 0xFF000000u;
        }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto pattern = QorSoftware::Graphics::FillPatternDB::PrepareImageForUserFillDB(picture);
        // Kept from the last iteration for the counter, which shows how large the finished pattern
        // is.
        bytes = pattern.size();
        benchmark::DoNotOptimize(pattern.data());
    }
    state.counters["pattern bytes"] = double(bytes);
    // 490,000 pixels of the source picture per iteration, whatever the size of the pattern made
    // from it.
    state.SetItemsProcessed(state.iterations() * kSide * kSide); // pixels
}
BENCHMARK(PrepareUserFillOf700x700)->Unit(benchmark::kMillisecond);

} // namespace
