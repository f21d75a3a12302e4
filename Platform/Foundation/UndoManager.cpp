/*
 * Keeps undo and redo as two stacks of groups, with a third stack for groups still open.
 * RegisterUndo adds to the innermost open group, opening one for the run-loop pass if needed;
 * closing a group merges it into its parent or, at the outermost level, pushes it as one step.
 * RunGroup takes a step off one stack, runs it backwards and puts what its actions register on the
 * other. Several methods use shared or weak pointers to the manager itself, so it is meant to be
 * held by a shared_ptr.
 */
#include "Platform/Foundation/UndoManager.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"

#include <algorithm>

namespace QorPlatform::Foundation {

UndoManager::UndoManager()
{
    m_passObserver = RunLoop::Main().AddPassObserver([this] { CloseEventGroup(); });
}

UndoManager::~UndoManager() = default;

void UndoManager::CloseEventGroup()
{
    // With an explicit group still open inside it, the pass's group stays open and is tried again
    // at the end of a later pass.
    if (m_eventGroupOpen && m_open.size() == 1) {
        // Cleared first, so that an observer of the closing notification that comes back here does
        // not end the group twice.
        m_eventGroupOpen = false;
        EndUndoGrouping();
    }
}

void UndoManager::BeginUndoGrouping()
{
    NotificationCenter::Default().Post(kUndoManagerCheckpointNotification, weak_from_this().lock());
    m_open.push_back(Group{});
    NotificationCenter::Default().Post(kUndoManagerDidOpenUndoGroupNotification, weak_from_this().lock());
}

void UndoManager::EndUndoGrouping()
{
    if (m_open.empty())
        throw ObjectError("EndUndoGrouping without an open group");
    // Posted while the group is still open: what an observer registers now still lands in it.
    NotificationCenter::Default().Post(kUndoManagerWillCloseUndoGroupNotification, weak_from_this().lock());
    Group group = std::move(m_open.back());
    m_open.pop_back();
    if (!m_open.empty()) {
        auto& parent = m_open.back();
        // The child's actions follow the parent's, which keeps the order of registration: [A] and
        // [B, C] become [A, B, C] and later run as C, B, A.
        parent.actions.insert(parent.actions.end(), std::make_move_iterator(group.actions.begin()),
                              std::make_move_iterator(group.actions.end()));
        // The parent's own name wins; a nested one only fills a gap.
        if (parent.name.empty())
            parent.name = group.name;
        return;
    }
    // An empty group is dropped, since it would be an undo step that does nothing.
    if (group.actions.empty())
        return;
    if (m_undoing)
        Push(m_redo, std::move(group));
    else
        Push(m_undo, std::move(group));
}

void UndoManager::Push(std::vector<Group>& stack, Group group)
{
    stack.push_back(std::move(group));
    // The oldest groups are at the front and go first: with a limit of 3, a fourth group pushes
    // out the first.
    if (m_levels > 0 && stack.size() > m_levels)
        stack.erase(stack.begin(), stack.begin() + std::ptrdiff_t(stack.size() - m_levels));
}

void UndoManager::RegisterUndo(const std::shared_ptr<Object>& target, std::function<void(Object&)> action)
{
    // Tested before anything else, so an ignored registration neither opens a group nor clears the
    // redo stack.
    if (m_disabled > 0 || !target)
        return;
    if (m_open.empty()) {
        if (!m_groupsByEvent)
            throw ObjectError("undo registration outside a group");
        BeginUndoGrouping();
        m_eventGroupOpen = true;
    }
    // A new change makes the redo steps stale. While undoing or redoing they must stay, or the
    // first redo would wipe out the rest.
    if (!m_undoing && !m_redoing)
        m_redo.clear();
    m_open.back().actions.push_back(Action{target, std::move(action)});
}

void UndoManager::RunGroup(std::vector<Group>& from, bool undo)
{
    // Changes of the current pass become a finished step first, so an undo in the same pass takes
    // them back. Any group left open after that was begun explicitly and is an error.
    CloseEventGroup();
    if (!m_open.empty())
        throw ObjectError("undo or redo with an open group");
    if (from.empty())
        return;
    // Taken off the stack before it runs, because the actions may register and so change the
    // stacks.
    Group group = std::move(from.back());
    from.pop_back();
    // Keeps the manager alive even if an action releases its last outside owner.
    auto self = shared_from_this();
    NotificationCenter::Default().Post(undo ? kUndoManagerWillUndoChangeNotification : kUndoManagerWillRedoChangeNotification, self);
    (undo ? m_undoing : m_redoing) = true;
    // What the actions register goes to the other stack under the same name.
    m_open.push_back(Group{{}, group.name});
    try {
        // Last registered runs first, so each action finds the state it was registered in. Targets
        // that are gone are passed over.
        for (auto it = group.actions.rbegin(); it != group.actions.rend(); ++it)
            if (auto target = it->target.lock())
                it->run(*target);
    } catch (...) {
        // The flag and the open group must not survive the exception, or later registrations would
        // count as part of this undo. The step itself is not put back.
        m_open.clear();
        (undo ? m_undoing : m_redoing) = false;
        throw;
    }
    Group back = std::move(m_open.back());
    m_open.pop_back();
    (undo ? m_undoing : m_redoing) = false;
    // If the actions registered nothing, there is nothing to reverse and the other stack gets no
    // step.
    if (!back.actions.empty())
        Push(undo ? m_redo : m_undo, std::move(back));
    NotificationCenter::Default().Post(undo ? kUndoManagerDidUndoChangeNotification : kUndoManagerDidRedoChangeNotification, self);
}

void UndoManager::Undo() { RunGroup(m_undo, true); }
void UndoManager::Redo() { RunGroup(m_redo, false); }

bool UndoManager::CanUndo() const
{
    // The open group of the pass counts as well, since RunGroup closes it before it takes a step.
    return !m_undo.empty() || (m_open.size() == 1 && m_eventGroupOpen && !m_open.back().actions.empty());
}

bool UndoManager::CanRedo() const { return !m_redo.empty(); }

std::string UndoManager::UndoActionName() const
{
    if (m_open.size() == 1 && m_eventGroupOpen && !m_open.back().actions.empty())
        return m_open.back().name;
    return m_undo.empty() ? std::string() : m_undo.back().name;
}

std::string UndoManager::RedoActionName() const { return m_redo.empty() ? std::string() : m_redo.back().name; }

std::string UndoManager::UndoMenuItemTitle() const
{
    const std::string name = UndoActionName();
    return name.empty() ? "Undo" : "Undo " + name;
}

std::string UndoManager::RedoMenuItemTitle() const
{
    const std::string name = RedoActionName();
    return name.empty() ? "Redo" : "Redo " + name;
}

void UndoManager::SetActionName(const std::string& name)
{
    // Without an open group the name goes to the latest finished step, so an action can be named
    // after its group has closed.
    if (!m_open.empty())
        m_open.back().name = name;
    else if (!m_undo.empty())
        m_undo.back().name = name;
}

void UndoManager::SetLevelsOfUndo(std::size_t levels)
{
    m_levels = levels;
    if (m_levels > 0) {
        // Applied at once to what is already stacked: 10 groups with a new limit of 4 lose the
        // oldest 6.
        if (m_undo.size() > m_levels)
            m_undo.erase(m_undo.begin(), m_undo.begin() + std::ptrdiff_t(m_undo.size() - m_levels));
        if (m_redo.size() > m_levels)
            m_redo.erase(m_redo.begin(), m_redo.begin() + std::ptrdiff_t(m_redo.size() - m_levels));
    }
}

void UndoManager::EnableUndoRegistration()
{
    // Disabling is counted, so nested pairs work: after two disables, registration resumes with
    // the second enable.
    if (m_disabled == 0)
        throw ObjectError("EnableUndoRegistration without a matching disable");
    --m_disabled;
}

void UndoManager::RemoveAllActions()
{
    m_undo.clear();
    m_redo.clear();
    m_open.clear();
    m_eventGroupOpen = false;
}

void UndoManager::RemoveAllActionsWithTarget(const std::shared_ptr<Object>& target)
{
    auto strip = [&](std::vector<Group>& stack) {
        // Actions whose target has already gone are removed too, and groups left empty go with
        // them, so no step remains that does nothing.
        for (auto& g : stack)
            g.actions.erase(std::remove_if(g.actions.begin(), g.actions.end(),
                                           [&](const Action& a) { return a.target.lock() == target || a.target.expired(); }),
                            g.actions.end());
        stack.erase(std::remove_if(stack.begin(), stack.end(), [](const Group& g) { return g.actions.empty(); }), stack.end());
    };
    strip(m_undo);
    strip(m_redo);
    // Open groups stay even when emptied, because a later EndUndoGrouping still expects them.
    for (auto& g : m_open)
        g.actions.erase(std::remove_if(g.actions.begin(), g.actions.end(), [&](const Action& a) { return a.target.lock() == target; }),
                        g.actions.end());
}

} // namespace QorPlatform::Foundation
