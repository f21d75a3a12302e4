/*
 * Shows a picture over a checkerboard or a texture, keeps the zoom in step with a slider and a
 * controller, and turns mouse events into controller calls or a picked colour. setPhotoInput
 * empties the document, has the base class convert the picture, informs the controller and leaves
 * a mark that ZoomDidChange uses up. The controller is held weakly; for picture and zoom changes
 * it is tried as a percentage helper first and as a QorViewPhotoProtocol second. Drawing puts the
 * background down first and then the picture, with hasStitch and isPreview choosing the kind of
 * background.
 */
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include "Platform/AppKit/Slider.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/Core/ZoomViewPercentageHelper.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;

namespace {

constexpr int32_t kTileSide = 20;

uint32_t OpaqueArgb(const Graphics::Color& c)
{
    // A NaN counts as 0, because neither the clamp nor lround would turn it into a usable number.
    const auto byte = [](double v) { return uint32_t(std::lround(std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 1.0) * 255)); };
    const uint32_t a = byte(c.alpha);
    // The colour parts are multiplied by alpha, and 127 is added to round to the nearest value:
    // red 1.0 with alpha 0.5 gives a = 128 and (255 * 128 + 127) / 255 = 128. The alpha of the
    // colour is kept, not forced to full.
    const auto pre = [&](double v) { return (byte(v) * a + 127) / 255; };
    return a << 24 | pre(c.red) << 16 | pre(c.green) << 8 | pre(c.blue);
}

// Kept inside 0 ... count - 1; no number reads the first.
int32_t ClampIndex(double t, int32_t count)
{
    // Written as a negation so that a NaN ends here as well. The count must be at least 1, which
    // MouseDown checks beforehand.
    if (!(t > 0))
        return 0;
    // Compared before the cast, as converting a double too large for int32_t is undefined.
    return t >= double(count - 1) ? count - 1 : int32_t(t);
}

} // namespace

// The controller and slider go through their setters, while the flags are written straight to the
// fields, so changing a flag here asks for no redraw.
void QorViewPhoto::Describe(Foundation::ClassBuilder<QorViewPhoto>& c)
{
    using V = QorViewPhoto;
    c.Property("controller", &V::controller,
               [](V& v, std::shared_ptr<Foundation::Object> o) { v.setController(o); })
        .Property("slider", &V::slider, [](V& v, std::shared_ptr<AppKit::Slider> s) { v.setSlider(s); })
        .Property("hasStitch", [](const V& v) { return v.hasStitch; }, [](V& v, bool on) { v.hasStitch = on; })
        .Property("isPreview", [](const V& v) { return v.isPreview; }, [](V& v, bool on) { v.isPreview = on; })
        .Property("isPickingColor", [](const V& v) { return v.isPickingColor; },
                  [](V& v, bool on) { v.isPickingColor = on; })
        .Property("stopNotice", [](const V& v) { return v.stopNotice; }, [](V& v, bool on) { v.stopNotice = on; })
        .Property("imageInterpolation", [](const V& v) { return int64_t(v.imageInterpolation); },
                  [](V& v, int64_t value) {
                      // Values the platform does not know are its default.
                      v.imageInterpolation = value >= 0 && value <= int64_t(Graphics::ImageInterpolation::Medium)
                                                 ? Graphics::ImageInterpolation(value)
                                                 : Graphics::ImageInterpolation::Default;
                  });
}

void QorViewPhoto::AwakeFromLayout()
{
    QorPictureZoomView::AwakeFromLayout();
    isPickingColor = hasStitch = isPreview = false;
    stopNotice = true;
    // A slider connected before this call is dropped. With stopNotice set above, zoom changes are
    // not posted until someone clears it.
    m_slider.reset();
    pickedColor = Color{0, 0, 0, 0};
    m_eyedropper.reset();
    readFromUserSettings();
    setBackgroundColorForTransparency(kTransparencyColour, true);
    // Left empty so that the first textured drawing builds it from the name and colour just read.
    textureImage.reset();
}

void QorViewPhoto::readFromUserSettings()
{
    const auto settings = Foundation::Make<QORConfigureSettingsBase>();
    textureName = settings->TextureName();
    textureColor = settings->BackgroundColour();
}

void QorViewPhoto::setBackgroundColorForTransparency(Color colour, bool withPattern)
{
    m_tile.assign(size_t(kTileSide) * kTileSide, OpaqueArgb(colour));
    if (!withPattern)
        return;
    // Four squares of 10 by 10: the ones at (0, 0) and (10, 10) turn white, those at (10, 0) and
    // (0, 10) keep the colour.
    const int32_t half = kTileSide / 2;
    for (int32_t y = 0; y < kTileSide; ++y)
        for (int32_t x = 0; x < kTileSide; ++x)
            if ((x < half) == (y < half))
                m_tile[size_t(y) * kTileSide + x] = 0xFFFFFFFFu;
}

void QorViewPhoto::setTextureImage(std::shared_ptr<Image> image)
{
    // The next textured drawing sees the different pointer and reads the pixels again; null makes
    // it build the texture from the settings.
    textureImage = std::move(image);
    SetNeedsDisplay(true);
}

// Null when the controller is gone or does not implement the protocol. The raw pointer does not
// keep the controller alive, so use it at once and do not store it.
QorViewPhotoProtocol* QorViewPhoto::Protocol() const { return dynamic_cast<QorViewPhotoProtocol*>(m_controller.lock().get()); }

void QorViewPhoto::setPhotoInput(const std::shared_ptr<Image>& picture)
{
    m_picture = picture;
    // Clearing the picture neither informs the controller nor changes the document size.
    if (!picture) {
        SetPicture(nullptr, kMinimumSide, kMaximumSide);
        return;
    }
    // A picture that cannot be converted leaves an empty document.
    SetDocumentSize(Size{0, 0}, false);
    SetPicture(picture, kMinimumSide, kMaximumSide);
    const auto controller = m_controller.lock();
    if (auto* helper = dynamic_cast<QORZoomViewPercentageHelper*>(controller.get()))
        helper->PhotoInputChanged();
    else if (auto* p = Protocol())
        p->photoInputChanged();
    // Set after the fit inside SetPicture, so it marks the next ZoomDidChange, which then posts no
    // notification.
    isResetted = true;
}

void QorViewPhoto::setPhotoZoomFitOrRealSize(const std::shared_ptr<Image>& picture)
{
    setPhotoInput(picture);
    if (hasStitch)
        ZoomFitOrRealScale();
}

void QorViewPhoto::setPhotoToCurrentZoom(const std::shared_ptr<Image>& picture)
{
    // With no living picture there is no zoom worth keeping.
    if (!photoInput()) {
        setPhotoZoomFitOrRealSize(picture);
        return;
    }
    // Both are read first because setPhotoInput empties the document and fits the zoom anew. The
    // centre is restored last, once the old zoom applies again.
    const float zoom = CurrentZoom();
    const Point centre = CentrePoint();
    setPhotoInput(picture);
    ZoomSet(zoom, false);
    ScrollCentreAsPoint(centre);
}

float QorViewPhoto::RealSizeFixFactor() const
{
    const auto picture = photoInput();
    const auto* image = convertedImage();
    if (!picture || !image || image->GetSize().width <= 0 || image->GetSize().height <= 0)
        return QorPictureZoomView::RealSizeFixFactor();
    const auto points = picture->Size();
    const auto pixels = image->GetSize();
    // A picture of 200 by 100 points converted to 400 by 200 pixels gives 0.5. When the two ratios
    // differ, the smaller one counts.
    const float f = float(std::min(points.height / pixels.height, points.width / pixels.width));
    // A picture with a zero side would give the factor 0, so the base class's factor is used.
    return std::isfinite(f) && f > 0 ? f : QorPictureZoomView::RealSizeFixFactor();
}

void QorViewPhoto::ScaleForZoomFit()
{
    if (hasStitch)
        ScaleForZoomFitWithPadding(Size{-20, -20});
    else
        QorPictureZoomView::ScaleForZoomFit();
}

void QorViewPhoto::ZoomDidChange()
{
    const float zoom = CurrentZoom();
    // The first change after a new picture is held back by isResetted, which is cleared below, so
    // later changes are posted again.
    if (!stopNotice && !isResetted)
        Foundation::NotificationCenter::Default().Post(kZoomValueChangedNotification, shared_from_this());
    // Compared as floats with a tolerance, so that rounding alone does not move the slider:
    // 0.50005 against 0.5 is left as it is.
    if (auto slider = m_slider.lock(); slider && std::fabs(float(slider->DoubleValue()) - zoom) > 0.0001f)
        slider->SetDoubleValue(zoom);
    if (hasStitch && photoInput()) {
        const auto controller = m_controller.lock();
        if (auto* helper = dynamic_cast<QORZoomViewPercentageHelper*>(controller.get()))
            helper->SetZoomPercentageFromViewScale();
        else if (auto* p = Protocol())
            p->setZoomPercentageFromViewScale(zoom);
    }
    isResetted = false;
    QorPictureZoomView::ZoomDidChange();
}

QorViewPhoto::Point QorViewPhoto::PhotoPoint(const AppKit::Event& e) const
{
    // Moves the origin from the picture's centre to its corner: in a 400 by 200 document the
    // centre becomes (200, 100). Nothing is clamped, so points beside the picture come out
    // negative or beyond its size.
    const Point p = PicturePoint(e);
    return Point{p.x + DocumentSize().width / 2, p.y + DocumentSize().height / 2};
}

void QorViewPhoto::MouseDown(const AppKit::Event& e)
{
    const auto* image = convertedImage();
    const bool hasImage = image && image->GetSize().width > 0 && image->GetSize().height > 0;
    // Outside picking mode a click is only passed on, and only when there are converted pixels.
    if (!isPickingColor) {
        if (auto* p = Protocol(); p && hasImage)
            p->qorMouseDown(*this, PhotoPoint(e));
        return;
    }
    if (!m_eyedropper)
        m_eyedropper = QorLibraryCursor("Cursor_Eyedropper", kEyedropperHotSpot);
    m_eyedropper->Set();
    if (!hasImage)
        return;
    const Point p = PhotoPoint(e);
    const auto size = image->GetSize();
    // Rounds to the nearest whole number, then limits it: in a width of 100, 41.6 reads column 42
    // and 100 reads column 99.
    const int32_t column = ClampIndex(std::trunc(p.x + 0.5), size.width);
    // Rows run top down.
    const int32_t row = ClampIndex(size.height - std::trunc(p.y + 0.5), size.height);
    const uint32_t word = image->GetData()[size_t(row) * size_t(size.width) + size_t(column)];
    // The lowest byte is taken as red here, whereas the words of m_tile hold red in bits 16 to 23.
    // The parts are used as stored, without dividing by alpha.
    pickedColor = Color{(word & 0xFF) / 255.0, ((word >> 8) & 0xFF) / 255.0, ((word >> 16) & 0xFF) / 255.0,
                        ((word >> 24) & 0xFF) / 255.0};
    // A fully transparent pixel still replaces pickedColor but is not reported to the controller.
    if (pickedColor.alpha != 0)
        if (auto* c = Protocol())
            c->addThreadWithColor(pickedColor);
}

void QorViewPhoto::MouseUp(const AppKit::Event& e)
{
    const auto* image = convertedImage();
    // Picking mode is not checked, so the controller also gets the release of a click that picked
    // a colour.
    if (auto* p = Protocol(); p && image && image->GetSize().width > 0)
        p->qorMouseUp(*this, PhotoPoint(e));
}

void QorViewPhoto::MouseDragged(const AppKit::Event& e)
{
    const auto* image = convertedImage();
    // The point may lie outside the picture once a drag leaves it.
    if (auto* p = Protocol(); p && image && image->GetSize().width > 0)
        p->qorMouseDragged(*this, PhotoPoint(e));
}

void QorViewPhoto::ResetCursorRects()
{
    if (isPickingColor) {
        if (!m_eyedropper)
            m_eyedropper = QorLibraryCursor("Cursor_Eyedropper", kEyedropperHotSpot);
        AddCursorRect(VisibleRect(), m_eyedropper);
        m_eyedropper->Set();
        return;
    }
    // True from the controller means it has dealt with the cursor, and the arrow is not added.
    if (auto* p = Protocol(); p && p->qorResetCursorRects(*this))
        return;
    AddCursorRect(VisibleRect(), AppKit::Cursor::Arrow());
}

void QorViewPhoto::DrawRect(const Rect& dirty, Graphics::GraphicsContext& context)
{
    if (!photoInput())
        return;
    context.SaveState();
    // Filled before the transform changes below, because the dirty rectangle is in the view's own
    // coordinates.
    if (!hasStitch && backgroundColor) {
        context.SaveState();
        context.FillRect(Graphics::RectF{dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height},
                         *backgroundColor, Graphics::CompositingOperation::SourceOver);
        context.RestoreState();
    }
    CorrectDrawForZooming(context);
    ContextToHoop00(context);
    const Rect r = !hasStitch && targetRectForPhotoInput ? *targetRectForPhotoInput : pictureRect();
    drawBackgroundInRect(context, r);
    // Changed only after the background is drawn and put back afterwards, so it affects the
    // picture alone. Default leaves the context's own setting in force.
    const auto interpolation = context.GetImageInterpolation();
    if (imageInterpolation != Graphics::ImageInterpolation::Default)
        context.SetImageInterpolation(imageInterpolation);
    DrawPictureInRect(context, r);
    context.SetImageInterpolation(interpolation);
    context.RestoreState();
}

void QorViewPhoto::drawBackgroundInRect(Graphics::GraphicsContext& context, Rect rect)
{
    const Graphics::AffineMatrix ctm = context.CurrentTransform();
    // The texture needs both flags; every other combination gets the checkerboard.
    if (!(hasStitch && isPreview)) {
        if (m_tile.empty())
            setBackgroundColorForTransparency(kTransparencyColour, true);
        // Two squares a side, each kCheckerSquare points on the screen at any zoom.
        const double devicePerUnit = std::hypot(ctm.a, ctm.b);
        const float zoom = CurrentZoom();
        // Dividing by the zoom leaves the device pixels per screen point: 6 per unit at zoom 3
        // gives 2, and so a side of 4 * kCheckerSquare pixels.
        const double side = zoom > 0 && std::isfinite(devicePerUnit) ? 2 * kCheckerSquare * devicePerUnit / zoom : 0;
        // At least 2 keeps one pixel for each square, also when the side came out as 0; 256 bounds
        // the memory used.
        const int32_t n = std::clamp(int32_t(std::lround(std::isfinite(side) ? side : 0)), 2, 256);
        std::vector<uint32_t> tile(size_t(n) * n);
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < n; ++x)
                tile[size_t(y) * n + x] = m_tile[size_t(y * kTileSide / n) * kTileSide + size_t(x * kTileSide / n)];
        context.FillWithDeviceTile(
            Graphics::BezierPath::WithRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height), tile, n, n);
        return;
    }
    if (!textureImage)
        textureImage = QorHelpers::ImageWithColoredQorTexture(textureName, textureColor);
    // The pixels are cached by image pointer to avoid reading them at every drawing, so an image
    // altered in place is not noticed.
    if (textureImage != m_texturePixelsOf) {
        m_texturePixelsOf = textureImage;
        m_texturePixels = textureImage ? QorHelpers::TilePixelsOfImage(*textureImage, m_textureWidth, m_textureHeight)
                                       : std::vector<uint32_t>{};
    }
    if (m_texturePixels.empty())
        return;
    // Covers the whole bounds rather than the given rectangle, and relies on the centred origin
    // set up in DrawRect.
    FillCentredBoundsWithDeviceTile(context, Bounds().size, m_texturePixels, m_textureWidth, m_textureHeight);
}
