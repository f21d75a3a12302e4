#include "Apps/Modify/Panels/HoverThreadTableView.h"

#include "Apps/Modify/Doc/Document.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"

namespace Modify {

using namespace QorPlatform;

namespace {
const Foundation::Selector& DelayedSend()
{
    static const Foundation::Selector s("sendDelayedDesignColourNotification");
    return s;
}
} // namespace

void HoverThreadTableView::Describe(Foundation::ClassBuilder<HoverThreadTableView>& c)
{
    c.Method("sendDelayedDesignColourNotification",
             [](HoverThreadTableView& t, const Foundation::Value&) { t.sendDelayedDesignColourNotification(); });
}

void HoverThreadTableView::awakeFromNib()
{
    if (auto window = GetWindow())
        window->SetAcceptsMouseMovedEvents(true);
    m_mouseOverTable = false;
    m_mouseOverRow = m_lastOverRow = -1;
}

void HoverThreadTableView::ViewDidMoveToWindow()
{
    TableView::ViewDidMoveToWindow();
    if (auto window = GetWindow()) {
        window->SetAcceptsMouseMovedEvents(true);
        addViewTrackingArea();
    }
}

void HoverThreadTableView::addViewTrackingArea()
{
    removeViewTrackingArea();
    m_viewTrackingArea = Foundation::Make<AppKit::TrackingArea>(Bounds(), kHoverTrackingOptions,
                                                                std::static_pointer_cast<AppKit::Responder>(shared_from_this()));
    AddTrackingArea(m_viewTrackingArea);
}

void HoverThreadTableView::removeViewTrackingArea()
{
    if (m_viewTrackingArea)
        RemoveTrackingArea(m_viewTrackingArea);
    m_viewTrackingArea.reset();
}

void HoverThreadTableView::UpdateTrackingAreas()
{
    TableView::UpdateTrackingAreas();
    addViewTrackingArea();
}

void HoverThreadTableView::MouseEntered(const AppKit::Event&)
{
    m_lastOverRow = -1;
    m_mouseOverTable = true;
}

void HoverThreadTableView::MouseMoved(const AppKit::Event& e)
{
    const Foundation::Point p = ConvertPointFromView(e.locationInWindow, nullptr);
    const int64_t column = ColumnAtPoint(p);
    if (!m_mouseOverTable || column < 0 || column != ColumnWithIdentifier(kThreadColumn))
        return;
    m_mouseOverRow = RowAtPoint(p);
    if (m_mouseOverRow != m_lastOverRow) {
        auto self = shared_from_this();
        Foundation::CancelPreviousPerformRequests(self, DelayedSend(), {});
        Foundation::PerformAfterDelay(self, DelayedSend(), {}, kHoverHighlightDelay);
    }
}

void HoverThreadTableView::MouseExited(const AppKit::Event&)
{
    Foundation::CancelPreviousPerformRequests(shared_from_this(), DelayedSend(), {});
    if (m_mouseOverTable && m_lastOverRow >= 0)
        sendNormalDesignColourNotification(m_lastOverRow);
    m_mouseOverTable = false;
}

void HoverThreadTableView::sendDelayedDesignColourNotification()
{
    if (m_lastOverRow >= 0)
        sendNormalDesignColourNotification(m_lastOverRow);
    if (m_mouseOverRow >= 0)
        sendHighLightDesignColourNotification(m_mouseOverRow);
    m_lastOverRow = m_mouseOverRow;
}

void HoverThreadTableView::Post(const char* name, int64_t row)
{
    Foundation::ValueDictionary info;
    info[kColourIndexKey] = Foundation::Value(row);
    info[kHoverDocumentKey] = Foundation::Value(std::static_pointer_cast<Foundation::Object>(document()));
    Foundation::NotificationCenter::Default().Post(name, shared_from_this(), Foundation::Value(std::move(info)));
}

void HoverThreadTableView::sendHighLightDesignColourNotification(int64_t row) { Post(kHighLightColourNotification, row); }

void HoverThreadTableView::sendNormalDesignColourNotification(int64_t row) { Post(kNormalColourNotification, row); }

} // namespace Modify
