#pragma once
// The preview of the assistants and small editors: one picture (a photo, or a rendered
// design when it previews stitches) centred over a checkerboard or, previewing a design,
// over the suite's fabric texture; an eyedropper; a zoom slider kept in step; mouse
// events handed to the controller in picture points (origin at the lower left).
#include "SkeinhubUI1/Core/QorViewPhotoInterface.h"
#include "SkeinhubUI1/Pickers/PictureViews/PictureZoomView.h"

#include "Fundamentals/Optional.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/ImageRep.h"

#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Slider;
}

class QorViewPhoto;

// What a controller may answer; every call is optional.
class QorViewPhotoProtocol {
public:
    virtual ~QorViewPhotoProtocol() = default;
    using Point = QorPlatform::Foundation::Point;
    virtual void photoInputChanged() {}
    virtual void setZoomPercentageFromViewScale(float) {}
    virtual void addThreadWithColor(QorPlatform::Graphics::Color) {}
    virtual void qorMouseDown(QorViewPhoto&, Point) {}
    virtual void qorMouseUp(QorViewPhoto&, Point) {}
    virtual void qorMouseDragged(QorViewPhoto&, Point) {}
    // True: the controller has set the cursor rectangles itself.
    virtual bool qorResetCursorRects(QorViewPhoto&) { return false; }
};

class QorViewPhoto : public QorPictureZoomView, public IQorViewPhoto {
    QOR_OBJECT(QorViewPhoto, QorPictureZoomView)
public:
    using Color = QorPlatform::Graphics::Color;
    static constexpr const char* kZoomValueChangedNotification = "ZoomValueChanged";
    // The picture is converted with at least this smallest and at most this largest side.
    static constexpr int32_t kMinimumSide = 500, kMaximumSide = 1500;
    static constexpr Color kTransparencyColour{147.0 / 255, 236.0 / 255, 249.0 / 255, 1};
    // Checkerboard squares stay this many screen points wide.
    static constexpr double kCheckerSquare = 4;
    static constexpr Point kEyedropperHotSpot{3, 18};

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorViewPhoto>& c);
    using QorPictureZoomView::QorPictureZoomView;

    void AwakeFromLayout() override;
    void readFromUserSettings();
    void setBackgroundColorForTransparency(Color colour, bool withPattern);
    // The fabric a design preview is shown on, in place of the suite's texture; none goes
    // back to the suite's.
    void setTextureImage(std::shared_ptr<Image> image);

    void setPhotoInput(const std::shared_ptr<Image>& picture);
    void setPhotoZoomFitOrRealSize(const std::shared_ptr<Image>& picture);
    void setPhotoToCurrentZoom(const std::shared_ptr<Image>& picture);

    bool HasStitch() const override { return hasStitch; }
    float RealSizeFixFactor() const override;
    void ScaleForZoomFit() override;
    void ZoomDidChange() override;

    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    void MouseUp(const QorPlatform::AppKit::Event& e) override;
    void MouseDragged(const QorPlatform::AppKit::Event& e) override;
    void ResetCursorRects() override;
    void DrawRect(const Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;
    void drawBackgroundInRect(QorPlatform::Graphics::GraphicsContext& context, Rect rect);

    std::shared_ptr<QorPlatform::Foundation::Object> controller() const { return m_controller.lock(); }
    void setController(const std::shared_ptr<QorPlatform::Foundation::Object>& controller) { m_controller = controller; }
    std::shared_ptr<QorPlatform::AppKit::Slider> slider() const { return m_slider.lock(); }
    void setSlider(const std::shared_ptr<QorPlatform::AppKit::Slider>& slider) { m_slider = slider; }
    // The transparency tile: 20 x 20, the colour with white squares at (0, 0) and (10, 10).
    const std::vector<uint32_t>& transparencyTile() const { return m_tile; }

    QorSoftware::optional<Rect> targetRectForPhotoInput;
    bool isPickingColor = false;
    bool hasStitch = false;
    bool isPreview = false;
    bool isResetted = false;
    bool stopNotice = true;
    Color pickedColor{0, 0, 0, 0};
    std::string textureName;
    QorSoftware::optional<Color> textureColor;
    std::shared_ptr<Image> textureImage;
    QorSoftware::optional<Color> backgroundColor;
    // Used while the picture is drawn unless Default.
    QorPlatform::Graphics::ImageInterpolation imageInterpolation = QorPlatform::Graphics::ImageInterpolation::Default;

private:
    QorViewPhotoProtocol* Protocol() const;
    // The mouse location with its origin at the picture's lower left.
    Point PhotoPoint(const QorPlatform::AppKit::Event& e) const;
    // The view holds its picture.
    std::shared_ptr<Image> m_picture;
    std::weak_ptr<QorPlatform::Foundation::Object> m_controller;
    std::weak_ptr<QorPlatform::AppKit::Slider> m_slider;
    std::shared_ptr<QorPlatform::AppKit::Cursor> m_eyedropper;
    std::vector<uint32_t> m_tile;
    std::vector<uint32_t> m_texturePixels;
    // The picture m_texturePixels were made from: a new texture picture makes them anew.
    std::shared_ptr<Image> m_texturePixelsOf;
    int32_t m_textureWidth = 0, m_textureHeight = 0;
};
