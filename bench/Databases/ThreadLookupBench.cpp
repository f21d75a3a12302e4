// The nearest thread of a cached range of 1,000 records (target: under 5 us a call).
#include "ThreadLookup/ThreadLookup.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace QorSoftware;

namespace {

constexpr std::size_t kRangeRecords = 1000;

// Serves the records from memory, so no database access enters the timing. First only rewinds the
// index, which lets the same records be walked again, and CurrentItem returns a copy.
class MemoryRecords : public Data::IRecordIterator<Data::ThreadData::Record> {
public:
    explicit MemoryRecords(std::vector<Data::ThreadData::Record> records) : m_records(std::move(records)) {}
    void First() override { m_at = 0; }
    bool IsDone() override { return m_at >= m_records.size(); }
    void Next() override { ++m_at; }
    Data::ThreadData::Record CurrentItem() override
    {
        if (IsDone())
            throw std::out_of_range("done");
        return m_records[m_at];
    }

private:
    std::vector<Data::ThreadData::Record> m_records;
    std::size_t m_at = 0;
};

void GetNearestThreadOfCachedRange(benchmark::State& state)
{
    std::vector<Data::ThreadData::Record> records(kRangeRecords);
    std::uint32_t x = 7;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Unsigned arithmetic wraps modulo 2^32, and the fixed seed 7 gives the same colours on
        // every run, which keeps results comparable.
        x = x * 1103515245u + 12345u;
        records[i].ManufacturerName = "Range";
        records[i].SerialNumber = std::to_string(1000 + i);
        records[i].ThreadName = "Thread";
        records[i].NumberColours = 1;
        // The low bits of such a generator repeat with short periods; shifting out eight drops the
        // worst and leaves a value below 2^24.
        records[i].ColourID = x >> 8;
        records[i].MaterialType = 8;
        records[i].ThreadWeight = 5;
    }
    Data::ThreadLookup lookup(std::make_unique<MemoryRecords>(std::move(records)));
    Qh4::CEmbThread thread;
    lookup.GetNearestThread(0, 0, 0, "Range", thread); // fills the cache
    std::uint8_t target = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup.GetNearestThread(target, 255 - target, 40, "Range", thread));
        // 97 is odd, so stepping modulo 256 visits all 256 values before repeating: 0, 97, 194,
        // then 291 - 256 = 35. Successive calls therefore ask for different colours.
        target = std::uint8_t(target + 97);
    }
}
BENCHMARK(GetNearestThreadOfCachedRange)->Unit(benchmark::kMicrosecond);

} // namespace
