#include "EmbroideryEditing/Window/WindowUndo.h"

#include "Fundamentals/TextConversions.h"

namespace QorSoftware::EmbroideryEditing {

using QorPlatform::Foundation::UndoManager;

std::shared_ptr<UndoManager> DocumentUndoBridge::GetUndoManager() const
{
    auto window = m_window.lock();
    return window ? window->GetUndoManager() : nullptr;
}

DocumentUndoBridge::~DocumentUndoBridge() { RemoveSteps(); }

template <class Pred> void DocumentUndoBridge::RemoveLevels(const Pred& pred)
{
    auto manager = GetUndoManager();
    for (auto it = m_levelTargets.begin(); it != m_levelTargets.end();) {
        if (!pred(it->first)) {
            ++it;
            continue;
        }
        if (manager)
            manager->RemoveAllActionsWithTarget(it->second);
        it = m_levelTargets.erase(it);
    }
}

void DocumentUndoBridge::RemoveSteps()
{
    RemoveLevels([](int) { return true; });
}

void DocumentUndoBridge::StepRecorded(int level, int baseLevel, const std::wstring& text)
{
    if (level < 0)
        return;
    // The step cut the redo levels after it, and the base may have passed older ones;
    // at level 0 that is all of them.
    RemoveLevels([&](int l) { return l > level || l <= baseLevel; });
    auto manager = GetUndoManager();
    // The base gives the menu nothing to offer.
    if (!manager || !m_document || level <= baseLevel)
        return;
    Register(manager, level);
    manager->SetActionName(Utf16ToUtf8(text));
}

void DocumentUndoBridge::Register(const std::shared_ptr<UndoManager>& manager, int level)
{
    auto& target = m_levelTargets[level];
    if (!target)
        target = QorPlatform::Foundation::Make<QorPlatform::Foundation::Object>();
    std::weak_ptr<UndoManager> weakManager = manager;
    std::weak_ptr<DocumentUndoBridge> weakSelf = std::static_pointer_cast<DocumentUndoBridge>(shared_from_this());
    manager->RegisterUndo(target, [weakSelf, weakManager, level](QorPlatform::Foundation::Object&) {
        auto bridge = weakSelf.lock();
        if (!bridge || !bridge->m_document)
            return;
        // Standing at the level this undoes, standing below it this redoes.
        bridge->m_document->SetUndoLvl(level);
        if (bridge->m_stepTaken)
            bridge->m_stepTaken();
        if (auto m = weakManager.lock())
            bridge->Register(m, level);
    });
}

CWindowEmbroideryDocument::CWindowEmbroideryDocument()
    : m_undoBridge(QorPlatform::Foundation::Make<DocumentUndoBridge>(this))
{
}

CWindowEmbroideryDocument::~CWindowEmbroideryDocument()
{
    m_undoBridge->Detach();
    m_undoBridge->RemoveSteps();
}

int CWindowEmbroideryDocument::AddUndo(const std::wstring& text, bool clearHistory)
{
    // The window's stitch-edit view keeps the steps of its own history.
    if (IsStitchEditMode())
        return CEmbroideryDocument::AddUndo(text, clearHistory);
    const int level = CEmbroideryDocument::AddUndo(text, clearHistory);
    m_undoBridge->StepRecorded(level, History().BaseLevel(), text);
    return level;
}

} // namespace QorSoftware::EmbroideryEditing
