#pragma once
// The design view of a document window: a zoom view in design units (0.1 mm, origin at
// the hoop's centre, y down) that hands every event to the document's tools and draws
// the well-known layers, each through every draw tool and then the current tool.
#include "Platform/Foundation/RunLoop.h"
#include "SkeinhubUI1/Core/ZoomView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Modify {

class Document;

// The zoom limits at a real-size scale of 1.
inline constexpr float kViewZoomMin = 0.08f;
inline constexpr float kViewZoomMax = 32.0f;
// Mouse entered and exited, moved, cursor update, active in the active application,
// in the visible rectangle.
inline constexpr unsigned kViewTrackingOptions = 0x247;
// How long after a drag the view checks whether to scroll (seconds).
inline constexpr double kViewAutoScrollDelay = 0.1;
// A scroll counts as continuing until the wheel has rested this long; meanwhile designs
// are drawn from their whole-design pictures.
inline constexpr double kViewScrollRestDelay = 0.25;

class View : public QORZoomView {
    QOR_OBJECT(Modify::View, QORZoomView)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<View>& c);
    explicit View(Rect frame = {});
    ~View() override;
    // The settings the view follows; a change of any redraws it.
    static const std::vector<std::string>& importantConfigKeys();

    std::shared_ptr<Document> document() const { return m_document.lock(); }
    void setDocument(const std::weak_ptr<Document>& document) { m_document = document; }
    void awakeFromNib();
    void setZoomRangeForRealSize();
    int32_t enteredExited() const { return m_enteredExited; }

    Point adjustPointToZoomAnd00(Point p) const;
    Point adjustPointFromZoomAnd00(Point p) const;
    Rect adjustRectToZoomAnd00(Rect r) const;
    Rect adjustRectFromZoomAnd00(Rect r) const;
    void centerViewToPoint(Point designPoint);
    void correctTransformsForDrawing(GraphicsContext& context) const;

    bool IsFlipped() const override { return true; }
    bool IsOpaque() const override { return false; }
    bool AcceptsFirstResponder() const override { return true; }
    bool AcceptsFirstMouse(const QorPlatform::AppKit::Event&) const override { return true; }
    void DrawRect(const Rect& dirty, GraphicsContext& context) override;
    void ZoomDidChange() override;
    std::shared_ptr<QorPlatform::AppKit::Menu> MenuForEvent(const QorPlatform::AppKit::Event& e) override;
    // The view's own context items: "Finish <tool>" outside the selection tools.
    std::shared_ptr<QorPlatform::AppKit::Menu> contextMenu();
    void UpdateTrackingAreas() override;

    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    void MouseDragged(const QorPlatform::AppKit::Event& e) override;
    void MouseUp(const QorPlatform::AppKit::Event& e) override;
    void MouseMoved(const QorPlatform::AppKit::Event& e) override;
    void MouseEntered(const QorPlatform::AppKit::Event& e) override;
    void MouseExited(const QorPlatform::AppKit::Event& e) override;
    void RightMouseDown(const QorPlatform::AppKit::Event& e) override;
    void KeyDown(const QorPlatform::AppKit::Event& e) override;
    void KeyUp(const QorPlatform::AppKit::Event& e) override;
    void FlagsChanged(const QorPlatform::AppKit::Event& e) override;
    void MagnifyWithEvent(const QorPlatform::AppKit::Event& e) override;
    void RotateWithEvent(const QorPlatform::AppKit::Event& e) override;
    void BeginGestureWithEvent(const QorPlatform::AppKit::Event& e) override;
    void EndGestureWithEvent(const QorPlatform::AppKit::Event& e) override;
    void ScrollWheel(const QorPlatform::AppKit::Event& e) override;

private:
    void setStitchesScrolling(bool on);
    void addViewTrackingArea();
    void removeViewTrackingArea();
    void tryAutoScroll();

    std::weak_ptr<Document> m_document;
    std::shared_ptr<QorPlatform::AppKit::TrackingArea> m_trackingArea;
    std::optional<QorPlatform::AppKit::Event> m_lastAutoScrollEvent;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_autoScroll;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_scrollRest;
    std::vector<std::shared_ptr<void>> m_observations;
    int32_t m_enteredExited = 0;
    bool m_rightMouseDownConsumed = false;
};

} // namespace Modify
