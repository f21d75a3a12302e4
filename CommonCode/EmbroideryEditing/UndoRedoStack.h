#pragma once
// The document's history: a private copy of the whole design list after each step.
// Snapshot 0 is the base state, which cannot be undone.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/SnapshotHistory.h"

#include <cstddef>
#include <memory>
#include <string>

namespace QorSoftware::EmbroideryEditing {

// A snapshot shares the designs' stitch data with the list it was taken from; what it
// keeps of its own is the elements.
template <> struct SnapshotTraits<CDesignElementList> {
    static std::unique_ptr<CDesignElementList> Copy(const CDesignElementList& list);
    static size_t Bytes(const CDesignElementList& list);
};

class UndoRedoStack : private SnapshotHistory<CDesignElementList> {
    using History = SnapshotHistory<CDesignElementList>;

public:
    using UndoState = History::State;
    using History::History;

    // Drops the redo branch, stores a copy of the list and returns the new level.
    int AddUndo(const CDesignElementList& list, const std::wstring& text) { return Record(list, text); }
    using History::Clear;
    using History::Level;
    using History::BaseLevel;
    using History::Count;
    using History::StoredBytes;
    using History::DroppedSteps;
    using History::SetBudgetBytes;
    bool CanUndo() const { return CanStepBack(); }
    bool CanRedo() const { return CanStepForward(); }
    // Empty at the base or with no history.
    std::wstring UndoText() const { return BackName(); }
    std::wstring RedoText() const { return ForwardName(); }
    // A fresh copy of the snapshot the step lands on; empty when there is no such step.
    std::shared_ptr<CDesignElementList> Undo() { return StepBack(); }
    std::shared_ptr<CDesignElementList> Redo() { return StepForward(); }
};

} // namespace QorSoftware::EmbroideryEditing
