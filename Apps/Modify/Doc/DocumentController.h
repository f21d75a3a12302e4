#pragma once
// The stitch editor's document controller: its types from the suite's file kinds (the
// Qh4 container is the editor's own, every other readable kind an import), the launch
// argument that makes the process an edit session's, and the first untitled document of
// such a process, which serves the session.
#include "Platform/AppKit/DocumentController.h"

#include <memory>
#include <string>

namespace Modify {

inline constexpr const char* kEditSessionArgument = "--edit-qh4-in-stitch-editor";

class DocumentController : public QorPlatform::AppKit::DocumentController {
    QOR_OBJECT(Modify::DocumentController, QorPlatform::AppKit::DocumentController)
public:
    // Installs the application's controller with the editor's types.
    static std::shared_ptr<DocumentController> load();
    // The first argument after the program's path that is exactly the session argument.
    static void setupParamsWithArgc(int argc, const char* const* argv);
    static bool startedWithEditSession();
    static void setStartedWithEditSession(bool on);
    // Tests start again as a fresh process.
    static void ResetLaunchStateForTesting();
    static bool IsPastFirstUntitledDocument();

    std::shared_ptr<QorPlatform::AppKit::Document> MakeUntitledDocumentOfType(const std::string& type,
                                                                             std::string& error) override;
};

// The editor's document types on a controller.
void RegisterModifyDocumentTypes(QorPlatform::AppKit::DocumentController& dc);

} // namespace Modify
