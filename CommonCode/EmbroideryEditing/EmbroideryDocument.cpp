#include "EmbroideryEditing/EmbroideryDocument.h"

#include "Fundamentals/InstalledSlot.h"

namespace QorSoftware::EmbroideryEditing {

namespace {

InstalledSlot<WindowlessDocumentFactory>& Factory()
{
    static InstalledSlot<WindowlessDocumentFactory> slot;
    return slot;
}

} // namespace

void SetWindowlessDocumentFactory(WindowlessDocumentFactory factory)
{
    Factory().Set(std::move(factory));
}

WindowlessDocumentFactory GetWindowlessDocumentFactory()
{
    return Factory().Get();
}

} // namespace QorSoftware::EmbroideryEditing
