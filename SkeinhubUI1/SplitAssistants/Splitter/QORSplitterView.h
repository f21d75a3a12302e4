#pragma once
// The splitter's canvas: the grid of hoopings over the design with its overlap bands,
// the cut lines and their handles, reshaped by moving, inserting and deleting points
// or zoomed to a dragged rectangle. Layout coordinates are 0.1 mm from the layout's
// centre with y down; sizes on screen are divided by the zoom.
#include "Fundamentals/CommonTypes.h"
#include "Platform/Graphics/Color.h"
#include "SkeinhubUI1/Core/ZoomView.h"
#include "SkeinhubUI1/SplitAssistants/Splitter/SplitterProperties.h"

#include <memory>

class QORSplitterAssistant;

namespace QorPlatform::AppKit {
class Cursor;
class Menu;
class TrackingArea;
} // namespace QorPlatform::AppKit

namespace QorPlatform::Graphics {
class Image;
}

class __attribute__((visibility("default"))) QORSplitterView : public QORZoomView {
    QOR_OBJECT(QORSplitterView, QORZoomView)
public:
    using PointI = QorSoftware::CommonTypes::PointI;
    using RectI = QorSoftware::CommonTypes::RectI;
    using Properties = QorSoftware::SplitAssistants::CSplitterProperties;
    using PropertiesPtr = std::shared_ptr<Properties>;
    using Event = QorPlatform::AppKit::Event;

    enum Tool : int { kMovePoints = 0, kInsertPoints = 1, kDeletePoints = 2, kZoomToRect = 3 };
    // Screen pixels, divided by the zoom.
    static constexpr double kPointHitSide = 12, kSegmentHitGrowth = 6, kHandleSize = 8;
    static constexpr double kGridLineWidth = 0.7, kBorderLineWidth = 1.4, kZoomDragThreshold = 4;
    // The design picture's longer side at most.
    static constexpr double kMaxPictureSide = 2000;
    static constexpr const char* kInsertCursor = "Cursor_Insert";
    static constexpr const char* kRemoveCursor = "Cursor_Remove";
    static constexpr const char* kHorizontalCursor = "Cursor_Left2Right_(9-4)";
    static constexpr const char* kVerticalCursor = "Cursor_Top2Bottom_(4-9)";
    static constexpr const char* kZoomCursor = "Cursor_Zoom_(3-3)";

    static void Describe(QorPlatform::Foundation::ClassBuilder<QORSplitterView>& c);
    explicit QORSplitterView(Rect frame = {});
    ~QORSplitterView() override;

    void setSplitterAssistant(std::shared_ptr<QORSplitterAssistant> assistant);
    void setCurrentTool(int tool) { m_currentTool = tool; }
    int currentTool() const { return m_currentTool; }
    // For the stitch editor's view and tests: draws this record without an assistant.
    void setProperties(PropertiesPtr properties) { m_properties = std::move(properties); }
    const PropertiesPtr& properties() const { return m_properties; }

    // The design picture and the scale it was made at (0 without one).
    void getImage();
    double imageScale() const { return m_imageScale; }
    const std::shared_ptr<QorPlatform::Graphics::Image>& image() const { return m_image; }
    Rect drawBounds() const { return m_drawBounds; }
    // Off: the full picture is scaled at every drawing (the plain path, kept as the
    // oracle of the scaled copy).
    void setScaledPictureCopies(bool on) { m_scaledCopies = on; }

    Point getMouse(const Event& e);
    Point currentLayoutPoint() const { return m_current00MousePt; }
    // The first stored point of the cut within reach, else -1.
    int pointHit(int cut, Point layout) const;
    // The first segment of the cut within reach (its first point's index), else -1.
    int segmentHit(int cut, Point layout) const;
    void movePoint(const Event& e);
    Rect getZoomRect() const;
    int draggingCutIndex() const { return m_draggingCutIndex; }
    bool spaceDown() const { return m_spaceDown; }
    const std::shared_ptr<QorPlatform::AppKit::Cursor>& cursorFor(const char* name) const;
    // The menu built for the last Control-click or right click.
    const std::shared_ptr<QorPlatform::AppKit::Menu>& lastContextMenu() const { return m_lastMenu; }
    std::shared_ptr<QorPlatform::AppKit::Menu> contextMenu();

    // The split drawn from its record alone (y down, origin at the layout's centre).
    static void drawPaintCutAreas(const PropertiesPtr& properties, QorPlatform::Graphics::GraphicsContext& context);
    static void drawCuts(const PropertiesPtr& properties, double zoom, QorPlatform::Graphics::GraphicsContext& context);
    static void drawWidgets(const PropertiesPtr& properties, double zoom, QorPlatform::Graphics::GraphicsContext& context);
    static void drawSplitsBounds(const PropertiesPtr& properties, double zoom, QorPlatform::Graphics::Color colour,
                                 QorPlatform::Graphics::GraphicsContext& context);

    void zoomTo(float factor);

    void MouseDown(const Event& e) override;
    void RightMouseDown(const Event& e) override;
    void MouseDragged(const Event& e) override;
    void MouseUp(const Event& e) override;
    void MouseMoved(const Event& e) override;
    void MouseEntered(const Event& e) override;
    void MouseExited(const Event& e) override;
    void FlagsChanged(const Event& e) override;
    void KeyDown(const Event& e) override;
    void KeyUp(const Event& e) override;
    void MagnifyWithEvent(const Event& e) override;
    // In fit mode a new bounds size has the assistant fit again.
    void SetBounds(Rect bounds) override;
    void CursorUpdate(const Event& e) override;
    void UpdateTrackingAreas() override;
    void ViewDidMoveToWindow() override;
    bool AcceptsFirstResponder() const override { return true; }
    void DrawRect(const Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;

private:
    void initCursors();
    void addViewTrackingArea();
    void removeViewTrackingArea();
    Properties* record();
    void setCursor(const std::shared_ptr<QorPlatform::AppKit::Cursor>& cursor);
    bool endPointIsVerticalMove(int cut) const;
    void redrawCut(int cut);
    const QorPlatform::Graphics::Image* pictureForZoom(double zoom);

    std::weak_ptr<QORSplitterAssistant> m_splitterAssistant;
    PropertiesPtr m_properties;
    int m_currentTool = kMovePoints;
    std::shared_ptr<QorPlatform::Graphics::Image> m_image;
    // The picture scaled once for the zoom it was last drawn at, so a redraw copies it
    // instead of scaling the full picture again.
    std::shared_ptr<QorPlatform::Graphics::Image> m_screenImage;
    double m_screenZoom = 0;
    bool m_scaledCopies = true;
    bool m_imageMade = false;
    double m_imageScale = 0;
    Rect m_drawBounds{};
    RectI m_imageBounds{};
    std::shared_ptr<QorPlatform::AppKit::TrackingArea> m_trackingArea;
    std::shared_ptr<QorPlatform::AppKit::Cursor> m_addPointCursor, m_deletePointCursor, m_horizCursor, m_vertCursor,
        m_zoomCursor;
    Point m_currentWindowMousePt{}, m_lastWindowMousePt{};
    Point m_initial00MousePt{}, m_current00MousePt{}, m_last00MousePt{};
    PointI m_initialPoint{};
    int m_draggingCutIndex = -1;
    bool m_mouseIsDown = false, m_spaceDown = false, m_isFirstOrLastPoint = false;
    bool m_refitting = false;
    std::shared_ptr<QorPlatform::AppKit::Menu> m_lastMenu;
};
