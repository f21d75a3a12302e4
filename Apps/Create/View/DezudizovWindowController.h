#pragma once
// The document's window, built by the layout "DezudizovDocument": the canvas in its
// scroll view; the panel places stay empty until their issues.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Layout.h"

#include <memory>

namespace QorSoftware::Create {

class DezudizovDocument;

inline constexpr const char* kDezudizovWindowFrameName = "DezudizovDocumentWindow";
// The window of a first start, before the user sized one.
inline constexpr QorPlatform::Foundation::Rect kDezudizovWindowFrame{{80, 60}, {1000, 720}};

class DezudizovWindowController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(DezudizovWindowController, QorPlatform::AppKit::WindowController)
public:
    explicit DezudizovWindowController(std::weak_ptr<DezudizovDocument> document);
    void WindowDidLoad() override;
    void BuildWindow(QorPlatform::AppKit::LayoutContext& context);

private:
    std::weak_ptr<DezudizovDocument> m_document;
};

// Registers the window's layout; repeat calls are harmless.
void RegisterDezudizovWindowLayout();

} // namespace QorSoftware::Create
