#pragma once
// The document's history reached through an editing window's undo manager. The manager
// only keeps level numbers: each recorded step registers a closure that steps the
// document toward its level and registers the opposite closure with the same level, so
// the Edit menu's undo and redo walk the document's snapshots.
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"

#include <memory>
#include <string>

namespace QorSoftware::EmbroideryEditing {

// The manager's target for one document's steps; its actions die with it.
class DocumentUndoBridge : public QorPlatform::Foundation::Object {
    QOR_OBJECT(DocumentUndoBridge, QorPlatform::Foundation::Object)
public:
    explicit DocumentUndoBridge(CEmbroideryDocument* document = nullptr) : m_document(document) {}

    // The manager is asked of the window at each step (its delegate's, else its own).
    void SetWindow(const std::shared_ptr<QorPlatform::AppKit::Window>& window) { m_window = window; }
    std::shared_ptr<QorPlatform::Foundation::UndoManager> GetUndoManager() const;

    // After the core recorded a step at the level: a history begun anew (cleared, or
    // emptied by opening a file) drops this document's actions, whose levels meant the
    // old one; levels above the base become one undoable step named by the text.
    void StepRecorded(int level, const std::wstring& text, bool historyRestarted);
    // The document is going: its actions still in a manager do nothing.
    void Detach() { m_document = nullptr; }

private:
    void Register(const std::shared_ptr<QorPlatform::Foundation::UndoManager>& manager, int level);

    CEmbroideryDocument* m_document;
    std::weak_ptr<QorPlatform::AppKit::Window> m_window;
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
