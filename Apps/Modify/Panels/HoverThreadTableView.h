#pragma once
// The design panel's thread table: resting the pointer on a row of its "thread" column
// for half a second highlights that colour block in the document's design view; moving
// on or leaving takes the highlight back. It posts the two colour notices with the row and
// its document; the document draws the highlight.
#include "Platform/AppKit/TableView.h"

#include <cstdint>
#include <memory>

namespace Modify {

class Document;

inline constexpr double kHoverHighlightDelay = 0.5;
inline constexpr const char* kThreadColumn = "thread";
inline constexpr unsigned kHoverTrackingOptions = QorPlatform::AppKit::kTrackingMouseEnteredAndExited |
                                                  QorPlatform::AppKit::kTrackingMouseMoved |
                                                  QorPlatform::AppKit::kTrackingActiveInActiveApp |
                                                  QorPlatform::AppKit::kTrackingInVisibleRect;

class HoverThreadTableView : public QorPlatform::AppKit::TableView {
    QOR_OBJECT(Modify::HoverThreadTableView, QorPlatform::AppKit::TableView)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<HoverThreadTableView>& c);
    using TableView::TableView;

    void awakeFromNib();
    void ViewDidMoveToWindow() override;
    void addViewTrackingArea();
    void removeViewTrackingArea();
    void UpdateTrackingAreas() override;
    void MouseEntered(const QorPlatform::AppKit::Event& e) override;
    void MouseMoved(const QorPlatform::AppKit::Event& e) override;
    void MouseExited(const QorPlatform::AppKit::Event& e) override;

    void sendDelayedDesignColourNotification();
    void sendHighLightDesignColourNotification(int64_t row);
    void sendNormalDesignColourNotification(int64_t row);

    std::shared_ptr<Document> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<Document>& d) { m_document = d; }
    bool mouseOverTable() const { return m_mouseOverTable; }
    int64_t mouseOverRow() const { return m_mouseOverRow; }
    int64_t lastOverRow() const { return m_lastOverRow; }
    const std::shared_ptr<QorPlatform::AppKit::TrackingArea>& viewTrackingArea() const { return m_viewTrackingArea; }

private:
    void Post(const char* name, int64_t row);
    std::weak_ptr<Document> m_document;
    bool m_mouseOverTable = false;
    int64_t m_mouseOverRow = -1, m_lastOverRow = -1;
    std::shared_ptr<QorPlatform::AppKit::TrackingArea> m_viewTrackingArea;
};

} // namespace Modify
