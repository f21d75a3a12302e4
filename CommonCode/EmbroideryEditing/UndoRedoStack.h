#pragma once
// The document's history: a private copy of the whole design list after each step.
// Snapshot 0 is the base state, which cannot be undone.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class UndoRedoStack {
public:
    struct UndoState {
        UndoState(std::shared_ptr<CDesignElementList> list, std::wstring text)
            : list(std::move(list)), text(std::move(text))
        {
        }
        std::shared_ptr<CDesignElementList> list;
        std::wstring text;
    };

    // Drops the redo branch, stores a copy of the list and returns the new level.
    int AddUndo(const CDesignElementList& list, const std::wstring& text);
    void Clear();
    int Level() const { return m_level; }
    size_t Count() const { return m_states.size(); }
    bool CanUndo() const { return m_level > 0; }
    bool CanRedo() const { return size_t(int64_t{m_level} + 1) < m_states.size(); }
    // Empty at the base or with no history.
    std::wstring UndoText() const;
    std::wstring RedoText() const;
    // A fresh copy of the snapshot the step lands on; empty when there is no such step.
    std::shared_ptr<CDesignElementList> Undo();
    std::shared_ptr<CDesignElementList> Redo();

private:
    std::shared_ptr<CDesignElementList> CopyAt(int level) const;

    int32_t m_level = -1;
    std::vector<UndoState> m_states;
};

} // namespace QorSoftware::EmbroideryEditing
