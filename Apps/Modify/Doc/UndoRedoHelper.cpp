#include "Apps/Modify/Doc/UndoRedoHelper.h"

#include "Apps/Modify/Doc/Document.h"

namespace Modify {

std::shared_ptr<DesignElement> DesignElement::createFromDesignList(const CModifyDesignList& list, OtherStuff otherStuff)
{
    auto element = QorPlatform::Foundation::Make<DesignElement>();
    element->m_designList.CopyFrom(list);
    element->m_otherStuff = std::move(otherStuff);
    return element;
}

std::shared_ptr<DesignElement> UndoRedoHelper::makeDesignElementWithDesignList(const CModifyDesignList& list,
                                                                              OtherStuff otherStuff)
{
    return DesignElement::createFromDesignList(list, std::move(otherStuff));
}

void UndoRedoHelper::applyDesignElement(const DesignElement& element, CModifyDesignList& list, OtherStuff& otherStuff)
{
    list.CopyFrom(element.designList());
    otherStuff = element.otherStuff();
}

SetUnsetNextCheckpointScope::SetUnsetNextCheckpointScope(std::shared_ptr<Document> document, const std::string& name)
    : m_document(std::move(document))
{
    if (m_document)
        m_document->setNextCheckpointActionName(name);
}

SetUnsetNextCheckpointScope::~SetUnsetNextCheckpointScope()
{
    if (m_document)
        m_document->unsetNextCheckpointActionName();
}

} // namespace Modify
