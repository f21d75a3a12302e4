#pragma once
// The history of stitch-edit mode: a private copy of the edited stitch design after
// each step. State 0 is the base, which cannot be undone.
#include "EmbroideryEditing/SnapshotHistory.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstddef>
#include <memory>
#include <string>

namespace QorSoftware::EmbroideryEditing {

template <> struct SnapshotTraits<StitchEditing::CZudizoRuzodeDesign> {
    static std::unique_ptr<StitchEditing::CZudizoRuzodeDesign> Copy(const StitchEditing::CZudizoRuzodeDesign& design)
    {
        return design.Clone();
    }
    static size_t Bytes(const StitchEditing::CZudizoRuzodeDesign& design);
};

class EditUndoRedoStack : private SnapshotHistory<StitchEditing::CZudizoRuzodeDesign> {
    using History = SnapshotHistory<StitchEditing::CZudizoRuzodeDesign>;

public:
    using UndoState = History::State;
    using History::History;

    // Drops the redo steps, stores a copy of the design and returns the new level. An
    // empty design stores nothing and returns the level as it was.
    int AddUndo(const std::unique_ptr<StitchEditing::CZudizoRuzodeDesign>& design, const std::wstring& name)
    {
        return design ? Record(*design, name) : Level();
    }
    void ClearUndos() { Clear(); }
    // A fresh copy of the state the step lands on; empty when there is no such step.
    std::unique_ptr<StitchEditing::CZudizoRuzodeDesign> GetUndo() { return StepBack(); }
    std::unique_ptr<StitchEditing::CZudizoRuzodeDesign> GetRedo() { return StepForward(); }
    bool isUndo() const { return CanStepBack(); }
    bool isRedo() const { return CanStepForward(); }
    std::wstring undoString() const { return BackName(); }
    std::wstring redoString() const { return ForwardName(); }

    int CurrentIndex() const { return Level(); }
    using History::BaseLevel;
    using History::Count;
    using History::StoredBytes;
    using History::DroppedSteps;
    using History::SetBudgetBytes;
};

} // namespace QorSoftware::EmbroideryEditing
