#include "EmbroideryEditing/EmbroideryDocument.h"

#include <mutex>

namespace QorSoftware::EmbroideryEditing {

namespace {

std::mutex& FactoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

WindowlessDocumentFactory& Factory()
{
    static WindowlessDocumentFactory factory;
    return factory;
}

} // namespace

void SetWindowlessDocumentFactory(WindowlessDocumentFactory factory)
{
    std::lock_guard<std::mutex> lock(FactoryMutex());
    Factory() = std::move(factory);
}

WindowlessDocumentFactory GetWindowlessDocumentFactory()
{
    std::lock_guard<std::mutex> lock(FactoryMutex());
    return Factory();
}

} // namespace QorSoftware::EmbroideryEditing
