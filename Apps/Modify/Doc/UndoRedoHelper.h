#pragma once
// The stitch editor's undo snapshots: a deep copy of the design list with the document
// state beside it (the hoop), made and applied by UndoRedoHelper, and the scope that
// names the checkpoints inner operations take after an outer command.
#include "Apps/Modify/Doc/DesignList.h"
#include "Platform/Foundation/Object.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include <memory>
#include <string>

namespace Modify {

class Document;

// The document state a snapshot keeps beside the designs; no hoop when the document
// had none.
struct OtherStuff {
    std::shared_ptr<const QORHoopIdentifier> hoopId;
};

class DesignElement : public QorPlatform::Foundation::Object {
    QOR_OBJECT(Modify::DesignElement, QorPlatform::Foundation::Object)
public:
    // The list is copied deep: the snapshot never shares a design with the document.
    static std::shared_ptr<DesignElement> createFromDesignList(const CModifyDesignList& list, OtherStuff otherStuff);
    const CModifyDesignList& designList() const { return m_designList; }
    const OtherStuff& otherStuff() const { return m_otherStuff; }
    void setOtherStuff(OtherStuff o) { m_otherStuff = std::move(o); }

private:
    CModifyDesignList m_designList;
    OtherStuff m_otherStuff;
};

class UndoRedoHelper {
public:
    static std::shared_ptr<DesignElement> makeDesignElementWithDesignList(const CModifyDesignList& list,
                                                                         OtherStuff otherStuff);
    // Copies the snapshot's list into `list`; the snapshot is unchanged, so it can be
    // applied again.
    static void applyDesignElement(const DesignElement& element, CModifyDesignList& list, OtherStuff& otherStuff);
};

// Names every checkpoint taken while it lives after `name`, unless an outer scope does.
class SetUnsetNextCheckpointScope {
public:
    SetUnsetNextCheckpointScope(std::shared_ptr<Document> document, const std::string& name);
    ~SetUnsetNextCheckpointScope();
    SetUnsetNextCheckpointScope(const SetUnsetNextCheckpointScope&) = delete;
    SetUnsetNextCheckpointScope& operator=(const SetUnsetNextCheckpointScope&) = delete;

private:
    std::shared_ptr<Document> m_document;
};

} // namespace Modify
