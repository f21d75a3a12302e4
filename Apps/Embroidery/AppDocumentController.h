#pragma once
// The editor's document controller: its types from the suite's file kinds (the Qh4
// container is the editor's own, every other readable kind an import), the welcome
// wizard offered on new untitled documents, and scopes in which it is not.
#include "Platform/AppKit/DocumentController.h"

#include <functional>
#include <memory>

namespace QorSoftware::Studio {

class EmbroideryDocument;

// What shows the welcome wizard on a new document; empty until the welcome window is
// installed.
using WelcomeSheetMaker = std::function<void(const std::shared_ptr<EmbroideryDocument>&)>;
void SetWelcomeSheetMaker(WelcomeSheetMaker maker);

class AppDocumentController : public QorPlatform::AppKit::DocumentController {
    QOR_OBJECT(AppDocumentController, QorPlatform::AppKit::DocumentController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<AppDocumentController>& c);
    // Installs the application's controller with the editor's types (class load).
    static std::shared_ptr<AppDocumentController> load();

    std::shared_ptr<QorPlatform::AppKit::Document> OpenUntitledDocumentAndDisplay(bool display, std::string& error) override;
    // While the scope lives, new untitled documents offer no wizard; the flag returns to
    // what it was when the last copy goes.
    std::shared_ptr<void> disableWelcomeWizardInScope();
    bool WelcomeWizardDisabled() const { return m_disableWelcomeWizardForNextOpenDocument; }

private:
    bool m_disableWelcomeWizardForNextOpenDocument = false;
};

// The editor's document types on a controller.
void RegisterEmbroideryDocumentTypes(QorPlatform::AppKit::DocumentController& dc);

} // namespace QorSoftware::Studio
