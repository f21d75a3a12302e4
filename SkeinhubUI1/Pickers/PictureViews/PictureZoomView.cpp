/*
 * Converts one picture into a 32-bit pixel buffer and an image to draw, and shows it in a zoomable
 * document centred on the origin. SetPicture remembers the source weakly together with its size
 * limits, converts it, sets the document size and then fits the zoom. PictureContentChanged
 * repeats the conversion from that weak reference. Drawing and mouse mapping both rest on the
 * document size, so a picture point means the same place in either.
 */
#include "SkeinhubUI1/Pickers/PictureViews/PictureZoomView.h"

#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;

QorPictureZoomView::Rect QorPictureZoomView::pictureRect() const
{
    const Size d = DocumentSize();
    return Foundation::MakeRect(-d.width / 2, -d.height / 2, d.width, d.height);
}

bool QorPictureZoomView::Convert(const Image& picture, int32_t minimumSide, int32_t maximumSide,
                                 QorSoftware::Graphics::CColourMap32bit& image, std::shared_ptr<Image>& shown)
{
    // Cleared first, so that a failed conversion leaves no earlier image with the caller.
    shown.reset();
    if (!QorSoftware::Graphics::NSImageToCM32LimitSize(picture, image, minimumSide, maximumSide))
        return false;
    auto drawn = std::make_shared<Image>();
    // If only this step fails, the result is still true: the pixels can be read, but shown stays
    // null and DrawPictureInRect draws nothing.
    if (QorSoftware::Graphics::NSImageFromCM32(*drawn, image, QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                               QorSoftware::Graphics::eNSImageNotFlipped))
        shown = std::move(drawn);
    return true;
}

bool QorPictureZoomView::SetPicture(const std::shared_ptr<Image>& picture, int32_t minimumSide, int32_t maximumSide)
{
    m_photo = picture;
    m_minimumSide = minimumSide;
    m_maximumSide = maximumSide;
    auto image = std::make_unique<QorSoftware::Graphics::CColourMap32bit>();
    const bool converted = picture && Convert(*picture, minimumSide, maximumSide, *image, m_shown);
    // Convert clears the drawn image itself, but it does not run for a null picture.
    if (!picture)
        m_shown.reset();
    // Replaced even after a failure, so pixels of the previous picture cannot be read any more.
    m_image = std::move(image);
    if (converted) {
        const auto pixels = m_image->GetSize();
        // The size must be in place before ZoomFit, which fits the document to the view.
        SetDocumentSize(Size{double(pixels.width), double(pixels.height)}, false);
        ZoomFit();
    }
    // Mouse movement while the window is key, over what is visible.
    if (m_tracking)
        RemoveTrackingArea(m_tracking);
    // The old area is removed first, or movement would be reported once per picture set. The view
    // must already be owned by a shared_ptr for shared_from_this to work.
    m_tracking = Foundation::Make<AppKit::TrackingArea>(
        Bounds(), AppKit::kTrackingMouseMoved | AppKit::kTrackingActiveInKeyWindow | AppKit::kTrackingInVisibleRect,
        std::static_pointer_cast<AppKit::Responder>(shared_from_this()));
    AddTrackingArea(m_tracking);
    return converted;
}

void QorPictureZoomView::PictureContentChanged()
{
    const auto picture = m_photo.lock();
    if (!picture)
        return;
    // Converted into locals and swapped in only on success, unlike in SetPicture. As the document
    // size stays, the new pixels are drawn into the old rectangle whatever their own size.
    auto image = std::make_unique<QorSoftware::Graphics::CColourMap32bit>();
    std::shared_ptr<Image> shown;
    // A picture that no longer converts keeps what was shown.
    if (!Convert(*picture, m_minimumSide, m_maximumSide, *image, shown))
        return;
    m_image = std::move(image);
    m_shown = std::move(shown);
    SetNeedsDisplay(true);
}

QorPictureZoomView::Point QorPictureZoomView::PicturePoint(const AppKit::Event& e) const
{
    // A null view stands for the window's coordinates.
    Point p = ConvertPointFromView(e.locationInWindow, nullptr);
    const Size d = DocumentSize(), b = Bounds().size;
    p.x -= d.width / 2;
    p.y -= d.height / 2;
    // With a document 400 wide in bounds 600 wide, view x = 300 gives 300 - 200 - 100 = 0, the
    // centre, and x = 100 gives -200, the left edge.
    if (b.width > d.width)
        p.x -= (b.width - d.width) / 2;
    if (b.height > d.height)
        p.y -= (b.height - d.height) / 2;
    return p;
}

QorPictureZoomView::Point QorPictureZoomView::ClampToRect(Point p, Rect r)
{
    // A location that is no number lands on the rectangle's centre line.
    const auto clamp = [](double v, double low, double size) {
        // std::clamp would hand a NaN straight through, as its comparisons all fail. The size must
        // not be negative, because the lower limit may not exceed the upper one.
        return std::isnan(v) ? low + size / 2 : std::clamp(v, low, low + size);
    };
    return Point{clamp(p.x, r.origin.x, r.size.width), clamp(p.y, r.origin.y, r.size.height)};
}

void QorPictureZoomView::DrawPicture(Graphics::GraphicsContext& context) const
{
    // No graphics state is saved here, so what these two calls do to the context remains for the
    // caller's later drawing.
    CorrectDrawForZooming(context);
    ContextToHoop00(context);
    DrawPictureInRect(context, pictureRect());
}

void QorPictureZoomView::DrawPictureInRect(Graphics::GraphicsContext& context, Rect r) const
{
    if (m_shown) {
        context.DrawImage(*m_shown, Graphics::RectF{r.origin.x, r.origin.y, r.size.width, r.size.height},
                          Graphics::CompositingOperation::SourceOver, 1.0);
    }
}

void QorPictureZoomView::SetMainCursor(std::shared_ptr<AppKit::Cursor> cursor)
{
    m_mainCursor = std::move(cursor);
    // Makes the window ask for the cursor rectangles again, which brings ResetCursorRects to the
    // new cursor.
    if (auto window = GetWindow())
        window->InvalidateCursorRects();
}

void QorPictureZoomView::ResetCursorRects()
{
    if (!m_mainCursor)
        return;
    AddCursorRect(VisibleRect(), m_mainCursor);
    m_mainCursor->Set();
}

std::shared_ptr<AppKit::Cursor> QorLibraryCursor(const std::string& name, Foundation::Point hotSpot)
{
    auto image = SkeinhubUI1Locator::ImageForResource(name, "png");
    if (!image)
        return AppKit::Cursor::Arrow();
    return std::make_shared<AppKit::Cursor>(name, std::move(image), hotSpot);
}

void FillCentredBoundsWithDeviceTile(Graphics::GraphicsContext& context, Foundation::Size bounds,
                                     const std::vector<uint32_t>& tile, int32_t width, int32_t height)
{
    if (tile.empty() || width <= 0 || height <= 0)
        return;
    // Read before the transform is changed, as both the inverse and the corners below need the
    // original.
    const Graphics::AffineMatrix ctm = context.CurrentTransform();
    // Back in device space, so the tile keeps its pixel size at any zoom.
    context.SaveState();
    context.ConcatTransform(ctm.Inverted());
    const Graphics::PointD p0 = ctm.Apply({-bounds.width / 2, -bounds.height / 2});
    const Graphics::PointD p1 = ctm.Apply({bounds.width / 2, bounds.height / 2});
    // A flipping transform swaps the corners: with a vertical scale of -2 and a height of 100 they
    // map to y = 100 and y = -100, which gives a rectangle from -100 with height 200.
    context.FillWithDeviceTile(Graphics::BezierPath::WithRect(std::min(p0.x, p1.x), std::min(p0.y, p1.y),
                                                              std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)),
                               tile, width, height);
    context.RestoreState();
}
