#pragma once
// Whole-document undo steps of the editors: a snapshot registered with the document's
// undo manager under a name, and the one-shot checkpoint of interactive operations
// (dragging, key moves) that becomes one step however often it fires, none when never.
// A snapshot's restore registers the present state in turn, so one mechanism serves
// undo and redo; nested operations name their checkpoints after the outermost scope, so
// a compound command is one step under its own name.
#include "Platform/Foundation/UndoManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::ObjC {

// Registers the restoring action with the document as target and names the step.
template <class Document>
void RegisterNamedUndoStep(QorPlatform::Foundation::UndoManager& manager, const std::shared_ptr<Document>& document,
                           std::function<void(Document&)> restore, const std::string& name)
{
    manager.RegisterUndo<Document>(document, std::move(restore));
    manager.SetActionName(name);
}

// A callback taking the step's name; its copies share one call counter, so only the
// first call of any of them runs the registration, with that call's name.
using OneShotCheckpoint = std::function<void(const std::string& name)>;
OneShotCheckpoint MakeOneShotCheckpoint(std::function<void(const std::string& name)> registerStep);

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
