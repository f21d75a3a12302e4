#pragma once
// The nearest-thread lookup over the thread records of the thread databases. It reads
// a range once and keeps the last three ranges read; a hit moves its range one step
// towards the most recent end. Not for concurrent use: every call may change the cache.
#include "Databases/SqliteIterators/ThreadDataIterator.h"
#include "Databases/ThreadLookup.h"
#include "Graphics/CIELabColours.h"
#include "StitchList/ColourData.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Data {

namespace ThreadData {

Qh4::CEmbThread ToEmbThread(const Record& record);

namespace Private {
// UTF-8 into a zero-filled Windows-1252 field, "?" for characters it has not, cut to
// leave room for the terminating zero.
void U8ToWin1252(const std::string& utf8, char (&field)[40]);
void U8ToWin1252(const std::string& utf8, char (&field)[14]);
void U8ToWin1252(const std::string& utf8, char (&field)[30]);
} // namespace Private

} // namespace ThreadData

class ThreadLookup : public IThreadLookup {
public:
    // Ranges read after this many are dropped from the oldest end.
    static constexpr std::size_t kCachedRanges = 3;

    explicit ThreadLookup(std::unique_ptr<IRecordIterator<ThreadData::Record>> records);
    using IThreadLookup::GetNearestThread;
    bool GetNearestThread(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::string rangeName,
                          Qh4::CEmbThread& thread) override;

    // The cached range names, oldest first.
    std::vector<std::string> CachedRanges() const;

private:
    struct Entry {
        std::string name;
        std::vector<ThreadData::Record> records;
        // The records' colours with their L*a*b* values, worked out when the range is read.
        Graphics::LabPalette palette;
    };
    std::unique_ptr<IRecordIterator<ThreadData::Record>> m_records;
    std::vector<Entry> m_cache;
};

// Installs the factory behind MakeThreadLookupForPlatform.
void InstallThreadLookup();

} // namespace QorSoftware::Data
