#include "EmbroideryEditing/EditUndoRedoStack.h"

#include <algorithm>

namespace QorSoftware::EmbroideryEditing {

namespace {

size_t EstimateBytes(const StitchEditing::CZudizoRuzodeDesign& design)
{
    size_t bytes = sizeof(StitchEditing::CZudizoRuzodeDesign);
    if (design.subDesign)
        bytes += design.subDesign->GetStitchCount() * sizeof(Qh4::CEmbStitch) +
                 design.subDesign->GetColourCount() * sizeof(Qh4::CEmbThread);
    return bytes + design.colourVisibility.size();
}

} // namespace

int EditUndoRedoStack::AddUndo(const std::unique_ptr<StitchEditing::CZudizoRuzodeDesign>& design,
                               const std::wstring& name)
{
    if (!design)
        return m_current;
    while (int64_t(m_states.size()) > int64_t{m_current} + 1) {
        m_storedBytes -= m_states.back().bytes;
        m_states.pop_back();
    }
    UndoState state{design->Clone(), name, 0};
    state.bytes = EstimateBytes(*state.design);
    m_storedBytes += state.bytes;
    m_states.push_back(std::move(state));
    ++m_current;
    // The newest step always stays, however large.
    size_t drop = 0;
    while (m_states.size() - drop > 1 && m_storedBytes > m_budgetBytes) {
        m_storedBytes -= m_states[drop].bytes;
        ++drop;
    }
    if (drop > 0) {
        m_states.erase(m_states.begin(), m_states.begin() + std::ptrdiff_t(drop));
        m_current -= int(drop);
        m_dropped += drop;
    }
    return m_current;
}

void EditUndoRedoStack::ClearUndos()
{
    m_states.clear();
    m_current = -1;
    m_storedBytes = 0;
    m_dropped = 0;
}

std::unique_ptr<StitchEditing::CZudizoRuzodeDesign> EditUndoRedoStack::CopyAt(int index) const
{
    const auto& design = m_states[size_t(index)].design;
    return design ? design->Clone() : nullptr;
}

std::unique_ptr<StitchEditing::CZudizoRuzodeDesign> EditUndoRedoStack::GetUndo()
{
    if (m_current < 1)
        return nullptr;
    --m_current;
    return CopyAt(m_current);
}

std::unique_ptr<StitchEditing::CZudizoRuzodeDesign> EditUndoRedoStack::GetRedo()
{
    if (!isRedo())
        return nullptr;
    ++m_current;
    return CopyAt(m_current);
}

std::wstring EditUndoRedoStack::undoString() const
{
    return m_current > 0 ? m_states[size_t(m_current)].name : std::wstring{};
}

std::wstring EditUndoRedoStack::redoString() const
{
    return isRedo() ? m_states[size_t(m_current) + 1].name : std::wstring{};
}

} // namespace QorSoftware::EmbroideryEditing
