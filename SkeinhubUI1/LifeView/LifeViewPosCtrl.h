#pragma once
// The square pad of the life view window: a marker dragged inside the pad, whose offset
// from the pad's centre moves or turns the camera.
#include "Platform/AppKit/View.h"

#include <memory>
#include <mutex>

namespace QorPlatform::Graphics {
class Image;
}

class LifeViewPosCtrl;

class LifeViewPosCtrlDelegate {
public:
    virtual ~LifeViewPosCtrlDelegate() = default;
    virtual void PositionChanged(LifeViewPosCtrl& pad) = 0;
};

class LifeViewPosCtrl : public QorPlatform::AppKit::View {
    QOR_OBJECT(LifeViewPosCtrl, QorPlatform::AppKit::View)
public:
    using Point = QorPlatform::Foundation::Point;
    explicit LifeViewPosCtrl(QorPlatform::Foundation::Rect frame = {});

    // Kept inside the open rectangle of the pad's bounds around its centre: a coordinate
    // outside its range stays as it was. The delegate is not told.
    void SetPosition(Point position);
    Point Position() const { return m_position; }

    std::shared_ptr<LifeViewPosCtrlDelegate> Delegate() const { return m_delegate.lock(); }
    void SetDelegate(const std::shared_ptr<LifeViewPosCtrlDelegate>& delegate) { m_delegate = delegate; }
    const std::shared_ptr<QorPlatform::Graphics::Image>& MarkerImage() const { return m_markerImg; }

    void DrawRect(const QorPlatform::Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;
    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    void MouseDragged(const QorPlatform::AppKit::Event& e) override;

private:
    void TrackMouse(const QorPlatform::AppKit::Event& e);

    std::shared_ptr<QorPlatform::Graphics::Image> m_markerImg;
    std::weak_ptr<LifeViewPosCtrlDelegate> m_delegate;
    Point m_position;
    std::mutex m_lock;
};
