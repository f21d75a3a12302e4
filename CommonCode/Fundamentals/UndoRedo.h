#pragma once
// Undo and redo history of one document. Each step is a function that restores an
// earlier state (captured by the caller) with the action name the menus show. Used
// from the thread that edits the document; no locking.
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>

namespace QorSoftware {

class CUndoRedo {
public:
    using Step = std::function<void()>;

    // The largest number of steps kept in both lists together; the largest value keeps all.
    explicit CUndoRedo(std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());
    ~CUndoRedo();
    CUndoRedo(const CUndoRedo&) = delete;
    CUndoRedo& operator=(const CUndoRedo&) = delete;

    // Records a step just before the caller changes the document; drops every redo step.
    void AddPreUndo(Step restore, const std::string& actionName);
    // Runs the newest undo step; redo is the step that restores the state before it.
    // False, with redo neither called nor kept, when there is nothing to undo. A step
    // that throws (or is empty) stays where it was and the error propagates.
    bool ApplyUndo(Step redo);
    // The same with the lists exchanged; undo is the step that restores the state before.
    bool ApplyRedo(Step undo);

    optional<std::string> UndoAvailable() const;
    optional<std::string> RedoAvailable() const;

    // Drops the oldest steps, undo ones first, until both lists fit the limit.
    void TrimUndoStates();
    // Empties both lists; the limit stays.
    void Clear();

private:
    struct Entry {
        Step function;
        std::string actionName;
    };
    static bool Apply(std::deque<Entry>& from, std::deque<Entry>& to, Step inverse);

    std::uint64_t m_limit;
    std::deque<Entry> m_undo;
    std::deque<Entry> m_redo;
};

} // namespace QorSoftware
