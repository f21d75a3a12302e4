/*
 * Keeps undo and redo as two stacks with the newest step at the back. Applying a step takes it
 * from one list, runs it and pushes the caller's inverse onto the other, so the total count stays
 * the same and only AddPreUndo has to trim. AddPreUndo must come before the document changes,
 * because its step restores the state of that moment.
 */
#include "Fundamentals/UndoRedo.h"

namespace QorSoftware {

CUndoRedo::CUndoRedo(std::uint64_t limit) : m_limit(limit) {}

namespace {
// Newest first, so a step never outlives the ones recorded after it.
template <class Deque>
void DropFromTheTop(Deque& steps)
{
    while (!steps.empty())
        steps.pop_back();
}
} // namespace

CUndoRedo::~CUndoRedo()
{
    DropFromTheTop(m_redo);
    DropFromTheTop(m_undo);
}

void CUndoRedo::AddPreUndo(Step restore, const std::string& actionName)
{
    m_redo.clear();
    m_undo.push_back(Entry{std::move(restore), actionName});
    TrimUndoStates();
}

bool CUndoRedo::Apply(std::deque<Entry>& from, std::deque<Entry>& to, Step inverse)
{
    if (from.empty())
        return false;
    Entry step = std::move(from.back());
    from.pop_back();
    try {
        step.function(); // an empty function throws std::bad_function_call
    } catch (...) {
        // The document was not restored: the step stays the next one to apply.
        from.push_back(std::move(step));
        throw;
    }
    to.push_back(Entry{std::move(inverse), std::move(step.actionName)});
    return true;
}

bool CUndoRedo::ApplyUndo(Step redo) { return Apply(m_undo, m_redo, std::move(redo)); }

bool CUndoRedo::ApplyRedo(Step undo) { return Apply(m_redo, m_undo, std::move(undo)); }

optional<std::string> CUndoRedo::UndoAvailable() const
{
    if (m_undo.empty())
        return nullopt;
    return m_undo.back().actionName;
}

optional<std::string> CUndoRedo::RedoAvailable() const
{
    if (m_redo.empty())
        return nullopt;
    return m_redo.back().actionName;
}

void CUndoRedo::TrimUndoStates()
{
    // The limit covers both lists: with limit 3, two undo and two redo steps, the oldest undo step
    // goes. With limit 0, a step just recorded is dropped at once.
    while (static_cast<std::uint64_t>(m_undo.size()) + m_redo.size() > m_limit) {
        if (!m_undo.empty())
            m_undo.pop_front();
        else
            m_redo.pop_front();
    }
}

void CUndoRedo::Clear()
{
    DropFromTheTop(m_undo);
    DropFromTheTop(m_redo);
}

} // namespace QorSoftware
