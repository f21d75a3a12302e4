#pragma once
// The document's window, layout "Document": the scroll view with the design view and the
// rulers round it, the places of the control strip (below) and the control panel
// (right), and the action pop-up with its menu.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Layout.h"

#include <memory>
#include <string>

namespace Modify {

class Document;

inline constexpr const char* kDocumentWindowFrameName = "ModifyDocumentWindow";
// The window of a first start, before the user sized one.
inline constexpr QorPlatform::Foundation::Rect kDocumentWindowFrame{{80, 60}, {1000, 720}};
inline constexpr double kControlStripHeight = 64;
inline constexpr double kControlPanelWidth = 220;
inline constexpr double kActionPopupWidth = 40;

class DocumentWindowController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(Modify::DocumentWindowController, QorPlatform::AppKit::WindowController)
public:
    explicit DocumentWindowController(std::weak_ptr<Modify::Document> document);
    void WindowDidLoad() override;
    // The document's name without its ending, as the desktop shows it.
    std::string WindowTitleForDocumentDisplayName(const std::string& name) const override;
    void BuildWindow(QorPlatform::AppKit::LayoutContext& context);

private:
    std::weak_ptr<Modify::Document> m_modifyDocument;
};

// Registers the "Document" layout; repeat calls are harmless.
void RegisterDocumentLayout();

} // namespace Modify
