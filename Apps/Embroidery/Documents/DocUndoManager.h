#pragma once
// The document's undo manager: the Edit menu's undo and redo follow the engine's
// snapshot history, with the engine's step names and availability. In stitch editing
// they step the engine straight away (the stitch-edit view's own history), and the
// platform stack is neither popped nor pushed by them.
#include "Platform/Foundation/UndoManager.h"

#include <memory>
#include <string>

namespace QorSoftware::Studio {

class EmbroideryDocument;

class DocUndoManager : public QorPlatform::Foundation::UndoManager {
    QOR_OBJECT(DocUndoManager, QorPlatform::Foundation::UndoManager)
public:
    std::shared_ptr<EmbroideryDocument> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<EmbroideryDocument>& document) { m_document = document; }

    void Undo() override;
    void Redo() override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    std::string UndoActionName() const override;
    std::string RedoActionName() const override;

private:
    std::weak_ptr<EmbroideryDocument> m_document;
};

} // namespace QorSoftware::Studio
