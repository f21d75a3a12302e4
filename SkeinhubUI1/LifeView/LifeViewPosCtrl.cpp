/*
 * Turns mouse presses and drags into the marker's offset from the pad's centre and draws the
 * marker there. An event's window point is converted to the view, measured from the centre and
 * handed to SetPosition, which filters it and asks for a redraw. The mouse handlers then tell the
 * delegate, while a direct call of SetPosition does not, so a controller can write a position back
 * without being called in turn.
 */
#include "SkeinhubUI1/LifeView/LifeViewPosCtrl.h"

#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"

#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/Graphics/Image.h"

using QorPlatform::Foundation::Point;
using QorPlatform::Foundation::Rect;

LifeViewPosCtrl::LifeViewPosCtrl(Rect frame)
    : View(frame), m_markerImg(SkeinhubUI1Locator::ImageForResource("HandleTwoWay", "png"))
{
    SetPosition({0, 0});
}

void LifeViewPosCtrl::SetPosition(Point position)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (position.x == m_position.x && position.y == m_position.y)
        return;
    // Each axis is judged alone with strict limits: on a pad 122 wide, x = 60 is taken and x = 61
    // leaves the old x, while y may still change.
    const double halfW = Bounds().size.width / 2, halfH = Bounds().size.height / 2;
    if (-halfW < position.x && position.x < halfW)
        m_position.x = position.x;
    if (-halfH < position.y && position.y < halfH)
        m_position.y = position.y;
    SetNeedsDisplay(true);
}

void LifeViewPosCtrl::TrackMouse(const QorPlatform::AppKit::Event& e)
{
    const Point p = ConvertPointFromView(e.locationInWindow, nullptr);
    SetPosition({p.x - Bounds().size.width / 2, p.y - Bounds().size.height / 2});
}

void LifeViewPosCtrl::MouseDown(const QorPlatform::AppKit::Event& e)
{
    TrackMouse(e);
    Super::MouseDown(e);
    if (auto delegate = Delegate())
        delegate->PositionChanged(*this);
}

void LifeViewPosCtrl::MouseDragged(const QorPlatform::AppKit::Event& e)
{
    TrackMouse(e);
    Super::MouseDragged(e);
    if (auto delegate = Delegate())
        delegate->PositionChanged(*this);
}

void LifeViewPosCtrl::DrawRect(const Rect&, QorPlatform::Graphics::GraphicsContext& context)
{
    if (!m_markerImg)
        return;
    const auto size = m_markerImg->Size();
    const Rect r{{(Bounds().size.width - size.width) / 2 + m_position.x, (Bounds().size.height - size.height) / 2 + m_position.y},
                 {size.width, size.height}};
    QorPlatform::AppKit::Theme::DrawImage(context, *m_markerImg, r, {});
}
