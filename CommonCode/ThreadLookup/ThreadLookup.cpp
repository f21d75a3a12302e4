/*
 * Answers which thread of a named range lies nearest to a colour. The first request for a range
 * walks all the records, keeps those of that range and builds a palette from them; later requests
 * search the cached palette and convert just the chosen record to a thread. Records and palette
 * share one index, which ties the match to its thread. The installed factory decides which
 * databases supply the records.
 */
#include "ThreadLookup/ThreadLookup.h"

#include "Databases/ThreadData.h"
#include "Fundamentals/TextConversions.h"
#include "Qh4/Emb/ColourDataConversion.h"

#include <algorithm>
#include <cstring>

namespace QorSoftware::Data {

namespace ThreadData {

namespace Private {
namespace {
// Goes through wide text because the field holds one byte per character where UTF-8 may need
// several. Clearing first and copying at most N - 1 bytes leaves a terminating zero even when the
// text is cut.
template <std::size_t N>
void IntoField(const std::string& utf8, char (&field)[N])
{
    const std::wstring wide = ExpandUtf8(utf8);
    const std::string bytes = UnicodeToWin1252(wide.c_str(), '?');
    std::memset(field, 0, N);
    std::memcpy(field, bytes.data(), std::min(bytes.size(), N - 1));
}
} // namespace

void U8ToWin1252(const std::string& utf8, char (&field)[40]) { IntoField(utf8, field); }
void U8ToWin1252(const std::string& utf8, char (&field)[14]) { IntoField(utf8, field); }
void U8ToWin1252(const std::string& utf8, char (&field)[30]) { IntoField(utf8, field); }
} // namespace Private

Qh4::CEmbThread ToEmbThread(const Record& record)
{
    ColourData data;
    // Clamped while still 64 bits wide, so a stored 0 becomes 1 and a huge or negative count
    // cannot wrap in the cast.
    data.colourCount = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(record.NumberColours, 1, static_cast<std::int64_t>(kMaxThreadColours)));
    data.colours[0] = static_cast<std::uint32_t>(record.ColourID);
    Private::U8ToWin1252(record.ManufacturerName, data.manufacturer);
    Private::U8ToWin1252(record.SerialNumber, data.code);
    Private::U8ToWin1252(record.ThreadName, data.name);
    data.materialType = static_cast<std::uint32_t>(record.MaterialType);
    data.weightIndex = static_cast<std::uint32_t>(record.ThreadWeight);
    // Needs the record's first colour and count in place already: the text supplies the lengths
    // and the colours from the second on.
    FillVariegationFromString(data, record.VariegationData);
    Qh4::CEmbThread thread = Qh4::ConvertColourDataToEmbThread(data);
    // The fixed fields only feed the conversion; the thread keeps the full texts.
    thread.manufacturerName = record.ManufacturerName;
    thread.serialNumber = record.SerialNumber;
    thread.nickName = record.ThreadName;
    return thread;
}

} // namespace ThreadData

namespace {
constexpr std::size_t kReservedRecords = 100;

// Red, green and blue of a stored colour; the top byte is not a colour.
constexpr std::uint32_t kColourBits = 0xFFFFFFu;
} // namespace

ThreadLookup::ThreadLookup(std::unique_ptr<IRecordIterator<ThreadData::Record>> records)
    : m_records(std::move(records))
{
}

// The range name must match exactly. On false, thread is left as it was.
bool ThreadLookup::GetNearestThread(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::string rangeName,
                                    Qh4::CEmbThread& thread)
{
    auto entry = std::find_if(m_cache.begin(), m_cache.end(), [&](const Entry& e) { return e.name == rangeName; });
    if (entry == m_cache.end()) {
        Entry fresh{rangeName, {}, {}};
        fresh.records.reserve(kReservedRecords);
        if (m_records) {
            for (m_records->First(); !m_records->IsDone(); m_records->Next()) {
                ThreadData::Record record = m_records->CurrentItem();
                if (record.ManufacturerName == rangeName)
                    fresh.records.push_back(std::move(record));
            }
        }
        std::vector<std::uint32_t> colours;
        colours.reserve(fresh.records.size());
        // Keeps the order of the records, since the index found in the palette is used to pick the
        // record.
        for (const ThreadData::Record& record : fresh.records)
            colours.push_back(static_cast<std::uint32_t>(record.ColourID) & kColourBits);
        fresh.palette = Graphics::MakeLabPalette(colours.data(), colours.size());
        const bool empty = fresh.records.empty();
        // An empty range stays cached so that asking again answers at once.
        m_cache.push_back(std::move(fresh));
        if (empty)
            return false;
        // Drops from the front, so after A, B and C a new D pushes out A. The push and the erase
        // invalidate iterators, which is why entry is taken afresh afterwards.
        if (m_cache.size() > kCachedRanges)
            m_cache.erase(m_cache.begin(), m_cache.end() - kCachedRanges);
        entry = m_cache.end() - 1;
    } else if (entry + 1 != m_cache.end()) {
        // One step, not straight to the end: a hit on A in A, B, C gives B, A, C. The increment
        // keeps entry on the range asked for.
        std::iter_swap(entry, entry + 1);
        ++entry;
    }
    const std::vector<ThreadData::Record>& records = entry->records;
    if (records.empty())
        return false;
    // The same pick as CdbGetNearestColour2 over the records, without converting every
    // colour again on each call.
    const std::uint32_t target = std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16;
    const std::uint64_t index = Graphics::FindBestMatchingColour_Custom(target, entry->palette);
    if (index >= records.size())
        return false;
    thread = ThreadData::ToEmbThread(records[static_cast<std::size_t>(index)]);
    return true;
}

std::vector<std::string> ThreadLookup::CachedRanges() const
{
    std::vector<std::string> names;
    for (const Entry& entry : m_cache)
        names.push_back(entry.name);
    return names;
}

void InstallThreadLookup()
{
    SetThreadLookupFactory([](const optional<ThreadDatabasePaths>& paths) -> std::unique_ptr<IThreadLookup> {
        if (paths)
            return std::make_unique<ThreadLookup>(
                ThreadData::MakeIteratorSqliteOverThreadDataTables(paths->first, paths->second, nullptr));
        return std::make_unique<ThreadLookup>(ThreadData::MakeIteratorSqlite(nullptr));
    });
}

} // namespace QorSoftware::Data
