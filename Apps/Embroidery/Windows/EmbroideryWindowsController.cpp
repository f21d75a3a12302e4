#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"

#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/EmbroideryEditingOSX/EmbroideryViewOSX.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Window.h"

#include <cmath>

namespace QorSoftware::Studio {

using namespace QorPlatform;

void EmbroideryWindowsController::Describe(Foundation::ClassBuilder<EmbroideryWindowsController>&)
{
    // Delete is the document's command, which calls deleteAction.
}

EmbroideryWindowsController::EmbroideryWindowsController(std::weak_ptr<EmbroideryDocument> document)
    : WindowController(kEmbroideryWindowLayout), m_document(std::move(document))
{
}

EmbroideryWindowsController::~EmbroideryWindowsController() = default;

void EmbroideryWindowsController::BuildWindow(AppKit::LayoutContext& context)
{
    auto document = m_document.lock();
    if (!document || !document->getCommonDocument())
        return;
    auto design = std::make_shared<CEmbroideryViewOSX>(document->getCommonDocument(), document);
    m_editing = EmbroideryEditing::MakeEditingWindow(document->getCommonDocument(), kEmbroideryWindowFrame, design);
    m_editing.view->SetIdentifier("embroidery-view");
    context.Connect("window", m_editing.window);
}

void EmbroideryWindowsController::WindowDidLoad()
{
    SetWindowFrameAutosaveName(kEmbroideryWindowFrameName);
    auto window = GetWindow();
    if (!window)
        return;
    std::weak_ptr<EmbroideryWindowsController> weak =
        std::static_pointer_cast<EmbroideryWindowsController>(shared_from_this());
    auto active = [weak](bool on) {
        return [weak, on](const Foundation::Notification&) {
            if (auto wc = weak.lock())
                if (auto doc = wc->m_document.lock())
                    doc->documentNowActive(on);
        };
    };
    auto& centre = Foundation::NotificationCenter::Default();
    m_tokens.push_back(centre.AddObserver(AppKit::kWindowDidBecomeMainNotification, window, active(true)));
    m_tokens.push_back(centre.AddObserver(AppKit::kWindowDidResignMainNotification, window, active(false)));
    updateDocumentSize();
}

void EmbroideryWindowsController::updateView()
{
    ++m_updates;
    if (m_editing.view)
        m_editing.view->SetNeedsDisplay(true);
}

void EmbroideryWindowsController::updateDocumentSize()
{
    auto document = m_document.lock();
    if (!document || !m_editing.view)
        return;
    const auto size = document->documentSize();
    const int32_t halfWidth = std::max<int32_t>(1, int32_t(std::lround(size.width / 2)));
    const int32_t halfHeight = std::max<int32_t>(1, int32_t(std::lround(size.height / 2)));
    m_editing.view->ShowDesignRectangle({-halfWidth, -halfHeight, halfWidth, halfHeight});
    updateView();
}

void EmbroideryWindowsController::onSelectionChanged() { updateView(); }

void EmbroideryWindowsController::deleteAction()
{
    if (m_editing.view)
        m_editing.view->DeleteAction();
}

void EmbroideryWindowsController::setSelectionTool(int32_t tool)
{
    auto document = m_document.lock();
    auto core = document ? document->getCommonDocument() : nullptr;
    if (auto view = core ? core->GetCurrentView() : nullptr)
        view->SetCurrentTool(tool);
}

void RegisterEmbroideryWindowLayout()
{
    if (AppKit::HasLayout(kEmbroideryWindowLayout))
        return;
    AppKit::RegisterLayout(kEmbroideryWindowLayout, [](AppKit::LayoutContext& context) {
        if (auto wc = std::dynamic_pointer_cast<EmbroideryWindowsController>(context.Owner()))
            wc->BuildWindow(context);
    });
}

} // namespace QorSoftware::Studio
