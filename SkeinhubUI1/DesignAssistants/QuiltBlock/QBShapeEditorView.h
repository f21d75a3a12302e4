#pragma once
// The view on which the quilt block's inner element is placed: the block outline, the
// inner outline (red while it overlaps the block), the area to be filled, and either the
// inner embroidery's picture (style 1) or the inner shape's four resize handles. Dragging
// the inner element moves it; dragging a handle resizes the shape about its centre.
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBModel.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <memory>
#include <vector>

class __attribute__((visibility("default"))) QBShapeEditorView : public QorViewPhoto {
    QOR_OBJECT(QBShapeEditorView, QorViewPhoto)
public:
    using PointI = QorSoftware::CommonTypes::PointI;
    static constexpr int kInitialLineWidth = 10, kInitialHandleHalfSize = 20;
    static constexpr int kBoxMargin = 100;
    static constexpr float kZoomMinimum = 0.01f;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QBShapeEditorView>& c);
    explicit QBShapeEditorView(Rect frame = {});
    ~QBShapeEditorView() override;

    void setModel(std::shared_ptr<QBModel> model) { m_model = std::move(model); }
    const std::shared_ptr<QBModel>& model() const { return m_model; }
    void activate();
    void deactivate();
    void updateQuiltBlockShape();
    Size findCenterOffset() const;

    int handleHitTest(PointI p) const;
    bool innerHitTest(PointI p) const;
    PointI convertToCoordinates(Point inWindow) const;
    // The mouse in document points (0.1 mm, y down), as the events give them.
    void mouseDownAt(PointI p);
    void mouseDraggedTo(PointI p);
    void mouseUpAt();
    // The end of a drag whose release never came; pops the pushed cursor.
    void endDrag();

    bool isDragging() const { return m_dragging; }
    int draggedHandle() const { return m_draggedHandle; }
    int lineWidth() const { return m_lineWidth; }
    int handleHalfSize() const { return m_handleHalfSize; }
    Rect boundingBox() const { return m_boundingBox; }

    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    void MouseDragged(const QorPlatform::AppKit::Event& e) override;
    void MouseUp(const QorPlatform::AppKit::Event& e) override;
    void MouseMoved(const QorPlatform::AppKit::Event& e) override;
    void ViewWillMoveToWindow(const std::shared_ptr<QorPlatform::AppKit::Window>& window) override;
    void DrawRect(const Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;

private:
    std::vector<PointI> MovedHandles() const;
    PointI ClampedToBox(Point p) const;
    void DrawHandle(QorPlatform::Graphics::GraphicsContext& context, PointI p, double degrees) const;

    std::shared_ptr<QBModel> m_model;
    std::vector<PointI> m_quiltBlockPoints;
    Rect m_boundingBox{};
    int m_lineWidth = kInitialLineWidth, m_handleHalfSize = kInitialHandleHalfSize;
    QorPlatform::Graphics::Color m_backgroundColor{1, 1, 1, 1};
    bool m_dragging = false;
    int m_draggedHandle = -1;
    PointI m_ptOldMouse{0, 0};
    QorPlatform::Foundation::ObservationToken m_shapeObservation, m_previewObservation;
};
