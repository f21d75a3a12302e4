/*
 * Routes undo and redo to the document's own actions in edit mode and to the platform stack
 * otherwise, while availability and step names come from the document in both cases.
 */
#include "Apps/Embroidery/Documents/DocUndoManager.h"

#include "Apps/Embroidery/Documents/EmbroideryDocument.h"

namespace QorSoftware::Studio {

void DocUndoManager::Undo()
{
    auto doc = document();
    if (doc && doc->editMode())
        doc->undoAction();
    else
        UndoManager::Undo();
}

void DocUndoManager::Redo()
{
    auto doc = document();
    if (doc && doc->editMode())
        doc->redoAction();
    else
        UndoManager::Redo();
}

bool DocUndoManager::CanUndo() const
{
    // The document is held weakly; once it is gone nothing can be undone and the name is empty.
    auto doc = document();
    return doc && doc->validateUndoAction();
}

bool DocUndoManager::CanRedo() const
{
    auto doc = document();
    return doc && doc->validateRedoAction();
}

std::string DocUndoManager::UndoActionName() const
{
    auto doc = document();
    return doc ? doc->undoString() : std::string();
}

std::string DocUndoManager::RedoActionName() const
{
    auto doc = document();
    return doc ? doc->redoString() : std::string();
}

} // namespace QorSoftware::Studio
