// Undo checkpoints: a whole snapshot of the design list and the hoop before each change;
// undo and redo restore one and register the state they replace.
#include "Apps/Modify/Doc/Document.h"

#include "Platform/Foundation/UndoManager.h"

namespace Modify {

using namespace QorPlatform;

OtherStuff Document::otherStuffFromDoc(const Document& document)
{
    OtherStuff stuff;
    // The hoop is copied so that later changes to the document's own identifier do not reach into
    // the snapshot. With no hoop the field stays as constructed.
    if (document.m_hoopId)
        stuff.hoopId = document.m_hoopId->copy();
    return stuff;
}

void Document::checkpointWithActionName(const std::string& given)
{
    const std::string name = getCheckpointActionNameWithFallbackName(given);
    QorSoftware::ObjC::LogCheckpoint(name, given);
    auto undo = GetUndoManager();
    if (!undo)
        return;
    // The snapshot takes the design list as it stands now, so a command must call this before it
    // changes anything.
    std::shared_ptr<const DesignElement> snapshot =
        UndoRedoHelper::makeDesignElementWithDesignList(m_designList, otherStuffFromDoc(*this));
    QorSoftware::ObjC::RegisterSnapshotUndo(*undo, std::static_pointer_cast<Document>(shared_from_this()), snapshot,
                                            &Document::setToState);
    undo->SetActionName(name);
}

void Document::setToState(const std::shared_ptr<const DesignElement>& snapshot)
{
    if (!snapshot)
        return;
    // Taken before applyDesignElement overwrites the list, because this is the state the opposite
    // step must bring back. Registering it at the end, while the undo manager is undoing, is what
    // makes redo possible.
    std::shared_ptr<const DesignElement> present =
        UndoRedoHelper::makeDesignElementWithDesignList(m_designList, otherStuffFromDoc(*this));
    OtherStuff restored;
    UndoRedoHelper::applyDesignElement(*snapshot, m_designList, restored);
    // A snapshot without a hoop leaves the document's present hoop in place.
    if (restored.hoopId)
        setHoopIdEx(restored.hoopId->copy(), true);
    // The list has just been replaced, so the active design is set again from the restored value.
    setActiveDesign(m_designList.activeDesign, true);
    if (auto undo = GetUndoManager())
        QorSoftware::ObjC::RegisterSnapshotUndo(*undo, std::static_pointer_cast<Document>(shared_from_this()), present,
                                                &Document::setToState);
}

} // namespace Modify
