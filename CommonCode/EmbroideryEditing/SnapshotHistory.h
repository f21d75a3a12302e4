#pragma once
// A history of whole snapshots: a private copy of the edited state after each step,
// named by the step. The first kept state is the base, which cannot be undone. Copies
// of a large state are big, so the history keeps at most a budget of estimated storage
// and drops its oldest states beyond it; the oldest kept state then becomes the base.
// Levels count the steps since the history was last cleared and go on counting when
// old states go, so that a level handed out once never names another state.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// Enough for a few dozen steps of a 100,000-stitch design.
inline constexpr size_t kHistoryBudgetBytes = size_t{96} << 20;

// What a history needs of its snapshot type, specialised beside the type's history:
// static std::unique_ptr<Snapshot> Copy(const Snapshot&), a private copy;
// static size_t Bytes(const Snapshot&), an estimate of what the copy keeps.
template <class Snapshot> struct SnapshotTraits;

template <class Snapshot, class Traits = SnapshotTraits<Snapshot>> class SnapshotHistory {
public:
    struct State {
        std::unique_ptr<Snapshot> snapshot;
        std::wstring name;
        size_t bytes = 0;
    };

    SnapshotHistory() = default;
    explicit SnapshotHistory(size_t budgetBytes) : m_budgetBytes(budgetBytes) {}

    // Drops the redo states, keeps a copy of the snapshot under the name and returns
    // the new level.
    int Record(const Snapshot& snapshot, const std::wstring& name)
    {
        while (int64_t(m_states.size()) > int64_t{m_index} + 1) {
            m_storedBytes -= m_states.back().bytes;
            m_states.pop_back();
        }
        State state{Traits::Copy(snapshot), name, 0};
        state.bytes = Traits::Bytes(*state.snapshot);
        m_storedBytes += state.bytes;
        m_states.push_back(std::move(state));
        ++m_index;
        KeepWithinBudget();
        return Level();
    }
    void Clear()
    {
        m_states.clear();
        m_index = -1;
        m_first = 0;
        m_storedBytes = 0;
    }
    // A fresh copy of the state the step lands on; empty when there is no such step.
    std::unique_ptr<Snapshot> StepBack()
    {
        if (!CanStepBack())
            return nullptr;
        --m_index;
        return CopyAt(m_index);
    }
    std::unique_ptr<Snapshot> StepForward()
    {
        if (!CanStepForward())
            return nullptr;
        ++m_index;
        return CopyAt(m_index);
    }
    bool CanStepBack() const { return m_index > 0; }
    bool CanStepForward() const { return int64_t{m_index} + 1 < int64_t(m_states.size()); }
    // The name of the step that an undo takes back, and of the one a redo makes again;
    // empty when there is none.
    std::wstring BackName() const { return CanStepBack() ? m_states[size_t(m_index)].name : std::wstring{}; }
    std::wstring ForwardName() const { return CanStepForward() ? m_states[size_t(m_index) + 1].name : std::wstring{}; }

    // The level of the current state and of the base; -1 for an empty history.
    int Level() const { return m_index < 0 ? -1 : m_first + m_index; }
    int BaseLevel() const { return m_states.empty() ? -1 : m_first; }
    // The kept states.
    size_t Count() const { return m_states.size(); }
    size_t StoredBytes() const { return m_storedBytes; }
    // How many of the oldest states went to keep within the budget since the last clear.
    size_t DroppedSteps() const { return size_t(m_first); }
    size_t BudgetBytes() const { return m_budgetBytes; }
    void SetBudgetBytes(size_t bytes)
    {
        m_budgetBytes = bytes;
        KeepWithinBudget();
    }

private:
    // The current state always stays, however large; so do the redo states after it,
    // which are never more than an undo made room for.
    void KeepWithinBudget()
    {
        size_t drop = 0;
        while (int64_t(drop) < int64_t{m_index} && m_storedBytes > m_budgetBytes) {
            m_storedBytes -= m_states[drop].bytes;
            ++drop;
        }
        if (drop == 0)
            return;
        m_states.erase(m_states.begin(), m_states.begin() + std::ptrdiff_t(drop));
        m_index -= int(drop);
        m_first += int(drop);
    }
    std::unique_ptr<Snapshot> CopyAt(int index) const
    {
        // The kept copy itself is never handed out: a change to the restored state must
        // not reach it.
        return Traits::Copy(*m_states[size_t(index)].snapshot);
    }

    std::vector<State> m_states;
    int m_index = -1; // into m_states
    int m_first = 0;  // the level of m_states[0]
    size_t m_budgetBytes = kHistoryBudgetBytes;
    size_t m_storedBytes = 0;
};

} // namespace QorSoftware::EmbroideryEditing
