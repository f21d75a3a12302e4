#pragma once
// Whole-document undo steps of the editors: a snapshot registered with the document's
// undo manager under a name, and the one-shot checkpoint of interactive operations
// (dragging, key moves) that becomes one step however often it fires, none when never.
#include "Platform/Foundation/UndoManager.h"

#include <functional>
#include <memory>
#include <string>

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

} // namespace QorSoftware::ObjC
