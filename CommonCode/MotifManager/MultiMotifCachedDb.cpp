/*
 * Keeps the records of the system and user motif databases in memory and builds motif objects from
 * them on request. A refresh compares the files' modification seconds with the remembered ones and
 * rereads both databases when either differs; MakeMotifByID does this before each lookup, while
 * the listing and statistics methods read what is already loaded. A lock object guards the
 * process-wide cache and hands out its pointer. Separately, InstallMock sets a function that
 * serves motifs from a list of text records without touching the cache.
 */
#include "MotifManager/MultiMotifCachedDb.h"

#include "Databases/SettingsPaths.h"
#include "Fundamentals/Base64.h"
#include "Fundamentals/CriticalSection.h"
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextConversions.h"

#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <utility>

namespace MotifRun {

using QorSoftware::Data::Motifs::MakeIteratorSqlite;

namespace {

// Category id bounds of the summary groups 0, 1 and 2; anything above is group 3.
constexpr int64_t kGroupBounds[] = {500, 1000, 5000};
// The modification second of a database that has no file status.
constexpr int64_t kNoFile = -1;

enum Source : int64_t { SystemSource = 0, UserSource = 1 };

int Int(int64_t v) { return int(v); }

} // namespace

// Holds the loaded records, the file seconds they belong to, and two arrays whose storage is lent
// to callers.
class CMultiMotifCachedDb::CImpl {
public:
    static bool GetStat(const std::wstring& path, struct stat& status)
    {
        return ::stat(QorSoftware::WidePathToUtf8(path).c_str(), &status) == 0;
    }

    // The modification second of the keyed database, kNoFile without one.
    static int64_t FileSecond(const char* key)
    {
        // A key without a path, an empty path and a failed stat all count as no file.
        const auto path = QorSoftware::Data::KeyedPath(key);
        struct stat status {};
        if (!path || path->empty() || !GetStat(*path, status))
            return kNoFile;
        return int64_t(status.st_mtim.tv_sec);
    }

    // Backs the pointer given out by GetMotifCategories; idArray does the same for
    // GetMotifsForCategory. Refilling either one invalidates the pointer given out earlier.
    std::vector<MotifCategory> categoryArray;
    std::deque<Record> userRecords;
    std::deque<Record> systemRecords;
    std::deque<MotifCategory> categories;
    std::vector<int> idArray;
    int64_t userSecond = kNoFile;
    int64_t systemSecond = kNoFile;
    // Starts true so that the first refresh that finds a file reads it whatever the stored seconds
    // are.
    bool timesForgotten = true;
};

CMultiMotifCachedDb::CMultiMotifCachedDb() : m_impl(std::make_unique<CImpl>()) { RefreshRecordsIfNecessary(); }

CMultiMotifCachedDb::~CMultiMotifCachedDb() = default;

void CMultiMotifCachedDb::RefreshRecordsIfNecessary()
{
    const int64_t user = CImpl::FileSecond("UserMotifsDb");
    const int64_t system = CImpl::FileSecond("SystemMotifsDb");
    if (user == kNoFile && system == kNoFile) {
        // Lookups are answered from what is in memory.
        m_status = NothingLoaded;
        return;
    }
    // A missing database takes part as kNoFile, so one that appears or vanishes beside the other
    // also causes a reload.
    const bool same = !m_impl->timesForgotten && user == m_impl->userSecond && system == m_impl->systemSecond;
    // Stored before the read, so a read that breaks off is not repeated until a file's second
    // changes or ForceRefresh is called.
    m_impl->userSecond = user;
    m_impl->systemSecond = system;
    m_impl->timesForgotten = false;
    if (same)
        return;
    m_status = GrabRecords();
}

// If neither file exists the flag stays set, and the reload happens at the first refresh that
// finds one.
void CMultiMotifCachedDb::ForceRefresh()
{
    m_impl->timesForgotten = true;
    RefreshRecordsIfNecessary();
}

// Everything is cleared first, so without an iterator the cache ends up empty. The status follows
// from the categories, since each stored record has put its own category there.
int CMultiMotifCachedDb::GrabRecords()
{
    m_impl->userRecords.clear();
    m_impl->systemRecords.clear();
    m_impl->categories.clear();
    auto iterator = MakeIteratorSqlite(nullptr);
    if (!iterator)
        return NothingLoaded;
    // Keyed by source and category, so an id used in both databases gets two entries, listed in
    // the order they are first met.
    std::set<std::pair<int64_t, int64_t>> seen;
    try {
        for (iterator->First(); !iterator->IsDone(); iterator->Next()) {
            Record record = iterator->CurrentItem();
            if (record.Source != SystemSource && record.Source != UserSource)
                continue;
            // Must run before the next statement, which moves the record and its category text
            // away.
            if (seen.insert({record.Source, record.CategoryID}).second)
                m_impl->categories.push_back({int(record.Source), record.CategoryID, record.CategoryString});
            (record.Source == SystemSource ? m_impl->systemRecords : m_impl->userRecords).push_back(std::move(record));
        }
    } catch (const std::exception&) {
        // A database that fails while being read keeps the records read before.
    }
    return m_impl->categories.empty() ? NothingLoaded : Loaded;
}

// The motif's bytes are asked for here, when it is built; a record without a Data function gives
// an empty array.
std::unique_ptr<CBaseMotif> CMultiMotifCachedDb::GetMotif(const Record& r) const
{
    static const std::vector<uint8_t> none;
    return MakePattern(Int(r.MinWidth), Int(r.MinHeight), Int(r.MaxWidth), Int(r.MaxHeight), Int(r.DefaultWidth),
                       Int(r.DefaultHeight), Int(r.DefaultRunLength), Int(r.DataType), r.Data ? r.Data() : none);
}

std::unique_ptr<CBaseMotif> CMultiMotifCachedDb::GetDefaultPattern() const
{
    if (m_impl->systemRecords.empty())
        return nullptr;
    // Nothing is sorted here: the default is the first system record the iterator delivered. User
    // records do not serve as default.
    return GetMotif(m_impl->systemRecords.front());
}

// Splits the public number into database and record: 10005 looks for RunMotifID 5 among the user
// records, 9999 for 9999 among the system ones. The refresh may replace the records, so references
// into them must not be held across this call.
std::unique_ptr<CBaseMotif> CMultiMotifCachedDb::MakeMotifByID(const MotifIdentifier& identifier, bool useDefault)
{
    RefreshRecordsIfNecessary();
    std::unique_ptr<CBaseMotif> motif;
    if (identifier.isDatabaseMotif && identifier.id >= 0 && identifier.id <= kLastUserMotif) {
        const bool user = identifier.id >= kUserMotifBase;
        const int wanted = user ? identifier.id - kUserMotifBase : identifier.id;
        for (const Record& r : user ? m_impl->userRecords : m_impl->systemRecords) {
            if (r.RunMotifID == wanted) {
                motif = GetMotif(r);
                break;
            }
        }
    }
    // Reached for a number out of range, for one with no record, and when building the matching
    // record gave null.
    if (!motif && useDefault)
        motif = GetDefaultPattern();
    return motif;
}

std::shared_ptr<const IMotif> CMultiMotifCachedDb::GetMotifByID(const MotifIdentifier& identifier, bool useDefault)
{
    // Each call builds a new motif, so callers do not share one object.
    return MakeMotifByID(identifier, useDefault);
}

int CMultiMotifCachedDb::GetMotifCategories(const MotifCategory** out)
{
    auto& array = m_impl->categoryArray;
    array.assign(m_impl->categories.begin(), m_impl->categories.end());
    // Not included in the returned count: three categories give an array of four and a result of
    // 3. It also keeps the pointer valid to form when there are no categories.
    array.emplace_back(); // the spare entry
    if (out)
        *out = array.data();
    return int(m_impl->categories.size());
}

// Lists user motifs before system ones, by public number, so the results can be passed to
// MakeMotifByID as they are. With no match the count is 0 and the pointer null.
int CMultiMotifCachedDb::GetMotifsForCategory(const int** out, int categoryId)
{
    auto& ids = m_impl->idArray;
    ids.clear();
    for (const Record& r : m_impl->userRecords)
        if (r.CategoryID == categoryId)
            ids.push_back(r.RunMotifID + kUserMotifBase);
    for (const Record& r : m_impl->systemRecords)
        if (r.CategoryID == categoryId)
            ids.push_back(r.RunMotifID);
    if (out)
        *out = ids.empty() ? nullptr : ids.data();
    return int(ids.size());
}

// Walks the records in load order, counting per category up to the match. If user records 1, 2 and
// 3 lie in categories 7, 9 and 7, number 10003 is the second of category 7 and gets position 2.
// Without a match, record and position keep their values.
bool CMultiMotifCachedDb::GetMotifStatsByID(unsigned number, Record& record, unsigned& position) const
{
    auto walk = [&](const std::deque<Record>& records, int64_t base) {
        std::map<int64_t, unsigned> passed;
        for (const Record& r : records) {
            const unsigned count = ++passed[r.CategoryID];
            if (int64_t(r.RunMotifID) + base == int64_t(number)) {
                record = r;
                position = count;
                return true;
            }
        }
        return false;
    };
    return walk(m_impl->userRecords, kUserMotifBase) || walk(m_impl->systemRecords, 0);
}

std::deque<Record> CMultiMotifCachedDb::GetSystemMotifs() const { return m_impl->systemRecords; }

// Each bound belongs to the group above it: 499 gives 0, 500 gives 1, 4999 gives 2 and 5000 gives
// 3. Negative ids fall into group 0.
unsigned CMultiMotifCachedDb::GroupOfCategory(int64_t categoryId)
{
    unsigned group = 0;
    for (int64_t bound : kGroupBounds) {
        if (categoryId < bound)
            return group;
        ++group;
    }
    return group;
}

bool CMultiMotifCachedDb::GetMotifExtraInfo(unsigned number, unsigned& group, std::wstring& name,
                                            unsigned& position) const
{
    Record record;
    if (!GetMotifStatsByID(number, record, position))
        return false;
    bool found = false;
    for (const MotifCategory& c : m_impl->categories) {
        if (c.categoryId == record.CategoryID) {
            group = GroupOfCategory(c.categoryId);
            name = QorSoftware::ExpandUtf8(c.name);
            found = true;
            break;
        }
    }
    if (number <= unsigned(kLastSystemMotif))
        return true;
    if (number <= unsigned(kLastUserMotif))
        return found;
    // A number above kLastUserMotif is refused even when a record matched, and the output
    // arguments may have been written by then.
    return false;
}

// The process-wide cache and its lock

namespace {

// A function-local static is built on first use, so code running during another file's static
// initialization still finds a constructed lock.
QorSoftware::CriticalSection& MotifLock()
{
    static QorSoftware::CriticalSection lock(nullptr);
    return lock;
}
// Made when the library loads, so that the first lockers need not race for it.
[[maybe_unused]] QorSoftware::CriticalSection& g_motifLockAtLoad = MotifLock();

} // namespace

CMultiMotifDbLock::CMultiMotifDbLock() { MotifLock().enter(); }

CMultiMotifDbLock::~CMultiMotifDbLock() { MotifLock().leave(); }

// A member, so that a caller needs a lock object to reach the cache; the first call loads the
// databases while the lock is held. Use the pointer only while the lock object lives.
CMultiMotifCachedDb* CMultiMotifDbLock::get() const
{
    static CMultiMotifCachedDb cache;
    return &cache;
}

// The installable source

namespace {

struct MockRecord {
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0, defaultWidth = 0, defaultHeight = 0;
    int defaultRunLength = 0, dataType = 0;
    std::vector<uint8_t> data;
};

// std::stoi stops at the first character that does not fit, so the used length is compared with
// the whole text: "12" passes, "12x" stops after 2 of 3 characters and throws. Empty text already
// throws inside std::stoi.
int Decimal(const std::string& text)
{
    std::size_t used = 0;
    const int v = std::stoi(text, &used, 10);
    if (used != text.size())
        throw std::invalid_argument("not a decimal integer: " + text);
    return v;
}

MockRecord Parse(const MotifMockData& m)
{
    MockRecord r;
    r.minWidth = Decimal(m.MinWidth);
    r.minHeight = Decimal(m.MinHeight);
    r.maxWidth = Decimal(m.MaxWidth);
    r.maxHeight = Decimal(m.MaxHeight);
    r.defaultWidth = Decimal(m.DefaultWidth);
    r.defaultHeight = Decimal(m.DefaultHeight);
    r.defaultRunLength = Decimal(m.DefaultRunLength);
    r.dataType = Decimal(m.DataType);
    r.data = QorSoftware::Data::base64_decode(m.DataArray);
    return r;
}

} // namespace

void InstallMock(const std::vector<MotifMockData>& records)
{
    // The first call takes effect, whatever its list holds: the texts are parsed at each
    // lookup, so a bad number fails there, with the invalid-argument error.
    static std::once_flag once;
    std::call_once(once, [&records] {
        // The inner lambda copies the list because it outlives this call; the outer one may hold a
        // reference since call_once runs it before returning.
        GetTheMockMotifGetter().function = [records](const MotifIdentifier& identifier,
                                                     bool useDefault) -> std::shared_ptr<const IMotif> {
            const MotifMockData* taken = nullptr;
            // Ids are compared as written, without adding kUserMotifBase, and parsed one by one up
            // to the first match, so a malformed id behind the match is not reached.
            if (identifier.isDatabaseMotif)
                for (const MotifMockData& r : records)
                    if (Decimal(r.RunMotifID) == identifier.id) {
                        taken = &r;
                        break;
                    }
            // The default is the first entry of the list; DisplayOrder is not consulted.
            if (!taken && useDefault && !records.empty())
                taken = &records.front();
            if (!taken)
                return nullptr;
            const MockRecord m = Parse(*taken);
            return MakePattern(m.minWidth, m.minHeight, m.maxWidth, m.maxHeight, m.defaultWidth, m.defaultHeight,
                               m.defaultRunLength, m.dataType, m.data);
        };
    });
}

} // namespace MotifRun
