#pragma once
// A program's document types from the suite's file kinds: its own type first (an
// editor type), every other kind it opens a viewer type under its identifier, with the
// kinds' endings and MIME types, so no program keeps a second list.
#include "Platform/AppKit/DocumentController.h"
#include "SharedCode/FileTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace QorSoftware::Services {

void RegisterDocumentTypesFromFileKinds(QorPlatform::AppKit::DocumentController& dc, const std::string& ownType,
                                        const std::function<std::shared_ptr<QorPlatform::AppKit::Document>()>& make,
                                        const std::function<bool(const FileKind&)>& opens);

} // namespace QorSoftware::Services
