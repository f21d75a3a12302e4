/*
 * Sets up the process's document controller and hands its first untitled document to the edit
 * session when the launch argument asks for one. The argument becomes a process-wide flag that
 * MakeUntitledDocumentOfType reads, so the arguments have to be examined before that document is
 * made. A second flag ensures that one document at most is turned over to the session; later ones
 * are ordinary.
 */
#include "Apps/Modify/Doc/DocumentController.h"

#include "Apps/Modify/Doc/Document.h"
#include "SharedCode/DocumentTypes.h"

#include <cstring>

namespace Modify {

using namespace QorPlatform;

namespace {
// Set on the main thread only, before the main loop runs.
bool g_startedWithEditSession = false;
// Set only when a document has been given to the session, so it stays false in a process started
// without one.
bool g_isPastFirstUntitledDocument = false;
} // namespace

std::shared_ptr<DocumentController> DocumentController::load()
{
    auto dc = Foundation::Make<DocumentController>();
    RegisterModifyDocumentTypes(*dc);
    AppKit::DocumentController::Install(dc);
    return dc;
}

void DocumentController::setupParamsWithArgc(int argc, const char* const* argv)
{
    if (argc < 2 || !argv)
        return;
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], kEditSessionArgument) == 0) {
            setStartedWithEditSession(true);
            return;
        }
}

bool DocumentController::startedWithEditSession() { return g_startedWithEditSession; }
void DocumentController::setStartedWithEditSession(bool on) { g_startedWithEditSession = on; }
bool DocumentController::IsPastFirstUntitledDocument() { return g_isPastFirstUntitledDocument; }

void DocumentController::ResetLaunchStateForTesting()
{
    g_startedWithEditSession = false;
    g_isPastFirstUntitledDocument = false;
}

std::shared_ptr<AppKit::Document> DocumentController::MakeUntitledDocumentOfType(const std::string& type, std::string& error)
{
    auto doc = AppKit::DocumentController::MakeUntitledDocumentOfType(type, error);
    if (!doc)
        return doc;
    auto modify = std::dynamic_pointer_cast<Document>(doc);
    // A document that could not be made has already returned above and leaves the flag unset, so
    // the next successful attempt can still serve the session.
    if (modify && g_startedWithEditSession && !g_isPastFirstUntitledDocument) {
        modify->setDocumentIsForEditSession(true);
        modify->beginEditEmbInZudizoRuzodeSession();
        g_isPastFirstUntitledDocument = true;
    }
    return doc;
}

void RegisterModifyDocumentTypes(AppKit::DocumentController& dc)
{
    QorSoftware::Services::RegisterDocumentTypesFromFileKinds(dc, kQh4DocumentType, [] { return MakeModifyDocument(); },
                                                              [](const QorSoftware::Services::FileKind& kind) { return kind.readable; });
}

} // namespace Modify
