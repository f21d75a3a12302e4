/*
 * Registers one editor document type, whose factory is MakeDezudizovDocument, takes its extensions
 * and MIME types from the shared file-kind table, and installs a controller that already knows
 * that type.
 */
#include "Apps/Create/CreateDocumentController.h"

#include "Apps/Create/Doc/DezudizovDocument.h"
#include "SharedCode/FileTypes.h"

#include <cstring>

namespace QorSoftware::Create {

using namespace QorPlatform;

std::shared_ptr<CreateDocumentController> CreateDocumentController::load()
{
    auto dc = Foundation::Make<CreateDocumentController>();
    RegisterCreateDocumentTypes(*dc);
    DocumentController::Install(dc);
    return dc;
}

void RegisterCreateDocumentTypes(AppKit::DocumentController& dc)
{
    AppKit::DocumentType type;
    type.name = kVodDocumentType;
    type.role = AppKit::DocumentRole::Editor;
    type.make = [] { return MakeDezudizovDocument(); };
    for (const auto& kind : Services::FileKinds()) {
        // The null test comes first because strcmp must not be given a null pointer. Several kinds
        // may share the identifier, and each one adds its extension.
        if (kind.typeIdentifier == nullptr || std::strcmp(kind.typeIdentifier, kVodDocumentType) != 0)
            continue;
        type.extensions.push_back(kind.extension);
        if (kind.mimeType && *kind.mimeType)
            type.mimeTypes.push_back(kind.mimeType);
    }
    // A file whose name says nothing is one when it starts with the container's magic.
    type.contentCheck = [](std::span<const uint8_t> leading) {
        // The size test guards the read: a three-byte file answers false without memcmp running.
        return leading.size() >= 4 && std::memcmp(leading.data(), "%CAN", 4) == 0;
    };
    dc.RegisterType(std::move(type));
}

} // namespace QorSoftware::Create
