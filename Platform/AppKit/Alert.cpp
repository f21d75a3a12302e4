#include "Platform/AppKit/Alert.h"

namespace QorPlatform::AppKit {

namespace {
// Alerts and panels show in small windows of their own; the backend draws their content.
constexpr Rect kAlertFrame{{0, 0}, {420, 150}};
constexpr Rect kPanelFrame{{0, 0}, {640, 420}};
} // namespace

Alert::Alert() : m_window(std::make_shared<Panel>(kAlertFrame, kTitledWindowMask))
{
    m_request.kind = ModalRequest::Kind::Alert;
    m_request.alert = this;
    m_request.window = m_window;
    m_window->SetRequest(&m_request);
}

long Alert::RunModal()
{
    if (m_buttons.empty())
        m_buttons.push_back("OK");
    m_request.asSheet = false;
    auto keep = shared_from_this();
    return Application::Shared()->RunModal(m_request);
}

void Alert::BeginSheetModal(const std::shared_ptr<Window>& parent, std::function<void(long)> completion)
{
    if (m_buttons.empty())
        m_buttons.push_back("OK");
    if (!parent) {
        const long code = RunModal();
        if (completion)
            completion(code);
        return;
    }
    m_request.asSheet = true;
    // The completion keeps the alert alive until the sheet ends.
    auto keep = shared_from_this();
    parent->BeginSheet(m_window, [keep, completion](long code) {
        if (completion)
            completion(code);
    });
}

SavePanel::SavePanel() : m_window(std::make_shared<Panel>(kPanelFrame, kTitledWindowMask | kResizableWindowMask))
{
    m_request.kind = ModalRequest::Kind::SavePanel;
    m_request.panel = this;
    m_request.window = m_window;
    m_window->SetRequest(&m_request);
}

long SavePanel::RunModal()
{
    auto keep = shared_from_this();
    m_request.asSheet = false;
    const long code = Application::Shared()->RunModal(m_request);
    return code == kModalResponseOK ? kModalResponseOK : kModalResponseCancel;
}

void SavePanel::BeginSheetModal(const std::shared_ptr<Window>& parent, std::function<void(long)> completion)
{
    if (!parent) {
        const long code = RunModal();
        if (completion)
            completion(code);
        return;
    }
    m_request.asSheet = true;
    auto keep = shared_from_this();
    parent->BeginSheet(m_window, [keep, completion](long code) {
        if (completion)
            completion(code == kModalResponseOK ? kModalResponseOK : kModalResponseCancel);
    });
}

} // namespace QorPlatform::AppKit
