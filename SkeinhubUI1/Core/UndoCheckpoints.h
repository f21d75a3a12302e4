#pragma once
// Whole-snapshot undo as the editors take it: before a change the document hands its
// undo manager a snapshot whose restore registers the present state in turn, so one
// mechanism serves undo and redo. Nested operations name their checkpoints after the
// outermost scope, so a compound command is one step under its own name.
#include "Platform/Foundation/UndoManager.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::ObjC {

// The names pushed by nested checkpoint scopes; the first (outermost) names every
// checkpoint taken while it is pushed, the later ones only keep pushes and pops paired.
class CheckpointNameStack {
public:
    const std::string& NameWithFallback(const std::string& fallback) const
    {
        return m_names.empty() ? fallback : m_names.front();
    }
    void Push(std::string name) { m_names.push_back(std::move(name)); }
    // Nothing when empty.
    void Pop()
    {
        if (!m_names.empty())
            m_names.pop_back();
    }
    bool Empty() const { return m_names.empty(); }

private:
    std::vector<std::string> m_names;
};

// "checkpoint - <name>", or "checkpoint - <name> (<given>)" when a scope renamed it.
void LogCheckpoint(const std::string& name, const std::string& given);

// Registers `restore(snapshot)` on `target` as the inverse of what follows; restore is
// expected to register the present state the same way before it applies the snapshot.
template <class Target, class Snapshot>
void RegisterSnapshotUndo(QorPlatform::Foundation::UndoManager& undo, const std::shared_ptr<Target>& target,
                          std::shared_ptr<const Snapshot> snapshot,
                          void (Target::*restore)(const std::shared_ptr<const Snapshot>&))
{
    undo.RegisterUndo<Target>(target, [snapshot = std::move(snapshot), restore](Target& t) { (t.*restore)(snapshot); });
}

} // namespace QorSoftware::ObjC
