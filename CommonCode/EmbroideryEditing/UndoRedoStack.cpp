#include "EmbroideryEditing/UndoRedoStack.h"

namespace QorSoftware::EmbroideryEditing {

int UndoRedoStack::AddUndo(const CDesignElementList& list, const std::wstring& text)
{
    while (int64_t{m_level} + 1 < int64_t(m_states.size()))
        m_states.pop_back();
    m_states.emplace_back(std::shared_ptr<CDesignElementList>(list.CloneDesigns(false, false)), text);
    m_level = int32_t(m_states.size()) - 1;
    return m_level;
}

void UndoRedoStack::Clear()
{
    m_states.clear();
    m_level = -1;
}

std::wstring UndoRedoStack::UndoText() const
{
    return m_level > 0 ? m_states[size_t(m_level)].text : std::wstring{};
}

std::wstring UndoRedoStack::RedoText() const
{
    return CanRedo() ? m_states[size_t(m_level) + 1].text : std::wstring{};
}

std::shared_ptr<CDesignElementList> UndoRedoStack::CopyAt(int level) const
{
    // The snapshot itself is never handed out: a change to the restored list must not
    // reach it.
    return std::shared_ptr<CDesignElementList>(m_states[size_t(level)].list->CloneDesigns(false, false));
}

std::shared_ptr<CDesignElementList> UndoRedoStack::Undo()
{
    if (!CanUndo())
        return nullptr;
    --m_level;
    return CopyAt(m_level);
}

std::shared_ptr<CDesignElementList> UndoRedoStack::Redo()
{
    if (!CanRedo())
        return nullptr;
    ++m_level;
    return CopyAt(m_level);
}

} // namespace QorSoftware::EmbroideryEditing
