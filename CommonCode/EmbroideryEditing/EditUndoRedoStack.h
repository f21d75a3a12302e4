#pragma once
// The history of stitch-edit mode: a private copy of the edited stitch design after
// each step. State 0 is the base, which cannot be undone. Copies of a large design are
// big, so the history keeps at most a budget of stitch storage and drops its oldest
// steps beyond it; the oldest kept step then becomes the base.
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class EditUndoRedoStack {
public:
    struct UndoState {
        std::unique_ptr<StitchEditing::CZudizoRuzodeDesign> design;
        std::wstring name;
        size_t bytes = 0;
    };

    // Enough for a few dozen steps of a 100,000-stitch design.
    static constexpr size_t kDefaultBudgetBytes = size_t{96} << 20;

    EditUndoRedoStack() = default;
    explicit EditUndoRedoStack(size_t budgetBytes) : m_budgetBytes(budgetBytes) {}

    // Drops the redo steps, stores a copy of the design and returns the new index. An
    // empty design stores nothing and returns the index as it was.
    int AddUndo(const std::unique_ptr<StitchEditing::CZudizoRuzodeDesign>& design, const std::wstring& name);
    void ClearUndos();
    // A fresh copy of the state the step lands on; empty when there is no such step.
    std::unique_ptr<StitchEditing::CZudizoRuzodeDesign> GetUndo();
    std::unique_ptr<StitchEditing::CZudizoRuzodeDesign> GetRedo();
    bool isUndo() const { return m_current > 0; }
    bool isRedo() const { return int64_t{m_current} + 1 < int64_t(m_states.size()); }
    std::wstring undoString() const;
    std::wstring redoString() const;

    int CurrentIndex() const { return m_current; }
    size_t Count() const { return m_states.size(); }
    // The estimated storage of the kept states.
    size_t StoredBytes() const { return m_storedBytes; }
    // How many of the oldest steps went to keep within the budget since the last clear.
    size_t DroppedSteps() const { return m_dropped; }

private:
    std::unique_ptr<StitchEditing::CZudizoRuzodeDesign> CopyAt(int index) const;

    int m_current = -1;
    std::vector<UndoState> m_states;
    size_t m_budgetBytes = kDefaultBudgetBytes;
    size_t m_storedBytes = 0;
    size_t m_dropped = 0;
};

} // namespace QorSoftware::EmbroideryEditing
