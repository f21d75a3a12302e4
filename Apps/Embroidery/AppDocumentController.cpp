/*
 * Sets up the shared document controller and decides when a new untitled document gets a welcome
 * sheet. The sheet needs the global m_newDocument set, no disabling scope in force and a maker
 * stored through SetWelcomeSheetMaker. load registers the document types before it installs the
 * controller.
 */
#include "Apps/Embroidery/AppDocumentController.h"

#include "Apps/Embroidery/AppDelegate.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Platform/Foundation/Log.h"
#include "SharedCode/DocumentTypes.h"


namespace QorSoftware::Studio {

using namespace QorPlatform;

namespace {
WelcomeSheetMaker& WelcomeSlot()
{
    // Built on first use, so a maker can be stored at any point of startup; an empty one means no
    // sheet.
    static WelcomeSheetMaker maker;
    return maker;
}
} // namespace

void SetWelcomeSheetMaker(WelcomeSheetMaker maker) { WelcomeSlot() = std::move(maker); }

void AppDocumentController::Describe(Foundation::ClassBuilder<AppDocumentController>& c)
{
    c.Action("newDocument:", [](AppDocumentController& dc, const std::shared_ptr<Foundation::Object>&) {
        m_newDocument = true;
        std::string error;
        if (!dc.OpenUntitledDocumentAndDisplay(true, error))
            Foundation::Log("New document: %s", error.c_str());
    });
}

std::shared_ptr<AppDocumentController> AppDocumentController::load()
{
    auto dc = Foundation::Make<AppDocumentController>();
    RegisterEmbroideryDocumentTypes(*dc);
    DocumentController::Install(dc);
    return dc;
}

std::shared_ptr<AppKit::Document> AppDocumentController::OpenUntitledDocumentAndDisplay(bool display, std::string& error)
{
    auto doc = DocumentController::OpenUntitledDocumentAndDisplay(display, error);
    // While the wizard is disabled the flag is left set, so the offer waits for a later untitled
    // document.
    if (doc && m_newDocument && !m_disableWelcomeWizardForNextOpenDocument) {
        m_newDocument = false;
        if (auto embroidery = std::dynamic_pointer_cast<EmbroideryDocument>(doc); embroidery && WelcomeSlot())
            WelcomeSlot()(embroidery);
    }
    return doc;
}

std::shared_ptr<void> AppDocumentController::disableWelcomeWizardInScope()
{
    // Nested scopes must end in reverse order: the outer one puts back false, the inner one true.
    const bool before = m_disableWelcomeWizardForNextOpenDocument;
    m_disableWelcomeWizardForNextOpenDocument = true;
    std::weak_ptr<AppDocumentController> weak = std::static_pointer_cast<AppDocumentController>(shared_from_this());
    // The deleter runs even for a null pointer. Callers must keep the result, as dropping it ends
    // the scope at once.
    return std::shared_ptr<void>(nullptr, [weak, before](void*) {
        if (auto dc = weak.lock())
            dc->m_disableWelcomeWizardForNextOpenDocument = before;
    });
}

void RegisterEmbroideryDocumentTypes(AppKit::DocumentController& dc)
{
    // The design list reads object files too.
    Services::RegisterDocumentTypesFromFileKinds(dc, kQh4DocumentType, [] { return MakeEmbroideryDocument(); },
                                                 [](const Services::FileKind& kind) {
                                                     return kind.readable || kind.route == Services::PreviewRoute::Vod;
                                                 });
}

} // namespace QorSoftware::Studio
