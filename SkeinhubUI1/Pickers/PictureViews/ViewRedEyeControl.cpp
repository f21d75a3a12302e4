/*
 * Lets the user drag an oval over a picture and hands the drag's two points to a weakly held
 * delegate on release. The points are clamped to the same stored rectangle the picture is drawn
 * in, so both stay in step. While selection is off, a press still records its point, but drags and
 * releases do nothing.
 */
#include "SkeinhubUI1/Pickers/PictureViews/ViewRedEyeControl.h"

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"

using namespace QorPlatform;

void ViewRedEyeControl::Describe(Foundation::ClassBuilder<ViewRedEyeControl>& c)
{
    c.Property(
        "selectingRedEye", [](const ViewRedEyeControl& v) { return v.selectingRedEye(); },
        [](ViewRedEyeControl& v, const Foundation::Value& x) { v.setSelectingRedEye(x.AsBool()); });
}

void ViewRedEyeControl::setPhotoInput(const std::shared_ptr<Image>& picture)
{
    if (!picture)
        return;
    // The picture keeps its full pixel size.
    SetPicture(picture, 0, 1048576);
    // Read after SetPicture, to fit the new picture, and before the delegate is told, so that it
    // finds the new rectangle.
    m_rectImage = pictureRect();
    if (auto d = m_delegate.lock())
        d->photoInputChanged();
}

void ViewRedEyeControl::MouseDown(const AppKit::Event& e) { m_start = ClampToRect(PicturePoint(e), m_rectImage); }

void ViewRedEyeControl::MouseDragged(const AppKit::Event& e)
{
    if (!m_selecting)
        return;
    m_end = ClampToRect(PicturePoint(e), m_rectImage);
    SetNeedsDisplay(true);
}

void ViewRedEyeControl::MouseUp(const AppKit::Event& e)
{
    if (!m_selecting)
        return;
    m_end = ClampToRect(PicturePoint(e), m_rectImage);
    if (auto d = m_delegate.lock())
        d->updateRedEyeWithTopLeftPoint(m_start, m_end);
    // Shrinks the oval to nothing once the delegate has had both points.
    m_start = m_end;
    SetNeedsDisplay(true);
}

void ViewRedEyeControl::MouseMoved(const AppKit::Event&)
{
    SetMainCursor(m_selecting ? QorLibraryCursor("Cursor_CircleSelect", {0, 0}) : AppKit::Cursor::Arrow());
}

void ViewRedEyeControl::DrawRect(const Rect&, Graphics::GraphicsContext& context)
{
    context.SaveState();
    CorrectDrawForZooming(context);
    ContextToHoop00(context);
    DrawPictureInRect(context, m_rectImage);
    const float zoom = CurrentZoom() > 0 ? CurrentZoom() : 1;
    // A drag from (10, 50) to (40, 20), right and down, gives an oval at (10, 20), 30 wide and 30
    // high.
    Graphics::BezierPath oval = Graphics::BezierPath::WithOval(m_start.x, m_end.y, m_end.x - m_start.x, m_start.y - m_end.y);
    oval.SetLineWidth(2.0 / zoom);
    context.Stroke(oval, colorDark);
    context.RestoreState();
}
