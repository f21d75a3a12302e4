#pragma once
// What the picture views of the assistants share: a zoom view showing one picture
// (converted once into a 32-bit image within size limits) in document units with the
// origin at the picture's centre, a tracking area reporting mouse movement, and the
// conversion of mouse locations into picture points.
#include "Graphics/ColourMap32bit.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Event.h"
#include "SkeinhubUI1/Core/ZoomView.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

class QorPictureZoomView : public QORZoomView {
    QOR_OBJECT(QorPictureZoomView, QORZoomView)
public:
    using QORZoomView::QORZoomView;
    using Image = QorPlatform::Graphics::Image;
    using Point = QorPlatform::Foundation::Point;

    std::shared_ptr<Image> photoInput() const { return m_photo.lock(); }
    // The picture rectangle (-w/2, -h/2, w, h) of the document size.
    Rect pictureRect() const;

    bool AcceptsFirstResponder() const override { return true; }
    // The frame follows the zoom alone.
    void ResizeWithOldSuperviewSize(Size) override {}
    void ResetCursorRects() override;

    const std::shared_ptr<QorPlatform::AppKit::Cursor>& mainCursor() const { return m_mainCursor; }
    // The picture's content was replaced in place (the same object): converted again
    // within the limits it was set with, the document size and zoom kept.
    void PictureContentChanged();

protected:
    // Keeps a weak reference, converts the picture within the limits (sides) and, when
    // that succeeds, takes its pixel size as the document size and fits the zoom; then
    // renews the tracking area. False when the picture could not be converted.
    bool SetPicture(const std::shared_ptr<Image>& picture, int32_t minimumSide, int32_t maximumSide);
    // The window location in picture points: document centred, the surplus of wider or
    // taller bounds taken off.
    Point PicturePoint(const QorPlatform::AppKit::Event& e) const;
    // Into [-W/2, W/2] x [-H/2, H/2].
    Point ClampToPicture(Point p) const { return ClampToRect(p, pictureRect()); }
    static Point ClampToRect(Point p, Rect r);
    // Zoom correction, origin at the picture centre, the picture drawn into its rectangle.
    void DrawPicture(QorPlatform::Graphics::GraphicsContext& context) const;
    // The converted picture alone, into the rectangle.
    void DrawPictureInRect(QorPlatform::Graphics::GraphicsContext& context, Rect rect) const;
    // Empty (width 0) before a picture was converted.
    const QorSoftware::Graphics::CColourMap32bit* convertedImage() const { return m_image.get(); }
    void SetMainCursor(std::shared_ptr<QorPlatform::AppKit::Cursor> cursor);

private:
    // The picture converted within the limits and as an image to draw; false when it
    // cannot be converted.
    static bool Convert(const Image& picture, int32_t minimumSide, int32_t maximumSide,
                        QorSoftware::Graphics::CColourMap32bit& image, std::shared_ptr<Image>& shown);

    std::weak_ptr<Image> m_photo;
    int32_t m_minimumSide = 0, m_maximumSide = 0;
    std::unique_ptr<QorSoftware::Graphics::CColourMap32bit> m_image;
    std::shared_ptr<Image> m_shown;
    std::shared_ptr<QorPlatform::AppKit::TrackingArea> m_tracking;
    std::shared_ptr<QorPlatform::AppKit::Cursor> m_mainCursor;
};

// The library's cursor of a picture resource, with its hot spot; the arrow when the
// picture is missing.
std::shared_ptr<QorPlatform::AppKit::Cursor> QorLibraryCursor(const std::string& name, QorPlatform::Foundation::Point hotSpot);

// The view's bounds, centred on the current origin, filled with the tile in device space
// (a texture keeping its screen size at every zoom); one tile operation.
void FillCentredBoundsWithDeviceTile(QorPlatform::Graphics::GraphicsContext& context, QorPlatform::Foundation::Size bounds,
                                     const std::vector<uint32_t>& tile, int32_t width, int32_t height);
