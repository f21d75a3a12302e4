#include "EmbroideryEditing/Window/WindowUndo.h"

#include "Fundamentals/TextConversions.h"

namespace QorSoftware::EmbroideryEditing {

using QorPlatform::Foundation::UndoManager;

std::shared_ptr<UndoManager> DocumentUndoBridge::GetUndoManager() const
{
    auto window = m_window.lock();
    return window ? window->GetUndoManager() : nullptr;
}

void DocumentUndoBridge::StepRecorded(int level, const std::wstring& text, bool historyRestarted)
{
    auto manager = GetUndoManager();
    if (!manager || !m_document)
        return;
    auto self = std::static_pointer_cast<Object>(shared_from_this());
    if (historyRestarted)
        manager->RemoveAllActionsWithTarget(self);
    // The base snapshot cannot be undone, so it gives the menu nothing to offer.
    if (level < 1)
        return;
    Register(manager, level);
    manager->SetActionName(Utf16ToUtf8(text));
}

void DocumentUndoBridge::Register(const std::shared_ptr<UndoManager>& manager, int level)
{
    std::weak_ptr<UndoManager> weakManager = manager;
    manager->RegisterUndo<DocumentUndoBridge>(std::static_pointer_cast<DocumentUndoBridge>(shared_from_this()),
                                              [weakManager, level](DocumentUndoBridge& bridge) {
                                                  if (!bridge.m_document)
                                                      return;
                                                  // Standing at the level this undoes, standing below it this redoes.
                                                  bridge.m_document->SetUndoLvl(level);
                                                  if (auto m = weakManager.lock())
                                                      bridge.Register(m, level);
                                              });
}

CWindowEmbroideryDocument::CWindowEmbroideryDocument()
    : m_undoBridge(QorPlatform::Foundation::Make<DocumentUndoBridge>(this))
{
}

CWindowEmbroideryDocument::~CWindowEmbroideryDocument()
{
    m_undoBridge->Detach();
    if (auto manager = m_undoBridge->GetUndoManager())
        manager->RemoveAllActionsWithTarget(m_undoBridge);
}

int CWindowEmbroideryDocument::AddUndo(const std::wstring& text, bool clearHistory)
{
    const bool onlyBaseBefore = History().Level() == 0 && History().Count() == 1;
    const int level = CEmbroideryDocument::AddUndo(text, clearHistory);
    // The history now holds a new base alone (a stitch-edit view's step leaves it as it was).
    const bool restarted = level == 0 && History().Level() == 0 && History().Count() == 1 && !onlyBaseBefore;
    m_undoBridge->StepRecorded(level, text, restarted);
    return level;
}

} // namespace QorSoftware::EmbroideryEditing
