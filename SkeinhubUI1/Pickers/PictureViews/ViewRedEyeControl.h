#pragma once
// The source picture at full size; while the owner has red-eye selection on, an oval is
// dragged round an eye and, on release, its start and end points go to the owner, which
// records the removal area and recomputes the picture.
#include "SkeinhubUI1/Pickers/PictureViews/PictureZoomView.h"

#include "Platform/Graphics/Color.h"

class ViewRedEyeControlDelegate {
public:
    virtual ~ViewRedEyeControlDelegate() = default;
    using Point = QorPlatform::Foundation::Point;
    virtual void photoInputChanged() {}
    // The drag's start and end, in picture coordinates; not ordered.
    virtual void updateRedEyeWithTopLeftPoint(Point start, Point end) = 0;
};

class ViewRedEyeControl : public QorPictureZoomView {
    QOR_OBJECT(ViewRedEyeControl, QorPictureZoomView)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ViewRedEyeControl>& c);
    using QorPictureZoomView::QorPictureZoomView;

    void setPhotoInput(const std::shared_ptr<Image>& picture);
    void setViewContorller(const std::shared_ptr<ViewRedEyeControlDelegate>& delegate) { m_delegate = delegate; }
    void setSelectingRedEye(bool on) { m_selecting = on; }
    bool selectingRedEye() const { return m_selecting; }
    // The picture's own pixels, centred: set with each picture, so that a document size
    // taken over from a zoom buddy (whose copy may be scaled) neither stretches the
    // picture nor moves the selection off its pixels.
    Rect rectImage() const { return m_rectImage; }
    Point startPoint() const { return m_start; }
    Point endPoint() const { return m_end; }

    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    void MouseDragged(const QorPlatform::AppKit::Event& e) override;
    void MouseUp(const QorPlatform::AppKit::Event& e) override;
    void MouseMoved(const QorPlatform::AppKit::Event& e) override;
    void DrawRect(const Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;

    QorPlatform::Graphics::Color colorDark{0, 0, 0, 0.5};

private:
    std::weak_ptr<ViewRedEyeControlDelegate> m_delegate;
    bool m_selecting = false;
    Point m_start{}, m_end{};
    Rect m_rectImage{};
};
