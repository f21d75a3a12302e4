#pragma once
// The digitizer's document controller: its one type, the VOD object file, from the
// suite's file kinds. The edit sessions with other programs complete it.
#include "Platform/AppKit/DocumentController.h"

#include <memory>

namespace QorSoftware::Create {

class CreateDocumentController : public QorPlatform::AppKit::DocumentController {
    QOR_OBJECT(CreateDocumentController, QorPlatform::AppKit::DocumentController)
public:
    // Installs the application's controller with the digitizer's type.
    static std::shared_ptr<CreateDocumentController> load();
};

// "net.qorsoftware.files.vod" (editor, autosaved) on a controller.
void RegisterCreateDocumentTypes(QorPlatform::AppKit::DocumentController& dc);

} // namespace QorSoftware::Create
