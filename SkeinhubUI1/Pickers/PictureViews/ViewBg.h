#pragma once
// A picture with a measuring arrow between two end points the user drags; the owning
// page reads the points to learn which distance on the picture was marked.
#include "SkeinhubUI1/Pickers/PictureViews/PictureZoomView.h"

#include <functional>

class ViewBg : public QorPictureZoomView {
    QOR_OBJECT(ViewBg, QorPictureZoomView)
public:
    // The ends' grab radius: the larger side of the bounds over this, at least the minimum.
    static constexpr double kArrowLengthDivisor = 25, kMinimumArrowLength = 20;

    using QorPictureZoomView::QorPictureZoomView;

    void AwakeFromLayout() override;
    // Ignored for none.
    void setImageInput(const std::shared_ptr<Image>& picture);
    std::shared_ptr<Image> imageInput() const { return photoInput(); }
    Point pointLeft() const { return m_left; }
    void setPointLeft(Point p) { m_left = p; }
    Point pointRight() const { return m_right; }
    void setPointRight(Point p) { m_right = p; }
    double arrowLength() const;
    // Told after the user moved an end.
    void setEndsMovedHandler(std::function<void()> handler) { m_endsMoved = std::move(handler); }

    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    void MouseDragged(const QorPlatform::AppKit::Event& e) override;
    void MouseUp(const QorPlatform::AppKit::Event& e) override;
    void MouseMoved(const QorPlatform::AppKit::Event& e) override;
    void DrawRect(const Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;

    // The left end only when strictly nearer: the offsets to each end truncated to whole
    // numbers, their absolute values summed.
    static bool LeftIsNearer(Point mouse, Point left, Point right);

private:
    void OrderEnds();
    std::shared_ptr<Image> m_picture;
    Point m_left{}, m_right{};
    bool m_moving = false, m_resetPoints = false;
    std::function<void()> m_endsMoved;
};
