#pragma once
// Groups of the object list: forming one from the selection (colour changes inserted so
// every object keeps its thread), dissolving the groups the selection touches, and the
// query whether a set of entries is exactly one whole group.
#include "VodApp/VodList.h"
#include "Fundamentals/Optional.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace QorSoftware::VodApp {

enum class EDryRun : int32_t { Perform = 0, TestOnly = 1 };

// Marks, during grouping only, the selected entries that move next to the first one.
inline constexpr uint32_t GroupMoveBit = 0x200;

// Copies of entries that keep their address once made: one slot per list entry made up
// front, overflow in a linked list.
class VodListObjBuffer {
public:
    explicit VodListObjBuffer(size_t slots) { m_slots.resize(slots); }
    VodListObj* Add(const VodListObj& entry)
    {
        if (m_used < m_slots.size()) {
            m_slots[m_used] = entry;
            return &m_slots[m_used++];
        }
        m_overflow.push_back(entry);
        ++m_used;
        return &m_overflow.back();
    }
    size_t Used() const { return m_used; }

private:
    std::vector<VodListObj> m_slots;
    std::list<VodListObj> m_overflow;
    size_t m_used = 0;
};

namespace Groups {

// Without a name a new UUID name is used. False for fewer than two selected entries or
// a selection already inside one group.
bool GroupSelecteds(CVodList& list, EDryRun dryRun, const QorSoftware::optional<std::string>& name = {});
namespace Testing {
// The plain form: the grouping made on a copy, also for a dry run (the oracle of the
// dry run's quick answer).
bool GroupSelectedsByTrial(CVodList& list, EDryRun dryRun, const QorSoftware::optional<std::string>& name = {});
} // namespace Testing
// Clears the names of every group a selected entry belongs to.
bool UngroupSelecteds(CVodList& list, EDryRun dryRun);
// Indexes beyond the list are ignored.
bool IsOnlyWholeGroup(const CVodList& list, const std::set<uint32_t>& indexes);

} // namespace Groups

} // namespace QorSoftware::VodApp
