#pragma once
// The document's history reached through an editing window's undo manager. The manager
// only keeps level numbers: each recorded step registers a closure that steps the
// document toward its level and registers the opposite closure with the same level, so
// the Edit menu's undo and redo walk the document's snapshots. Levels keep counting
// when the history drops its oldest states, so one level is one step.
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace QorSoftware::EmbroideryEditing {

// The keeper of one history's steps in a window's undo manager; its actions die with it.
class DocumentUndoBridge : public QorPlatform::Foundation::Object {
    QOR_OBJECT(DocumentUndoBridge, QorPlatform::Foundation::Object)
public:
    explicit DocumentUndoBridge(CEmbroideryDocument* document = nullptr) : m_document(document) {}
    ~DocumentUndoBridge() override;

    // The manager is asked of the window at each step (its delegate's, else its own).
    void SetWindow(const std::shared_ptr<QorPlatform::AppKit::Window>& window) { m_window = window; }
    std::shared_ptr<QorPlatform::Foundation::UndoManager> GetUndoManager() const;

    // After the history recorded a step at the level (-1: nothing recorded). Level 0
    // begins a history anew (cleared, or emptied by opening a file): the actions go,
    // their levels meant the old one. So do the levels at and below the base, the
    // oldest state the history keeps, which can no longer be undone. A level above the
    // base becomes one undoable step named by the text.
    void StepRecorded(int level, int baseLevel, const std::wstring& text);
    // Every action of this history leaves the manager.
    void RemoveSteps();
    // The document is going: its actions still in a manager do nothing.
    void Detach() { m_document = nullptr; }
    // Called after each step the manager's actions take (the window's selection and
    // in-hoop state follow it).
    void SetStepTaken(std::function<void()> stepTaken) { m_stepTaken = std::move(stepTaken); }

private:
    void Register(const std::shared_ptr<QorPlatform::Foundation::UndoManager>& manager, int level);
    // Each level's actions have a target of their own, so that they can leave alone.
    template <class Pred> void RemoveLevels(const Pred& pred);

    CEmbroideryDocument* m_document;
    std::weak_ptr<QorPlatform::AppKit::Window> m_window;
    std::map<int, std::shared_ptr<QorPlatform::Foundation::Object>> m_levelTargets;
    std::function<void()> m_stepTaken;
};

// The window side of the document's history; the selection and the view stay with the
// editor's document window.
class CWindowEmbroideryDocument : public CEmbroideryDocument {
public:
    CWindowEmbroideryDocument();
    ~CWindowEmbroideryDocument() override;
    int AddUndo(const std::wstring& text, bool clearHistory) override;
    void SetUndoWindow(const std::shared_ptr<QorPlatform::AppKit::Window>& window) { m_undoBridge->SetWindow(window); }
    const std::shared_ptr<DocumentUndoBridge>& UndoBridge() const { return m_undoBridge; }

private:
    std::shared_ptr<DocumentUndoBridge> m_undoBridge;
};

} // namespace QorSoftware::EmbroideryEditing
