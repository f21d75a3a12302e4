#pragma once
// The motifs of the system and the user motif databases, held in memory and reloaded
// when a database file's modification second changes; motifs are built on request.
#include "Databases/SqliteIterators/MotifIterator.h"
#include "MotifManager/MotifPointRun.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace MotifRun {

using QorSoftware::Data::Motifs::Record;

// System motifs keep their RunMotifID; user motifs are numbered RunMotifID + 10000.
inline constexpr int kUserMotifBase = 10000;
inline constexpr int kLastSystemMotif = 9999;
inline constexpr int kLastUserMotif = 19999;

class CMultiMotifCachedDb final : public IGetMotifByID {
public:
    struct MotifCategory {
        int source = 0; // 0 system, 1 user
        int64_t categoryId = 0;
        std::string name; // UTF-8
    };
    // -1 never loaded, 0 nothing loaded at the last refresh, 1 records loaded.
    enum Status : int { NeverLoaded = -1, NothingLoaded = 0, Loaded = 1 };

    CMultiMotifCachedDb();
    ~CMultiMotifCachedDb() override;
    CMultiMotifCachedDb(const CMultiMotifCachedDb&) = delete;
    CMultiMotifCachedDb& operator=(const CMultiMotifCachedDb&) = delete;

    void RefreshRecordsIfNecessary();
    // Forgets both file times, so that the check reloads.
    void ForceRefresh();

    std::shared_ptr<const IMotif> GetMotifByID(const MotifIdentifier& identifier, bool useDefault) override;
    // The same as a motif of this subsystem, owned by the caller.
    std::unique_ptr<CBaseMotif> MakeMotifByID(const MotifIdentifier& identifier, bool useDefault);
    std::unique_ptr<CBaseMotif> GetMotif(const Record& record) const;
    // The first system motif (lowest DisplayOrder, then RunMotifID), or null.
    std::unique_ptr<CBaseMotif> GetDefaultPattern() const;

    // The arrays stay valid until the next call; read them under the lock.
    int GetMotifCategories(const MotifCategory** categories);
    int GetMotifsForCategory(const int** numbers, int categoryId);
    // position: the 1-based place of the motif among its category in its database.
    bool GetMotifStatsByID(unsigned number, Record& record, unsigned& position) const;
    std::deque<Record> GetSystemMotifs() const;
    bool GetMotifExtraInfo(unsigned number, unsigned& group, std::wstring& categoryName, unsigned& position) const;

    static unsigned GroupOfCategory(int64_t categoryId);
    int GetStatus() const { return m_status; }

    class CImpl;

private:
    int GrabRecords();

    std::unique_ptr<CImpl> m_impl;
    int m_status = NeverLoaded;
};

// Holds the process-wide motif lock while it lives.
class CMultiMotifDbLock {
public:
    CMultiMotifDbLock();
    ~CMultiMotifDbLock();
    CMultiMotifDbLock(const CMultiMotifDbLock&) = delete;
    CMultiMotifDbLock& operator=(const CMultiMotifDbLock&) = delete;
    // The process-wide cache, made (and loaded) on first use.
    CMultiMotifCachedDb* get() const;
};

// One motif record as text: the numbers decimal, DataArray standard Base64.
struct MotifMockData {
    std::string RunMotifID, CategoryID, DefaultWidth, DefaultHeight, MinWidth, MaxWidth, MinHeight, MaxHeight,
        DefaultRunLength, DataType, DataArray, DisplayOrder;
};

// Serves the records in place of the databases for the whole process; only the first
// call takes effect. The texts are parsed at each lookup: a number text on the way that
// is not a decimal integer makes that lookup throw std::invalid_argument (or
// std::out_of_range).
void InstallMock(const std::vector<MotifMockData>& records);

} // namespace MotifRun
