#pragma once
// The user interface's undo stack: closure actions per target, grouped by run-loop pass
// (a group opens at a pass's first registration and closes at its end), nested groups,
// registrations while undoing go to the redo stack and the reverse, new ones clear the
// redo stack. Subclasses may answer Undo, Redo and the names themselves.
#include "Platform/Foundation/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {

// Posted with the manager as object.
inline constexpr const char* kUndoManagerCheckpointNotification = "UndoManagerCheckpointNotification";
inline constexpr const char* kUndoManagerDidOpenUndoGroupNotification = "UndoManagerDidOpenUndoGroupNotification";
inline constexpr const char* kUndoManagerWillCloseUndoGroupNotification = "UndoManagerWillCloseUndoGroupNotification";
inline constexpr const char* kUndoManagerWillUndoChangeNotification = "UndoManagerWillUndoChangeNotification";
inline constexpr const char* kUndoManagerDidUndoChangeNotification = "UndoManagerDidUndoChangeNotification";
inline constexpr const char* kUndoManagerWillRedoChangeNotification = "UndoManagerWillRedoChangeNotification";
inline constexpr const char* kUndoManagerDidRedoChangeNotification = "UndoManagerDidRedoChangeNotification";

class UndoManager : public Object {
    QOR_OBJECT(UndoManager, Object)
public:
    UndoManager();
    ~UndoManager() override;

    // The action runs with the target, unless the target has gone by then.
    void RegisterUndo(const std::shared_ptr<Object>& target, std::function<void(Object&)> action);
    template <class T> void RegisterUndo(const std::shared_ptr<T>& target, std::function<void(T&)> action)
    {
        RegisterUndo(std::static_pointer_cast<Object>(target), [action](Object& o) { action(static_cast<T&>(o)); });
    }

    virtual void Undo();
    virtual void Redo();
    virtual bool CanUndo() const;
    virtual bool CanRedo() const;
    virtual std::string UndoActionName() const;
    virtual std::string RedoActionName() const;
    // "Undo" or "Undo <name>", "Redo" or "Redo <name>".
    std::string UndoMenuItemTitle() const;
    std::string RedoMenuItemTitle() const;
    void SetActionName(const std::string& name);

    void BeginUndoGrouping();
    // Throws when no group is open.
    void EndUndoGrouping();
    int GroupingLevel() const { return int(m_open.size()); }
    bool GroupsByEvent() const { return m_groupsByEvent; }
    void SetGroupsByEvent(bool on) { m_groupsByEvent = on; }

    // 0: unlimited.
    void SetLevelsOfUndo(std::size_t levels);
    std::size_t LevelsOfUndo() const { return m_levels; }
    void DisableUndoRegistration() { ++m_disabled; }
    void EnableUndoRegistration();
    bool IsUndoRegistrationEnabled() const { return m_disabled == 0; }
    bool IsUndoing() const { return m_undoing; }
    bool IsRedoing() const { return m_redoing; }

    void RemoveAllActions();
    void RemoveAllActionsWithTarget(const std::shared_ptr<Object>& target);

private:
    struct Action {
        std::weak_ptr<Object> target;
        std::function<void(Object&)> run;
    };
    struct Group {
        std::vector<Action> actions;
        std::string name;
    };
    void CloseEventGroup();
    void Push(std::vector<Group>& stack, Group group);
    void RunGroup(std::vector<Group>& from, bool undo);

    std::vector<Group> m_undo, m_redo, m_open;
    bool m_groupsByEvent = true, m_undoing = false, m_redoing = false, m_eventGroupOpen = false;
    int m_disabled = 0;
    std::size_t m_levels = 0;
    std::shared_ptr<void> m_passObserver;
};

} // namespace QorPlatform::Foundation
